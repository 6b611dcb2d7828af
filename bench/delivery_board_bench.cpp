// The delivery board's goal, offscreen, beside its baseline in the same run:
// a page of 20 deliveries appended to a board of 500 shown at its end, from
// the page's answer until the frame whose synchronisation saw the new rows
// (the cards made or reused for them, as the board's list reuses them, the
// view polished, synchronised and drawn).
// Goal: "p95_ms" of 16 ms or less. Beside it the bare insert of those 20
// rows into the board's list model, no view.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <QCoroTask>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "core/i18n/app_i18n.h"
#include "features/delivery/presentation/board/delivery_board_model.h"
#include "bench_main.h"

namespace vbench_delivery_board_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

// Every third delivery, from 0 on, is pending and has a null driver; the others are assigned to
// one of four drivers. Delivery 4 is assigned to driver 500, is cash on delivery and has order
// number 1004 with a total of 4504. The uuid differs for each i, so rows never collide.
DeliveryOrder boardBenchDelivery(int i)
{
  return DeliveryOrder::fromJson(
      {{"uuid", "dlv-" + std::to_string(i)},
       {"status", i % 3 ? "assigned" : "pending_assignment"},
       {"is_cod", i % 2 == 0},
       {"dropoff_address", "King Fahd Road " + std::to_string(i) + ", Riyadh"},
       {"driver", i % 3 ? Json{{"id", 500 + i % 4}, {"name", "Khalid"}} : Json()},
       {"order", {{"id", "ord-" + std::to_string(i)}, {"order_number", std::to_string(1000 + i)}, {"total_minor", 4500 + i},
                  {"delivery_contact_name", "Noura"}, {"delivery_phone", "+966500000123"}}},
       {"created_at", "2026-01-01T09:00:00Z"}});
}

// Pages answered at once: page n holds 500 rows for the first and 20 after.
class BoardBenchRepository final : public DeliveryRepository {
 public:
  std::optional<DeliverySettings> cachedSettings() override { return std::nullopt; }
  QCoro::Task<DeliverySettingsResult> getSettings() override { co_return DeliverySettings{}; }
  QCoro::Task<Result<Paged<DeliveryOrder>>> getDeliveries(DeliveryGroup, int page, std::optional<QString>) override
  {
    // Page 1 covers deliveries 0 to 499, page 2 covers 500 to 519 and page 3 starts at 520, so
    // pages neither overlap nor leave gaps. The group and the filter are ignored.
    Paged<DeliveryOrder> p;
    const int from = page == 1 ? 0 : 500 + (page - 2) * 20;
    const int rows = page == 1 ? 500 : 20;
    for (int i = 0; i < rows; ++i) p.items.push_back(boardBenchDelivery(from + i));
    p.meta.currentPage = page;
    // Far beyond any page reached here, so the answer always says that more pages follow.
    p.meta.lastPage = 1'000'000;
    co_return p;
  }
  QCoro::Task<Result<Paged<DeliveryDriver>>> getDrivers(QString) override { co_return Paged<DeliveryDriver>{}; }
  QCoro::Task<Result<DeliveryOrder>> assignDriver(QString, qint64) override { co_return DeliveryOrder{}; }
  QCoro::Task<Result<DeliveryOfferResult>> sendOffer(QString) override { co_return DeliveryOfferResult{}; }
  QCoro::Task<Result<DeliveryOrder>> convertToCod(QString) override { co_return DeliveryOrder{}; }
  QCoro::Task<Result<HandInResult>> recordHandIn(QString, HandInRequest) override { co_return HandInResult{}; }
  QCoro::Task<Result<DeliveryReportPage>> getCodDrivers(std::optional<QString>, bool) override
  {
    co_return DeliveryReportPage{};
  }
  QCoro::Task<Result<DeliveryReportPage>> getCodDriverLedger(qint64, QString) override { co_return DeliveryReportPage{}; }
  QCoro::Task<Result<Paged<CodSettlement>>> getSettlements(std::optional<QString>, std::optional<QString>,
                                                           std::optional<qint64>) override
  {
    co_return Paged<CodSettlement>{};
  }
  QCoro::Task<Result<DeliveryReportPage>> getProfit(std::optional<QString>, std::optional<QString>) override
  {
    co_return DeliveryReportPage{};
  }
};

// Always online, and each call hands out the same repository. Since its coroutines never suspend,
// an answer is ready when the call returns and no waiting for data enters the timing.
class BoardBenchPorts final : public DeliveryScreenPorts {
 public:
  std::shared_ptr<DeliveryRepository> repository() override { return repo; }
  bool online() override { return true; }
  bool canConvertToCod() override { return true; }
  QCoro::Task<bool> confirm(ConfirmRequest) override { co_return false; }
  std::shared_ptr<DeliveryRepository> repo = std::make_shared<BoardBenchRepository>();
};

// Runs the event loop until done() holds, or gives up after 10 seconds and returns false. A
// condition already met returns true without handling any event.
bool boardBenchSpin(const std::function<bool()>& done)
{
  QElapsedTimer waited;
  waited.start();
  QTimer wake;
  // WaitForMoreEvents blocks while nothing happens; this timer wakes it every 50 ms so that the
  // time limit is still checked on a silent window.
  wake.start(50);
  while (!done()) {
    if (waited.elapsed() > 10'000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

// Takes a copy because it sorts. With 30 samples the position is 28.5, cut to index 28, which is
// the second slowest. No samples give 0.
double boardBenchP95(std::vector<double> ms)
{
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * 0.95))];
}

}  // namespace

