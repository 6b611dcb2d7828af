// The assign-driver sheet: one assignment or offer at a time, the two
// driver sections, refusals as notices or as the payment block, and the
// switch to cash on delivery with its permission, the network and the
// wording of every way it fails.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/i18n/app_i18n.h"
#include "delivery_gate.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/presentation/delivery_till.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::DeliveryDriver;
using vel::DeliveryOrder;

// Stands in for the screen around the sheet. The sheet gets it by reference, so a test can flip a
// flag while the sheet is open and see the effect on the next question. confirm records the
// request and answers with yes.
class SheetPorts final : public vel::DeliveryScreenPorts {
 public:
  std::shared_ptr<vel::DeliveryRepository> repository() override { return repo; }
  bool online() override { return isOnline; }
  bool canConvertToCod() override { return mayConvert; }
  QCoro::Task<bool> confirm(vel::ConfirmRequest request) override
  {
    asked.push_back(request);
    co_return yes;
  }
  // Each call to the repository is listed with what it asked for and waits until the test answers
  // it by its index. That lets a test look at the sheet while a request is still in flight.
  std::shared_ptr<vtest::GatedDeliveryRepository> repo = std::make_shared<vtest::GatedDeliveryRepository>();
  bool isOnline = true;
  bool mayConvert = true;
  bool yes = true;
  std::vector<vel::ConfirmRequest> asked;
};

vel::Paged<DeliveryDriver> sheetDrivers(std::initializer_list<Json> rows)
{
  vel::Paged<DeliveryDriver> page;
  for (const Json& r : rows) page.items.push_back(DeliveryDriver::fromJson(r));
  return page;
}

// A delivery that awaits both a driver and its payment, with a total of 4500 minor units, shown as
// 45.00 SAR.
DeliveryOrder sheetDelivery(Json extra = Json::object())
{
  Json d = {{"uuid", "d-1"}, {"status", "pending_assignment"}, {"currency", "SAR"},
            {"order", {{"id", "ord-7"}, {"total_minor", 4500}, {"payment_status", "pending"}}}};
  // update replaces whole top-level values and does not merge inside them. An extra "order"
  // therefore drops the id, total and payment status given above unless it names them again.
  d.update(extra);
  return DeliveryOrder::fromJson(d);
}

// A null code gives a failure without a code, which differs from one with an empty code. The sheet
// then has only the status and the message to go by.
vel::DeliveryFailure refusal(int status, const char* code, const char* message)
{
  return vel::DeliveryFailure(QString::fromUtf8(message), code ? std::optional<QString>(code) : std::nullopt, status);
}

