// Texts of the goods-receipt labels sheet.
#include "core/i18n/text_tables.h"

namespace {

// The keys and their order are the same as in the Arabic table, and each text has as many {} slots
// as its counterpart; "receiptLabels.receivedN" has two. Add, rename or remove a key in both
// tables together. The "7 days" is fixed wording: ReceiptLabelsRepo::recent sends no day count, so
// the text holds only while the back end answers with that span. It is unrelated to the 14 days
// for which the printed log is kept.
constexpr vel::TextEntry kReceiptLabelsEnglish[] = {
    {"receiptLabels.title", "Receiving labels"},
    {"receiptLabels.subtitle", "Goods received in the last 7 days — pick a receipt and print its labels"},
    {"receiptLabels.loading", "Loading receipts…"},
    {"receiptLabels.empty",
     "Nothing received in the last 7 days. Receive a purchase order first, then come back here."},
    {"receiptLabels.offline",
     "Needs internet to load receipts — they load by themselves once you're back online"},
    {"receiptLabels.offlineGenerate", "Needs internet to generate a code"},
    {"receiptLabels.loadFailed", "Couldn't load receipts right now — try again"},
    {"receiptLabels.noAccess", "Goods receipts aren't available to your account"},
    {"receiptLabels.retry", "Try again"},
    {"receiptLabels.back", "Back"},
    {"receiptLabels.cancel", "Cancel"},
    {"receiptLabels.noSupplier", "No supplier"},
    {"receiptLabels.by", "Received by {}"},
    {"receiptLabels.labelsN", "{} labels"},
    {"receiptLabels.receivedN", "Received {} {}"},
    {"receiptLabels.piece", "piece"},
    {"receiptLabels.pack", "pack"},
    {"receiptLabels.count", "Label count"},
    {"receiptLabels.notLinked", "This item isn't linked to a product you sell"},
    {"receiptLabels.noneLinked", "No item in this receipt is linked to a product you sell — nothing to print"},
    {"receiptLabels.noBarcode", "No barcode"},
    {"receiptLabels.generate", "Generate code"},
    {"receiptLabels.generateFailed", "Couldn't generate the code — try again"},
    {"receiptLabels.noPermission", "Needs product edit permission to generate a code"},
    {"receiptLabels.nothingToPrint", "All counts are zero — nothing to print"},
    {"receiptLabels.print", "Print labels"},
    {"receiptLabels.printAgain", "Print again"},
    {"receiptLabels.printedBefore", "Already printed at {}. Print again?"},
    {"receiptLabels.printedAt", "Printed {}"},
};

// The {} slots are filled in the order they stand, so a translation that needs
// "receiptLabels.receivedN" the other way round cannot simply swap its words. Keep this source in
// UTF-8, or the literals change.
constexpr vel::TextEntry kReceiptLabelsArabic[] = {
    {"receiptLabels.title", "ملصقات الاستلام"},
    {"receiptLabels.subtitle", "البضاعة اللي اتستلمت في آخر 7 أيام — اختار استلام واطبع ملصقاته"},
    {"receiptLabels.loading", "بنجيب الاستلامات…"},
    {"receiptLabels.empty", "مفيش بضاعة اتستلمت في آخر 7 أيام. اعمل «استلام» لأمر شراء الأول وبعدين ارجع هنا."},
    {"receiptLabels.offline", "محتاج نت عشان نجيب الاستلامات — هتتحمّل لوحدها أول ما النت يرجع"},
    {"receiptLabels.offlineGenerate", "محتاج نت عشان نولّد الكود"},
    {"receiptLabels.loadFailed", "ماقدرناش نجيب الاستلامات دلوقتي — جرّب تاني"},
    {"receiptLabels.noAccess", "الاستلامات مش متاحة لحسابك"},
    {"receiptLabels.retry", "جرّب تاني"},
    {"receiptLabels.back", "رجوع"},
    {"receiptLabels.cancel", "إلغاء"},
    {"receiptLabels.noSupplier", "بدون مورد"},
    {"receiptLabels.by", "استلمها {}"},
    {"receiptLabels.labelsN", "{} ملصق"},
    {"receiptLabels.receivedN", "اتستلم {} {}"},
    {"receiptLabels.piece", "قطعة"},
    {"receiptLabels.pack", "عبوة"},
    {"receiptLabels.count", "عدد الملصقات"},
    {"receiptLabels.notLinked", "الصنف ده مش مربوط بمنتج بيع"},
    {"receiptLabels.noneLinked", "ولا صنف في الاستلام ده مربوط بمنتج بيع — مفيش ملصقات تتطبع"},
    {"receiptLabels.noBarcode", "مالوش باركود"},
    {"receiptLabels.generate", "ولّد كود"},
    {"receiptLabels.generateFailed", "ماقدرناش نولّد الكود — جرّب تاني"},
    {"receiptLabels.noPermission", "محتاج صلاحية تعديل الأصناف عشان تولّد كود"},
    {"receiptLabels.nothingToPrint", "كل الأعداد صفر — مفيش حاجة تتطبع"},
    {"receiptLabels.print", "اطبع الملصقات"},
    {"receiptLabels.printAgain", "اطبع تاني"},
    {"receiptLabels.printedBefore", "اتطبعت قبل كده الساعة {}، تطبع تاني؟"},
    {"receiptLabels.printedAt", "اتطبعت {}"},
};

// The registrar's constructor does the work during static initialisation, with no call from
// elsewhere. The table above is constexpr, so it is complete before that happens. Code in another
// source file's static initialisers must not count on these texts, as the order between source
// files is not fixed.
const vel::TextTableRegistrar kReceiptLabelsEnglishRegistrar("en", kReceiptLabelsEnglish);
// Nothing refers to either registrar by name; in a static library the linker may leave out an
// object file that nothing refers to, and both languages would go with it.
const vel::TextTableRegistrar kReceiptLabelsArabicRegistrar("ar", kReceiptLabelsArabic);

}  // namespace
