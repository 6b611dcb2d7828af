// The salon client against the fake back end: the paths and queries of
// its twelve calls, ids kept to one path segment, answers that do not read,
// and writes that carry their key so a retry after a lost answer acts once.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "client_start.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/salon/data/salon_repo.h"
#include "memory_prefs.h"
#include "salon_routes.h"
#include "store_kinds.h"
#include "test_support.h"

namespace vel {
namespace {

using SalonRepoTestJson = nlohmann::ordered_json;

// Each test gets its own back end, client and repo, so answers queued or requests recorded by one
// test cannot reach the next. A test drives a repo call to its end, then looks at what the back
// end recorded.
class SalonRepoTest : public ::testing::Test {
 protected:
  // An ASSERT that fails in here ends the set-up, and gtest then skips the test body, so no test
  // runs against a half-built client.
  void SetUp() override
  {
    ASSERT_TRUE(backend.loadSeed(vtest::storeSeedPath(QStringLiteral("salon"))));
    vtest::installAuthRoutes(backend);
    vtest::installSalonRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The write is waited for, so the token is stored before a test makes its first call.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
  }
  // An environment variable belongs to the process and outlives the fixture; left set, it would be
  // seen by whatever test runs next.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Needs at least one recorded request, since last() on an empty Qt list is undefined. It hands
  // back a copy, which stays usable after clearRequests().
  vtest::FakeRequest last() { return backend.requests().last(); }
  // Whether the call ended by throwing an E.
  template <class E, class Make>
  bool threw(Make make)
  {
    // The call is started and run to its end before its outcome is looked at. One that never ends
    // fails the EXPECT rather than passing for a call that did not throw.
    auto run = vtest::start(make);
    EXPECT_TRUE(vtest::finish(run));
    // The word template is needed because run's type depends on Make; without it the < would be
    // read as less-than.
    return run->template threw<E>();
  }

  // Members are built in this order and destroyed in reverse: http is built on prefs and repo on
  // http, so moving one above what it uses would hand over an object not yet built.
  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  SalonRepoImpl repo{http};
};

// The first three reads use the seed and check the content as well; the table below checks only
// what is asked, with a stock answer for each call.
TEST_F(SalonRepoTest, EachReadAsksItsPathAndQuery)
{
  const auto services = vtest::resultOf([&] { return repo.listServices(); });
  EXPECT_EQ(services.size(), 3u);
  EXPECT_EQ(last().path, QStringLiteral("/api/store/services"));
  EXPECT_EQ(last().query.toString(), QStringLiteral("active_only=1"));

  const auto staff = vtest::resultOf([&] { return repo.salonStaff(); });
  ASSERT_EQ(staff.size(), 3u);
  // The one who cannot be booked is still in the list: the read does not narrow the staff, so
  // whoever shows them must look at isBookable.
  EXPECT_FALSE(staff[2].isBookable);
  EXPECT_EQ(last().path, QStringLiteral("/api/store/salon/staff"));

  const auto today = vtest::resultOf([&] { return repo.todayAppointments(); });
  ASSERT_EQ(today.size(), 7u);
  EXPECT_EQ(today[0].id, QStringLiteral("ap-1")) << "in the back end's order";
  EXPECT_EQ(last().path, QStringLiteral("/api/store/pos/appointments/today"));

  // The calls return different types, so each is wrapped to return nothing. A blank search is
  // trimmed to nothing and sends no parameter, " mona " goes as search=mona, and the id a/b?c has
  // its slash and question mark escaped. The whole query is compared as one string, so the order
  // of the parameters counts too.
  const struct {
    std::function<void()> call;
    QString path;
    QString query;
  } asks[] = {
      {[&] { vtest::resultOf([&] { return repo.searchClients(QStringLiteral("  ")); }); }, "/api/store/salon/clients", ""},
      {[&] { vtest::resultOf([&] { return repo.searchClients(QStringLiteral(" mona ")); }); }, "/api/store/salon/clients",
       "search=mona"},
      {[&] { vtest::resultOf([&] { return repo.serviceRecipe(QStringLiteral("a/b?c")); }); },
       "/api/store/services/a%2Fb%3Fc/recipe", ""},
      {[&] { vtest::resultOf([&] { return repo.availability("2026-03-05", "svc-cut", std::nullopt); }); },
       "/api/store/appointments/availability", "service_id=svc-cut&date=2026-03-05&location_type=salon"},
      {[&] { vtest::resultOf([&] { return repo.availability("2026-03-05", "svc-cut", QStringLiteral("s-1")); }); },
       "/api/store/appointments/availability",
       "service_id=svc-cut&date=2026-03-05&location_type=salon&staff_user_id=s-1"},
      {[&] { vtest::resultOf([&] { return repo.basketAvailability("2026-03-05", {"a", "b"}, "s-2"); }); },
       "/api/store/appointments/availability",
       "service_ids[]=a&service_ids[]=b&date=2026-03-05&location_type=salon&staff_user_id=s-2"},
  };
  for (const auto& ask : asks) {
    // Cleared before each call, so the size check proves that one call sends one request.
    backend.clearRequests();
    // The wildcard answers whatever path is asked, so an id like a/b?c gets its 200 without being
    // in the seed.
    backend.enqueue("GET", QStringLiteral("/api/store/*"), vtest::FakeResponse::json(200, {{"data", nullptr}}));
    ask.call();
    ASSERT_EQ(backend.requests().size(), 1);
    // The encoded path is compared because the decoded one would show a%2Fb as a/b and hide
    // whether the id stayed one segment.
    EXPECT_EQ(last().encodedPath, ask.path);
    // Decoded before comparing, so the table can write service_ids[] with plain brackets.
    EXPECT_EQ(last().query.toString(QUrl::FullyDecoded), ask.query) << ask.path.toStdString();
  }
}

TEST_F(SalonRepoTest, AvailabilityReadsABareListOrTheDataList)
{
  // One staff entry with one slot. It is answered bare, then under data, then data is null, and
  // the sizes expected are 1, 1 and 0: a null list reads as empty, not as an error.
  const SalonRepoTestJson free = SalonRepoTestJson::parse(R"([{"staff_user_id": "s-1",
      "slots": [{"starts_at": "2026-03-05T07:00:00Z", "ends_at": "2026-03-05T07:30:00Z"}]}])");
  const QString path = QStringLiteral("/api/store/appointments/availability");
  backend.enqueue("GET", path, vtest::FakeResponse::json(200, free));
  backend.enqueue("GET", path, vtest::FakeResponse::json(200, {{"data", free}}));
  backend.enqueue("GET", path, vtest::FakeResponse::json(200, {{"data", nullptr}}));
  for (std::size_t expected : {1u, 1u, 0u}) {
    const auto got = vtest::resultOf([&] { return repo.availability("2026-03-05", "svc-cut", std::nullopt); });
    EXPECT_EQ(got.size(), expected);
  }
}

