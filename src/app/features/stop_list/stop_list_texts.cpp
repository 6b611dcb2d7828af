// Texts of the availability screen and the stop-product sheet.
#include "core/i18n/text_tables.h"

namespace {

// Pairs each lookup key with its English text. Some keys are the English phrase itself, such as
// "Retry", while others are identifiers such as "stock.queuedRefused". The first column is what a
// lookup matches, so wording can change in the second column alone; a changed key must change in
// the Arabic table and at its lookups too. Names in braces are slots: with name Tea, state Stopped
// and reason Offline, "stock.queuedRefused" reads "Tea was not set to Stopped: Offline".
constexpr vel::TextEntry kStopListEnglish[] = {
    {"Search products", "Search products"},
    {"All", "All"},
    {"No products found", "No products found"},
    {"Retry", "Retry"},
    {"Back at", "Back at"},
    {"Options", "Options"},
    {"Available", "Available"},
    {"Sold out today", "Sold out today"},
    {"Stopped", "Stopped"},
    {"You don't have permission to manage availability", "You don't have permission to manage availability"},
    {"No connection — pull to retry", "No connection — pull to retry"},
    {"Something went wrong, please try again", "Something went wrong, please try again"},
    {"No connection — the change is saved and will sync automatically",
     "No connection — the change is saved and will sync automatically"},
    {"stock.queuedRefused", "{name} was not set to {state}: {reason}"},
    {"stock.unsentAtSignOut", "Availability changes not sent: {list}"},
    {"stock.kind.product", "Product {id}"},
    {"stock.kind.option", "Option {id}"},
    {"kitchenRoute.kitchen", "Kitchen"},
    {"kitchenRoute.counter", "Counter"},
    {"kitchenRoute.saved", "Kitchen route saved"},
    {"Customize", "Customize"},
    {"Make available", "Make available"},
    {"Stop selling", "Stop selling"},
    {"Link barcode", "Link barcode"},
    {"printSticker", "Print sticker"},
    {"barcode", "Barcode"},
};

// Holds the same keys as the English table in the same order, so a row added to one needs its
// partner in the other. Slot names keep their English spelling inside the Arabic text.
constexpr vel::TextEntry kStopListArabic[] = {
    {"Search products", "ابحث عن المنتجات"},
    {"All", "الكل"},
    {"No products found", "لا توجد منتجات"},
    {"Retry", "إعادة المحاولة"},
    {"Back at", "يعود في"},
    {"Options", "خيارات"},
    {"Available", "متاح"},
    {"Sold out today", "نفد اليوم"},
    {"Stopped", "متوقف"},
    {"You don't have permission to manage availability", "ليس لديك صلاحية لإدارة التوفر"},
    {"No connection — pull to retry", "لا يوجد اتصال — اسحب لإعادة المحاولة"},
    {"Something went wrong, please try again", "حدث خطأ ما، حاول مرة أخرى"},
    {"No connection — the change is saved and will sync automatically",
     "لا يوجد اتصال — تم حفظ التغيير وستتم مزامنته تلقائيًا"},
    {"stock.queuedRefused", "لم يتم تغيير {name} إلى {state}: {reason}"},
    {"stock.unsentAtSignOut", "تغييرات التوفر التي لم تُرسل: {list}"},
    {"stock.kind.product", "المنتج {id}"},
    {"stock.kind.option", "الخيار {id}"},
    {"kitchenRoute.kitchen", "المطبخ"},
    {"kitchenRoute.counter", "الكاونتر"},
    {"kitchenRoute.saved", "تم حفظ مسار المطبخ"},
    {"Customize", "تخصيص"},
    {"Make available", "إتاحة المنتج"},
    {"Stop selling", "إيقاف البيع"},
    {"Link barcode", "ربط الباركود"},
    {"printSticker", "اطبع ستيكر"},
    {"barcode", "الباركود"},
};

// Constructing this object at static initialisation registers the table under its language code.
// The array is constexpr with static storage, so it is ready before the registrar runs and lasts
// until the program ends.
const vel::TextTableRegistrar kStopListEnglishTable("en", kStopListEnglish);
const vel::TextTableRegistrar kStopListArabicTable("ar", kStopListArabic);

}  // namespace
