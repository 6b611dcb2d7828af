// The TSPL label driver against fake printers on 127.0.0.1 and the printer
// service's own Bluetooth seam: status bits, the language and resolution
// probes, the test label, queued label PDFs, a stalled write, and the
// receipt printer put back after a Bluetooth label run.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtCore/QTimer>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include "fake_printer.h"
#include "features/labels/label_pdf_builder.h"
#include "features/labels/tspl_label_printer.h"
#include "printer_service_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

// Gives each test a TSPL printer, an ESC/POS printer and one that accepts connections but stays
// silent. The service, the Bluetooth seam, the router and the spooler come from the base fixture.
class TsplDriverTest : public vtest::PrinterServiceFixture {
 protected:
  void SetUp() override
  {
    PrinterServiceFixture::SetUp();
    ASSERT_TRUE(escpos.start());
    tspl.setTsplStatus(quint8(0x00));
    ASSERT_TRUE(tspl.start());
    mute.setStatusByte(std::nullopt);
    ASSERT_TRUE(mute.start());
  }
  // The profile says TSPL whichever port it points to, so a probe that answers ESC/POS must have
  // learned it from the printer and not from the profile.
  PrinterProfile lanProfile(quint16 port) const
  {
    PrinterProfile p;
    p.id = QStringLiteral("probe");
    p.host = QStringLiteral("127.0.0.1");
    p.port = port;
    p.role = PrinterRole::label;
    p.language = PrinterLanguage::tspl;
    return p;
  }
  // The fixture owns the service, so the deleter does nothing; a normal one would destroy a member
  // object. In return, a driver must not be used after the fixture is gone.
  std::shared_ptr<BluetoothPosPrinterService> shared()
  {
    return std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {});
  }
  // The argument is the write limit in milliseconds; the stalled-write test shortens it.
  TsplLabelPrinter makeDriver(qint64 writeMs = 20'000)
  {
    return TsplLabelPrinter(TsplLabelPrinterParts{shared(), bluetooth, router, usb, writeMs});
  }
  // Runs a task to its end and returns the exception it stored. The type has to be written out as
  // failureOf<void>, because it cannot be deduced from a lambda. The wait is checked with EXPECT,
  // as ASSERT cannot be used in a function that returns a value.
  template <typename T>
  std::exception_ptr failureOf(std::function<QCoro::Task<T>()> run)
  {
    auto r = vtest::start(run);
    EXPECT_TRUE(vtest::waitUntil([&] { return r->done; }, std::chrono::seconds(30)));
    return r->error;
  }

  vtest::FakePrinter escpos, tspl, mute;
  // Built before SetUp runs, so the base members handed to it must already be in place after
  // construction.
  TsplLabelPrinter driver = makeDriver();
};

// Turns a stored exception back into its type so that code and message can be compared. Any other
// exception becomes an ioError with a text of its own, which then shows up in the failed
// comparison.
PrinterException tsplPrinterError(std::exception_ptr e)
{
  try {
    std::rethrow_exception(e);
  } catch (const PrinterException& p) {
    return p;
  } catch (...) {
  }
  return PrinterException(PrinterErrorCode::ioError, QStringLiteral("not a printer failure"));
}

TEST_F(TsplDriverTest, TheLanguageProbeTellsTsplFromEscPosAndASilentPrinterFromBoth)
{
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(lanProfile(tspl.port())); }), PrinterLanguage::tspl);
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(lanProfile(escpos.port())); }), PrinterLanguage::escpos);
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(lanProfile(mute.port())); }), std::nullopt);
  // A refused connection gives the same empty answer as silence; the probe does not throw.
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(lanProfile(vtest::FakePrinter::closedPort())); }),
            std::nullopt);
  // Host and port still lead to the TSPL printer, so a driver that ignored the transport would
  // find it. The query count staying at 1, from the first probe, shows that no connection was
  // tried.
  PrinterProfile usbProfile = lanProfile(tspl.port());
  usbProfile.transport = PrinterTransport::usb;
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(usbProfile); }), std::nullopt);
  EXPECT_EQ(tspl.tsplQueries(), 1) << "a link that is not on the network is not probed";
  // The TSPL answer ends the query with CR LF; the ESC/POS one initialises.
  ASSERT_TRUE(tspl.waitForClosed(1));
  EXPECT_TRUE(tspl.bytes(0).endsWith("\r\n"));
  ASSERT_TRUE(escpos.waitForClosed(1));
  EXPECT_TRUE(escpos.bytes(0).endsWith(QByteArray("\x1b@", 2)));

  // Only a valid ESC/POS status byte counts: 0x16 does, 0x13 (bit 0) does not.
  mute.setStatusByte(quint8(0x16));
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(lanProfile(mute.port())); }), PrinterLanguage::escpos);
  mute.setStatusByte(quint8(0x13));
  mute.setStatusAnswer(1, quint8(0x13));
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectLanguage(lanProfile(mute.port())); }), std::nullopt);
}

