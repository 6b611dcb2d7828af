// velmora-fake-realtime as the run script starts it: its loopback address on
// one line, the application the environment names, and a clear refusal of a
// port another program holds.
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtWebSockets/QWebSocket>

#include "test_support.h"

namespace vtest {
namespace {

TEST(FakeRealtimeProgram, PrintsItsLoopbackAddressAndServesTheAppTheEnvironmentNames)
{
  QProcess p;
  // The system's environment is kept and one variable added, so the program still finds what it
  // needs to start.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("VELMORA_FAKE_REALTIME_KEY"), QStringLiteral("demo-key"));
  p.setProcessEnvironment(env);
  // With port 0 the system picks a free port, so the printed line is the one way to learn it.
  p.start(binDir() + QStringLiteral("/velmora-fake-realtime"), {QStringLiteral("--port"), QStringLiteral("0")});
  ASSERT_TRUE(p.waitForStarted(5000));
  // Waits for a whole line, since a partial one would fail the anchored pattern below.
  ASSERT_TRUE(waitUntil([&] { return p.canReadLine(); }));
  const QString line = QString::fromUtf8(p.readLine()).trimmed();
  const auto m = QRegularExpression(QStringLiteral("^ws://127\\.0\\.0\\.1:(\\d+)$")).match(line);
  ASSERT_TRUE(m.hasMatch()) << line.toStdString();
  EXPECT_GT(m.captured(1).toInt(), 0);

  // A client of that application is greeted; one of another is closed.
  QStringList heard;
  // Both lists are declared outside the loop because the handlers write to them by reference and
  // each socket lasts a single turn.
  QList<int> closes;
  for (const char* key : {"demo-key", "velmora-test-key"}) {
    QWebSocket socket;
    QObject::connect(&socket, &QWebSocket::textMessageReceived, [&](const QString& text) { heard << text; });
    QObject::connect(&socket, &QWebSocket::disconnected, [&] { closes << socket.closeCode(); });
    // Counted before the socket opens, so either a frame or a close ends the wait, whichever comes
    // first.
    const qsizetype before = heard.size() + closes.size();
    socket.open(QUrl(line + QStringLiteral("/app/") + QLatin1String(key) + QStringLiteral("?protocol=7")));
    ASSERT_TRUE(waitUntil([&] { return heard.size() + closes.size() > before; })) << key;
    socket.abort();
  }
  ASSERT_FALSE(heard.isEmpty());
  EXPECT_TRUE(heard.front().contains(QStringLiteral("pusher:connection_established"))) << heard.front().toStdString();
  // The second client may be closed without a frame being heard; if one was heard, it must carry
  // the code 4001.
  EXPECT_TRUE(heard.size() < 2 || heard[1].contains(QStringLiteral("4001"))) << heard.join('\n').toStdString();
  EXPECT_TRUE(p.readAllStandardOutput().isEmpty());  // exactly one line on stdout
  // The server runs until it is stopped, and waiting for its end keeps the process object from
  // being destroyed while it runs.
  p.kill();
  p.waitForFinished(5000);
}

TEST(FakeRealtimeProgram, RefusesATakenPortOrABadOneWithOneLine)
{
  QTcpServer holder;
  // The holder listens until the test ends, so the port stays taken while the program tries it.
  ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, 0));
  const QString taken = QString::number(holder.serverPort());
  struct Case {
    QStringList args;
    int exitCode;
    QString says;
  };
  // The exit code tells the two refusals apart: 1 when listening fails, 2 when the argument is
  // bad. 70000 is above 65535, the highest port.
  const Case cases[] = {
      {{QStringLiteral("--port"), taken}, 1, QStringLiteral("cannot listen on 127.0.0.1:") + taken},
      {{QStringLiteral("--port"), QStringLiteral("70000")}, 2, QStringLiteral("invalid --port")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QProcess p;
    p.start(binDir() + QStringLiteral("/velmora-fake-realtime"), c.args);
    // The program must end by itself; one that kept serving would run into this timeout.
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), c.exitCode);
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    // Only the start is compared, leaving room for a reason after it; the count of line ends then
    // holds the message to one line.
    EXPECT_TRUE(err.startsWith(c.says)) << err.toStdString();
    EXPECT_EQ(err.count(QLatin1Char('\n')), 1) << err.toStdString();
  }
}

}  // namespace
}  // namespace vtest
