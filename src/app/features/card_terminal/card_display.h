#pragma once
// How every card screen writes a card and a time: the card as its last
// four digits behind bullets and its scheme, a time as hours and minutes,
// a date as day and month, in local time with Western digits whatever the
// UI language (a card slip and the terminal's own screen read so).
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace vel {

// "•••• 4242 · Visa"; either part alone when the other is empty; empty
// when both are.
QString cardLabel(const QString& last4, const QString& scheme);
// "21:05".
QString cardTime(const QDateTime& at);
// "16/12 21:05".
QString cardDateTime(const QDateTime& at);

}  // namespace vel
