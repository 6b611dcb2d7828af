// The till's weight and start, each beside its baseline in the same run:
//  - launch to the sign-in screen's first frame, against the first frame of a
//    bare Qt Quick + Controls window;
//  - resident memory signed in to the demo café, against the bare window;
//  - resident growth per small-store product (200, 1,000 and 5,000
//    products; 20,000 with --all-menu-sizes), against the same products
//    held as parsed JSON.
// Each figure comes from a fresh process (this program started again as a
// child, the fake back end as its own program on 127.0.0.1), so one
// measure's heap never reaches the next; only the QML disk cache is shared,
// warmed by one unmeasured start, as a till started again finds it. Resident memory is the
// child's "Rss" in /proc/self/smaps_rollup once it has stopped growing.
// Run it pinned to two cores (taskset -c 0,1); the children inherit the pin.
// Goals: the till's own share signed in at most 80 MB, a small-store product
// at most 2 KB, the sign-in screen within 700 ms of launch.
#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "bench_main.h"
#include "core/startup/root_view.h"
#include "core/theme/app_tokens.h"
#include "fake_backend.h"
#include "menu_catalog.h"

namespace vbench_till_weight_bench {

namespace {

constexpr const char* kChildFlag = "--weight-child=";

// ---- what a child reports ---------------------------------------------------

// Read into a buffer on the stack: QFile::readAll of a proc file (which
// gives no size) took a megabyte of heap a sample and touched a page of it,
// so the measured heap's resident pages moved with where later blocks fell
// in that freed room, by a megabyte or two from one start to the next.
qint64 residentKb()
{
  const int fd = ::open("/proc/self/smaps_rollup", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  char text[4096];
  size_t have = 0;
  for (ssize_t n = 0; have < sizeof text - 1 && (n = ::read(fd, text + have, sizeof text - 1 - have)) > 0;)
    have += size_t(n);
  ::close(fd);
  text[have] = '\0';
  const char* rss = std::strstr(text, "\nRss:");
  return rss ? std::strtoll(rss + 5, nullptr, 10) : -1;
}

// The heap as malloc sees it, over all its arenas: what is in use, and what
// it holds freed but has not given back (resident pages among the free
// chunks count as the till's weight all the same).
struct HeapSplit {
  qint64 usedKb = 0;
  qint64 heldFreeKb = 0;
};

HeapSplit heapSplit()
{
  const struct mallinfo2 m = mallinfo2();
  return {qint64((m.uordblks + m.hblkhd) / 1024), qint64(m.fordblks / 1024)};
}

void report(const char* key, qint64 value)
{
  std::printf("%s %lld\n", key, static_cast<long long>(value));
  std::fflush(stdout);
}

// Calls done(rss) once the resident size has held within 256 kB for a second
// (sampled every 250 ms, for at most 30 s).
void whenSettled(std::function<void(qint64)> done)
{
  auto* timer = new QTimer(QCoreApplication::instance());
  auto samples = std::make_shared<std::deque<qint64>>();
  auto clock = std::make_shared<QElapsedTimer>();
  clock->start();
  QObject::connect(timer, &QTimer::timeout, timer, [timer, samples, clock, done] {
    samples->push_back(residentKb());
    if (samples->size() > 5) samples->pop_front();
    const auto [lo, hi] = std::minmax_element(samples->begin(), samples->end());
    if ((samples->size() == 5 && *hi - *lo < 256) || clock->elapsed() > 30000) {
      timer->stop();
      timer->deleteLater();
      done(samples->back());
    }
  });
  timer->start(250);
}

QQuickItem* findShown(QQuickItem* from, const QString& name)
{
  if (!from || !from->isVisible()) return nullptr;
  if (from->objectName() == name) return from->width() > 0 ? from : nullptr;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* hit = findShown(child, name)) return hit;
  return nullptr;
}

// With VELMORA_WEIGHT_CENSUS set, a child writes to its error output how many
// objects of each class hang below the window at the moment it reports its
// resident size: the QML components that are built, and how often.
void census(QQuickWindow& window, const char* when)
{
  if (qEnvironmentVariableIsEmpty("VELMORA_WEIGHT_CENSUS")) return;
  std::map<QString, int> counts;
  int total = 0;
  // A view's delegates hang below it as items, not as QObject children.
  QSet<QObject*> seen;
  const std::function<void(QObject*)> walk = [&](QObject* o) {
    if (seen.contains(o)) return;
    seen.insert(o);
    ++total;
    ++counts[QString::fromLatin1(o->metaObject()->className()).section(QStringLiteral("_QML"), 0, 0)];
    for (QObject* c : o->children()) walk(c);
    if (auto* item = qobject_cast<QQuickItem*>(o))
      for (QQuickItem* c : item->childItems()) walk(c);
  };
  walk(window.contentItem());
  std::vector<std::pair<int, QString>> sorted;
  for (const auto& [name, n] : counts) sorted.emplace_back(n, name);
  std::sort(sorted.rbegin(), sorted.rend());
  std::fprintf(stderr, "census %s: %d objects\n", when, total);
  for (const auto& [n, name] : sorted) std::fprintf(stderr, "  %6d %s\n", n, qPrintable(name));
}

// With VELMORA_WEIGHT_SMAPS naming a file, a signed-in child copies its
// mappings there at the measure: which of them the resident size sits in
// (heap, thread arenas, stacks, the QML cache, fonts).
void mappingsTo(const QByteArray& path)
{
  if (path.isEmpty()) return;
  QFile from(QStringLiteral("/proc/self/smaps"));
  QFile to(QString::fromLocal8Bit(path));
  if (from.open(QIODevice::ReadOnly) && to.open(QIODevice::WriteOnly)) to.write(from.readAll());
}

// With VELMORA_WEIGHT_MALLOC_INFO naming a file, a signed-in child writes
// malloc's own account there at the measure (malloc_info): how its free
// room lies, by chunk size, which tells room that pages held in use keep
// resident from room it could give back.
void mallocInfoTo(const QByteArray& path)
{
  if (path.isEmpty()) return;
  if (FILE* out = std::fopen(path.constData(), "w")) {
    malloc_info(0, out);
    std::fclose(out);
  }
}

// ---- child: a bare window -----------------------------------------------------

int bareChild(QGuiApplication& app)
{
  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(1194, 834);
  auto* component = new QQmlComponent(view.engine(), &view);
  component->setData("import QtQuick\nimport QtQuick.Controls\n"
                     "Pane { Column { Label { text: \"Velmora\" } Button { text: \"OK\" } } }",
                     QUrl());
  auto* item = qobject_cast<QQuickItem*>(component->create());
  if (!item) return 1;
  view.setContent(QUrl(), component, item);
  bool framed = false;
  QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
    if (framed) return;
    framed = true;
    report("first-frame", 0);
    whenSettled([&app](qint64 rss) {
      report("rss-kb", rss);
      app.quit();
    });
  }, Qt::QueuedConnection);
  view.show();
  return app.exec();
}

