// A first sale as the cashier makes it, up to its paper: the pay screen's
// cash confirm of a 30-line cart, in the till as the root wires it, against
// the fake back end (which prices the order from its seed's products), until
// the receipt's cut has reached a fake printer on 127.0.0.1 — the placement,
// the drawer pulse, the kitchen ticket a store without kitchen screens
// prints by itself on the same printer, the automatic receipt the store's
// settings ask for, its composing, rendering, rasterising and sending. The
// till is the root's over the platform's parts, with the printing benches'
// stand-ins for the print queues, Bluetooth and network facts, and its
// preferences seeded (token, branch, open shift) as no start-up runs here.
// Beside it, in the same run, the same receipt's bytes (as the till sent
// them) written to the same printer over a bare socket: the transfer alone.
// Compare the two.
//
// Both figures end when the printer received the bytes that finish the
// job, stamped as they arrive; what waits for them reads them afterwards, so
// the reading is not part of the time.
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "app_root/modules/printing_module.h"
#include "app_root/till_platform.h"
#include "auth_routes.h"
#include "catalog_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "escpos_parser.h"
#include "fake_backend.h"
#include "fake_printer.h"
#include "kitchen_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/receipt_pdf_renderer.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/shift/domain/shift_guard.h"
#include "features/sounds/pos_sound_service.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "receipt_routes.h"
#include "bench_main.h"
#include "bench_till.h"
#include "bench_printer.h"

