// The local link row's words for what the hub holds: the code split in two
// only when it has six characters, how long ago a screen was heard from,
// and which screens are listed, in what order, under which titles.
#include <gtest/gtest.h>

#include "features/settings/presentation/lan_link_settings_row.h"

namespace vel {
namespace {

// A fixed moment in UTC, so that the ages never depend on when or where the test runs.
const QDateTime kRowNow(QDate(2026, 5, 4), QTime(14, 0, 0), Qt::UTC);

// The sighting is counted back from kRowNow; a negative secsAgo would put it ahead.
LanKdsDevice rowScreen(const QString& id, qint64 secsAgo, const QString& name = QString())
{
  LanKdsDevice d;
  d.id = id;
  d.address = QStringLiteral("127.0.0.1");
  d.lastSeen = kRowNow.addSecs(-secsAgo);
  d.name = name;
  return d;
}

// A code of any other length is shown unchanged, neither padded nor cut, and a missing one gets
// dashes in the same split shape.
TEST(LanLinkSettingsRowText, TheCodeIsSplitOnlyWhenItHasSixCharacters)
{
  struct Case {
    std::optional<QString> code;
    QString shown;
  };
  const Case cases[] = {
      {QStringLiteral("123456"), QStringLiteral("123 456")},
      {std::nullopt, QStringLiteral("--- ---")},
      {QStringLiteral("12345"), QStringLiteral("12345")},
      {QStringLiteral("1234567"), QStringLiteral("1234567")},
  };
  for (const Case& c : cases) EXPECT_EQ(lanLinkCodeText(c.code), c.shown) << c.code.value_or("none").toStdString();
}

// Minutes are rounded down: 3,599 seconds is 59m, not an hour. The rows at 59 and 60 seconds hold
// the border between the units, and the clock time reads the same in both languages.
TEST(LanLinkSettingsRowText, AgesRunInSecondsThenMinutesThenTheClockTime)
{
  struct Case {
    qint64 secsAgo;
    bool arabic;
    QString shown;
  };
  // The clock time is shown in local time, so the expected text is converted the same way and
  // holds in any time zone.
  const QDateTime twoHoursAgo = kRowNow.addSecs(-7'200);
  const Case cases[] = {
      {-40, false, QStringLiteral("0s ago")},  // a sighting ahead counts as now
      {29, false, QStringLiteral("29s ago")},
      {59, false, QStringLiteral("59s ago")},
      {60, false, QStringLiteral("1m ago")},
      {3'599, false, QStringLiteral("59m ago")},
      {29, true, QString::fromUtf16(u"قبل 29 ث")},
      {600, true, QString::fromUtf16(u"قبل 10 د")},
      {7'200, false, twoHoursAgo.toLocalTime().toString(QStringLiteral("HH:mm"))},
      {7'200, true, twoHoursAgo.toLocalTime().toString(QStringLiteral("HH:mm"))},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lanLinkSeenAge(kRowNow.addSecs(-c.secsAgo), kRowNow, c.arabic), c.shown) << c.secsAgo;
}

TEST(LanLinkSettingsRowText, TheSixScreensHeardFromLastAreListedNewestFirst)
{
  QList<LanKdsDevice> devices;
  // kds-0 was heard from 100 s ago and kds-6 40 s ago. The input therefore runs oldest first,
  // which makes the sort do real work, and kds-0 is the seventh that must drop out.
  for (int i = 0; i < 7; ++i) devices << rowScreen(QStringLiteral("kds-%1").arg(i), 100 - i * 10);
  const std::vector<LanLinkScreenLine> lines = lanLinkScreenLines(devices, kRowNow, false);
  ASSERT_EQ(lines.size(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lines[std::size_t(i)].id, QStringLiteral("kds-%1").arg(6 - i)) << "newest first";
    // The number in the title is the place in the list, not part of the id: kds-6 is "Kitchen
    // screen 1".
    EXPECT_EQ(lines[std::size_t(i)].title, QStringLiteral("Kitchen screen %1").arg(i + 1)) << "numbered in that order";
  }
  EXPECT_EQ(lines[0].age, QStringLiteral("Last seen 40s ago"));
}

TEST(LanLinkSettingsRowText, ANameIsKeptInItsOwnDirectionUnlessItIsTheId)
{
  const QString rtl = QString::fromUtf16(u"\u200Fمطبخ ١");
  const QList<LanKdsDevice> devices = {rowScreen(QStringLiteral("kds-a"), 29, rtl),
                                       rowScreen(QStringLiteral("kds-b"), 31, QStringLiteral("kds-b")),
                                       rowScreen(QStringLiteral("kds-c"), 45, QStringLiteral("  "))};
  const std::vector<LanLinkScreenLine> lines = lanLinkScreenLines(devices, kRowNow, true);
  ASSERT_EQ(lines.size(), 3u);
  // U+2066 and U+2069 are Unicode's isolate marks. They keep the direction of the name from
  // reordering the title around it, and the name's own leading mark stays inside them.
  EXPECT_EQ(lines[0].title, QString::fromUtf16(u"شاشة المطبخ 1  ") + QChar(0x2066) + rtl + QChar(0x2069));
  EXPECT_EQ(lines[1].title, QString::fromUtf16(u"شاشة المطبخ 2")) << "a name equal to its id is not repeated";
  // A name of spaces only counts as none, so no empty pair of marks follows the title.
  EXPECT_EQ(lines[2].title, QString::fromUtf16(u"شاشة المطبخ 3"));
  EXPECT_EQ(lines[0].age, QString::fromUtf16(u"آخر ظهور قبل 29 ث"));
  // Heard within the last 30 s: the success mark; a second later, muted.
  EXPECT_TRUE(lines[0].fresh);
  EXPECT_FALSE(lines[1].fresh);
}

}  // namespace
}  // namespace vel
