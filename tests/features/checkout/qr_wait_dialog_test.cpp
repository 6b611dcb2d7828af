// The QR payment's wait as a state machine on a fake clock: the token and
// its countdown, the one automatic refresh at expiry, the order's total
// drifting, answers that come late, the realtime "paid" event (which only
// makes the dialog read the order), the switch to other tenders, an order
// already paid and the cashier leaving it unpaid.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include <stdexcept>

#include "core/async/async_notifier.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/network/net_status.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "features/checkout/presentation/qr_wait_dialog.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using QrWaitJson = nlohmann::ordered_json;

// Packs the order, the amount in minor units (8050 for 80.50) and the store as base64url JSON. The
// serial stands outside that payload, so two links for the same order and amount still compare
// unequal, and a test can tell which answer the dialog took.
QString qrWaitLink(const char* orderId, qint64 amt, int serial)
{
  const QrWaitJson payload = {{"type", "payment"}, {"v", 1}, {"id", orderId}, {"amt", amt}, {"store_id", 1}};
  return QStringLiteral("https://pay.test/p/") +
         QString::fromLatin1(QByteArray::fromStdString(payload.dump())
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
         QStringLiteral(".s") + QString::number(serial);
}

// Without an amount the answer has no "amount" key at all, so tests cover both a token that names
// its total and one that does not.
HttpResult qrWaitToken(const QString& link, int ttl, const char* amount = nullptr)
{
  HttpResponse r;
  r.status = 200;
  r.data = {{"data", {{"url", link.toStdString()}, {"ttl_seconds", ttl}}}};
  if (amount) r.data["data"]["amount"] = amount;
  return HttpResult(std::move(r));
}

// Builds the transport error a non-2xx answer becomes: the status and the body's "code" travel
// inside the error's response, where the dialog has to look for them.
HttpResult qrWaitRefusal(int status, const char* code)
{
  TransportError e;
  e.kind = TransportErrorKind::badResponse;
  HttpResponse r;
  r.status = status;
  r.data = {{"code", code}};
  e.response = r;
  return HttpResult(std::move(e));
}

// Judges links with the real PayLinkRule instead of a canned yes. The host and store given to it
// match what qrWaitLink writes, so a link for ord-8 is refused for ord-7 just as the rule itself
// would refuse it.
class QrWaitDisplayDouble final : public CustomerDisplayPusher {
 public:
  bool isPayLinkFor(const QString& link, const QString& orderId, std::optional<qint64> amountMinor) override
  {
    return PayLinkRule{QStringLiteral("pay.test"), QStringLiteral("1")}.accepts(link, orderId, amountMinor);
  }
  void setQr(std::optional<QString> link, Decimal amount, QString) override
  {
    // A cleared display is recorded as an empty optional. EXPECT_FALSE(shown.back()) therefore
    // means the last push took the code away, not that nothing was ever pushed.
    shown.push_back(link);
    lastAmount = amount;
  }
  std::vector<std::optional<QString>> shown;
  Decimal lastAmount;
};

// Each token request waits until the test answers it; the order is read
// from `order` at once.
class QrWaitPortsDouble final : public QrWaitPorts {
 public:
  // Held by shared_ptr because the waiting coroutine and the test's list both need it:
  // asks.clear() may drop the list's share while a request is still suspended on its notifier.
  struct Ask {
    bool forced = false;
    std::optional<HttpResult> answer;
    AsyncNotifier answered;
  };
  bool online() override { return isOnline; }
  bool arabicUi() override { return arabic; }
  // A QCoro task runs at once up to its first suspension, so the ask is listed by the time the
  // call returns. Tests can count asks right after newCode() without draining events.
  QCoro::Task<HttpResult> fetchPayToken(QString, bool forced) override
  {
    auto ask = std::make_shared<Ask>();
    ask->forced = forced;
    asks.push_back(ask);
    // Each ask has its own notifier, which lets a test answer request 1 before request 0 and so
    // stage a late answer.
    co_await qCoro(&ask->answered, &AsyncNotifier::fired);
    co_return HttpResult(*ask->answer);
  }
  QCoro::Task<std::optional<QrWaitJson>> readOrder(QString) override
  {
    // Counted before the throw, so a failed read also raises the number.
    ++reads;
    if (readFails) throw std::runtime_error("no answer");
    co_return std::optional<QrWaitJson>(order);
  }
  CustomerDisplayPusher& customerDisplay() override { return display; }

  // The answer must be stored before the signal fires, because the resumed coroutine dereferences
  // it unchecked. Draining afterwards lets the dialog finish reacting before the test's next
  // expectation. An index with no request throws from at().
  void answer(std::size_t i, HttpResult r)
  {
    asks.at(i)->answer = std::move(r);
    emit asks.at(i)->answered.fired();
    vtest::drainEvents();
  }
  // Changes only what the next readOrder returns. The dialog learns nothing until a poll or an
  // event makes it read.
  void pay(const char* method = "card")
  {
    order["payment_status"] = "paid";
    order["payment"] = {{"method", method}, {"amount", "80.50"}};
  }

  bool isOnline = true;
  bool arabic = false;
  bool readFails = false;
  int reads = 0;
  // The same 80.50 as the request's total in open(), so no drift appears unless a test changes it.
  QrWaitJson order = {{"id", "ord-7"}, {"payment_status", "pending"}, {"total_price", "80.50"}};
  std::vector<std::shared_ptr<Ask>> asks;
  QrWaitDisplayDouble display;
};

// Keeps the sheet open until the test calls close(), so the time in between can be examined. One
// notifier serves every show(), which is enough while one sheet is open at a time.
class QrWaitSplitDouble final : public SplitTenderOpener {
 public:
  QCoro::Task<SplitTenderResult> show(SplitTenderRequest request) override
  {
    requests.push_back(request);
    co_await qCoro(&closed, &AsyncNotifier::fired);
    co_return SplitTenderResult(result);
  }
  void close(SplitTenderResult r)
  {
    // Set before the signal, since show() copies the result as soon as it resumes.
    result = std::move(r);
    emit closed.fired();
    vtest::drainEvents();
  }
  std::vector<SplitTenderRequest> requests;
  SplitTenderResult result;
  AsyncNotifier closed;
};

class QrWaitDialogTest : public ::testing::Test {
 protected:
  void open(std::optional<QString> initialLink = std::nullopt)
  {
    QrWaitRequest r;
    r.orderId = QStringLiteral("ord-7");
    r.total = *Decimal::parse("80.50");
    r.currencyCode = QStringLiteral("SAR");
    r.initialLink = std::move(initialLink);
    // The new dialog is built before the old one is destroyed by the assignment. A test that opens
    // twice resets the first dialog itself, so that two never share the ports.
    dialog = std::make_unique<QrWaitDialog>(r, ports, split, realtime);
    dialog->start();
    vtest::drainEvents();
  }
  // The first token answered with a 600 s code.
  void openWithCode()
  {
    open();
    // A failed ASSERT here leaves this helper but not the calling test, which runs on.
    ASSERT_EQ(ports.asks.size(), 1u);
    ports.answer(0, qrWaitToken(link1, 600));
    ASSERT_TRUE(dialog->hasLink());
  }
  // The status is upper case on purpose: the dialog must still take it as paid. The order in the
  // ports stays as it was, so the event alone proves nothing about payment.
  void paidEvent()
  {
    OrderChangedEvent e;
    e.orderId = QStringLiteral("ord-7");
    e.paymentStatus = QStringLiteral("PAID");
    realtime.publishOrderEvent(e);
    vtest::drainEvents();
  }

  // Members are destroyed in reverse order, so the clock, the ports, the split double and the
  // realtime service outlive the dialog that is given them.
  FakeClock clock;
  QrWaitPortsDouble ports;
  QrWaitSplitDouble split;
  // A channel that never connects: the test hands it the events.
  vtest::MemoryPrefs channelPrefs;
  HttpHelper channelHttp{channelPrefs};
  NetStatus channelNet{channelHttp};
  RealtimeService realtime{channelPrefs, channelHttp, channelNet, nullptr};
  std::unique_ptr<QrWaitDialog> dialog;
  const QString link1 = qrWaitLink("ord-7", 8050, 1);
  const QString link2 = qrWaitLink("ord-7", 8050, 2);
};

TEST_F(QrWaitDialogTest, AtExpiryExactlyOneAutomaticRefreshRunsUntilANewCodeArrives)
{
  open();
  EXPECT_EQ(ports.reads, 1) << "the order is read at once";
  ASSERT_EQ(ports.asks.size(), 1u);
  EXPECT_FALSE(ports.asks[0]->forced) << "the first token is a GET";
  EXPECT_TRUE(dialog->loading());
  EXPECT_FALSE(dialog->hasLink());

  // One second above the warning's limit of 60, so a single 1 s step shows both sides of it.
  ports.answer(0, qrWaitToken(link1, 61));
  ASSERT_TRUE(dialog->hasLink());
  EXPECT_TRUE(dialog->expiryShown());
  EXPECT_EQ(dialog->expiryText(), QStringLiteral("Code expires in 1:01"));
  EXPECT_FALSE(dialog->expiryWarning()) << "61 s left is no warning yet";
  ASSERT_FALSE(ports.display.shown.empty());
  EXPECT_EQ(ports.display.shown.back(), link1) << "the customer display shows the same code";
  clock.advance(1000);
  EXPECT_TRUE(dialog->expiryWarning()) << "60 s left";
  EXPECT_EQ(dialog->expiryText(), QStringLiteral("Code expires in 1:00"));
  clock.advance(3000);
  // 1 s and 3 s have passed, 4 s in all: the poll at 3 s adds one read to the one made on opening.
  EXPECT_EQ(ports.reads, 2) << "the order is polled every 3 s";

  // 1 + 3 + 57 = 61 s, exactly the code's lifetime.
  clock.advance(57000);
  EXPECT_TRUE(dialog->expired());
  ASSERT_EQ(ports.asks.size(), 2u) << "one automatic refresh at expiry";
  EXPECT_TRUE(ports.asks[1]->forced);
  EXPECT_FALSE(ports.display.shown.back()) << "the expired code leaves the customer display";
  EXPECT_EQ(dialog->expiryText(), QStringLiteral("Code expired — getting a new one…"));

  // The refresh fails: the faded code stays with the message, and nothing
  // asks again by itself.
  ports.answer(1, qrWaitRefusal(503, "server_unavailable"));
  EXPECT_TRUE(dialog->hasLink());
  EXPECT_EQ(dialog->errorText(), QStringLiteral("Couldn't get the code. Tap «New code»."));
  EXPECT_EQ(dialog->expiryText(), QStringLiteral("Code expired"));
  EXPECT_TRUE(dialog->newCodeFilled());
  clock.advance(30000);
  EXPECT_EQ(ports.asks.size(), 2u) << "only one automatic refresh per code";

  // The cashier asks; a new code re-arms the refresh.
  dialog->newCode();
  ASSERT_EQ(ports.asks.size(), 3u);
  EXPECT_TRUE(ports.asks[2]->forced);
  ports.answer(2, qrWaitToken(link2, 300));
  EXPECT_EQ(dialog->linkText(), link2);
  EXPECT_FALSE(dialog->expiryRefreshTried());
  EXPECT_TRUE(dialog->errorText().isEmpty());
  EXPECT_EQ(ports.display.shown.back(), link2);
  // One second past the 300 s lifetime of the new code.
  clock.advance(301000);
  EXPECT_EQ(ports.asks.size(), 4u) << "the new code refreshes itself once at its own expiry";
}

TEST_F(QrWaitDialogTest, OnlyADriftAboveTheLimitAsksForANewCode)
{
  openWithCode();
  ports.order["total_price"] = "80.509";
  clock.advance(3000);
  EXPECT_EQ(ports.asks.size(), 1u) << "0.009 changes nothing";
  // The shown total must not creep to 80.509. The next read is compared with 80.50, so 80.49 is a
  // drift of 0.01 and passes the limit.
  EXPECT_EQ(dialog->total(), *Decimal::parse("80.50"));
  ports.order["total_price"] = "80.49";
  clock.advance(3000);
  ASSERT_EQ(ports.asks.size(), 2u) << "0.01 less is more than 0.009";
  EXPECT_TRUE(ports.asks[1]->forced);
  EXPECT_EQ(dialog->total(), *Decimal::parse("80.49"));
}

TEST_F(QrWaitDialogTest, ADriftedTotalIsShownAndDropsTheAnswerForTheOldOne)
{
  open();
  ASSERT_EQ(ports.asks.size(), 1u);
  // The back end's total moves while the first request still runs.
  ports.order["total_price"] = "95.00";
  clock.advance(3000);
  EXPECT_EQ(dialog->total(), Decimal(95));
  ASSERT_EQ(ports.asks.size(), 2u) << "the code must carry the new amount";
  EXPECT_TRUE(ports.asks[1]->forced);
  const QString forNinetyFive = qrWaitLink("ord-7", 9500, 3);
  ports.answer(1, qrWaitToken(forNinetyFive, 600, "95.00"));
  // Answered second although it was asked first. Taking answers in order of arrival would put the
  // 80.50 code back on screen.
  ports.answer(0, qrWaitToken(link1, 600, "80.50"));
  EXPECT_EQ(dialog->linkText(), forNinetyFive) << "the late answer for the old amount is dropped";
  EXPECT_EQ(dialog->total(), Decimal(95));
  EXPECT_EQ(ports.display.lastAmount, Decimal(95));
}

TEST_F(QrWaitDialogTest, OnlyTheLatestTokenRequestCounts)
{
  open();
  dialog->newCode();
  ASSERT_EQ(ports.asks.size(), 2u);
  ports.answer(1, qrWaitToken(link2, 600));
  ports.answer(0, qrWaitToken(link1, 600));
  EXPECT_EQ(dialog->linkText(), link2);
  EXPECT_FALSE(dialog->loading());
  // An error of a stale request changes nothing either.
  dialog->newCode();
  dialog->newCode();
  // Asks 2 and 3 come from the two newCode() calls above. The newer one is answered first, so the
  // refusal of ask 2 arrives stale.
  ports.answer(3, qrWaitToken(link1, 600));
  ports.answer(2, qrWaitRefusal(422, "QR_PAY_DISABLED"));
  EXPECT_EQ(dialog->linkText(), link1);
  EXPECT_TRUE(dialog->errorText().isEmpty());
}

TEST_F(QrWaitDialogTest, ARealtimePaidEventOnlyMakesTheDialogReadTheOrder)
{
  openWithCode();
  // Compared relative to this, so the test does not depend on how many reads opening the dialog
  // took.
  const int before = ports.reads;
  paidEvent();
  EXPECT_EQ(ports.reads, before + 1) << "the event reads the order at once";
  EXPECT_FALSE(dialog->isPaid()) << "the order still reads unpaid";
  EXPECT_FALSE(dialog->isFinished());
  OrderChangedEvent other;
  other.orderId = QStringLiteral("ord-8");
  other.paymentStatus = QStringLiteral("paid");
  realtime.publishOrderEvent(other);
  vtest::drainEvents();
  EXPECT_EQ(ports.reads, before + 1) << "another order's event is not this one's";

  ports.pay();
  paidEvent();
  ASSERT_TRUE(dialog->isFinished());
  ASSERT_TRUE(dialog->result());
  EXPECT_EQ(dialog->result()->outcome, QrWaitOutcome::paid);
  ASSERT_TRUE(dialog->result()->paidLabel);
  EXPECT_TRUE(dialog->result()->paidLabel->startsWith(QStringLiteral("QR · Card"))) << dialog->result()->paidLabel->toStdString();
  EXPECT_EQ(dialog->result()->total, *Decimal::parse("80.50"));
  EXPECT_FALSE(ports.display.shown.back()) << "the customer display's code goes with the dialog";
  const int reads = ports.reads;
  // Long enough for three polls at 3 s each.
  clock.advance(10000);
  EXPECT_EQ(ports.reads, reads) << "nothing polls once finished";
}

TEST_F(QrWaitDialogTest, APaidEventDuringTheSwitchIsIgnoredAndThePollAfterItEndsPaid)
{
  openWithCode();
  dialog->switchTender();
  ASSERT_EQ(split.requests.size(), 1u);
  EXPECT_EQ(split.requests[0].orderId, QStringLiteral("ord-7"));
  EXPECT_EQ(split.requests[0].initialMethod, QStringLiteral("cash"));
  EXPECT_EQ(split.requests[0].orderTotalOverride, *Decimal::parse("80.50"));
  EXPECT_FALSE(split.requests[0].afterPay);
  EXPECT_TRUE(dialog->switching());
  EXPECT_FALSE(dialog->newCodeEnabled());

  ports.pay("points");
  const int reads = ports.reads;
  paidEvent();
  // Two poll intervals, so both the event and the timer had a chance to read.
  clock.advance(6000);
  EXPECT_EQ(ports.reads, reads) << "no reads while the sheet is open";
  EXPECT_FALSE(dialog->isFinished());

  split.close(SplitTenderResult{});
  ASSERT_TRUE(dialog->isFinished()) << "the poll after the sheet closed unpaid finds the payment";
  EXPECT_EQ(dialog->result()->outcome, QrWaitOutcome::paid);
  EXPECT_TRUE(dialog->result()->paidLabel->startsWith(QStringLiteral("QR · Points")));
}

TEST_F(QrWaitDialogTest, SettledWithOtherTendersEndsWithTheirChange)
{
  openWithCode();
  dialog->switchTender();
  SplitTenderResult settled;
  settled.settled = true;
  settled.hasCash = true;
  settled.change = Decimal(5);
  // Empty tenders will do: only their number is checked on the way through.
  settled.tenders.resize(2);
  split.close(settled);
  ASSERT_TRUE(dialog->result());
  EXPECT_EQ(dialog->result()->outcome, QrWaitOutcome::otherTender);
  EXPECT_TRUE(dialog->result()->hasCash);
  EXPECT_EQ(dialog->result()->change, Decimal(5));
  EXPECT_EQ(dialog->result()->tenders.size(), 2u);
}

TEST_F(QrWaitDialogTest, AlreadyPaidShowsNoErrorAndEndsOnceTheOrderReadsPaid)
{
  open();
  const int reads = ports.reads;
  ports.answer(0, qrWaitRefusal(409, "ALREADY_PAID"));
  EXPECT_EQ(ports.reads, reads + 1) << "the order is read at once";
  EXPECT_TRUE(dialog->errorText().isEmpty());
  EXPECT_FALSE(dialog->loading());
  EXPECT_FALSE(dialog->isFinished()) << "it ends only when the order reads paid";
  ports.pay();
  clock.advance(3000);
  ASSERT_TRUE(dialog->isFinished());
  EXPECT_EQ(dialog->result()->outcome, QrWaitOutcome::paid);
}

TEST_F(QrWaitDialogTest, LeftUnpaidItStopsAndTheDisplayLosesTheCode)
{
  openWithCode();
  dialog->leaveUnpaid();
  ASSERT_TRUE(dialog->result());
  EXPECT_EQ(dialog->result()->outcome, QrWaitOutcome::leftUnpaid);
  EXPECT_TRUE(dialog->isClosed());
  EXPECT_FALSE(ports.display.shown.back());
  const int reads = ports.reads;
  ports.pay();
  paidEvent();
  // Past the code's 600 s as well as many polls, so a leftover expiry timer would show up as a
  // second ask.
  clock.advance(700000);
  EXPECT_EQ(ports.reads, reads);
  EXPECT_EQ(ports.asks.size(), 1u);
  EXPECT_EQ(dialog->result()->outcome, QrWaitOutcome::leftUnpaid) << "once only";
}

TEST_F(QrWaitDialogTest, AnInitialLinkShowsOnlyWhenItIsThisOrdersAndHasNoCountdown)
{
  // The leading spaces must be trimmed before the link is judged and shown.
  open(QStringLiteral("  ") + link1);
  EXPECT_EQ(dialog->linkText(), link1);
  EXPECT_FALSE(dialog->expiryShown()) << "its expiry is not known";
  ASSERT_FALSE(ports.display.shown.empty());
  EXPECT_EQ(ports.display.shown.front(), link1);
  // The first answer fails offline-like: the code stays, never refreshed by itself.
  ports.answer(0, qrWaitRefusal(429, "slow_down"));
  EXPECT_EQ(dialog->error()->code, QStringLiteral("throttled"));
  EXPECT_EQ(dialog->linkText(), link1);
  // An hour without a refresh: with no known lifetime there is no expiry to trigger one.
  clock.advance(3600000);
  EXPECT_EQ(ports.asks.size(), 1u);

  dialog.reset();
  ports.asks.clear();
  // Same amount and store as before, so the order id alone makes the rule refuse it.
  open(qrWaitLink("ord-8", 8050, 1));
  EXPECT_FALSE(dialog->hasLink()) << "another order's link is not shown";
  EXPECT_TRUE(dialog->loading());
}

TEST_F(QrWaitDialogTest, ADroppingErrorRemovesTheCodeAndAKeptOneLeavesIt)
{
  openWithCode();
  dialog->newCode();
  HttpResponse r;
  r.status = 200;
  // The url by itself fits this order and amount. The token beside it does not belong to that url,
  // and the dialog then refuses the whole answer.
  r.data = {{"data", {{"url", link2.toStdString()}, {"token", "not.this"}}}};
  ports.answer(1, HttpResult(r));
  EXPECT_EQ(dialog->error()->code, QStringLiteral("QR_MISMATCH"));
  EXPECT_EQ(dialog->linkText(), link1) << "the earlier code stays";
  EXPECT_TRUE(dialog->expiryShown());

  dialog->newCode();
  ports.answer(2, qrWaitRefusal(422, "ORDER_NOT_AWAITING_QR"));
  EXPECT_FALSE(dialog->hasLink());
  EXPECT_FALSE(dialog->expiryShown());
  EXPECT_FALSE(ports.display.shown.back());
  EXPECT_TRUE(dialog->newCodeShown()) << "the error keeps the new-code button";

  ports.isOnline = false;
  dialog->newCode();
  EXPECT_EQ(ports.asks.size(), 3u) << "offline, nothing is sent";
  EXPECT_EQ(dialog->error()->code, QStringLiteral("offline"));
}

TEST_F(QrWaitDialogTest, ATokenRequestIsGivenUpAfterTenSeconds)
{
  open();
  // Ask 0 is never answered, so the dialog's own limit has to end the wait.
  clock.advance(10000);
  ASSERT_TRUE(dialog->error());
  EXPECT_EQ(dialog->error()->code, QStringLiteral("timeout"));
  EXPECT_FALSE(dialog->loading());
  // The slow hint after 120 s.
  EXPECT_FALSE(dialog->slowShown());
  // 10 + 110 = 120 s since the start. The hint counts from opening and the timed-out request does
  // not restart it.
  clock.advance(110000);
  EXPECT_TRUE(dialog->slowShown());
}

TEST_F(QrWaitDialogTest, AFailedOrderReadIsIgnoredUntilTheNextPoll)
{
  openWithCode();
  ports.readFails = true;
  // The read throws inside the poll. The dialog must swallow that and keep its timer, or the
  // payment below would never be seen.
  clock.advance(3000);
  EXPECT_FALSE(dialog->isFinished());
  ports.readFails = false;
  ports.pay();
  clock.advance(3000);
  EXPECT_TRUE(dialog->isFinished());
}

}  // namespace
}  // namespace vel