// ---- child: parsed JSON of n products --------------------------------------------

int jsonChild(int n)
{
  std::string text;
  {
    const nlohmann::ordered_json page = {{"data", {{"products", vtest::MenuCatalog::products(n)}}}};
    text = page.dump();
  }
  const qint64 before = residentKb();
  const nlohmann::ordered_json parsed = nlohmann::ordered_json::parse(text);
  std::vector<nlohmann::ordered_json> rows;
  for (const auto& row : parsed["data"]["products"]) rows.push_back(row);
  text.clear();
  text.shrink_to_fit();
  const qint64 after = residentKb();
  benchmark::DoNotOptimize(rows.data());
  report("json-kb", after - before);
  return 0;
}

// ---- child: the till --------------------------------------------------------------

// Taps as a cashier's finger gives them, one every 60 ms, each waiting for
// its target to show.
class Finger : public QObject {
 public:
  explicit Finger(QQuickView& view) : view_(view)
  {
    connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    timer_.start(60);
  }
  // tap: the item to tap; until: the item that shows it worked (empty:
  // nothing to wait for). A tap is repeated while `until` is not there.
  void tap(QString item, QString until = {}) { steps_.push_back({std::move(item), std::move(until), {}}); }
  void waitFor(QString item) { steps_.push_back({{}, std::move(item), {}}); }
  void then(std::function<void()> fn) { steps_.push_back({{}, {}, std::move(fn)}); }
  QQuickItem* find(const QString& name) const { return findShown(view_.contentItem(), name); }