TEST_F(SalonRepoTest, ABookingReadsItsGroupOrItsOneAppointment)
{
  const SalonRepoTestJson one{{"id", "n-1"}, {"status", "booked"}};
  // The three answers queued below are used up in order. An empty group falls back to the one
  // appointment in data, giving 1; a group of two wins over data, giving 2; the last has no group
  // at all and goes to createAppointment, which returns a single appointment.
  const SalonRepoTestJson two = SalonRepoTestJson::array({{{"id", "n-1"}}, {{"id", "n-2"}}});
  backend.enqueue("POST", QStringLiteral("/api/store/appointments"),
                  vtest::FakeResponse::json(201, {{"data", one}, {"group", SalonRepoTestJson::array()}}));
  backend.enqueue("POST", QStringLiteral("/api/store/appointments"), vtest::FakeResponse::json(201, {{"data", one}, {"group", two}}));
  backend.enqueue("POST", QStringLiteral("/api/store/appointments"), vtest::FakeResponse::json(201, {{"data", one}}));
  const SalonRepoTestJson body{{"staff_user_id", "s-1"}, {"service_ids", {"svc-cut"}}};
  EXPECT_EQ(vtest::resultOf([&] { return repo.createBooking(body, QStringLiteral("k-1")); }).size(), 1u);
  // Both sides are ordered_json, which compares objects with their keys in order, so a body with
  // its keys rearranged would fail here as well.
  EXPECT_EQ(SalonRepoTestJson::parse(last().body.toStdString()), body) << "the body as given";
  EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("k-1"));
  EXPECT_EQ(vtest::resultOf([&] { return repo.createBooking(body, QStringLiteral("k-2")); }).size(), 2u);
  EXPECT_EQ(vtest::resultOf([&] { return repo.createAppointment(body, QStringLiteral("k-3")); }).id,
            QStringLiteral("n-1"));
}

TEST_F(SalonRepoTest, ActionsCheckInAndCheckoutWriteTheirPathsAndBodies)
{
  const AppointmentModel confirmed =
      vtest::resultOf([&] { return repo.appointmentAction(QStringLiteral("ap-1"), QStringLiteral("confirm"), "k-a"); });
  EXPECT_EQ(confirmed.status, AppointmentStatus::confirmed);
  EXPECT_EQ(last().method, QByteArray("PATCH"));
  EXPECT_EQ(last().path, QStringLiteral("/api/store/appointments/ap-1"));
  EXPECT_EQ(SalonRepoTestJson::parse(last().body.toStdString()), (SalonRepoTestJson{{"action", "confirm"}}));
  EXPECT_EQ(last().header("Idempotency-Key"), QByteArray("k-a"));

  const AppointmentModel in = vtest::resultOf([&] { return repo.checkIn(QStringLiteral("ap-1"), "k-b"); });
  EXPECT_EQ(in.status, AppointmentStatus::checkedIn);
  EXPECT_EQ(last().path, QStringLiteral("/api/store/pos/appointments/ap-1/check-in"));
  // A check-in sends no body at all, while the checkout below sends an empty object; the two are
  // not interchangeable in these checks.
  EXPECT_TRUE(last().body.isEmpty());

  // The answer carries only what the test reads back. checkout returns the content of data, which
  // is why paid is indexed by order directly.
  backend.reply("POST", QStringLiteral("/api/store/pos/appointments/:id/checkout"), 200,
                SalonRepoTestJson{{"data", {{"order", {{"id", 7}}}}}});
  const SalonRepoTestJson paid = vtest::resultOf([&] { return repo.checkout(QStringLiteral("ap-1"), "k-c"); });
  EXPECT_EQ(paid["order"]["id"], 7);
  EXPECT_EQ(last().path, QStringLiteral("/api/store/pos/appointments/ap-1/checkout"));
  EXPECT_EQ(last().body, QByteArray("{}"));
}

