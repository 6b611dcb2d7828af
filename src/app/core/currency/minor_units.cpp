/*
 * Converts between whole minor units and decimal text by moving digits in strings, without
 * floating point. The currency's decimal places decide where the point goes in both directions, so
 * text written without the code parses back to the same amount when it is not negative.
 */
#include "core/currency/minor_units.h"

#include "core/currency/app_currency.h"

#include <limits>

namespace vel {

int MinorUnits::exponentFor(const QString& code) { return AppCurrency::fromCode(code).decimals(); }

QString MinorUnits::toInputText(qint64 minor, const QString& code) { return format(minor, code, false); }

QString MinorUnits::format(qint64 minor, const QString& code, bool includeCode)
{
  const int e = exponentFor(code);
  // Magnitude as unsigned so that the 64-bit minimum has one.
  const quint64 magnitude = minor < 0 ? quint64(0) - static_cast<quint64>(minor) : static_cast<quint64>(minor);
  QString digits = QString::number(magnitude);
  if (e > 0) {
    // Pads so that one digit stays before the point: 5 in KWD becomes "0005", then "0.005".
    if (digits.size() < e + 1) digits = QString(e + 1 - digits.size(), QLatin1Char('0')) + digits;
    digits.insert(digits.size() - e, QLatin1Char('.'));
  }
  if (minor < 0) digits.prepend(QLatin1Char('-'));
  // Writes the resolved code, not the given one: "EGY" prints as "EGP" and an empty code as "SAR".
  if (includeCode) digits += QLatin1Char(' ') + AppCurrency::fromCode(code).code;
  return digits;
}

std::optional<qint64> MinorUnits::tryParse(const QString& text, const QString& code)
{
  QString s;
  for (QChar c : text.trimmed()) {
    const char16_t u = c.unicode();
    if (u >= 0x0660 && u <= 0x0669) s += QChar(u'0' + (u - 0x0660));
    else if (u >= 0x06F0 && u <= 0x06F9) s += QChar(u'0' + (u - 0x06F0));
    else if (u == 0x066B || u == u',') s += QLatin1Char('.');
    else if (c.isSpace()) continue;
    else s += c;
  }
  if (s.isEmpty()) return std::nullopt;

  QString whole, fraction;
  bool seenPoint = false;
  for (QChar c : s) {
    const char16_t u = c.unicode();
    if (u == u'.') {
      // Commas have become points by now, so "1,234.50" has two and is refused.
      if (seenPoint) return std::nullopt;
      seenPoint = true;
    } else if (u >= u'0' && u <= u'9') {
      (seenPoint ? fraction : whole) += c;
    } else {
      return std::nullopt;
    }
  }
  if (whole.isEmpty() && fraction.isEmpty()) return std::nullopt;

  const int e = exponentFor(code);
  if (fraction.size() > e) return std::nullopt;
  // Filling the fraction to the full exponent makes the digits minor units: "12.5" in SAR gives
  // "12" + "5" + "0", or 1250.
  const QString all = whole + fraction + QString(e - fraction.size(), QLatin1Char('0'));

  qint64 value = 0;
  constexpr qint64 kMax = std::numeric_limits<qint64>::max();
  for (QChar c : all) {
    const int d = c.unicode() - u'0';
    // Tested before multiplying, since signed overflow is undefined. The largest value still
    // passes: its last digit is 7, and (kMax - 7) / 10 equals the value built so far.
    if (value > (kMax - d) / 10) return std::nullopt;
    value = value * 10 + d;
  }
  return value;
}

}  // namespace vel
