// Times shown to the cashier follow the UI language's names and marks, with
// Latin digits in every language.
#include "core/i18n/time_text.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include "core/i18n/app_i18n.h"

namespace vel {
namespace {

TEST(LocalTimeText, NamesAndMarksFollowTheLanguageDigitsStayLatin) {
  const QDateTime evening(QDate(2025, 3, 3), QTime(21, 5));  // a Monday, local time
  const QDateTime morning(QDate(2025, 3, 3), QTime(9, 5));
  const QString arMonday = QLocale(QStringLiteral("ar")).dayName(1, QLocale::ShortFormat);
  ASSERT_NE(arMonday, "Mon");
  const struct {
    QDateTime at;
    const char* pattern;
    const char* language;
    QString text;
  } cases[] = {
      {evening, "ddd HH:mm", "en", "Mon 21:05"},
      {evening, "ddd HH:mm", "ar", arMonday + " 21:05"},
      {evening, "hh:mm AP", "en", "09:05 PM"},
      {morning, "hh:mm AP", "en", "09:05 AM"},
      {evening, "hh:mm AP", "ar", QString::fromUtf8("09:05 م")},
      {morning, "hh:mm AP", "ar", QString::fromUtf8("09:05 ص")},
      {evening, "dd/MM HH:mm", "ar", "03/03 21:05"},  // Arabic-Indic digits turned Latin
      {evening, "dd/MM HH:mm", "fr", "03/03 21:05"},
      {evening.toUTC(), "HH:mm", "en", "21:05"},    // written in local time
      {evening, "ddd HH:mm", "xx", "Mon 21:05"},      // unknown language: C locale
  };
  for (const auto& c : cases)
    EXPECT_EQ(localTimeText(c.at, QString::fromUtf8(c.pattern), QString::fromUtf8(c.language)), c.text)
        << c.pattern << " " << c.language;
}

TEST(LocalTimeText, WithoutALanguageTheUiLanguageWrites) {
  const QDateTime evening(QDate(2025, 3, 3), QTime(21, 5));
  I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(localTimeText(evening, QStringLiteral("ddd hh:mm AP")),
            localTimeText(evening, QStringLiteral("ddd hh:mm AP"), QStringLiteral("ar")));
  I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(localTimeText(evening, QStringLiteral("ddd hh:mm AP")), "Mon 09:05 PM");
}

}  // namespace
}  // namespace vel
