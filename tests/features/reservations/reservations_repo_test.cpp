// The reservations client against the fake back end: what each call asks,
// the body of a new booking, ids kept to one path segment, and which
// failures pass through as they came.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/reservations/data/reservations_repo.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "memory_prefs.h"
#include "reservations_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using RepoJson = nlohmann::ordered_json;

// Starts with no reservations and two tables of 2 and 6 seats, so a party of two fits both and a
// party of four only the second.
class ReservationsRepoTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installReservationsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    backend.seed()["floor_tables"] = RepoJson::parse(R"([{"id": 1, "name_en": "T1", "seats": 2},
                                                          {"id": 2, "name_en": "T2", "seats": 6}])");
    backend.seed()["reservations"] = RepoJson::array();
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Matches the path alone, not the method. Creating and listing share one path, so a test has to
  // take its copy before the next call or pick the last entry.
  QList<vtest::FakeRequest> sent(const QString& path)
  {
    QList<vtest::FakeRequest> out;
    for (const auto& r : backend.requests())
      if (r.path == path) out << r;
    return out;
  }

  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  ReservationsRepo repo{http};
};

TEST_F(ReservationsRepoTest, ANewBookingGoesWithItsSourceAndComesBackInTheList)
{
  // Tomorrow by the real date, so that the booking still counts as upcoming whenever the test
  // runs.
  const QDateTime start(QDate::currentDate().addDays(1), QTime(19, 30));
  RepoJson body{{"party_size", 4}, {"start_at", BookingUi::utcIso(start).toStdString()},
                {"customer_name", "Mona"}, {"customer_phone", nullptr}, {"notes", nullptr}, {"auto_assign_table", true}};
  // resultOf waits for the task and returns its value. An exception from the task comes out here
  // as well, which the failure tests below rely on.
  const PosReservation made = vtest::resultOf([&] { return repo.create(body); });
  // Taken before upcoming() is called; afterwards the same path would also hold the GET and the
  // size would be 2.
  const auto posts = sent(QStringLiteral("/api/store/reservations"));
  ASSERT_EQ(posts.size(), 1);
  const RepoJson wire = RepoJson::parse(posts[0].body.toStdString());
  // An ordered_json keeps the keys as they were sent, so begin() shows that the source goes ahead
  // of the caller's own fields.
  EXPECT_EQ(wire.begin().key(), "source");
  EXPECT_EQ(wire["source"], "pos");
  EXPECT_EQ(wire["auto_assign_table"], true);
  // Four guests do not fit the two seats of table 1, so the booking lands on table 2, whose
  // numeric id reads back as text.
  EXPECT_EQ(made.tableId, QStringLiteral("2")) << "the first free table that fits";
  EXPECT_EQ(made.localTime, QStringLiteral("19:30"));

  const PosReservationsPage page = vtest::resultOf([&] { return repo.upcoming(); });
  ASSERT_EQ(page.items.size(), 1u);
  EXPECT_EQ(page.pending, 1);
  const auto lists = sent(QStringLiteral("/api/store/reservations"));
  EXPECT_EQ(lists.last().query.queryItemValue(QStringLiteral("scope")), QStringLiteral("upcoming"));
  EXPECT_EQ(lists.last().query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("50"));
  // Only scope and per_page are sent; no page is asked for.
  EXPECT_FALSE(lists.last().query.hasQueryItem(QStringLiteral("page")));
}

TEST_F(ReservationsRepoTest, FreeTablesAskTheExcludedIdOnlyWhenGiven)
{
  const QDateTime start(QDate(2026, 12, 20), QTime(19, 30));
  const std::vector<TableChoice> tables = vtest::resultOf([&] { return repo.freeTables(std::nullopt, 2, start); });
  EXPECT_EQ(tables.size(), 2u);
  // The returned tables do not matter here; the call is made for the request that it leaves
  // behind.
  vtest::resultOf([&] { return repo.freeTables(QStringLiteral("r-9"), 2, start); });
  const auto asked = sent(QStringLiteral("/api/store/reservations/free-tables"));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_FALSE(asked[0].query.hasQueryItem(QStringLiteral("exclude_id")));
  EXPECT_EQ(asked[1].query.queryItemValue(QStringLiteral("exclude_id")), QStringLiteral("r-9"));
  // Fully decoded, so the comparison holds whether or not the colons of the instant were escaped
  // on the way.
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("start_at"), QUrl::FullyDecoded), BookingUi::utcIso(start));
}

