// The reservations list's model against the fake back end: which buttons a
// row offers by its actions, one confirm or seat at a time, the notices of
// an action, a failure and a cancel, and the chip following the list.
#include <gtest/gtest.h>

#include "answering_dialogs.h"
#include "auth_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/reservations/presentation/reservations_list_model.h"
#include "memory_prefs.h"
#include "reservations_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using ListJson = nlohmann::ordered_json;

// Gives the controller its repo and dialogs, with the answers open to the tests; the list reaches
// both by way of the controller.
class ListPorts final : public ReservationsPorts {
 public:
  explicit ListPorts(std::shared_ptr<ReservationsRepo> repo) : repo_(std::move(repo)) {}
  std::shared_ptr<ReservationsRepo> repo() override { return repo_; }
  VoDialogPresenter& dialogs() override { return answers; }
  vtest::AnsweringDialogs answers;

 private:
  std::shared_ptr<ReservationsRepo> repo_;
};

// The list refers to the controller and the controller to ports, so they are declared in the
// opposite order and destroyed users first.
class ReservationsListModelTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::installAuthRoutes(backend);
    vtest::installReservationsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    // The first reservation names this table only by table_id 1; the row's "Window" comes from
    // joining the two.
    backend.seed()["floor_tables"] = ListJson::parse(R"([{"id": 1, "name_en": "Window", "name_ar": "الشباك", "seats": 4}])");
    backend.seed()["reservations"] = ListJson::parse(R"([
        {"id": "r-1", "status": "pending", "party_size": 4, "start_at": "2030-01-01T18:00:00.000Z", "table_id": 1,
         "customer_phone": "0100"},
        {"id": "r-2", "status": "confirmed", "party_size": 2, "start_at": "2030-01-01T19:00:00.000Z", "customer_name": "B"},
        {"id": "r-3", "status": "seated", "party_size": 2, "start_at": "2030-01-01T20:00:00.000Z", "customer_name": "C",
         "notes": "window"}])");
    // Setting the till is enough to start a load; start() is not called. The wait lets that load
    // finish before the list is attached, because the rows test reads its rows straight away and
    // the later waits on idle() should see only their own requests.
    controller.setTill(&ports);
    ASSERT_TRUE(vtest::waitUntil([&] { return controller.count() == 3 && idle(); }));
    list.setController(&controller);
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  bool idle() { return http.client().inFlight() == 0; }
  // Counts the status requests for one id by method and full path, so reloads of the list and
  // actions on other rows do not add to it.
  int patches(const QString& id)
  {
    int n = 0;
    for (const auto& r : backend.requests())
      if (r.method == "PATCH" && r.path == QStringLiteral("/api/store/reservations/") + id + QStringLiteral("/status")) ++n;
    return n;
  }

  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  ListPorts ports{std::make_shared<ReservationsRepo>(http)};
  ReservationsController controller;
  ReservationsListModel list;
};

TEST_F(ReservationsListModelTest, RowsOfferWhatTheirActionsAllow)
{
  ASSERT_EQ(list.rowList().count(), 3);
  // A reference into the list's rows, which holds here because nothing in this test reloads them.
  const ReservationRow& pending = list.rowList().at(0);
  EXPECT_EQ(pending.name, translate(QStringLiteral("resv.guest"))) << "no name: the guest text";
  EXPECT_EQ(pending.detail, QStringLiteral("4 guests · Pending · Window · 0100"));
  EXPECT_TRUE(pending.canEdit && pending.canCancel);
  // A row has one action at most, following its status: pending offers confirm, confirmed offers
  // seat, and seated offers none.
  EXPECT_EQ(pending.action, QStringLiteral("confirm"));
  EXPECT_EQ(list.rowList().at(1).action, QStringLiteral("seat"));
  const ReservationRow& seated = list.rowList().at(2);
  EXPECT_FALSE(seated.canEdit || seated.canCancel);
  EXPECT_EQ(seated.action, QString());
  EXPECT_EQ(seated.notes, QStringLiteral("window"));
  // The detail is split at its separators and part 2, counted from 0, is the table, after the
  // guests and the status. Reading one part keeps the check free of the other texts.
  EXPECT_EQ(reservationRowOf(PosReservation::fromJson({{"table", {{"name_ar", "الشباك"}, {"name_en", "Window"}}}}), true)
                .detail.section(QStringLiteral(" · "), 2, 2),
            QStringLiteral("الشباك"))
      << "the Arabic table name in the Arabic UI";
}

