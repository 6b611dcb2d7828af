// Texts of the receipt preview dialog.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kReceiptPreviewEnglish[] = {{"receiptPreview.close", "Close"}};
// Both registrars are namespace-scope objects, so the tables are registered during static
// initialisation, under one key that both languages share.
const vel::TextTableRegistrar kReceiptPreviewEnglishTable("en", kReceiptPreviewEnglish);
constexpr vel::TextEntry kReceiptPreviewArabic[] = {{"receiptPreview.close", "إغلاق"}};
const vel::TextTableRegistrar kReceiptPreviewArabicTable("ar", kReceiptPreviewArabic);

}  // namespace
