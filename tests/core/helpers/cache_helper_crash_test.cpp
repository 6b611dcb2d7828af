// A till killed while it ends a session must still have every kept key.
// The test program starts itself again in a child mode that hammers a store
// file with writes and clearDataExcept; the parent kills it with SIGKILL at
// varying moments and reopens the file.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"

using vel::CacheHelper;

namespace {

constexpr char kChildEnv[] = "VELMORA_PREFS_CRASH_CHILD";

QString queueValue() {
  QString q = QStringLiteral("[");
  for (int i = 0; i < 3000; ++i) q += QStringLiteral(R"({"client_order_id":"c-%1","total":"%2.50"},)").arg(i).arg(i % 97);
  q += QStringLiteral("{}]");
  return q;
}

void putKeptValues(CacheHelper& prefs) {
  prefs.putString("offline_orders_queue_v1", queueValue());
  prefs.putString("vlm_error_queue_v1", R"([{"m":"e"}])");
  prefs.putString("device_identity_v1", "00112233445566778899aabbccddeeff");
  prefs.putBool("pin_pad_feedback_v1", true);
  prefs.putInt("card_terminal_settings_v1", 42);
  prefs.putString("pos_switch_cart_v1_s_u", R"({"lines":[1]})");
}

// Never returns: loops until the parent kills it (or gives up after a while,
// so that a child orphaned by a dying parent does not run for ever).
[[noreturn]] void runChild(const QString& path) {
  CacheHelper preferences;
  preferences.init(path).waitForFinished();
  const QString queue = queueValue();
  for (int round = 0; round < 2000; ++round) {
    for (int i = 0; i < 200; ++i)
      preferences.putString(QStringLiteral("scratch_%1").arg(i), QString(300, QChar('a' + round % 26)));
    preferences.putString("token", "tok-round");
    preferences.putString("userdata", R"({"user":{"id":"7"}})");
    // Rewritten with the same value while clears run: a kill in the middle of
    // this write must leave it whole too.
    preferences.putString("offline_orders_queue_v1", queue);
    preferences.putBool("pin_pad_feedback_v1", true);
    preferences.clearDataExcept().waitForFinished();
    if (::write(STDOUT_FILENO, "tick\n", 5) != 5) break;
  }
  std::_Exit(3);
}

// Decided before main() runs, so that the child needs no test framework.
const bool kIsChild = [] {
  if (!qEnvironmentVariableIsEmpty(kChildEnv)) runChild(qEnvironmentVariable(kChildEnv));
  return false;
}();

TEST(CacheHelperCrashTest, KillingTheTillDuringClearsLeavesEveryKeptKeyIntact) {
  vtest::MemoryPrefs preferences;
  ASSERT_FALSE(kIsChild);
  QTemporaryDir dir;
  const QString path = dir.filePath("prefs.sqlite");
  QStringList errors;
  preferences.setOnStoreError([&errors](const QString& m) { errors << m; });

  ASSERT_TRUE(preferences.init(path).result());
  putKeptValues(preferences);
  for (int i = 0; i < 3000; ++i) preferences.putString(QStringLiteral("user_%1").arg(i), "v");
  ASSERT_TRUE(preferences.putString("token", "tok-0").result());
  preferences.initInMemory();
  const QString queue = queueValue();

  for (int run = 0; run < 8; ++run) {
    // The kill lands a random moment into a round: after `ticks` finished
    // rounds plus up to about a round's length.
    const int ticks = 1 + int(QRandomGenerator::global()->bounded(2));
    const int delayMs = int(QRandomGenerator::global()->bounded(120));
    SCOPED_TRACE(testing::Message() << "run " << run << ", killed " << delayMs << " ms after round " << ticks);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildEnv, path);
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=-*"});
    fprintf(stderr, "T start %lld\n", (long long)QDateTime::currentMSecsSinceEpoch());
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    QByteArray seen;
    while (seen.count("tick\n") < ticks) {
      ASSERT_TRUE(child.waitForReadyRead(60000)) << "child stopped: " << child.readAllStandardError().toStdString();
      seen += child.readAllStandardOutput();
    }
    QThread::msleep(delayMs);
    fprintf(stderr, "T before kill %lld\n", (long long)QDateTime::currentMSecsSinceEpoch());
    child.kill();  // SIGKILL: no clean-up, no flush
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    fprintf(stderr, "T killed %lld\n", (long long)QDateTime::currentMSecsSinceEpoch());
    ASSERT_TRUE(preferences.init(path).result());
    fprintf(stderr, "T reopened %lld\n", (long long)QDateTime::currentMSecsSinceEpoch());
    EXPECT_EQ(preferences.getDataString("offline_orders_queue_v1"), queue);
    EXPECT_EQ(preferences.getDataString("vlm_error_queue_v1"), QStringLiteral(R"([{"m":"e"}])"));
    EXPECT_EQ(preferences.getDataString("device_identity_v1"), QStringLiteral("00112233445566778899aabbccddeeff"));
    EXPECT_EQ(preferences.getDataBool("pin_pad_feedback_v1"), true);
    EXPECT_EQ(preferences.getDataInt("card_terminal_settings_v1"), 42);
    EXPECT_EQ(preferences.getDataString("pos_switch_cart_v1_s_u"), QStringLiteral(R"({"lines":[1]})"));
    // The first clear removed the user's keys for good.
    EXPECT_FALSE(preferences.get("user_0"));
    const auto token = preferences.getDataString("token");
    EXPECT_TRUE(!token || *token == "tok-round");
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    preferences.initInMemory();
  }
  preferences.setOnStoreError(nullptr);
}

}  // namespace
