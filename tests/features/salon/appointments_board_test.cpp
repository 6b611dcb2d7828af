// The salon's day board over the salon client and the fake back end's
// salon seed: columns by staff in first-seen order with their cards by
// start, the headers' names, each status's buttons, the asked cancel, the
// stale notice, the latest load only, and a check-in retried after its
// lost answer.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <QCoroTask>

#include "answering_dialogs.h"
#include "auth_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/salon/presentation/appointments_board.h"
#include "memory_prefs.h"
#include "salon_routes.h"
#include "store_kinds.h"
#include "salon_backend_test.h"
#include "test_support.h"

namespace vel {
namespace {

using BoardJson = nlohmann::ordered_json;

// Plays the till's side of the board: the salon client is the real one over the test's HTTP
// helper, while the dialogs, the shift's gate and the payment are answered here and recorded. It
// keeps the helper by reference, so the helper has to outlive it.
class BoardTestPorts final : public SalonPorts {
 public:
  explicit BoardTestPorts(HttpHelper& http) : http_(http) {}
  std::shared_ptr<SalonRepo> newRepo() override
  {
    // Each call hands out a new client; the count lets a test check that the board asks for one
    // and keeps it.
    ++made;
    return std::make_shared<SalonRepoImpl>(http_);
  }
  VoDialogPresenter& dialogs() override { return answering; }
  BookingCurrency currency() override { return {QStringLiteral("SAR"), 2}; }
  // Reads the flag when it is asked, so a test may change shiftOpen after the board is built.
  QCoro::Task<bool> paymentAllowed() override
  {
    ++gateAsked;
    co_return shiftOpen;
  }
  QCoro::Task<bool> pay(SplitTenderRequest request) override
  {
    // Keeps the request and ends there: no sheet is shown and afterPay is not run, so a test sees
    // exactly what the board handed over.
    payments.push_back(request);
    co_return false;
  }
  vtest::AnsweringDialogs answering;
  int made = 0;
  int gateAsked = 0;
  bool shiftOpen = true;
  std::vector<SplitTenderRequest> payments;

 private:
  HttpHelper& http_;
};

class AppointmentsBoardTest : public vtest::SalonBackendTest {
 protected:
  // A board built over the till's side, loaded and named.
  void build(AppointmentsBoard& board)
  {
    // Giving the board its till starts its first load, so anything queued or changed in the seed
    // for that load has to be in place before build() is called.
    board.setTill(&ports);
    ASSERT_TRUE(vtest::waitUntil([&] {
      // The headers' names come from the staff list, read apart from the day, so a loaded day
      // alone is not enough. Any phase but loading ends the wait, so build() also serves the test
      // whose first load fails.
      return board.phase() != u"loading" && !backend.requestsTo(QStringLiteral("/api/store/salon/staff")).isEmpty() &&
             http.client().inFlight() == 0;
    }));
  }
  // A staff id without a column gives an empty list, since cardsOf() then returns null.
  QStringList idsOf(const AppointmentsBoard& board, const QString& staff)
  {
    QStringList ids;
    if (const auto* cards = board.cardsOf(staff))
      for (const SalonCardRow& r : cards->rows()) ids << r.apptId;
    return ids;
  }
  // Points into the board's own rows, which a reload replaces, so look the card up again after
  // each wait instead of keeping the pointer. Null when no column holds the id, which is why the
  // waits test the pointer before they read it.
  const SalonCardRow* card(const AppointmentsBoard& board, const QString& id)
  {
    for (const SalonColumnRow& c : board.columnList().rows())
      for (const SalonCardRow& r : board.cardsOf(c.staffId)->rows())
        if (r.apptId == id) return &r;
    return nullptr;
  }
  // Reads the back end's record, not the board's, so a test can tell what was done from what is
  // shown. An unknown id gives an empty string.
  std::string statusOf(const char* id)
  {
    for (const BoardJson& a : backend.seed()["appointments"])
      if (a.value("id", "") == id) return a.value("status", "");
    return {};
  }
  int patches() { return int(backend.requests().size()) - int(reads()); }
  qsizetype reads()
  {
    qsizetype n = 0;
    for (const auto& r : backend.requests()) n += r.method == "GET";
    return n;
  }

