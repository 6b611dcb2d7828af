#include "core/i18n/time_text.h"

#include <QtCore/QLocale>

#include "core/i18n/app_i18n.h"
#include "core/utils/digits.h"

namespace vel {

QString localTimeText(const QDateTime& at, const QString& pattern, const QString& language)
{
  // QDateTime::toString names weekdays and marks in English whatever the UI
  // says; a locale's toString uses its own, and its own digits (Arabic-Indic
  // for "ar"), which latinDigits turns back.
  return latinDigits(QLocale(language).toString(at.toLocalTime(), pattern));
}

QString localTimeText(const QDateTime& at, const QString& pattern)
{
  return localTimeText(at, pattern, I18n::instance().language());
}

}  // namespace vel
