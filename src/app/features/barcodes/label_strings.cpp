/*
 * Holds the barcode and label-printing texts in Arabic and English, and answers from the cached
 * login what the store is called and whether the user may edit or create products. t and tn take
 * the current UI language and hand over to in, which finds the row, picks the column and fills the
 * placeholders from left to right. The login questions read the cached data on each call and
 * answer with nothing or false when that throws, so the exception does not reach the caller. The
 * table is constant and nothing is remembered between calls.
 */
#include "features/barcodes/label_strings.h"

#include <string_view>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

// One text in both languages, as UTF-8. The views point at string literals, which last as long as
// the program. Arguments are filled by position, so both columns need their "%s" in the same
// number and order: partQueued takes the printed count, the remaining count and the printer name
// in either language.
struct LabelStringRow {
  std::string_view key;
  std::string_view arabic;
  std::string_view english;
};

// "qrBarcode" repeats "barcode": the QR choice and the barcode field say
// the same word.
constexpr LabelStringRow kLabelStringRows[] = {
    {"barcode", "الباركود", "Barcode"},
    {"barcodeHint", "امسح الباركود بالسكانر دلوقتي، أو اكتبه، أو اعمل كود داخلي.", "Scan with the scanner now, type it, or make an internal code."},
    {"scan", "امسح", "Scan"},
    {"scanCamera", "امسح بالكاميرا", "Scan with camera"},
    {"generate", "اعمل باركود", "Make a barcode"},
    {"save", "احفظ", "Save"},
    {"cancel", "إلغاء", "Cancel"},
    {"saved", "اتحفظ الباركود", "Barcode saved"},
    {"savedTick", "اتحفظ ✓", "Saved ✓"},
    {"done", "تمام", "Done"},
    {"needsNet", "محتاج نت عشان نحفظ الباركود", "Needs internet to save the barcode"},
    {"listening", "السكانر جاهز — امسح الكود", "Scanner ready — scan the code"},
    {"invalid", "الكود لازم يكون حروف إنجليزي وأرقام بس (لحد 64)", "Letters and digits only (up to 64)"},
    {"noPermission", "محتاج صلاحية تعديل الأصناف", "Needs product edit permission"},
    {"aliases", "باركودات تانية", "Extra barcodes"},
    {"aliasesNone", "مفيش باركودات تانية", "No extra barcodes"},
    {"aliasAdd", "+ باركود تاني", "+ Another barcode"},
    {"aliasField", "الباركود التاني", "Extra barcode"},
    {"aliasSave", "ضيف الباركود", "Add barcode"},
    {"aliasRemove", "شيل الباركود", "Remove barcode"},
    {"retry", "جرّب تاني", "Retry"},
    {"aliasLoadFailed", "ماقدرناش نجيب الباركودات — جرّب تاني", "Could not load the barcodes — try again"},
    {"kindManufacturer", "المصنع", "Manufacturer"},
    {"kindInternal", "داخلي", "Internal"},
    {"kindSupplier", "المورّد", "Supplier"},
    {"primary", "الأساسي", "Primary"},
    {"barcodeTaken", "الباركود ده مستخدم لـ %s", "This barcode belongs to %s"},
    {"packs", "باركود العبوات", "Pack barcodes"},
    {"packNoCode", "لسه مالهاش باركود", "No barcode yet"},
    {"packSet", "حط باركود", "Set barcode"},
    {"packChange", "غيّر", "Change"},
    {"packField", "باركود %s", "%s barcode"},
    {"packGone", "العبوة دي اتشالت من جهاز تاني", "This pack was removed on another device"},
    {"packsLoadFailed", "ماقدرناش نجيب العبوات — جرّب تاني", "Could not load the packs — try again"},
    {"sentTo", "اتبعت للطابعة ✓ (%s)", "Sent to the printer ✓ (%s)"},
    {"queuedTo", "الطابعة (%s) مش متاحة دلوقتي — هنطبع أول ما ترجع", "Printer (%s) unavailable — will print when it is back"},
    {"printAgain", "اطبع تاني", "Print again"},
    {"printSticker", "اطبع ستيكر", "Print sticker"},
    {"size", "المقاس", "Size"},
    {"content", "يطبع إيه", "What prints"},
    {"nameAr", "الاسم عربي", "Arabic name"},
    {"nameEn", "الاسم إنجليزي", "English name"},
    {"price", "السعر", "Price"},
    {"barcodeLine", "باركود", "Barcode"},
    {"qr", "QR", "QR"},
    {"storeName", "اسم المحل", "Store name"},
    {"qrHolds", "الـ QR فيه", "QR holds"},
    {"qrBarcode", "الباركود", "Barcode"},
    {"qrSku", "كود الصنف", "Item code"},
    {"copies", "عدد النسخ", "Copies"},
    {"preview", "معاينة", "Preview"},
    {"printer", "الطابعة", "Printer"},
    {"labelPrinter", "طابعة الملصقات", "Label printer"},
    {"useReceipt", "استخدم طابعة الإيصال", "Use the receipt printer"},
    {"noLabelPrinter", "مفيش طابعة ملصقات متسجلة", "No label printer saved"},
    {"needsUpdate", "طابعة الملصقات دي محتاجة تحديث", "This label printer needs an update"},
    {"noPrinter", "مفيش طابعة متوصلة — وصّل طابعة من «الأجهزة»", "No printer connected — add one in Devices"},
    {"printing", "بيطبع…", "Printing…"},
    {"printed", "اتطبعت الملصقات", "Labels printed"},
    {"queued", "الطابعة مش متاحة دلوقتي — هنطبع أول ما ترجع", "Printer unavailable — will print when it is back"},
    {"noBarcodeYet", "الصنف ده لسه مالوش باركود", "This item has no barcode yet"},
    {"setBarcodeFirst", "حط باركود الأول", "Set a barcode first"},
    {"selectToPrint", "اختار الأصناف", "Select items"},
    {"selected", "متحدد", "selected"},
    {"manyConfirm", "هتطبع %s ملصق — نكمّل؟", "Print %s labels — continue?"},
    {"go", "اطبع", "Print"},
    {"capped", "أقصى عدد في المرة 500 ملصق", "Max 500 labels per job"},
    {"gapNote", "ملصقات مقطّعة — حط رول الملصقات في الطابعة", "Die-cut labels — load the label roll"},
    {"printFor", "تطبع لـ", "Print for"},
    {"baseItem", "الصنف نفسه", "The item itself"},
    {"allChoices", "كل الأنواع (%s)", "All types (%s)"},
    {"eqStock", "عدد = المخزون", "Count = stock"},
    {"stockN", "المخزون %s", "Stock %s"},
    {"noStock", "المخزون مش متتبّع", "Stock not tracked"},
    {"forAll", "نفس العدد للكل", "Same count for all"},
    {"perItem", "عدد كل صنف", "Count per item"},
    {"total", "الإجمالي %s ملصق", "Total %s labels"},
    {"overCap", "أقصى عدد في المرة 500 ملصق — قلّل العدد", "Max 500 labels per job — lower the count"},
    {"choiceNoBarcode", "النوع ده لسه مالوش باركود — هيتطبع من غير باركود", "This type has no barcode yet — prints without one"},
    {"progress", "بيطبع %s…", "Printing %s…"},
    {"partQueued", "اتطبع %s — والباقي %s هيتطبع أول ما الطابعة (%s) ترجع", "Printed %s — the other %s print when (%s) is back"},
    {"partStopped", "اتطبع %s من %s — الطابعة وقفت", "Printed %s of %s — the printer stopped"},
    {"uncertainNote", "آخر %s ملصق ممكن مااتطبعوش كويس — مش هنكررهم لوحدنا", "The last %s labels may not have printed — not repeated automatically"},
    {"reprintUncertain", "اطبع الـ %s دول تاني", "Reprint these %s"},
    {"qaMissTitle", "الكود ده مش عندنا", "We don't have this code"},
    {"qaMissHint", "تقدر تضيفه كمنتج جديد دلوقتي ويتحط في الفاتورة على طول.", "Add it as a new product now and it goes straight into the cart."},
    {"qaAddNew", "ضيفه كمنتج جديد", "Add as a new product"},
    {"qaName", "الاسم بالعربي", "Arabic name"},
    {"qaPrice", "السعر (ج.م)", "Price (EGP)"},
    {"qaCategory", "التصنيف", "Category"},
    {"qaCategoryAuto", "هيتحط في نفس تصنيف آخر منتج", "Goes in the latest product's category"},
    {"qaByWeight", "بيع بالوزن؟", "Sold by weight?"},
    {"qaSave", "ضيفه للفاتورة", "Add to the cart"},
    {"qaNameRequired", "اكتب اسم المنتج", "Enter the product name"},
    {"qaPriceRequired", "اكتب السعر", "Enter the price"},
    {"qaAlready", "اتضاف دلوقتي من جهاز تاني", "Just added from another device"},
    {"qaNeedsNet", "محتاج نت علشان تضيف منتج", "Needs internet to add a product"},
    {"qaNoPermission", "محتاج صلاحية إضافة منتجات", "Needs permission to add products"},
    {"qaBusy", "جهاز تاني بيحفظ نفس الكود — جرّب كمان ثانية", "Another device is saving this code — try again in a second"},
    {"qaScaleLabel", "ده كود ميزان — ضيف الصنف الموزون من «المنتجات»", "This is a scale label — add the weighed item from Products"},
    {"qaNoCategories", "المحل لسه مالوش تصنيفات — ضيف تصنيف الأول", "The store has no categories yet — add one first"},
    {"qaFailed", "ماقدرناش نضيفه دلوقتي — جرّب تاني", "Could not add it now — try again"},
    {"dpi", "دقة رأس الطابعة", "Print head resolution"},
    {"dpiHint", "مكتوبة على ضهر الطابعة أو العلبة (203 أو 300 dpi)", "Written on the printer or its box (203 or 300 dpi)"},
    {"dpiDetect", "اعرفها لوحدك", "Detect it"},
    {"dpiDetected", "الطابعة قالت %s dpi ✓", "The printer says %s dpi ✓"},
    {"dpiUnknown", "مش معروفة — اختارها بإيدك", "Unknown — pick it yourself"},
    {"imageMode", "وضع الصورة", "Picture mode"},
    {"imageModeHint", "اطبع الملصق كله صورة زي الأول — شغّله لو الباركود طالع غلط", "Print the whole label as a picture like before — turn on if the barcode comes out wrong"},
};