  // The board is given this object's address. As a fixture member it outlives the boards, which
  // are locals of the test bodies.
  BoardTestPorts ports{http};
};

TEST_F(AppointmentsBoardTest, ColumnsFollowTheFirstSeenStaffAndCardsTheirStarts)
{
  // A receptionist who is neither bookable nor does a service is not named
  // by the staff list: the appointment's own staff name heads the column.
  BoardJson& list = backend.seed()["appointments"];
  // Both extra appointments start with the first one in the list but are added at its end, so
  // their columns come last: the columns follow the list's order, not the hours.
  list.push_back({{"id", "ap-8"}, {"staff_user_id", "s-3"}, {"staff_name", "Front desk"}, {"status", "booked"},
                  {"starts_at", list[0]["starts_at"]}, {"ends_at", list[0]["ends_at"]}});
  // Has neither a staff id nor a staff name, so no source can name its column.
  list.push_back({{"id", "ap-9"}, {"staff_user_id", ""}, {"status", "booked"},
                  {"starts_at", list[0]["starts_at"]}, {"ends_at", list[0]["ends_at"]}});
  AppointmentsBoard board;
  // Attached while the board is still empty, so the first fill of the columns is checked too.
  QAbstractItemModelTester tester(board.columns(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  build(board);
  ASSERT_EQ(board.phase(), QStringLiteral("loaded"));
  ASSERT_EQ(board.columnList().rows().size(), 4u);
  const auto& cols = board.columnList().rows();
  EXPECT_EQ(cols[0].staffId, QStringLiteral("s-2")) << "Rana's appointment comes first in the day's list";
  EXPECT_EQ(cols[1].staffId, QStringLiteral("s-1"));
  EXPECT_EQ(cols[0].header, QStringLiteral("Rana"));
  EXPECT_EQ(cols[2].header, QStringLiteral("Front desk"));
  EXPECT_EQ(cols[3].header, QString()) << "no staff: a column of its own, headed by its empty id";
  // The order within a column is neither that of the ids nor that of the list: ap-1 opens the
  // list, yet ap-3 stands above it because it starts earlier.
  EXPECT_EQ(idsOf(board, "s-2"), (QStringList{"ap-3", "ap-1", "ap-6"}));
  EXPECT_EQ(idsOf(board, "s-1"), (QStringList{"ap-4", "ap-2", "ap-5", "ap-7"}));
  EXPECT_EQ(ports.made, 1);
}

TEST_F(AppointmentsBoardTest, EachStatusOffersItsButtons)
{
  AppointmentsBoard board;
  build(board);
  // Before the arrival a card offers check-in, no-show and cancel; ap-3, already checked in,
  // trades the first two for checkout and keeps cancel; the last three are over and offer nothing.
  const struct {
    const char* id;
    bool checkIn, noShow, checkout, cancel;
  } cases[] = {
      {"ap-1", true, true, false, true},   {"ap-2", true, true, false, true},    {"ap-3", false, false, true, true},
      {"ap-4", false, false, false, false}, {"ap-5", false, false, false, false}, {"ap-6", false, false, false, false},
  };
  for (const auto& c : cases) {
    const SalonCardRow* r = card(board, QString::fromLatin1(c.id));
    ASSERT_TRUE(r) << c.id;
    EXPECT_EQ(r->canCheckIn, c.checkIn) << c.id;
    EXPECT_EQ(r->canNoShow, c.noShow) << c.id;
    EXPECT_EQ(r->canCheckout, c.checkout) << c.id;
    EXPECT_EQ(r->canCancel, c.cancel) << c.id;
  }
  const SalonCardRow* two = card(board, QStringLiteral("ap-2"));
  // The names are joined with the Arabic comma in English too, so a plain comma here would not
  // match.
  EXPECT_EQ(two->services, QStringLiteral("Haircut، Blow-dry"));
  EXPECT_EQ(two->badge, QStringLiteral("primary"));
  EXPECT_EQ(two->timeRange, QStringLiteral("10:30 - 11:45"));
  const SalonCardRow* home = card(board, QStringLiteral("ap-7"));
  EXPECT_TRUE(home->homeVisit);
  EXPECT_EQ(home->homeText, QStringLiteral("Home visit — Al Rawdah, Jeddah"));
  I18n::instance().setCurrentLanguage("ar");
  // The card is read straight after, with no wait: the new labels are made from the day already
  // loaded, which holds the names in both languages.
  board.relabel();
  EXPECT_EQ(card(board, QStringLiteral("ap-2"))->services, QStringLiteral("قص شعر، سشوار"));
  // The language is shared by the whole process. Left in Arabic, it would change the labels that
  // later tests compare in English.
  I18n::instance().setCurrentLanguage("en");
}

TEST_F(AppointmentsBoardTest, ACancelGoesOnlyOnceConfirmedAndARefusalSaysSo)
{
  AppointmentsBoard board;
  build(board);
  board.cancel(QStringLiteral("ap-1"));
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.answering.asked.size() == 1; }));
  // Gives a cancel sent in spite of the no the time to reach the back end before its record is
  // read.
  vtest::drainEvents();
  EXPECT_EQ(statusOf("ap-1"), "booked") << "kept when the cashier says no";
  EXPECT_EQ(ports.answering.asked[0].confirmKey, QStringLiteral("appointments.cancel.confirm"));
  EXPECT_EQ(ports.answering.asked[0].tone, VoTone::danger);

