// The receipt print service over a fake printer on 127.0.0.1: copies and the
// kitchen display, the ledger's skip of automatic prints, the queue when the
// printer is off (and the print when it is back), the notices and their
// quiet times, a receipt cut off mid-print, the no-printer hint, refund
// slips at the currency's decimals, and payment status labels. The
// incoming-order print: once per order, only when the settings ask, and
// never for an order not (yet) in the orders list.
#include "features/printing/receipts/receipt_print_service.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtCore/QMap>
#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/data/models/place_order.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/receipts/incoming_order_print_service.h"
#include "features/printing/receipts/receipt_composer.h"
#include "receipt_printing_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// Supplies no session, logo, link or card lines and a fixed time, so the receipts here depend on
// the data each test passes in.
class PrintSvcComposerSources final : public ReceiptComposerSources {
 public:
  std::optional<LoginModel> session() override { return std::nullopt; }
  std::optional<QString> preferredBranchId() override { return std::nullopt; }
  QCoro::Task<std::optional<QByteArray>> loadLogo() override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> receiptLink(QString) override { co_return std::nullopt; }
  std::vector<ReceiptCardLine> cardLines(const QString&, bool, const std::vector<vel::CardPayment>&) override { return {}; }
  QString publicSiteAddress() override { return QStringLiteral("https://velmora.example"); }
  QDateTime now() override { return QDateTime(QDate(2026, 3, 1), QTime(20, 30), Qt::UTC); }
};

// The back end's printer settings, never asked over the network here.
class PrintSvcRemote final : public PrinterSettingsRemoteDataSource {
 public:
  using PrinterSettingsRemoteDataSource::PrinterSettingsRemoteDataSource;
  QCoro::Task<PrinterSettingsPayload> fetch() override { co_return PrinterSettingsPayload{}; }
};

// The tests change these fields while the service is in use: whether a kitchen display is present,
// how many decimals the currency has, and a count of the sounds played.
class PrintSvcPorts final : public ReceiptPrintPorts {
 public:
  bool kitchenDisplay = false;
  int sounds = 0;
  int decimals = 2;
  bool kitchenDisplayPresent() override { return kitchenDisplay; }
  void playInvoicePrinted() override { ++sounds; }
  QString currencyCode() override { return QStringLiteral("SAR"); }
  int currencyDecimals() override { return decimals; }
};

