#include "core/scale/scale_label_strings.h"

#include <string_view>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"

namespace {

// The table's keys, as "scaleLabel." + key in the text tables; the keys
// beginning with "scale_label_" are also the error codes of rejected labels.
constexpr vel::TextEntry kScaleLabelEnglish[] = {
    {"scaleLabel.title", "Scale label barcode format"},
    {"scaleLabel.info",
     "A label scale prints a barcode holding the item code and its weight or price. Pick the same format your scale "
     "prints; the system prices the line itself."},
    {"scaleLabel.default", "Default (weight — 5-digit code)"},
    {"scaleLabel.custom", "Custom format (set in the dashboard)"},
    {"scaleLabel.ownerOnly", "Only the store owner can change the format."},
    {"scaleLabel.loading", "Loading the scale format…"},
    {"scaleLabel.loadFailed", "Could not load the format right now."},
    {"scaleLabel.retry", "Try again"},
    {"scaleLabel.confirmTitle", "Change the scale label format?"},
    {"scaleLabel.confirmMessage",
     "Every scale label will be read with the new format. Make sure it matches your scale, or prices will be wrong."},
    {"scaleLabel.confirm", "Change format"},
    {"scaleLabel.cancel", "Cancel"},
    {"scaleLabel.saved", "Scale label format saved."},
    {"scaleLabel.saveFailed", "Could not save the format. Try again."},
    {"scaleLabel.notWeighedStore", "This store does not sell by weight."},
    {"scaleLabel.scale_label_unpriced", "This item has no unit price. Set its price, then scan again."},
    {"scaleLabel.scale_label_zero", "This label reads zero. Print it again from the scale."},
    {"scaleLabel.scale_label_below_min", "The weight is below the store minimum."},
    {"scaleLabel.scale_label_not_weighed", "This item is sold by the piece, not by weight."},
    {"scaleLabel.scale_label_unknown_item", "Scale code %s is not linked to any item. Add it as the item's scale code."},
    {"scaleLabel.labelPriceAdjusted", "Label price %s — charged %s at the nearest allowed weight."},
    {"Invalid scale barcode", "Invalid scale barcode"},
};

constexpr vel::TextEntry kScaleLabelArabic[] = {
    {"scaleLabel.title", "صيغة باركود الميزان"},
    {"scaleLabel.info",
     "ميزان الليبل بيطبع باركود فيه كود الصنف ووزنه أو سعره. اختار نفس الصيغة اللي متظبط عليها الميزان، والسيستم "
     "هيحسب سعر السطر بنفسه."},
    {"scaleLabel.default", "الافتراضي (وزن — كود 5 أرقام)"},
    {"scaleLabel.custom", "صيغة مخصّصة من لوحة المحل"},
    {"scaleLabel.ownerOnly", "صاحب المحل بس يقدر يغيّر الصيغة."},
    {"scaleLabel.loading", "بنجيب صيغة الميزان…"},
    {"scaleLabel.loadFailed", "مقدرناش نجيب الصيغة دلوقتي."},
    {"scaleLabel.retry", "حاول تاني"},
    {"scaleLabel.confirmTitle", "تغيير صيغة باركود الميزان؟"},
    {"scaleLabel.confirmMessage",
     "كل ليبلات الميزان هتتقري بالصيغة الجديدة. اتأكد إنها نفس صيغة الميزان، وإلا الأسعار هتطلع غلط."},
    {"scaleLabel.confirm", "غيّر الصيغة"},
    {"scaleLabel.cancel", "إلغاء"},
    {"scaleLabel.saved", "اتحفظت صيغة باركود الميزان."},
    {"scaleLabel.saveFailed", "مقدرناش نحفظ الصيغة. جرّب تاني."},
    {"scaleLabel.notWeighedStore", "المحل ده مش بيبيع بالوزن، فمفيش ليبلات ميزان."},
    {"scaleLabel.scale_label_unpriced", "الصنف ده مالوش سعر للكيلو. حدّد سعره الأول وبعدين امسح الليبل."},
    {"scaleLabel.scale_label_zero", "الليبل ده وزنه أو سعره صفر. اطبعه تاني من الميزان."},
    {"scaleLabel.scale_label_below_min", "الوزن أقل من أقل وزن مسموح في المحل."},
    {"scaleLabel.scale_label_not_weighed", "الصنف ده بيتباع بالقطعة مش بالوزن. عدّل طريقة البيع في بيانات الصنف."},
    {"scaleLabel.scale_label_unknown_item", "كود الميزان %s مش مربوط بأي صنف. اكتبه في «كود الميزان» في بيانات الصنف."},
    {"scaleLabel.labelPriceAdjusted", "سعر الليبل %s — اتحسب %s على أقرب وزن مسموح."},
    {"Invalid scale barcode", "باركود الميزان غير صالح"},
};

const vel::TextTableRegistrar kScaleLabelEnglishTexts("en", kScaleLabelEnglish);
const vel::TextTableRegistrar kScaleLabelArabicTexts("ar", kScaleLabelArabic);

const QString kScaleLabelPrefix = QStringLiteral("scaleLabel.");

}  // namespace

namespace vel {

bool ScaleLabelStrings::isArabic()
{
  const QString lang = currentUiLanguage().left(2).toLower();
  return !(lang == QLatin1String("en") || lang == QLatin1String("de") || lang == QLatin1String("es") ||
           lang == QLatin1String("fr") || lang == QLatin1String("zh"));
}

bool ScaleLabelStrings::holds(const QString& key)
{
  const std::string full = (kScaleLabelPrefix + key).toStdString();
  for (const TextEntry& e : kScaleLabelEnglish)
    if (std::string_view(e.key) == full) return true;
  return false;
}

QString ScaleLabelStrings::t(const QString& key, const QStringList& values)
{
  if (!holds(key)) return translate(QStringLiteral("Invalid scale barcode"));
  QString text = translateArabicOrEnglish(isArabic(), kScaleLabelPrefix + key);
  const QString mark = QStringLiteral("%s");
  qsizetype from = 0;
  for (const QString& v : values) {
    const qsizetype at = text.indexOf(mark, from);
    if (at < 0) break;
    text.replace(at, mark.size(), v);
    from = at + v.size();
  }
  // Removed only after the values went in: a value may itself hold "%s".
  QString rest = text.left(from);
  QString tail = text.mid(from);
  tail.remove(mark);
  return rest + tail;
}

QString ScaleLabelStrings::scanFailure(const QString& errorCode, const QString& scaleCode)
{
  if (errorCode.isEmpty() || errorCode == QLatin1String("scale_label_check_digit") || !holds(errorCode))
    return translate(QStringLiteral("Invalid scale barcode"));
  return t(errorCode, {scaleCode});
}

}  // namespace vel
