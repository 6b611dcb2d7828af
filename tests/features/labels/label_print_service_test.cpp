// The label print service against fake printers on 127.0.0.1: identical
// stickers sent once with copy counts, designs shared between runs, a label
// printer that is off queued as one "labels:" job that prints once it is
// back, a printer reporting head open, and a receipt printer taking label
// pages 20 at a time.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtCore/QTemporaryDir>

#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_printer.h"
#include "features/labels/label_print_service.h"
#include "features/labels/tspl_commands.h"
#include "features/labels/tspl_label_printer.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/receipt_settings_store.h"
#include "../printing/services/printer_service_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

// Runs the label print service, its queue and its printer driver against loopback printers that
// record the bytes they receive. A test builds stickers and a profile, sends them through print or
// printBatch, then checks the returned counts, the progress values, the queued jobs and the
// recorded bytes. The receipt printer is seeded as the active profile, front-lan, so tests can see
// whether a run leaves it active. The members are wired to one another by reference or shared
// pointer, so they must be declared in the order they depend on each other. Printers have to be
// started before their ports go into a profile, and a link should be closed before its bytes are
// read.
class LabelServiceTest : public vtest::PrinterServiceFixture {
 protected:
  void SetUp() override
  {
    PrinterServiceFixture::SetUp();
    ASSERT_TRUE(dir.isValid());
    label.setTsplStatus(quint8(0x00));
    ASSERT_TRUE(label.start());
    ASSERT_TRUE(receipt.start());
    seedLoopbackProfile(receipt.port());
  }
  void TearDown() override
  {
    // The condition never holds, so this waits the full 150 ms before the base fixture is taken
    // down.
    vtest::waitUntil([] { return false; }, std::chrono::milliseconds(150));
    PrinterServiceFixture::TearDown();
  }
  std::shared_ptr<BluetoothPosPrinterService> shared()
  {
    // The fixture owns the service, so the deleter does nothing; an ordinary shared pointer would
    // delete a member object. Each call makes a separate owner group, which works only because
    // none of them deletes. No copy may outlive the fixture.
    return std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {});
  }
  PrinterProfile labelProfile() const
  {
    PrinterProfile p;
    p.id = QStringLiteral("labels");
    p.name = QStringLiteral("Shelf labels");
    p.host = QStringLiteral("127.0.0.1");
    p.port = label.port();
    p.role = PrinterRole::label;
    p.language = PrinterLanguage::tspl;
    p.paperSize = PrinterPaperSize::mm58;
    return p;
  }
  void addProfile(const PrinterProfile& p)
  {
    // The list is loaded, extended and saved whole, so the profile seeded in SetUp stays beside
    // the new one.
    QList<PrinterProfile> all = vtest::resultOf([&] { return service.loadProfiles(); });
    all.append(p);
    service.saveProfiles(all);
  }
  static LabelItem sticker(const QString& id, const QString& code = QStringLiteral("4006381333931"))
  {
    // Two stickers made with the same id and code are equal and so share one design; another id
    // changes both the product and the printed name.
    LabelItem item;
    item.productId = id;
    item.baseNameAr = QStringLiteral("قهوة ") + id;
    item.basePrice = Decimal(12);
    item.barcode = code;
    return item;
  }
  LabelBatchResult print(std::vector<LabelItem> stickers, PrinterProfile profile,
                         LabelTemplate t = LabelTemplate::gap40x30)
  {
    return vtest::resultOf([&] {
      return labels.printBatch(LabelContent{}, QStringLiteral("SAR"), QStringLiteral("Print sticker"),
                               std::move(stickers), [this](int done, int) { progress << done; }, QString(), profile,
                               t);
    });
  }

  QTemporaryDir dir;
  vtest::FakePrinter label, receipt;
  // From here on the order matters: members are built from top to bottom and destroyed in reverse.
  // The queue takes the ledger and the switch, kitchen takes the settings and the queue, and
  // labels takes the queue, kitchen and the driver.
  PrintJobLedger ledger{prefs};
  HttpHelper http{prefs};
  std::shared_ptr<TsplLabelPrinter> driver =
      std::make_shared<TsplLabelPrinter>(TsplLabelPrinterParts{shared(), bluetooth, router, usb});
  std::shared_ptr<KitchenPrinterSwitch> printerSwitch = std::make_shared<KitchenPrinterSwitch>(shared(), driver);
  PendingPrintQueue queue{prefs, QDir(dir.path()).filePath(QStringLiteral("pending_prints")), ledger, shared(),
                          printerSwitch};
  ReceiptSettingsStore settings{prefs, shared(), std::make_shared<PrinterSettingsRemoteDataSource>(http)};
  KitchenTicketPrintService kitchen{shared(), settings, queue, printerSwitch};
  LabelPrintService labels{LabelPrintParts{shared(), queue, kitchen, driver}};
  QList<int> progress;
};

