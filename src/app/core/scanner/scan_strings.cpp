/*
 * Holds the scan messages in six languages and looks them up by short key. The tables reach the
 * shared text lookup through registrar objects built during static initialization, not through any
 * call made here. At run time t adds the "scan." prefix and lets translateOnScreen choose the
 * text, and f fills placeholders in what t returns. The tables carry the same eight keys, so a new
 * message needs an entry in each.
 */
#include "core/scanner/scan_strings.h"

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/scale/scale_label_strings.h"

namespace {

// Keys are stored with their "scan." prefix, while callers of t and f pass the rest, such as
// "notProduct".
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

// The wording is everyday Egyptian Arabic rather than formal Arabic, a tone new entries should
// keep.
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

// Nothing uses these objects by name; constructing them is what hands the tables over. The arrays
// are constexpr and so exist before any constructor runs, but a lookup made during another file's
// static initialization may come before this registration.
const vel::TextTableRegistrar kScanStringsEnglishTexts("en", kScanStringsEnglish);
const vel::TextTableRegistrar kScanStringsArabicTexts("ar", kScanStringsArabic);

constexpr vel::TextEntry kScanStringsSpanish[] = {
    {"scan.notProduct", "Este código no es de ninguno de nuestros productos"},
    {"scan.offlineMiss", "Sin internet — este código no está en este dispositivo"},
    {"scan.tooLong", "Código demasiado largo para leerlo — escanéalo de nuevo"},
    {"scan.symbologyOff", "Este tipo de código está desactivado en los ajustes del escáner"},
    {"scan.confirmAdd", "Añadir"},
    {"scan.cancel", "Cancelar"},
    {"scan.qty", "Cantidad"},
    {"scan.close", "Cerrar"},
};

constexpr vel::TextEntry kScanStringsFrench[] = {
    {"scan.notProduct", "Ce code ne correspond à aucun de nos produits"},
    {"scan.offlineMiss", "Pas d'internet — ce code n'est pas sur cet appareil"},
    {"scan.tooLong", "Code trop long pour être lu — scannez-le à nouveau"},
    {"scan.symbologyOff", "Ce type de code est désactivé dans les réglages du scanner"},
    {"scan.confirmAdd", "Ajouter"},
    {"scan.cancel", "Annuler"},
    {"scan.qty", "Quantité"},
    {"scan.close", "Fermer"},
};

// Simplified Chinese, registered under the plain code "zh" with no region.
constexpr vel::TextEntry kScanStringsChinese[] = {
    {"scan.notProduct", "此条码不是本店商品"},
    {"scan.offlineMiss", "无网络——此设备上没有这个条码"},
    {"scan.tooLong", "条码太长无法读取——请重新扫码"},
    {"scan.symbologyOff", "此条码类型已在扫码枪设置中关闭"},
    {"scan.confirmAdd", "添加"},
    {"scan.cancel", "取消"},
    {"scan.qty", "数量"},
    {"scan.close", "关闭"},
};

constexpr vel::TextEntry kScanStringsGerman[] = {
    {"scan.notProduct", "Dieser Code gehört zu keinem unserer Artikel"},
    {"scan.offlineMiss", "Kein Internet — dieser Code ist nicht auf diesem Gerät"},
    {"scan.tooLong", "Code zu lang zum Lesen — bitte erneut scannen"},
    {"scan.symbologyOff", "Dieser Codetyp ist in den Scanner-Einstellungen deaktiviert"},
    {"scan.confirmAdd", "Hinzufügen"},
    {"scan.cancel", "Abbrechen"},
    {"scan.qty", "Menge"},
    {"scan.close", "Schließen"},
};

const vel::TextTableRegistrar kScanStringsSpanishTexts("es", kScanStringsSpanish);
const vel::TextTableRegistrar kScanStringsFrenchTexts("fr", kScanStringsFrench);
const vel::TextTableRegistrar kScanStringsChineseTexts("zh", kScanStringsChinese);
const vel::TextTableRegistrar kScanStringsGermanTexts("de", kScanStringsGerman);

}  // namespace

namespace vel {

QString ScanStrings::t(const QString& key, const QString& detail)
{
  // The language rule is asked on each call and nothing is kept, so a text obtained earlier does
  // not change when the language does.
  const QString text = translateOnScreen(ScaleLabelStrings::isArabic(), QStringLiteral("scan.") + key);
  // With the English text of "qty", a detail of "3" gives "Quantity: 3".
  return detail.isEmpty() ? text : text + QStringLiteral(": ") + detail;
}

QString ScanStrings::f(const QString& key, const QHash<QString, QString>& values)
{
  QString text = t(key);
  // Each pass works on the result of the one before, and QHash has no fixed order, so values
  // should not contain another key's "{name}". A placeholder without a value stays in the text as
  // it is.
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
  return text;
}

}  // namespace vel