class ReceiptPrintServiceTest : public vtest::ReceiptPrintingFixture {
 protected:
  void SetUp() override
  {
    ReceiptPrintingFixture::SetUp();
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    // The till's own notice host, as the root view holds it.
    window = std::make_unique<QQuickWindow>();
    // The window's content item is the parent and owns this item, so the raw pointer stays valid
    // as long as the window does.
    hostItem = new QQuickItem(window->contentItem());
    host.setHostItem(hostItem);
    // Tests pass nullptr where showQueuedNotice() and its like take a place to show the notice,
    // and the notice still turns up in this host.
    host.setGlobal(true);
  }
  void TearDown() override
  {
    // The service is built on the fixture's queue and ledger, so it must be gone before the base
    // class cleans up.
    svc.reset();
    ReceiptPrintingFixture::TearDown();
  }
  // Builds the service on first use and returns the same one afterwards. A test can therefore
  // arrange the printer, prefs and ports first, and state such as quiet times lasts for the whole
  // test.
  ReceiptPrintService& service()
  {
    if (!svc)
      svc = std::make_unique<ReceiptPrintService>(ReceiptPrintParts{prefs, sharedService(), settings,
                                                                    queue(), ledger, printed, composer, ports});
    return *svc;
  }
  // The smallest useful receipt: one tea at 3, with subtotal and grand total to match and no VAT.
  static ReceiptData receipt(const char* orderNo)
  {
    ReceiptData d;
    d.storeName = QStringLiteral("Velmora Cafe");
    d.orderNo = QString::fromLatin1(orderNo);
    d.currency = QStringLiteral("SAR");
    ReceiptLine line;
    line.name = QStringLiteral("Tea");
    line.quantity = 1;
    line.unitPrice = Decimal(3);
    line.lineTotal = Decimal(3);
    d.lines.push_back(line);
    d.subtotal = d.grandTotal = Decimal(3);
    return d;
  }
  // Leaves out the QR code and sets the number of copies. The other settings keep their defaults.
  static ReceiptSettings plain(int copies = 1)
  {
    ReceiptSettings s;
    s.qrMode = ReceiptQrMode::none;
    s.copies = copies;
    return s;
  }
  // Starts a print without waiting for it, so a test can act while it runs. The key serves as both
  // order number and job key. The pointer is captured as it is, so pass a string literal.
  vtest::StartedPtr<void> print(bool autoPrint, const char* key, int copies = 1)
  {
    return vtest::start([this, autoPrint, key, copies] {
      return service().printReceipt(autoPrint, false, receipt(key), plain(copies), QString::fromLatin1(key));
    });
  }
  // With the printer off every connect fails at once; the ledger's back-off
  // waits run on the fake clock.
  bool finishWhileOff(const vtest::StartedPtr<void>& run)
  {
    // Gives the run up to 40 rounds of 100 ms real time, moving the fake clock on by 1 s after
    // each. That is at most about 4 s of waiting for 40 s of back-off. The result is false if the
    // run is still not done.
    for (int i = 0; i < 40 && !run->done; ++i)
      if (!vtest::waitUntil([&] { return run->done; }, std::chrono::milliseconds(100))) clock->advance(1000);
    return run->done;
  }
  // Counts the cut command in everything the printer has received since the test began, over all
  // connections. The number only grows, so compare it with an earlier count when a test prints
  // more than once.
  int cuts() const { return int(printer.allBytes().count(QByteArray("\x1D\x56\x30", 3))); }
  // Matches the whole text of a notice that is on screen now. A dismissed notice no longer counts.
  bool noticeShown(const QString& text) const
  {
    for (const NoticeData& n : host.shown())
      if (n.text == text) return true;
    return false;
  }
  // A paid dine-in order as the back end would send it, with a total of 3 and no items.
  static Data placed(const char* id)
  {
    return Data::fromJson(Json{{"id", id}, {"order_number", 17}, {"order_type", "dine_in"}, {"payment_status", "paid"},
                               {"total", "3"}, {"items", Json::array()}});
  }

  // Declared ahead of the other members so that the fake clock is in place before they are built
  // and is destroyed after them.
  std::unique_ptr<FakeClock> clock = std::make_unique<FakeClock>();
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* hostItem = nullptr;
  AppNoticeHostState host;
  HttpHelper http{prefs};  // never started: the settings are never fetched here
  // Uses http, so it has to stay below it in the declaration order.
  ReceiptSettingsStore settings{prefs, sharedService(), std::make_shared<PrintSvcRemote>(http)};
  PrintedIncomingOrders printed;
  std::shared_ptr<ReceiptComposer> composer =
      std::make_shared<ReceiptComposer>(std::make_shared<PrintSvcComposerSources>());
  // Shared with the service, which lets a test change the ports after the service has been built.
  std::shared_ptr<PrintSvcPorts> ports = std::make_shared<PrintSvcPorts>();
  std::unique_ptr<ReceiptPrintService> svc;
};

TEST_F(ReceiptPrintServiceTest, AKitchenDisplayTakesOneCopyAwayButNeverTheLast)
{
  useFakePrinter();
  const struct {
    int setting;
    bool kitchenDisplay;
    int printed;
  } cases[] = {{2, true, 1}, {2, false, 2}, {0, false, 1}, {1, true, 1}, {3, true, 2}};
  int before = 0;
  for (const auto& c : cases) {
    ports->kitchenDisplay = c.kitchenDisplay;
    const auto run = print(false, "", c.setting);
    ASSERT_TRUE(vtest::finish(run, std::chrono::seconds(30)));
    ASSERT_FALSE(run->error) << printFailureText(run->error).toStdString();
    // Cuts add up over the rows, so the count is taken from the previous total: 1, 3, 4, 5 and 7
    // after the five cases. It waits because the last bytes can arrive after the print call has
    // returned.
    ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == before + c.printed; }))
        << c.setting << (c.kitchenDisplay ? " with" : " without") << " a kitchen display: " << cuts() - before;
    before = cuts();
  }
}

