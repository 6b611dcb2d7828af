// Texts of parking a cart, the parked carts chip and sheet, and the open
// cart coming back after a restart.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kHoldEnglish[] = {
    {"hold.action", "Park cart"},
    {"hold.savedNo", "This order is already saved; it cannot be parked."},
    {"hold.tableNo", "Table orders stay on their table; they cannot be parked."},
    {"hold.full", "You can park up to {} carts. Recall or delete one first."},
    {"hold.parked", "Cart parked"},
    {"hold.chip", "Parked ({})"},
    {"hold.title", "Parked carts"},
    {"hold.empty", "No parked carts"},
    {"hold.emptyHint", "Park a cart from the cart's menu to serve the next customer."},
    {"hold.items", "{} items"},
    {"hold.delete", "Delete"},
    {"hold.deleteConfirm", "Delete this parked cart?"},
    {"hold.recall", "Recall"},
    {"hold.cartBusy", "Finish or clear the current cart first."},
    {"hold.wrongMode", "This cart was parked as {}. Switch to that mode to recall it."},
    {"hold.gone", "This cart was already taken or deleted on another till."},
    {"hold.needsInternet", "This needs an internet connection. Try again."},
    {"hold.recalled", "Cart recalled"},
    {"sell.delivery", "Delivery"},
    {"cart.autosave.restored", "Your open cart is back"},
};

constexpr vel::TextEntry kHoldArabic[] = {
    {"hold.action", "تعليق السلة"},
    {"hold.savedNo", "هذا الطلب محفوظ مسبقاً ولا يمكن تعليقه."},
    {"hold.tableNo", "طلبات الطاولات تبقى على طاولتها ولا يمكن تعليقها."},
    {"hold.full", "يمكنك تعليق {} سلة كحد أقصى. استرجع أو احذف واحدة أولاً."},
    {"hold.parked", "تم تعليق السلة"},
    {"hold.chip", "معلّقة ({})"},
    {"hold.title", "السلال المعلّقة"},
    {"hold.empty", "لا توجد سلال معلّقة"},
    {"hold.emptyHint", "علّق السلة من قائمة السلة لخدمة العميل التالي."},
    {"hold.items", "{} أصناف"},
    {"hold.delete", "حذف"},
    {"hold.deleteConfirm", "حذف هذه السلة المعلّقة؟"},
    {"hold.recall", "استرجاع"},
    {"hold.cartBusy", "أكمل السلة الحالية أو أفرغها أولاً."},
    {"hold.wrongMode", "عُلّقت هذه السلة كـ {}. غيّر إلى هذا النوع لاسترجاعها."},
    {"hold.gone", "أُخذت هذه السلة أو حُذفت من جهاز آخر."},
    {"hold.needsInternet", "يحتاج هذا إلى اتصال بالإنترنت. حاول مرة أخرى."},
    {"hold.recalled", "تم استرجاع السلة"},
    {"sell.delivery", "توصيل"},
    {"cart.autosave.restored", "رجّعنا السلة اللي كانت مفتوحة"},
};

const vel::TextTableRegistrar kHoldEnglishTable("en", kHoldEnglish);
const vel::TextTableRegistrar kHoldArabicTable("ar", kHoldArabic);

}  // namespace
