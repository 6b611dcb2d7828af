// The orders screen's two goals, offscreen, each beside its baseline in the
// same run:
//  - a status change pushed by the fake realtime server on 127.0.0.1 until
//    the first frame that shows the card's new pill: the channel's frame
//    read and parsed, the listed order patched as the main screen's session
//    patches it, the screen's cards made again over 500 loaded orders, the
//    card's delegate updated and the window polished, synchronised and
//    drawn; beside it a bare text item's change (a property set, as a
//    signal's slot would) until the frame that shows it. Goal: a "p95_ms"
//    of 50 ms or less (Release).
//  - the first frame of the orders grid over 500 loaded orders against the
//    first frame of the same grid over none. Goal: "ratio_vs_empty" 2 or
//    less.
// The render loop is the basic one, so synchronising and drawing run on the
// thread that changed the property, and "the frame that shows it" is the
// one whose synchronisation saw the new value.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "auth_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/realtime/pusher_link.h"
#include "core/realtime/realtime_config.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "fake_backend.h"
#include "fake_realtime.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/orders/presentation/screen/orders_screen_model.h"
#include "features/sounds/pos_sound_service.h"
#include "sync_feed_routes.h"
#include "bench_main.h"
#include "bench_sounds.h"
#include "bench_orders.h"

namespace vbench_orders_screen_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

constexpr int kLoaded = 500;

Json screenBenchRow(int i)
{
  const std::string id = "ord-" + std::to_string(i);
  const std::string at = QDateTime::currentDateTimeUtc().addSecs(-60 * i).toString(Qt::ISODate).toStdString();
  return Json{{"id", id},
              {"order_number", 1000 + i},
              {"order_type", i % 3 ? "take_away" : "dine_in"},
              {"status", i % 2 ? "placed" : "preparing"},
              {"payment_status", i % 4 ? "paid" : "unpaid"},
              {"total_price", std::to_string(5 + i % 90) + ".50"},
              {"created_at", at},
              {"updated_at", at},
              {"items", Json::array({Json{{"id", id + "-1"}, {"quantity", 2}, {"product", {{"id", "1"}, {"name_en", "Tea"}}}},
                                     Json{{"id", id + "-2"}, {"quantity", 1}, {"product", {{"id", "2"}, {"name_en", "Cake"}}}}})}};
}

std::vector<Orders> screenBenchRows(int rows)
{
  std::vector<Orders> list;
  for (int i = 0; i < rows; ++i) list.push_back(Orders::fromJson(screenBenchRow(i)));
  return list;
}

class ScreenBenchKitchen final : public KitchenTicketPorts {
 public:
  QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket) override { co_return KitchenCopyOutcome::failed; }
  void markPaperPrinted(const QString&) override {}
  void showQueuedNotice() override {}
  void notice(const QString&, int) override {}
};

class ScreenBenchPorts final : public OrdersScreenPorts {
 public:
  explicit ScreenBenchPorts(HttpHelper& http) : http_(http) {}
  QString currencyCode() override { return QStringLiteral("SAR"); }
  bool kitchenScreens() override { return false; }
  bool historyScoped() override { return false; }
  bool deliveryTab() override { return false; }
  void openDetails(const Orders&) override {}
  OrderDetailsDialog* embedDetails(const Orders&, QObject*) override { return nullptr; }
  void approve(const Orders&) override {}
  void collect(const Orders&) override {}
  bool kitchenUnreachable() override { return false; }
  KitchenTicketParts kitchenTickets() override { return KitchenTicketParts{nullptr, nullptr, runs_, kitchen_}; }
  HttpHelper& http() override { return http_; }
  std::shared_ptr<VoDialogPresenter> dialogs() override { return nullptr; }
  void notice(const QString&, bool) override {}

 private:
  HttpHelper& http_;
  KitchenCopyRuns runs_;
  ScreenBenchKitchen kitchen_;
};

// The run's fake back end (for the channel's signature) and realtime server.
struct ScreenBenchPeers {
  vtest::FakeBackend backend;
  vtest::FakeRealtimeServer server;
};
ScreenBenchPeers* g_peers = nullptr;

