// The real velmora_pos program, started as a child process from a folder laid
// out like an install: the program, and data/ with the app library.
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class InstalledProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    ASSERT_TRUE(QDir(root.path()).mkpath("install/data"));
    ASSERT_TRUE(QDir(root.path()).mkpath("elsewhere"));
    program = root.filePath("install/velmora_pos");
    ASSERT_TRUE(QFile::copy(VELMORA_POS_PROGRAM, program));
  }

  void placeApp(const QString& library) {
    ASSERT_TRUE(QFile::copy(library, root.filePath("install/data/libapp.so")));
  }

  // The user's data lies in `home`: one till runs per data home.
  void prepare(QProcess& p, const QString& home = QStringLiteral("home")) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_DATA_HOME", root.filePath(home));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(root.filePath("elsewhere"));
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  }

  // Runs the program from an unrelated working directory, so that only the
  // program's own folder can lead it to data/.
  int run(const QStringList& args, const QString& home = QStringLiteral("home")) {
    QProcess p;
    prepare(p, home);
    p.start(program, args);
    if (!p.waitForFinished(60000)) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << "the program did not end";
      return -1;
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return p.exitCode();
  }

  QTemporaryDir root;
  QString program;
};

TEST_F(InstalledProgram, EndsWithOneWhenTheAppCannotBeStarted) {
  EXPECT_EQ(run({}), 1) << "no data/libapp.so";

  // A library without the app's entry routine.
  placeApp(VELMORA_ENGINE_LIBRARY);
  EXPECT_EQ(run({"x"}), 1);
}

TEST_F(InstalledProgram, ShowsTheWindowAtTheFirstFrameAndEndsWithZeroWhenItCloses) {
  placeApp(VELMORA_PROBE_APP);
  const QString report = root.filePath("report.json");
  const QStringList args{report, "two words", "", "last"};
  ASSERT_EQ(run(args), 0);

  QFile f(report);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "the app never saw its window drawn";
  const QJsonObject seen = QJsonDocument::fromJson(f.readAll()).object();

  QStringList received;
  for (const auto& v : seen.value("args").toArray()) received.append(v.toString());
  EXPECT_EQ(received, args) << "in order, an empty one in its place, no program name";
  EXPECT_FALSE(seen.value("visibleAtEntry").toBool());
  EXPECT_EQ(seen.value("title").toString(), QString::fromUtf8("فيلمورا كاشير"));
  EXPECT_EQ(seen.value("width").toInt(), 1280);
  EXPECT_EQ(seen.value("height").toInt(), 720);
  EXPECT_EQ(seen.value("background").toString(), "#123456");
  EXPECT_EQ(seen.value("box").toString(), "#fedcba");
}

TEST_F(InstalledProgram, ASecondStartBringsTheRunningTillToTheFrontAndEnds) {
  placeApp(VELMORA_PROBE_APP);
  QProcess first;
  prepare(first);
  first.start(program, {root.filePath("first.json"), "--wait-to-be-raised"});
  QByteArray said;
  while (!said.contains("ready") && first.waitForReadyRead(60000)) said += first.readAllStandardOutput();
  ASSERT_TRUE(said.contains("ready")) << "the first till never drew its window";

  // Another user's data is another till: it opens its own window.
  EXPECT_EQ(run({root.filePath("other.json")}, "other-home"), 0);
  EXPECT_TRUE(QFile::exists(root.filePath("other.json")));

  EXPECT_EQ(run({root.filePath("second.json")}), 0);
  EXPECT_FALSE(QFile::exists(root.filePath("second.json"))) << "the second start opened a till of its own";

  ASSERT_TRUE(first.waitForFinished(60000)) << "the first till was never brought back";
  EXPECT_EQ(first.exitCode(), 0);
  QFile f(root.filePath("first.json"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QJsonDocument::fromJson(f.readAll()).object().value("raised").toBool());

  // The first till has ended: the next start is the till again, whatever the
  // first left behind.
  EXPECT_EQ(run({root.filePath("third.json")}), 0);
  EXPECT_TRUE(QFile::exists(root.filePath("third.json")));
}

}  // namespace
