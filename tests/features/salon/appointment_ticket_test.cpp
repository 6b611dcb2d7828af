// The appointment ticket over the salon client and the fake back end's
// salon seed: the stock the recipes use summed per item, the lines' staff
// and minutes, the actions each status offers and what each one answers,
// an answer without lines, a tap while an action runs, a confirm retried
// after its lost answer, and how the sheet ends.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "answering_dialogs.h"
#include "auth_routes.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/salon/presentation/appointment_ticket.h"
#include "memory_prefs.h"
#include "salon_routes.h"
#include "store_kinds.h"
#include "salon_backend_test.h"
#include "test_support.h"

namespace vel {
namespace {

using TicketJson = nlohmann::ordered_json;

// An amount as the till writes it in the store's currency.
QString ticketSar(const char* figure) { return QString::fromLatin1(figure) + u' ' + currencyLabel(QStringLiteral("SAR")); }

// The key store and the dialogs are members, so a test can look at the kept keys and the questions
// asked after the ticket has acted.
class AppointmentTicketTest : public vtest::SalonBackendTest {
 protected:
  std::unique_ptr<AppointmentTicket> open(AppointmentModel a)
  {
    auto t = std::make_unique<AppointmentTicket>(std::move(a), repo, keys, dialogs,
                                                 BookingCurrency{QStringLiteral("SAR"), 2});
    return t;
  }
  // The recipes load apart from the actions, so a ticket can be idle with its stock still loading,
  // or the reverse. Both have to be over, with no request on the wire, before a test reads either.
  bool settled(const AppointmentTicket& t)
  {
    return vtest::waitUntil([&] { return t.consumedPhase() != u"loading" && !t.busy() && http.client().inFlight() == 0; });
  }
  // Counts over the whole request log, whichever appointment a PATCH was for; each comparison adds
  // 0 or 1.
  int patches() const
  {
    int n = 0;
    for (const auto& r : backend.requests()) n += r.method == "PATCH";
    return n;
  }

