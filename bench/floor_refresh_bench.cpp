// A floor refresh of 300 tables with one changed, through the floor page's
// cards model (every card made again, and only the changed one reported),
// against a full reset of the same list. Goal: the refresh a tenth of the
// reset or less; compare the two beside each other.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <vector>

#include "core/state/list_model.h"
#include "features/tables/presentation/floor_page_model.h"
#include "bench_main.h"

namespace vbench_floor_refresh_bench {

using namespace vel;

namespace {

constexpr int kTables = 300;

std::vector<TableEntity> floorTables(int changed)
{
  std::vector<TableEntity> out;
  for (int i = 0; i < kTables; ++i) {
    nlohmann::ordered_json j{{"id", "t-" + std::to_string(i)},
                             {"name_en", "Table " + std::to_string(i + 1)},
                             {"seats", "4"},
                             {"zone_id", "z-1"},
                             {"status", i % 3 ? "available" : "occupied"},
                             {"current_total", i == changed ? "99.50" : "12.25"}};
    out.push_back(TableEntity::fromJson(j));
  }
  return out;
}

std::vector<FloorCard> floorCards(const std::vector<TableEntity>& tables)
{
  const QDateTime now = QDateTime::currentDateTimeUtc();
  std::vector<FloorCard> out;
  out.reserve(tables.size());
  for (const TableEntity& t : tables)
    out.push_back(floorCardOf(t, std::nullopt, false, false, QStringLiteral("SAR"), 2, now));
  return out;
}


}  // namespace

void BM_FloorRefresh_OneChangedCard(benchmark::State& state)
{
  const std::vector<TableEntity> before = floorTables(-1);
  const std::vector<TableEntity> after = floorTables(kTables / 2);
  ListModel<FloorCard> cards([](const FloorCard& c) { return c.tableId; },
                             {{"total", [](const FloorCard& c) { return QVariant(c.total); }}});
  cards.replace(floorCards(before));
  bool flip = false;
  for (auto _ : state) {
    cards.replace(floorCards(flip ? before : after));
    flip = !flip;
  }
}

void BM_FloorRefresh_FullResetBaseline(benchmark::State& state)
{
  const std::vector<TableEntity> after = floorTables(kTables / 2);
  ListModel<FloorCard> cards([](const FloorCard& c) { return c.tableId; },
                             {{"total", [](const FloorCard& c) { return QVariant(c.total); }}});
  for (auto _ : state) {
    // Every row dropped and made again, as a model reset does.
    cards.replace({});
    cards.replace(floorCards(after));
  }
}

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_FloorRefresh_OneChangedCard", BM_FloorRefresh_OneChangedCard)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_FloorRefresh_FullResetBaseline", BM_FloorRefresh_FullResetBaseline)->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_floor_refresh_bench

static const bool vbench_floor_refresh_bench_added = vbench::addProgram("floor_refresh_bench", &vbench_floor_refresh_bench::run);
