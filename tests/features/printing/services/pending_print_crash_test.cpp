// Crash safety of the pending prints: a till process killed (SIGKILL) while
// it queues receipts, and again while it replays them, then started again
// with the printer up. No receipt prints twice, the one killed mid-print
// stays unresolved and is not printed again on the queue's account, every
// other queued receipt prints, and no PDF is left behind. The till is this
// test program started again with a filter that runs only the child part
// (disabled, so it runs only when started so).
#include <QCoroTask>
#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QSemaphore>
#include <QtCore/QSet>
#include <QtCore/QThreadPool>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "receipt_printing_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

constexpr int kCrashJobs = 12;

void crashSay(const QString& line)
{
  std::printf("%s\n", qPrintable(line));
  std::fflush(stdout);
}

// The till's side: only runs when the parent started it.
TEST(PendingPrintCrashChild, DISABLED_Run)
{
  const QString mode = qEnvironmentVariable("VELMORA_CRASH_MODE");
  ASSERT_FALSE(mode.isEmpty()) << "started by PendingPrintCrash only";
  const QDir dir(qEnvironmentVariable("VELMORA_CRASH_DIR"));
  // The till's store on disk, as the killed till left it.
  CacheHelper preferences;
  ASSERT_TRUE(vtest::futureResult(preferences.init(dir.filePath(QStringLiteral("prefs.sqlite")))));
  auto spooler = std::make_shared<vtest::MemoryPrintSpooler>();
  auto lan = std::make_shared<LanPrintRoute>(std::make_shared<vtest::PrinterSvcOs>(),
                                             std::make_shared<vtest::PrinterSvcProbe>(),
                                             std::make_shared<vtest::PrinterSvcScan>());
  auto service = std::make_shared<BluetoothPosPrinterService>(
      preferences, std::make_shared<WindowsPrintRouter>(spooler), lan,
      std::make_shared<AndroidUsbPrinter>(std::make_shared<DesktopUsbPrinterPort>()),
      std::make_shared<vtest::PrinterSvcBluetooth>());
  PrintJobLedger ledger{preferences};
  PendingPrintQueue queue(preferences, dir.filePath(QStringLiteral("pending_prints")), ledger, service,
                          std::make_shared<vtest::QueueTicketsFake>());

  if (mode == QStringLiteral("queue")) {
    for (int i = 0; i < kCrashJobs; ++i) {
      const QString key = QStringLiteral("order:%1").arg(i);
      // The third is long: more bytes than the system buffers of a link, so
      // a printer that stops reading holds the till mid-print.
      const QByteArray pdf = vtest::receiptPrintingPdf(QStringLiteral("Receipt %1").arg(i), 80, i == 2 ? 3500 : 60);
      ASSERT_TRUE(vtest::resultOf([&] { return queue.enqueue(pdf, 1, false, key, PrinterPaperSize::mm80, key); }));
      crashSay(QStringLiteral("queued %1").arg(i + 1));
    }
    crashSay(QStringLiteral("all queued"));
    // Killed here at the latest: the parent never lets this till end by itself.
    vtest::waitUntil([] { return false; }, std::chrono::seconds(60));
    return;
  }

  const quint16 port = quint16(qEnvironmentVariableIntValue("VELMORA_CRASH_PORT"));
  PrinterProfile p;
  p.id = QStringLiteral("front");
  p.host = QStringLiteral("127.0.0.1");
  p.port = port;
  p.isDefault = true;
  service->saveProfiles({p});
  service->saveActiveProfileId(p.id);
  service->markPrinterConfigured();
  service->saveTransport(PrinterTransport::network);
  service->saveNetworkHost(QStringLiteral("127.0.0.1"));
  service->saveNetworkPort(port);
  if (mode == QStringLiteral("convert")) {
    // No worker is free to turn a page into the printer's bytes: the first
    // replay connects and then waits in its conversion until it is killed.
    QThreadPool& workers = *QThreadPool::globalInstance();
    workers.setMaxThreadCount(1);
    static QSemaphore held;
    workers.start([] { held.acquire(); });
    const auto release = qScopeGuard([] { held.release(); });
    auto draining = queue.drain();
    ASSERT_TRUE(vtest::waitUntil([&] { return service->hasLanSocket() && service->lanLinkOpen(); },
                                 std::chrono::seconds(30)));
    // Writes land in order: once this one is on disk, so is whatever the
    // replay wrote of its key after the connect.
    ASSERT_TRUE(vtest::futureResult(preferences.putString(QStringLiteral("crash_probe"), QStringLiteral("1"))));
    const auto s = ledger.stateOf(QStringLiteral("order:0"));
    crashSay(QStringLiteral("converting ") + (s ? printJobStateName(*s) : QStringLiteral("-")));
    vtest::waitUntil([] { return false; }, std::chrono::seconds(60));
    return;
  }
  vtest::resultOf([&] { return queue.start(); });
  QStringList states;
  for (int i = 0; i < kCrashJobs; ++i) {
    const auto s = ledger.stateOf(QStringLiteral("order:%1").arg(i));
    states << (s ? printJobStateName(*s) : QStringLiteral("-"));
  }
  crashSay(QStringLiteral("states ") + states.join(u','));
  crashSay(QStringLiteral("loaded %1").arg(queue.jobs().size()));
  vtest::resultOf([&] { return queue.drain(); }, std::chrono::seconds(120));
  crashSay(QStringLiteral("done unresolved=%1 left=%2").arg(ledger.unresolvedCount()).arg(queue.jobs().size()));
}

