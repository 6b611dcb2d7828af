// A till killed while it writes the menu cache or the code index must find
// the file whole at the next start: either the previous version or the new
// one, and in the index never a cursor newer than its products. The test
// program starts itself again in a child mode that rewrites both files in a
// loop; the parent kills it with SIGKILL at varying moments and reads them.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include "features/menu/data/catalog_files.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

constexpr char kChildEnv[] = "VELMORA_CATALOG_CRASH_CHILD";
constexpr int kBodies = 3000;

QByteArray menuPage(int round, int page)
{
  json p = {{"products", json::array()}, {"meta", {{"last_page", 5}, {"current_page", page}}}};
  for (int i = 0; i < 100; ++i)
    p["products"].push_back({{"id", page * 100 + i}, {"rev", round}, {"name", std::string(200, char('a' + round % 26))}});
  return QByteArray::fromStdString(p.dump());
}

CodeIndexSnapshot indexRound(int round)
{
  CodeIndexSnapshot s;
  s.scope = "1|11";
  s.cursor = QStringLiteral("c-%1").arg(round);
  for (int i = 0; i < kBodies; ++i)
    s.bodies.push_back({{"id", std::to_string(i)}, {"rev", round}, {"barcode", std::string(150, char('0' + round % 10))}});
  return s;
}

[[noreturn]] void runChild(const QString& dir)
{
  for (int round = 1; round < 100000; ++round) {
    QList<QByteArray> pages;
    for (int p = 1; p <= 5; ++p) pages << menuPage(round, p);
    if (!writeFileAtomically(menuCachePath("scope", dir), encodeMenuCache(round % 2 == 0, pages))) std::_Exit(4);
    if (!writeFileAtomically(codeIndexPath(dir), encodeCodeIndex(indexRound(round)))) std::_Exit(5);
    if (::write(STDOUT_FILENO, "tick\n", 5) != 5) break;
  }
  std::_Exit(3);
}

const bool kIsChild = [] {
  if (!qEnvironmentVariableIsEmpty(kChildEnv)) runChild(qEnvironmentVariable(kChildEnv));
  return false;
}();

QByteArray readAll(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(CatalogCrashTest, KillingTheTillMidWriteLeavesBothFilesWholeAndConsistent) {
  ASSERT_FALSE(kIsChild);
  QTemporaryDir dir;
  for (int run = 0; run < 8; ++run) {
    const int ticks = 1 + int(QRandomGenerator::global()->bounded(3));
    const int delayMs = int(QRandomGenerator::global()->bounded(60));
    SCOPED_TRACE(testing::Message() << "run " << run << ", killed " << delayMs << " ms after round " << ticks);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildEnv, dir.path());
    child.setProcessEnvironment(env);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({"--gtest_filter=-*"});
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    QByteArray seen;
    while (seen.count("tick\n") < ticks) {
      ASSERT_TRUE(child.waitForReadyRead(60000)) << "child stopped: " << child.readAllStandardError().toStdString();
      seen += child.readAllStandardOutput();
    }
    QThread::msleep(delayMs);
    child.kill();  // SIGKILL: no clean-up, no flush
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const auto menu = decodeMenuCache(readAll(menuCachePath("scope", dir.path())));
    ASSERT_TRUE(menu) << "the menu cache is not readable";
    ASSERT_EQ(menu->rows.size(), 500u);
    const int menuRound = menu->rows.front()["rev"].get<int>();
    for (const json& row : menu->rows) ASSERT_EQ(row["rev"].get<int>(), menuRound) << "pages of two writes mixed";
    EXPECT_EQ(menu->truncated, menuRound % 2 == 0);

    std::optional<CodeIndexSnapshot> index;
    ASSERT_NO_THROW(index = decodeCodeIndex(readAll(codeIndexPath(dir.path()))));
    ASSERT_TRUE(index) << "the code index is not readable";
    ASSERT_EQ(index->bodies.size(), size_t(kBodies));
    const int indexRound = index->bodies.front()["rev"].get<int>();
    for (const json& b : index->bodies) ASSERT_EQ(b["rev"].get<int>(), indexRound);
    EXPECT_EQ(index->cursor, QStringLiteral("c-%1").arg(indexRound)) << "the cursor must describe the bodies beside it";
  }
}

}  // namespace

}  // namespace vel