TEST(LabelJobsTest, RunsShareDesignsAndSplitAtTwentyCopies)
{
  LabelItem a;
  a.productId = QStringLiteral("a");
  LabelItem b = a;
  b.productId = QStringLiteral("b");
  LabelItem a2 = a;
  a2.stock = 9;  // not shown on a label: the same sticker
  std::vector<LabelItem> designs;
  // A job is a design index and a copy count. Only neighbours are merged: the last a reuses design
  // 0 but stays a job of its own, so the stickers come out in the order given.
  EXPECT_EQ(LabelPrintService::jobsOf({a, a2, b, a}, designs),
            (std::vector<LabelPrintService::LabelJob>{{0, 2}, {1, 1}, {0, 1}}));
  EXPECT_EQ(designs.size(), 2u);
  EXPECT_EQ(LabelPrintService::jobsOf(std::vector<LabelItem>(45, a), designs),
            (std::vector<LabelPrintService::LabelJob>{{0, 20}, {0, 20}, {0, 5}}));
}

TEST_F(LabelServiceTest, FortyFiveIdenticalStickersAreOneDesignSentAsTwentyTwentyAndFive)
{
  const LabelBatchResult r = print(std::vector<LabelItem>(45, sticker(QStringLiteral("1"))), labelProfile());
  // The result holds printed, queued, the uncertain stickers and failed, in that order.
  EXPECT_EQ(r, (LabelBatchResult{45, 0, {}, 0}));
  // Progress is reported once at the start and then after each job, as a running total: 20, 40,
  // then 45.
  EXPECT_EQ(progress, (QList<int>{0, 20, 40, 45}));
  ASSERT_TRUE(label.waitForClosed(1));
  const QByteArray sent = label.bytes(0);
  // The status query goes out first, on the same link as the labels, and the set-up follows it
  // directly.
  EXPECT_TRUE(sent.startsWith(QByteArray("\x1b!?") + "\r\nSIZE 40 mm,30 mm\r\n")) << sent.left(40).toStdString();
  EXPECT_EQ(sent.count("SIZE "), 1);
  EXPECT_EQ(sent.count("PRINT 1,20\r\n"), 2);
  EXPECT_TRUE(sent.endsWith("PRINT 1,5\r\n"));
  EXPECT_EQ(sent.count("BARCODE "), 3) << "the printer draws the bars of each job itself";
  EXPECT_EQ(queue.foregroundCount(), 0);
}

TEST_F(LabelServiceTest, ALabelPrinterThatIsOffQueuesEverythingAndPrintsItOnceBack)
{
  // The clock is replaced before the run because the job id is built from the current time; with
  // time standing still, the id checked below can be worked out again exactly.
  FakeClock clock;
  addProfile(labelProfile());
  label.goDown();
  const LabelBatchResult r = print(std::vector<LabelItem>(45, sticker(QStringLiteral("1"))), labelProfile());
  EXPECT_EQ(r, (LabelBatchResult{0, 45, {}, 0}));
  ASSERT_EQ(queue.jobs().size(), 1);
  const PendingPrintJob job = queue.jobs().front();
  EXPECT_EQ(job.id, QStringLiteral("labels:") + QString::number(Clock::nowMs()));
  EXPECT_EQ(job.label, QStringLiteral("Print sticker · 45"));
  EXPECT_EQ(job.labelTemplate, QStringLiteral("gap40x30"));
  EXPECT_EQ(queue.foregroundCount(), 0);

  // The queue's own retry finds the printer back and prints the job once:
  // nothing is left to retry.
  ASSERT_TRUE(label.comeUp());
  // Connections are counted over the printer's whole life, so the number is taken after it is back
  // and before the retry; the difference is then the replay alone.
  const int before = label.connections();
  clock.advance(PendingPrintQueue::kRetryMs[0]);
  // The fake clock only sets off the retry. The sockets still need real time, hence the long
  // limit.
  ASSERT_TRUE(vtest::waitUntil([&] { return queue.jobs().isEmpty(); }, std::chrono::seconds(30)));
  ASSERT_TRUE(label.waitForClosed(label.connections()));
  EXPECT_EQ(label.connections(), before + 1) << "one replay, on one link";
  EXPECT_EQ(queue.nextReplayInMs(), -1) << "no retry armed";
  QByteArray printed;
  // Bytes from all links are joined, so a second print over another connection would push the
  // count above 45. Queued stickers are replayed as single pages with PRINT 1,1, not as runs with
  // a copy count.
  for (int i = 0; i < label.connections(); ++i) printed += label.bytes(i);
  EXPECT_EQ(printed.count("PRINT 1,1\r\n"), 45) << "the queued pages print once each";
}

