/*
 * Prints through a real CUPS scheduler that each fixture test starts for itself, with one raw
 * queue leading to a fake printer on the loopback address. The printer must listen before the
 * queue is made, and the scheduler before the spooler is used. Jobs go through the router or
 * straight to the spooler, and are judged by the bytes and connections the printer saw. A last
 * test needs no scheduler and checks how printer states become status bits.
 */
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QMarginsF>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>
#include <QtPdf/QPdfDocument>

#include <csignal>
#include <memory>

#include <signal.h>
#include <sys/types.h>

#include "fake_printer.h"
#include "features/printing/services/spooler/cups_print_spooler.h"
#include "features/printing/services/spooler/windows_print_router.h"
#include "test_support.h"

namespace vel {
namespace {

// Port 0 lets the system choose a free port. The probe closes on return, which lets the scheduler
// listen on that number.
quint16 cupsFreePort() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  return probe.serverPort();
}

// The folders are named because the administration programs live in sbin, which an ordinary user's
// search path often lacks. The result is empty when the program is not found.
QString cupsTool(const QString& name) {
  return QStandardPaths::findExecutable(name, {"/usr/sbin", "/usr/bin", "/usr/local/sbin", "/usr/local/bin"});
}

bool cupsWriteFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A CUPS scheduler of the test's own: its configuration, spool, cache and
// logs in a temporary folder, listening on 127.0.0.1 only, no browsing, no
// sharing, and a back-end folder holding just the socket back end, so
// nothing it does can look for devices on the network.
class OwnCupsServer {
 public:
  // Runs before the members are destroyed, so the scheduler has stopped by the time its temporary
  // folder is removed.
  ~OwnCupsServer() { stop(); }

  ::testing::AssertionResult start() {
    if (!dir_.isValid())
      return ::testing::AssertionFailure() << "no temporary folder";
    // The scheduler runs its back ends as its own user when started as root.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                           QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QDir root(dir_.path());
    // mkpath creates parents as well, so "bin/backend" also makes the "bin" folder that the links
    // below go into.
    for (const char* sub : {"etc", "spool", "spool/tmp", "cache", "log", "state", "bin/backend"})
      root.mkpath(QString::fromLatin1(sub));
    const QString cupsBin = QStringLiteral("/usr/lib/cups");
    QFile::link(cupsBin + "/daemon", root.filePath("bin/daemon"));
    // Some installations keep back ends that are not enabled in a second folder, so that one is
    // the fallback.
    const QString socketBackend = QFile::exists(cupsBin + "/backend/socket") ? cupsBin + "/backend/socket"
                                                                             : cupsBin + "/backend-available/socket";
    QFile::link(socketBackend, root.filePath("bin/backend/socket"));
    port_ = cupsFreePort();
    const QByteArray at = dir_.path().toUtf8();
    // ServerBin points into the test's folder, so the scheduler finds just the programs linked
    // above. The data files, which it only reads, come from the installed CUPS.
    const QByteArray files = "ServerRoot " + at + "/etc\nStateDir " + at + "/state\nCacheDir " + at +
                             "/cache\nRequestRoot " + at + "/spool\nTempDir " + at + "/spool/tmp\nServerBin " + at +
                             "/bin\nDataDir /usr/share/cups\nDocumentRoot /usr/share/cups/doc-root\nAccessLog " + at +
                             "/log/access_log\nErrorLog " + at + "/log/error_log\nPageLog " + at +
                             "/log/page_log\nFileDevice No\n";
    // With no authentication and a policy that asks for no user, lpadmin and cupsdisable can run
    // from a test without a password prompt.
    const QByteArray daemon = "Listen 127.0.0.1:" + QByteArray::number(port_) +
                              "\nBrowsing No\nBrowseLocalProtocols none\nDefaultShared No\nWebInterface No\n"
                              "LogLevel warn\nDefaultAuthType None\n"
                              "<Location />\n  Order allow,deny\n  Allow 127.0.0.1\n</Location>\n"
                              "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
    if (!cupsWriteFile(root.filePath("etc/cups-files.conf"), files) ||
        !cupsWriteFile(root.filePath("etc/cupsd.conf"), daemon))
      return ::testing::AssertionFailure() << "cannot write the configuration";
    const QString cupsd = cupsTool("cupsd");
    if (cupsd.isEmpty())
      return ::testing::AssertionFailure() << "cupsd is not installed (scripts/install-deps.sh)";
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The -f option keeps the scheduler in the foreground. Without it the started process would
    // hand over to another, and the id remembered below would not be the scheduler's.
    process_.start(cupsd, {"-f", "-c", root.filePath("etc/cupsd.conf"), "-s", root.filePath("etc/cups-files.conf")});
    if (!process_.waitForStarted())
      return ::testing::AssertionFailure() << "cupsd did not start: " << process_.errorString().toStdString();
    pid_ = process_.processId();
    const bool listening = vtest::waitUntil(
        [this] {
          // A scheduler that has already exited ends the wait at once instead of using up the 20
          // seconds. The state is therefore checked again after the wait, because true here does
          // not yet mean that it listens.
          if (process_.state() != QProcess::Running)
            return true;
          QTcpSocket probe;
          probe.connectToHost(QHostAddress::LocalHost, port_);
          return probe.waitForConnected(200);
        },
        std::chrono::seconds(20));
    if (!listening || process_.state() != QProcess::Running)
      return ::testing::AssertionFailure() << "cupsd is not listening: " << process_.readAll().toStdString()
                                           << log().toStdString();
    return ::testing::AssertionSuccess();
  }