TEST_F(TsplDriverTest, ATestLabelChecksTheStatusFirstAndPrintsOneLabel)
{
  PrinterProfile p = lanProfile(tspl.port());
  p.name = QStringLiteral("Shelf labels");
  p.paperSize = PrinterPaperSize::mm58;
  vtest::resultOf([&] { return driver.testLabel(p, QStringLiteral("Label printer test")); });
  ASSERT_TRUE(tspl.waitForClosed(1));
  const QByteArray sent = tspl.bytes(0);
  EXPECT_TRUE(sent.startsWith(QByteArray("\x1b!?\r\nSIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 1,0\r\n", 47)))
      << sent.left(60).toStdString();
  // The bitmap width is given in bytes: 40 bytes of 8 dots are 320 dots, and the height is 240
  // rows. At 8 dots per millimetre that is the 40 by 30 mm label, whatever the paper size in the
  // profile.
  EXPECT_TRUE(sent.contains("CLS\r\nBITMAP 0,0,40,240,0,"));
  EXPECT_TRUE(sent.endsWith("PRINT 1,1\r\n"));
  // The label carries the title, the name and the test code's bars.
  const QList<QImage> labels = vtest::FakePrinter::tsplLabels(sent);
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels[0].size(), QSize(320, 240));
  int dark = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 320; ++x) dark += qRed(labels[0].pixel(x, y)) == 0;
  // The picture has 320 x 240 = 76,800 pixels, so the bound asks for under 3 percent black: enough
  // to rule out a blank label without fixing its exact look.
  EXPECT_GT(dark, 2000);

  // 0x05 sets bit 0 (head open) and bit 2 (out of paper) together.
  tspl.setTsplStatus(quint8(0x05));
  auto run = vtest::start([&] { return driver.testLabel(p, QStringLiteral("Label printer test")); });
  ASSERT_TRUE(vtest::waitUntil([&] { return run->done; }));
  ASSERT_TRUE(run->threw<TsplStatusException>());
  EXPECT_EQ(run->errorAs<TsplStatusException>()->issue(), TsplIssue::headOpen) << "bit 0 wins over bit 2";
  ASSERT_TRUE(tspl.waitForClosed(2));
  // Index 1 is the second connection. The status is asked on the same link that would carry the
  // label, and the run stops there.
  EXPECT_FALSE(tspl.bytes(1).contains("PRINT")) << "nothing prints on a printer reporting an issue";

  // One issue is reported even if several bits are set: 0x06 combines 0x04 and 0x02 and gives out
  // of paper, not the jam that 0x02 gives alone. 0x20 is not an issue.
  const std::pair<quint8, std::optional<TsplIssue>> bytes[] = {
      {0x00, std::nullopt}, {0x20, std::nullopt}, {0x04, TsplIssue::outOfPaper}, {0x06, TsplIssue::outOfPaper},
      {0x02, TsplIssue::paperJam}, {0x08, TsplIssue::outOfRibbon}, {0x10, TsplIssue::paused}, {0x80, TsplIssue::error}};
  for (const auto& [b, issue] : bytes) EXPECT_EQ(TsplLabelPrinter::issueOf(b), issue) << int(b);
}