  ports.answering.answer = true;
  // Counted after the refused cancel, so the one extra load below belongs to the cancel that went
  // through.
  const qsizetype loads = backend.requestsTo(QStringLiteral("/api/store/pos/appointments/today")).size();
  board.cancel(QStringLiteral("ap-1"));
  // Waits for the label and not for the back end, since the card changes only when the reload
  // after the cancel has come in. The pointer is tested first because the rows may be missing in
  // between.
  ASSERT_TRUE(vtest::waitUntil([&] { return card(board, "ap-1") && card(board, "ap-1")->statusLabel == u"Cancelled"; }));
  EXPECT_EQ(statusOf("ap-1"), "cancelled");
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/pos/appointments/today")).size(), loads + 1);
  EXPECT_TRUE(board.noticeText().isEmpty());

  // The card offers no cancel here, but the method does not rely on that: the request goes out and
  // the refusal comes back as a notice.
  board.cancel(QStringLiteral("ap-4"));  // completed: the back end refuses
  ASSERT_TRUE(vtest::waitUntil([&] { return !board.noticeText().isEmpty(); }));
  EXPECT_EQ(board.noticeText(), translate(QStringLiteral("salon.action_failed")));
  EXPECT_EQ(board.noticeTone(), QStringLiteral("error"));
  // The busy id has to be cleared after a refusal as well, or the card would stay locked with
  // nothing running.
  EXPECT_EQ(board.busyId(), QString());
}

TEST_F(AppointmentsBoardTest, AFailedLoadShowsWhyAndRetryLoadsOnceUp)
{
  // Queued before build(), so it answers the first load; the refresh further down gets the seed's
  // day again.
  backend.enqueue("GET", QStringLiteral("/api/store/pos/appointments/today"),
                  vtest::FakeResponse::json(500, {{"message", "boom"}}));
  AppointmentsBoard board;
  build(board);
  EXPECT_EQ(board.phase(), QStringLiteral("error"));
  EXPECT_FALSE(board.errorText().isEmpty());
  EXPECT_TRUE(board.columnList().rows().empty());
  board.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return board.phase() == u"loaded"; }));
  EXPECT_EQ(board.columnList().rows().size(), 2u);
}

