// Texts of the empty menu, the quick add sheet and the starter menu sheet.
// These views show the Arabic form unless the UI language is English
// (QuickAddRules::arabicTexts), so both tables hold every key.
#include "core/i18n/text_tables.h"

namespace {

// Every key is a dotted id, grouped by view: empty, sheet and starter, with the outcome messages
// directly under "quickAdd.". QuickAddSheetModel asks for several of them by literal, such as
// quickAdd.sheet.nameMissing, so a renamed key must change there and in both tables. "{}" takes a
// number: with 12, quickAdd.starter.count reads "12 products". The text of
// quickAdd.starter.loadedBefore begins with a space and a dot because it reads as a tail behind
// other text; keep that lead when editing it.
constexpr vel::TextEntry kQuickAddEnglish[] = {
    {"quickAdd.empty.title", "Your menu is empty"},
    {"quickAdd.empty.bodyAllowed", "Add your first product here (just name and price), or load a ready menu for your store type."},
    {"quickAdd.empty.bodyDashboard", "Add your first product in the store dashboard, then tap «Refresh menu» and it shows up here."},
    {"quickAdd.empty.quickAdd", "Add your first product"},
    {"quickAdd.empty.starterMenu", "Load a ready menu"},
    {"quickAdd.empty.refresh", "Refresh menu"},
    {"quickAdd.empty.dashboard", "Or add with details and photos in the dashboard"},
    {"quickAdd.empty.addProduct", "Add a product"},
    {"quickAdd.empty.linkLead", "Open this link on any device:"},
    {"quickAdd.sheet.title", "Add a product"},
    {"quickAdd.sheet.message", "Just a name and a price — photo and details can be added later in the dashboard."},
    {"quickAdd.sheet.save", "Save"},
    {"quickAdd.sheet.saveAnother", "Save & add another"},
    {"quickAdd.sheet.savedCount", "{} added — add the next one"},
    {"quickAdd.sheet.name", "Product name"},
    {"quickAdd.sheet.nameHint", "e.g. Mint tea"},
    {"quickAdd.sheet.nameMissing", "Enter the product name"},
    {"quickAdd.sheet.price", "Price"},
    {"quickAdd.sheet.priceMissing", "Enter a price above 0"},
    {"quickAdd.sheet.category", "Category"},
    {"quickAdd.sheet.defaultCategoryNote", "It goes under «Our products» — you can change it later."},
    {"quickAdd.added", "Product added"},
    {"quickAdd.denied", "Your account cannot add products. Ask the store owner."},
    {"quickAdd.categoryNotCreated", "category not created"},
    {"quickAdd.starter.title", "Load a ready menu"},
    {"quickAdd.starter.message", "Starter products and prices for your store type. They are real products — edit or delete in the dashboard."},
    {"quickAdd.starter.none", "No ready menu for your store type yet — add your products."},
    {"quickAdd.starter.retry", "Try again"},
    {"quickAdd.starter.count", "{} products"},
    {"quickAdd.starter.loadedBefore", " · loaded before"},
    {"quickAdd.starter.loaded", "Menu loaded"},
};

// "{}" may stand wherever the sentence needs it, as in quickAdd.sheet.savedCount, but has to
// appear. Some texts quote others: quickAdd.empty.bodyDashboard repeats the label of
// quickAdd.empty.refresh, and quickAdd.sheet.defaultCategoryNote names the default category, so in
// either language they change together. quickAdd.categoryNotCreated is the same string in both
// tables; ensureCategory does not show it directly but passes it to QuickAddRules::errorForText
// along with the language flag.
constexpr vel::TextEntry kQuickAddArabic[] = {
    {"quickAdd.empty.title", "المنيو لسه فاضي"},
    {"quickAdd.empty.bodyAllowed", "ضيف أول صنف من هنا (الاسم والسعر بس)، أو حمّل منيو جاهز لنوع محلك وعدّل عليه."},
    {"quickAdd.empty.bodyDashboard", "ضيف أول منتج من لوحة المحل، وبعدها دوس «حدّث المنيو» وهيظهر هنا على طول."},
    {"quickAdd.empty.quickAdd", "ضيف أول صنف"},
    {"quickAdd.empty.starterMenu", "حمّل منيو جاهز"},
    {"quickAdd.empty.refresh", "حدّث المنيو"},
    {"quickAdd.empty.dashboard", "أو ضيف بالتفاصيل والصور من لوحة المحل"},
    {"quickAdd.empty.addProduct", "ضيف منتج"},
    {"quickAdd.empty.linkLead", "افتح اللينك ده من أي جهاز:"},
    {"quickAdd.sheet.title", "ضيف صنف"},
    {"quickAdd.sheet.message", "الاسم والسعر بس — الصورة والتفاصيل تقدر تكمّلها بعدين من لوحة المحل."},
    {"quickAdd.sheet.save", "احفظ"},
    {"quickAdd.sheet.saveAnother", "احفظ وضيف كمان"},
    {"quickAdd.sheet.savedCount", "اتضاف {} صنف — ضيف اللي بعده"},
    {"quickAdd.sheet.name", "اسم الصنف"},
    {"quickAdd.sheet.nameHint", "مثلاً: شاي بالنعناع"},
    {"quickAdd.sheet.nameMissing", "اكتب اسم الصنف"},
    {"quickAdd.sheet.price", "السعر"},
    {"quickAdd.sheet.priceMissing", "اكتب سعر أكبر من صفر"},
    {"quickAdd.sheet.category", "القسم"},
    {"quickAdd.sheet.defaultCategoryNote", "هيتحط في قسم «منتجاتنا» — تقدر تغيّره بعدين."},
    {"quickAdd.added", "الصنف اتضاف للمنيو"},
    {"quickAdd.denied", "حسابك مش مسموح له يضيف أصناف. اطلب من صاحب المحل يضيفها أو يديك الصلاحية."},
    {"quickAdd.categoryNotCreated", "category not created"},
    {"quickAdd.starter.title", "حمّل منيو جاهز"},
    {"quickAdd.starter.message", "أصناف وأسعار مبدئية لنوع محلك. دي أصناف حقيقية — عدّل أو امسح اللي مش عندك من لوحة المحل."},
    {"quickAdd.starter.none", "مفيش منيو جاهز لنوع محلك لسه — ضيف أصنافك بإيدك."},
    {"quickAdd.starter.retry", "حاول تاني"},
    {"quickAdd.starter.count", "{} صنف"},
    {"quickAdd.starter.loadedBefore", " · اتحمّل قبل كده"},
    {"quickAdd.starter.loaded", "المنيو اتحمّل"},
};

// Registers by being constructed at start-up, so the texts need no call from the views. The
// entries are constants and exist for the whole run.
const vel::TextTableRegistrar kQuickAddEnglishTable("en", kQuickAddEnglish);
// A key added to one table belongs in the other as well, since the same sheet code asks for it in
// either language.
const vel::TextTableRegistrar kQuickAddArabicTable("ar", kQuickAddArabic);

}  // namespace