// The orders list of `rows` loaded orders under the screen's model, and the
// realtime channel the list's orders are patched from.
struct ScreenBenchTill {
  explicit ScreenBenchTill(int rows)
  {
    prefs.initInMemory();
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "demo-token-102"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    http.init();
    RealtimeEndpoint e;
    e.scheme = QStringLiteral("ws");
    e.host = QStringLiteral("127.0.0.1");
    e.port = g_peers ? g_peers->server.port() : 0;
    e.key = g_peers ? g_peers->server.key() : QString();
    realtime = std::make_unique<RealtimeService>(prefs, http, net, std::make_shared<FixedRealtimeEndpoint>(e));
    sync = std::make_unique<SyncListener>(prefs, http, *realtime, std::make_unique<vbench::NoLinkType>());
    list = std::make_unique<OrdersListCubit>(
        OrdersListParts{std::make_shared<GetOrdersUseCase>(std::make_shared<vbench::MemoryOrdersPage>(screenBenchRows(rows))),
                        std::make_shared<vbench::NoOrderById>(), nullptr, alerts, *realtime, *sync});
    QCoro::waitFor(list->refresh());
    // What the main screen's session does with a status change.
    QObject::connect(realtime.get(), &RealtimeService::orderEvent, list.get(), [this](const OrderChangedEvent& ev) {
      if (ev.type == u"status_changed" && !ev.orderId.isEmpty() && !ev.status.isEmpty())
        list->patchOrderLocally(ev.orderId, ev.status);
    });
    ports = std::make_unique<ScreenBenchPorts>(http);
    till = std::make_unique<OrdersScreenTill>(*list, *ports);
    screen.setTill(till.get());
  }
  ~ScreenBenchTill() { screen.setTill(nullptr); }

  CacheHelper prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  vbench::BenchSounds soundParts{prefs};
  PosSoundService& sounds = soundParts.sounds;
  NewOrderAlertController alerts{sounds};
  std::unique_ptr<RealtimeService> realtime;
  std::unique_ptr<SyncListener> sync;
  std::unique_ptr<OrdersListCubit> list;
  std::unique_ptr<ScreenBenchPorts> ports;
  std::unique_ptr<OrdersScreenTill> till;
  OrdersScreenModel screen;
};

// False when `done` did not come within 10 s.
bool screenBenchSpin(const std::function<bool()>& done)
{
  QElapsedTimer waited;
  waited.start();
  QTimer wake;
  wake.start(50);
  while (!done()) {
    if (waited.elapsed() > 10'000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

QQuickItem* screenBenchFind(QQuickItem* item, const QString& name)
{
  if (!item) return nullptr;
  if (item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems())
    if (QQuickItem* found = screenBenchFind(child, name)) return found;
  return nullptr;
}

// A window holding `qml` (made after `before` set its properties), shown.
struct ScreenBenchWindow {
  ScreenBenchWindow(const QByteArray& qml, const std::function<void(QQuickItem*)>& before)
  {
    window.resize(1000, 800);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(qml, QUrl());
    top.reset(qobject_cast<QQuickItem*>(component.beginCreate(engine.rootContext())));
    if (!top) {
      error = component.errorString();
      return;
    }
    before(top.get());
    component.completeCreate();
    top->setParentItem(window.contentItem());
    top->setSize(QSizeF(1000, 800));
    window.show();
  }
  ~ScreenBenchWindow() { top.reset(); }

  QQmlEngine engine;
  QQuickWindow window;
  std::unique_ptr<QQuickItem> top;
  QString error;
};

// Milliseconds from `change` until the frame whose synchronisation found
// `shows` true; negative when none came.
double changeToFrameMs(QQuickWindow& window, const std::function<void()>& change, const std::function<bool()>& shows)
{
  bool synced = false, framed = false;
  const QMetaObject::Connection sync =
      QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [&] { synced = shows(); }, Qt::DirectConnection);
  const QMetaObject::Connection swap =
      QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = framed || synced; }, Qt::DirectConnection);
  const auto t0 = std::chrono::steady_clock::now();
  change();
  const bool ok = screenBenchSpin([&] { return framed; });
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  QObject::disconnect(sync);
  QObject::disconnect(swap);
  return ok ? ms : -1;
}

double screenBenchP95(std::vector<double> ms)
{
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.95))];
}

// The first frame's time after the window was made, once drawn.
bool screenBenchFirstFrame(ScreenBenchWindow& w)
{
  bool framed = false;
  // Let go once drawn: later frames must not reach this frame's flag.
  const QMetaObject::Connection swap =
      QObject::connect(&w.window, &QQuickWindow::frameSwapped, &w.window, [&] { framed = true; }, Qt::DirectConnection);
  const bool ok = screenBenchSpin([&] { return framed; });
  QObject::disconnect(swap);
  return ok;
}

}  // namespace

