#include "core/scanner/scan_strings.h"

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/scale/scale_label_strings.h"

namespace {

constexpr vel::TextEntry kScanStringsEnglish[] = {
    {"scan.notProduct", "This code is not one of our products"},
    {"scan.offlineMiss", "No internet — this code is not on this device"},
    {"scan.tooLong", "Code too long to read — scan it again"},
    {"scan.symbologyOff", "This code type is turned off in scanner settings"},
    {"scan.confirmAdd", "Add"},
    {"scan.cancel", "Cancel"},
    {"scan.qty", "Quantity"},
    {"scan.close", "Close"},
};

constexpr vel::TextEntry kScanStringsArabic[] = {
    {"scan.notProduct", "الكود ده مش منتج عندنا"},
    {"scan.offlineMiss", "مفيش نت — مش لاقي الكود ده على الجهاز"},
    {"scan.tooLong", "الكود طويل ومش مفهوم — امسحه تاني"},
    {"scan.symbologyOff", "النوع ده من الكود مقفول من إعدادات السكانر"},
    {"scan.confirmAdd", "ضيف"},
    {"scan.cancel", "إلغاء"},
    {"scan.qty", "الكمية"},
    {"scan.close", "اقفل"},
};

const vel::TextTableRegistrar kScanStringsEnglishTexts("en", kScanStringsEnglish);
const vel::TextTableRegistrar kScanStringsArabicTexts("ar", kScanStringsArabic);

}  // namespace

namespace vel {

QString ScanStrings::t(const QString& key, const QString& detail)
{
  const QString text = translateArabicOrEnglish(ScaleLabelStrings::isArabic(), QStringLiteral("scan.") + key);
  return detail.isEmpty() ? text : text + QStringLiteral(": ") + detail;
}

QString ScanStrings::f(const QString& key, const QHash<QString, QString>& values)
{
  QString text = t(key);
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
  return text;
}

}  // namespace vel
