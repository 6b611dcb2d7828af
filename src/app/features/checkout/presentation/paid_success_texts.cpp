// The texts of the paid success view.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kPaidSuccessTextsEn[] = {
    {"sell.paid", "Paid"},
    {"sell.paidTitle", "Paid · {}"},
    {"sell.change", "Change"},
    {"sell.printing", "Printing the receipt…"},
    {"sell.closeTableOnPayment", "Close the table when done"},
    {"sell.newOrder", "New order"},
    {"sell.reprint", "Print receipt"},
    {"sell.preview", "Preview receipt"},
    {"sell.sendWhatsapp", "WhatsApp"},
    {"sell.autoReturn", "Back to the sale in a moment…"},
    {"kitchenPrint.button", "Print kitchen ticket"},
};
const vel::TextTableRegistrar kPaidSuccessTextsEnRegistrar("en", kPaidSuccessTextsEn);

constexpr vel::TextEntry kPaidSuccessTextsAr[] = {
    {"sell.paid", "اتدفع"},
    {"sell.paidTitle", "اتدفع · {}"},
    {"sell.change", "الباقي"},
    {"sell.printing", "بنطبع الفاتورة…"},
    {"sell.closeTableOnPayment", "اقفل الترابيزة لما نخلّص"},
    {"sell.newOrder", "طلب جديد"},
    {"sell.reprint", "اطبع الفاتورة"},
    {"sell.preview", "معاينة الفاتورة"},
    {"sell.sendWhatsapp", "واتساب"},
    {"sell.autoReturn", "هنرجع للبيع حالاً…"},
    {"kitchenPrint.button", "اطبع تذكرة المطبخ"},
};
const vel::TextTableRegistrar kPaidSuccessTextsArRegistrar("ar", kPaidSuccessTextsAr);

}  // namespace
