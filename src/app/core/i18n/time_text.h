#pragma once
// Times shown to the cashier (a status's "since", "until", "sent at", a
// resume time): written in the UI language, so weekday and month names and
// the AM/PM marks are that language's ("الاثنين", "م"), with Latin digits in
// every language, as the till shows all its numbers.
#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace vel {

// `at` in local time with a QLocale pattern ("ddd HH:mm", "hh:mm AP"). A
// language QLocale does not know writes as the C locale (English names).
QString localTimeText(const QDateTime& at, const QString& pattern, const QString& language);
// The same in the current UI language.
QString localTimeText(const QDateTime& at, const QString& pattern);

}  // namespace vel
