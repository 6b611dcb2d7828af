#include "core/utils/digits.h"

#include "core/utils/number_text.h"

namespace vel {

namespace {

// Arabic-Indic and Persian digits map to ASCII; other code units pass through.
// All the mapped characters are in the BMP, so working on UTF-16 units is
// exact and leaves surrogate pairs untouched.
QChar latinDigit(QChar c)
{
  const char16_t u = c.unicode();
  if (u >= 0x0660 && u <= 0x0669) return QChar(u'0' + (u - 0x0660));
  if (u >= 0x06F0 && u <= 0x06F9) return QChar(u'0' + (u - 0x06F0));
  return c;
}

}  // namespace

QString latinDigits(const QString& text)
{
  QString out;
  out.reserve(text.size());
  for (QChar c : text) {
    if (c.unicode() == 0x066B) out += QLatin1Char('.');
    else if (c.unicode() == 0x066C) out += QLatin1Char(',');
    else out += latinDigit(c);
  }
  return out;
}

QString normalizePinDigits(const QString& text)
{
  QString out;
  for (const QChar c : latinDigits(text))
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out += c;
  return out;
}

QString NumericInput::normalize(const QString& text)
{
  const QString trimmed = text.trimmed();
  QString out;
  out.reserve(trimmed.size());
  for (QChar c : trimmed) {
    const char16_t u = c.unicode();
    if (u == 0x066B || u == u',') out += QLatin1Char('.');
    else if (u == 0x066C || c.isSpace()) continue;
    else out += latinDigit(c);
  }
  return out;
}

std::optional<double> NumericInput::parseDouble(const QString& text)
{
  const QString n = normalize(text);
  if (n.isEmpty()) return std::nullopt;
  const QByteArray utf8 = n.toUtf8();
  return numtext::parseDecimal(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace vel
