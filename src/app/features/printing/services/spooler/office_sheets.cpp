// The receipt on A4 sheets for an office printer, which cannot take ESC/POS:
// each page of the receipt PDF is rasterised at 300 dpi and cut into strips
// of at most 260 mm, each strip drawn at its true size at the top of a sheet.
#include <QtCore/QBuffer>
#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSize>
#include <QtCore/QSizeF>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPdf/QPdfDocument>

#include <algorithm>
#include <cmath>

#include "features/printing/services/spooler/print_spooler.h"
#include "features/printing/services/spooler/windows_print_router.h"

namespace vel {

namespace {

constexpr double sheetDpi = 300.0;
constexpr int sheetStripRows = 3070;  // 260 mm at 300 dpi, rounded down
constexpr double sheetPointsPerMm = 2.8346;
constexpr double sheetMarginMm = 12.0;

// QtPdf renders onto a transparent page; the paper is white.
QImage renderPageOnWhite(QPdfDocument& document, int page) {
  const QSizeF points = document.pagePointSize(page);
  const QSize pixels(qRound(points.width() / 72.0 * sheetDpi), qRound(points.height() / 72.0 * sheetDpi));
  if (pixels.width() < 1 || pixels.height() < 1)
    return {};
  const QImage rendered = document.render(page, pixels);
  if (rendered.isNull() || rendered.width() < 1 || rendered.height() < 1)
    return {};
  QImage page8(rendered.size(), QImage::Format_RGBA8888);
  page8.fill(Qt::white);
  QPainter painter(&page8);
  painter.drawImage(0, 0, rendered);
  painter.end();
  return page8;
}

}  // namespace

QByteArray WindowsPrintRouter::officeSheets(const QByteArray& receiptPdf) {
  QByteArray input = receiptPdf;
  QBuffer source(&input);
  source.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&source);
  if (document.status() != QPdfDocument::Status::Ready)
    throw PrintSpoolerError(QStringLiteral("Receipt PDF could not be read (%1)").arg(int(document.error())));

  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  QPdfWriter writer(&sink);
  writer.setTitle(QStringLiteral("Velmora receipt"));
  writer.setResolution(72);  // painter units are points
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(sheetMarginMm, sheetMarginMm, sheetMarginMm, sheetMarginMm),
                                   QPageLayout::Millimeter));
  const double areaWidth = 595.28 - 2 * 34.02;
  QPainter painter;
  int sheets = 0;
  for (int page = 0; page < document.pageCount(); ++page) {
    const QImage raster = renderPageOnWhite(document, page);
    if (raster.isNull())
      continue;
    const double widthMm = raster.width() / sheetDpi * 25.4;
    const double boxWidth = widthMm * sheetPointsPerMm;
    for (int top = 0; top < raster.height(); top += sheetStripRows) {
      const int rows = std::min(sheetStripRows, raster.height() - top);
      const QImage strip = raster.copy(0, top, raster.width(), rows);
      const double boxHeight = rows / sheetDpi * 25.4 * sheetPointsPerMm;
      if (sheets == 0) {
        if (!painter.begin(&writer))
          throw PrintSpoolerError(QStringLiteral("Receipt sheets could not be written"));
      } else {
        writer.newPage();
      }
      painter.drawImage(QRectF((areaWidth - boxWidth) / 2.0, 0.0, boxWidth, boxHeight), strip);
      ++sheets;
    }
  }
  if (sheets == 0)
    throw PrintSpoolerError(QStringLiteral("Receipt PDF has no pages"));
  painter.end();
  return out;
}

}  // namespace vel
