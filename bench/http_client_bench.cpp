// The HTTP client's own cost per request (interceptors, header building and
// the JSON decode of a 1 MB body) against a bare QNetworkAccessManager GET of
// the same answer from the same fake back end, in the same run.
//
// Read the ratio of BM_HttpHelperGet to BM_BareQnamGet (everything the client
// adds) and to BM_BareQnamGetAndDecode (the interceptors and headers alone);
// BM_HeadersAndDecode is the client's work without the network.
#include <QCoroTask>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QEventLoop>
#include <benchmark/benchmark.h>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "core/errors/failures.h"
#include "bench_main.h"

namespace vbench_http_client_bench {

using namespace vel;
using Json = nlohmann::ordered_json;

namespace {

vtest::FakeBackend* g_backend = nullptr;
HttpHelper* g_http = nullptr;
qint64 g_bodySize = 0;

// About 1 MB of catalog-like JSON. Each item is measured once as it is
// added: dumping the whole array after every hundred items made the body
// cost more to build than the run's measures took.
QByteArray bigBody()
{
  Json items = Json::array();
  size_t size = 2;  // the array's brackets
  for (int i = 0; size < 1024 * 1024; ++i) {
    for (int k = 0; k < 100; ++k, ++i) {
      Json item{{"id", i}, {"name_en", "Product " + std::to_string(i)}, {"name_ar", "منتج"},
                {"price", 12.5 + i}, {"active", true}, {"tags", Json::array({"a", "b"})}};
      size += item.dump().size() + (items.empty() ? 0 : 1);
      items.push_back(std::move(item));
    }
  }
  return QByteArray::fromStdString(Json{{"data", items}}.dump());
}

void bareGet(benchmark::State& state, bool decode)
{
  QNetworkAccessManager nam;
  const QUrl url(g_backend->apiUrl() + "/catalog");
  qint64 bytes = 0;
  for (auto _ : state) {
    QNetworkRequest req(url);
    req.setRawHeader("Authorization", "Bearer token");
    QNetworkReply* reply = nam.get(req);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const QByteArray body = reply->readAll();
    bytes += body.size();
    benchmark::DoNotOptimize(body.constData());
    if (decode) {
      auto parsed = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
      benchmark::DoNotOptimize(parsed);
    }
    reply->deleteLater();
  }
  state.SetBytesProcessed(bytes);
}

void BM_BareQnamGet(benchmark::State& state) { bareGet(state, false); }
// The same plus the decode the client does: the difference to BM_HttpHelperGet
// is the interceptors and header building alone.
void BM_BareQnamGetAndDecode(benchmark::State& state) { bareGet(state, true); }

void BM_HttpHelperGet(benchmark::State& state)
{
  for (auto _ : state) {
    HttpResult r = QCoro::waitFor(g_http->getDataWithToken("token", "/catalog"));
    if (!r.ok()) {
      state.SkipWithError("request failed");
      break;
    }
    benchmark::DoNotOptimize(r.data());
  }
  state.SetBytesProcessed(state.iterations() * g_bodySize);
}

void BM_HeadersAndDecode(benchmark::State& state)
{
  const QByteArray body = bigBody();
  CacheHelper prefs;
  prefs.initInMemory();
  const HttpHelper http{prefs};
  for (auto _ : state) {
    HttpHeaders h = http.tokenHeaders("token");
    h.set("X-App-Type", "pos");
    h.setIfAbsent("Accept", "application/json");
    benchmark::DoNotOptimize(h);
    auto parsed = Json::parse(body.constData(), body.constData() + body.size(), nullptr, false);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(state.iterations() * body.size());
}

}  // namespace


int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_BareQnamGet", BM_BareQnamGet)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_BareQnamGetAndDecode", BM_BareQnamGetAndDecode)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_HttpHelperGet", BM_HttpHelperGet)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_HeadersAndDecode", BM_HeadersAndDecode)->Unit(benchmark::kMillisecond);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  CacheHelper prefs;
  prefs.initInMemory();
  vtest::FakeBackend backend;
  if (!backend.start()) return 1;
  g_backend = &backend;
  const QByteArray body = bigBody();
  g_bodySize = body.size();
  backend.reply("GET", "/api/catalog", 200, body, "application/json");
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  // The run's own helper, gone before the back end and the application.
  HttpHelper http{prefs};
  http.init();
  g_http = &http;

  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_http_client_bench

static const bool vbench_http_client_bench_added = vbench::addProgram("http_client_bench", &vbench_http_client_bench::run);
