// The inbox after a reload of a 500-item feed: the new list split into its
// sections, folded into groups and laid out as the page's rows, the rows
// list replaced (goal: `p95_ms` at most 16, one frame), beside a plain copy
// of the same list, which any reload pays at least.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_main.h"
#include "core/state/list_model.h"
#include "features/notifications/presentation/inbox_sections.h"
#include "features/notifications/presentation/notifications_inbox.h"

namespace vbench_inbox_regroup_bench {

namespace {

const char* const kInboxEvents[] = {"order.created", "order.ready", "order.canceled", "inventory.out_of_stock",
                                    "order.customer_arrived", "shift.opened", "order.issue_opened"};

// A feed as a busy store's first page holds it: runs of one event, some
// read, a new item on top at each reload.
std::vector<vel::NotificationEntity> inboxFeed(int reload)
{
  std::vector<vel::NotificationEntity> items;
  const QDateTime now(QDate(2026, 3, 20), QTime(12, 0));
  for (int i = 0; i < 500; ++i) {
    const int n = i + reload;
    vel::NotificationEntity e;
    e.id = QString::number(100000 - n);
    e.eventKey = QString::fromLatin1(kInboxEvents[(n / 3) % 7]);
    e.title = QStringLiteral("Order #%1").arg(5000 - n);
    e.body = QStringLiteral("Take-away, %1 items").arg(n % 5 + 1);
    e.isRead = (n % 4) == 0 || i > reload % 50 + 100;
    e.createdAt = now.addSecs(-97 * n);
    e.orderId = QString::number(5000 - n);
    items.push_back(std::move(e));
  }
  return items;
}

double inboxP95(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

template <typename Reload>
void timeReloads(benchmark::State& state, Reload reload)
{
  std::vector<std::vector<vel::NotificationEntity>> feeds;
  for (int r = 0; r < 8; ++r) feeds.push_back(inboxFeed(r));
  std::vector<double> times;
  size_t turn = 0;
  for (auto _ : state) {
    const std::vector<vel::NotificationEntity>& feed = feeds[turn++ % feeds.size()];
    const auto start = std::chrono::steady_clock::now();
    reload(feed);
    const auto end = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = inboxP95(times);
}

void BM_InboxRegroup_Reload(benchmark::State& state)
{
  vel::ListModel<vel::InboxRow> rows([](const vel::InboxRow& r) { return r.key; },
                                     {{"title", [](const vel::InboxRow& r) { return QVariant(r.title); }},
                                      {"time", [](const vel::InboxRow& r) { return QVariant(r.time); }},
                                      {"unread", [](const vel::InboxRow& r) { return QVariant(r.unread); }}});
  const QDateTime now(QDate(2026, 3, 20), QTime(12, 5));
  const QSet<QString> expanded;
  timeReloads(state, [&](const std::vector<vel::NotificationEntity>& feed) {
    const vel::InboxSections sections = vel::buildInboxSections(feed);
    rows.replace(vel::NotificationsInbox::rowsFor(sections, expanded, false, now));
    benchmark::DoNotOptimize(rows.rowCount());
  });
}

void BM_InboxRegroup_ListCopy(benchmark::State& state)
{
  timeReloads(state, [](const std::vector<vel::NotificationEntity>& feed) {
    std::vector<vel::NotificationEntity> copy = feed;
    benchmark::DoNotOptimize(copy.data());
  });
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_InboxRegroup_Reload", BM_InboxRegroup_Reload)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_InboxRegroup_ListCopy", BM_InboxRegroup_ListCopy)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_inbox_regroup_bench

static const bool vbench_inbox_regroup_bench_added =
    vbench::addProgram("inbox_regroup_bench", &vbench_inbox_regroup_bench::run);