TEST_F(ReceiptPrintServiceTest, AnAutomaticPrintSkipsAKnownOrderWhileTheCashiersReprintPrintsAgain)
{
  useFakePrinter();
  // Plants the ledger entry before the first print, as if the order had been printed in an earlier
  // run.
  prefs.putString(PrintJobLedger::kPrefKey, QStringLiteral(R"({"order-1":"printed"})"));
  const auto skipped = print(true, "order-1");
  ASSERT_TRUE(vtest::finish(skipped, std::chrono::seconds(30)));
  EXPECT_FALSE(skipped->error);
  // The skip comes before the printer is contacted: there is no connection, sound or notice, and
  // the skipped print does not count as an error.
  EXPECT_EQ(printer.connections(), 0);
  EXPECT_EQ(ports->sounds, 0);
  EXPECT_TRUE(host.shown().isEmpty());

  // The same key with autoPrint false: the ledger entry does not hold back a print the cashier
  // asks for.
  const auto reprint = print(false, "order-1");
  ASSERT_TRUE(vtest::finish(reprint, std::chrono::seconds(30)));
  EXPECT_FALSE(reprint->error);
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }));
  EXPECT_EQ(ports->sounds, 1);
  EXPECT_EQ(ledger.stateOf(QStringLiteral("order-1")), PrintJobState::printed);
}

TEST_F(ReceiptPrintServiceTest, WithThePrinterOffAReceiptIsQueuedAndPrintsWhenItIsBack)
{
  useFakePrinter();
  // Set up first and switched off afterwards: the till knows a printer, but it does not answer.
  // With no printer set up at all, another path would be under test.
  printer.goDown();
  const auto manual = print(false, "order-7");
  ASSERT_TRUE(finishWhileOff(manual));
  // Being queued is reported as an exception that carries the job key, so the caller can tell it
  // from a print that went through.
  const auto queued = manual->errorAs<PrintQueuedException>();
  ASSERT_TRUE(queued) << printFailureText(manual->error).toStdString();
  EXPECT_EQ(queued->key(), QStringLiteral("order-7"));
  const auto automatic = print(true, "order-8");
  ASSERT_TRUE(finishWhileOff(automatic));
  ASSERT_TRUE(automatic->threw<PrintQueuedException>());
  ASSERT_EQ(queue().jobs().size(), 2);
  EXPECT_TRUE(queue().jobs()[0].force) << "asked for by the cashier";
  // The automatic job is stored without force, which keeps the difference between the two kinds of
  // print while they wait.
  EXPECT_FALSE(queue().jobs()[1].force);
  EXPECT_EQ(queue().jobs()[0].label, QStringLiteral("order-7"));
  EXPECT_FALSE(ledger.stateOf(QStringLiteral("order-7"))) << "nothing was sent";
  EXPECT_EQ(ports->sounds, 0);

  ASSERT_TRUE(printer.comeUp());
  // Moves the clock by the first retry delay, which is enough for the queue to try again now that
  // the printer answers.
  clock->advance(PendingPrintQueue::kRetryMs[0]);
  ASSERT_TRUE(vtest::waitUntil([&] { return queue().jobs().isEmpty(); }, std::chrono::seconds(30)));
  // Two jobs with one copy each make two cuts, so neither receipt was lost or printed twice.
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 2; }));
  // The ledger says printed once the job has left the stored list.
  EXPECT_TRUE(vtest::waitUntil([&] {
    return ledger.stateOf(QStringLiteral("order-7")) == PrintJobState::printed &&
           ledger.stateOf(QStringLiteral("order-8")) == PrintJobState::printed;
  }));
  EXPECT_TRUE(pdfFiles().isEmpty());
}