class PendingPrintCrash : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(printer.start());
  }
  // Starts the till; answers its lines as they come.
  void startTill(const char* mode)
  {
    lines.clear();
    child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VELMORA_CRASH_MODE"), QString::fromLatin1(mode));
    env.insert(QStringLiteral("VELMORA_CRASH_DIR"), dir.path());
    env.insert(QStringLiteral("VELMORA_CRASH_PORT"), QString::number(printer.port()));
    child->setProcessEnvironment(env);
    child->setProcessChannelMode(QProcess::SeparateChannels);
    QObject::connect(child.get(), &QProcess::readyReadStandardOutput, [this] {
      while (child->canReadLine()) lines << QString::fromUtf8(child->readLine()).trimmed();
    });
    child->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=PendingPrintCrashChild.DISABLED_Run"),
                  QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(child->waitForStarted());
  }
  bool said(const QString& prefix, std::chrono::seconds within = std::chrono::seconds(60))
  {
    return vtest::waitUntil([&] {
      return std::any_of(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(prefix); });
    }, within);
  }
  QString line(const QString& prefix) const
  {
    for (const QString& l : lines)
      if (l.startsWith(prefix)) return l.mid(prefix.size());
    return QString();
  }
  void killTill()
  {
    child->kill();  // SIGKILL: no clean-up of any kind
    ASSERT_TRUE(child->waitForFinished());
    EXPECT_EQ(child->exitStatus(), QProcess::CrashExit);
  }
  QList<int> completePrints() const
  {
    QList<int> out;
    for (int i = 0; i < printer.connections(); ++i)
      if (printer.bytes(i).endsWith(QByteArray("\x1D\x56\x30", 3))) out << i;
    return out;
  }

  QTemporaryDir dir;
  vtest::FakePrinter printer;
  std::unique_ptr<QProcess> child;
  QStringList lines;
};

