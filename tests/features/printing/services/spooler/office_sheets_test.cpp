#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QMarginsF>
#include <QtCore/QThread>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>

#include <memory>

#include "features/printing/services/spooler/windows_print_router.h"
#include "memory_print_spooler.h"
#include "test_support.h"

namespace vel {
namespace {

constexpr double sheetsTestDpi = 300.0;

double pxAt300(double mm) { return mm / 25.4 * sheetsTestDpi; }

// A receipt as long as `lengthMm` on 80 mm paper: a grey page (so the strip
// shows on white sheets) with a bar every 10 mm, wider ones every 50 mm and
// a black square across the 260 mm cut.
QByteArray longReceiptPdf(double lengthMm) {
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  writer.setResolution(int(sheetsTestDpi));
  writer.setPageSize(QPageSize(QSizeF(80, lengthMm), QPageSize::Millimeter));
  writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  QPainter painter(&writer);
  painter.fillRect(QRectF(0, 0, pxAt300(80), pxAt300(lengthMm)), QColor(0xd0, 0xd0, 0xd0));
  for (int mm = 10; mm < lengthMm; mm += 10) {
    const bool major = mm % 50 == 0;
    const double width = major ? 70 : (mm / 10 % 6 + 1) * 10;
    painter.fillRect(QRectF(pxAt300(5), pxAt300(mm), pxAt300(width), pxAt300(major ? 3 : 1.5)), Qt::black);
  }
  painter.fillRect(QRectF(pxAt300(60), pxAt300(255), pxAt300(10), pxAt300(10)), Qt::black);
  painter.end();
  return out;
}

// A PDF written by hand: one page of the given media box, or none.
QByteArray handPdf(const QByteArray& kids, int count, const QByteArray& pageObject = {}) {
  QByteArray body = "%PDF-1.4\n1 0 obj <</Type /Catalog /Pages 2 0 R>> endobj\n2 0 obj <</Type /Pages /Kids [" + kids +
                    "] /Count " + QByteArray::number(count) + ">> endobj\n" + pageObject;
  return body + "trailer <</Root 1 0 R>>\n%%EOF\n";
}

QImage renderSheet(QPdfDocument& document, int page, double dpi) {
  const QSizeF points = document.pagePointSize(page);
  const QSize pixels(qRound(points.width() / 72 * dpi), qRound(points.height() / 72 * dpi));
  QImage sheet(pixels, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.drawImage(0, 0, document.render(page, pixels));
  return sheet;
}

// The box of everything not white on the sheet.
QRect inkBox(const QImage& sheet) {
  QRect box;
  for (int y = 0; y < sheet.height(); ++y) {
    for (int x = 0; x < sheet.width(); ++x) {
      if (qGray(sheet.pixel(x, y)) < 240)
        box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST(OfficeSheets, ALongReceiptBecomesA4SheetsOfAtMost260Mm) {
  const QByteArray sheets = WindowsPrintRouter::officeSheets(longReceiptPdf(700));
  QBuffer source;
  source.setData(sheets);
  source.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&source);
  ASSERT_EQ(document.status(), QPdfDocument::Status::Ready);
  ASSERT_EQ(document.pageCount(), 3);
  EXPECT_EQ(document.metaData(QPdfDocument::MetaDataField::Title).toString(), QStringLiteral("Velmora receipt"));

  const double dpi = 100;
  auto px = [dpi](double mm) { return mm / 25.4 * dpi; };
  const double stripMm[] = {3070 / 300.0 * 25.4, 3070 / 300.0 * 25.4, (pxAt300(700) - 6140) / 300.0 * 25.4};
  for (int page = 0; page < 3; ++page) {
    EXPECT_NEAR(document.pagePointSize(page).width(), 595.28, 0.5);
    EXPECT_NEAR(document.pagePointSize(page).height(), 841.89, 0.5);
    const QImage sheet = renderSheet(document, page, dpi);
    // The strip at its true size, at the top of the printable area, centred.
    const QRect ink = inkBox(sheet);
    EXPECT_NEAR(ink.top(), px(12), 2) << page;
    EXPECT_NEAR(ink.bottom() + 1, px(12 + stripMm[page]), 2) << page;
    EXPECT_NEAR(ink.left(), px(105 - 40), 2) << page;
    EXPECT_NEAR(ink.right() + 1, px(105 + 40), 2) << page;
    EXPECT_TRUE(vtest::compareShot(renderSheet(document, page, 40), QStringLiteral("office_sheet_%1.png").arg(page + 1)));
  }
  EXPECT_NEAR(stripMm[2], 180, 0.5);
}

QByteArray tinyPagePdf() {
  return handPdf("3 0 R", 1, "3 0 obj <</Type /Page /Parent 2 0 R /MediaBox [0 0 0.1 0.1]>> endobj\n");
}

TEST(OfficeSheets, APdfWithoutAnythingToPrintFails) {
  try {
    WindowsPrintRouter::officeSheets(tinyPagePdf());
    ADD_FAILURE() << "pages too small to rasterise made sheets";
  } catch (const PrintSpoolerError& e) {
    EXPECT_EQ(e.message(), QStringLiteral("Receipt PDF has no pages"));
  }
  // The rasteriser refuses a document of no page as it refuses one that is
  // no PDF at all: either way there are no sheets.
  for (const QByteArray& unreadable : {handPdf("", 0), QByteArray(), QByteArray("not a pdf")})
    EXPECT_THROW(WindowsPrintRouter::officeSheets(unreadable), PrintSpoolerError);
}

TEST(OfficeSheets, PrintOfficeHandsTheSheetsToTheDriverInAWorker) {
  auto spooler = std::make_shared<vtest::MemoryPrintSpooler>();
  WindowsPrintRouter router(spooler);
  vtest::resultOf([&] { return router.printOffice("HP LaserJet", longReceiptPdf(100)); });
  const auto docs = spooler->documents();
  ASSERT_EQ(docs.size(), 1);
  EXPECT_EQ(docs[0].kind, vtest::MemoryPrintSpooler::Kind::pdf);
  EXPECT_EQ(docs[0].printer, QStringLiteral("HP LaserJet"));
  EXPECT_EQ(docs[0].job, QStringLiteral("Velmora POS"));
  EXPECT_NE(docs[0].thread, QThread::currentThreadId());
  QBuffer source;
  source.setData(docs[0].bytes);
  source.open(QIODevice::ReadOnly);
  QPdfDocument printed;
  printed.load(&source);
  EXPECT_EQ(printed.pageCount(), 1);
}

TEST(OfficeSheets, PrintOfficeFailsWhenTheDriverRefusesOrThereIsNothing) {
  auto spooler = std::make_shared<vtest::MemoryPrintSpooler>();
  WindowsPrintRouter router(spooler);
  spooler->refusePdf(true);
  auto refused = vtest::start([&] { return router.printOffice("HP LaserJet", longReceiptPdf(100)); });
  ASSERT_TRUE(vtest::finish(refused, std::chrono::seconds(30)));
  ASSERT_TRUE(refused->threw<PrintSpoolerError>());
  EXPECT_EQ(refused->errorAs<PrintSpoolerError>()->message(),
            QStringLiteral("Driver print was not accepted by \"HP LaserJet\""));

  spooler->refusePdf(false);
  auto empty = vtest::start([&] { return router.printOffice("HP LaserJet", tinyPagePdf()); });
  ASSERT_TRUE(vtest::finish(empty, std::chrono::seconds(30)));
  ASSERT_TRUE(empty->threw<PrintSpoolerError>());
  EXPECT_EQ(empty->errorAs<PrintSpoolerError>()->message(), QStringLiteral("Receipt PDF has no pages"));
  auto none = vtest::start([&] { return router.printOffice("HP LaserJet", handPdf("", 0)); });
  ASSERT_TRUE(vtest::finish(none, std::chrono::seconds(30)));
  EXPECT_TRUE(none->threw<PrintSpoolerError>());
  EXPECT_TRUE(spooler->documents().isEmpty());
}

}  // namespace
}  // namespace vel
