// Texts of the plain cart line editor and the close button of the
// discount and price sheets.
#include "core/i18n/text_tables.h"

namespace {

// The same nine keys stand in all six language tables, in the same order, so a key added or
// renamed here needs the same change in the other five. Nothing in this file compares the tables,
// so a gap in one language still compiles.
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

// The literals hold non-ASCII characters directly, as the other tables do, down to the ellipsis in
// the English hint. Saving the file in another encoding than the compiler expects would change the
// bytes behind the texts.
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

// No code here uses this object by name; the work is in its constructor, which runs during static
// initialization and is handed the language code and the table. The table is constexpr, so it is
// ready before such a constructor runs. In a static library, a linker normally drops an object
// file that nothing refers to, and these registrations would go with it.
const vel::TextTableRegistrar kCartLineEditorEnglishTable("en", kCartLineEditorEnglish);
const vel::TextTableRegistrar kCartLineEditorArabicTable("ar", kCartLineEditorArabic);

constexpr vel::TextEntry kCartLineEditorSpanish[] = {
    {"posOrders.editItem", "Editar producto"},
    {"posOrders.quantity", "Cantidad"},
    {"posOrders.less", "Menos"},
    {"posOrders.more", "Más"},
    {"posOrders.itemNoteLabel", "Nota del producto"},
    {"posOrders.itemNoteHint", "Sin cebolla, más salsa…"},
    {"posOrders.saveEdit", "Guardar cambios"},
    {"posOrders.deleteItem", "Eliminar producto"},
    {"hwHub.close", "Cerrar"},
};

constexpr vel::TextEntry kCartLineEditorFrench[] = {
    {"posOrders.editItem", "Modifier le produit"},
    {"posOrders.quantity", "Quantité"},
    {"posOrders.less", "Moins"},
    {"posOrders.more", "Plus"},
    {"posOrders.itemNoteLabel", "Note du produit"},
    {"posOrders.itemNoteHint", "Sans oignons, plus de sauce…"},
    {"posOrders.saveEdit", "Enregistrer"},
    {"posOrders.deleteItem", "Supprimer le produit"},
    {"hwHub.close", "Fermer"},
};

constexpr vel::TextEntry kCartLineEditorChinese[] = {
    {"posOrders.editItem", "编辑商品"},
    {"posOrders.quantity", "数量"},
    {"posOrders.less", "减少"},
    {"posOrders.more", "增加"},
    {"posOrders.itemNoteLabel", "商品备注"},
    {"posOrders.itemNoteHint", "不要洋葱，多加酱…"},
    {"posOrders.saveEdit", "保存修改"},
    {"posOrders.deleteItem", "删除商品"},
    {"hwHub.close", "关闭"},
};

constexpr vel::TextEntry kCartLineEditorGerman[] = {
    {"posOrders.editItem", "Artikel bearbeiten"},
    {"posOrders.quantity", "Menge"},
    {"posOrders.less", "Weniger"},
    {"posOrders.more", "Mehr"},
    {"posOrders.itemNoteLabel", "Artikelnotiz"},
    {"posOrders.itemNoteHint", "Ohne Zwiebeln, extra Soße…"},
    {"posOrders.saveEdit", "Änderungen speichern"},
    {"posOrders.deleteItem", "Artikel löschen"},
    {"hwHub.close", "Schließen"},
};

// Each registrar pairs one code with one table. The tables share one type, so the compiler cannot
// notice a swapped pair.
const vel::TextTableRegistrar kCartLineEditorSpanishTable("es", kCartLineEditorSpanish);
const vel::TextTableRegistrar kCartLineEditorFrenchTable("fr", kCartLineEditorFrench);
const vel::TextTableRegistrar kCartLineEditorChineseTable("zh", kCartLineEditorChinese);
const vel::TextTableRegistrar kCartLineEditorGermanTable("de", kCartLineEditorGerman);

}  // namespace