TEST_F(PendingPrintCrash, KilledWhileQueuingAndWhileReplayingNoReceiptPrintsTwice)
{
  // 1. Killed while it queues: the receipts queued so far were confirmed.
  startTill("queue");
  ASSERT_TRUE(said(QStringLiteral("queued 6"))) << lines.join(u'|').toStdString();
  killTill();

  // 2. Started with the printer up; killed while the third receipt prints.
  printer.stallFrom(2);
  startTill("replay");
  ASSERT_TRUE(said(QStringLiteral("loaded "))) << lines.join(u'|').toStdString();
  const int queued = line(QStringLiteral("loaded ")).toInt();
  ASSERT_GE(queued, 6);
  ASSERT_TRUE(vtest::waitUntil(
      [&] { return printer.connections() >= 3 && !printer.bytes(2).isEmpty() && completePrints().size() == 2; },
      std::chrono::seconds(60)));
  killTill();
  ASSERT_EQ(completePrints().size(), 2) << "the two before it printed";

  // 3. Started again with the printer up: the rest prints once each.
  printer.stallFrom(std::nullopt);
  startTill("replay");
  ASSERT_TRUE(said(QStringLiteral("done "), std::chrono::seconds(120))) << lines.join(u'|').toStdString();
  ASSERT_TRUE(child->waitForFinished());
  EXPECT_EQ(child->exitCode(), 0);
  // The one cut off is still listed as maybe on paper: its bytes were never
  // all acknowledged by a printer that stopped reading, however much of it
  // a busy machine's buffers took, so it was never taken for printed.
  // Whether it is still in the list when the restarted till counts it is
  // the child's timing, not the till's: the drain its start schedules may
  // already have set it aside as maybe printed.
  const int left = line(QStringLiteral("loaded ")).toInt();
  EXPECT_TRUE(left == queued - 2 || left == queued - 3) << left;
  EXPECT_EQ(line(QStringLiteral("states ")).section(u',', 2, 2), QStringLiteral("sending"))
      << lines.join(u'|').toStdString();
  EXPECT_EQ(line(QStringLiteral("done ")), QStringLiteral("unresolved=1 left=0")) << lines.join(u'|').toStdString();

  const QList<int> prints = completePrints();
  EXPECT_EQ(prints.size(), queued - 1) << "every queued receipt but the one cut off";
  QSet<QByteArray> distinct;
  for (int i : prints) distinct.insert(printer.bytes(i));
  EXPECT_EQ(distinct.size(), prints.size()) << "a receipt printed twice";
  EXPECT_TRUE(QDir(dir.filePath(QStringLiteral("pending_prints"))).entryList(QDir::Files).isEmpty())
      << "a PDF was left behind";
}

// Killed while the first queued receipt is being turned into the printer's
// bytes, before any of them left: the receipt is still queued, not taken
// for one that may be on paper, and the next start prints it with the rest,
// each once.
TEST_F(PendingPrintCrash, KilledWhileConvertingAReceiptPrintsItOnceAfterTheRestart)
{
  startTill("queue");
  ASSERT_TRUE(said(QStringLiteral("all queued"))) << lines.join(u'|').toStdString();
  killTill();

  startTill("convert");
  ASSERT_TRUE(said(QStringLiteral("converting "))) << lines.join(u'|').toStdString();
  killTill();
  EXPECT_TRUE(completePrints().isEmpty());

  startTill("replay");
  ASSERT_TRUE(said(QStringLiteral("done "), std::chrono::seconds(120))) << lines.join(u'|').toStdString();
  ASSERT_TRUE(child->waitForFinished());
  EXPECT_EQ(child->exitCode(), 0);
  EXPECT_EQ(line(QStringLiteral("loaded ")).toInt(), kCrashJobs);
  EXPECT_EQ(line(QStringLiteral("states ")).section(u',', 0, 0), QStringLiteral("-"));
  EXPECT_EQ(line(QStringLiteral("done ")), QStringLiteral("unresolved=0 left=0")) << lines.join(u'|').toStdString();
  const QList<int> prints = completePrints();
  EXPECT_EQ(prints.size(), kCrashJobs);
  QSet<QByteArray> distinct;
  for (int i : prints) distinct.insert(printer.bytes(i));
  EXPECT_EQ(distinct.size(), prints.size()) << "a receipt printed twice";
}

}  // namespace
}  // namespace vel