 private:
  struct Step {
    QString item;
    QString until;
    std::function<void()> fn;
  };
  void step()
  {
    if (steps_.empty()) return;
    Step& s = steps_.front();
    if (s.fn) {
      auto fn = std::move(s.fn);
      steps_.pop_front();
      fn();
      return;
    }
    if (s.item.isEmpty()) {
      if (find(s.until)) steps_.pop_front();
      return;
    }
    if (!s.until.isEmpty() && tapped_ && find(s.until)) {
      steps_.pop_front();
      tapped_ = false;
      return;
    }
    QQuickItem* target = find(s.item);
    if (!target) return;
    stamp_ += 1000;
    const QPointF c = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
    const QPointF global = view_.mapToGlobal(c.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, c, c, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(stamp_);
    QGuiApplication::sendEvent(&view_, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, c, c, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    release.setTimestamp(stamp_ + 5);
    QGuiApplication::sendEvent(&view_, &release);
    if (s.until.isEmpty()) steps_.pop_front();
    else tapped_ = true;
  }

  QQuickView& view_;
  QTimer timer_;
  std::deque<Step> steps_;
  bool tapped_ = false;
  ulong stamp_ = 10'000;
};

void signInAsDemoCashier(Finger& finger, std::function<void()> done)
{
  finger.tap(QStringLiteral("login.mode.employee"), QStringLiteral("login.storeCode"));
  finger.tap(QStringLiteral("login.storeCode"));
  for (const char* k = "CAFE42"; *k; ++k) finger.tap(QStringLiteral("codeKeypad.key.") + QChar(*k));
  finger.tap(QStringLiteral("codeKeypad.next"));
  for (const char* k = "1001"; *k; ++k) finger.tap(QStringLiteral("codeKeypad.key.") + QChar(*k));
  finger.tap(QStringLiteral("codeKeypad.next"));
  for (const char* k = "4321"; *k; ++k) finger.tap(QStringLiteral("pin-key-") + QChar(*k));
  finger.waitFor(QStringLiteral("page.LayoutScreen"));
  finger.then(std::move(done));
}

// The entry routine's steps on a view of this program's own: the fonts, the
// root, its start-up and the root view.
int tillChild(QGuiApplication& app, const QElapsedTimer& clock, bool signIn)
{
  vel::AppFonts::registerAppFonts();
  vel::CompositionRoot root(nullptr, vel::TillPlatform::native());
  QQuickView view;
  view.setResizeMode(QQuickView::SizeRootObjectToView);
  view.resize(1194, 834);
  QQmlEngine* engine = view.engine();
  root.serve(*engine);
  root.core().providers().appRoot().setWindow(&view);
  vel::main(root, {});
  engine->addImportPath(QStringLiteral("qrc:/"));
  auto* component = new QQmlComponent(engine, &view);
  component->setData("import Velmora\nRoot {}", QUrl());
  auto* item = qobject_cast<QQuickItem*>(component->create());
  if (!item) {
    for (const auto& e : component->errors()) std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
    return 1;
  }
  view.setContent(QUrl(), component, item);

  Finger finger(view);
  bool firstFrame = false;
  bool signInInFrame = false;
  bool signInShown = false;
  bool splashInFrame = false;
  bool splashShown = false;
  qint64 lastSplashTick = -1;
  // A frame holds a page when the page is there once the animations of that
  // frame have run. The splash's last tick before its end is where the wait
  // for the next page starts (the next page is made in the tick that ends it).
  QObject::connect(&view, &QQuickWindow::afterAnimating, &view, [&] {
    if (QQuickItem* splash = finger.find(QStringLiteral("page.SplashScreen"))) {
      splashInFrame = true;
      if (splash->property("t").toDouble() < 1) lastSplashTick = clock.elapsed();
    }
    if (!signInInFrame && finger.find(QStringLiteral("page.LoginScreen"))) {
      signInInFrame = true;
      report("login-made", clock.elapsed());
      report("splash-last-tick", lastSplashTick);
    }
  });
  QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
    if (!firstFrame) {
      firstFrame = true;
      report("first-frame", clock.elapsed());
    }
    if (splashInFrame && !splashShown) {
      splashShown = true;
      report("splash-frame", clock.elapsed());
    }
    if (!signInInFrame || signInShown) return;
    signInShown = true;
    report("signin-frame", clock.elapsed());
    census(view, "sign-in screen");
    if (!signIn) {
      app.quit();
      return;
    }
    signInAsDemoCashier(finger, [&app, &view] {
      report("signed-in", 0);
      whenSettled([&app, &view](qint64 rss) {
        census(view, "signed in");
        mappingsTo(qgetenv("VELMORA_WEIGHT_SMAPS"));
        mallocInfoTo(qgetenv("VELMORA_WEIGHT_MALLOC_INFO"));
        report("rss-kb", rss);
        const HeapSplit heap = heapSplit();
        report("heap-used-kb", heap.usedKb);
        report("heap-free-kb", heap.heldFreeKb);
        // Ended here, so that a heap profiler sees what was held at the
        // measure as what was never freed.
        std::fflush(nullptr);
        std::_Exit(0);
      });
    });
  }, Qt::QueuedConnection);
  view.show();
  return app.exec();
}