// Texts are compared in English, so the language is set before each test. The ports belong to the
// fixture and outlive the sheets, which the tests hold as locals.
class AssignSheet : public ::testing::Test {
 protected:
  void SetUp() override { vel::I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  std::unique_ptr<vel::AssignDriverSheet> open(vel::AssignSheetArgs args)
  {
    // The id is filled in only when a test gave none. It comes back in the assign requests, as in
    // "d-1/1" for delivery d-1 and driver 1.
    if (args.deliveryId.isEmpty()) args.deliveryId = QStringLiteral("d-1");
    return std::make_unique<vel::AssignDriverSheet>(ports, std::move(args));
  }
  void listDrivers()
  {
    // Answers the newest driver request, so it also serves after a retry. At least one request
    // must have been made: with none, the index size() - 1 would wrap round.
    ports.repo->drivers.answer(ports.repo->drivers.calls.size() - 1,
                               sheetDrivers({{{"id", 1}, {"name", "Khalid"}, {"source", "own"}, {"availability", "online"},
                                              {"active_deliveries", 1}, {"max_concurrent_deliveries", 2}},
                                             {{"id", 2}, {"source", "own"}, {"has_capacity", "0"}, {"cod_outstanding", 2500}},
                                             {{"id", 3}, {"name", "Pool"}, {"source", "platform"}}}));
  }
  SheetPorts ports;
};

TEST_F(AssignSheet, ListsBothSectionsAndAssignsOneDriverAtATime)
{
  auto sheet = open({});
  ASSERT_EQ(ports.repo->drivers.calls.size(), 1u) << "the drivers are asked for at once";
  EXPECT_EQ(ports.repo->drivers.calls[0].asked, QString());
  EXPECT_EQ(sheet->listPhase(), QStringLiteral("loading"));
  listDrivers();
  const auto& rows = sheet->driverRows().rows();
  // Two section headings and three drivers. The headings are rows as well, so Khalid is row 1 and
  // the platform driver is row 4, behind its heading in row 3.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].title, QStringLiteral("Store drivers"));
  EXPECT_EQ(rows[1].details, QStringLiteral("Online · Active deliveries: 1/2"));
  EXPECT_TRUE(rows[1].owes.isEmpty()) << "nothing owed, no amount line";
  EXPECT_EQ(rows[2].title, QStringLiteral("#2")) << "a nameless driver by its id";
  // The driver sent has_capacity as the text "0", which must read as no room. Any non-empty text
  // taken as true would leave the button enabled.
  EXPECT_TRUE(rows[2].atCapacity);
  EXPECT_FALSE(rows[2].assignEnabled) << "no room, no assign";
  EXPECT_EQ(rows[2].owes, QStringLiteral("Owes the store: 25.00 SAR"));
  EXPECT_EQ(rows[3].title, QStringLiteral("Platform drivers"));
  EXPECT_FALSE(rows[4].direct);

  // The argument is the driver's id and not a row number; the two merely happen to agree for this
  // driver.
  sheet->assign(1);
  ASSERT_EQ(ports.repo->assigns.calls.size(), 1u);
  EXPECT_EQ(ports.repo->assigns.calls[0].asked, QStringLiteral("d-1/1"));
  EXPECT_TRUE(sheet->driverRows().rows()[1].assigning);
  EXPECT_FALSE(sheet->offerInFlight()) << "only the tile being assigned spins";
  for (const auto& r : sheet->driverRows().rows()) EXPECT_FALSE(r.assignEnabled) << r.key.toStdString();
  // The first assignment is still unanswered, so a repeated press and an offer are both dropped.
  // They are not queued for later either.
  sheet->assign(1);
  sheet->sendOffer();
  EXPECT_EQ(ports.repo->assigns.calls.size(), 1u) << "one action in flight";
  EXPECT_TRUE(ports.repo->offers.calls.empty());

  // The spy must be attached before the answer, because the sheet finishes while the answer is
  // being delivered.
  QSignalSpy done(sheet.get(), &vel::AssignDriverSheet::finished);
  ports.repo->assigns.answer(0, sheetDelivery({{"status", "assigned"}}));
  EXPECT_EQ(done.count(), 1);
  ASSERT_TRUE(sheet->result());
  EXPECT_EQ(sheet->result()->status, QStringLiteral("assigned"));
}

TEST_F(AssignSheet, APlatformDriverIsReachedByAnOfferOnly)
{
  vel::AssignSheetArgs args;
  args.allowOffer = true;
  auto sheet = open(args);
  listDrivers();
  // Goes to the cubit directly, past the row that does not offer a direct assignment. The cubit
  // must refuse on its own, with the error code set locally and no request made.
  sheet->cubit().assign(DeliveryDriver::fromJson({{"id", 3}, {"source", "platform"}}));
  EXPECT_TRUE(ports.repo->assigns.calls.empty()) << "nothing is sent for a pool driver";
  EXPECT_EQ(sheet->cubit().state().errorCode, QStringLiteral("platform_driver_requires_offer"));

  // The local refusal leaves nothing in flight, so the offer can go out straight after it.
  sheet->sendOffer();
  ASSERT_EQ(ports.repo->offers.calls.size(), 1u);
  EXPECT_TRUE(sheet->offerInFlight());
  vel::DeliveryOfferResult offered;
  offered.delivery = sheetDelivery({{"status", "offered"}});
  ports.repo->offers.answer(0, offered);
  // The offer's answer wraps the delivery. The sheet ends with that inner delivery as its result,
  // just as it does after an assignment.
  ASSERT_TRUE(sheet->result());
  EXPECT_EQ(sheet->result()->status, QStringLiteral("offered"));
}

// The cases run in order on one sheet, and the block opened by the first stays open. The server
// error and the missing answer therefore show "blocked" because they do not close it, not because
// they would open it.
TEST_F(AssignSheet, RefusalsForThePaymentOpenTheBlockAndOthersKeepTheList)
{
  // Opened from the checkout: no row, so no block until the server refuses.
  auto sheet = open({});
  listDrivers();
  EXPECT_EQ(sheet->paymentBox(), QString());
  const struct {
    const char* what;
    vel::Result<DeliveryOrder> answer;
    const char* box;
    bool sw;
  } cases[] = {
      {"not settled", refusal(422, "payment_not_settled", "Not paid"), "blocked", false},
      {"still paying", refusal(422, "payment_pending", "Pending"), "blocked", false},
      {"a bare 422", refusal(422, nullptr, ""), "blocked", false},
      {"a server error", refusal(500, "server_error", "Internal"), "blocked", false},
      {"no answer", vel::DeliveryFailure(QStringLiteral("No connection"), std::nullopt, std::nullopt), "blocked", false},
  };
  // The gate keeps all calls of this sheet, so each case answers the next index. A case that sent
  // nothing would fail the size check first.
  std::size_t call = 0;
  for (const auto& c : cases) {
    sheet->assign(1);
    ASSERT_EQ(ports.repo->assigns.calls.size(), call + 1) << c.what;
    ports.repo->assigns.answer(call++, c.answer);
    EXPECT_FALSE(sheet->busy()) << c.what;
    EXPECT_EQ(sheet->paymentBox(), QString::fromUtf8(c.box)) << c.what;
    EXPECT_EQ(sheet->showSwitch(), c.sw) << c.what << ": no row, nothing to switch";
    EXPECT_EQ(sheet->driverRows().count(), 5) << c.what << ": the list stays";
    EXPECT_FALSE(sheet->isFinished()) << c.what;
  }
  // The second case set this code. The bare 422, the server error and the missing answer came
  // later without replacing it, so the text still names the last payment refusal that had a code.
  EXPECT_EQ(sheet->paymentCode(), QStringLiteral("payment_pending")) << "the last payment refusal holds";
  EXPECT_EQ(sheet->paymentText(), vel::translate(QStringLiteral("delivery.payPending")));
}

// Follows one sheet through the whole switch: not allowed, offline, sent, done, and blocked again
// by a later refusal. The steps build on each other, so their order matters.
TEST_F(AssignSheet, ADeliveryAwaitingPaymentSwitchesToCashOnDeliveryWithTheRight)
{
  vel::AssignSheetArgs args;
  // With a row the sheet already knows that the payment is pending and which order to switch. That
  // is why the block and its button show before any request.
  args.row = sheetDelivery();
  int converted = 0;
  args.onConverted = [&converted](const DeliveryOrder&) { ++converted; };
  auto sheet = open(args);
  EXPECT_EQ(sheet->paymentBox(), QStringLiteral("blocked")) << "before any request";
  EXPECT_TRUE(sheet->showSwitch());
  EXPECT_TRUE(sheet->switchEnabled());

  // Only the port's flag changes and the sheet is told nothing. The new reason shows because
  // permission and network are asked for each time the reason is read.
  ports.mayConvert = false;
  EXPECT_EQ(sheet->switchReason(), vel::translate(QStringLiteral("delivery.convertNoPermission")));
  EXPECT_FALSE(sheet->switchEnabled());
  ports.mayConvert = true;
  ports.isOnline = false;
  EXPECT_EQ(sheet->switchReason(), vel::translate(QStringLiteral("delivery.convertOffline")));
  // Offline when the cashier says yes: nothing is sent.
  sheet->convertToCod();
  vtest::drainEvents();
  EXPECT_TRUE(ports.repo->converts.calls.empty());
  // The press offline leaves an error of its own, apart from the reason shown beside the button.
  EXPECT_EQ(sheet->convertError(), vel::translate(QStringLiteral("delivery.convertOffline")));

  ports.isOnline = true;
  sheet->convertToCod();
  vtest::drainEvents();
  // Two questions, one of them from the offline press. The network is checked after the cashier
  // has said yes, so a connection lost while the question is open is noticed too.
  ASSERT_EQ(ports.asked.size(), 2u);
  // The amount is the order's total, 4500 minor units as 45.00. The marks U+2066 and U+2069 around
  // it isolate it as left-to-right text, so it keeps its order inside a right-to-left sentence.
  EXPECT_EQ(ports.asked.back().message,
            QStringLiteral("The driver will collect \u206645.00 SAR\u2069 in cash from the customer, and the online "
                           "payment for this order closes."));
  ASSERT_EQ(ports.repo->converts.calls.size(), 1u);
  // The switch is asked for by the order's id, not by the delivery's id that assignments use.
  EXPECT_EQ(ports.repo->converts.calls[0].asked, QStringLiteral("ord-7"));
  EXPECT_TRUE(sheet->converting());
  sheet->convertToCod();
  vtest::drainEvents();
  EXPECT_EQ(ports.repo->converts.calls.size(), 1u) << "one switch at a time";

  // The answer's own cash amount of 0 falls back to its order's total.
  ports.repo->converts.answer(0, sheetDelivery({{"is_cod", true}, {"cod_amount", 0},
                                                {"order", {{"id", "ord-7"}, {"total_minor", 4600}}}}));
  // The answer replaced the row's figures: with a cash amount of 0 the total of 4600 is used,
  // giving 46.00 in the text below, not the 45.00 asked about before.
  EXPECT_EQ(sheet->paymentBox(), QStringLiteral("done"));
  EXPECT_EQ(sheet->paymentText(), QStringLiteral("Switched to cash on delivery — the driver collects \u206646.00 "
                                                 "SAR\u2069. Pick the driver now."));
  EXPECT_EQ(converted, 1);
  EXPECT_FALSE(sheet->isFinished()) << "the sheet stays for the driver";

  // A later payment refusal shows the block again and drops the done text.
  listDrivers();
  // Assigning is possible now because the driver request made on opening has just been answered.
  // It had been waiting through the whole switch, which did not depend on it.
  sheet->assign(1);
  ports.repo->assigns.answer(0, refusal(422, "payment_not_settled", "Not paid"));
  EXPECT_EQ(sheet->paymentBox(), QStringLiteral("blocked"));
}

// A known code decides the wording first, then a 403 without a code, then the server's message,
// trimmed. A blank message gives the general text, and a failure that never came from the server
// reads as being offline.
TEST_F(AssignSheet, AFailedSwitchSaysWhy)
{
  const struct {
    const char* what;
    vel::FailurePtr failure;
    QString text;
  } cases[] = {
      {"already paid", std::make_shared<vel::DeliveryFailure>(refusal(409, "payment_already_settled", "Paid")),
       vel::translate(QStringLiteral("delivery.convertAlreadyPaid"))},
      {"cancelled", std::make_shared<vel::DeliveryFailure>(refusal(409, "order_canceled", "Gone")),
       vel::translate(QStringLiteral("delivery.convertClosed"))},
      {"forbidden", std::make_shared<vel::DeliveryFailure>(refusal(403, nullptr, "Forbidden")),
       vel::translate(QStringLiteral("delivery.convertNoPermission"))},
      {"no message", std::make_shared<vel::DeliveryFailure>(refusal(422, "weird", "   ")),
       QStringLiteral("The switch did not go through. Try again.")},
      {"a message", std::make_shared<vel::DeliveryFailure>(refusal(422, "weird", "  Call the office  ")),
       QStringLiteral("Call the office")},
      {"a local failure", std::make_shared<vel::LocalFailures>(QStringLiteral("parse")),
       vel::translate(QStringLiteral("delivery.convertOffline"))},
  };
  for (const auto& c : cases) {
    vel::AssignSheetArgs args;
    args.row = sheetDelivery();
    auto sheet = open(args);
    // Each case opens a fresh sheet, but the gate belongs to the fixture and keeps the calls of
    // earlier cases. The count taken before the press is the index of this case's call.
    const std::size_t call = ports.repo->converts.calls.size();
    sheet->convertToCod();
    vtest::drainEvents();
    ASSERT_EQ(ports.repo->converts.calls.size(), call + 1) << c.what;
    ports.repo->converts.answer(call, vel::Result<DeliveryOrder>(c.failure));
    EXPECT_EQ(sheet->convertError(), c.text) << c.what;
    EXPECT_EQ(sheet->paymentBox(), QStringLiteral("blocked")) << c.what;
    // A failed switch ends the one in flight, so the button works again without reopening the
    // sheet.
    EXPECT_TRUE(sheet->switchEnabled()) << c.what << ": pressed again later";
  }
}

TEST_F(AssignSheet, ADeclinedSwitchOrOneWithoutAnOrderSendsNothing)
{
  vel::AssignSheetArgs args;
  args.row = sheetDelivery();
  auto sheet = open(args);
  ports.yes = false;
  sheet->convertToCod();
  vtest::drainEvents();
  EXPECT_TRUE(ports.repo->converts.calls.empty());

  vel::AssignSheetArgs orderless;
  // This "order" replaces the default one whole and so has a total but no id.
  orderless.row = sheetDelivery({{"order", {{"total_minor", 4500}}}});
  auto other = open(orderless);
  EXPECT_FALSE(other->showSwitch()) << "no order id, nothing to switch";
  // The cashier would agree this time, so only the missing order id can be what keeps the request
  // back.
  ports.yes = true;
  other->convertToCod();
  vtest::drainEvents();
  EXPECT_TRUE(ports.repo->converts.calls.empty());
}

TEST_F(AssignSheet, AFailedLoadShowsItsMessageOnlyWithNoDriversListed)
{
  auto sheet = open({});
  // Answers the request made on opening, which is index 0. The retry makes index 1 and the search
  // index 2.
  ports.repo->drivers.answer(0, refusal(500, "server_error", "Drivers are down"));
  EXPECT_EQ(sheet->listPhase(), QStringLiteral("failure"));
  EXPECT_EQ(sheet->listMessage(), QStringLiteral("Drivers are down"));
  EXPECT_EQ(sheet->paymentBox(), QString()) << "a failed load is no refusal";
  sheet->retry();
  listDrivers();
  sheet->search(QStringLiteral(" Kha "));
  ASSERT_EQ(ports.repo->drivers.calls.size(), 3u);
  EXPECT_EQ(ports.repo->drivers.calls[2].asked, QStringLiteral(" Kha ")) << "as typed";
  ports.repo->drivers.answer(2, refusal(500, "server_error", "Drivers are down"));
  // The same failure as the first one, but drivers are listed now. They stay in view, where the
  // first failure had an empty list and showed its message.
  EXPECT_EQ(sheet->listPhase(), QStringLiteral("list")) << "the list shown stays";
}

}  // namespace
