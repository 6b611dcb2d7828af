// Texts of kitchen tickets and the cash drawer: the table line of a ticket,
// the warning when the kitchen ticket did not print, and the drawer's.
#include "core/i18n/text_tables.h"

namespace {

// ticketFor() adds the colon and the name after kitchenCopy.table, so the entry holds the bare
// word: "Table" and "5" print as "Table: 5".
constexpr vel::TextEntry kKitchenPrintEnglish[] = {
    {"kitchenCopy.table", "Table"},
    {"kitchenPrint.failed", "Couldn't print for the kitchen — check the printer"},
    {"hwHub.test.drawerCashFail", "The drawer did not open — open it with the key"},
};
// Nothing refers to this object by name; its constructor does the work during static
// initialisation. The object file must therefore be linked into the program for these keys to be
// found.
const vel::TextTableRegistrar kKitchenPrintEnglishTable("en", kKitchenPrintEnglish);

// The table line follows the ticket's language, while the failure warning goes through translate()
// like other screen texts, so one order can use both languages.
constexpr vel::TextEntry kKitchenPrintArabic[] = {
    {"kitchenCopy.table", "ترابيزة"},
    {"kitchenPrint.failed", "مقدرناش نطبع للمطبخ — اتأكد من الطابعة"},
    {"hwHub.test.drawerCashFail", "الدرج ما اتفتحش — افتحه بالمفتاح"},
};
const vel::TextTableRegistrar kKitchenPrintArabicTable("ar", kKitchenPrintArabic);

constexpr vel::TextEntry kKitchenPrintSpanish[] = {
    {"kitchenCopy.table", "Mesa"},
    {"kitchenPrint.failed", "No se pudo imprimir para cocina — revisa la impresora"},
    {"hwHub.test.drawerCashFail", "El cajón no se abrió — ábrelo con la llave"},
};
const vel::TextTableRegistrar kKitchenPrintSpanishTexts("es", kKitchenPrintSpanish);

constexpr vel::TextEntry kKitchenPrintFrench[] = {
    {"kitchenCopy.table", "Table"},
    {"kitchenPrint.failed", "Impression cuisine impossible — vérifiez l'imprimante"},
    {"hwHub.test.drawerCashFail", "Le tiroir-caisse ne s'est pas ouvert — ouvrez-le avec la clé"},
};
const vel::TextTableRegistrar kKitchenPrintFrenchTexts("fr", kKitchenPrintFrench);

constexpr vel::TextEntry kKitchenPrintChinese[] = {
    {"kitchenCopy.table", "桌台"},
    {"kitchenPrint.failed", "厨房单打印失败——请检查打印机"},
    {"hwHub.test.drawerCashFail", "钱箱未打开——请用钥匙打开"},
};
const vel::TextTableRegistrar kKitchenPrintChineseTexts("zh", kKitchenPrintChinese);

// The keys must be spelled alike in each language's table, because callers pass the key and never
// the text.
constexpr vel::TextEntry kKitchenPrintGerman[] = {
    {"kitchenCopy.table", "Tisch"},
    {"kitchenPrint.failed", "Druck für die Küche fehlgeschlagen — prüfen Sie den Drucker"},
    {"hwHub.test.drawerCashFail", "Die Kassenlade ging nicht auf — öffnen Sie sie mit dem Schlüssel"},
};
const vel::TextTableRegistrar kKitchenPrintGermanTexts("de", kKitchenPrintGerman);

}  // namespace
