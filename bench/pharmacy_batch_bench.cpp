// The batch list a medicine's add reads, against a bare GET of the same list
// in the same run, from the fake back end on 127.0.0.1 (50 batches, the
// most one read takes):
// - BM_BatchRead_CacheHit: the list kept from a read a moment ago, read
//   again with the sellable rule; goal p95_ms <= 1;
// - BM_BatchRead_CacheMiss: nothing kept, so the cache asks the back end
//   through the till's HTTP helper, reads the answer and keeps it. Each
//   round also times GETs of the same list:
//   - on the helper's bare client (bare_client_p50_ms): the till's HTTP
//     client without the helper's hooks, the bearer token its one header,
//     the answer read into JSON; ratio_vs_bare_client is the miss's median
//     over it, goal 1.2 or less;
//   - through the helper (helper_p50_ms): ratio_vs_helper_get is what the
//     cache itself adds (the time limit, the sellable rule, the kept copy);
//   - with a QNetworkAccessManager alone (bare_p50_ms), and with its answer
//     read by the till's JSON reader (bare_decoded_p50_ms): the ratios over
//     them (ratio_vs_bare_get, ratio_vs_bare_decoded) add what the till's
//     HTTP client costs on every request, whatever asks;
// - BM_BatchRead_BareGetBaseline and BM_BatchRead_HelperGetBaseline: the
//   two GETs alone.
#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>
#include <QCoroTask>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/utils/json_parse.h"
#include "fake_backend.h"
#include "features/pharmacy/data/batch_cache.h"
#include "pharmacy_routes.h"
#include "bench_main.h"