namespace vbench_first_sale_print_bench {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kSaleLines = 30;

const char* const kSaleNames[] = {"Arabic coffee", "Mint tea", "Butter croissant", "Date cake", "Fresh orange juice"};

QString saleUnitPrice(int i) { return QString::number(10 + i) + QStringLiteral(".50"); }
qint64 saleQuantity(int i) { return 1 + i % 3; }

// What the back end sells: one product for each line of the cart, priced as
// the cart prices it.
Json saleCatalog()
{
  Json products = Json::array();
  for (int i = 0; i < kSaleLines; ++i) {
    const std::string name = std::string(kSaleNames[i % 5]) + " " + std::to_string(i + 1);
    products.push_back({{"id", i + 1},
                        {"name", name},
                        {"name_en", name},
                        {"name_ar", name},
                        {"price", saleUnitPrice(i).toStdString()}});
  }
  return products;
}

// When each chunk of bytes reached the printer, stamped on arrival. A job's
// commands are read from these afterwards, so reading them costs the timed
// path nothing.
struct SaleArrival {
  int connection = 0;
  qsizetype size = 0;  // the connection's bytes up to and with this chunk
  qint64 ns = 0;
};

// Reads one connection's arrivals as commands, each once, up to its first
// cut (a raster's data may hold the cut's bytes, so no byte search).
struct SaleCutReader {
  int connection = 0;
  size_t arrivalsRead = 0;
  qsizetype parsed = 0;
  std::optional<SaleArrival> cut;
};

struct FirstSaleRun {
  vtest::FakeBackend* backend = nullptr;
  vel::CompositionRoot* root = nullptr;
  vtest::FakePrinter* printer = nullptr;
  QElapsedTimer clock;
  // Since the current sale or send began.
  std::vector<SaleArrival> arrivals;
  // The success views the till showed; each is closed at once, as the
  // cashier's "new order" would.
  int shown = 0;
  // The connections the last sale opened (its receipt, and the kitchen
  // ticket the till prints by itself without kitchen screens).
  int jobs = 0;
  // One receipt's bytes as the till sent them, for the bare send.
  QByteArray receipt;
};

FirstSaleRun& saleRun()
{
  static FirstSaleRun run;
  return run;
}

// False when `done` did not come within 30 s. It sleeps until the next
// event (a busy loop would take a core from the till), so `done` only looks.
bool saleSpin(const std::function<bool()>& done)
{
  QElapsedTimer waited;
  waited.start();
  QTimer wake;
  wake.start(100);
  while (!done()) {
    if (waited.elapsed() > 30'000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

void readCuts(SaleCutReader& reader)
{
  FirstSaleRun& run = saleRun();
  if (reader.cut) return;
  const QByteArray bytes = run.printer->bytes(reader.connection);
  for (; reader.arrivalsRead < run.arrivals.size() && !reader.cut; ++reader.arrivalsRead) {
    const SaleArrival& a = run.arrivals[reader.arrivalsRead];
    if (a.connection != reader.connection) continue;
    const vtest::EscPosParse parse = vtest::parseEscPos(bytes.mid(reader.parsed, a.size - reader.parsed));
    reader.parsed += parse.consumed;
    if (std::any_of(parse.items.begin(), parse.items.end(),
                    [](const vtest::EscPosItem& item) { return item.kind == vtest::EscPosItem::cut; }))
      reader.cut = a;
  }
}

void fillSaleCart()
{
  vel::OrderDetailsCubit* cart = saleRun().root->core().providers().orderDetailsCubit();
  for (int i = 0; i < kSaleLines; ++i) {
    vel::SelectOrderProductModel line;
    line.productId = QString::number(i + 1);
    line.name = QString::fromLatin1(kSaleNames[i % 5]) + u' ' + QString::number(i + 1);
    line.quantity = saleQuantity(i);
    line.initialPrice = saleUnitPrice(i);
    line.price = (*vel::Decimal::parse(saleUnitPrice(i)) * vel::Decimal(int(line.quantity))).toFixed(2);
    cart->selectOrder(line);
  }
}

// One sale from the confirm to its receipt's cut: the nanoseconds it took,
// or none when it did not come. What the till does after that (the rest of
// its paper, the success view's close, the cart's clean-up) is waited for
// before the next sale, untimed.
//
// The receipt's connection: each job of a sale (the kitchen ticket goes to
// the same printer, before or after the receipt) holds the printer service's
// one session and opens its own connection. The till's "receipt printed"
// tick follows the receipt's last write in the same turn of events, before
// a later job can reach the printer, so the newest connection the printer
// has when the tick is first seen is the receipt's.
std::optional<qint64> sellOnce()
{
  FirstSaleRun& run = saleRun();
  vel::PayScreenModel& screen = run.root->checkout().payScreen();
  vel::OrderDetailsCubit* cart = run.root->core().providers().orderDetailsCubit();
  const vel::PosSoundService& sounds = run.root->core().sounds();
  fillSaleCart();
  screen.open();
  screen.typePaid(QStringLiteral("3000"));
  const int shown = run.shown;
  const int printed = sounds.invoicePrintedPlayed();
  const int from = run.printer->connections();
  run.arrivals.clear();
  std::optional<SaleCutReader> receipt;
  const qint64 start = run.clock.nsecsElapsed();
  screen.submitCash();
  const bool came = saleSpin([&] {
    if (!receipt && sounds.invoicePrintedPlayed() > printed)
      receipt = SaleCutReader{run.printer->connections() - 1};
    if (receipt) readCuts(*receipt);
    return receipt && receipt->cut;
  });
  if (!came || receipt->connection < from) return std::nullopt;
  // The kitchen ticket, when the till claimed one for this sale, is done
  // once its paper is reported.
  const Json& placed = run.backend->seed()["orders"].back();
  const QString clientId = QString::fromStdString(placed.value("client_order_id", std::string()));
  const QString paperNote = QStringLiteral("/api/store/kitchen/order/") +
                            QString::fromStdString(placed.value("id", std::string())) + QStringLiteral("/paper-printed");
  const bool ticket = run.root->printing().kitchenAutoTicket()->claimed().contains(clientId);
  const bool settled = saleSpin([&] {
    return run.shown > shown && cart->lineCount() == 0 && (!ticket || !run.backend->requestsTo(paperNote).isEmpty());
  });
  if (!settled) return std::nullopt;
  run.jobs = run.printer->connections() - from;
  run.receipt = run.printer->bytes(receipt->connection).left(receipt->parsed);
  return receipt->cut->ns - start;
}

double p95Of(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

void BM_FirstSale_CashConfirmToReceiptCut30Lines(benchmark::State& state)
{
  std::vector<double> times;
  for (auto _ : state) {
    const std::optional<qint64> ns = sellOnce();
    if (!ns) {
      state.SkipWithError("the receipt did not reach the printer");
      break;
    }
    state.SetIterationTime(double(*ns) / 1e9);
    times.push_back(double(*ns) / 1e6);
  }
  state.counters["p95_ms"] = p95Of(times);
  state.counters["bytes"] = double(saleRun().receipt.size());
  state.counters["jobs"] = saleRun().jobs;
}

void BM_FirstSale_BareSendOfTheReceipt(benchmark::State& state)
{
  FirstSaleRun& run = saleRun();
  const QByteArray payload = run.receipt;
  if (payload.isEmpty()) {
    state.SkipWithError("no receipt to send");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    run.arrivals.clear();
    const int connection = run.printer->connections();
    const qint64 start = run.clock.nsecsElapsed();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, run.printer->port());
    const bool connected = saleSpin([&] { return socket.state() == QAbstractSocket::ConnectedState; });
    if (connected) socket.write(payload);
    const bool sent = connected && saleSpin([&] {
      return !run.arrivals.empty() && run.arrivals.back().connection == connection &&
             run.arrivals.back().size >= payload.size();
    });
    socket.disconnectFromHost();
    saleSpin([&] { return run.printer->isClosed(connection); });
    if (!sent) {
      state.SkipWithError("the printer did not receive the receipt");
      break;
    }
    const qint64 ns = run.arrivals.back().ns - start;
    state.SetIterationTime(double(ns) / 1e9);
    times.push_back(double(ns) / 1e6);
  }
  state.counters["p95_ms"] = p95Of(times);
  state.counters["bytes"] = double(payload.size());
}

// The till's machine parts, with no system print queues, no Bluetooth and
// no network facts of this machine: the receipt goes over the LAN route only.
vel::TillPlatform salePlatform()
{
  vel::TillPlatform platform = vel::TillPlatform::native();
  platform.printSpooler = std::make_shared<vbench::NoPrintSpooler>();
  platform.osProbe = std::make_shared<vbench::NoNetworkFacts>();
  platform.bluetooth = std::make_shared<vbench::NoBluetooth>();
  return platform;
}

int saleRefused(const char* why)
{
  fprintf(stderr, "first_sale_print_bench: %s\n", why);
  return 1;
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_FirstSale_CashConfirmToReceiptCut30Lines", BM_FirstSale_CashConfirmToReceiptCut30Lines)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_FirstSale_BareSendOfTheReceipt", BM_FirstSale_BareSendOfTheReceipt)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // The program's start-up loads the receipt faces; no start-up runs here.
  vel::ReceiptPdfRenderer::ensureFonts();
  FirstSaleRun& sale = saleRun();
  sale.clock.start();

  vtest::FakeBackend backend;
  vtest::installAuthRoutes(backend);
  vtest::installCatalogRoutes(backend);
  vtest::installOrderRoutes(backend);
  vtest::installOffersRoutes(backend);
  vtest::installPrinterSettingsRoutes(backend);
  vtest::installReceiptRoutes(backend);
  vtest::installKitchenRoutes(backend);
  backend.seed()["products"] = saleCatalog();
  // The store prints a receipt by itself after every sale.
  backend.seed()["printer_settings"]["receipt"]["auto_print_on_order_create"] = true;
  if (!backend.start()) return saleRefused("the fake back end did not start");
  sale.backend = &backend;

  vtest::FakePrinter printer;
  if (!printer.start()) return saleRefused("the fake printer did not start");
  sale.printer = &printer;
  QObject::connect(&printer, &vtest::FakePrinter::bytesReceived, &printer, [&printer, &sale](int connection) {
    sale.arrivals.push_back({connection, printer.bytes(connection).size(), sale.clock.nsecsElapsed()});
  });
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  auto prefs = vbench::signedInCashierPrefs();
  auto root = std::make_unique<vel::CompositionRoot>(std::move(prefs), salePlatform());
  // No start-up runs here, so the bench starts the root's helper itself,
  // before the wiring.
  root->core().http().init();
  root->wire();
  sale.root = root.get();
  vel::PaidSuccessHost& host = root->checkout().paidSuccessHost();
  QObject::connect(&host, &vel::PaidSuccessHost::currentChanged, &host, [&host, &sale] {
    if (vel::PaidSuccessView* view = host.current()) {
      ++sale.shown;
      QMetaObject::invokeMethod(view, &vel::PaidSuccessView::newOrder, Qt::QueuedConnection);
    }
  });

  // The store's receipt settings, fetched as the till does once signed in;
  // then the printer, after the settings' pushed profiles were merged.
  bool fetched = false;
  auto fetch = [&]() -> QCoro::Task<void> {
    try {
      co_await root->printing().receiptSettings().refresh();
    } catch (...) {
    }
    fetched = true;
  };
  auto fetching = fetch();
  if (!saleSpin([&] { return fetched; }) ||
      root->printing().receiptSettings().load(false).autoPrintOnOrderCreate != true)
    return saleRefused("the store's receipt settings did not arrive");
  vbench::useLoopbackPrinter(*root->printing().printerService(), printer.port());

  // One sale first: it warms the till and gives the bare send its bytes.
  if (!sellOnce()) return saleRefused("the first sale's receipt did not reach the printer");

  const int rc = vbench::runBenchmarks(argc, argv);
  root.reset();
  sale = FirstSaleRun{};
  return rc;
}

}  // namespace vbench_first_sale_print_bench

static const bool vbench_first_sale_print_bench_added =
    vbench::addProgram("first_sale_print_bench", &vbench_first_sale_print_bench::run);