TEST_F(SalonRepoTest, AnIdThatCannotBeOneSegmentFailsBeforeAnyRequest)
{
  // Escaping cannot help these three: an empty id would leave a double slash, and dots are not
  // escaped, so appointments/../check-in would resolve to another path. The call must therefore
  // throw before it sends.
  for (const char* id : {"", ".", ".."}) {
    // Requests are cleared for each id, so the emptiness check speaks of this id alone.
    backend.clearRequests();
    EXPECT_TRUE(threw<SalonPathError>([&] { return repo.checkIn(QString::fromLatin1(id), "k"); })) << id;
    EXPECT_TRUE(threw<SalonPathError>([&] { return repo.appointmentAction(QString::fromLatin1(id), "cancel", "k"); }))
        << id;
    EXPECT_TRUE(backend.requests().isEmpty()) << id;
  }
}

// An answer of another shape fails the whole call with the shape error; a
// refusal passes through as the client's error.
TEST_F(SalonRepoTest, AnswersThatDoNotReadFailTheCall)
{
  const QString today = QStringLiteral("/api/store/pos/appointments/today");
  // In turn: a price given as a string inside a service line, a list with one element that is no
  // object, an object where the list belongs, and a bare list without data. One bad element fails
  // the whole list rather than being skipped, and the bare list that availability accepts is
  // refused here.
  const SalonRepoTestJson shapes[] = {
      SalonRepoTestJson::parse(R"({"data": [{"id": "a", "services": [{"price": "50"}]}]})"),
      SalonRepoTestJson::parse(R"({"data": [{"id": "a"}, "b"]})"),
      SalonRepoTestJson::parse(R"({"data": {"id": "a"}})"),
      SalonRepoTestJson::parse(R"([{"id": "a"}])"),
  };
  for (const SalonRepoTestJson& body : shapes) {
    backend.enqueue("GET", today, vtest::FakeResponse::json(200, body));
    EXPECT_TRUE(threw<SalonShapeError>([&] { return repo.todayAppointments(); })) << body.dump();
  }
  // A null data reads as an empty list for availability, but an action has to return an
  // appointment, so here it is a shape error.
  backend.enqueue("PATCH", QStringLiteral("/api/store/appointments/ap-1"), vtest::FakeResponse::json(200, {{"data", nullptr}}));
  EXPECT_TRUE(threw<SalonShapeError>([&] { return repo.appointmentAction("ap-1", "cancel", "k"); }));

  auto refused = vtest::start([&] { return repo.checkIn(QStringLiteral("ap-4"), "k-done"); });
  ASSERT_TRUE(vtest::finish(refused));
  // The optional is empty when the call failed with another type, so the ASSERT must come before e
  // is used.
  const std::optional<BookingRequestError> e = refused->errorAs<BookingRequestError>();
  ASSERT_TRUE(e) << "a completed one is not checked in";
  EXPECT_EQ(e->error.status(), 422);
  EXPECT_EQ(BookingUi::friendlyError(&e->error, false), QStringLiteral("This action is not allowed now."));
}

TEST_F(SalonRepoTest, AWriteRetriedAfterItsLostAnswerActsOnce)
{
  // One answer is to be lost: the check-in of ap-2 is stored, yet the caller sees an error.
  backend.seed()["salon_lose_answers"] = 1;
  ASSERT_TRUE(threw<BookingRequestError>([&] { return repo.checkIn(QStringLiteral("ap-2"), "k-lost"); }));
  // The same key as the failed call. The back end recognises it and repeats its stored answer,
  // counted as one replay below, instead of checking in a second time.
  const AppointmentModel again = vtest::resultOf([&] { return repo.checkIn(QStringLiteral("ap-2"), "k-lost"); });
  EXPECT_EQ(again.status, AppointmentStatus::checkedIn) << "the first answer, given again";
  EXPECT_EQ(backend.idempotentReplays(), 1);
  // The refusal shows that the key, not the appointment's id, is what makes a retry succeed: a
  // caller has to keep its key until it has an answer.
  EXPECT_TRUE(threw<BookingRequestError>([&] { return repo.checkIn(QStringLiteral("ap-2"), "k-new"); }))
      << "a new key meets the stored state: checked in already";
}

}  // namespace
}  // namespace vel
