// The table booking sheet's model against the fake back end: the body it
// sends (the start in UTC under another time zone, blanks as null, the
// table keys of a new booking and of an edit), what a day change clears,
// which of overlapping slot loads wins, and a chosen table that stops being
// free.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <cstdlib>
#include <ctime>

#include "auth_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/reservations/presentation/table_booking_model.h"
#include "memory_prefs.h"
#include "reservations_routes.h"
#include "test_support.h"
#include "zone_guard.h"

namespace vel {
namespace {

using SheetJson = nlohmann::ordered_json;

// Members are built in declaration order and torn down in reverse, so the preferences exist before
// the HTTP helper, and the helper before the repository inside the controller. Keep that order
// when adding members.
class TableBookingModelTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::installAuthRoutes(backend);
    vtest::installReservationsRoutes(backend);
    // A fatal failure here makes gtest skip the test body, so no test runs against a client that
    // did not start.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Waiting for the write means the token is stored before a test sends its first request.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    // Two tables are seeded, which is why the tests wait for a table row count of 2.
    backend.seed()["floor_tables"] = SheetJson::parse(R"([{"id": 1, "name_en": "Window", "seats": 4},
                                                           {"id": 2, "name_en": "Garden", "seats": 6}])");
  }
  // The environment outlives the fixture, so the variable is removed here rather than carried into
  // the next test of the process.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Filters the recorded requests by exact method and path. The query is held apart from the path,
  // so requests that differ only in their parameters are counted together.
  QList<vtest::FakeRequest> sent(const QByteArray& method, const QString& path)
  {
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requests())
      if (r.method == method && r.path == path) out << r;
    return out;
  }
  // Also true before a request has started, so most waits pair it with a result that can be seen
  // on the model.
  bool idle() { return http.client().inFlight() == 0; }
  // Counts the selected chips instead of stopping at the first, so a test can tell none, one and
  // several apart.
  int selectedSlots(const TableBookingModel& m)
  {
    int n = 0;
    for (const BookingSlotChip& c : m.slotRows().rows()) n += c.selected ? 1 : 0;
    return n;
  }

  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  ReservationsController controller{std::make_shared<ReservationsRepo>(http)};
};

TEST_F(TableBookingModelTest, ANewBookingSendsItsLocalStartInUtcAndBlanksAsNull)
{
  // Set before the model and the local times below are made, so the 19:30 picked here and the
  // conversion to UTC use the same zone.
  vtest::ZoneGuard zone("Asia/Riyadh");  // UTC+3 all year
  TableBookingModel m;
  m.setController(&controller);
  m.startNew();
  EXPECT_EQ(m.party(), 2);
  EXPECT_FALSE(m.hasStart());
  EXPECT_EQ(m.saveLabel(), translate(QStringLiteral("booking.table.confirm")));
  ASSERT_TRUE(vtest::waitUntil([&] { return m.slotRows().count() > 0 && idle(); }));

  // The name is missing too, but the error is about the time: the start is checked before the
  // name.
  m.save();
  EXPECT_EQ(m.error(), translate(QStringLiteral("booking.table.err_time")));
  const QDate tomorrow = QDate::currentDate().addDays(1);
  // The day comes first because a day change clears a chosen start.
  m.setDay(QDateTime(tomorrow, QTime(0, 0)));
  m.pickTime(19, 30);
  m.save();
  EXPECT_EQ(m.error(), translate(QStringLiteral("booking.table.err_name")));
  EXPECT_TRUE(sent("POST", QStringLiteral("/api/store/reservations")).isEmpty()) << "nothing sent before it is complete";

  m.setName(QStringLiteral("  Mona  "));
  m.setPhone(QStringLiteral("   "));
  m.setNotes(QStringLiteral(" \n "));
  // The spy is attached before save(), so the signal cannot be missed.
  QSignalSpy done(&m, &TableBookingModel::done);
  m.save();
  ASSERT_TRUE(vtest::waitUntil([&] { return done.count() == 1; })) << m.error().toStdString() << " " << m.saving();
  EXPECT_TRUE(m.saving()) << "saving stays on until the sheet has gone";
  const auto posts = sent("POST", QStringLiteral("/api/store/reservations"));
  ASSERT_EQ(posts.size(), 1);
  const SheetJson body = SheetJson::parse(posts[0].body.toStdString());
  // The expected text is built directly in UTC: 19:30 less three hours is 16:30 on the same date,
  // written with milliseconds.
  const QString expected = QDateTime(tomorrow, QTime(16, 30), Qt::UTC).toString(Qt::ISODateWithMs);
  EXPECT_EQ(QString::fromStdString(body.value("start_at", "")), expected) << "19:30 in Riyadh is 16:30 UTC";
  EXPECT_EQ(body["customer_name"], "Mona");
  EXPECT_TRUE(body["customer_phone"].is_null());
  EXPECT_TRUE(body["notes"].is_null());
  // No table was picked, so the back end is asked to assign one and the body has no table key at
  // all.
  EXPECT_EQ(body["auto_assign_table"], true);
  EXPECT_FALSE(body.contains("table_id"));
  ASSERT_TRUE(m.savedReservation().has_value());
  // The saved start is shown in local time again: 16:30 UTC plus three hours.
  EXPECT_EQ(m.savedReservation()->localTime, QStringLiteral("19:30"));
}

