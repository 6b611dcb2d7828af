// The real program started with the print test switch: it prints the test
// receipt on the fake printer named on the command line and ends with 0, or
// finds no printer at all and ends with 2, without showing the till.
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include "fake_printer.h"
#include "test_support.h"

namespace {

class PrintTestProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(appData.isValid());
    ASSERT_TRUE(QFile::exists(program())) << program().toStdString();
  }
  static QString program() { return QDir(vtest::binDir()).filePath(QStringLiteral("velmora_pos")); }
  // Runs the program while this process keeps serving the fake printer.
  int run(const QString& argument) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("APPDATA", appData.path());
    // No system print queues: the print system's server is a closed loopback port.
    env.insert("CUPS_SERVER", QStringLiteral("127.0.0.1:%1").arg(vtest::FakePrinter::closedPort()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(program(), {argument});
    if (!p.waitForStarted()) return -1;
    if (!vtest::waitUntil([&] { return p.state() == QProcess::NotRunning; }, std::chrono::seconds(90))) {
      p.kill();
      p.waitForFinished();
      ADD_FAILURE() << "the program did not end";
      return -1;
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    return p.exitCode();
  }
  QString logText() const {
    QFile f(QDir(appData.path()).filePath("velmora-pos/print-test.log"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }

  QTemporaryDir appData;
};

TEST_F(PrintTestProgram, PrintsOnTheNamedLanPrinterAndEndsWithZero) {
  vtest::FakePrinter printer;
  ASSERT_TRUE(printer.start());
  EXPECT_EQ(run(QStringLiteral("--print-test-receipt=127.0.0.1:%1").arg(printer.port())), 0);
  const QString log = logText();
  EXPECT_TRUE(log.contains(QStringLiteral(" OK printer=\"127.0.0.1:%1\" kind=lan_escpos_raster found_by=named")
                               .arg(printer.port())))
      << log.toStdString();
  ASSERT_GE(printer.connections(), 1);
  bool raster = false;
  for (int i = 0; i < printer.connections(); ++i) raster = raster || !printer.rasters(i).empty();
  EXPECT_TRUE(raster) << "the receipt reaches the printer as an image";
}

TEST_F(PrintTestProgram, WithNoPrinterAnywhereItEndsWithTwo) {
  EXPECT_EQ(run(QStringLiteral("--print-test-receipt")), 2);
  const QString log = logText();
  EXPECT_TRUE(log.contains(" NO_PRINTER (no LAN ESC/POS printer, no physical Windows printer)")) << log.toStdString();
  EXPECT_EQ(log.count('\n'), 2);
}

}  // namespace