// A linear, case-sensitive search in which the first match wins, so a second row with the same key
// would never be found. The pointer leads into the constant table and stays valid; null means the
// key is unknown, and the caller must test for it.
const LabelStringRow* labelStringRow(const QString& key)
{
  // Kept in a local because the view below only borrows its bytes; a view over the temporary
  // itself would dangle before the loop ran.
  const QByteArray wanted = key.toUtf8();
  const std::string_view k(wanted.constData(), size_t(wanted.size()));
  for (const LabelStringRow& r : kLabelStringRows)
    if (r.key == k) return &r;
  return nullptr;
}

// Replaces each "%s" in turn; an argument's own "%s" is never filled.
QString fillLabelPlaceholders(const QString& text, const QStringList& arguments)
{
  // Without arguments the text goes back as it is, placeholders included: "Stock %s" stays "Stock
  // %s".
  if (arguments.isEmpty()) return text;
  QString out;
  qsizetype from = 0;
  for (const QString& a : arguments) {
    // The search runs over the source text, not over `out`, so inserted text is never looked at.
    // For "Printed %s of %s" with "3" and "10", the first match is at 8 and the search goes on
    // from 10; the second is at 14 and goes on from 16, giving "Printed 3 of 10".
    const qsizetype at = text.indexOf(QLatin1String("%s"), from);
    // More arguments than placeholders: the surplus is dropped.
    if (at < 0) break;
    out += QStringView(text).mid(from, at - from);
    out += a;
    from = at + 2;
  }
  // Adds what follows the last filled placeholder; with too few arguments a leftover "%s" stays
  // visible.
  out += QStringView(text).mid(from);
  return out;
}