TEST_F(TableBookingModelTest, AnEditExcludesItselfFromTheTablesAndSendsNoTableKeyWithoutOne)
{
  // The back end holds the same booking at the same instant as the model below, so the later PUT
  // has a record to update.
  backend.seed()["reservations"] = SheetJson::parse(R"([{"id": "r-7", "status": "pending", "party_size": 3,
      "start_at": "2030-05-01T17:00:00.000Z", "customer_name": "Ali"}])");
  PosReservation r;
  r.id = QStringLiteral("r-7");
  r.partySize = 3;
  r.start = QDateTime(QDate(2030, 5, 1), QTime(17, 0), Qt::UTC).toLocalTime();
  r.customerName = QStringLiteral("Ali");
  TableBookingModel m;
  m.setController(&controller);
  m.startEditing(r);
  ASSERT_TRUE(vtest::waitUntil([&] { return m.tableRows().count() == 2 && idle(); }));
  const auto asked = sent("GET", QStringLiteral("/api/store/reservations/free-tables"));
  // Opening the edit asks for the free tables once, not once per field that is filled in.
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("exclude_id")), QStringLiteral("r-7"));
  EXPECT_TRUE(m.showAuto());
  EXPECT_EQ(m.autoLabel(), translate(QStringLiteral("booking.table.keep_none")));
  EXPECT_FALSE(m.noFit()) << "never when editing";
  EXPECT_EQ(m.extraChip(), QString()) << "the start is an offered slot of that day";
  EXPECT_EQ(selectedSlots(m), 1);

  // Both values lie one step outside the range. The party staying at 3 shows that they are
  // dropped, not clamped to 50 or 1.
  m.setParty(51);
  m.setParty(0);
  EXPECT_EQ(m.party(), 3) << "outside 1..50 is ignored";
  QSignalSpy done(&m, &TableBookingModel::done);
  m.save();
  ASSERT_TRUE(vtest::waitUntil([&] { return done.count() == 1; }));
  const auto puts = sent("PUT", QStringLiteral("/api/store/reservations/r-7"));
  ASSERT_EQ(puts.size(), 1);
  const SheetJson body = SheetJson::parse(puts[0].body.toStdString());
  // The booking has no table and none was picked, so the keys must be absent rather than null.
  for (const char* key : {"source", "auto_assign_table", "table_id"}) EXPECT_FALSE(body.contains(key)) << key;
}

