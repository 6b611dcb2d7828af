#pragma once
// PDF pages as the RGBA pixels a thermal printer's raster is made from,
// rendered so the first page comes out as wide as the printer's dot row.
// The resolution that gave that width is kept per dot width, so every print
// after the first at a width renders once.
#include <QtCore/QByteArray>

#include <QCoroTask>

#include <map>
#include <vector>

#include "features/printing/services/escpos/escpos_payload.h"
#include "features/printing/services/print_pdf_options.h"

namespace vel {

class ThermalPdfRasterizer {
 public:
  static constexpr double kStartDpi = 203.0;

  // Every page at `dpi`, laid on white, in page order. Throws
  // PrinterException pdfConversionFailed when the PDF cannot be read.
  static std::vector<RasterizedPdfPage> rasterAt(const QByteArray& pdf, double dpi);

  // The pages at the cached resolution for `dotWidth`, rendered a second
  // time at a corrected one when the first page is off by more than a dot.
  // Throws PrinterException. This one runs on the calling thread; the
  // asynchronous one renders in a worker.
  std::vector<RasterizedPdfPage> rasterize(const QByteArray& pdf, int dotWidth);
  QCoro::Task<std::vector<RasterizedPdfPage>> rasterizeOffUi(QByteArray pdf, int dotWidth);

  // The cached resolution of a width, if any (for tests and the bench).
  std::optional<double> cachedDpi(int dotWidth) const;
  // How many times pages were rendered (one call of rasterAt each).
  int renders() const { return renders_; }

 private:
  std::map<int, double> dpiForDotWidth_;
  int renders_ = 0;
};

// Draws a ticket line that is not plain ASCII as a one-page PDF as wide as
// the paper, 40 points high, at 12 points (right to left for Arabic), and
// renders it at the paper's dot width.
class PdfTicketLineDrawer final : public TicketLineDrawer {
 public:
  explicit PdfTicketLineDrawer(ThermalPdfRasterizer& rasterizer) : rasterizer_(rasterizer) {}
  std::optional<RasterizedPdfPage> drawLine(const QString& text, bool bold, PrinterPaperSize paper) override;

  // The one-page PDF of the line.
  static QByteArray linePdf(const QString& text, bool bold, PrinterPaperSize paper);

 private:
  ThermalPdfRasterizer& rasterizer_;
};

}  // namespace vel