TEST_F(TsplDriverTest, StatusAndResolutionProbesNeverFail)
{
  tspl.setTsplStatus(quint8(0x80));
  EXPECT_EQ(vtest::resultOf([&] { return driver.status(lanProfile(tspl.port())); }),
            (TsplStatus{true, TsplIssue::error}));
  // Silence gives the default status, not an exception, so a caller can tell it from the answered
  // status above.
  EXPECT_EQ(vtest::resultOf([&] { return driver.status(lanProfile(mute.port())); }), TsplStatus{});
  // Keeps the working host and port on purpose: the TSPL printer would answer if the driver looked
  // at them instead of the transport.
  PrinterProfile bt = lanProfile(tspl.port());
  bt.transport = PrinterTransport::bluetooth;
  bt.macAddress = QStringLiteral("AA:BB");
  EXPECT_EQ(vtest::resultOf([&] { return driver.status(bt); }), TsplStatus{});
  EXPECT_TRUE(bluetooth->connectsAsked.isEmpty()) << "no link is opened to ask a Bluetooth printer";

  tspl.setTsplModel(QByteArray("TTP-345\r\n"));
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectDpi(lanProfile(tspl.port())); }), 300);
  tspl.setTsplModel(QByteArray("\x01\x02\r\n", 4));
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectDpi(lanProfile(tspl.port())); }), std::nullopt)
      << "control bytes are no model name";
  // The saved model is a fallback for a printer that does not answer: TE310 gives 300, while TE210
  // gives no value. A refused connection further down falls back in the same way as silence.
  PrinterProfile saved = lanProfile(mute.port());
  saved.model = QStringLiteral("TE310");
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectDpi(saved); }), 300) << "no answer: the saved model";
  saved.model = QStringLiteral("TE210");
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectDpi(saved); }), std::nullopt);
  saved.port = vtest::FakePrinter::closedPort();
  saved.model = QStringLiteral("TTP-344M Pro");
  EXPECT_EQ(vtest::resultOf([&] { return driver.detectDpi(saved); }), 300);

  // A device that never stops talking: the model is what came within the
  // rest after its first bytes.
  QTcpServer chatty;
  ASSERT_TRUE(chatty.listen(QHostAddress::LocalHost));
  // Writes the model every 10 ms without end, so a probe that waited for the device to fall quiet
  // would not finish. The socket is the context object of the connection, so the writes stop when
  // it is destroyed.
  QTimer talk;
  QObject::connect(&chatty, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = chatty.nextPendingConnection();
    QObject::connect(&talk, &QTimer::timeout, s, [s] { s->write("TTP-345 "); });
    talk.start(10);
  });
  auto probe = vtest::start([&] { return driver.detectDpi(lanProfile(chatty.serverPort())); });
  ASSERT_TRUE(vtest::waitUntil([&] { return probe->done; }, std::chrono::seconds(10)));
  talk.stop();
  ASSERT_TRUE(probe->value);
  // The collected text may hold the model several times over; the resolution is still recognised.
  EXPECT_EQ(*probe->value, 300);
}