TEST_F(TableBookingModelTest, ADayChangeClearsTheStartAndTheLatestSlotLoadWins)
{
  TableBookingModel m;
  m.setController(&controller);
  m.startNew();
  ASSERT_TRUE(vtest::waitUntil([&] { return m.slotRows().count() == 21 && idle(); }));
  m.pickSlot(2);
  ASSERT_TRUE(m.hasStart());
  ASSERT_TRUE(vtest::waitUntil([&] { return m.tableRows().count() == 2 && idle(); }));

  // This reply holds one slot, while the normal one holds 21, so the final count tells which reply
  // won.
  vtest::FakeResponse late = vtest::FakeResponse::json(
      200, {{"data", {{{"start_at", "2030-01-01T09:00:00Z"}, {"time", "09:00"}, {"available", true}}}}});
  late.held = true;
  // Queued before the day change, so the request for tomorrow takes the held reply and the request
  // for the day after gets the normal one.
  backend.enqueue("GET", "/api/store/reservations/availability", late);
  m.setDay(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
  EXPECT_FALSE(m.hasStart());
  EXPECT_EQ(m.tableRows().count(), 0) << "no table section without a start";
  EXPECT_EQ(m.slotRows().count(), 21) << "the old chips stay until the new ones come";
  EXPECT_EQ(selectedSlots(m), 0);
  EXPECT_EQ(m.saveLabel(), translate(QStringLiteral("booking.table.confirm")));
  m.pickSlot(2);
  EXPECT_FALSE(m.hasStart()) << "an old chip does not book the day left";

  m.setDay(QDateTime(QDate::currentDate().addDays(2), QTime(0, 0)));
  // The three requests come from startNew() and the two day changes. Without this wait, one
  // request in flight could be the held one before the newest had even been sent.
  ASSERT_TRUE(vtest::waitUntil([&] { return sent("GET", QStringLiteral("/api/store/reservations/availability")).size() == 3; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 1; })) << "only the held one left";
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return idle(); }));
  // Lets queued handlers run, so a late reply that was wrongly applied would show in the count
  // below.
  vtest::drainEvents();
  EXPECT_EQ(m.slotRows().count(), 21) << "the earlier request's late reply is dropped";
  m.pickSlot(2);
  ASSERT_TRUE(m.hasStart());
  EXPECT_EQ(m.start()->toLocalTime().date(), QDate::currentDate().addDays(2));
}

TEST_F(TableBookingModelTest, AChosenTableThatIsNotFreeAtANewTimeIsDropped)
{
  const QDate tomorrow = QDate::currentDate().addDays(1);
  // Table 1 is taken at 20:00 tomorrow. The two times picked below lie well before that booking
  // and 15 minutes before it.
  backend.seed()["reservations"] = SheetJson::array({SheetJson{
      {"id", "r-1"}, {"status", "confirmed"}, {"party_size", 2}, {"table_id", 1},
      {"start_at", BookingUi::utcIso(QDateTime(tomorrow, QTime(20, 0))).toStdString()}}});
  TableBookingModel m;
  m.setController(&controller);
  m.startNew();
  m.setDay(QDateTime(tomorrow, QTime(0, 0)));
  m.pickTime(12, 0);
  ASSERT_TRUE(vtest::waitUntil([&] { return m.tableRows().count() == 2 && idle(); }));
  EXPECT_EQ(m.extraChip(), QString()) << "12:00 is offered";
  m.pickTable(QStringLiteral("1"));
  ASSERT_EQ(m.chosenTable(), QStringLiteral("1"));
  m.pickTime(19, 45);
  EXPECT_EQ(m.extraChip(), QStringLiteral("19:45")) << "a time no slot has stands first";
  // The choice is dropped when the new table reply arrives, not when the time is picked, so the
  // test waits for both.
  ASSERT_TRUE(vtest::waitUntil([&] { return idle() && !m.chosenTable(); }));
  // The taken table stays in the list with a suffix on its label instead of being removed.
  EXPECT_TRUE(m.tableRows().at(0).label.endsWith(translate(QStringLiteral("booking.table.taken"))));
  m.pickTable(QStringLiteral("1"));
  EXPECT_FALSE(m.chosenTable().has_value()) << "a taken table cannot be picked";
}

}  // namespace
}  // namespace vel
