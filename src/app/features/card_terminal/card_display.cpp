/*
 * Builds the short card and time texts; cardDateTime() puts the day and month before what
 * cardTime() gives.
 */
#include "features/card_terminal/card_display.h"

#include <QtCore/QStringList>

namespace vel {

QString cardLabel(const QString& last4, const QString& scheme)
{
  // Only filled parts join the list, so a lone part gets no separator.
  QStringList parts;
  if (!last4.isEmpty()) parts << QStringLiteral("•••• ") + last4;
  if (!scheme.isEmpty()) parts << scheme;
  return parts.join(QStringLiteral(" · "));
}

QString cardTime(const QDateTime& at)
{
  const QTime t = at.toLocalTime().time();
  return QStringLiteral("%1:%2").arg(t.hour(), 2, 10, QLatin1Char('0')).arg(t.minute(), 2, 10, QLatin1Char('0'));
}

QString cardDateTime(const QDateTime& at)
{
  const QDate d = at.toLocalTime().date();
  return QStringLiteral("%1/%2 ").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')) +
         cardTime(at);
}

}  // namespace vel