TEST_F(TsplDriverTest, QueuedLabelPdfsPrintOrFailAsNotConnected)
{
  PrinterProfile p = lanProfile(tspl.port());
  LabelItem item;
  item.productId = QStringLiteral("p");
  item.baseNameAr = QStringLiteral("شاي");
  item.barcode = QStringLiteral("4006381333931");
  // Two items make a PDF of two labels, which is why two PRINT commands are expected from one
  // connection.
  const QByteArray pdf = LabelPdfBuilder::buildLabels(LabelContent{}, QStringLiteral("SAR"), p.paperSize,
                                                      {item, item}, LabelTemplate::roll58);
  // The queue passes the template by its name; printPdf below takes the enum value.
  vtest::resultOf([&] { return driver.printQueuedLabel(p, pdf, QStringLiteral("roll58")); });
  ASSERT_TRUE(tspl.waitForClosed(1));
  EXPECT_EQ(tspl.bytes(0).count("PRINT 1,1\r\n"), 2);
  // The roll template declares a gap of 0, unlike the 2 mm of the gap templates.
  EXPECT_TRUE(tspl.bytes(0).contains("SIZE 48 mm,46 mm\r\nGAP 0 mm,0 mm"));

  // An open head, which testLabel reports as a TsplStatusException, reaches the caller of printPdf
  // as a plain notConnected. The unreachable printer below shares that code and differs in its
  // message.
  tspl.setTsplStatus(quint8(0x01));
  PrinterException notReady =
      tsplPrinterError(failureOf<void>([&] { return driver.printPdf(p, pdf, LabelTemplate::roll58); }));
  EXPECT_EQ(notReady.code(), PrinterErrorCode::notConnected);
  EXPECT_EQ(notReady.message(), QStringLiteral("Label printer not ready."));
  PrinterException away = tsplPrinterError(
      failureOf<void>([&] { return driver.printPdf(lanProfile(vtest::FakePrinter::closedPort()), pdf, LabelTemplate::roll58); }));
  EXPECT_EQ(away.code(), PrinterErrorCode::notConnected);
  EXPECT_EQ(away.message(), QStringLiteral("Label printer not reachable."));
  // The printer still reports the open head at this point, yet the error is about the PDF: the
  // pages are checked before the printer's status can end the run.
  PrinterException empty = tsplPrinterError(
      failureOf<void>([&] { return driver.printPdf(p, vtest::printerSvcEmptyPdf(), LabelTemplate::roll58); }));
  EXPECT_EQ(empty.code(), PrinterErrorCode::pdfConversionFailed);
  EXPECT_EQ(empty.message(), QStringLiteral("Label PDF has no pages."));
}

TEST_F(TsplDriverTest, AStalledWriteTimesOutAsAWriteTimeout)
{
  // The fake stops reading, so the data backs up in the socket buffers and the write cannot
  // complete.
  tspl.stallReading(true);
  TsplLabelPrinter quick = makeDriver(300);
  // 8 MiB is meant to be far more than the buffers on both ends take; a small payload could be
  // swallowed whole and the write would seem to succeed.
  const QByteArray big(8 * 1024 * 1024, 'x');
  PrinterException e = tsplPrinterError(failureOf<void>([&]() -> QCoro::Task<void> {
    return quick.session(lanProfile(tspl.port()), [big](TsplSession& s) -> QCoro::Task<void> { co_await s.write(big); });
  }));
  EXPECT_EQ(e.code(), PrinterErrorCode::timeout);
  EXPECT_EQ(e.message(), QStringLiteral("Label printer write timeout."));
}

TEST_F(TsplDriverTest, ABluetoothLabelRunGivesTheReceiptPrinterBack)
{
  // Makes the LAN receipt printer the active profile, which is what has to be in place again after
  // the label run.
  seedLoopbackProfile(escpos.port());
  bluetooth->paired = {PrinterDevice{QStringLiteral("Labels"), QStringLiteral("11:22:33")}};
  PrinterProfile label;
  label.id = QStringLiteral("bt-label");
  label.transport = PrinterTransport::bluetooth;
  // The padded address must be trimmed before connecting; the recorded connect shows the plain
  // form.
  label.macAddress = QStringLiteral(" 11:22:33 ");
  const QByteArray bytes(1300, 'a');
  vtest::resultOf([&]() -> QCoro::Task<void> {
    return driver.session(label, [bytes](TsplSession& s) -> QCoro::Task<void> {
      co_await s.checkReady();  // no status on Bluetooth: ready
      co_await s.write(bytes);
    });
  });
  EXPECT_EQ(bluetooth->connectsAsked, QStringList{QStringLiteral("11:22:33")});
  // Bluetooth writes go out in slices of at most 512 bytes: 1300 bytes become 512, 512 and 276.
  ASSERT_EQ(bluetooth->slices.size(), 3);
  EXPECT_EQ(bluetooth->slices[0].size(), 512);
  EXPECT_EQ(bluetooth->slices[2].size(), 1300 - 1024);
  // The label session borrows the service's Bluetooth link, so the receipt profile has to be the
  // active one once the session ends.
  EXPECT_EQ(service.loadActiveProfileId(), QStringLiteral("front-lan"));

  // The first run used three slices and the second needs three more, so with a running count the
  // refusal falls inside the second run.
  bluetooth->rejectSlice = 4;
  PrinterException rejected = tsplPrinterError(failureOf<void>([&]() -> QCoro::Task<void> {
    return driver.session(label, [bytes](TsplSession& s) -> QCoro::Task<void> { co_await s.write(bytes); });
  }));
  EXPECT_EQ(rejected.message(), QStringLiteral("Label printer rejected bytes."));
  // The body does nothing, so the failure comes from opening the session: a blank address is
  // refused as not paired.
  label.macAddress = QStringLiteral("  ");
  EXPECT_EQ(tsplPrinterError(failureOf<void>([&]() -> QCoro::Task<void> {
              return driver.session(label, [](TsplSession&) -> QCoro::Task<void> { co_return; });
            })).code(),
            PrinterErrorCode::printerNotPaired);
}