TEST_F(AppointmentsBoardTest, AnOlderLoadAnsweringLastIsDropped)
{
  AppointmentsBoard board;
  build(board);
  // An empty day makes the outcome plain: if the late answer were taken, the columns would vanish.
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", BoardJson::array()}});
  held.held = true;
  backend.enqueue("GET", QStringLiteral("/api/store/pos/appointments/today"), held);
  board.refresh();
  // Two requests: the one from build() and the held one. The second refresh must wait for this, or
  // it could be the one to take the held answer.
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/pos/appointments/today"), 2));
  // This load is answered from the seed while the earlier one is still held, so the answers arrive
  // in the reverse of the order asked.
  board.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return board.phase() == u"loaded"; }));
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));
  // The late answer has arrived by now; running the events gives the board its chance to apply it,
  // so the checks below are not made too early.
  vtest::drainEvents();
  EXPECT_FALSE(board.empty()) << "the empty day came from the load asked first";
  EXPECT_EQ(board.columnList().rows().size(), 2u);
}

TEST_F(AppointmentsBoardTest, ACheckInWhoseAnswerWasLostActsOnceOnTheSecondTap)
{
  AppointmentsBoard board;
  build(board);
  backend.seed()["salon_lose_answers"] = 1;
  board.checkIn(QStringLiteral("ap-2"));
  // There is no new card to wait for after a lost answer, so the wait is for the tap to end: no
  // busy card and nothing on the wire.
  ASSERT_TRUE(vtest::waitUntil([&] { return board.busyId().isEmpty() && http.client().inFlight() == 0; }));
  // The back end has already checked the client in, while the card still offers check-in. The kept
  // key is what makes the second tap harmless.
  EXPECT_EQ(statusOf("ap-2"), "checked_in");
  EXPECT_TRUE(card(board, "ap-2")->canCheckIn) << "no answer: the board stays as it was";
  EXPECT_EQ(board.cubit()->keptKeys(), 1);
  board.checkIn(QStringLiteral("ap-2"));
  // The replayed answer counts as a success, so the day is loaded again and the card moves on to
  // checkout.
  ASSERT_TRUE(vtest::waitUntil([&] { return card(board, "ap-2") && card(board, "ap-2")->canCheckout; }));
  EXPECT_EQ(backend.idempotentReplays(), 1) << "the second tap got the first answer";
  EXPECT_EQ(board.cubit()->keptKeys(), 0);
}

TEST_F(AppointmentsBoardTest, TwoThousandAppointmentsFillTheirColumns)
{
  BoardJson many = BoardJson::array();
  // A copy, since the list it comes from is replaced below.
  const BoardJson first = backend.seed()["appointments"][0];
  // The ids run through s-0 to s-3 in turn, so each column gets 2000 / 4 = 500 cards. They all
  // share one start, so sorting by start has only ties to deal with.
  for (int i = 0; i < 2000; ++i)
    many.push_back({{"id", "m-" + std::to_string(i)}, {"staff_user_id", "s-" + std::to_string(i % 4)},
                    {"status", "booked"}, {"starts_at", first["starts_at"]}, {"ends_at", first["ends_at"]}});
  backend.seed()["appointments"] = many;
  AppointmentsBoard board;
  build(board);
  ASSERT_EQ(board.columnList().rows().size(), 4u);
  EXPECT_EQ(board.cardsOf(QStringLiteral("s-0"))->rowCount(), 500);
}

