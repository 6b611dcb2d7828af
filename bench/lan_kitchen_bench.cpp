// The kitchen screens' LAN link, in one run:
// - a signed page of 100 tickets fetched by a kept-alive screen from the
//   till's hub on 127.0.0.1 (goal: `p95_ms` at most 20), beside a bare
//   loopback round trip of the same request and answer sizes on a plain
//   QTcpServer that answers fixed bytes (`ratio_vs_bare` is what the hub
//   adds: the signature, the replay memory, the page and its JSON);
// - a cash sale placed through the main state against the fake back end
//   with the link off (placement alone), and the same with the link on,
//   until its ticket is in the log; and the ticket alone, as the placement
//   records it, for a 30-line sale into a log of 299 (goal: `p95_ms` at
//   most 5).
// Everything listens and connects on 127.0.0.1; no beacon leaves.
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "app_root/modules/home_lan_ticket.h"
#include "app_root/till_platform.h"
#include "auth_routes.h"
#include "bench_main.h"
#include "bench_till.h"
#include "catalog_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/lan_link/lan_hub.h"
#include "core/lan_link/lan_link_scope.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "offers_routes.h"
#include "order_routes.h"

namespace vbench_lan_kitchen_bench {

namespace {

using Json = nlohmann::ordered_json;

vel::CompositionRoot* g_kitchenRoot = nullptr;

double p95Of(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

bool kitchenSpin(const std::function<bool()>& done)
{
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 20'000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

class BenchLanPorts final : public vel::LanHubPorts {
 public:
  bool kitchenOn() override { return true; }
  bool online() override { return true; }
  QCoro::Task<vel::LanStatusPost> postStatus(QString, QString) override { co_return vel::LanStatusPost{true, 200}; }
};

// A kept-alive connection that sends a request and reads one answer of a
// declared length.
class KeptAlive {
 public:
  bool open(quint16 port)
  {
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    return socket.waitForConnected(2000);
  }
  // The answer's body size; -1 when none came.
  qsizetype roundTrip(const QByteArray& request)
  {
    socket.write(request);
    QByteArray got;
    qsizetype want = -1;
    qsizetype headEnd = -1;
    const bool done = kitchenSpin([&] {
      got += socket.readAll();
      if (headEnd < 0) {
        headEnd = got.indexOf("\r\n\r\n");
        if (headEnd < 0) return false;
        const qsizetype at = got.indexOf("Content-Length: ");
        want = at < 0 ? 0 : got.mid(at + 16, got.indexOf("\r\n", at) - at - 16).toLongLong();
      }
      return got.size() >= headEnd + 4 + want;
    });
    return done ? want : -1;
  }
  QTcpSocket socket;
};

vel::LanTicket benchTicket(qint64 seq, int n)
{
  vel::LanTicket t;
  t.seq = seq;
  t.clientOrderId = QStringLiteral("0c5b1f2a-1111-4222-8333-%1").arg(n, 12, 10, QLatin1Char('0'));
  t.number = QString::number(1000 + n);
  t.type = QStringLiteral("table");
  t.table = QStringLiteral("Terrace 4");
  for (int i = 0; i < 4; ++i)
    t.lines.push_back(Json{{"name", "Flat white"}, {"qty", 2}, {"modifiers", Json::array({"Oat milk", "Extra shot"})},
                           {"note", "no sugar"}});
  t.createdAt = t.updatedAt = QDateTime::currentDateTime();
  return t;
}

struct PageRig {
  std::unique_ptr<vel::CacheHelper> prefs;
  std::unique_ptr<vel::HttpHelper> http;
  std::unique_ptr<vel::KitchenSend> kitchen;
  BenchLanPorts ports;
  std::unique_ptr<vel::LanHub> hub;
  qint64 lastTs = 0;

  bool start()
  {
    prefs = std::make_unique<vel::CacheHelper>();
    prefs->initInMemory();
    prefs->putString(QStringLiteral("userdata"), QStringLiteral(R"({"user":{"store":{"id":"1"}}})")).waitForFinished();
    prefs->putString(QStringLiteral("branchId"), QStringLiteral("11")).waitForFinished();
    http = std::make_unique<vel::HttpHelper>(*prefs);
    kitchen = std::make_unique<vel::KitchenSend>(*http, *prefs);
    vel::LanLinkScope scope = vel::LanLinkScope::loopbackOnly();
    scope.httpPort = 0;
    scope.openBeacon = [](const QString&) { return std::unique_ptr<vel::LanBeaconSocket>(); };
    hub = std::make_unique<vel::LanHub>(*prefs, std::move(scope), ports, *kitchen);
    hub->startSession();
    hub->setEnabled(true);
    if (!kitchenSpin([&] { return hub->state().phase == vel::LanHubPhase::running && hub->pos(); })) return false;
    for (int n = 0; n < 100; ++n) hub->tickets().add([n](qint64 seq) { return benchTicket(seq, n); });
    return true;
  }
  QByteArray signedRequest()
  {
    const qint64 ts = std::max(QDateTime::currentMSecsSinceEpoch(), lastTs + 1);
    lastTs = ts;
    const QString path = QStringLiteral("/lan/v1/tickets?since=0");
    const QByteArray key =
        vel::LanProtocol::deriveKey(*hub->state().code, QStringLiteral("1"), QStringLiteral("11"), *hub->pos());
    const QString sig = vel::LanProtocol::sign(key, QStringLiteral("GET"), path, QString::number(ts), QString());
    return "GET " + path.toUtf8() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nx-vlm-ts: " + QByteArray::number(ts) +
           "\r\nx-vlm-sig: " + sig.toLatin1() + "\r\nx-vlm-device: bench-kds\r\n\r\n";
  }
};

PageRig* g_page = nullptr;
QByteArray g_pageAnswer;

void BM_TicketsPage100(benchmark::State& state)
{
  KeptAlive screen;
  if (!screen.open(g_page->hub->servingPort())) {
    state.SkipWithError("no connection to the hub");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const QByteArray request = g_page->signedRequest();
    const auto start = std::chrono::steady_clock::now();
    const qsizetype size = screen.roundTrip(request);
    const auto end = std::chrono::steady_clock::now();
    if (size <= 0) {
      state.SkipWithError("no page");
      break;
    }
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
    state.counters["answer_bytes"] = double(size);
  }
  state.counters["p95_ms"] = p95Of(times);
}

// The same sizes over a plain server that answers fixed bytes at once.
void BM_BareLoopbackRoundTrip(benchmark::State& state)
{
  QTcpServer server;
  if (!server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0)) {
    state.SkipWithError("cannot listen");
    return;
  }
  const QByteArray answer = "HTTP/1.1 200 OK\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
                            QByteArray::number(g_pageAnswer.size()) + "\r\n\r\n" + g_pageAnswer;
  QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
    QTcpSocket* peer = server.nextPendingConnection();
    auto pending = std::make_shared<QByteArray>();
    QObject::connect(peer, &QTcpSocket::readyRead, peer, [peer, pending, &answer] {
      *pending += peer->readAll();
      while (true) {
        const qsizetype end = pending->indexOf("\r\n\r\n");
        if (end < 0) return;
        pending->remove(0, end + 4);
        peer->write(answer);
      }
    });
  });
  KeptAlive screen;
  if (!screen.open(server.serverPort())) {
    state.SkipWithError("no connection");
    return;
  }
  std::vector<double> times;
  for (auto _ : state) {
    const QByteArray request = g_page->signedRequest();
    const auto start = std::chrono::steady_clock::now();
    const qsizetype size = screen.roundTrip(request);
    const auto end = std::chrono::steady_clock::now();
    if (size <= 0) {
      state.SkipWithError("no answer");
      break;
    }
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = p95Of(times);
}

vel::SelectedOrderModel kitchenSale(int lines)
{
  vel::SelectedOrderModel draft;
  for (int i = 0; i < lines; ++i) {
    vel::SelectOrderProductModel line;
    // The demo café's espresso, which its back end prices.
    line.productId = QStringLiteral("1");
    line.name = QStringLiteral("Espresso");
    line.initialPrice = QStringLiteral("9");
    line.price = QStringLiteral("9.0");
    line.note = QStringLiteral("line %1").arg(i);
    draft.products.push_back(line);
  }
  draft.method = QStringLiteral("cash");
  // Sent to the kitchen, as the pay screen's "Send to kitchen".
  draft.status = QStringLiteral("pending");
  return draft;
}

// One sale placed through the main state; with the link on, until its
// ticket is in the log.
void placeSales(benchmark::State& state, bool linkOn)
{
  vel::LanHub& hub = g_kitchenRoot->core().lanHub();
  hub.setEnabled(linkOn);
  vel::LayoutCubit* layout = g_kitchenRoot->core().providers().layoutCubit();
  std::vector<double> times;
  for (auto _ : state) {
    vel::SelectedOrderModel draft = kitchenSale(3);
    layout->setPaidAmount(QStringLiteral("100"));
    const qint64 before = hub.tickets().seq();
    bool done = false;
    const auto start = std::chrono::steady_clock::now();
    [](vel::LayoutCubit* l, vel::SelectedOrderModel d, bool* flag) -> QCoro::Task<void> {
      co_await l->createOrder(std::move(d));
      *flag = true;
    }(layout, std::move(draft), &done);
    if (!kitchenSpin([&] { return done; }) || (linkOn && hub.tickets().seq() == before)) {
      state.SkipWithError(linkOn ? "no ticket" : "not placed");
      break;
    }
    const auto end = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = p95Of(times);
}

void BM_PlacementAlone(benchmark::State& state) { placeSales(state, false); }
void BM_PlacementWithTicket(benchmark::State& state) { placeSales(state, true); }

// The ticket as the placement records it, for a 30-line sale into a log of
// 299 tickets (each add prunes and writes the whole log).
void BM_TicketAfterPlacement(benchmark::State& state)
{
  vel::LanHub& hub = g_kitchenRoot->core().lanHub();
  hub.setEnabled(true);
  for (int n = 0; n < 299; ++n) hub.tickets().add([n](qint64 seq) { return benchTicket(seq, 10'000 + n); });
  vel::TillLanKitchenTicket ticket(hub);
  const vel::SelectedOrderModel sale = kitchenSale(30);
  std::vector<double> times;
  // Google Benchmark runs a function more than once: each sale is new.
  static int n = 0;
  for (auto _ : state) {
    vel::SelectedOrderModel placed = sale;
    placed.clientOrderId = QStringLiteral("bench-%1").arg(++n);
    const qint64 before = hub.tickets().seq();
    const auto start = std::chrono::steady_clock::now();
    ticket.recordPlaced(placed, std::nullopt, false, QStringLiteral("900"), QStringLiteral("A-1"));
    const auto end = std::chrono::steady_clock::now();
    if (hub.tickets().seq() == before) {
      state.SkipWithError("no ticket");
      break;
    }
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = p95Of(times);
}

}  // namespace

int run(int argc, char** argv)
{
  for (const auto& [name, fn] : std::initializer_list<std::pair<const char*, void (*)(benchmark::State&)>>{
           {"BM_TicketsPage100", BM_TicketsPage100},
           {"BM_BareLoopbackRoundTrip", BM_BareLoopbackRoundTrip},
           {"BM_PlacementAlone", BM_PlacementAlone},
           {"BM_PlacementWithTicket", BM_PlacementWithTicket},
           {"BM_TicketAfterPlacement", BM_TicketAfterPlacement}})
    benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->UseManualTime();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  PageRig page;
  if (!page.start()) return 1;
  g_page = &page;
  {
    // The page's own answer, for the bare round trip's size.
    KeptAlive probe;
    if (!probe.open(page.hub->servingPort())) return 1;
    probe.socket.write(page.signedRequest());
    QByteArray got;
    kitchenSpin([&] {
      got += probe.socket.readAll();
      const qsizetype at = got.indexOf("\r\n\r\n");
      return at >= 0 && got.endsWith('}');
    });
    g_pageAnswer = got.mid(got.indexOf("\r\n\r\n") + 4);
    if (g_pageAnswer.isEmpty()) return 1;
  }

  vtest::FakeBackend backend;
  vtest::installAuthRoutes(backend);
  vtest::installCatalogRoutes(backend);
  vtest::installOrderRoutes(backend);
  vtest::installOffersRoutes(backend);
  if (!backend.start()) return 1;
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  vel::TillPlatform platform = vel::TillPlatform::native();
  // The link stays on this machine, and sends no beacon at all.
  platform.lanLink = vel::LanLinkScope::loopbackOnly();
  platform.lanLink.httpPort = 0;
  platform.lanLink.openBeacon = [](const QString&) { return std::unique_ptr<vel::LanBeaconSocket>(); };
  auto root = std::make_unique<vel::CompositionRoot>(vbench::signedInCashierPrefs(), std::move(platform));
  root->core().http().init();
  root->wire();
  g_kitchenRoot = root.get();
  root->core().lanHub().startSession();

  const int rc = vbench::runBenchmarks(argc, argv);
  root.reset();
  return rc;
}

}  // namespace vbench_lan_kitchen_bench

static const bool vbench_lan_kitchen_bench_added = vbench::addProgram("lan_kitchen_bench", &vbench_lan_kitchen_bench::run);