TEST_F(TsplDriverTest, CalibrationImageModeAndTheSpoolerLink)
{
  vtest::resultOf([&] { return driver.calibrate(lanProfile(tspl.port()), LabelTemplate::gap50x30); });
  ASSERT_TRUE(tspl.waitForClosed(1));
  // The whole stream is compared, starting at the CR LF, so a status query in front would fail the
  // test.
  EXPECT_EQ(tspl.bytes(0), QByteArray("\r\nSIZE 50 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 1,0\r\nREFERENCE 0,0\r\n"
                                      "GAPDETECT\r\n"))
      << "no status query before a calibration";

  LabelItem item;
  item.productId = QStringLiteral("p");
  item.baseNameAr = QStringLiteral("شاي");
  item.barcode = QStringLiteral("4006381333931");
  PrinterProfile p = lanProfile(tspl.port());
  // One item gives one body, so at(0) is the whole label. The profile is a parameter because the
  // image mode flag is the one thing that differs between the two calls.
  const auto bodyOf = [&](const PrinterProfile& profile) {
    return vtest::resultOf([&] {
             return driver.labelBodies(LabelContent{}, QStringLiteral("SAR"), {item}, QString(), profile,
                                       LabelTemplate::gap40x30);
           })
        .at(0);
  };
  EXPECT_TRUE(bodyOf(p).contains("BARCODE "));
  p.labelImageMode = true;
  const QByteArray full = bodyOf(p);
  EXPECT_FALSE(full.contains("BARCODE ")) << "image mode sends every label as one bitmap";
  // The same full-size bitmap as on the test label: 40 bytes by 240 rows, starting at the origin.
  EXPECT_TRUE(full.startsWith("CLS\r\nBITMAP 0,0,40,240,0,"));

  spooler->setPrinters({WindowsPrinterInfo{QStringLiteral("Label Queue"), QStringLiteral("USB001"),
                                           QStringLiteral("TSC TE210"), 0, 0}});
  PrinterProfile queued;
  queued.transport = PrinterTransport::system;
  // For the system transport the host field holds the queue name, and outer spaces are dropped
  // before the queue is looked up.
  queued.host = QStringLiteral(" Label Queue ");
  vtest::resultOf([&] { return driver.testLabel(queued, QStringLiteral("Label printer test")); });
  const QList<vtest::MemoryPrintSpooler::Document> docs = spooler->documents();
  // The spooler link gathers everything the session writes into a single job, so label data is not
  // split between documents.
  ASSERT_EQ(docs.size(), 1);
  EXPECT_EQ(docs[0].printer, QStringLiteral("Label Queue"));
  EXPECT_EQ(docs[0].job, QStringLiteral("Velmora labels"));
  EXPECT_TRUE(docs[0].bytes.endsWith("PRINT 1,1\r\n"));
  // A queue that does not exist ends in an error; the label is not sent to the one queue that is
  // there.
  queued.host = QStringLiteral("Elsewhere");
  const PrinterException missing = tsplPrinterError(
      failureOf<void>([&] { return driver.testLabel(queued, QStringLiteral("Label printer test")); }));
  EXPECT_EQ(missing.message(), QStringLiteral("Windows label printer not found."));
}

}  // namespace
}  // namespace vel