TEST_F(AppointmentsBoardTest, ATicketsDoneOpensTheCheckoutWhoseOrderGoesToTheTenderSheet)
{
  AppointmentsBoard board;
  build(board);
  EXPECT_FALSE(board.strip()->empty());
  board.strip()->open(QStringLiteral("ap-3"));  // a strip block's tap
  ASSERT_TRUE(board.ticket());
  // The open ticket blocks this call, which is dropped and not kept for later: the checkout seen
  // further down comes from the ticket's done.
  board.checkout(QStringLiteral("ap-3"));
  EXPECT_FALSE(board.checkoutSheet()) << "one sheet at a time";
  const qsizetype loads = backend.requestsTo(QStringLiteral("/api/store/pos/appointments/today")).size();
  board.ticket()->done();
  // The sheet does not open at once: done closes the ticket, then the day is loaded, and only then
  // is the checkout built from the fresh copy.
  ASSERT_TRUE(vtest::waitUntil([&] { return board.checkoutSheet() != nullptr; }));
  EXPECT_FALSE(board.ticket());
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/pos/appointments/today")).size(), loads + 1)
      << "a fresh copy before the checkout";
  // From here the sheet asks the gate, makes the order and hands it to the board, which closes the
  // sheet and calls the till's pay().
  board.checkoutSheet()->confirm();
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.payments.empty(); }));
  EXPECT_FALSE(board.checkoutSheet()) << "the checkout closes for the payment";
  EXPECT_EQ(ports.payments[0].orderId, QString::fromStdString(backend.seed()["orders"].back()["id"]));
  EXPECT_EQ(ports.payments[0].orderTotalOverride, Decimal(80));
  EXPECT_TRUE(ports.payments[0].afterPay);
  // Once for the whole path: the checkout's confirm asks, and the board does not ask again before
  // the payment.
  EXPECT_EQ(ports.gateAsked, 1);
  // The order completed the appointment, so checkout leaves the card once the reload is in,
  // although the payment was not made.
  ASSERT_TRUE(vtest::waitUntil([&] { return card(board, "ap-3") && !card(board, "ap-3")->canCheckout; }))
      << "the board reloads as the checkout closes";

  // A ticket closed after a change reloads; one dismissed does not.
  board.openTicket(QStringLiteral("ap-1"));
  ASSERT_TRUE(board.ticket());
  board.ticket()->dismiss();
  EXPECT_FALSE(board.ticket());
  // An id that is not on the board opens nothing, instead of an empty ticket.
  board.openTicket(QStringLiteral("missing"));
  EXPECT_FALSE(board.ticket());
}

TEST(SalonNotice, ANoticeGoesStaleWhenOneOfItsAppointmentsIsCancelledOrGone)
{
  const auto appt = [](const char* id, AppointmentStatus status) {
    AppointmentModel a;
    a.id = QString::fromLatin1(id);
    a.status = status;
    return a;
  };
  const QSet<QString> ids{"n-1", "n-2"};
  // Carried from call to call: each one adds the ids it finds in the day's list. That memory tells
  // an appointment that has gone from one that has not come yet.
  QSet<QString> seen;
  EXPECT_FALSE(salonNoticeStale(ids, seen, {})) << "neither shown yet";
  EXPECT_FALSE(salonNoticeStale(ids, seen, {appt("n-1", AppointmentStatus::booked)}));
  EXPECT_EQ(seen, QSet<QString>{"n-1"});
  EXPECT_FALSE(salonNoticeStale(ids, seen, {appt("n-1", AppointmentStatus::booked)})) << "n-2 never came yet";
  // n-2 is present and booked, yet the notice is stale: n-1 is in seen from the calls above and no
  // longer in the list, and one lost appointment is enough.
  EXPECT_TRUE(salonNoticeStale(ids, seen, {appt("n-2", AppointmentStatus::booked)})) << "n-1 was shown and went";
  // A new, empty set, so nothing counts as gone in the next call: n-2's no-show alone makes the
  // notice stale, and n-1's absence plays no part.
  QSet<QString> fresh;
  EXPECT_TRUE(salonNoticeStale(ids, fresh, {appt("n-2", AppointmentStatus::noShow)}));
  EXPECT_TRUE(salonNoticeStale(ids, fresh, {appt("n-1", AppointmentStatus::cancelled)}));
  EXPECT_FALSE(salonNoticeStale({}, fresh, {})) << "a notice about nothing in particular stays";
}

