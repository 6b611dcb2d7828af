/*
 * Reads date texts and turns amounts in minor units into text and a colour. Both amount functions
 * round with llround first, so the text and the colour are decided from the same whole number.
 */
#include "features/delivery/presentation/widgets/delivery_kit.h"

#include <cmath>

#include "core/currency/minor_units.h"

namespace vel {

std::optional<QDateTime> parseApiDate(const std::optional<QString>& text)
{
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  QDateTime at = QDateTime::fromString(trimmed, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(trimmed, Qt::ISODate);
  if (!at.isValid()) {
    const QDate day = QDate::fromString(trimmed, Qt::ISODate);
    if (day.isValid()) at = day.startOfDay();
  }
  if (!at.isValid()) return std::nullopt;
  return at;
}

QString DeliveryKit::money(double amountMinor, const QString& currency)
{
  return MinorUnits::format(qint64(std::llround(amountMinor)), currency);
}

QColor DeliveryKit::amountColor(double amountMinor, bool colorBySign, const QColor& styleColor)
{
  const qint64 amount = qint64(std::llround(amountMinor));
  // The rounded amount is tested: 0.4 becomes 0 and keeps styleColor, while 0.5 becomes 1 and
  // takes kOwedColor.
  if (!colorBySign || amount == 0) return styleColor;
  return QColor::fromRgba(amount > 0 ? kOwedColor : kCreditColor);
}

}  // namespace vel
