/*
 * Turns one captured scan into a list of pass or fail rows with their texts. The read text is
 * stripped of outer space and a symbology prefix, then matched against the two test codes. The raw
 * keys, the key gaps, the scan's ending and the scanner settings are then judged in turn, each
 * check on its own, so one failure doesn't stop the later ones. No state is kept between calls.
 */
#include "features/printing/presentation/scan_test_analyzer.h"

#include <QtCore/QRegularExpression>

#include "core/env/app_environment.h"
#include "core/scanner/scan_strings.h"

namespace vel {

namespace {

// A value inside a message keeps its own direction in an Arabic line.
QString isolated(const QString& v) { return QChar(0x2066) + v + QChar(0x2069); }

ScanCheck scanPass(const QString& message) { return {true, message, std::nullopt}; }
ScanCheck scanFail(const QString& message, std::optional<QString> fix) { return {false, message, std::move(fix)}; }

}  // namespace

QString ScanTestAnalyzer::qrTarget() { return QStringLiteral("https://") + PublicSite::domain() + QStringLiteral("/t/ScanTest42"); }

QString ScanTestAnalyzer::normalize(const QString& text)
{
  // Trimming comes first, so a leading space can't hide the prefix. "]E04006381333931" becomes
  // "4006381333931"; the bounds of 128 keep letters and digits of other scripts from counting as a
  // prefix.
  QString t = text.trimmed();
  if (t.size() >= 3 && t[0] == u']' && t[1].isLetter() && t[1].unicode() < 128 && t[2].isDigit() && t[2].unicode() < 128)
    t = t.mid(3);
  return t;
}

std::optional<QString> ScanTestAnalyzer::target(const QString& text)
{
  // The match is exact and case-sensitive, so a link read in capitals is no target here; run()
  // tells that case apart when it picks the advice.
  const QString v = normalize(text);
  if (v == QLatin1String(kEan13)) return QStringLiteral("ean13");
  if (v == qrTarget()) return QStringLiteral("qr");
  return std::nullopt;
}

bool ScanTestAnalyzer::hasArabic(const QString& text)
{
  for (const QChar c : text) {
    // These ranges all lie within 16 bits, so looking at single UTF-16 units is enough.
    const char16_t u = c.unicode();
    if ((u >= 0x0600 && u <= 0x06FF) || (u >= 0x0750 && u <= 0x077F) || (u >= 0x08A0 && u <= 0x08FF) ||
        (u >= 0xFB50 && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF))
      return true;
  }
  return false;
}

QString ScanTestAnalyzer::typeName(const QString& symbology)
{
  if (symbology == u"ean13") return QStringLiteral("EAN-13");
  if (symbology == u"upc_a") return QStringLiteral("UPC-A");
  if (symbology == u"code128") return QStringLiteral("Code 128");
  if (symbology == u"qr") return QStringLiteral("QR");
  // An unknown type is shown under its own key.
  return symbology;
}

QList<ScanCheck> ScanTestAnalyzer::run(const ScanTestRead& read, const ScannerSettings& settings)
{
  QList<ScanCheck> out;
  const QString v = normalize(read.text);
  const std::optional<QString> hit = target(read.text);
  if (hit) {
    out << scanPass(ScanStrings::f(QStringLiteral("chkValueOk"), {{QStringLiteral("code"), isolated(v)}}));
  } else {
    // Only the shown text is cut, to 48 characters and an ellipsis; the comparisons below use the
    // whole value.
    const QString shown = v.size() > 48 ? v.left(48) + QChar(0x2026) : v;
    QString fix;
    if (v.toLower() == qrTarget().toLower())
      fix = QStringLiteral("fixValueCaps");
    else if (!v.isEmpty() && (QLatin1String(kEan13).startsWith(v) || qrTarget().startsWith(v)))
      fix = QStringLiteral("fixValueShort");
    else
      fix = QStringLiteral("fixValueOther");
    out << scanFail(ScanStrings::f(QStringLiteral("chkValueBad"), {{QStringLiteral("code"), isolated(shown)}}),
                    ScanStrings::t(fix));
  }

  // The raw keys are tested, because the text is already in Latin form and would hide a wrong
  // layout.
  if (hasArabic(read.raw))
    out << scanFail(ScanStrings::t(QStringLiteral("chkLayoutBad")), ScanStrings::t(QStringLiteral("fixLayout")));
  else
    out << scanPass(ScanStrings::t(QStringLiteral("chkLayoutOk")));

  // The burst detector's limits: the first two gaps short, the rest looser.
  bool fast = true;
  int slowest = 0;
  for (int i = 0; i < read.gaps.size(); ++i) {
    slowest = std::max(slowest, read.gaps[i]);
    // Gaps of 40, 95 and 150 ms fail on the second, which is over 90, while the message names the
    // slowest, 150. With no gaps the check passes with 0.
    if (read.gaps[i] > (i < 2 ? 90 : 200)) fast = false;
  }
  const QHash<QString, QString> ms{{QStringLiteral("ms"), QString::number(slowest)}};
  if (fast)
    out << scanPass(ScanStrings::f(QStringLiteral("chkSpeedOk"), ms));
  else
    out << scanFail(ScanStrings::f(QStringLiteral("chkSpeedBad"), ms), ScanStrings::t(QStringLiteral("fixSpeed")));

  switch (read.end) {
    case ScanTestEnd::enter: out << scanPass(ScanStrings::t(QStringLiteral("chkEndEnter"))); break;
    case ScanTestEnd::tab: out << scanPass(ScanStrings::t(QStringLiteral("chkEndTab"))); break;
    case ScanTestEnd::none:
      out << scanFail(ScanStrings::t(QStringLiteral("chkEndNone")), ScanStrings::t(QStringLiteral("fixEnd")));
      break;
  }

  // The text is classified with its prefix first, then without it; a matched test code is the last
  // resort. If all three give nothing, no type row is added, but the value row has then already
  // failed.
  std::optional<QString> kind = ScannerSettings::classify(read.text);
  if (!kind) kind = ScannerSettings::classify(v);
  if (!kind) kind = hit;
  if (!settings.enabled) {
    out << scanFail(ScanStrings::t(QStringLiteral("testScannerOff")), std::nullopt);
  } else if (kind) {
    const QHash<QString, QString> type{{QStringLiteral("type"), isolated(typeName(*kind))}};
    if (settings.allows(*kind))
      out << scanPass(ScanStrings::f(QStringLiteral("chkTypeOk"), type));
    else
      out << scanFail(ScanStrings::f(QStringLiteral("chkTypeBad"), type), ScanStrings::t(QStringLiteral("fixType")));
  }
  return out;
}

}  // namespace vel
