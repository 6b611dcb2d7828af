// A till killed at any moment of a large catalog sync (a page being
// appended, a full pass under way, the snapshot being rewritten, the logs
// being dropped) must read back one consistent catalog at the next start:
// the rows must be exactly those the stored cursor describes.
//
// The test program starts itself again in a child mode that runs the real
// catalog against its own fake back end: a first full sync, then rounds of
// changes, every third with a new epoch (a full pass and a compaction). The
// parent kills it with SIGKILL after a random number of page requests and
// rebuilds from the same change script what the stored cursor stands for.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <unistd.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/menu/data/large/large_catalog.h"
#include "large_catalog_routes.h"
#include "test_support.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

constexpr char kLargeChildEnv[] = "VELMORA_LARGE_CATALOG_CRASH_CHILD";
constexpr int kCrashRows = 5000;
constexpr int kChangesPerRound = 100;

// Made once: each run's checks read the base again, and building 5,000 rows
// took a quarter of the test's time.
const std::vector<json>& crashBaseRows() { return vtest::SyntheticCatalog::firstRows(kCrashRows); }

// The rows round r changes: their price becomes r.
std::vector<json> roundChanges(int round)
{
  const std::vector<json>& base = crashBaseRows();
  std::vector<json> out;
  for (int j = 0; j < kChangesPerRound; ++j) {
    json row = base[size_t((round * 131 + j * 17) % kCrashRows)];
    row["p"] = round;
    out.push_back(std::move(row));
  }
  return out;
}

void say(const char* what)
{
  if (::write(STDOUT_FILENO, what, strlen(what)) < 0) std::_Exit(6);
}

TEST(LargeCatalogCrashChild, DISABLED_SyncsRoundAfterRound) {
  const QString dir = qEnvironmentVariable(kLargeChildEnv);
  if (dir.isEmpty()) GTEST_SKIP();
  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  if (!backend.start()) std::_Exit(4);
  qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
  HttpHelper http{prefs};
  http.init();
  for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
           {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"pos_catalog_tier_v1|1|11", "large"}})
    prefs.putString(k, v).waitForFinished();
  vtest::LargeCatalogFeed feed(backend, crashBaseRows());
  feed.install();
  QObject::connect(&backend, &vtest::FakeBackend::requestReceived, [](const vtest::FakeRequest&) { say("page\n"); });
  LargeCatalog catalog(http, prefs, dir);
  for (int round = 0; round < 100000; ++round) {
    if (round > 0) {
      if (round % 3 == 0) feed.setEpoch(round);
      feed.pushChanges(roundChanges(round));
    }
    auto r = vtest::start([&catalog] { return catalog.sync({true, false, {}}); });
    if (!vtest::finish(r, std::chrono::seconds(60)) || !r->value || !*r->value || !**r->value) std::_Exit(5);
    say("tick\n");
  }
  std::_Exit(3);
}

// Prices by id after the first `changes` changes of the script.
std::map<QString, double> expectedPrices(int changes)
{
  std::map<QString, double> out;
  for (const json& row : crashBaseRows()) {
    const auto p = CompactProduct::fromFeed(row, QString());
    out[p->id] = p->price;
  }
  for (int round = 1; round * kChangesPerRound <= changes; ++round)
    for (const json& row : roundChanges(round)) out[QString::fromStdString(row["id"].get<std::string>())] = round;
  return out;
}

qint64 expectedEpoch(int changes)
{
  qint64 epoch = 1;
  for (int round = 1; round * kChangesPerRound <= changes; ++round)
    if (round % 3 == 0) epoch = round;
  return epoch;
}

// A snapshot in the earlier JSON form, of the base rows at change cursor 0,
// as a till of the previous release leaves it.
void seedEarlierSnapshot(const QString& dir)
{
  std::vector<CompactProduct> rows;
  for (const json& row : crashBaseRows())
    rows.push_back(*CompactProduct::fromFeed(row, QString::fromLatin1(vtest::SyntheticCatalog::kImageBase)));
  const QByteArray text = encodeLargeSnapshot(*CatalogState::build(std::move(rows)),
                                              QString::fromLatin1(vtest::SyntheticCatalog::kImageBase), 1, QString("d0"));
  QFile f(largeCatalogFiles("1|11", dir).snapshot);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(text), text.size());
}

QByteArray snapshotHead(const QString& dir)
{
  QFile f(largeCatalogFiles("1|11", dir).snapshot);
  return f.open(QIODevice::ReadOnly) ? f.read(7) : QByteArray();
}

TEST(LargeCatalogCrashTest, KillingTheTillMidSyncLeavesFilesThatDescribeThemselves) {
  int checked = 0;
  for (int run = 0; run < 8; ++run) {
    QTemporaryDir dir;
    const int pages = 2 + int(QRandomGenerator::global()->bounded(20));
    const int delayMs = int(QRandomGenerator::global()->bounded(40));
    // Every other run starts from a snapshot of the earlier form, which the
    // till rewrites in the packed form as it loads it: a kill may land in
    // that rewrite too.
    const bool earlier = run % 2 == 1;
    if (earlier) seedEarlierSnapshot(dir.path());
    SCOPED_TRACE(testing::Message() << "run " << run << ", killed " << delayMs << " ms after page " << pages
                                    << (earlier ? ", from an earlier-form snapshot" : ""));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kLargeChildEnv, dir.path());
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_also_run_disabled_tests", "--gtest_filter=LargeCatalogCrashChild.*"});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    QByteArray seen;
    while (seen.count("page\n") < pages) {
      ASSERT_TRUE(child.waitForReadyRead(60000)) << "child stopped: " << child.readAllStandardError().toStdString()
                                                 << seen.toStdString();
      seen += child.readAllStandardOutput();
    }
    QThread::msleep(delayMs);
    child.kill();  // SIGKILL: no clean-up, no flush
    ASSERT_TRUE(child.waitForFinished(30000));
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "the child ended by itself: " << child.exitCode();

    const LargeCatalogFiles files = largeCatalogFiles("1|11", dir.path());
    const auto loaded = finishLarge({files, LargeFinishMode::load});
    if (!loaded) {
      EXPECT_FALSE(earlier) << "the earlier snapshot was lost";
      EXPECT_EQ(seen.count("tick\n"), 0) << "a finished first sync must leave a readable snapshot";
      continue;
    }
    if (seen.count("tick\n") > 0) {
      EXPECT_EQ(snapshotHead(dir.path()), "VLCSNAP") << "a finished sync writes the packed form";
    }
    ASSERT_TRUE(loaded->cursor);
    ASSERT_TRUE(loaded->cursor->startsWith('d')) << loaded->cursor->toStdString();
    const int changes = loaded->cursor->mid(1).toInt();
    ASSERT_EQ(changes % kChangesPerRound, 0);
    EXPECT_EQ(loaded->epoch, expectedEpoch(changes));
    const auto want = expectedPrices(changes);
    ASSERT_EQ(loaded->state->rows().size(), want.size());
    for (const CompactProduct& p : loaded->state->rows())
      ASSERT_EQ(p.price, want.at(p.id)) << p.id.toStdString() << " at cursor " << changes;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no run got as far as a first snapshot";
}

}  // namespace

}  // namespace vel