// The whole first part has to match, in any letter case: "AR" is Arabic, while "arz" and an empty
// language are not.
bool labelArabicLanguage(const QString& language)
{
  // "ar", "ar_EG" and "ar-EG" all read as Arabic.
  return language.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower() == QLatin1String("ar");
}

// False also stands for every case that cannot be answered: no cached login, a login without a
// user, or an exception, which is reported here. A caller cannot tell these from a permission that
// is not held.
bool cachedUserHolds(const CacheHelper& prefs, const QString& permission)
{
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs);
    return login && login->user && login->user->holds(permission);
  } catch (...) {
    reportCaught(u"product permission");
    return false;
  }
}

// The first name that is present and not blank, or nothing. Pointers spare copying the optionals
// into the list, and they must not be null. Trimming serves the test only: the chosen name comes
// back with its own spaces.
std::optional<QString> firstNamed(std::initializer_list<const std::optional<QString>*> names)
{
  for (const std::optional<QString>* n : names)
    if (*n && !(*n)->trimmed().isEmpty()) return **n;
  return std::nullopt;
}

}  // namespace

QString LabelStrings::in(const QString& language, const QString& key, const QStringList& arguments)
{
  const LabelStringRow* row = labelStringRow(key);
  // An unknown key comes back as its own text, without the arguments, so a misspelt one shows on
  // screen instead of leaving a gap. Use holds to tell the two cases apart.
  if (!row) return key;
  // English is the fallback: each language that is not Arabic gets it.
  const std::string_view text = labelArabicLanguage(language) ? row->arabic : row->english;
  // The length is passed because a string_view does not promise a closing null; it counts bytes,
  // not characters.
  return fillLabelPlaceholders(QString::fromUtf8(text.data(), qsizetype(text.size())), arguments);
}

