// The floor's cards in the grid the floor page shows them in (FloorCardGrid
// over the page's FloorCards), 1000 x 900 offscreen, each figure timed up
// to the frame drawn after it:
// - a refresh of 300 tables with one changed, against a full reset of the
//   same list (every card made again and every row dropped and inserted);
//   goal: the refresh a tenth of the reset or less;
// - the first frame of the 300 cards, against a bare GridView of 300 plain
//   tiles of the same size; goal: twice the bare grid or less.
// Read the pairs beside each other from the same run.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <memory>
#include <vector>

#include "features/tables/presentation/floor_page_model.h"
#include "bench_main.h"

namespace vbench_floor_refresh_bench {

using namespace vel;

namespace {

constexpr int kTables = 300;
constexpr int kWidth = 1000;
constexpr int kHeight = 900;

TablesState floorState(int changed)
{
  TablesState s;
  s.status = TablesStatus::success;
  s.zones.push_back(ZoneEntity::fromJson(nlohmann::ordered_json{{"id", "z-1"}, {"name_en", "Hall"}}));
  for (int i = 0; i < kTables; ++i) {
    nlohmann::ordered_json j{{"id", "t-" + std::to_string(i)},
                             {"name_en", "Table " + std::to_string(i + 1)},
                             {"seats", "4"},
                             {"zone_id", "z-1"},
                             {"status", i % 3 ? "available" : "occupied"},
                             {"current_total", i == changed ? "99.50" : "12.25"}};
    s.tables.push_back(TableEntity::fromJson(j));
  }
  return s;
}

std::vector<const TableEntity*> listedOf(const TablesState& s)
{
  std::vector<const TableEntity*> out;
  for (const TableEntity& t : s.tables) out.push_back(&t);
  return out;
}

FloorCardContext benchContext()
{
  FloorCardContext c;
  c.currencyCode = QStringLiteral("SAR");
  return c;
}

// One offscreen window; each figure's item is made in it from its text.
class FloorWindow {
 public:
  FloorWindow()
  {
    view_.engine()->addImportPath(QStringLiteral("qrc:/"));
    view_.resize(kWidth, kHeight);
    view_.show();
  }
  // Compiled once, outside the timing.
  bool prepare(const QByteArray& qml, QObject* model, QString* why)
  {
    view_.rootContext()->setContextProperty(QStringLiteral("floorCards"), model);
    component_ = std::make_unique<QQmlComponent>(view_.engine());
    component_->setData(qml, QUrl());
    if (component_->isError()) {
      *why = component_->errorString();
      return false;
    }
    return true;
  }
  QQuickItem* make()
  {
    auto* item = qobject_cast<QQuickItem*>(component_->create());
    if (!item) return nullptr;
    item->setParentItem(view_.contentItem());
    item->setSize(QSizeF(kWidth, kHeight));
    return item;
  }
  // Polish, sync and render: the frame as the window draws it.
  void frame() { benchmark::DoNotOptimize(view_.grabWindow()); }

 private:
  QQuickView view_;
  std::unique_ptr<QQmlComponent> component_;
};

const QByteArray kCardGrid = "import QtQuick\nimport Velmora\n"
                             "FloorCardGrid { model: floorCards; columns: 5; tileHeight: 160 }";
const QByteArray kBareGrid = "import QtQuick\n"
                             "GridView { model: 300; leftMargin: 16; rightMargin: 16; topMargin: 12;"
                             " cellWidth: (width - 32) / 5; cellHeight: 172; clip: true;"
                             " delegate: Rectangle { width: GridView.view.cellWidth - 12; height: 160;"
                             " radius: 14; color: \"#ffffff\"; border.color: \"#d0d5dd\" } }";

double since(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Argument 0: one table changed (the page's refresh); 1: the full reset.
void BM_FloorRefresh(benchmark::State& state)
{
  const bool reset = state.range(0) == 1;
  const TablesState before = floorState(-1);
  const TablesState after = floorState(kTables / 2);
  const std::vector<const TableEntity*> listedBefore = listedOf(before);
  const std::vector<const TableEntity*> listedAfter = listedOf(after);
  const FloorCardContext context = benchContext();
  const QDateTime now = QDateTime::currentDateTimeUtc();
  FloorCards cards;
  FloorWindow window;
  QString why;
  if (!window.prepare(kCardGrid, &cards.model(), &why)) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  cards.show(listedBefore, before, false, context, now);
  std::unique_ptr<QQuickItem> grid(window.make());
  window.frame();
  bool flip = false;
  for (auto _ : state) {
    const TablesState& next = flip ? before : after;
    const std::vector<const TableEntity*>& listed = flip ? listedBefore : listedAfter;
    flip = !flip;
    const auto t0 = std::chrono::steady_clock::now();
    if (reset) cards.clear();
    cards.show(listed, next, false, context, now);
    window.frame();
    state.SetIterationTime(since(t0));
  }
  state.counters["cards_made"] = benchmark::Counter(double(cards.made()), benchmark::Counter::kAvgIterations);
}

// Argument 0: the 300 table cards; 1: the bare grid of plain tiles.
void BM_FloorFirstFrame(benchmark::State& state)
{
  const bool bare = state.range(0) == 1;
  const TablesState floor = floorState(-1);
  FloorCards cards;
  cards.show(listedOf(floor), floor, false, benchContext(), QDateTime::currentDateTimeUtc());
  FloorWindow window;
  QString why;
  if (!window.prepare(bare ? kBareGrid : kCardGrid, &cards.model(), &why)) {
    state.SkipWithError(why.toStdString().c_str());
    return;
  }
  // The first making compiles what the component's types need.
  delete window.make();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    std::unique_ptr<QQuickItem> grid(window.make());
    window.frame();
    state.SetIterationTime(since(t0));
    state.PauseTiming();
    grid.reset();
    window.frame();
    state.ResumeTiming();
  }
}

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_FloorRefresh", BM_FloorRefresh)
      ->ArgName("full_reset")
      ->Arg(0)
      ->Arg(1)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_FloorFirstFrame", BM_FloorFirstFrame)
      ->ArgName("bare_grid")
      ->Arg(0)
      ->Arg(1)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond);
  QGuiApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_floor_refresh_bench

static const bool vbench_floor_refresh_bench_added = vbench::addProgram("floor_refresh_bench", &vbench_floor_refresh_bench::run);
