/*
 * Checks what the printer service sends for PDFs, text tickets and raw bytes, and which error it
 * reports when it cannot send. LAN tests run against a fake printer that listens on a loopback
 * port and parses what it reads, while queue and Bluetooth tests look at the in-memory spooler and
 * plugin. A call expected to fail is started, driven to its end and unpacked by printErrorOf.
 * Bytes may still be on their way when a print call completes, so tests that inspect the fake
 * printer first wait for a condition or drain events.
 */
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtGui/QImage>

#include <optional>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "fake_printer.h"
#include "features/printing/services/receipt_raster.h"
#include "printer_service_fixture.h"
#include "test_support.h"

namespace vel {
namespace {

using vtest::EscPosItem;

class PrinterServicePrint : public vtest::PrinterServiceFixture {
 protected:
  void SetUp() override {
    PrinterServiceFixture::SetUp();
    ASSERT_TRUE(printer.start());
  }
  // The LAN printer set up on purpose, and the link to it open.
  void useFakePrinter() {
    seedLoopbackProfile(printer.port());
    // Prints that follow go over this one link, so their bytes add up on connection 0.
    ASSERT_TRUE(vtest::resultOf([&] { return service.connectNetwork(); }));
  }
  // The kinds of a connection's commands, without the raster data.
  QList<EscPosItem::Kind> kindsOf(int connection) const {
    QList<EscPosItem::Kind> out;
    for (const EscPosItem& item : printer.commands(connection).items) out.append(item.kind);
    return out;
  }
  // Waits until the printer read `bytes` bytes on its first connection.
  bool received(qsizetype bytes) {
    // At least, not exactly, so that surplus bytes end the wait and then fail the caller's
    // comparison.
    return vtest::waitUntil([&] { return printer.bytes(0).size() >= bytes; });
  }
  static PrinterException printErrorOf(const vtest::StartedPtr<void>& started) {
    const auto error = started->errorAs<PrinterException>();
    // A call that succeeded, or failed with another type, yields ioError with a marker message, so
    // a test that expects ioError has to compare the message as well.
    return error ? *error : PrinterException(PrinterErrorCode::ioError, QStringLiteral("<no PrinterException>"));
  }