  // The scheduler is stopped by its own process id.
  void stop() {
    // TearDown and the destructor both come here. The second call finds the id at 0 and does
    // nothing, so a number the system may have given to another process gets no signal.
    if (pid_ > 0 && process_.state() == QProcess::Running) {
      ::kill(pid_t(pid_), SIGTERM);
      process_.waitForFinished(20000);
    }
    pid_ = 0;
  }

  ::testing::AssertionResult admin(const QString& tool, QStringList arguments) {
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    // Prepended in reverse, so the command reads "-h", the server, then the caller's arguments.
    // This keeps the tool on the test's scheduler and away from the machine's own.
    arguments.prepend(server());
    arguments.prepend("-h");
    run.start(cupsTool(tool), arguments);
    // The wait also fails when the tool could not be started, so a missing program is reported as
    // a failure too.
    if (!run.waitForFinished(30000) || run.exitCode() != 0)
      return ::testing::AssertionFailure() << tool.toStdString() << " failed: " << run.readAll().toStdString();
    return ::testing::AssertionSuccess();
  }

  // Meaningful once start() has chosen the port; before that the number is 0.
  QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
  qint64 pid() const { return pid_; }
  bool running() const { return process_.state() == QProcess::Running; }
  // Empty when there is no log yet, so it can be added to any failure message.
  QString log() const {
    QFile file(QDir(dir_.path()).filePath("log/error_log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

 private:
  // The X's are replaced by random characters, which gives each run a folder of its own. Declared
  // before the process, it is also destroyed after it.
  QTemporaryDir dir_{QDir::tempPath() + "/velmora-cups-XXXXXX"};
  QProcess process_;
  qint64 pid_ = 0;
  quint16 port_ = 0;
};

QByteArray cupsReceiptPdf(double lengthMm) {
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  writer.setResolution(300);
  writer.setPageSize(QPageSize(QSizeF(80, lengthMm), QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  // At 300 dots per inch 20 mm are 236.2 units, so there is a bar every 20 mm: 15 of them on 300
  // mm of paper. Each is 10 units longer than the one above, so no two look alike.
  for (int row = 0; row * 20 < lengthMm; ++row)
    painter.fillRect(QRectF(60, row * 236.2, 500 + row * 10, 40), Qt::black);
  // Ending the painter completes the document in the buffer; returned earlier, the bytes would be
  // an unfinished PDF.
  painter.end();
  return out;
}

class CupsPrintSpoolerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the queue the test names; no user default from the environment.
    qunsetenv("LPDEST");
    qunsetenv("PRINTER");
    ASSERT_TRUE(printer.start());
    ASSERT_TRUE(cups.start());
    // The raw model applies no filters, so the printer receives the job's bytes unchanged. The -E
    // after the queue name enables the queue and lets it accept jobs.
    ASSERT_TRUE(cups.admin("lpadmin", {"-p", "fake", "-E", "-v",
                                       QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()), "-m", "raw"}));
    spooler = std::make_shared<CupsPrintSpooler>(cups.server());
    router = std::make_unique<WindowsPrintRouter>(spooler);
  }
  void TearDown() override {
    // Read before stopping, because stop() sets the id back to 0.
    const qint64 pid = cups.pid();
    cups.stop();
    EXPECT_FALSE(cups.running());
    if (pid > 0) {
      // Signal 0 delivers nothing and only asks whether the process exists; an error is the
      // expected answer.
      EXPECT_NE(::kill(pid_t(pid), 0), 0) << "cupsd " << pid << " still runs";
    }
  }

  vtest::FakePrinter printer;
  OwnCupsServer cups;
  std::shared_ptr<CupsPrintSpooler> spooler;
  std::unique_ptr<WindowsPrintRouter> router;
};

TEST_F(CupsPrintSpoolerTest, TheQueueIsListedAndChosen) {
  const QList<WindowsPrinterInfo> queues = router->raw().list();
  ASSERT_EQ(queues.size(), 1) << cups.log().toStdString();
  EXPECT_EQ(queues[0].name, QStringLiteral("fake"));
  EXPECT_EQ(queues[0].port, QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()));
  EXPECT_FALSE(queues[0].driver.isEmpty());
  EXPECT_EQ(queues[0].status, 0u);
  EXPECT_EQ(queues[0].attributes, 0u);
  EXPECT_EQ(router->problemOf(queues[0]), std::nullopt);
  // A queue is found whatever the case of its name, but a network path ending in the same name is
  // not taken for it.
  EXPECT_EQ(router->raw().find("FAKE"), queues[0]);
  EXPECT_EQ(router->raw().find("\\\\server\\fake"), std::nullopt);
  // Having a single queue does not make it the default: the name stays empty until lpadmin -d sets
  // one.
  EXPECT_EQ(router->defaultName(), QString());
  ASSERT_TRUE(cups.admin("lpadmin", {"-d", "fake"}));
  EXPECT_EQ(router->defaultName(), QStringLiteral("fake"));
  const auto target = vtest::resultOf([&] { return router->resolveAsync(); });
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->name(), QStringLiteral("fake"));
}

TEST_F(CupsPrintSpoolerTest, RawStreamAndSheetsReachThePrinterByteForByte) {
  // The length is given because the stream contains a zero byte, where a plain C string would end.
  QByteArray escpos("\x1b@\x1b\x61\x01Velmora\n\x00\xff\x1dV\x41\x03", 17);
  escpos += QByteArray(70000, '\x55');
  vtest::resultOf([&] { return router->writeRawAsync("fake", escpos); });
  // The closed connection marks the end of the job; comparing earlier could catch part of the
  // 70,017 bytes. Each job makes its own connection, which is why the index goes up by one per
  // print.
  ASSERT_TRUE(printer.waitForClosed(1)) << cups.log().toStdString();
  EXPECT_EQ(printer.bytes(0), escpos);

  const QByteArray sheets = WindowsPrintRouter::officeSheets(cupsReceiptPdf(300));
  ASSERT_TRUE(spooler->printPdf("fake", sheets, "Velmora POS")) << cups.log().toStdString();
  ASSERT_TRUE(printer.waitForClosed(2)) << cups.log().toStdString();
  EXPECT_EQ(printer.bytes(1), sheets);

  vtest::resultOf([&] { return router->printOffice("fake", cupsReceiptPdf(300)); });
  ASSERT_TRUE(printer.waitForClosed(3)) << cups.log().toStdString();
  // The buffer is declared before the document that reads from it, so it outlives it. A 300 mm
  // receipt is expected to spread over two sheets.
  QBuffer printed;
  printed.setData(printer.bytes(2));
  printed.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&printed);
  EXPECT_EQ(document.pageCount(), 2);
  EXPECT_EQ(printer.connections(), 3);
}

