// From the cash confirm of a placed sale to the last byte of its 30-line
// receipt at a fake printer on 127.0.0.1: the receipt print service composes,
// renders, rasterises and sends it through the printer service (ledger and
// queue included). The baseline beside it writes the same bytes to the same
// printer through a bare socket. Compare each figure with its baseline.
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <benchmark/benchmark.h>
#include <QCoroTask>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_printer.h"
#include "features/orders/data/models/place_order.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/labels/tspl_label_printer.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/receipts/receipt_composer.h"
#include "bench_main.h"
#include "bench_printer.h"

namespace vbench_receipt_print_bench {

namespace {

using Json = nlohmann::ordered_json;

// None of these answers waits on anything, so the time measured belongs to the print path rather
// than to fetching a logo or a link.
class PrintBenchSources final : public vel::ReceiptComposerSources {
 public:
  std::optional<vel::LoginModel> session() override { return std::nullopt; }
  std::optional<QString> preferredBranchId() override { return std::nullopt; }
  QCoro::Task<std::optional<QByteArray>> loadLogo() override { co_return std::nullopt; }
  QCoro::Task<std::optional<QString>> receiptLink(QString) override { co_return std::nullopt; }
  std::vector<vel::ReceiptCardLine> cardLines(const QString&, bool, const std::vector<vel::CardPayment>&) override { return {}; }
  QString publicSiteAddress() override { return QStringLiteral("https://velmora.example"); }
  QDateTime now() override { return QDateTime(QDate(2026, 3, 1), QTime(20, 30)); }
};

// The base class is built with the till's HTTP helper, but fetch is overridden to return a default
// payload, so it sends no request.
class PrintBenchRemote final : public vel::PrinterSettingsRemoteDataSource {
 public:
  using vel::PrinterSettingsRemoteDataSource::PrinterSettingsRemoteDataSource;
  QCoro::Task<vel::PrinterSettingsPayload> fetch() override { co_return vel::PrinterSettingsPayload{}; }
};

// Reports no kitchen display and plays nothing, which leaves the receipt as the only work these
// ports ask for.
class PrintBenchPorts final : public vel::ReceiptPrintPorts {
 public:
  bool kitchenDisplayPresent() override { return false; }
  void playInvoicePrinted() override {}
  QString currencyCode() override { return QStringLiteral("SAR"); }
  int currencyDecimals() override { return 2; }
};

// A placed cash sale of 30 lines, as the place-order answer gives it.
vel::Data benchSale()
{
  const char* const names[] = {"Arabic coffee", "Mint tea", "Butter croissant", "Date cake", "Fresh orange juice"};
  Json items = Json::array();
  // Names repeat every five lines but ids do not: the last line has id 9029, product id 30,
  // quantity 3 and price "39.50".
  for (int i = 0; i < 30; ++i)
    items.push_back({{"id", 9000 + i},
                     {"quantity", 1 + i % 3},
                     {"price", std::to_string(10 + i) + ".50"},
                     {"product", {{"id", i + 1}, {"name", names[i % 5]}}}});
  return vel::Data::fromJson(Json{{"id", "bench-sale"}, {"order_number", 42}, {"order_type", "dine_in"},
                                  {"payment_status", "paid"}, {"items", items}, {"total", "900"}});
}

// Runs this thread's event loop until the condition holds or 30 seconds have passed. It polls
// without sleeping, so a finished print is noticed quickly. The condition is asked once more at
// the end, and that answer is returned.
bool spinUntil(const std::function<bool()>& done)
{
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 30'000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

// Members are destroyed in reverse order, so the declaration order is part of the design: receipts
// is given the settings, queue, ledger and printed orders, stands last and therefore goes first.
// Keep a new member below whatever it is given.
struct PrintBenchTill {
  // The till's store, first: every part below is given it and must go before it.
  vel::CacheHelper prefs;
  // The till's helper, before the settings' remote it is given.
  vel::HttpHelper http{prefs};
  vtest::FakePrinter printer;
  QTemporaryDir dir;
  std::shared_ptr<vel::BluetoothPosPrinterService> service;
  vel::PrintJobLedger ledger{prefs};
  std::unique_ptr<vel::PendingPrintQueue> queue;
  std::unique_ptr<vel::ReceiptSettingsStore> settings;
  vel::PrintedIncomingOrders printed;
  std::unique_ptr<vel::ReceiptPrintService> receipts;

  PrintBenchTill()
  {
    // http and ledger have already been handed prefs by their initialisers; the parts made in this
    // body come after the store is set up.
    prefs.initInMemory();
    // The printer starts before its port is read to point the service at it.
    printer.start();
    service = vbench::benchPrinterService(prefs);
    vbench::useLoopbackPrinter(*service, printer.port());
    // The queue keeps its path inside the temporary directory, which is declared earlier and so is
    // removed only after the queue is gone. The queue, the kitchen switch and the label printer
    // all share the one printer service.
    queue = std::make_unique<vel::PendingPrintQueue>(prefs,
                                                     dir.filePath(QStringLiteral("pending_prints")), ledger, service,
                                                     std::make_shared<vel::KitchenPrinterSwitch>(
                                                         service, std::make_shared<vel::TsplLabelPrinter>(
                                                                      vel::TsplLabelPrinterParts{
                                                                          service, std::make_shared<vbench::NoBluetooth>(),
                                                                          std::make_shared<vel::WindowsPrintRouter>(
                                                                              std::make_shared<vbench::NoPrintSpooler>()),
                                                                          std::make_shared<vel::AndroidUsbPrinter>(
                                                                              std::make_shared<vel::DesktopUsbPrinterPort>())})));
    settings = std::make_unique<vel::ReceiptSettingsStore>(
        prefs, service, std::make_shared<PrintBenchRemote>(http));
    // Built last because it dereferences settings and queue, which are null until the statements
    // above have run.
    receipts = std::make_unique<vel::ReceiptPrintService>(vel::ReceiptPrintParts{
        prefs, service, *settings, *queue, ledger, printed,
        std::make_shared<vel::ReceiptComposer>(std::make_shared<PrintBenchSources>()),
        std::make_shared<PrintBenchPorts>()});
  }
  // A running total over all jobs since the printer started, so callers note it before a job and
  // subtract: 40000 before and 52000 after means 12000 bytes for that job.
  qsizetype received() const { return printer.allBytes().size(); }
};

// Made on first use and gone before the application object.
std::unique_ptr<PrintBenchTill>& benchTillSlot()
{
  // Starts out empty. Keeping the slot apart from benchTill lets run clear it without building a
  // till just to destroy it.
  static std::unique_ptr<PrintBenchTill> till;
  return till;
}

PrintBenchTill& benchTill()
{
  // Both benchmarks share this till, and it is first built inside a benchmark, when the
  // application object already exists.
  if (!benchTillSlot()) benchTillSlot() = std::make_unique<PrintBenchTill>();
  return *benchTillSlot();
}

void BM_ReceiptPrint_CashConfirmToLastByte30Lines(benchmark::State& state)
{
  // Fetched before the loop, so building the till is not timed. The till outlives this call, while
  // the list of times starts afresh each time the library calls the function.
  PrintBenchTill& till = benchTill();
  const vel::Data sale = benchSale();
  // Each print's own time, for the p95 the goal is set in.
  std::vector<double> times;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    // Marks where this receipt begins in the printer's byte stream; the wait for the cut and the
    // byte counter both depend on it.
    const qsizetype before = till.received();
    // The cashier's print: it always prints (the ledger does not skip it).
    bool done = false;
    // The coroutine reads its captures through this lambda object, so the lambda, like the flag
    // and the task, has to stay alive until the print is done.
    auto run = [&]() -> QCoro::Task<void> {
      co_await till.receipts->printOrderDirectSafe(vel::Decimal(100), nullptr, sale, vel::Decimal(1000),
                                                   QStringLiteral("Cash"));
      done = true;
    };
    auto task = run();
    // First wait for the service to finish; its return does not by itself show that the printer
    // has read everything, hence the second wait.
    spinUntil([&] { return done; });
    // The last byte: the cut of this receipt at the printer.
    spinUntil([&] { return till.printer.allBytes().mid(before).endsWith(QByteArray("\x1D\x56\x30", 3)); });
    // Nanoseconds to milliseconds: 1500000 becomes 1.5.
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
    // Assigned, not added up, so the counter shows the last receipt's size.
    state.counters["bytes"] = double(till.received() - before);
  }
  std::sort(times.begin(), times.end());
  // Rounds to the nearest rank: 20 times give 0.95 * 19 + 0.5 = 18.55, so index 18, the second
  // slowest; a single time gives index 0. The check for an empty list keeps size() - 1 from
  // wrapping round.
  if (!times.empty())
    state.counters["p95_ms"] = times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

// Prints one real receipt before the loop to capture its bytes, then times only sending them, so
// both benchmarks move the same kind of payload to the same printer.
void BM_ReceiptPrint_BareSocketBaseline(benchmark::State& state)
{
  PrintBenchTill& till = benchTill();
  // The bytes of one printed receipt, as the printer received them.
  QByteArray payload;
  {
    const qsizetype before = till.received();
    bool done = false;
    auto run = [&]() -> QCoro::Task<void> {
      co_await till.receipts->printOrderDirectSafe(vel::Decimal(100), nullptr, benchSale(), vel::Decimal(1000),
                                                   QStringLiteral("Cash"));
      done = true;
    };
    auto task = run();
    spinUntil([&] { return done; });
    // Copying before the cut has arrived could leave the payload short, and the baseline would
    // then send less than a receipt.
    spinUntil([&] { return till.printer.allBytes().mid(before).endsWith(QByteArray("\x1D\x56\x30", 3)); });
    payload = till.printer.allBytes().mid(before);
  }
  for (auto _ : state) {
    const qsizetype before = till.received();
    // A new socket for each iteration, so the cost of connecting is part of the baseline.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, till.printer.port());
    // connectToHost returns at once; the connection is made while the event loop runs.
    spinUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    socket.write(payload);
    // write only queues the bytes, so the end is judged at the printer by count: with 40000 before
    // and a payload of 12000, the wait ends at 52000.
    spinUntil([&] { return till.received() - before >= payload.size(); });
    socket.disconnectFromHost();
  }
  state.counters["bytes"] = double(payload.size());
}

}  // namespace

int run(int argc, char** argv)
{
  // Much of the work is waiting on sockets, which CPU time would miss, so wall-clock time is used
  // for the figure and for choosing the iteration count.
  benchmark::RegisterBenchmark("BM_ReceiptPrint_CashConfirmToLastByte30Lines", BM_ReceiptPrint_CashConfirmToLastByte30Lines)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark("BM_ReceiptPrint_BareSocketBaseline", BM_ReceiptPrint_BareSocketBaseline)->Unit(benchmark::kMillisecond)->UseRealTime();
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  vel::ReceiptPdfRenderer::ensureFonts();
  // The result is kept so that the till can be torn down before returning.
  const int rc = vbench::runBenchmarks(argc, argv);
  // Left to the static's own destructor, the till and its network objects would go after main,
  // when the application object on this stack frame no longer exists.
  benchTillSlot().reset();
  return rc;
}

}  // namespace vbench_receipt_print_bench

// The initialiser exists for its side effect, making the program known by name before main starts.
static const bool vbench_receipt_print_bench_added = vbench::addProgram("receipt_print_bench", &vbench_receipt_print_bench::run);