TEST_F(ReservationsRepoTest, AnIdStaysOneSegmentOfItsOwnPath)
{
  // Wildcard replies, because the odd ids below belong to no seeded reservation.
  backend.reply("PATCH", "/api/store/reservations/*", 200, RepoJson{{"data", nullptr}});
  backend.reply("PUT", "/api/store/reservations/*", 200, RepoJson{{"data", {{"id", "x"}}}});
  vtest::resultOf([&] { return repo.act(QStringLiteral("a/b?c"), QStringLiteral("confirm")); });
  vtest::resultOf([&] { return repo.update(QStringLiteral("../7"), RepoJson{{"party_size", 6}}); });
  const auto all = backend.requests();
  ASSERT_GE(all.size(), 2);
  // The slash and the question mark are escaped; otherwise the id would add a path segment and
  // turn its tail into a query.
  EXPECT_EQ(all[all.size() - 2].encodedPath, QStringLiteral("/api/store/reservations/a%2Fb%3Fc/status"));
  EXPECT_EQ(RepoJson::parse(all[all.size() - 2].body.toStdString()), (RepoJson{{"action", "confirm"}}));
  // Escaping the slash is enough to keep "../7" one segment: the dots stay, but nothing can climb
  // out of the reservations path.
  EXPECT_EQ(all.last().encodedPath, QStringLiteral("/api/store/reservations/..%2F7"));
  // An id of blanks is refused just as a missing one would be, with an exception in place of a
  // request.
  EXPECT_THROW(vtest::resultOf([&] { return repo.cancel(QStringLiteral(" ")); }), ReservationsShapeError)
      << "no id, nothing sent";
}

TEST_F(ReservationsRepoTest, FailuresReachTheScreensInTheirOwnForm)
{
  // The first slot is good and only the second lacks its start, so the exception shows that no
  // partial list is returned.
  backend.enqueue("GET", "/api/store/reservations/availability",
                  vtest::FakeResponse::json(200, RepoJson::parse(R"({"data": [{"start_at": "2026-12-20T17:00:00Z"},
                                                                            {"time": "19:00"}]})")));
  // QDateTime turns the invalid QTime() into midnight, so the call asks about the whole day by its
  // date.
  EXPECT_THROW(vtest::resultOf([&] { return repo.availability(QDateTime(QDate(2026, 12, 20), QTime()), 2); }),
               TableSlotUnreadable)
      << "one slot without a start fails the list";

  // Caught by hand, not with EXPECT_THROW, because the contents matter: a refused booking keeps
  // the status and the whole body, from which the screen picks the field errors. ADD_FAILURE runs
  // only if nothing was thrown.
  try {
    vtest::resultOf([&] { return repo.create(RepoJson{{"party_size", 0}}); });
    ADD_FAILURE() << "refused";
  } catch (const BookingRequestError& e) {
    EXPECT_EQ(e.error.status(), 422);
    EXPECT_TRUE(e.error.body().contains("errors"));
  }

  // A refused action arrives as a different type from a refused booking: it carries a finished
  // message to show, already without the "Exception: " prefix.
  backend.enqueue("PATCH", "/api/store/reservations/:id/status",
                  vtest::FakeResponse::json(422, {{"message", "Not now"}}));
  try {
    vtest::resultOf([&] { return repo.act(QStringLiteral("r-1"), QStringLiteral("seat")); });
    ADD_FAILURE() << "refused";
  } catch (const ReservationsFailure& e) {
    EXPECT_FALSE(e.message.isEmpty());
    EXPECT_FALSE(e.message.startsWith(QStringLiteral("Exception: ")));
  }
}

}  // namespace
}  // namespace vel
