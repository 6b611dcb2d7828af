// Opening a table whose order holds 150 lines until the cart's lines and
// the banner are made from it (the holder's open, the coordination's cart
// fill through the order's mapping and the banner's view), against the bare
// read of the same body: its parse, Orders::fromJson and the mapping. Goal:
// the open within 1.5 times its baseline beside it.
#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <QCoroTask>

#include <string>
#include <vector>

#include "features/orders/domain/table_order_cart_mapper.h"
#include "features/tables/data/table_order_repository.h"
#include "features/tables/presentation/table_order_coordinator.h"
#include "features/tables/presentation/table_order_cubit.h"
#include "features/tables/presentation/table_order_info_model.h"
#include "bench_main.h"

namespace vbench_table_open_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

// Sets the order's size and is also what the open's check compares against, so both follow one
// value.
constexpr int kLines = 150;

std::string orderBody()
{
  Json items = Json::array();
  for (int i = 0; i < kLines; ++i)
    items.push_back(Json{{"id", 1000 + i},
                         {"product_id", "p-" + std::to_string(i % 40)},
                         {"quantity", 1 + i % 3},
                         {"price", "12.50"},
                         {"total_price", "25.00"},
                         {"kitchen_state", "sent"},
                         {"note", i % 5 ? "" : "no onions"},
                         {"product", {{"id", "p-" + std::to_string(i % 40)}, {"name_en", "Dish " + std::to_string(i)},
                                      {"name_ar", "طبق " + std::to_string(i)}, {"price", "12.50"}}}});
  return Json{{"order", {{"id", "ord-1"}, {"order_number", 42}, {"status", "preparing"}, {"order_type", "table"},
                         {"items", items}}}}
      .dump();
}

// The table's order as the back end's answer holds it, read from its text.
class BodyReads final : public TableOrderRepository {
 public:
  // Built once with the object, so making the text stays out of the timed loop.
  std::string body = orderBody();
  QCoro::Task<std::optional<Orders>> getOrderById(QString) override
  {
    // Parses the text again on each call, whatever id is asked for, so the open pays for a parse
    // just as the baseline does. With nothing awaited here, no waiting time enters the figure.
    co_return TableOrderRepositoryImpl::readOrder(Json::parse(body));
  }
  QCoro::Task<std::optional<Orders>> getTableActiveOrder(QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<TableEntity>> getTableById(QString) override { co_return std::nullopt; }
};

// The cart's lines and the banner as the till makes them from the order.
class MappingPorts final : public TableOrderCoordinatorPorts {
 public:
  // Borrowed, not owned. It must be set before the first open, since fillCart dereferences it
  // without a check.
  TableOrderCubit* holder = nullptr;
  std::vector<SelectOrderProductModel> lines;
  TableOrderInfoModel::View banner;
  TableOrderCubit* tableOrder() override { return holder; }
  void followPlacements() override {}
  void enterTableMode(const QString&) override {}
  void resetToTakeaway() override {}
  void fillCart(const std::optional<Orders>& order, const SelectedTableModel&, bool) override
  {
    // Assigned rather than appended, so the count stays at 150 however many times the table is
    // opened.
    lines = TableOrderCartMapper::fromOrderItems(order);
    // Made from the holder's state, not from the order passed in, so the holder must already have
    // the order when the cart is filled.
    banner = TableOrderInfoModel::viewOf(holder->state(), 0, QString(), false, QDateTime::currentDateTimeUtc());
  }
  void clearCartTableContext() override {}
  void dropServerOrderLines() override {}
  QString cartTableId() override { return QString(); }
  QString cartServerOrderId() override { return QString(); }
  void showSalePage() override {}
  bool screenShown() override { return true; }
};

// The active order id matches the id in orderBody, and the status marks the table as occupied.
TableEntity busyTable()
{
  return TableEntity::fromJson(Json{{"id", "t-5"}, {"name_en", "Table 5"}, {"status", "occupied"}, {"active_order_id", "ord-1"}});
}

void BM_TableOpen_CartAndBanner(benchmark::State& state)
{
  auto reads = std::make_shared<BodyReads>();
  TableOrderCubit holder{reads};
  MappingPorts ports;
  ports.holder = &holder;
  TableOrderCoordinator coordinator{ports};
  const TableEntity table = busyTable();
  for (auto _ : state) {
    // Blocks until the whole open has finished, so the lines and banner can be read right after
    // it.
    QCoro::waitFor(coordinator.openTableForOrdering(table, std::nullopt));
    // The banner's count is tested as a minimum: 150 if it counts lines, 300 if it counts units,
    // and both pass.
    if (ports.lines.size() != std::size_t(kLines) || ports.banner.itemCount < kLines) state.SkipWithError("the cart was not filled");
    benchmark::DoNotOptimize(ports.lines);
    // Inside the loop, so its time counts towards the open.
    holder.clear();
  }
}

void BM_TableOpen_BareReadBaseline(benchmark::State& state)
{
  const std::string body = orderBody();
  for (auto _ : state) {
    const Json parsed = Json::parse(body);
    // The const lookup needs the key to exist; orderBody always wraps its order in "order".
    const std::optional<Orders> order = Orders::fromJson(parsed["order"]);
    std::vector<SelectOrderProductModel> lines = TableOrderCartMapper::fromOrderItems(order);
    benchmark::DoNotOptimize(lines);
  }
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_TableOpen_CartAndBanner", BM_TableOpen_CartAndBanner)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_TableOpen_BareReadBaseline", BM_TableOpen_BareReadBaseline)->Unit(benchmark::kMillisecond);
  // Must live through the run, as waitFor relies on an event loop.
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_table_open_bench

static const bool vbench_table_open_bench_added = vbench::addProgram("table_open_bench", &vbench_table_open_bench::run);
