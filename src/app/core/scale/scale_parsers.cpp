/*
 * Turns one line from a scale into a weight in kilograms and a stable flag, with one parser per
 * protocol. The parsers match the line, read its digits through scaleNumber and, where the frame
 * names a unit, convert with toKg; a line that does not fit gives no reading. scaleParserFor hands
 * out one shared object per protocol. ProbeScaleParser runs a line through those objects in a
 * fixed order and counts the first that answers, so that best can name the protocol seen most
 * often.
 */
#include "core/scale/scale_parsers.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using vel::ScaleReading;

constexpr QChar kScaleStx(0x02);
constexpr QChar kScaleEtx(0x03);

const QRegularExpression::PatternOptions kScaleNoCase = QRegularExpression::CaseInsensitiveOption;

std::optional<double> scaleNumber(QString text)
{
  text.remove(QLatin1Char(' '));
  bool ok = false;
  const double v = text.toDouble(&ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

double scaleClamped(double kg) { return kg < 0 ? 0 : kg; }

QString scaleCleaned(const QString& line)
{
  QString out;
  out.reserve(line.size());
  for (const QChar c : line)
    if (c.unicode() > 0x1F) out.append(c);
  return out.trimmed();
}

QString scaleWithoutStxEtx(QString line)
{
  line.remove(kScaleStx);
  line.remove(kScaleEtx);
  return line.trimmed();
}

QString scaleRightTrimmed(const QString& s)
{
  qsizetype end = s.size();
  while (end > 0 && s.at(end - 1).isSpace()) --end;
  return s.left(end);
}

// The reading of a sign-free ASCII frame "ST|US,GS|NT,<number><unit>".
std::optional<ScaleReading> scaleStUsFrame(const QRegularExpressionMatch& m, const QString& raw)
{
  // Groups are read by number: 1 status, 3 value, 4 unit. The generic and the CAS pattern both
  // send their matches here and must keep that numbering.
  const auto value = scaleNumber(m.captured(3));
  if (!value) return std::nullopt;
  return ScaleReading{scaleClamped(vel::ScaleProtocolParser::toKg(*value, m.captured(4))),
                      m.captured(1).toUpper() == QLatin1String("ST"), raw};
}

}  // namespace

namespace vel {

double ScaleProtocolParser::toKg(double value, const QString& unit)
{
  const QString u = unit.trimmed().toLower();
  if (u == QLatin1String("g")) return value / 1000.0;
  if (u == QLatin1String("lb")) return value * 0.45359237;
  return value;
}

std::optional<ScaleReading> GenericAsciiScaleParser::parse(const QString& line) const
{
  static const QRegularExpression re(QStringLiteral(R"(^(ST|US),(GS|NT),\s*([+-]?\d+\.?\d*)\s*(kg|g|lb)\s*$)"),
                                     kScaleNoCase);
  const QString text = line.trimmed();
  const auto m = re.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return scaleStUsFrame(m, text);
}

std::optional<ScaleReading> CasScaleParser::parse(const QString& line) const
{
  static const QRegularExpression pd2(QStringLiteral(R"(\x02([SU])([ +-])\s*(\d+\.?\d*)\s*(kg|lb|g))"), kScaleNoCase);
  static const QRegularExpression ascii(QStringLiteral(R"((ST|US),(GS|NT),\s*([+-]?\s*\d+\.?\d*)\s*(kg|g|lb))"),
                                        kScaleNoCase);
  // Tried on the untouched line, since this pattern needs the STX that scaleWithoutStxEtx takes
  // out. STX followed by "S  1.250kg" gives 1.25 kg, stable.
  if (const auto m = pd2.match(line); m.hasMatch()) {
    const QString raw = scaleCleaned(line);
    // A weight below zero is reported as an unsettled 0, even when the frame says S.
    if (m.captured(2) == QLatin1String("-")) return ScaleReading{0, false, raw};
    const auto value = scaleNumber(m.captured(3));
    if (!value) return std::nullopt;
    return ScaleReading{scaleClamped(toKg(*value, m.captured(4))), m.captured(1).toUpper() == QLatin1String("S"), raw};
  }
  const QString text = scaleWithoutStxEtx(line);
  const auto m = ascii.match(text);
  if (!m.hasMatch()) return std::nullopt;
  return scaleStUsFrame(m, text);
}

std::optional<ScaleReading> Toledo8217ScaleParser::parse(const QString& line) const
{
  static const QRegularExpression status(QStringLiteral(R"(^\x02\s*\?(.))"));
  static const QRegularExpression weight(QStringLiteral(R"(^\x02\s*([0-9]+\.?[0-9]*)\s*N?\s*$)"));
  static const QRegularExpression older(QStringLiteral(R"(^W,(S|U),\s*([+-]?\d+\.?\d*)\s*,\s*(kg|g|lb)\s*$)"),
                                        kScaleNoCase);
  QString text = line;
  text.remove(QLatin1Char('\n'));
  text.remove(kScaleEtx);
  // Both STX patterns are tied to the start of the text, so leftovers before the first STX are cut
  // off.
  if (const qsizetype stx = text.indexOf(kScaleStx); stx > 0) text = text.mid(stx);
  text = scaleRightTrimmed(text);
  const auto rawOf = [&text] {
    QString r = text;
    r.remove(kScaleStx);
    return r.trimmed();
  };
  if (const auto m = status.match(text); m.hasMatch()) {
    // Only the low three bits count, and 4 is tested first: "D" (0x44) gives an unstable 0, "A"
    // (0x41) gives NaN and "@" (0x40) gives no reading.
    const char16_t code = m.captured(1).at(0).unicode();
    if (code & 4) return ScaleReading{0, false, rawOf()};
    if (code & 3) return ScaleReading{std::numeric_limits<double>::quiet_NaN(), false, rawOf()};
    return std::nullopt;
  }
  if (const auto m = weight.match(text); m.hasMatch()) {
    const auto value = scaleNumber(m.captured(1));
    if (!value) return std::nullopt;
    // This frame names no unit, so the number is taken as kilograms; the pattern allows no sign,
    // so there is nothing to clamp.
    return ScaleReading{*value, true, rawOf()};
  }
  // This form begins with "W," instead of STX, so it is matched on the line as it came, not on the
  // cut text.
  const QString trimmed = line.trimmed();
  if (const auto m = older.match(trimmed); m.hasMatch()) {
    const auto value = scaleNumber(m.captured(2));
    if (!value) return std::nullopt;
    return ScaleReading{scaleClamped(toKg(*value, m.captured(3))), m.captured(1).toUpper() == QLatin1String("S"),
                        trimmed};
  }
  return std::nullopt;
}

std::optional<ScaleReading> SicsScaleParser::parse(const QString& line) const
{
  static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
  const QString text = line.trimmed();
  const QStringList parts = text.split(spaces, Qt::SkipEmptyParts);
  if (parts.size() < 2 || parts.at(0).toUpper() != QLatin1String("S")) return std::nullopt;
  const QString status = parts.at(1).toUpper();
  if (status == QLatin1String("I") || status == QLatin1String("L") || status == QLatin1String("+") ||
      status == QLatin1String("-"))
    return std::nullopt;
  // Four words are needed, as in "S S 1.234 kg", because parts 2 and 3 are read below. A status
  // other than S that gets this far, such as D, gives an unstable reading.
  if (parts.size() < 4) return std::nullopt;
  const auto value = scaleNumber(parts.at(2));
  if (!value) return std::nullopt;
  return ScaleReading{scaleClamped(toKg(*value, parts.at(3))), status == QLatin1String("S"), text};
}

std::optional<ScaleReading> ReversedEqualsScaleParser::parse(const QString& line) const
{
  static const QRegularExpression digits(QStringLiteral(R"(^[0-9.\-]{3,10}$)"));
  const QString text = line.trimmed();
  if (!text.startsWith(QLatin1Char('='))) return std::nullopt;
  const QString rest = text.mid(1).trimmed();
  if (!digits.match(rest).hasMatch()) return std::nullopt;
  QString reversed = rest;
  // "=052.1" becomes 1.250. A minus at the end of the frame comes to the front, and such a weight
  // is clamped to 0.
  std::reverse(reversed.begin(), reversed.end());
  const auto value = scaleNumber(reversed);
  if (!value) return std::nullopt;
  return ScaleReading{scaleClamped(*value), true, text};
}

std::optional<ScaleReading> LooseNumericScaleParser::parse(const QString& line) const
{
  static const QRegularExpression number(QStringLiteral(R"(([+-]?\s*\d+(?:\.\d+)?)\s*(kg|g|lb)?)"), kScaleNoCase);
  const QString text = scaleWithoutStxEtx(line);
  if (text.isEmpty() || text.size() > 40) return std::nullopt;
  const auto m = number.match(text);
  if (!m.hasMatch()) return std::nullopt;
  QString digits = m.captured(1);
  digits.remove(QRegularExpression(QStringLiteral(R"(\s)")));
  const auto value = scaleNumber(digits);
  if (!value) return std::nullopt;
  QString unit = m.captured(2);
  // Without a unit the decimal point decides: "1.250" is taken as kilograms and "1250" as grams,
  // both giving 1.25 kg.
  if (unit.isEmpty()) unit = digits.contains(QLatin1Char('.')) ? QStringLiteral("kg") : QStringLiteral("g");
  const QString upper = text.toUpper();
  const bool moving = upper.startsWith(QLatin1String("US")) || upper.startsWith(QLatin1String("D ")) ||
                      upper.contains(QLatin1String("MOTION"));
  return ScaleReading{scaleClamped(toKg(*value, unit)), !moving, text};
}

namespace {
// loose comes last because it takes the first number it finds in a line; placed earlier, it would
// claim frames that belong to the others. "ST,GS, 1.250kg" fits both cas and generic and is
// counted for cas.
constexpr std::array kScaleProbeOrder{ScaleProtocol::cas,  ScaleProtocol::generic,        ScaleProtocol::toledo8217,
                                      ScaleProtocol::sics, ScaleProtocol::reversedEquals, ScaleProtocol::loose};
}  // namespace

std::optional<ScaleReading> ProbeScaleParser::parse(const QString& line) const
{
  for (const ScaleProtocol p : kScaleProbeOrder) {
    if (auto reading = scaleParserFor(p)->parse(line)) {
      // One hit per line, for the first parser that answers; a Toledo status frame that gives NaN
      // counts too. hits_ is mutable because parse is const.
      ++hits_[p];
      return reading;
    }
  }
  return std::nullopt;
}

std::optional<QByteArray> ProbeScaleParser::pollRequest()
{
  const bool even = polls_ % 2 == 0;
  ++polls_;
  return even ? QByteArray("W") : QByteArray("SI\r\n");
}

int ProbeScaleParser::hits(ScaleProtocol protocol) const
{
  const auto it = hits_.find(protocol);
  return it == hits_.end() ? 0 : it->second;
}

std::optional<ScaleProtocol> ProbeScaleParser::best() const
{
  std::optional<ScaleProtocol> best;
  int most = 0;
  for (const ScaleProtocol p : kScaleProbeOrder) {
    // Strictly greater: with 3 hits each, cas stays ahead of sics, and a protocol with 0 hits is
    // never chosen.
    if (hits(p) > most) {
      most = hits(p);
      best = p;
    }
  }
  return best;
}

std::shared_ptr<ScaleProtocolParser> scaleParserFor(ScaleProtocol protocol)
{
  // Stateless: one of each serves every driver.
  static const auto generic = std::make_shared<GenericAsciiScaleParser>();
  // Every caller shares these objects, so a parser that keeps state, as ProbeScaleParser does with
  // its counters, must not be handed out here.
  static const auto cas = std::make_shared<CasScaleParser>();
  static const auto toledo = std::make_shared<Toledo8217ScaleParser>();
  static const auto sics = std::make_shared<SicsScaleParser>();
  static const auto reversed = std::make_shared<ReversedEqualsScaleParser>();
  static const auto loose = std::make_shared<LooseNumericScaleParser>();
  switch (protocol) {
    case ScaleProtocol::generic: return generic;
    case ScaleProtocol::cas: return cas;
    case ScaleProtocol::toledo8217: return toledo;
    case ScaleProtocol::sics: return sics;
    case ScaleProtocol::reversedEquals: return reversed;
    case ScaleProtocol::loose: return loose;
  }
  // Reached only by a value outside the cases above.
  return generic;
}

}  // namespace vel