TEST_F(ReceiptPrintServiceTest, AReceiptThatPrintsOnceThePrinterIsBackTakesTheQueuedOnesWithItAtOnce)
{
  useFakePrinter();
  printer.goDown();
  const auto queued = print(true, "order-7");
  ASSERT_TRUE(finishWhileOff(queued));
  ASSERT_TRUE(queued->threw<PrintQueuedException>());
  ASSERT_EQ(queue().jobs().size(), 1);

  // The clock stands still: nothing but the printer answering again may
  // send the waiting job.
  ASSERT_TRUE(printer.comeUp());
  // A print that succeeds is the trigger here. The retry timer cannot fire, as the fake clock is
  // not moved after the printer comes up.
  const auto fresh = print(false, "order-9");
  ASSERT_TRUE(vtest::finish(fresh, std::chrono::seconds(30)));
  ASSERT_FALSE(fresh->error) << printFailureText(fresh->error).toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return queue().jobs().isEmpty(); }, std::chrono::seconds(30)));
  // One cut for the fresh receipt and one for the queued one.
  EXPECT_TRUE(vtest::waitUntil([&] { return cuts() == 2; }));
  EXPECT_TRUE(vtest::waitUntil([&] { return ledger.stateOf(QStringLiteral("order-7")) == PrintJobState::printed; }));
}