int runChild(int argc, char** argv, const QString& mode)
{
  // As velmora_pos's main sets it before its first thread, so that the heap
  // measured is the one the till keeps.
  mallopt(M_ARENA_MAX, 1);
  QElapsedTimer clock;
  clock.start();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (mode == QLatin1String("bare")) return bareChild(app);
  if (mode == QLatin1String("till")) return tillChild(app, clock, false);
  if (mode == QLatin1String("signed-in")) return tillChild(app, clock, true);
  if (mode.startsWith(QLatin1String("json:"))) return jsonChild(mode.mid(5).toInt());
  return 2;
}

// ---- the parent ---------------------------------------------------------------------

QString selfPath;

QString binDir()
{
  const QString set = qEnvironmentVariable("VELMORA_BIN_DIR");
  return set.isEmpty() ? QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin")) : set;
}

// The fake back end as a program of its own, so its memory is not the till's.
class Backend {
 public:
  explicit Backend(int menuProducts)
  {
    QStringList args{QStringLiteral("--port"), QStringLiteral("0")};
    if (menuProducts > 0) args << QStringLiteral("--menu") << QString::number(menuProducts);
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start(QDir(binDir()).filePath(QStringLiteral("velmora-fake-backend")), args);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000 && !process_.canReadLine() && process_.state() != QProcess::NotRunning)
      process_.waitForReadyRead(100);
    base_ = QString::fromUtf8(process_.readLine()).trimmed();
  }
  ~Backend()
  {
    process_.kill();
    process_.waitForFinished();
  }
  QString apiUrl() const { return base_.startsWith(QLatin1String("http://127.0.0.1:")) ? base_ + QStringLiteral("/api") : QString(); }

 private:
  QProcess process_;
  QString base_;
};

// One child's report: each key's value and the milliseconds from its start
// to the line.
struct ChildRun {
  std::map<std::string, qint64> values;
  std::map<std::string, double> atMs;
  bool ok = false;
};

ChildRun runChildProcess(const QString& mode, const QString& apiUrl = {})
{
  ChildRun out;
  QTemporaryDir home;
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // A fresh till: no store, no cached menu, nothing from another run. The
  // cache folder is the run's (one for all children), as a till started
  // again finds the QML disk cache its first start wrote.
  for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
    env.insert(QString::fromLatin1(var), home.filePath(QString::fromLatin1(var)));
  static QTemporaryDir sharedCache;
  env.insert(QStringLiteral("XDG_CACHE_HOME"), sharedCache.path());
  if (!apiUrl.isEmpty()) env.insert(QStringLiteral("VELMORA_API_BASE_URL"), apiUrl);
  child.setProcessEnvironment(env);
  if (qEnvironmentVariableIsEmpty("VELMORA_WEIGHT_CENSUS")) child.setStandardErrorFile(home.filePath(QStringLiteral("stderr.txt")));
  else child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer t;
  QEventLoop loop;
  QObject::connect(&child, &QProcess::readyReadStandardOutput, &loop, [&] {
    while (child.canReadLine()) {
      const QList<QByteArray> parts = child.readLine().trimmed().split(' ');
      if (parts.size() != 2) continue;
      out.values[parts[0].toStdString()] = parts[1].toLongLong();
      out.atMs[parts[0].toStdString()] = double(t.nsecsElapsed()) / 1e6;
    }
  });
  QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(120000, &loop, &QEventLoop::quit);
  t.start();
  child.start(selfPath, {QStringLiteral("till_weight_bench"), QString::fromLatin1(kChildFlag) + mode});
  loop.exec();
  if (child.state() != QProcess::NotRunning) {
    child.kill();
    child.waitForFinished();
  }
  out.ok = child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
  if (!out.ok) {
    QFile err(home.filePath(QStringLiteral("stderr.txt")));
    if (err.open(QIODevice::ReadOnly)) std::fprintf(stderr, "%s: %s\n", qPrintable(mode), err.readAll().right(4000).constData());
  }
  return out;
}

double mb(qint64 kb) { return double(kb) / 1024.0; }