bool LabelStrings::holds(const QString& key) { return labelStringRow(key) != nullptr; }

bool LabelStrings::arabic() { return labelArabicLanguage(currentUiLanguage()); }

// No argument and an empty one differ: without one the "%s" stays in the text, while an empty
// string replaces it with nothing.
QString LabelStrings::t(const QString& key, const std::optional<QString>& argument)
{
  return in(currentUiLanguage(), key, argument ? QStringList{*argument} : QStringList{});
}

// The form for texts with several placeholders. Numbers may be passed, as toString turns them into
// text; a value that has no text form becomes an empty string but still uses up its placeholder.
QString LabelStrings::tn(const QString& key, const QVariantList& arguments)
{
  QStringList texts;
  for (const QVariant& a : arguments) texts << a.toString();
  return in(currentUiLanguage(), key, texts);
}

// Nothing is returned when there is no cached login, user or store, when all three names are
// missing or blank, or when reading throws.
std::optional<QString> labelStoreName(const CacheHelper& prefs, bool arabic)
{
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs);
    if (!login || !login->user || !login->user->store) return std::nullopt;
    // Refers into the object that `login` keeps alive, so it must not outlast this block;
    // firstNamed returns a copy.
    const Store& s = *login->user->store;
    // The other language comes last: with a blank nameAr, a missing name and nameEn "Corner Shop",
    // an Arabic label still shows "Corner Shop".
    return arabic ? firstNamed({&s.nameAr, &s.name, &s.nameEn}) : firstNamed({&s.nameEn, &s.name, &s.nameAr});
  } catch (...) {
    reportCaught(u"label store name");
    return std::nullopt;
  }
}

// Answered from the cached login, so it is only as current as that copy.
bool canEditProducts(const CacheHelper& prefs) { return cachedUserHolds(prefs, QStringLiteral("product_edit")); }

// A permission of its own: holding product_edit does not make this true.
bool canCreateProducts(const CacheHelper& prefs) { return cachedUserHolds(prefs, QStringLiteral("product_create")); }

}  // namespace vel
