/*
 * Every edit is folded to Latin digits and a point before it is checked, so the pattern has to
 * know only one script and one separator.
 */
#include "features/menu/domain/latin_decimal_input.h"

#include <QtCore/QRegularExpression>

namespace vel {

QString LatinDecimalFormatter::foldDigits(const QString& text)
{
  QString out;
  out.reserve(text.size());
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x0660 && u <= 0x0669) out += QChar(u'0' + (u - 0x0660));
    else if (u >= 0x06F0 && u <= 0x06F9) out += QChar(u'0' + (u - 0x06F0));
    else if (u == 0x066B || u == u',') out += QLatin1Char('.');
    else out += c;
  }
  return out;
}

bool LatinDecimalFormatter::accepts(const QString& latin)
{
  // ASCII digits only: \d would also take the other scripts' digits.
  static const QRegularExpression shape(QStringLiteral("^[0-9]{0,9}(\\.[0-9]{0,2})?$"));
  // Half-typed values such as "12." and ".5" must pass or typing would stall; "1,234" folds to
  // "1.234" and is refused for its third decimal.
  return shape.match(latin).hasMatch();
}

LatinDecimalFormatter::Value LatinDecimalFormatter::formatEditUpdate(const Value& oldValue, const Value& newValue)
{
  const QString latin = foldDigits(newValue.text);
  if (latin.isEmpty()) return Value{QString(), 0};
  if (accepts(latin)) return Value{latin, int(latin.size())};
  return oldValue;
}

}  // namespace vel