// Once per run, before the first measure: a bare window and a till started
// unmeasured, so that every measured start finds the QML disk cache written,
// as every start of a till after its first does.
void warmDiskCache(const QString& apiUrl)
{
  static bool warmed = false;
  if (warmed) return;
  warmed = true;
  runChildProcess(QStringLiteral("bare"));
  runChildProcess(QStringLiteral("till"), apiUrl);
}

void BM_LaunchToSignInScreen(benchmark::State& state)
{
  Backend backend(0);
  if (backend.apiUrl().isEmpty()) return state.SkipWithError("no fake back end");
  warmDiskCache(backend.apiUrl());
  double bare = 0, till = 0, tillFirst = 0, afterSplash = 0;
  for (auto _ : state) {
    const ChildRun b = runChildProcess(QStringLiteral("bare"));
    const ChildRun t = runChildProcess(QStringLiteral("till"), backend.apiUrl());
    if (!b.ok || !t.ok || !t.atMs.count("signin-frame")) return state.SkipWithError("a child failed");
    bare += b.atMs.at("first-frame");
    tillFirst += t.atMs.at("first-frame");
    till += t.atMs.at("signin-frame");
    afterSplash += double(t.values.at("signin-frame") - t.values.at("splash-last-tick"));
    state.SetIterationTime(t.atMs.at("signin-frame") / 1000.0);
  }
  const double n = double(state.iterations());
  state.counters["bare_first_frame_ms"] = bare / n;
  state.counters["till_first_frame_ms"] = tillFirst / n;
  state.counters["signin_frame_ms"] = till / n;
  state.counters["ratio_vs_bare"] = bare > 0 ? till / bare : 0;
  // From the splash's last animation tick to the sign-in page's frame: one
  // frame's time when nothing waits.
  state.counters["after_splash_ms"] = afterSplash / n;
}

void BM_SignedInResident(benchmark::State& state)
{
  Backend backend(0);
  if (backend.apiUrl().isEmpty()) return state.SkipWithError("no fake back end");
  warmDiskCache(backend.apiUrl());
  double bare = 0, till = 0;
  for (auto _ : state) {
    const ChildRun b = runChildProcess(QStringLiteral("bare"));
    const ChildRun t = runChildProcess(QStringLiteral("signed-in"), backend.apiUrl());
    if (!b.ok || !t.ok || !t.values.count("rss-kb")) return state.SkipWithError("a child failed");
    bare += mb(b.values.at("rss-kb"));
    till += mb(t.values.at("rss-kb"));
    state.SetIterationTime(t.atMs.at("signed-in") / 1000.0);
  }
  const double n = double(state.iterations());
  state.counters["bare_mb"] = bare / n;
  state.counters["signed_in_mb"] = till / n;
  state.counters["own_share_mb"] = (till - bare) / n;
}

// A signed-in till's resident size and heap in use, by the size of its menu,
// for the cost of one more product between two sizes measured in this run.
std::map<int, std::pair<double, double>>& signedInBySize()
{
  static std::map<int, std::pair<double, double>> bySize;
  return bySize;
}

// One measure of a signed-in till: the median of three children, each
// value apart (of one under --smoke). A till signed in to the same menu
// settles in one of two heaps about 2 MB apart (the same heap in use, laid
// out differently), so one child alone moved a small menu's figure by up to
// 2 KB a product.
int& childrenPerMeasure()
{
  static int n = 3;
  return n;
}

struct SignedInMeasure {
  bool ok = false;
  double rssKb = 0, heapUsedKb = 0, heapFreeKb = 0, signedInMs = 0;
};

SignedInMeasure signedInMedian(const QString& apiUrl)
{
  std::map<std::string, std::vector<double>> seen;
  SignedInMeasure out;
  const int n = childrenPerMeasure();
  for (int i = 0; i < n; ++i) {
    const ChildRun run = runChildProcess(QStringLiteral("signed-in"), apiUrl);
    if (!run.ok || !run.values.count("rss-kb")) return out;
    for (const char* key : {"rss-kb", "heap-used-kb", "heap-free-kb"}) seen[key].push_back(double(run.values.at(key)));
    seen["signed-in"].push_back(run.atMs.at("signed-in"));
  }
  const auto median = [&](const char* key) {
    std::vector<double>& v = seen[key];
    std::nth_element(v.begin(), v.begin() + n / 2, v.end());
    return v[size_t(n / 2)];
  };
  out.ok = true;
  out.rssKb = median("rss-kb");
  out.heapUsedKb = median("heap-used-kb");
  out.heapFreeKb = median("heap-free-kb");
  out.signedInMs = median("signed-in");
  return out;
}