void BM_OrdersScreen_RealtimeEventToCardFrame(benchmark::State& state)
{
  if (!g_peers) {
    state.SkipWithError("the fake peers did not start");
    return;
  }
  ScreenBenchTill till(kLoaded);
  till.realtime->connectChannel();
  if (!screenBenchSpin([&] { return till.realtime->isConnected(); })) {
    state.SkipWithError("the channel did not connect");
    return;
  }
  ScreenBenchWindow w("import QtQuick\nimport Velmora\nOrdersGridView {}", [&](QQuickItem* top) {
    top->setProperty("screen", QVariant::fromValue<QObject*>(&till.screen));
  });
  if (!w.top) {
    state.SkipWithError(w.error.toStdString().c_str());
    return;
  }
  QQuickItem* card = nullptr;
  if (!screenBenchSpin([&] { return (card = screenBenchFind(w.top.get(), QStringLiteral("order-card-ord-0"))) != nullptr; })) {
    state.SkipWithError("the first card was not shown");
    return;
  }
  const QString channel = QStringLiteral("private-branch.11");
  const QString ready = translate(QStringLiteral("ordersScreen.bucket.ready"));
  const QString preparing = translate(QStringLiteral("ordersScreen.bucket.preparing"));
  std::vector<double> ms;
  bool toReady = true;
  for (auto _ : state) {
    const QString want = toReady ? ready : preparing;
    const char* status = toReady ? "ready" : "preparing";
    const double took = changeToFrameMs(
        w.window,
        [&] {
          g_peers->server.push(channel, QStringLiteral("order.changed"),
                               Json{{"type", "status_changed"}, {"order_id", "ord-0"}, {"status", status}});
        },
        [&] { return card->property("pillText").toString() == want; });
    if (took < 0) {
      state.SkipWithError("the card never showed the change");
      return;
    }
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
    toReady = !toReady;
  }
  state.counters["p95_ms"] = screenBenchP95(ms);
  till.realtime->disconnectChannel();
}

void BM_OrdersScreen_BarePropertyToFrameBaseline(benchmark::State& state)
{
  ScreenBenchWindow w("import QtQuick\nText { text: \"New\" }", [](QQuickItem*) {});
  if (!w.top || !screenBenchFirstFrame(w)) {
    state.SkipWithError("the bare window did not draw");
    return;
  }
  QQuickItem* text = w.top.get();
  std::vector<double> ms;
  bool flip = true;
  for (auto _ : state) {
    const QString want = flip ? QStringLiteral("Ready") : QStringLiteral("New");
    const double took = changeToFrameMs(
        w.window, [&] { text->setProperty("text", want); }, [&] { return text->property("text").toString() == want; });
    if (took < 0) {
      state.SkipWithError("the text never showed the change");
      return;
    }
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
    flip = !flip;
  }
  state.counters["p95_ms"] = screenBenchP95(ms);
}

// Each round makes the grid over 500 orders and over none, the two lists
// loaded before the clock starts, and times each window from its making to
// its first frame.
void BM_OrdersScreen_FirstFrame500VsEmpty(benchmark::State& state)
{
  ScreenBenchTill loaded(kLoaded);
  ScreenBenchTill empty(0);
  {
    // The grid's QML compiled once, so neither side pays for it.
    ScreenBenchWindow warm("import QtQuick\nimport Velmora\nOrdersGridView {}", [&](QQuickItem* top) {
      top->setProperty("screen", QVariant::fromValue<QObject*>(&empty.screen));
    });
    if (!warm.top || !screenBenchFirstFrame(warm)) {
      state.SkipWithError("the grid did not draw");
      return;
    }
  }
  double full = 0, bare = 0;
  for (auto _ : state) {
    double ms[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
      ScreenBenchTill& till = k == 0 ? loaded : empty;
      const auto t0 = std::chrono::steady_clock::now();
      ScreenBenchWindow w("import QtQuick\nimport Velmora\nOrdersGridView {}", [&](QQuickItem* top) {
        top->setProperty("screen", QVariant::fromValue<QObject*>(&till.screen));
      });
      if (!w.top || !screenBenchFirstFrame(w)) {
        state.SkipWithError("the grid did not draw");
        return;
      }
      ms[k] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }
    state.SetIterationTime(ms[0] / 1000.0);
    full += ms[0];
    bare += ms[1];
  }
  const double rounds = double(state.iterations());
  if (rounds > 0) {
    state.counters["empty_ms"] = bare / rounds;
    state.counters["ratio_vs_empty"] = bare > 0 ? full / bare : 0;
  }
}

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_OrdersScreen_RealtimeEventToCardFrame", BM_OrdersScreen_RealtimeEventToCardFrame)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_OrdersScreen_BarePropertyToFrameBaseline", BM_OrdersScreen_BarePropertyToFrameBaseline)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_OrdersScreen_FirstFrame500VsEmpty", BM_OrdersScreen_FirstFrame500VsEmpty)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QSG_RENDER_LOOP", "basic");
  QGuiApplication app(argc, argv);
  ScreenBenchPeers peers;
  vtest::installAuthRoutes(peers.backend);
  vtest::installSyncFeedRoutes(peers.backend);
  if (peers.backend.start() && peers.server.start()) {
    qputenv("VELMORA_API_BASE_URL", peers.backend.apiUrl().toUtf8());
    g_peers = &peers;
  }
  const int rc = vbench::runBenchmarks(argc, argv);
  g_peers = nullptr;
  return rc;
}

}  // namespace vbench_orders_screen_bench

static const bool vbench_orders_screen_bench_added =
    vbench::addProgram("orders_screen_bench", &vbench_orders_screen_bench::run);