TEST_F(LabelServiceTest, APrinterReportingHeadOpenFailsTheBatchAndQueuesNothing)
{
  label.setTsplStatus(quint8(0x01));
  // The run is started by hand rather than through print so that the exception it ends with can be
  // examined. It also passes no progress callback, which the service has to accept.
  auto run = vtest::start([&] {
    return labels.printBatch(LabelContent{}, QStringLiteral("SAR"), QStringLiteral("Print sticker"),
                             {sticker(QStringLiteral("1"))}, {}, QString(), labelProfile(), LabelTemplate::gap40x30);
  });
  ASSERT_TRUE(vtest::waitUntil([&] { return run->done; }, std::chrono::seconds(20)));
  ASSERT_TRUE(run->threw<TsplStatusException>());
  EXPECT_EQ(run->errorAs<TsplStatusException>()->issue(), TsplIssue::headOpen);
  // An open head is reported to the caller as an exception, unlike a printer that cannot be
  // reached, whose stickers are queued.
  EXPECT_TRUE(queue.jobs().isEmpty());
  EXPECT_EQ(queue.foregroundCount(), 0);
}

TEST_F(LabelServiceTest, AReceiptPrinterTakesFiftyStickersInChunksAndIsActiveAgain)
{
  vtest::FakePrinter other;
  ASSERT_TRUE(other.start());
  PrinterProfile shelf;
  shelf.id = QStringLiteral("shelf-escpos");
  shelf.name = QStringLiteral("Shelf");
  shelf.host = QStringLiteral("127.0.0.1");
  shelf.port = other.port();
  shelf.role = PrinterRole::label;
  shelf.language = PrinterLanguage::escpos;
  addProfile(shelf);
  std::vector<LabelItem> stickers;
  // Integer division gives ids 0 to 4, ten stickers each. Chunks on this path are cut by number of
  // stickers, not by design: 20, 20 and 10.
  for (int i = 0; i < 50; ++i) stickers.push_back(sticker(QString::number(i / 10)));
  const LabelBatchResult r = print(stickers, shelf, LabelTemplate::roll58);
  EXPECT_EQ(r, (LabelBatchResult{50, 0, {}, 0}));
  EXPECT_EQ(progress, (QList<int>{0, 20, 40, 50}));
  ASSERT_TRUE(other.waitForClosed(other.connections()));
  QByteArray sent;
  for (int i = 0; i < other.connections(); ++i) sent += other.bytes(i);
  // The bytes 1D 56 start the ESC/POS cut command, GS V. Finding it once in all the data sent
  // shows that the stickers stay on one strip between chunks.
  EXPECT_EQ(sent.count(QByteArray("\x1D\x56", 2)), 1) << "only the last chunk is cut";
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan")) << "the receipt printer is active again";
  EXPECT_EQ(queue.foregroundCount(), 0);

  const LabelTargets t = vtest::resultOf([&] { return labels.targets(); });
  ASSERT_TRUE(t.labelPrinter);
  EXPECT_EQ(t.labelPrinter->id, shelf.id);
  ASSERT_TRUE(t.fallback);
  EXPECT_EQ(t.fallback->id, QStringLiteral("front-lan"));
  EXPECT_FALSE(t.unsupported);
}