namespace vbench_pharmacy_batch_bench {

namespace {

using Json = nlohmann::ordered_json;

vtest::FakeBackend* g_backend = nullptr;
vel::HttpHelper* g_http = nullptr;

double percentile(std::vector<double> ms, double share)
{
  if (ms.empty()) return 0;
  std::sort(ms.begin(), ms.end());
  return ms[std::min(ms.size() - 1, std::size_t(double(ms.size()) * share))];
}

double msSince(std::chrono::steady_clock::time_point t0)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A store's boxes of one medicine: lots, quantities and expiries as a back
// end sends them, a few with their quantity as text.
Json batches()
{
  Json list = Json::array();
  for (int i = 0; i < 50; ++i) {
    Json b{{"id", 9000 + i},
           {"product_id", 1},
           {"batch_number", "LOT-" + std::to_string(24000 + i)},
           {"expiry_date", QDate(2030, 1, 1).addDays(i * 11).toString(Qt::ISODate).toStdString()}};
    if (i % 5 == 0) b["quantity"] = std::to_string(i + 1);
    else b["quantity"] = i + 1;
    list.push_back(std::move(b));
  }
  return list;
}

// The query the cache sends for the list.
vel::HttpQuery listQuery()
{
  return {{QStringLiteral("product_id"), QStringLiteral("1")},
          {QStringLiteral("per_page"), QStringLiteral("50")},
          {QStringLiteral("sellable"), QStringLiteral("1")}};
}

QUrl listUrl()
{
  QUrl url(g_backend->apiUrl() + QStringLiteral("/store/pharmacy/batches"));
  QUrlQuery q;
  for (const auto& [key, value] : listQuery()) q.addQueryItem(key, value);
  url.setQuery(q);
  return url;
}

// One GET of the list with nothing of the till's on the way; decoded, its
// answer is read into JSON as the till reads it.
bool bareGet(QNetworkAccessManager& nam, bool decoded = false)
{
  QNetworkRequest req(listUrl());
  req.setRawHeader("Authorization", "Bearer token");
  req.setRawHeader("Accept", "application/json");
  QNetworkReply* reply = nam.get(req);
  QEventLoop loop;
  QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
  if (!reply->isFinished()) loop.exec();
  const QByteArray body = reply->readAll();
  benchmark::DoNotOptimize(body.constData());
  if (decoded) {
    const nlohmann::ordered_json json = vel::parseJson(body.constData(), body.constData() + body.size());
    benchmark::DoNotOptimize(json);
  }
  const bool ok = reply->error() == QNetworkReply::NoError && !body.isEmpty();
  reply->deleteLater();
  return ok;
}

// One GET of the list through the till's HTTP helper, its answer decoded
// and nothing read from it: the part of a miss that is the shared client's.
bool helperGet()
{
  const vel::HttpQuery query = listQuery();
  const QString path = QStringLiteral("/store/pharmacy/batches");
  const vel::HttpResult r = QCoro::waitFor(g_http->getDataWithToken(g_http->token(), path, query));
  benchmark::DoNotOptimize(r.data());
  return r.ok();
}

// One GET of the list on the helper's bare client: the client's own way
// there and back, its answer decoded, none of the helper's hooks.
bool bareClientGet()
{
  const vel::HttpQuery query = listQuery();
  vel::HttpHeaders headers;
  headers.set("Authorization", "Bearer token");
  const vel::HttpResult r =
      QCoro::waitFor(g_http->bareClient().get(QStringLiteral("/store/pharmacy/batches"), query, headers));
  benchmark::DoNotOptimize(r.data());
  return r.ok();
}

// One read through a cache: its list, or none.
vel::PharmacyBatchCache::SharedBatches read(vel::PharmacyBatchCache& cache)
{
  return QCoro::waitFor(cache.batchesFor(QStringLiteral("1")));
}

void BM_BatchRead_CacheHit(benchmark::State& state)
{
  vel::PharmacyBatchCache cache{*g_http};
  if (const auto first = read(cache); !first || first->size() != 50) {
    state.SkipWithError("the first read did not bring the list");
    return;
  }
  const qsizetype asked = g_backend->requests().size();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    const auto list = read(cache);
    ms.push_back(msSince(t0));
    if (!list || list->size() != 50) state.SkipWithError("the kept list was not read");
    benchmark::DoNotOptimize(list);
  }
  if (g_backend->requests().size() != asked) state.SkipWithError("a hit asked the back end");
  state.counters["p95_ms"] = percentile(ms, 0.95);
  state.SetItemsProcessed(state.iterations());
}

void BM_BatchRead_CacheMiss(benchmark::State& state)
{
  QNetworkAccessManager nam;
  // Both connections open before the first measure.
  bareGet(nam);
  bareClientGet();
  {
    vel::PharmacyBatchCache warm{*g_http};
    read(warm);
  }
  std::vector<double> miss;
  std::vector<double> bare;
  std::vector<double> helper;
  std::vector<double> decoded;
  std::vector<double> bareClient;
  for (auto _ : state) {
    vel::PharmacyBatchCache cache{*g_http};
    auto t0 = std::chrono::steady_clock::now();
    const auto list = read(cache);
    miss.push_back(msSince(t0));
    if (!list || list->size() != 50) state.SkipWithError("the miss did not bring the list");
    state.PauseTiming();
    t0 = std::chrono::steady_clock::now();
    if (!bareGet(nam)) state.SkipWithError("the bare GET failed");
    bare.push_back(msSince(t0));
    t0 = std::chrono::steady_clock::now();
    if (!bareGet(nam, true)) state.SkipWithError("the bare GET failed");
    decoded.push_back(msSince(t0));
    t0 = std::chrono::steady_clock::now();
    if (!helperGet()) state.SkipWithError("the helper's GET failed");
    helper.push_back(msSince(t0));
    t0 = std::chrono::steady_clock::now();
    if (!bareClientGet()) state.SkipWithError("the bare client's GET failed");
    bareClient.push_back(msSince(t0));
    state.ResumeTiming();
  }
  const double missMedian = percentile(miss, 0.5);
  const double bareMedian = percentile(bare, 0.5);
  const double helperMedian = percentile(helper, 0.5);
  const double decodedMedian = percentile(decoded, 0.5);
  const double bareClientMedian = percentile(bareClient, 0.5);
  state.counters["p95_ms"] = percentile(miss, 0.95);
  state.counters["bare_p50_ms"] = bareMedian;
  state.counters["bare_decoded_p50_ms"] = decodedMedian;
  state.counters["ratio_vs_bare_decoded"] = decodedMedian > 0 ? missMedian / decodedMedian : 0;
  state.counters["bare_client_p50_ms"] = bareClientMedian;
  state.counters["ratio_vs_bare_client"] = bareClientMedian > 0 ? missMedian / bareClientMedian : 0;
  state.counters["helper_p50_ms"] = helperMedian;
  state.counters["ratio_vs_bare_get"] = bareMedian > 0 ? missMedian / bareMedian : 0;
  state.counters["ratio_vs_helper_get"] = helperMedian > 0 ? missMedian / helperMedian : 0;
  state.SetItemsProcessed(state.iterations());
}

void BM_BatchRead_BareGetBaseline(benchmark::State& state)
{
  QNetworkAccessManager nam;
  bareGet(nam);
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!bareGet(nam)) state.SkipWithError("the bare GET failed");
    ms.push_back(msSince(t0));
  }
  state.counters["p95_ms"] = percentile(ms, 0.95);
  state.SetItemsProcessed(state.iterations());
}

void BM_BatchRead_HelperGetBaseline(benchmark::State& state)
{
  helperGet();
  std::vector<double> ms;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!helperGet()) state.SkipWithError("the GET failed");
    ms.push_back(msSince(t0));
  }
  state.counters["p95_ms"] = percentile(ms, 0.95);
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_BatchRead_CacheHit", BM_BatchRead_CacheHit)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BatchRead_CacheMiss", BM_BatchRead_CacheMiss)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BatchRead_BareGetBaseline", BM_BatchRead_BareGetBaseline)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_BatchRead_HelperGetBaseline", BM_BatchRead_HelperGetBaseline)
      ->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  vel::CacheHelper prefs;
  prefs.initInMemory();
  prefs.putString(QStringLiteral("token"), QStringLiteral("token")).waitForFinished();
  vtest::FakeBackend backend;
  backend.seed()["pharmacy_batches"]["1"] = batches();
  vtest::installPharmacyRoutes(backend);
  if (!backend.start()) return 1;
  g_backend = &backend;
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  // The run's own helper, gone before the back end and the application.
  vel::HttpHelper http{prefs};
  http.init();
  g_http = &http;
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_pharmacy_batch_bench

static const bool vbench_pharmacy_batch_bench_added =
    vbench::addProgram("pharmacy_batch_bench", &vbench_pharmacy_batch_bench::run);