  vtest::FakePrinter printer;
};

// Builds the expected command kinds of a raster print. Alignment comes once, before the first
// page, while style end and raster repeat for each page. One page with gap 1, feed 4 and a cut
// gives init, align, style end, raster, two feeds, five line feeds and the cut, 12 in all; two
// pages without gap, feed or cut give 6.
QList<EscPosItem::Kind> printOnePageKinds(int pages, int gap, int feed, bool cut) {
  QList<EscPosItem::Kind> k{EscPosItem::init};
  for (int i = 0; i < pages; ++i) {
    if (i == 0) k << EscPosItem::align;
    k << EscPosItem::styleEnd << EscPosItem::raster;
    if (gap > 0) k << EscPosItem::feedLines;
  }
  if (feed > 0) k << EscPosItem::feedLines;
  if (cut) k << EscPosItem::lineFeed << EscPosItem::lineFeed << EscPosItem::lineFeed << EscPosItem::lineFeed
             << EscPosItem::lineFeed << EscPosItem::cut;
  return k;
}

TEST_F(PrinterServicePrint, APdfArrivesAsTheDocumentedSequenceAndItsRasterDecodes) {
  useFakePrinter();
  const QByteArray pdf = vtest::printerSvcPdf(1);
  const PrintPdfOptions options = service.defaultPrintOptions(PrinterPaperSize::mm80);
  vtest::resultOf([&] { return service.printPdfBytes(pdf, options); });

  // 1B 40, 1B 61 31, 1C 2E, GS v 0 (72 bytes a row), 1B 64 01, 1B 64 04, five LF, 1D 56 30.
  ASSERT_TRUE(vtest::waitUntil([&] { return printer.commands(0).items.size() == 12; }));
  const vtest::EscPosParse parse = printer.commands(0);
  EXPECT_EQ(kindsOf(0), printOnePageKinds(1, 1, 4, true));
  // The indexes follow the list above: 1 is the centring, 4 the gap after the page, 5 the final
  // feed and 11 the cut.
  EXPECT_EQ(parse.items[1].value, 0x31);
  EXPECT_EQ(parse.items[4].value, 1);
  EXPECT_EQ(parse.items[5].value, 4);
  EXPECT_EQ(parse.items[11].value, 0x30);
  // The length is passed because the bytes contain zeros, which would end a plain C string early.
  // 0x48 is 72 bytes a row, and 72 times 8 is 576 dots.
  EXPECT_TRUE(printer.bytes(0).startsWith(QByteArray("\x1B\x40\x1B\x61\x31\x1C\x2E\x1D\x76\x30\x00\x48\x00", 13)));

  // The first print at 80 mm rendered twice and kept the resolution that fits.
  const std::optional<double> dpi = service.rasterizer().cachedDpi(576);
  ASSERT_TRUE(dpi);
  // A width of 80 mm at 203 dpi is about 639 dots, too wide for 576, so the resolution shrinks to
  // 203 * 576 / 639, about 183 dpi.
  EXPECT_NEAR(*dpi, 203.0 * 576 / 639, 0.6);
  EXPECT_EQ(service.rasterizer().renders(), 2);
  // What the printer decodes is the page as the thermal raster makes it.
  const QImage expected =
      ReceiptRaster::prepareForThermal(ThermalPdfRasterizer::rasterAt(pdf, *dpi).front(), options);
  const QList<QImage> rasters = printer.rasters(0);
  ASSERT_EQ(rasters.size(), 1);
  EXPECT_EQ(rasters[0].width(), 576);
  // QImage equality includes the pixel format, so the expected page is first converted to the
  // format of the decoded one.
  EXPECT_EQ(rasters[0], expected.convertToFormat(rasters[0].format()));

  // The next print at the same width renders once.
  vtest::resultOf([&] { return service.printPdfBytes(pdf, options); });
  // One more than the 2 above: the cached resolution spares the trial render.
  EXPECT_EQ(service.rasterizer().renders(), 3);
}

TEST_F(PrinterServicePrint, TwoPagesCentreOnceAndFeedsAndCutFollowTheOptions) {
  useFakePrinter();
  PrintPdfOptions options;
  options.paperSize = PrinterPaperSize::mm58;
  options.pageGapLines = 0;
  options.feedLines = 0;
  options.cut = false;
  vtest::resultOf([&] { return service.printPdfBytes(vtest::printerSvcPdf(2, 58), options); });
  // The second raster is the last of the six commands expected here, so either condition marks the
  // end of the stream.
  ASSERT_TRUE(vtest::waitUntil([&] { return printer.rasters(0).size() == 2 || printer.commands(0).items.size() >= 6; }));
  EXPECT_EQ(kindsOf(0), printOnePageKinds(2, 0, 0, false));
  for (const QImage& page : printer.rasters(0)) EXPECT_EQ(page.width(), 384);
}

TEST_F(PrinterServicePrint, APdfOfNoPageFailsAndSendsNothing) {
  useFakePrinter();
  // This document is valid but has zero pages, whereas the garbage below cannot be rendered at
  // all; the messages tell the two apart.
  auto print = vtest::start([&] { return service.printPdfBytes(vtest::printerSvcEmptyPdf()); });
  ASSERT_TRUE(vtest::finish(print));
  const PrinterException error = printErrorOf(print);
  EXPECT_EQ(error.code(), PrinterErrorCode::pdfConversionFailed);
  EXPECT_EQ(error.message(), QStringLiteral("PDF has no pages to print.")) << error.cause().value_or(QString()).toStdString();

  auto garbage = vtest::start([&] { return service.printPdfBytes(QByteArray("not a pdf")); });
  ASSERT_TRUE(vtest::finish(garbage));
  EXPECT_EQ(printErrorOf(garbage).message(), QStringLiteral("Failed to rasterize PDF pages."));
  // Events are drained before the check so that stray bytes would have a chance to show up.
  vtest::drainEvents();
  EXPECT_TRUE(printer.bytes(0).isEmpty());
}

TEST_F(PrinterServicePrint, CopiesAreClampedToOneToFive) {
  useFakePrinter();
  const QByteArray pdf = vtest::printerSvcPdf(1);
  struct Case {
    int copies;
    int printed;
  };
  // The cut count keeps growing because the three prints share one connection: 1, then 6, then 8.
  int cutsBefore = 0;
  // With the default options each copy ends in one cut, which makes cuts a count of copies.
  for (const Case c : {Case{0, 1}, Case{9, 5}, Case{2, 2}}) {
    vtest::resultOf([&] { return service.printPdfBytesCopies(pdf, PrintPdfOptions{}, c.copies); });
    const auto cuts = [&] { return int(kindsOf(0).count(EscPosItem::cut)); };
    // The wait ends as soon as enough cuts arrive; the exact comparison after draining events
    // catches a copy too many.
    ASSERT_TRUE(vtest::waitUntil([&] { return cuts() >= cutsBefore + c.printed; })) << c.copies;
    vtest::drainEvents();
    EXPECT_EQ(cuts(), cutsBefore + c.printed) << c.copies;
    cutsBefore = cuts();
  }
}

TEST_F(PrinterServicePrint, AsciiTicketLinesAreTextAndTheFirstIsBold) {
  useFakePrinter();
  PrintPdfOptions options;
  options.feedLines = 0;  // a ticket still feeds 2 lines
  vtest::resultOf([&] { return service.printTextTicket({"HELLO", "world"}, std::nullopt, options); });
  // Each line starts with a move to position 0, bold on or off, and 1C 2E, so the second line has
  // to switch bold off itself. The parts add up to 2 + 9 + 6 + 9 + 6 + 3 + 8 = 43 bytes. Lengths
  // are passed because some parts contain zeros.
  const QByteArray expected = QByteArray("\x1B\x40", 2) + QByteArray("\x1B\x24\x00\x00\x1B\x45\x01\x1C\x2E", 9) +
                              "HELLO\n" + QByteArray("\x1B\x24\x00\x00\x1B\x45\x00\x1C\x2E", 9) + "world\n" +
                              QByteArray("\x1B\x64\x02", 3) + QByteArray("\n\n\n\n\n\x1D\x56\x30", 8);
  ASSERT_TRUE(received(expected.size()));
  EXPECT_EQ(printer.bytes(0), expected);
}

TEST_F(PrinterServicePrint, AnArabicTicketLinePrintsAsARightAlignedImage) {
  useFakePrinter();
  PrintPdfOptions options;
  // Without the cut, the feed of three lines is the last command, so its bytes can mark the end of
  // the ticket below.
  options.cut = false;
  vtest::resultOf([&] { return service.printTextTicket({QStringLiteral("فاتورة ضريبية"), "Total 12.50"}, std::nullopt, options); });
  ASSERT_TRUE(vtest::waitUntil([&] { return printer.bytes(0).endsWith(QByteArray("\x1B\x64\x03", 3)); }));
  const vtest::EscPosParse parse = printer.commands(0);
  const QList<QImage> rasters = printer.rasters(0);
  ASSERT_EQ(rasters.size(), 1);
  const QImage& line = rasters[0];
  EXPECT_EQ(line.width(), 576);
  // Black dots are counted on either side of column 288, the middle of the 576-dot line.
  // Right-aligned text this short must leave the left half blank.
  int left = 0, right = 0;
  for (int y = 0; y < line.height(); ++y)
    for (int x = 0; x < line.width(); ++x)
      if (qRed(line.pixel(x, y)) == 0) (x < line.width() / 2 ? left : right)++;
  EXPECT_GT(right, 50);
  EXPECT_EQ(left, 0) << "the line is aligned right";
  // The ASCII line after the image goes back to the left.
  QByteArray after;
  bool seenRaster = false;
  // Items before the image are skipped. Line feeds are items of their own kind, so the collected
  // text holds no newline.
  for (const EscPosItem& item : parse.items) {
    if (item.kind == EscPosItem::raster) seenRaster = true;
    else if (seenRaster && item.kind == EscPosItem::align) EXPECT_EQ(item.value, 0x30);
    else if (seenRaster && item.kind == EscPosItem::text) after += item.chars;
  }
  EXPECT_EQ(after, QByteArray("Total 12.50"));
}

TEST_F(PrinterServicePrint, AnUnconfiguredTillPrintsToTheLanPrinterItFindsBeforeAnyQueue) {
  spooler->setPrinters({WindowsPrinterInfo{"POS-80", "USB001", "Generic / Text Only", 0, 0}});
  // No profile is seeded, so the service has just this scan result and the installed queue to
  // choose from.
  vel::ScanFinding found;
  found.host = QStringLiteral("127.0.0.1");
  found.port = printer.port();
  found.verified = true;
  found.steps = {"sweep"};
  scan->report.findings = {found};
  vtest::resultOf([&] { return service.printPdfBytes(vtest::printerSvcPdf(1)); });
  // The print opens a connection of its own and closes it afterwards, so the close marks the end
  // of its bytes.
  ASSERT_TRUE(printer.waitForClosed(1));
  EXPECT_EQ(printer.rasters(0).size(), 1);
  EXPECT_TRUE(spooler->documents().isEmpty());
}

TEST_F(PrinterServicePrint, WithoutAnyPrinterAPrintFailsAsNotConnected) {
  // The fake printer is listening, but the scan report is empty and no queue is installed, so
  // nothing leads the service to it.
  service.saveTransport(PrinterTransport::system);
  auto print = vtest::start([&] { return service.printPdfBytes(vtest::printerSvcPdf(1)); });
  ASSERT_TRUE(vtest::finish(print));
  EXPECT_EQ(printErrorOf(print).code(), PrinterErrorCode::notConnected);
  EXPECT_EQ(printErrorOf(print).message(), QStringLiteral("No printer found on this PC or its network."));
}

TEST_F(PrinterServicePrint, AnOfficeQueueTakesThePdfButNoRawTicket) {
  spooler->setPrinters({WindowsPrinterInfo{"HP LaserJet", "USB001", "HP Universal", 0, 0}});
  service.saveTransport(PrinterTransport::system);
  prefs.putString(PrinterPrefKeys::systemPrinter, QStringLiteral("HP LaserJet"));
  service.markPrinterConfigured();
  vtest::resultOf([&] { return service.printPdfBytes(vtest::printerSvcPdf(1)); });
  ASSERT_EQ(spooler->documents().size(), 1);
  // The queue receives the document as a PDF, not as a raster in printer commands.
  EXPECT_EQ(spooler->documents()[0].kind, vtest::MemoryPrintSpooler::Kind::pdf);

  // A text ticket is sent as raw ESC/POS bytes, so there is no PDF to fall back on and the call
  // must fail.
  auto ticket = vtest::start([&] { return service.printTextTicket({"TEST"}, std::nullopt, PrintPdfOptions{}); });
  ASSERT_TRUE(vtest::finish(ticket));
  EXPECT_EQ(printErrorOf(ticket).code(), PrinterErrorCode::printFailed);
  EXPECT_EQ(printErrorOf(ticket).message(), QStringLiteral("Office printer cannot take raw ESC/POS."));

  // The same queue comes back with a status that makes it unavailable; the print then names it
  // explicitly as its target.
  spooler->setPrinters({WindowsPrinterInfo{"HP LaserJet", "USB001", "HP Universal", 0x80, 0}});  // offline
  auto offline = vtest::start([&] { return service.printPdfBytes(vtest::printerSvcPdf(1), std::nullopt, QStringLiteral("HP LaserJet")); });
  ASSERT_TRUE(vtest::finish(offline));
  EXPECT_EQ(printErrorOf(offline).message(), QStringLiteral("Windows printer \"HP LaserJet\" is not available (offline)."));
}

TEST_F(PrinterServicePrint, ATsplQueueIsRefusedUnlessThePrintGoesByTheLan) {
  spooler->setPrinters({WindowsPrinterInfo{"XP-365B Label", "USB002", "XPrinter", 0, 0}});
  PrinterProfile label;
  label.id = QStringLiteral("label");
  label.transport = PrinterTransport::system;
  // For a system profile the host holds the queue's name, here in lower case, while the print
  // below asks for it in mixed case.
  label.host = QStringLiteral("xp-365b label");
  label.language = PrinterLanguage::tspl;
  // The copy keeps the TSPL language, yet the print to its address below goes through as a raster.
  PrinterProfile lanLabel = label;
  lanLabel.id = QStringLiteral("lan-label");
  lanLabel.transport = PrinterTransport::network;
  lanLabel.host = QStringLiteral("127.0.0.1");
  lanLabel.port = printer.port();
  service.saveProfiles({label, lanLabel});
  service.markPrinterConfigured();

  auto refused = vtest::start([&] { return service.printPdfBytes(vtest::printerSvcPdf(1), std::nullopt, QStringLiteral("XP-365B Label")); });
  ASSERT_TRUE(vtest::finish(refused));
  EXPECT_EQ(printErrorOf(refused).code(), PrinterErrorCode::unsupportedPrinter);
  EXPECT_EQ(printErrorOf(refused).message(), QStringLiteral("This printer is a TSPL label printer: labels only."));
  EXPECT_TRUE(spooler->documents().isEmpty());

  // A LAN target is named as host:port in the same argument that takes a queue name.
  const QString address = QStringLiteral("127.0.0.1:%1").arg(printer.port());
  vtest::resultOf([&] { return service.printPdfBytes(vtest::printerSvcPdf(1), std::nullopt, address); });
  ASSERT_TRUE(printer.waitForClosed(1));
  EXPECT_EQ(printer.rasters(0).size(), 1);
}

TEST_F(PrinterServicePrint, AResetMidStreamOnTheOwnLinkIsAPartialWrite) {
  // The fixture's own printer is stopped, and the profile is seeded with the port of the one that
  // resets.
  printer.stop();
  vtest::FakePrinter resetting;
  resetting.resetAfter(64 * 1024);
  ASSERT_TRUE(resetting.start());
  seedLoopbackProfile(resetting.port());
  ASSERT_TRUE(vtest::resultOf([&] { return service.connectNetwork(); }));
  // The payload is 256 times the 64 KiB after which the printer resets, so the link breaks with
  // data still to send and the failure falls inside the write.
  auto write = vtest::start([&] { return service.writeBytesChunked(QByteArray(16 * 1024 * 1024, 'x'), 20'000); });
  ASSERT_TRUE(vtest::finish(write, std::chrono::seconds(20)));
  EXPECT_EQ(printErrorOf(write).code(), PrinterErrorCode::partialWrite);
  EXPECT_EQ(printErrorOf(write).message(), QStringLiteral("Failed while sending bytes to network printer."));
  // The broken link is dropped, so the next write fails as not connected instead of reusing it.
  EXPECT_FALSE(service.hasLanSocket());

  auto noSocket = vtest::start([&] { return service.writeBytesChunked(QByteArray("x"), 20'000); });
  ASSERT_TRUE(vtest::finish(noSocket));
  EXPECT_EQ(printErrorOf(noSocket).code(), PrinterErrorCode::notConnected);
}

TEST_F(PrinterServicePrint, BluetoothAndQueueFailuresAfterBytesLeftArePartialWrites) {
  struct Case {
    const char* what;
    std::function<void()> seed;
    PrinterErrorCode code;
    QString message;
  };
  // The code depends on whether bytes may already have left. The 3000 bytes travel over Bluetooth
  // in slices of up to 1024: refusing slice 0 means nothing was taken, a plain printFailed, while
  // refusing slice 2 comes after 2048 bytes, a partialWrite. A queue that refuses before the
  // document gives ioError, and one that fails inside it gives partialWrite with the same message.
  const Case cases[] = {
      {"bluetooth, first slice refused",
       [&] {
         service.saveTransport(PrinterTransport::bluetooth);
         bluetooth->rejectSlice = 0;
       },
       PrinterErrorCode::printFailed, "Printer rejected print bytes."},
      {"bluetooth, third slice refused",
       [&] {
         service.saveTransport(PrinterTransport::bluetooth);
         bluetooth->rejectSlice = 2;
       },
       PrinterErrorCode::partialWrite, "Printer rejected print bytes."},
      {"queue refused before the document",
       [&] {
         service.saveTransport(PrinterTransport::system);
         prefs.putString(PrinterPrefKeys::systemPrinter, QStringLiteral("POS-80"));
         spooler->refuseWrites(QStringLiteral("OpenPrinter failed (5)"));
       },
       PrinterErrorCode::ioError, "Windows printer write failed."},
      {"queue failed inside the document",
       [&] {
         service.saveTransport(PrinterTransport::system);
         prefs.putString(PrinterPrefKeys::systemPrinter, QStringLiteral("POS-80"));
         spooler->refuseWrites(QStringLiteral("WritePrinter wrote 0/3000 (31)"), true);
       },
       PrinterErrorCode::partialWrite, "Windows printer write failed."},
  };
  spooler->setPrinters({WindowsPrinterInfo{"POS-80", "USB001", "Generic / Text Only", 0, 0}});
  for (const Case& c : cases) {
    // The refusal index is compared with the number of stored slices, so leftovers from an earlier
    // case would shift which slice is refused. The resets must come before the seed, which sets
    // the refusal for this case.
    bluetooth->slices.clear();
    bluetooth->rejectSlice.reset();
    spooler->refuseWrites(std::nullopt);
    c.seed();
    auto write = vtest::start([&] { return service.writeBytesChunked(QByteArray(3000, 'b'), 20'000); });
    ASSERT_TRUE(vtest::finish(write)) << c.what;
    EXPECT_EQ(printErrorOf(write).code(), c.code) << c.what;
    EXPECT_EQ(printErrorOf(write).message(), c.message) << c.what;
  }
  // All slices taken: 1024, 1024, 952.
  service.saveTransport(PrinterTransport::bluetooth);
  bluetooth->slices.clear();
  bluetooth->rejectSlice.reset();
  vtest::resultOf([&] { return service.writeBytesChunked(QByteArray(3000, 'b'), 20'000); });
  ASSERT_EQ(bluetooth->slices.size(), 3);
  EXPECT_EQ(bluetooth->slices[2].size(), 952);
}

}  // namespace
}  // namespace vel