// The scheduler takes no document of no bytes: an empty stream succeeds on a
// queue that exists and sends nothing.
TEST_F(CupsPrintSpoolerTest, AnEmptyStreamSucceedsOnAQueueThatExists) {
  vtest::resultOf([&] { return router->writeRawAsync("fake", QByteArray()); });
  // The missing queue is noticed even with nothing to send, so an empty stream does not hide a
  // wrong name.
  EXPECT_THROW(spooler->writeRaw("nope", QByteArray(), "Velmora POS"), PrintSpoolerError);
  // A marker job: had the empty stream opened a connection, that would have been the first one,
  // and the count below would be 2.
  vtest::resultOf([&] { return router->writeRawAsync("fake", QByteArray("after")); });
  ASSERT_TRUE(printer.waitForClosed(1)) << cups.log().toStdString();
  EXPECT_EQ(printer.connections(), 1);
  EXPECT_EQ(printer.allBytes(), QByteArray("after"));
}

// The spooler reports a refused PDF by returning false, and the router turns that into an error
// with a message. Raw writes throw in either case.
TEST_F(CupsPrintSpoolerTest, UnknownQueuesAreRefused) {
  EXPECT_FALSE(spooler->printPdf("nope", cupsReceiptPdf(50), "Velmora POS"));
  auto office = vtest::start([&] { return router->printOffice("nope", cupsReceiptPdf(50)); });
  ASSERT_TRUE(vtest::finish(office, std::chrono::seconds(30)));
  ASSERT_TRUE(office->threw<PrintSpoolerError>());
  EXPECT_EQ(office->errorAs<PrintSpoolerError>()->message(), QStringLiteral("Driver print was not accepted by \"nope\""));
  // The prefixed name is refused although a queue called "fake" exists, so names are not shortened
  // to make them fit.
  for (const QString& name : {QStringLiteral("cups:fake"), QStringLiteral("nope"), QStringLiteral("COM3")}) {
    auto raw = vtest::start([&] { return router->writeRawAsync(name, QByteArray("x")); });
    ASSERT_TRUE(vtest::finish(raw, std::chrono::seconds(30)));
    ASSERT_TRUE(raw->threw<PrintSpoolerError>()) << name.toStdString();
    // Refused before any document was opened: nothing can be on paper.
    EXPECT_FALSE(raw->errorAs<PrintSpoolerError>()->documentStarted()) << name.toStdString();
  }
  // Also covers the PDFs above: no refused job reached the one real queue.
  EXPECT_EQ(printer.connections(), 0);
}