// The demo café holds the fake back end's seeded products; the generated
// menu holds range(0). Against the demo, a product's share carries the main
// screen's fixed cost (a grid full of tiles and a rail of categories where
// the demo shows a handful), which a small menu divides among few products.
// The marginal counters, taken against the next smaller menu of the same run
// (the first, of 200, already fills the screen), are what one more product
// costs.
void BM_SmallStoreProductResident(benchmark::State& state)
{
  const int products = int(state.range(0));
  Backend demo(0);
  Backend menu(products);
  const int demoProducts = int(vtest::FakeBackend().seed().value("products", nlohmann::ordered_json::array()).size());
  if (demo.apiUrl().isEmpty() || menu.apiUrl().isEmpty()) return state.SkipWithError("no fake back end");
  warmDiskCache(demo.apiUrl());
  double tillBytes = 0, jsonBytes = 0, usedBytes = 0, freeBytes = 0;
  for (auto _ : state) {
    const SignedInMeasure base = signedInMedian(demo.apiUrl());
    const SignedInMeasure full = signedInMedian(menu.apiUrl());
    const ChildRun json = runChildProcess(QStringLiteral("json:%1").arg(products));
    if (!base.ok || !full.ok || !json.ok) return state.SkipWithError("a child failed");
    const double per = 1024.0 / double(products - demoProducts);
    tillBytes += (full.rssKb - base.rssKb) * per;
    jsonBytes += double(json.values.at("json-kb")) * 1024.0 / products;
    usedBytes += (full.heapUsedKb - base.heapUsedKb) * per;
    freeBytes += (full.heapFreeKb - base.heapFreeKb) * per;
    signedInBySize()[products] = {full.rssKb, full.heapUsedKb};
    state.SetIterationTime(full.signedInMs / 1000.0);
  }
  const double n = double(state.iterations());
  state.counters["till_bytes_per_product"] = tillBytes / n;
  state.counters["json_bytes_per_product"] = jsonBytes / n;
  state.counters["ratio_vs_json"] = jsonBytes > 0 ? tillBytes / jsonBytes : 0;
  // Of the till's growth: the heap in use, and freed heap malloc still holds.
  state.counters["heap_used_per_product"] = usedBytes / n;
  state.counters["heap_free_per_product"] = freeBytes / n;
  const auto& bySize = signedInBySize();
  const auto here = bySize.find(products);
  if (here != bySize.end() && here != bySize.begin()) {
    const auto smaller = std::prev(here);
    const double more = double(products - smaller->first);
    state.counters["marginal_bytes_per_product"] = (here->second.first - smaller->second.first) * 1024.0 / more;
    state.counters["marginal_heap_per_product"] = (here->second.second - smaller->second.second) * 1024.0 / more;
  }
}

}  // namespace

// Options of its own: --all-menu-sizes adds the 20,000-product menu;
// --smoke (ctest's run, which only proves the measures work, on an
// unoptimised build) measures one menu of 200 instead, one child a measure.
int run(int argc, char** argv)
{
  bool allSizes = false;
  bool smoke = false;
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    const QString a = QString::fromLocal8Bit(argv[i]);
    if (a.startsWith(QLatin1String(kChildFlag))) return runChild(1, argv, a.mid(int(qstrlen(kChildFlag))));
    if (a == QLatin1String("--all-menu-sizes")) allSizes = true;
    else if (a == QLatin1String("--smoke")) smoke = true;
    else rest.push_back(argv[i]);
  }
  if (smoke) childrenPerMeasure() = 1;
  int restArgc = int(rest.size());
  rest.push_back(nullptr);

  benchmark::RegisterBenchmark("BM_LaunchToSignInScreen", BM_LaunchToSignInScreen)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("BM_SignedInResident", BM_SignedInResident)
      ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
  auto* perProduct = benchmark::RegisterBenchmark("BM_SmallStoreProductResident", BM_SmallStoreProductResident)
                         ->ArgName("products");
  if (smoke) perProduct->Arg(200);
  else perProduct->Arg(200)->Arg(1000)->Arg(5000);
  if (allSizes && !smoke) perProduct->Arg(20000);
  perProduct->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(restArgc, rest.data());
  selfPath = QCoreApplication::applicationFilePath();
  return vbench::runBenchmarks(restArgc, rest.data());
}

}  // namespace vbench_till_weight_bench

static const bool vbench_till_weight_bench_added =
    vbench::addProgram("till_weight_bench", &vbench_till_weight_bench::run);
