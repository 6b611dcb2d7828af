// The reservation records as the back end's replies read: lenient fields
// fall back to their defaults, a slot without a start fails its whole list.
#include <gtest/gtest.h>

#include "features/reservations/domain/reservation_records.h"

namespace vel {
namespace {

using RecJson = nlohmann::ordered_json;

TEST(ReservationRecords, WholeNumbersReadFromTheTextFormOnly)
{
  // A value counts only if its whole text is an integer. 4.5 therefore gives 0 and is not cut to
  // 4, and "4.0" fails in the same way. Null, booleans and arrays also end at 0, without an
  // exception.
  const struct { RecJson value; int party; } cases[] = {
      {RecJson(4), 4}, {RecJson("3"), 3}, {RecJson("three"), 0}, {RecJson(4.5), 0},
      {RecJson("4.0"), 0}, {RecJson(nullptr), 0}, {RecJson(true), 0}, {RecJson::array({4}), 0}};
  for (const auto& c : cases)
    EXPECT_EQ(PosReservation::fromJson({{"id", 1}, {"party_size", c.value}}).partySize, c.party) << c.value.dump();
}

TEST(ReservationRecords, TheTableCountsOnlyAsAnObject)
{
  // A bare 7 or "T1" is not taken for a table id. Inside an object the two fields differ: a
  // numeric id becomes the text "7", but a numeric name is treated as absent.
  const struct { RecJson table; std::optional<QString> id; std::optional<QString> nameEn; } cases[] = {
      {RecJson(7), std::nullopt, std::nullopt},
      {RecJson(nullptr), std::nullopt, std::nullopt},
      {RecJson("T1"), std::nullopt, std::nullopt},
      {RecJson{{"id", 7}, {"name_en", "Window"}}, QStringLiteral("7"), QStringLiteral("Window")},
      {RecJson{{"id", "t-2"}, {"name_en", 5}}, QStringLiteral("t-2"), std::nullopt},
  };
  for (const auto& c : cases) {
    const PosReservation r = PosReservation::fromJson({{"id", "r"}, {"table", c.table}});
    EXPECT_EQ(r.tableId, c.id) << c.table.dump();
    EXPECT_EQ(r.tableNameEn, c.nameEn) << c.table.dump();
  }
}

TEST(ReservationRecords, StatusFlagsAndActionsReadAsTheBackEndMeansThem)
{
  // With nothing but an id the status falls back to pending, which may be edited. Cancelling
  // depends on the actions list instead, so a record without actions refuses it.
  const PosReservation bare = PosReservation::fromJson({{"id", 12}});
  EXPECT_EQ(bare.id, QStringLiteral("12"));
  EXPECT_EQ(bare.status, QStringLiteral("pending"));
  EXPECT_TRUE(bare.canEdit());
  EXPECT_FALSE(bare.canCancel());
  EXPECT_FALSE(bare.start.has_value());

  // The reverse of the bare record: the status rules out editing while the listed action still
  // allows a cancel, so neither right may be derived from the other.
  const PosReservation seated = PosReservation::fromJson(RecJson::parse(R"({"id":"a","status":"seated",
      "is_today":"true","actions":["cancel",3],"customer_name":"  ","customer_phone":7,"notes":null,
      "start_at":"2026-12-20T16:30:00.000Z"})"));
  EXPECT_FALSE(seated.canEdit());
  EXPECT_FALSE(seated.isToday) << "only JSON true is today";
  EXPECT_TRUE(seated.canCancel());
  // A number among the actions is kept as text, not dropped, and the order sent is preserved.
  EXPECT_EQ(seated.actions, QStringList({QStringLiteral("cancel"), QStringLiteral("3")}));
  EXPECT_EQ(seated.customerName, QStringLiteral("  ")) << "kept as sent; the list shows it";
  EXPECT_FALSE(seated.customerPhone.has_value()) << "a number is no phone text";
  ASSERT_TRUE(seated.start.has_value());
  // Compared as UTC instants, so the result does not hang on the zone of the machine running the
  // test.
  EXPECT_EQ(seated.start->toUTC(), QDateTime(QDate(2026, 12, 20), QTime(16, 30), Qt::UTC));

  EXPECT_FALSE(PosReservation::fromJson({{"start_at", "soon"}}).start.has_value()) << "an unreadable start is absent";
}

TEST(ReservationRecords, APageWithoutDataOrCountsIsEmpty)
{
  EXPECT_EQ(PosReservationsPage::fromJson(RecJson::object()), PosReservationsPage{});
  // The nested braces build an array of two objects, because neither inner element is a pair that
  // starts with a string. The pending count is sent as text and still reads as 2.
  const PosReservationsPage page =
      PosReservationsPage::fromJson({{"data", {{{"id", 1}}, {{"id", 2}}}}, {"counts", {{"pending", "2"}}}});
  EXPECT_EQ(page.items.size(), 2u);
  EXPECT_EQ(page.pending, 2);
  EXPECT_EQ(PosReservationsPage::fromJson({{"counts", {{"pending", "x"}}}}).pending, 0);
}

TEST(ReservationRecords, SlotsNeedAStartAndTablesReadTheirFlagsStrictly)
{
  // A missing start and one that is not text end in the same exception. A reservation tolerates an
  // absent start; a slot has no default for it.
  EXPECT_THROW(TableSlot::fromJson({{"time", "19:00"}, {"available", true}}), TableSlotUnreadable);
  EXPECT_THROW(TableSlot::fromJson({{"start_at", 5}}), TableSlotUnreadable);
  // The text "true" does not make a slot available; a missing time is merely an empty string.
  const TableSlot slot = TableSlot::fromJson({{"start_at", "2026-12-20T17:00:00Z"}, {"available", "true"}});
  EXPECT_FALSE(slot.available);
  EXPECT_EQ(slot.time, QString());

  // Numbers are read leniently and flags strictly in the same record: seats "4" becomes 4, but
  // fits given as 1 stays false.
  const TableChoice t = TableChoice::fromJson({{"id", 3}, {"name_ar", "شباك"}, {"seats", "4"}, {"free", true}, {"fits", 1}});
  EXPECT_EQ(t.id, QStringLiteral("3"));
  EXPECT_EQ(t.seats, 4);
  EXPECT_TRUE(t.free);
  EXPECT_FALSE(t.fits);
  EXPECT_EQ(t.name(false), QStringLiteral("شباك")) << "the other name when English is empty";
}

}  // namespace
}  // namespace vel
