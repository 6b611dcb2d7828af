// The floor view's reservations controller on the till's clock: a load at
// once and one every 60 s, none after the view goes, a failing poll keeping
// the count, a late reply dropped; and the flows it starts.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtTest/QSignalSpy>

#include "answering_dialogs.h"
#include "auth_routes.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/reservations/presentation/reservations_controller.h"
#include "memory_prefs.h"
#include "reservations_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using CtlJson = nlohmann::ordered_json;

// Hands the controller the fixture's repo and scripted dialogs. The answers member is public so
// that a test can set the next reply and then read what was asked.
class CtlPorts final : public ReservationsPorts {
 public:
  explicit CtlPorts(std::shared_ptr<ReservationsRepo> repo) : repo_(std::move(repo)) {}
  std::shared_ptr<ReservationsRepo> repo() override { return repo_; }
  VoDialogPresenter& dialogs() override { return answers; }
  vtest::AnsweringDialogs answers;

 private:
  std::shared_ptr<ReservationsRepo> repo_;
};

// The members stand in order of dependence: http is built on prefs and repo on http. Destruction
// runs in reverse, so each user goes before what it uses, and a controller local to a test goes
// before all of them.
class ReservationsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installReservationsRoutes(backend);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // client that did not start.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Waits for the write, so the token is stored before a test sends its first request.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    // One of the two is pending, which lets the tests tell count() (2) from pending() (1).
    backend.seed()["reservations"] = CtlJson::parse(R"([
        {"id": "r-1", "status": "pending", "party_size": 4, "start_at": "2030-01-01T18:00:00.000Z", "customer_name": "A"},
        {"id": "r-2", "status": "confirmed", "party_size": 2, "start_at": "2030-01-01T19:00:00.000Z", "customer_name": "B"}])");
  }
  // The environment belongs to the whole process, so the variable is removed before the next test.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  int lists() const
  {
    // Counts requests as the back end recorded them, whether or not they have been answered.
    // Waiting on this number alone does not mean that the reply has been handled.
    int n = 0;
    for (const auto& r : backend.requests())
      if (r.path == QStringLiteral("/api/store/reservations") && r.method == "GET") ++n;
    return n;
  }

  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  std::shared_ptr<ReservationsRepo> repo = std::make_shared<ReservationsRepo>(http);
};

TEST_F(ReservationsControllerTest, PollsEverySixtySecondsUntilTheViewGoes)
{
  // Stands before the controller so that the polling timer runs on the fake clock, and so that the
  // clock is still there when the controller is destroyed.
  FakeClock clock;
  auto controller = std::make_unique<ReservationsController>(repo);
  controller->start();
  ASSERT_TRUE(vtest::waitUntil([&] { return controller->hasPage(); }));
  EXPECT_EQ(lists(), 1) << "at once";
  EXPECT_EQ(controller->count(), 2);
  EXPECT_EQ(controller->pending(), 1);

  // 59 s must trigger nothing, and the one second after it completes the 60 s period.
  clock.advance(59'000);
  EXPECT_EQ(lists(), 1);
  clock.advance(1'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return lists() == 2; }));
  clock.advance(60'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return lists() == 3; }));
  // Lets the third reply finish first, so that the part below tests the stopped timer alone and
  // not a reply still on its way.
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));

  controller.reset();  // the floor view went
  // Three full periods. Draining the events gives a request sent by mistake the chance to be
  // counted before the check.
  clock.advance(180'000);
  vtest::drainEvents();
  EXPECT_EQ(lists(), 3);
  EXPECT_EQ(clock.activeTimers(), 0);
}

TEST_F(ReservationsControllerTest, AFailingPollKeepsTheCountAndALateReplyIsDropped)
{
  FakeClock clock;
  ReservationsController controller(repo);
  controller.start();
  ASSERT_TRUE(vtest::waitUntil([&] { return controller.count() == 2; }));
  // Attached after the first load, so the spy counts only what the later polls tell.
  QSignalSpy told(&controller, &ReservationsController::changed);

  backend.enqueue("GET", "/api/store/reservations", vtest::FakeResponse::json(503, {{"message", "down"}}));
  clock.advance(60'000);
  // Needs both conditions: the request is counted on arrival, while its failure may still be under
  // way.
  ASSERT_TRUE(vtest::waitUntil([&] { return lists() == 2 && http.client().inFlight() == 0; }));
  vtest::drainEvents();
  EXPECT_EQ(controller.count(), 2) << "the last page stays";
  EXPECT_EQ(told.count(), 0) << "nobody is told of a failure";

  // The held reply carries an empty list. Had it been applied, the count would drop to 0, so a
  // count of 2 afterwards proves that it was dropped.
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", CtlJson::array()}});
  held.held = true;
  backend.enqueue("GET", "/api/store/reservations", held);
  clock.advance(60'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return lists() == 3; }));
  // The order is the point here: the request has arrived, the controller is disposed, and only
  // then is the reply let go. The 1 from releaseHeld() confirms that a reply really was waiting.
  controller.dispose();
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));
  vtest::drainEvents();
  EXPECT_EQ(controller.count(), 2) << "a reply after dispose changes nothing";
  EXPECT_EQ(told.count(), 0);
}

TEST_F(ReservationsControllerTest, ANewBookingOnAFloorWithoutTablesOffersATableFirst)
{
  CtlPorts ports(repo);
  ReservationsController controller;
  // The controller gets a plain pointer, so ports is declared first and outlives it.
  controller.setTill(&ports);
  QSignalSpy sheet(&controller, &ReservationsController::bookingSheetWanted);
  QSignalSpy create(&controller, &ReservationsController::createTableWanted);
  QSignalSpy list(&controller, &ReservationsController::listReady);

  // The argument says whether the floor has tables. With tables the sheet is asked for within the
  // call itself, so no wait is needed and no dialog appears.
  controller.newBooking(true);
  EXPECT_EQ(sheet.count(), 1);
  EXPECT_TRUE(ports.answers.asked.isEmpty());

  // Set before the call, since the dialog replies with whatever stands here when it is asked.
  ports.answers.answer = false;
  controller.newBooking(false);
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.answers.asked.size() == 1; }));
  // A missing signal proves something only once the declined answer has been worked through.
  vtest::drainEvents();
  EXPECT_EQ(create.count(), 0) << "declined";
  EXPECT_EQ(ports.answers.asked[0].confirmKey, QStringLiteral("pos-reservations-create-table"));

  ports.answers.answer = true;
  controller.newBooking(false);
  ASSERT_TRUE(vtest::waitUntil([&] { return create.count() == 1; }));
  EXPECT_EQ(sheet.count(), 1) << "no booking sheet without tables";

  controller.bookingSaved();
  ASSERT_TRUE(vtest::waitUntil([&] { return list.count() == 1; })) << "after a booking the list opens";
}

}  // namespace
}  // namespace vel
