// A cash sale from the pay screen's confirm to the success view's call, in
// the till as the root wires it, against the fake back end; beside it a bare
// QNetworkAccessManager POST of the same place-order body (a fresh client id
// each time) to the same back end, in the same run.
//
// Read the ratio of BM_PayScreenCashConfirm to BM_BarePlaceOrderPost:
// everything the till adds to the one request (the pre-placement steps, the
// placement's key and checks, the report, the completion up to the view).
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUuid>
#include <benchmark/benchmark.h>

#include <memory>
#include <utility>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "auth_routes.h"
#include "catalog_routes.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/shift/domain/shift_guard.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "bench_main.h"
#include "bench_till.h"

namespace vbench_pay_confirm_bench {

namespace {

using Json = nlohmann::ordered_json;

vtest::FakeBackend* g_payBackend = nullptr;
vel::CompositionRoot* g_payRoot = nullptr;

// The success views the till's own host showed; each is closed at once,
// as the cashier's "new order" would.
int g_payShown = 0;

// False when `done` did not come within 20 s.
bool payBenchSpin(const std::function<bool()>& done)
{
  QElapsedTimer waited;
  waited.start();
  while (!done()) {
    if (waited.elapsed() > 20'000) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  }
  return true;
}

void putPayBenchLine()
{
  vel::SelectOrderProductModel line;
  // The demo café's espresso, which its back end prices.
  line.productId = QStringLiteral("1");
  line.name = QStringLiteral("Espresso");
  line.initialPrice = QStringLiteral("9");
  line.price = QStringLiteral("9.0");
  g_payRoot->core().providers().orderDetailsCubit()->selectOrder(line);
}

void BM_PayScreenCashConfirm(benchmark::State& state)
{
  vel::PayScreenModel& screen = g_payRoot->checkout().payScreen();
  for (auto _ : state) {
    state.PauseTiming();
    putPayBenchLine();
    screen.open();
    screen.typePaid(QStringLiteral("100"));
    const int before = g_payShown;
    state.ResumeTiming();
    screen.submitCash();
    if (!payBenchSpin([&] { return g_payShown > before; })) {
      state.SkipWithError("the sale did not complete");
      break;
    }
    state.PauseTiming();
    // The after-payment clean-up runs queued.
    payBenchSpin([] { return g_payRoot->core().providers().orderDetailsCubit()->lineCount() == 0; });
    state.ResumeTiming();
  }
}

void BM_BarePlaceOrderPost(benchmark::State& state)
{
  const auto sent = g_payBackend->requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  if (sent.isEmpty()) {
    state.SkipWithError("no placement to copy");
    return;
  }
  const Json body = Json::parse(sent.last().body.toStdString(), nullptr, false);
  QNetworkAccessManager nam;
  const QUrl url(g_payBackend->apiUrl() + QStringLiteral("/store/order/place-order"));
  for (auto _ : state) {
    Json fresh = body;
    const std::string id = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    fresh["client_order_id"] = id;
    QNetworkRequest req(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    req.setRawHeader("Authorization", "Bearer demo-token-102");
    req.setRawHeader("Idempotency-Key", QByteArray::fromStdString(id));
    QNetworkReply* reply = nam.post(req, QByteArray::fromStdString(fresh.dump()));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished()) loop.exec();
    const QByteArray answer = reply->readAll();
    auto parsed = Json::parse(answer.constData(), answer.constData() + answer.size(), nullptr, false);
    benchmark::DoNotOptimize(parsed);
    reply->deleteLater();
  }
}

}  // namespace


int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_PayScreenCashConfirm", BM_PayScreenCashConfirm)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_BarePlaceOrderPost", BM_BarePlaceOrderPost)->Unit(benchmark::kMillisecond);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  vtest::FakeBackend backend;
  vtest::installAuthRoutes(backend);
  vtest::installCatalogRoutes(backend);
  vtest::installOrderRoutes(backend);
  vtest::installOffersRoutes(backend);
  if (!backend.start()) return 1;
  g_payBackend = &backend;
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  auto prefs = vbench::signedInCashierPrefs();
  auto root = std::make_unique<vel::CompositionRoot>(std::move(prefs), vel::TillPlatform::native());
  // No start-up runs here, so the bench starts the root's helper itself,
  // before the wiring.
  root->core().http().init();
  root->wire();
  g_payRoot = root.get();
  vel::PaidSuccessHost& host = root->checkout().paidSuccessHost();
  QObject::connect(&host, &vel::PaidSuccessHost::currentChanged, &host, [&host] {
    if (vel::PaidSuccessView* view = host.current()) {
      ++g_payShown;
      QMetaObject::invokeMethod(view, &vel::PaidSuccessView::newOrder, Qt::QueuedConnection);
    }
  });
  // One sale first, so the bare POST has a body to copy.
  putPayBenchLine();
  root->checkout().payScreen().open();
  root->checkout().payScreen().typePaid(QStringLiteral("100"));
  root->checkout().payScreen().submitCash();
  if (!payBenchSpin([] { return g_payShown > 0; })) return 1;

  const int rc = vbench::runBenchmarks(argc, argv);
  root.reset();
  return rc;
}

}  // namespace vbench_pay_confirm_bench

static const bool vbench_pay_confirm_bench_added = vbench::addProgram("pay_confirm_bench", &vbench_pay_confirm_bench::run);