TEST_F(AppointmentsBoardTest, TheWalkInNoticeStaysThroughLoadsAndANewOneReplacesIt)
{
  AppointmentsBoard board;
  build(board);
  // Names ap-1 as the notice's appointment, so each load from here on decides whether the notice
  // still holds.
  board.say(QStringLiteral("booked"), NoticeTone::success, {QStringLiteral("ap-1")});
  board.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return board.phase() == u"loaded" && http.client().inFlight() == 0; }));
  EXPECT_EQ(board.noticeText(), QStringLiteral("booked"));
  // The first entry of the seed's list is ap-1. The change has no effect on the board until the
  // refresh below reads it.
  backend.seed()["appointments"][0]["status"] = "cancelled";
  board.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return board.noticeText().isEmpty(); })) << "its appointment was cancelled";
  // The walk-in's notice speaks of no appointment in particular.
  board.say(translate(QStringLiteral("salon.booking_created")));
  board.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return board.phase() == u"loaded" && http.client().inFlight() == 0; }));
  EXPECT_FALSE(board.noticeText().isEmpty()) << "a notice without ids is never stale";
}

// Dismissing the walk-in sheet still loads the day again; dismissing the
// booking sheet does not. A booking names its first appointment's client
// and time, and opens that appointment's ticket.
TEST_F(AppointmentsBoardTest, TheBookingSheetsEndAsTheBoardExpects)
{
  AppointmentsBoard board;
  build(board);
  // Counts the day's loads from the log at each call, so the same expression works inside the
  // waits.
  const auto loads = [&] { return backend.requestsTo(QStringLiteral("/api/store/pos/appointments/today")).size(); };
  const auto before = loads();
  board.walkIn();
  ASSERT_TRUE(board.walkInSheet());
  // Dropped because the walk-in sheet is open.
  board.newBooking();
  EXPECT_FALSE(board.booking()) << "one sheet at a time";
  board.walkInSheet()->dismiss();
  ASSERT_TRUE(vtest::waitUntil([&] { return loads() == before + 1 && http.client().inFlight() == 0; }));
  EXPECT_TRUE(board.noticeText().isEmpty()) << "nothing was booked";

  board.newBooking();
  ASSERT_TRUE(board.booking());
  // Lets the sheet's own reads finish first, so that after the dismissal only a reload of the day
  // could still be sent.
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));
  board.booking()->dismiss();
  vtest::drainEvents();
  EXPECT_EQ(loads(), before + 1);
  EXPECT_FALSE(board.ticket());

  board.newBooking();
  // The board owns the sheet, so this pointer is good only until the booking closes it.
  SalonBookingSheetState* sheet = board.booking();
  ASSERT_TRUE(sheet);
  // The services and the clients load separately, and both have to be in before the steps below
  // can choose from them.
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->servicesPhase() == u"ready" && !sheet->searching(); }));
  sheet->selectClient(QStringLiteral("c-1"));
  sheet->next();
  sheet->toggle(QStringLiteral("svc-mani"));
  sheet->next();
  sheet->pickDay(BookingUi::dayStart(1, Clock::now()));
  // The free times are asked for once a day is picked, so there is nothing to choose until they
  // arrive.
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->loadingOptions() && !sheet->offered().empty(); }));
  // Copied before the booking is made, because the sheet may be gone once the ticket opens. It is
  // the option chosen by index 0 on the next line.
  const QDateTime start = sheet->offered().front().startsAt;
  sheet->chooseOption(0);
  // The client and the services each took one next(); this one leaves the chosen time and the last
  // one makes the booking, after which the board opens the ticket by itself.
  sheet->next();
  sheet->next();
  ASSERT_TRUE(vtest::waitUntil([&] { return board.ticket() != nullptr; }));
  EXPECT_EQ(board.ticket()->customer(), QStringLiteral("Mona Adel"));
  EXPECT_TRUE(board.noticeText().contains(QStringLiteral("Mona Adel")));
  EXPECT_TRUE(board.noticeText().contains(BookingUi::hm(start)));
  // The client was picked as c-1 but the booking is stored under cu-1: the customer's own id is
  // sent, not the id of the row in the client list.
  EXPECT_EQ(backend.seed()["appointments"].back().value("customer_id", ""), "cu-1");
}

}  // namespace
}  // namespace vel