void BM_DeliveryBoard_PageAppendedToFrame(benchmark::State& state)
{
  BoardBenchPorts ports;
  DeliveryTill till(ports);
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    // A board of 500 rows, shown at its end.
    DeliveryBoardModel board;
    board.setTill(&till);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQuickWindow window;
    window.resize(1000, 800);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Velmora\nListView { property QtObject board; spacing: 10; reuseItems: true; "
                      "delegate: DeliveryRowCard { width: 960; row: model } }",
                      QUrl());
    std::unique_ptr<QQuickItem> list(qobject_cast<QQuickItem*>(component.create()));
    if (!list) {
      state.SkipWithError(component.errorString().toStdString().c_str());
      return;
    }
    list->setProperty("model", QVariant::fromValue<QObject*>(board.cards()));
    // This sets only the visual parent; the unique_ptr still owns the list and, being declared
    // later, deletes it before the window goes.
    list->setParentItem(window.contentItem());
    list->setSize(QSizeF(1000, 800));
    window.show();
    bool framed = false;
    // A direct connection runs the lambda inside the signal. With the basic render loop chosen in
    // run() that is the GUI thread, so a plain bool is enough.
    QMetaObject::Connection first =
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; }, Qt::DirectConnection);
    if (!boardBenchSpin([&] { return framed; })) {
      state.SkipWithError("the board did not draw");
      return;
    }
    QObject::disconnect(first);
    QMetaObject::invokeMethod(list.get(), "positionViewAtEnd");
    // Moving to the end makes cards of its own. A second frame is awaited so that this work is
    // drawn before the clock starts.
    framed = false;
    first = QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { framed = true; }, Qt::DirectConnection);
    boardBenchSpin([&] { return framed; });
    QObject::disconnect(first);
    state.ResumeTiming();

    // synced is set afresh at each synchronisation and tells whether that frame saw all 520 rows,
    // 500 plus the page of 20. shown then latches at the swap of such a frame, so a frame begun
    // with the old rows does not stop the clock. The 520 must follow the repository's page sizes.
    bool synced = false, shown = false;
    const QMetaObject::Connection sync = QObject::connect(
        &window, &QQuickWindow::beforeSynchronizing, &window, [&] { synced = board.cards()->count() == 520; },
        Qt::DirectConnection);
    const QMetaObject::Connection swap = QObject::connect(
        &window, &QQuickWindow::frameSwapped, &window, [&] { shown = shown || synced; }, Qt::DirectConnection);
    const auto t0 = std::chrono::steady_clock::now();
    board.nearEnd();
    // The new rows land below the visible part; without this move their cards might not be needed,
    // and the frame would show nothing of the page.
    QMetaObject::invokeMethod(list.get(), "positionViewAtEnd");
    const bool ok = boardBenchSpin([&] { return shown; });
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    // The lambdas refer to locals that die before the window does, so they are cut off before the
    // scope ends.
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    if (!ok) {
      state.SkipWithError("the page was never drawn");
      return;
    }
    // The library expects seconds: 16 ms is passed as 0.016.
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
  }
  state.counters["p95_ms"] = boardBenchP95(ms);
}

// The same 520 deliveries, turned into rows beforehand and split at 500, so neither parsing nor
// row building is timed.
void BM_DeliveryBoard_BareInsertBaseline(benchmark::State& state)
{
  std::vector<DeliveryCardRow> first, next;
  for (int i = 0; i < 520; ++i) (i < 500 ? first : next).push_back(DeliveryCardRow::of(boardBenchDelivery(i)));
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    ListModel<DeliveryCardRow> rows([](const DeliveryCardRow& r) { return r.key; },
                                    {{"uuid", [](const DeliveryCardRow& r) { return QVariant(r.uuid); }}});
    rows.replace(first);
    std::vector<DeliveryCardRow> all = first;
    all.insert(all.end(), next.begin(), next.end());
    state.ResumeTiming();
    const auto t0 = std::chrono::steady_clock::now();
    // The full list of 520 is handed over, not just the new tail, so the time includes whatever
    // replace() does with the 500 rows it already holds. The copy was made before the clock
    // started and is moved in.
    rows.replace(std::move(all));
    const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(took / 1000.0);
    ms.push_back(took);
  }
  state.counters["p95_ms"] = boardBenchP95(ms);
}

int run(int argc, char** argv)
{
  // The count is fixed at 30 because each iteration sets up a whole window, and it fixes the
  // number of samples behind the p95. Manual time makes the reported figure the one passed to
  // SetIterationTime.
  benchmark::RegisterBenchmark("BM_DeliveryBoard_PageAppendedToFrame", BM_DeliveryBoard_PageAppendedToFrame)
      ->UseManualTime()
      ->Iterations(30)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_DeliveryBoard_BareInsertBaseline", BM_DeliveryBoard_BareInsertBaseline)
      ->UseManualTime()
      ->Iterations(30)
      ->Unit(benchmark::kMillisecond);
  // Qt reads the platform when the application is constructed, so this has to come first. A
  // platform already set by the caller is kept, while the render loop is always forced to basic,
  // which the unguarded flags in the frame benchmark rely on.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QSG_RENDER_LOOP", "basic");
  QGuiApplication app(argc, argv);
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_delivery_board_bench

// Ties the program's name to run() during static initialisation, before main starts.
static const bool vbench_delivery_board_bench_added =
    vbench::addProgram("delivery_board_bench", &vbench_delivery_board_bench::run);
