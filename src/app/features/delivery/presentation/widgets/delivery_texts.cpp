// Texts the delivery screens share.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kDeliveryTextsEnglish[] = {
    {"delivery.retry", "Retry"},
};

constexpr vel::TextEntry kDeliveryTextsArabic[] = {
    {"delivery.retry", "حاول تاني"},
};

// Both registrars are namespace-scope constants, so the tables are handed over during static
// initialisation, without a call from this code.
const vel::TextTableRegistrar kDeliveryTextsEnglishTable("en", kDeliveryTextsEnglish);
const vel::TextTableRegistrar kDeliveryTextsArabicTable("ar", kDeliveryTextsArabic);

}  // namespace