  std::shared_ptr<SalonRepo> repo = std::make_shared<SalonRepoImpl>(http);
  std::shared_ptr<SalonWriteKeys> keys = std::make_shared<SalonWriteKeys>();
  // Answers no until a test sets answer to true, and keeps each question in asked.
  vtest::AnsweringDialogs dialogs;
};

TEST(SalonConsumed, EachStockItemIsSummedOnceAndWrittenByItsQuantity)
{
  const auto item = [](const char* id, Decimal q, std::optional<QString> unit = QStringLiteral("ml")) {
    ServiceRecipeItem i;
    i.stockItemId = QString::fromLatin1(id);
    i.nameEn = QString::fromLatin1(id);
    i.unit = std::move(unit);
    i.quantity = q;
    return i;
  };
  // The same service twice, each using 10 ml of one item.
  const std::vector<SalonConsumedItem> twice = salonConsumedOf({{item("dye", 10)}, {item("dye", 10), item("foil", 2)}});
  // Three recipe entries become two rows, in the order their items were first met: dye 10 + 10 =
  // 20, then foil 2.
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_EQ(twice[0].item.stockItemId, QStringLiteral("dye"));
  EXPECT_EQ(twice[0].quantity, Decimal(20));
  EXPECT_EQ(twice[1].quantity, Decimal(2));
  // A whole quantity is written without decimals and a fraction with two, so 3 stays "3" while 2.5
  // becomes "2.50". An absent unit and an empty one read alike, with no space left at the end.
  const struct {
    Decimal q;
    std::optional<QString> unit;
    const char* text;
  } cases[] = {
      {*Decimal::parse("2.5"), QStringLiteral("ml"), "2.50 ml"},
      {Decimal(3), QStringLiteral("ml"), "3 ml"},
      {Decimal(1), std::nullopt, "1"},
      {Decimal(4), QString(), "4"},
  };
  for (const auto& c : cases) EXPECT_EQ(salonQuantityText(c.q, c.unit), QString::fromUtf8(c.text)) << c.text;
}

TEST_F(AppointmentTicketTest, ShowsTheLinesStaffTotalAndTheStockTheRecipesUse)
{
  auto t = open(stored("ap-2"));
  // Checks the line model's signals and indexes as it changes, and aborts on a breach. It is
  // declared after the ticket so that it is destroyed first, while the model still exists.
  QAbstractItemModelTester lines(t->lines(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_TRUE(settled(*t));
  ASSERT_EQ(t->consumedPhase(), QStringLiteral("items"));
  const auto& rows = t->consumedList().rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, QStringLiteral("Shampoo"));
  EXPECT_EQ(rows[0].quantity, QStringLiteral("15 ml")) << "cut and blow-dry both use it";
  EXPECT_EQ(rows[1].quantity, QStringLiteral("1 pcs"));
  EXPECT_EQ(rows[2].quantity, QStringLiteral("2.50 ml"));
  ASSERT_EQ(t->lineList().rows().size(), 2u);
  EXPECT_EQ(t->lineList().rows()[0].subtitle, QStringLiteral("Nour · 45 min"));
  EXPECT_EQ(t->lineList().rows()[0].price, ticketSar("80.00"));
  EXPECT_EQ(t->totalLabel(), QStringLiteral("Total · 75 min"));
  EXPECT_EQ(t->totalPrice(), ticketSar("130.00"));
  EXPECT_EQ(t->consumedHint(), translate(QStringLiteral("booking.salon.consumed_hint")));

  auto home = open(stored("ap-7"));
  ASSERT_TRUE(settled(*home));
  EXPECT_EQ(home->totalPrice(), ticketSar("130.00")) << "the home visit's fee is in the total";
}

TEST_F(AppointmentTicketTest, AFailedOrUnreadableRecipeShowsTheFailureNotAPart)
{
  // Each of these answers the second service's recipe, after the first has given readable items. A
  // sum that lacks one service would look complete, so a single bad recipe has to empty the whole
  // list.
  const struct {
    const char* what;
    vtest::FakeResponse second;
  } cases[] = {
      {"refused", vtest::FakeResponse::json(500, {{"message", "boom"}})},
      {"a quantity as text", vtest::FakeResponse::json(200, {{"data", {{{"stock_item_id", "x"}, {"quantity", "10"}}}}})},
      {"a quantity too large", vtest::FakeResponse::json(200, {{"data", {{{"stock_item_id", "x"}, {"quantity", 1e308}}}}})},
  };
  for (const auto& c : cases) {
    AppointmentModel a = stored("ap-2");
    a.services.push_back(a.services[0]);  // three services: cut, blow-dry, cut
    // Only the blow-dry's recipe is replaced; the cut's still comes from the seed, so there are
    // good items that could wrongly be shown.
    backend.enqueue("GET", QStringLiteral("/api/store/services/svc-blow/recipe"), c.second);
    auto t = open(a);
    ASSERT_TRUE(settled(*t)) << c.what;
    EXPECT_EQ(t->consumedPhase(), QStringLiteral("failed")) << c.what;
    EXPECT_TRUE(t->consumedList().rows().empty()) << c.what << ": not the first service's items";
  }
  // A 1,000-letter unit is shown as it came (the view elides it).
  backend.seed()["salon_recipes"]["svc-mani"][0]["unit"] = std::string(1000, 'u');
  auto t = open(stored("ap-1"));
  ASSERT_TRUE(settled(*t));
  ASSERT_EQ(t->consumedPhase(), QStringLiteral("items"));
  // The five characters before the unit are the number and its space, as in "2.50 ". The rest is
  // the unit at its full length, so nothing was cut on the way to the row.
  EXPECT_EQ(t->consumedList().rows()[0].quantity.size(), 5 + 1000);
}

TEST_F(AppointmentTicketTest, CustomLinesAskForNoRecipe)
{
  AppointmentModel a = stored("ap-1");
  // A custom line has no recipe to ask for. The stock section then ends in "none", which is
  // neither a failure nor an empty "items".
  a.services[0].isCustom = true;
  // Empties the log so that the loop below sees only what opening this ticket sends.
  backend.clearRequests();
  auto t = open(a);
  ASSERT_TRUE(settled(*t));
  EXPECT_EQ(t->consumedPhase(), QStringLiteral("none"));
  for (const auto& r : backend.requests()) EXPECT_FALSE(r.path.endsWith(QStringLiteral("/recipe"))) << r.path.toStdString();
}

TEST_F(AppointmentTicketTest, EachStatusOffersItsNextStepAndTheBoardLearnsWhatHappened)
{
  auto t = open(stored("ap-1"));
  ASSERT_TRUE(settled(*t));
  // A booked appointment may skip the confirmation: arrive is offered beside confirm, and is still
  // offered once confirmed. Done waits for the arrival.
  EXPECT_TRUE(t->canConfirm() && t->canArrive() && t->canCancel() && !t->canDone());
  t->confirm();
  ASSERT_TRUE(settled(*t));
  EXPECT_EQ(t->appointment().status, AppointmentStatus::confirmed);
  EXPECT_FALSE(t->canConfirm());
  EXPECT_TRUE(t->canArrive());
  EXPECT_EQ(t->noticeText(), translate(QStringLiteral("booking.salon.confirmed")));
  t->arrive();
  ASSERT_TRUE(settled(*t));
  EXPECT_TRUE(t->canDone());
  EXPECT_FALSE(t->canCancel());
  EXPECT_EQ(t->noticeTone(), QStringLiteral("success"));
  // Closing after an answered action reports changed, which tells the board to reload. Dismissing,
  // further down, reports nothing even though its confirm went through.
  t->close();
  EXPECT_EQ(t->result(), TicketResult::changed);

  auto done = open(stored("ap-3"));
  // The result is there at once, without waiting for the recipes: done only ends the sheet and
  // leaves the order to the checkout.
  done->done();
  EXPECT_EQ(done->result(), TicketResult::checkout);
  auto dragged = open(stored("ap-7"));
  ASSERT_TRUE(settled(*dragged));
  dragged->confirm();
  ASSERT_TRUE(settled(*dragged));
  dragged->dismiss();
  EXPECT_TRUE(dragged->isFinished());
  EXPECT_EQ(dragged->result(), std::nullopt) << "dragged down: the board does not reload";
  auto finished = open(stored("ap-4"));
  EXPECT_FALSE(finished->canConfirm() || finished->canArrive() || finished->canDone() || finished->canCancel());
  EXPECT_EQ(finished->consumedHint(), translate(QStringLiteral("booking.salon.consumed_done")));

  // A refusal is said in the notice and changes nothing.
  // The ticket was opened before another till cancelled the appointment.
  AppointmentModel stale = stored("ap-1");
  // The steps above moved ap-1 on in the seed, so the copy's status is set back to booked. The
  // ticket then offers confirm while the back end already holds a cancelled appointment.
  stale.status = AppointmentStatus::booked;
  backend.seed()["appointments"][0]["status"] = "cancelled";
  auto refused = open(stale);
  // The ticket is not settled first: an action need not wait for the recipes to load.
  refused->confirm();
  ASSERT_TRUE(settled(*refused));
  EXPECT_EQ(refused->noticeTone(), QStringLiteral("error"));
  EXPECT_FALSE(refused->noticeText().isEmpty());
}

TEST_F(AppointmentTicketTest, AnAnswerWithoutLinesKeepsThemAndATapWhileBusyDoesNothing)
{
  // The answer names only the id and the status. The ticket must take the new status and keep its
  // own lines, price and customer rather than blank what the answer leaves out.
  vtest::FakeResponse bare = vtest::FakeResponse::json(200, {{"data", {{"id", "ap-2"}, {"status", "checked_in"}}}});
  // Holding the answer keeps the action running for as long as the test needs, so the taps below
  // are sure to fall inside it.
  bare.held = true;
  backend.enqueue("PATCH", QStringLiteral("/api/store/pos/appointments/ap-2/check-in"), bare);
  auto t = open(stored("ap-2"));
  ASSERT_TRUE(settled(*t));
  t->arrive();
  // Once the request has reached the back end and its answer is held, busy() cannot turn false
  // before the release.
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/pos/appointments/ap-2/check-in"), 1));
  EXPECT_TRUE(t->busy());
  t->arrive();
  t->confirm();
  t->cancel();
  EXPECT_TRUE(dialogs.asked.empty()) << "no question while an action runs";
  ASSERT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(settled(*t));
  // One PATCH in all: the taps made while busy were dropped, not queued to run after the release.
  EXPECT_EQ(patches(), 1);
  EXPECT_EQ(t->appointment().status, AppointmentStatus::checkedIn);
  EXPECT_EQ(t->lineList().rows().size(), 2u);
  EXPECT_EQ(t->totalPrice(), ticketSar("130.00"));
  EXPECT_EQ(t->appointment().customerName, QStringLiteral("Sara Khaled"));
}

TEST_F(AppointmentTicketTest, AConfirmRetriedAfterItsLostAnswerActsOnce)
{
  // The back end confirms the appointment but the ticket never hears of it, so the two disagree
  // until the second tap.
  backend.seed()["salon_lose_answers"] = 1;
  auto t = open(stored("ap-1"));
  ASSERT_TRUE(settled(*t));
  t->confirm();
  ASSERT_TRUE(settled(*t));
  EXPECT_EQ(t->noticeTone(), QStringLiteral("error"));
  EXPECT_TRUE(t->canConfirm()) << "no answer: the ticket stays as it was";
  EXPECT_EQ(keys->size(), 1);
  // Sends the kept key again, so the back end replays its first answer instead of confirming
  // twice. That answer brings the ticket up to date and frees the key.
  t->confirm();
  ASSERT_TRUE(settled(*t));
  EXPECT_EQ(t->appointment().status, AppointmentStatus::confirmed);
  EXPECT_EQ(backend.idempotentReplays(), 1);
  EXPECT_EQ(keys->size(), 0);
}

TEST_F(AppointmentTicketTest, CancelGoesOnlyOnceConfirmed)
{
  auto t = open(stored("ap-1"));
  ASSERT_TRUE(settled(*t));
  t->cancel();
  ASSERT_TRUE(vtest::waitUntil([&] { return dialogs.asked.size() == 1; }));
  // Runs the event loop after the refused question, so that a PATCH sent in spite of it would be
  // in the log before the count is read.
  vtest::drainEvents();
  EXPECT_EQ(patches(), 0);
  EXPECT_EQ(dialogs.asked[0].confirmKey, QStringLiteral("ticket.cancel.confirm"));
  // The same ticket asks again: a no leaves it as it was, with cancel still open to a second tap.
  dialogs.answer = true;
  t->cancel();
  // Waits for the outcome itself. Between the question and its PATCH no request is out, so an idle
  // client would not prove that the cancel is done.
  ASSERT_TRUE(vtest::waitUntil([&] { return t->appointment().status == AppointmentStatus::cancelled; }));
  EXPECT_FALSE(t->canCancel());
  EXPECT_EQ(t->noticeText(), translate(QStringLiteral("booking.salon.cancelled")));
}

}  // namespace
}  // namespace vel