TEST_F(CupsPrintSpoolerTest, ADisabledQueueIsOffline) {
  ASSERT_TRUE(cups.admin("cupsdisable", {"fake"}));
  const auto queues = router->raw().list();
  ASSERT_EQ(queues.size(), 1);
  EXPECT_NE(queues[0].status & printer_bits::statusOffline, 0u);
  EXPECT_NE(queues[0].attributes & printer_bits::attributeWorkOffline, 0u);
  // A disabled queue is still returned when asked for by name, with the problem attached, so the
  // caller can say why it does not print.
  const auto target = router->resolve({}, "fake");
  ASSERT_TRUE(target.has_value());
  EXPECT_EQ(target->problem, WindowsPrinterProblem::offline);
}

TEST(CupsPrinterState, StatesAndReasonsBecomeSpoolerBits) {
  struct Case {
    int state;
    QStringList reasons;
    quint32 status;
    quint32 attributes;
  };
  using namespace printer_bits;
  // In the printing protocol 3 is idle, 4 processing and 5 stopped. A stopped printer is offline
  // even without a reason, but only "paused" adds the work-offline attribute. The endings "-error"
  // and "-report" count like the bare reason, while "-warning" sets nothing: "media-empty-error"
  // means out of paper, "media-empty-warning" does not.
  const QList<Case> cases = {
      {3, {"none"}, 0, 0},
      {5, {"none"}, statusOffline, 0},
      {3, {"offline-report"}, statusOffline, 0},
      {5, {"paused"}, statusOffline, attributeWorkOffline},
      {3, {"media-empty-error"}, statusPaperOut, 0},
      {3, {"media-empty-warning"}, 0, 0},
      {3, {"media-jam"}, statusPaperJam, 0},
      {4, {"door-open-report", "cover-open"}, statusDoorOpen, 0},
      {3, {"media-needed", "toner-low-warning"}, 0, 0},
  };
  for (const Case& c : cases) {
    // Both start at 1 and not at 0, so a case expecting 0 passes only if readState clears them
    // itself.
    quint32 status = 1;
    quint32 attributes = 1;
    CupsPrintSpooler::readState(c.state, c.reasons, status, attributes);
    EXPECT_EQ(status, c.status) << c.reasons.join(',').toStdString();
    EXPECT_EQ(attributes, c.attributes) << c.reasons.join(',').toStdString();
  }
}

}  // namespace
}  // namespace vel
