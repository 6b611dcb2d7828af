// The settings page's search, one keystroke at a time over every row of an
// owner's till: the query grown by one letter, the rows searched and the
// rows pane's list replaced (goal: `p95_ms` at most 2), beside a plain scan
// of the same rows' strings for the same query.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app_root/composition_root.h"
#include "bench_main.h"
#include "bench_till.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "features/settings/domain/settings_rows.h"
#include "features/settings/presentation/settings_page_model.h"

namespace vbench_settings_search_bench {

namespace {

vel::CompositionRoot* g_settingsRoot = nullptr;

// Words a cashier types, letter by letter, and then wipes.
const QStringList kSettingsQueries = {QStringLiteral("printer"), QStringLiteral("kds"), QStringLiteral("zoom"),
                                      QString::fromUtf16(u"أجهزة"), QStringLiteral("lock")};

double settingsP95(std::vector<double> times)
{
  std::sort(times.begin(), times.end());
  if (times.empty()) return 0;
  return times[std::min(times.size() - 1, size_t(0.95 * double(times.size() - 1) + 0.5))];
}

template <typename Keystroke>
void timeKeystrokes(benchmark::State& state, Keystroke keystroke)
{
  std::vector<double> times;
  qsizetype word = 0, letters = 0;
  for (auto _ : state) {
    const QString& w = kSettingsQueries[word % kSettingsQueries.size()];
    letters = letters % (w.size() + 1) + 1;
    const QString query = letters > w.size() ? QString() : w.left(letters);
    if (letters > w.size()) ++word;
    const auto start = std::chrono::steady_clock::now();
    keystroke(query);
    const auto end = std::chrono::steady_clock::now();
    const double secs = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(secs);
    times.push_back(secs * 1e3);
  }
  state.counters["p95_ms"] = settingsP95(times);
}

void BM_SettingsSearch_Keystroke(benchmark::State& state)
{
  vel::SettingsPageModel page;
  page.setTill(&g_settingsRoot->settingsPage().ports());
  timeKeystrokes(state, [&page](const QString& query) {
    page.setSearch(query);
    benchmark::DoNotOptimize(page.rowItems().size());
  });
}

void BM_SettingsSearch_PlainScan(benchmark::State& state)
{
  // The rows' strings, gathered once: what any search must at least read.
  std::vector<QString> strings;
  for (const vel::SettingsRowSpec* row : vel::settingsRows({true, true, true})) {
    strings.push_back(vel::translate(row->titleKey));
    strings.push_back(row->titleAr.value_or(QString()));
    strings.push_back(row->titleEn.value_or(QString()));
    for (const QString& k : row->keywords) strings.push_back(k);
  }
  timeKeystrokes(state, [&strings](const QString& query) {
    const QString q = query.trimmed().toLower();
    int hits = 0;
    for (const QString& s : strings) hits += s.toLower().contains(q) ? 1 : 0;
    benchmark::DoNotOptimize(hits);
  });
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_SettingsSearch_Keystroke", BM_SettingsSearch_Keystroke)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("BM_SettingsSearch_PlainScan", BM_SettingsSearch_PlainScan)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // No back end: the page's one printer question fails and reads as none.
  qputenv("VELMORA_API_BASE_URL", "http://127.0.0.1:9/api");
  auto prefs = vbench::signedInCashierPrefs();
  prefs->putString(QStringLiteral("userdata"),
                   QStringLiteral(R"({"user": {"id": 1, "is_store_owner": true, "name_en": "Owner"}})"))
      .waitForFinished();
  auto root = std::make_unique<vel::CompositionRoot>(std::move(prefs), vel::TillPlatform::native());
  root->wire();
  g_settingsRoot = root.get();
  const int rc = vbench::runBenchmarks(argc, argv);
  root.reset();
  return rc;
}

}  // namespace vbench_settings_search_bench

static const bool vbench_settings_search_bench_added =
    vbench::addProgram("settings_search_bench", &vbench_settings_search_bench::run);