TEST_F(LabelServiceTest, AReceiptPrinterThatIsOffGetsTheLabelsQueuedAndTheActivePrinterStays)
{
  vtest::FakePrinter other;
  ASSERT_TRUE(other.start());
  PrinterProfile shelf;
  shelf.id = QStringLiteral("shelf-escpos");
  shelf.host = QStringLiteral("127.0.0.1");
  shelf.port = other.port();
  shelf.role = PrinterRole::label;
  shelf.language = PrinterLanguage::escpos;
  addProfile(shelf);
  // The printer goes down only after its port has been stored in the profile, so the run aims at a
  // real address that no longer answers.
  other.goDown();
  const LabelBatchResult r = print(std::vector<LabelItem>(30, sticker(QStringLiteral("1"))), shelf);
  EXPECT_EQ(r, (LabelBatchResult{0, 30, {}, 0}));
  ASSERT_EQ(queue.jobs().size(), 1);
  EXPECT_TRUE(queue.jobs().front().id.startsWith(QStringLiteral("labels:")));
  EXPECT_EQ(queue.jobs().front().profileId, shelf.id);
  // The active profile must be put back on this path too, or later receipts would go to the shelf
  // printer.
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan"));
  EXPECT_EQ(queue.foregroundCount(), 0);
}

TEST_F(LabelServiceTest, TargetsPreferALabelPrinterTheTillCanDrive)
{
  PrinterProfile zebra;
  zebra.id = QStringLiteral("zebra");
  zebra.name = QStringLiteral("Zebra ZD420");
  zebra.model = QStringLiteral("Zebra ZD420");
  zebra.roles = std::vector<PrinterRole>{PrinterRole::label};
  addProfile(zebra);
  LabelTargets t = vtest::resultOf([&] { return labels.targets(); });
  ASSERT_TRUE(t.labelPrinter);
  EXPECT_EQ(t.labelPrinter->id, zebra.id) << "the last label printer seen when none is supported";
  EXPECT_TRUE(t.unsupported);
  // The supported printer is saved after the unsupported one, so taking the first label printer in
  // the list would still give the Zebra here.
  addProfile(labelProfile());
  t = vtest::resultOf([&] { return labels.targets(); });
  ASSERT_TRUE(t.labelPrinter);
  EXPECT_EQ(t.labelPrinter->id, labelProfile().id);
  EXPECT_FALSE(t.unsupported);
}

TEST_F(LabelServiceTest, ALinkThatFailsInTheSecondJobLeavesItUncertainAndQueuesTheThird)
{
  PrinterProfile bt = labelProfile();
  bt.transport = PrinterTransport::bluetooth;
  bt.macAddress = QStringLiteral("11:22:33");
  bluetooth->paired = {PrinterDevice{QStringLiteral("Labels"), QStringLiteral("11:22:33")}};
  const LabelItem one = sticker(QStringLiteral("1"));
  // The body is built with the same arguments as the run below, so its length is the one that will
  // be sent.
  const std::vector<QByteArray> bodies = vtest::resultOf([&] {
    return driver->labelBodies(LabelContent{}, QStringLiteral("SAR"), {one}, QString(), bt, LabelTemplate::gap40x30);
  });
  ASSERT_EQ(bodies.size(), 1u);
  // The first job is the set-up, the body and PRINT 1,20, in 512-byte slices;
  // the slice after them, the second job's first, is refused.
  const qsizetype first = TsplCommands::setup(LabelTemplate::gap40x30, bt.paperSize, false).size() +
                          bodies[0].size() + TsplCommands::printCopies(20).size();
  // This rounds up to whole slices: a first job of 1300 bytes gives (1300 + 511) / 512 = 3. Slices
  // 0 to 2 then carry it and slice 3 is refused.
  bluetooth->rejectSlice = int((first + 511) / 512);
  const LabelBatchResult r = print(std::vector<LabelItem>(45, one), bt);
  // The 45 stickers split into 20 printed, 20 uncertain and 5 queued. The uncertain ones are
  // handed back instead of queued, because a replay could print them twice.
  EXPECT_EQ(r.printed, 20);
  EXPECT_EQ(r.uncertain.size(), 20u) << "the second job may have printed";
  EXPECT_EQ(r.queued, 5) << "the third job waits for the printer";
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(progress, (QList<int>{0, 20}));
  ASSERT_EQ(queue.jobs().size(), 1);
  EXPECT_EQ(queue.jobs().front().label, QStringLiteral("Print sticker · 5"));
}

}  // namespace
}  // namespace vel
