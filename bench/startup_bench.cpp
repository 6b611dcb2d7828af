// Time from the app's entry to its first frame, offscreen, against the first
// frame of a bare QML rectangle measured in the same program, with an empty
// preference store and with one of 5 MB (a long offline queue), and a fresh
// till's sign-in screen kept in each of its six languages. The till is
// pointed at the fake back end on 127.0.0.1, like every test: what start-up
// sends in the background (branding, error reports) goes nowhere else.
#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>

#include "core/helpers/cache_helper.h"
#include "core/routes/app_router.h"
#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "core/startup/root_view.h"
#include "core/state/cubit.h"
#include "fake_backend.h"
#include "bench_main.h"
#include "core/ui/app_window.h"

namespace vbench_startup_bench {

namespace {

void spinUntil(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Shows `qml` in a fresh view (after `before`), and waits for the first frame
// drawn once `ready` holds. A root that serves the view does so before the
// view's QML is made, as the entry routine's does.
double firstFrameMs(const QByteArray& qml, const std::function<void()>& before, const std::function<bool()>& ready,
                    vel::CompositionRoot* servedBy = nullptr) {
  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(1194, 834);
  view.engine()->addImportPath(QStringLiteral("qrc:/"));
  if (servedBy) servedBy->serve(*view.engine());
  bool framed = false;
  QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] { framed = ready(); }, Qt::QueuedConnection);
  QElapsedTimer t;
  t.start();
  vel::setAppWindow(&view);
  auto* component = new QQmlComponent(view.engine(), &view);
  component->setData(qml, QUrl());
  auto* item = qobject_cast<QQuickItem*>(component->create());
  if (!item) return -1;
  view.setContent(QUrl(), component, item);
  before();
  view.show();
  spinUntil([&] { return framed; });
  return double(t.nsecsElapsed()) / 1e6;
}

void resetApp() {
  QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
  vel::setAppWindow(nullptr);
  vel::CubitBase::setObserver(nullptr);
}

// The store start-up opens, filled with `megabytes` of offline queue (and a
// few hundred small keys, as a till that has run for a while has), its
// language `locale` (none kept when empty).
void writeStore(int megabytes, const QString& locale) {
  if (megabytes <= 0 && locale.isEmpty()) return;
  const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(dir);
  // Gone when this returns, which closes the file as the till's last run did;
  // the root then opens it with a store of its own.
  vel::CacheHelper prefs;
  prefs.init(dir + QStringLiteral("/prefs.sqlite")).waitForFinished();
  if (megabytes > 0) {
    const QString order = QStringLiteral(R"({"client_order_id":"%1","lines":[{"product_id":17,"qty":2,"note":""}],"total":"23.50"},)");
    QString queue = QStringLiteral("[");
    for (int i = 0; queue.size() < megabytes * 1024 * 1024; ++i) queue += order.arg(i);
    queue.back() = QLatin1Char(']');
    prefs.putString(QStringLiteral("offline_orders_queue_v1"), queue);
    for (int i = 0; i < 300; ++i) prefs.putString(QStringLiteral("setting_%1").arg(i), QStringLiteral("value"));
  }
  if (!locale.isEmpty()) prefs.putString(QStringLiteral("locale"), locale).waitForFinished();
}

void BM_BareRectangleFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const double ms = firstFrameMs("import QtQuick\nRectangle { color: \"#0B2265\" }", [] {}, [] { return true; });
    state.SetIterationTime(ms / 1000.0);
  }
}

// The store of BM_AppEntryToFirstFrame: a filled one as a till kept it, in
// Arabic; an empty one as on the first start.
QString megabytesStoreLocale(int megabytes) { return megabytes > 0 ? QStringLiteral("ar") : QString(); }

// From the entry to the first frame of the mounted root (a fresh till's
// sign-in screen), beside the bare rectangle's in every round.
void entryToFirstFrame(benchmark::State& state, int megabytes, const QString& locale) {
  double app = 0;
  double bare = 0;
  std::unique_ptr<vel::CompositionRoot> root;
  for (auto _ : state) {
    state.PauseTiming();
    // The baseline is measured beside every run, so both see the same load.
    bare += firstFrameMs("import QtQuick\nRectangle { color: \"#0B2265\" }", [] {}, [] { return true; });
    root.reset();
    resetApp();
    writeStore(megabytes, locale);
    // A fresh program's one root, as the entry routine makes it.
    root = std::make_unique<vel::CompositionRoot>(nullptr, vel::TillPlatform::native());
    state.ResumeTiming();
    vel::AppRoot& shown = root->core().providers().appRoot();
    const double ms = firstFrameMs(
        "import Velmora\nRoot {}", [&] { vel::main(*root, {}); },
        [&shown] { return shown.phase() == vel::AppRoot::Phase::Mounted; }, root.get());
    state.SetIterationTime(ms / 1000.0);
    app += ms;
  }
  if (bare > 0) state.counters["ratio_vs_bare_qml"] = app / bare;
}

void BM_AppEntryToFirstFrame(benchmark::State& state) {
  entryToFirstFrame(state, int(state.range(0)), megabytesStoreLocale(int(state.range(0))));
}

// The six languages of the sign-in screen's menu: the first frame is not to
// move between them (their tables are built into the program; Chinese
// reaches its own font).
const char* const kStartLanguages[] = {"ar", "en", "es", "fr", "zh", "de"};

void BM_SignInFirstFrameByLanguage(benchmark::State& state) {
  const char* language = kStartLanguages[state.range(0)];
  state.SetLabel(language);
  entryToFirstFrame(state, 0, QString::fromLatin1(language));
}

}  // namespace

// Arguments: megabytes in the preference store; the language's place in
// kStartLanguages.

int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_BareRectangleFirstFrame", BM_BareRectangleFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("BM_AppEntryToFirstFrame", BM_AppEntryToFirstFrame)->ArgName("store_mb")->Arg(0)->Arg(5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
  benchmark::RegisterBenchmark("BM_SignInFirstFrameByLanguage", BM_SignInFirstFrameByLanguage)
      ->ArgName("language")
      ->DenseRange(0, 5)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond)
      ->Iterations(5);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  // Every address the till uses is the fake back end's, set before anything
  // reads it.
  vtest::FakeBackend backend;
  if (!backend.start()) return 1;
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_startup_bench

static const bool vbench_startup_bench_added = vbench::addProgram("startup_bench", &vbench_startup_bench::run);
