// The booking kit: amounts, days and times as the booking screens write
// them, the day labels and the date strip's days, the cashier's text for a
// failed request, and the start instant sent in UTC whatever the till's
// time zone.
#include <gtest/gtest.h>

#include <QtCore/QDateTime>

#include <cstdlib>
#include <ctime>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "test_support.h"
#include "zone_guard.h"

namespace vel {
namespace {

using KitJson = nlohmann::ordered_json;

// Attaches a 422 response whatever the kind. The connection cases below pass a null body, so the
// network text they expect can only come from the kind.
TransportError kitRefusal(KitJson body, TransportErrorKind kind = TransportErrorKind::badResponse)
{
  TransportError e;
  e.kind = kind;
  HttpResponse response;
  response.status = 422;
  response.data = std::move(body);
  e.response = response;
  return e;
}

TEST(BookingUi, AmountsHaveNoDecimalsWhenWholeElseTwo)
{
  // Whether an amount is whole is judged before rounding: "7.999" rounds up to 8 but still prints
  // as "8.00", while "12" stays "12".
  const struct { const char* amount; const char* money; } cases[] = {
      {"12", "12"}, {"12.5", "12.50"}, {"7.999", "8.00"}, {"0", "0"}, {"1234.05", "1234.05"}};
  for (const auto& c : cases)
    EXPECT_EQ(BookingUi::money(*Decimal::parse(c.amount)), QString::fromLatin1(c.money)) << c.amount;
  EXPECT_EQ(BookingUi::price(*Decimal::parse("12.5"), std::nullopt), QStringLiteral("12.50")) << "no currency: money";
  // Only the first six characters are compared, so the digits and the blank after them are fixed
  // while the currency's own text is left open.
  EXPECT_EQ(BookingUi::price(*Decimal::parse("12.5"), BookingCurrency{QStringLiteral("EGP"), 2}).left(6),
            QStringLiteral("12.50 "));
}

TEST(BookingUi, DatesAndTimesKeepWesternDigitsAndTheTwentyFourHourClock)
{
  // Arabic is set on purpose, since a locale-aware format could switch to other digits or a
  // 12-hour clock there. The language lives in a shared instance and is not put back here, so a
  // test that depends on it sets its own.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  const QDateTime evening(QDate(2026, 3, 7), QTime(21, 5));
  EXPECT_EQ(BookingUi::ymd(evening), QStringLiteral("2026-03-07"));
  EXPECT_EQ(BookingUi::hm(evening), QStringLiteral("21:05"));
}

TEST(BookingUi, DayLabelsCountCalendarDaysFromToday)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // With now at 23:50 and each case at 00:10, tomorrow is only 20 minutes away and today's case
  // lies 23 h 40 min back. A label worked out from elapsed hours would miss both; only the
  // difference in dates gives the right word.
  const QDateTime now(QDate(2026, 12, 19), QTime(23, 50));  // a Saturday, late
  // Yesterday has no word of its own and falls to weekday and date. Day and month carry no leading
  // zero and no year: 13 days on from 19 December is "Fri 1/1".
  const struct { int days; const char* label; } cases[] = {
      {0, "Today"}, {1, "Tomorrow"}, {-1, "Fri 18/12"}, {13, "Fri 1/1"}, {2, "Mon 21/12"}};
  for (const auto& c : cases)
    EXPECT_EQ(BookingUi::dayLabel(QDateTime(now.date().addDays(c.days), QTime(0, 10)), now), QString::fromUtf8(c.label))
        << c.days;
}

TEST(BookingUi, TheStripSelectsTheCalendarDayOfTheSelectionOnly)
{
  // The strip takes its days from the clock, so the fake one must stand before BookingDays is
  // built. Cell 0 is 30 December, which makes cell 3 the 2nd of January.
  FakeClock clock(QDateTime(QDate(2026, 12, 30), QTime(10, 0)));
  BookingDays days;
  ASSERT_EQ(days.cellRows().rows().size(), 14u);
  EXPECT_EQ(days.cellRows().at(3).day.date(), QDate(2027, 1, 2)) << "the year rolls over";
  // The selection carries a time of 19:30, yet the cell is found by its date alone.
  days.setSelected(QDateTime(QDate(2027, 1, 2), QTime(19, 30)));
  int selected = 0;
  for (const BookingDayCell& c : days.cellRows().rows()) selected += c.selected ? 1 : 0;
  EXPECT_EQ(selected, 1);
  EXPECT_TRUE(days.cellRows().at(3).selected);
  // The 14 cells end on 12 January, so the 20th matches none. The earlier mark on cell 3 must also
  // go, not linger as the last valid choice.
  days.setSelected(QDateTime(QDate(2027, 1, 20), QTime(12, 0)));
  for (const BookingDayCell& c : days.cellRows().rows()) EXPECT_FALSE(c.selected) << c.index;
}

TEST(BookingUi, FriendlyErrorsTakeTheBackEndsWordsInTheUiLanguage)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  const QString network = translate(QStringLiteral("booking.err_network"));
  const QString generic = translate(QStringLiteral("booking.err_generic"));
  // Texts in errors win over message, and an empty errors object falls back to message. A message
  // is cut at its first " / " only: Arabic takes the part before it, the other language everything
  // after, so "a / b / c" gives "a" or "b / c". Without blanks round the slash there is no cut.
  const struct {
    const char* name;
    TransportError error;
    bool arabic;
    QString text;
  } cases[] = {
      {"first of a list of two",
       kitRefusal(KitJson::parse(R"({"message":"m","errors":{"name":["first","second"],"x":["y"]}})")), false,
       QStringLiteral("first")},
      {"three parts, Arabic", kitRefusal({{"errors", KitJson::object()}, {"message", "a / b / c"}}), true,
       QStringLiteral("a")},
      {"three parts, English", kitRefusal({{"errors", KitJson::object()}, {"message", "a / b / c"}}), false,
       QStringLiteral("b / c")},
      {"a slash without blanks", kitRefusal({{"message", "a/b"}}), true, QStringLiteral("a/b")},
      {"a number in errors", kitRefusal({{"errors", {{"n", 7}}}}), false, QStringLiteral("7")},
      {"a blank message", kitRefusal({{"message", "  "}}), false, generic},
      {"a body that is no object", kitRefusal(KitJson("oops")), false, generic},
      {"a lost connection", kitRefusal(KitJson(), TransportErrorKind::connectionError), false, network},
      {"a receive time-out", kitRefusal(KitJson(), TransportErrorKind::receiveTimeout), false, network},
      {"a connect time-out", kitRefusal(KitJson(), TransportErrorKind::connectionTimeout), false, network},
      {"a send time-out", kitRefusal(KitJson(), TransportErrorKind::sendTimeout), false, generic},
  };
  for (const auto& c : cases) EXPECT_EQ(BookingUi::friendlyError(&c.error, c.arabic), c.text) << c.name;
  EXPECT_EQ(BookingUi::friendlyError(std::make_exception_ptr(std::runtime_error("x")), false), generic)
      << "not a request error";
  // A BookingRequestError inside an exception pointer is opened and its response read by the same
  // rules, whereas the plain runtime_error above ends in the generic text.
  EXPECT_EQ(BookingUi::friendlyError(std::make_exception_ptr(BookingRequestError{kitRefusal({{"message", "ع / E"}})}),
                                     false),
            QStringLiteral("E"));
}

TEST(BookingUi, StartsGoOutInUtcWithMillisecondsWhateverTheLocalZone)
{
  // The guard must come before the first local QDateTime, because the conversions below depend on
  // the zone in force: 19:30 less three hours is 16:30 UTC.
  vtest::ZoneGuard zone("Asia/Riyadh");  // UTC+3 all year
  const QDateTime local(QDate(2026, 12, 20), QTime(19, 30));
  EXPECT_EQ(BookingUi::utcIso(local), QStringLiteral("2026-12-20T16:30:00.000Z"));
  const QDateTime back = BookingUi::parseInstant(QStringLiteral("2026-12-20T16:30:00Z"));
  EXPECT_EQ(back.time(), QTime(19, 30)) << "read back into local time";
  // An offset in the text is honoured: 18:30 at +02:00 is 16:30 UTC, which is 19:30 in Riyadh.
  EXPECT_EQ(BookingUi::parseInstant(QStringLiteral("2026-12-20T18:30:00+02:00")).time(), QTime(19, 30));
  // Unreadable text gives an invalid QDateTime and no exception, so callers have to test
  // isValid().
  EXPECT_FALSE(BookingUi::parseInstant(QStringLiteral("tomorrow")).isValid());
}

}  // namespace
}  // namespace vel