TEST_F(ReceiptPrintServiceTest, TheQueuedNoticeOffersPrintAgainAndAutomaticOnesKeepQuietForThreeMinutes)
{
  const QString text = QStringLiteral("The receipt will print as soon as the printer is back");
  // The second argument says whether the print was automatic. This first notice starts the quiet
  // time of 180 s.
  service().showQueuedNotice(nullptr, true);
  ASSERT_TRUE(noticeShown(text));
  EXPECT_EQ(host.shown().front().actionLabel, QStringLiteral("Print again"));
  EXPECT_EQ(host.shown().front().icon, QStringLiteral("print_disabled"));
  // Without this, noticeShown() would find the old notice again and the next check would prove
  // nothing.
  host.dismiss();
  clock->advance(60'000);
  service().showQueuedNotice(nullptr, true);
  EXPECT_FALSE(noticeShown(text)) << "a second automatic one within 180 s";
  service().showQueuedNotice(nullptr, false);
  EXPECT_TRUE(noticeShown(text)) << "the cashier's own, every time";
  host.dismiss();
  // It is now 239 s since the first notice but 179 s since the cashier's own, so the quiet time
  // runs from the latest notice shown.
  clock->advance(179'000);
  service().showQueuedNotice(nullptr, true);
  EXPECT_FALSE(noticeShown(text)) << "the manual one held the automatic ones back too";
  // Exactly 180 s after the last notice, an automatic one may show again.
  clock->advance(1'000);
  service().showQueuedNotice(nullptr, true);
  EXPECT_TRUE(noticeShown(text));
}

TEST_F(ReceiptPrintServiceTest, AnAutomaticReceiptCutOffMidPrintIsNotQueuedAndSaysReprintFromOrders)
{
  useFakePrinter();
  // The connection breaks after 200 bytes, when part of the receipt may already be on paper.
  // Queueing it could then print a second copy.
  printer.resetAfter(200);
  const auto run = vtest::start([this] {
    return service().printOrderDirectAuto(Decimal(0), nullptr, placed("order-5"), Decimal(3), QStringLiteral("Cash"));
  });
  ASSERT_TRUE(vtest::finish(run, std::chrono::seconds(30)));
  ASSERT_TRUE(vtest::waitUntil(
      [&] { return noticeShown(QStringLiteral("The printer stopped mid-receipt — reprint it from Orders if it did not finish")); }));
  EXPECT_TRUE(queue().jobs().isEmpty());
  // Neither printed nor unknown: the ledger records that the outcome could not be told.
  EXPECT_EQ(ledger.stateOf(QStringLiteral("order-5")), PrintJobState::uncertain);
}

// No fake printer is set up here, which is what turns the connection failure into a hint about the
// settings.
TEST_F(ReceiptPrintServiceTest, WithNoPrinterEverSetUpTheHintShowsOncePerRun)
{
  const QString hint = QStringLiteral("No printer connected — set it up from Settings");
  const auto failure = std::make_exception_ptr(PrinterException(PrinterErrorCode::connectionFailed, QStringLiteral("x")));
  vtest::resultOf([&] { return service().showAutoPrintFailure(nullptr, failure); });
  EXPECT_TRUE(noticeShown(hint));
  host.dismiss();
  vtest::resultOf([&] { return service().showAutoPrintFailure(nullptr, failure); });
  // The second failure shows no notice whatsoever, neither the hint nor another text in its place.
  EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(ReceiptPrintServiceTest, TheCashiersPrintSaysWhatCameOfIt)
{
  useFakePrinter();
  auto run = vtest::start([this] {
    return service().printOrderFromListSafe(nullptr, Orders::fromJson(Json{{"id", "order-3"}, {"payment_status", "paid"}}),
                                            QStringLiteral(" Cash "));
  });
  // Checked right after the start, with no waiting in between: the notice must be up before the
  // print first gives way to the event loop.
  ASSERT_TRUE(noticeShown(QStringLiteral("Printing receipt…")));
  // Marking the order early keeps an incoming-order event that arrives during the print from
  // printing it again.
  EXPECT_TRUE(printed.contains(QStringLiteral("order-3"))) << "marked before it prints";
  ASSERT_TRUE(vtest::finish(run, std::chrono::seconds(30)));
  EXPECT_TRUE(noticeShown(QStringLiteral("Print sent successfully")));
  // The progress notice must have gone by the time the result is shown.
  EXPECT_FALSE(noticeShown(QStringLiteral("Printing receipt…")));
  EXPECT_EQ(cuts(), 1);

  host.dismiss();
  printer.goDown();
  run = vtest::start([this] {
    return service().printOrderFromListSafe(nullptr, Orders::fromJson(Json{{"id", "order-4"}}), std::nullopt);
  });
  // The printer is down, so the retries need the fake clock moved for them, which finishWhileOff()
  // does.
  ASSERT_TRUE(finishWhileOff(run));
  EXPECT_FALSE(run->error) << "nothing leaves the guard";
  EXPECT_TRUE(noticeShown(QStringLiteral("The receipt will print as soon as the printer is back")));
  EXPECT_EQ(queue().jobs().size(), 1);
}

// The refund slip prints amounts with the store currency's decimals.
TEST_F(ReceiptPrintServiceTest, RefundSlipRows)
{
  // The 250 ms are there to show that the slip drops them: the time row reads 20:30:15.
  const QDateTime at = QDateTime(QDate(2026, 3, 1), QTime(20, 30, 15, 250)).toLocalTime();
  const auto rows = [&](std::optional<std::vector<RefundedLine>> lines, std::optional<QString> method, int decimals) {
    return ReceiptPrintService::refundRows(QStringLiteral(" Mona "), false, lines, method, QStringLiteral("042"),
                                           *Decimal::parse("12.5"), at, decimals);
  };
  using Row = ZReportPdfRenderer::Row;
  // With two decimals, 7 becomes "7.00" and 12.5 becomes "12.50". The method "CASH" is matched
  // regardless of case and shown as "Cash", while the cashier's name keeps its spaces.
  const std::vector<Row> full = rows(std::vector<RefundedLine>{{Decimal(7), QStringLiteral("Tea")}}, QStringLiteral("CASH"), 2);
  EXPECT_EQ(full, (std::vector<Row>{{"Order No.", QString("042")},
                                    {"Refunded Items", std::nullopt},
                                    {"Tea", QString("7.00")},
                                    {"Refunded Amount", QString("12.50")},
                                    {"Method", QString("Cash")},
                                    {"Time", at.toString("yyyy-MM-dd HH:mm:ss")},
                                    {"Cashier", QString(" Mona ")}}));
  // An empty list of lines removes the heading as well, which leaves order number, amount, time
  // and cashier. With three decimals, 12.5 becomes "12.500".
  const std::vector<Row> bare = rows(std::vector<RefundedLine>{}, std::nullopt, 3);
  EXPECT_EQ(bare.size(), 4u) << "no items heading without lines, no method";
  EXPECT_EQ(bare[1], Row("Refunded Amount", QString("12.500")));
  EXPECT_EQ(bare[2].first, QString("Time"));
  // A method that is not known is returned as it came, while a known one is trimmed and
  // translated.
  EXPECT_EQ(ReceiptPrintService::refundMethodLabel(QStringLiteral("Voucher"), false), QStringLiteral("Voucher"));
  EXPECT_EQ(ReceiptPrintService::refundMethodLabel(QStringLiteral(" Split "), true), QStringLiteral("مقسّم"));
}

TEST_F(ReceiptPrintServiceTest, ARefundPrintsOnceWithoutLedgerOrQueue)
{
  useFakePrinter();
  // A currency with three decimals, set before the service is first used.
  ports->decimals = 3;
  vtest::resultOf([this] {
    return service().printRefundReceipt(QStringLiteral("Mona"), false, std::nullopt, QStringLiteral("cash"),
                                        QStringLiteral("042"), *Decimal::parse("12.5"), Clock::now());
  });
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }));
  EXPECT_EQ(ledger.unresolvedCount(), 0);
  // The ledger's pref does not exist afterwards, so the refund did not write even an empty record.
  EXPECT_FALSE(prefs.getDataString(PrintJobLedger::kPrefKey).has_value());
}

TEST_F(ReceiptPrintServiceTest, PaymentStatusLabels)
{
  const struct {
    const char* status;
    bool arabic;
    std::optional<QString> label;
  } cases[] = {{"paid", false, QString("Paid")},
               {" paid ", true, QString("مدفوع")},
               {"partially_refunded", false, QString("Partially refunded")},
               {"pending", true, QString("قيد الانتظار")},
               {"in_review", false, QString("In_review")},
               {"  ", false, std::nullopt}};
  for (const auto& c : cases)
    EXPECT_EQ(ReceiptPrintService::paymentStatusLabel(QString::fromUtf8(c.status), c.arabic), c.label) << c.status;
  EXPECT_EQ(ReceiptPrintService::paymentStatusLabel(std::nullopt, false), std::nullopt);
}

// The orders list as the incoming-order print reads it; a held lookup
// waits until the test releases it.
class IncomingLookupFake final : public OrdersListLookup {
 public:
  QMap<QString, Orders> orders;
  // Counts the lookups begun, whether or not they find an order. Tests read it to prove that an
  // event stopped before it got as far as the list.
  int asked = 0;
  bool hold = false;
  AsyncNotifier release;
  // The id is taken by value because the coroutine can suspend below, and a reference might not
  // outlive the wait.
  QCoro::Task<std::optional<Orders>> find(QString orderId) override
  {
    // Counted before the wait, so a held lookup is already visible to the test.
    ++asked;
    if (hold) co_await qCoro(&release, &AsyncNotifier::fired);
    // Looked up after the release: an order added to the map during the wait is found.
    if (!orders.contains(orderId)) co_return std::nullopt;
    co_return std::optional<Orders>(orders.value(orderId));
  }
};

// Adds the incoming-order service on top of the print service fixture, with a working printer for
// each test.
class IncomingOrderPrintTest : public ReceiptPrintServiceTest {
 protected:
  void SetUp() override
  {
    ReceiptPrintServiceTest::SetUp();
    useFakePrinter();
  }
  // Writes to the settings store because the incoming-order service reads its settings there,
  // whereas print() hands them over directly. It loads first, so the other settings are kept.
  void autoPrint(bool on)
  {
    ReceiptSettings s = settings.load(false);
    s.autoPrintIncomingOrders = on;
    s.qrMode = ReceiptQrMode::none;
    settings.save(s);
  }
  // Built on first use and then kept, so that events in one test meet the same service and its
  // memory of lookups under way.
  IncomingOrderPrintService& incoming()
  {
    if (!incoming_) incoming_ = std::make_unique<IncomingOrderPrintService>(settings, printed, service(), lookup);
    return *incoming_;
  }
  // Delivers one new-order event and waits until it has been dealt with. A test that needs two
  // events at once starts them itself.
  void arrive(const char* id) { vtest::resultOf([&] { return incoming().printIfNew(nullptr, QString::fromLatin1(id)); }); }
  static Orders listed(const char* id)
  {
    return Orders::fromJson(Json{{"id", id}, {"order_number", 21}, {"order_type", "delivery"}, {"status", "placed"},
                                 {"total_price", "3"}, {"items", Json::array()}});
  }

  std::shared_ptr<IncomingLookupFake> lookup = std::make_shared<IncomingLookupFake>();
  std::unique_ptr<IncomingOrderPrintService> incoming_;
};

TEST_F(IncomingOrderPrintTest, PrintsEachIncomingOrderOnceWhenTheSettingsAsk)
{
  lookup->orders.insert(QStringLiteral("on-1"), listed("on-1"));
  autoPrint(false);
  arrive("on-1");
  // The setting is checked before the list is asked, so a switched-off till makes no lookup.
  EXPECT_EQ(lookup->asked, 0);
  EXPECT_FALSE(printed.contains(QStringLiteral("on-1"))) << "nothing marked while switched off";

  autoPrint(true);
  arrive("");
  arrive("later-1");  // not in the list yet
  // An order that could not be found stays unmarked. If it were marked here, the later event for
  // it would be ignored and it would not print.
  EXPECT_FALSE(printed.contains(QStringLiteral("later-1")));
  arrive("on-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }));
  EXPECT_TRUE(printed.contains(QStringLiteral("on-1")));
  arrive("on-1");
  // The second event for a printed order adds no cut.
  EXPECT_EQ(cuts(), 1);

  // The order that was not there prints once it is.
  lookup->orders.insert(QStringLiteral("later-1"), listed("later-1"));
  arrive("later-1");
  EXPECT_TRUE(vtest::waitUntil([&] { return cuts() == 2; }));
  // One the cashier printed by hand is not printed again by itself.
  printed.markPrinted(QStringLiteral("by-hand"));
  lookup->orders.insert(QStringLiteral("by-hand"), listed("by-hand"));
  const int asked = lookup->asked;
  arrive("by-hand");
  // The mark is checked before the lookup, so the count of lookups does not move for an order
  // printed by hand.
  EXPECT_EQ(lookup->asked, asked);
}

TEST_F(IncomingOrderPrintTest, TwoEventsForOneNewOrderPrintItOnce)
{
  autoPrint(true);
  lookup->orders.insert(QStringLiteral("twice"), listed("twice"));
  // Keeps the first event waiting inside its lookup, which leaves a gap for the second one to
  // arrive in.
  lookup->hold = true;
  const auto first = vtest::start([&] { return incoming().printIfNew(nullptr, QStringLiteral("twice")); });
  const auto second = vtest::start([&] { return incoming().printIfNew(nullptr, QStringLiteral("twice")); });
  // The second event must finish while the first is still held. If it made its own lookup, it
  // would hang on the same hold and this would time out.
  ASSERT_TRUE(vtest::finish(second));
  EXPECT_EQ(lookup->asked, 1) << "the second event stops while the first looks the order up";
  // Lets the first event go on. The signal reaches only a lookup that is already waiting, which
  // the count of 1 above confirms.
  emit lookup->release.fired();
  ASSERT_TRUE(vtest::finish(first, std::chrono::seconds(30)));
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }));
  // A third event, after the print, finds the order marked and prints nothing more.
  arrive("twice");
  EXPECT_EQ(cuts(), 1);
}

}  // namespace
}  // namespace vel
