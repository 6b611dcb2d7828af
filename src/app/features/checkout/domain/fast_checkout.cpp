/*
 * Holds the counter's pure helpers, which turn typed text, availability flags or an amount due
 * into a value for the screen. The functions do not call each other and keep nothing between calls
 * except compiled patterns. Input that does not fit gives none, an empty list or the unchanged
 * text, not an error.
 */
#include "features/checkout/domain/fast_checkout.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace vel::fast_checkout {

std::optional<int> parseQtyPrefix(const QString& text)
{
  // ASCII digits only: QRegularExpression's \d would also take Arabic-Indic ones.
  static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]{1,3})\\*\\s*$"));
  const auto match = pattern.match(text);
  if (!match.hasMatch()) return std::nullopt;
  // Three digits at most cannot overflow an int. "000*" matches the pattern too, so zero is
  // refused after the conversion.
  const int value = match.captured(1).toInt();
  if (value <= 0) return std::nullopt;
  return value;
}

QList<int> fastPayMethodOrder(bool instapayAvailable, bool qrPayAvailable)
{
  QList<int> order{1, 0};
  if (instapayAvailable) order << 4;
  if (qrPayAvailable) order << 3;
  order << 2;
  return order;
}

bool tableNameNeedsPrefix(const QString& tableName)
{
  // "12", "A7" and "VIP1" match; "VIP10" is too long and "A 7" has a blank inside.
  static const QRegularExpression pattern(QStringLiteral("^\\s*[0-9A-Za-z]{1,4}\\s*$"));
  return pattern.match(tableName).hasMatch();
}

QString whatsappReceiptText(const std::vector<WhatsappReceiptItem>& items, const QString& methodLabel,
                            const QString& orderNumber, const QString& title, const QString& totalText)
{
  QString out;
  out += title + u'\n';
  out += u'#' + orderNumber + u'\n';
  for (const auto& item : items)
    out += item.quantity + QStringLiteral("× ") + item.name + QStringLiteral(" — ") + item.lineTotal + u'\n';
  out += QStringLiteral("—\n");
  out += totalText + QStringLiteral(" · ") + methodLabel + u'\n';
  qsizetype end = out.size();
  while (end > 0 && out.at(end - 1).isSpace()) --end;
  out.truncate(end);
  return out;
}

QList<Decimal> smartCashNotes(const Decimal& due)
{
  QList<Decimal> out;
  if (due <= Decimal()) return out;
  // A due within 0.004 of a multiple already counts as that multiple.
  const Decimal slack = *Decimal::parse("0.004");
  for (const int noteValue : {10, 50, 100, 500, 1000}) {
    const Decimal note(noteValue);
    // The multiple is rounded down, then raised to reach the due, then raised again if it is not
    // clearly above it. A due of 87 gives 90, 100, 100, 500 and 1000; without the duplicate, the
    // first three are 90, 100 and 500. A due of 100 gives 110, 150 and 200.
    Decimal multiple = (due / note).truncate(0) * note;
    if (multiple < due) multiple += note;
    if (multiple <= due + slack) multiple += note;
    if (!out.contains(multiple)) out << multiple;
  }
  std::sort(out.begin(), out.end());
  return out.mid(0, 3);
}

QString applyNumpadKey(const QString& text, const QString& key, int decimals)
{
  if (key == u"<") return text.isEmpty() ? text : text.left(text.size() - 1);
  if (key == u".") {
    if (decimals <= 0 || text.contains(u'.')) return text;
    return text.isEmpty() ? QStringLiteral("0.") : text + u'.';
  }
  if (key.size() != 1 || key.at(0) < u'0' || key.at(0) > u'9') return text;
  const qsizetype point = text.indexOf(u'.');
  // With 2 decimals "12.50" takes no further digit, while "12.5" does.
  if (point >= 0 && text.size() - point - 1 >= decimals) return text;
  // Stops leading zeros: "0" then "5" gives "5", and "0" then "0" stays "0". The length limit
  // below counts the point as a character.
  if (text == u"0") return key;
  if (text.size() >= 9) return text;
  return text + key;
}

}  // namespace vel::fast_checkout
