// Texts of the plain cart line editor and the close button of the
// discount and price sheets.
#include "core/i18n/text_tables.h"

namespace {

constexpr vel::TextEntry kCartLineEditorEnglish[] = {
    {"posOrders.editItem", "Edit item"},
    {"posOrders.quantity", "Quantity"},
    {"posOrders.less", "Less"},
    {"posOrders.more", "More"},
    {"posOrders.itemNoteLabel", "Item note"},
    {"posOrders.itemNoteHint", "No onions, extra sauce…"},
    {"posOrders.saveEdit", "Save changes"},
    {"posOrders.deleteItem", "Delete item"},
    {"hwHub.close", "Close"},
};

constexpr vel::TextEntry kCartLineEditorArabic[] = {
    {"posOrders.editItem", "تعديل الصنف"},
    {"posOrders.quantity", "الكمية"},
    {"posOrders.less", "أقل"},
    {"posOrders.more", "أكثر"},
    {"posOrders.itemNoteLabel", "ملاحظة الصنف"},
    {"posOrders.itemNoteHint", "بدون بصل، صوص زيادة…"},
    {"posOrders.saveEdit", "حفظ التعديل"},
    {"posOrders.deleteItem", "حذف الصنف"},
    {"hwHub.close", "إغلاق"},
};

const vel::TextTableRegistrar kCartLineEditorEnglishTable("en", kCartLineEditorEnglish);
const vel::TextTableRegistrar kCartLineEditorArabicTable("ar", kCartLineEditorArabic);

}  // namespace
