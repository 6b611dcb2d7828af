// Texts the cashier sees when a print fails.
#include "core/i18n/text_tables.h"

namespace {

// The first text of each pair is the same here and in the Arabic table, and the second is the
// wording for the table's language. Rewording a first text means changing it in both tables, down
// to the punctuation.
constexpr vel::TextEntry kPrinterErrorEnglish[] = {
    {"Bluetooth permission is required to print.", "Bluetooth permission is required to print."},
    {"Bluetooth is turned off.", "Bluetooth is turned off."},
    {"No paired Bluetooth printer found.", "No paired Bluetooth printer found."},
    {"Could not connect to the printer.", "Could not connect to the printer."},
    {"Printing stopped midway. Check the printer: was it printed? Print again only if not.",
     "Printing stopped midway. Check the printer: was it printed? Print again only if not."},
    {"Printing failed. Please try again.", "Printing failed. Please try again."},
};
// Runs during static initialisation. The array is constexpr, so its contents are in place before
// any such constructor starts.
const vel::TextTableRegistrar kPrinterErrorEnglishTable("en", kPrinterErrorEnglish);

// The midway message asks for a look at the printer first, because a blind second print could
// leave two copies of one receipt.
constexpr vel::TextEntry kPrinterErrorArabic[] = {
    {"Bluetooth permission is required to print.", "إذن البلوتوث مطلوب للطباعة."},
    {"Bluetooth is turned off.", "البلوتوث مطفأ."},
    {"No paired Bluetooth printer found.", "لم يتم العثور على طابعة بلوتوث مقترنة."},
    {"Could not connect to the printer.", "تعذر الاتصال بالطابعة."},
    {"Printing stopped midway. Check the printer: was it printed? Print again only if not.",
     "الطباعة وقفت في النص. بص على الطابعة: اتطبعت؟ اطبع تاني بس لو ماتطبعتش."},
    {"Printing failed. Please try again.", "فشلت الطباعة. يرجى المحاولة مرة أخرى."},
};
const vel::TextTableRegistrar kPrinterErrorArabicTable("ar", kPrinterErrorArabic);

}  // namespace