TEST_F(ReservationsListModelTest, OneConfirmOrSeatAtATimeAndItsNotice)
{
  // Holding the reply keeps the first action running for as long as the test needs to try a
  // second.
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", nullptr}});
  held.held = true;
  backend.enqueue("PATCH", "/api/store/reservations/r-1/status", held);
  list.act(QStringLiteral("r-1"), QStringLiteral("confirm"));
  // The busy id is set within act() itself, before any reply, and that is what turns the next call
  // away.
  EXPECT_EQ(list.busyId(), QStringLiteral("r-1"));
  list.act(QStringLiteral("r-2"), QStringLiteral("seat"));
  // Waits for the first request to arrive; before that, a zero for r-2 could simply mean that
  // nothing had been sent yet.
  ASSERT_TRUE(vtest::waitUntil([&] { return patches("r-1") == 1; }));
  EXPECT_EQ(patches("r-2"), 0) << "no second action while one runs";
  // The queued reply stands in for the route that would have changed the status, so the seed is
  // changed by hand. It must happen before the release, or the reload could still read pending.
  backend.seed()["reservations"][0]["status"] = "confirmed";
  ASSERT_EQ(backend.releaseHeld(), 1);
  // Both conditions are needed: the action is over and the reload that follows it has been
  // answered, so the row's new action can be read.
  ASSERT_TRUE(vtest::waitUntil([&] { return list.busyId().isEmpty() && idle(); }));
  EXPECT_EQ(list.noticeText(), translate(QStringLiteral("resv.done_confirm")));
  EXPECT_EQ(list.noticeTone(), QStringLiteral("success"));
  EXPECT_EQ(list.rowList().at(0).action, QStringLiteral("seat")) << "the list asked again";

  backend.enqueue("PATCH", "/api/store/reservations/r-2/status",
                  vtest::FakeResponse::json(422, {{"message", "Exception: The table is still busy"}}));
  list.act(QStringLiteral("r-2"), QStringLiteral("seat"));
  // The tone still says success from the action before, so waiting for error makes sure that the
  // new notice is the one being read.
  ASSERT_TRUE(vtest::waitUntil([&] { return list.busyId().isEmpty() && list.noticeTone() == QStringLiteral("error"); }));
  // The cashier must not see the "Exception: " prefix that the back end put before its message.
  EXPECT_FALSE(list.noticeText().startsWith(QStringLiteral("Exception: "))) << list.noticeText().toStdString();
  EXPECT_EQ(list.rowList().count(), 3) << "the rows stay";
  list.closeNotice();
  EXPECT_EQ(list.noticeText(), QString());
}

TEST_F(ReservationsListModelTest, ACancelIsAskedFirstAndTheChipFollows)
{
  // The first round declines: the question is put, but no request may follow. The drain gives a
  // wrongly sent one time to show up.
  ports.answers.answer = false;
  list.cancel(QStringLiteral("r-1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.answers.asked.size() == 1; }));
  vtest::drainEvents();
  EXPECT_EQ(patches("r-1"), 0) << "kept";
  // Read before the second cancel, which adds another request to the same list.
  const ConfirmRequest& asked = ports.answers.asked[0];
  EXPECT_EQ(asked.confirmKey, QStringLiteral("resv.cancel.confirm"));
  EXPECT_EQ(asked.tone, VoTone::danger);
  EXPECT_TRUE(asked.message.contains(translate(QStringLiteral("resv.guest")))) << "no name: the guest text";

  ports.answers.answer = true;
  list.cancel(QStringLiteral("r-1"));
  // A cancelled reservation leaves the upcoming list, so three rows become two. The busy id and
  // open requests are awaited too, so that the reload is complete.
  ASSERT_TRUE(vtest::waitUntil([&] { return list.rowList().count() == 2 && list.busyId().isEmpty() && idle(); }));
  EXPECT_EQ(list.noticeText(), translate(QStringLiteral("booking.table.cancelled")));
  // No clock is moved in this test, so the count falls from 3 to 2 because of the cancel and not
  // through a poll.
  EXPECT_EQ(controller.count(), 2) << "the chip reloaded with the list";
}

}  // namespace
}  // namespace vel
