// The error reporter from many threads at once: Qt's message handler runs on
// whichever thread logs, so captures arrive from workers while the UI thread
// captures and a batch is on its way. This file is also built alone with
// ThreadSanitizer (tsan/), which fails on any data race in the reporter.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/error_report_upload.h"
#include "core/observability/error_reporter.h"
#include "core/time/clock.h"

namespace vel {
using Json = nlohmann::ordered_json;
using Level = ErrorReporter::Level;

namespace {

Q_LOGGING_CATEGORY(lcQmlStress, "qml.stress")

// Waits for an event (the test's own, as the test programs' waitUntil does);
// the bound only keeps a broken run from hanging.
bool spinUntil(const std::function<bool()>& done) {
  QElapsedTimer bound;
  bound.start();
  while (!done() && bound.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
  return done();
}

// Sum of the counts per message: folding may split one message over two
// events while a batch is out, never lose a capture.
std::map<std::string, int> countsByMessage(const Json& queue) {
  std::map<std::string, int> out;
  for (const auto& e : queue) out[e["message"].get<std::string>()] += e["count"].get<int>();
  return out;
}

TEST(ErrorReporterThreads, CapturesFromWorkersAndTheUiThreadAreAllCounted) {
  vtest::MemoryPrefs preferences;
  FakeClock clock;  // never advanced: no fold window ends and no time-out fires
  QTcpServer silent;  // takes the batch's connection and never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  std::vector<QTcpSocket*> peers;
  QObject::connect(&silent, &QTcpServer::newConnection, [&] { peers.push_back(silent.nextPendingConnection()); });

  preferences.initInMemory();
  auto reporter = std::make_unique<ErrorReporter>();
  reporter->start(makeErrorReportSender(QStringLiteral("http://127.0.0.1:%1/api").arg(silent.serverPort())), preferences.handle());
  ErrorReporter::wireGlobalHandlers();
  const int before = reporter->capturedCount();

  // A full batch goes out and stays out while the workers capture.
  for (int i = 0; i < ErrorReporter::kBatchSize; ++i)
    ErrorReporter::capture(Level::Warning, QStringLiteral("seed %1").arg(i));
  ASSERT_TRUE(spinUntil([&] { return !peers.empty(); }));
  ASSERT_TRUE(reporter->isFlushing());

  constexpr int kWorkers = 4;
  constexpr int kRounds = 400;
  std::atomic<int> running{kWorkers};
  std::vector<std::thread> workers;
  for (int w = 0; w < kWorkers; ++w) {
    workers.emplace_back([w, &running] {
      for (int i = 0; i < kRounds; ++i) {
        ErrorReporter::capture(Level::Error, QStringLiteral("worker %1").arg(w), QStringLiteral("/w%1").arg(w));
        qCritical("worker %d logs %d", w, i % 2);
        qCWarning(lcQmlStress, "binding %d", w);
      }
      --running;
    });
  }
  int ui = 0;
  while (running.load() > 0) {
    ErrorReporter::captureZoneError(QStringLiteral("ui"));
    ++ui;
    QCoreApplication::processEvents();
  }
  for (auto& t : workers) t.join();
  QCoreApplication::processEvents();

  const Json queue = reporter->pendingQueue();
  const auto counts = countsByMessage(queue);
  for (int w = 0; w < kWorkers; ++w) {
    SCOPED_TRACE(w);
    EXPECT_EQ(counts.at("worker " + std::to_string(w)), kRounds);
    EXPECT_EQ(counts.at("worker " + std::to_string(w) + " logs 0"), kRounds / 2);
    EXPECT_EQ(counts.at("worker " + std::to_string(w) + " logs 1"), kRounds / 2);
    EXPECT_EQ(counts.at("binding " + std::to_string(w)), kRounds);
  }
  EXPECT_EQ(counts.at("ui"), ui);
  for (int i = 0; i < ErrorReporter::kBatchSize; ++i) EXPECT_EQ(counts.at("seed " + std::to_string(i)), 1);
  EXPECT_EQ(counts.size(), size_t(ErrorReporter::kBatchSize + kWorkers * 4 + 1));
  EXPECT_EQ(reporter->capturedCount() - before,
            ErrorReporter::kBatchSize + kWorkers * kRounds * 3 + ui);
  // A restart finds every event (raised counts reach the store with the
  // next write of the queue).
  const Json stored = Json::parse(preferences.getDataString(ErrorReporter::kQueueKey)->toStdString());
  EXPECT_EQ(countsByMessage(stored).size(), counts.size());
  EXPECT_TRUE(reporter->isFlushing());

  reporter.reset();
  preferences.initInMemory();
}

// The process ends right after a fatal message; one logged on a worker must
// be in the stored queue by then, not waiting in an event for the UI thread.
void dieOnAWorker(CacheHelper& prefs, const QString& path) {
  prefs.init(path).waitForFinished();
  // Left to the process's end, which the fatal message brings.
  auto* reporter = new ErrorReporter;
  reporter->start(makeErrorReportSender(QStringLiteral("http://127.0.0.1:9/api")), prefs.handle());
  ErrorReporter::wireGlobalHandlers();
  ErrorReporter::capture(Level::Warning, QStringLiteral("before"));
  std::thread([] { qFatal("worker gave up"); }).join();
}

TEST(ErrorReporterThreadsDeathTest, AFatalMessageOnAWorkerIsStoredBeforeTheProcessEnds) {
  vtest::MemoryPrefs preferences;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from the top: it finds the store's path
  // in the environment the parent leaves it.
  static const char* kPathEnv = "VELMORA_FATAL_TEST_STORE";
  QTemporaryDir dir;
  if (qEnvironmentVariableIsEmpty(kPathEnv)) qputenv(kPathEnv, QFile::encodeName(dir.filePath("prefs.sqlite")));
  const QString path = qEnvironmentVariable(kPathEnv);
  EXPECT_DEATH(dieOnAWorker(preferences, path), "worker gave up");
  qunsetenv(kPathEnv);

  ASSERT_TRUE(preferences.init(path).result());
  const auto text = preferences.getDataString(ErrorReporter::kQueueKey);
  ASSERT_TRUE(text.has_value());
  const auto counts = countsByMessage(Json::parse(text->toStdString()));
  EXPECT_EQ(counts.count("before"), 1u);
  EXPECT_EQ(counts.count("worker gave up"), 1u);
  preferences.initInMemory();
}

}  // namespace

}  // namespace vel
