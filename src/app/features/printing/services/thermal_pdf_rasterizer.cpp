#include "features/printing/services/thermal_pdf_rasterizer.h"

#include <QtConcurrent/QtConcurrent>
#include <QtCore/QBuffer>
#include <QtCore/QFuture>
#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtGui/QTextOption>
#include <QtPdf/QPdfDocument>

#include <QCoroFuture>

#include <cmath>
#include <optional>

#include "core/theme/app_tokens.h"

namespace vel {

namespace {

constexpr double lineMmToPoints = 2.834645669291339;

// A renderer's answer from the worker: the pages or the failure's text.
struct RasterWork {
  std::vector<RasterizedPdfPage> pages;
  std::optional<PrinterException> failure;
  double dpi = 0;
};

bool isRightToLeftLine(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

}  // namespace

std::vector<RasterizedPdfPage> ThermalPdfRasterizer::rasterAt(const QByteArray& pdf, double dpi) {
  QByteArray input = pdf;
  QBuffer source(&input);
  source.open(QIODevice::ReadOnly);
  QPdfDocument document;
  document.load(&source);
  // QtPdf leaves a document that has no page short of Ready, without an error.
  if (document.status() != QPdfDocument::Status::Ready && document.error() == QPdfDocument::Error::None &&
      document.pageCount() == 0)
    return {};
  if (document.status() != QPdfDocument::Status::Ready) {
    throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Failed to rasterize PDF pages."),
                           QStringLiteral("PDF could not be read (%1)").arg(int(document.error())));
  }
  std::vector<RasterizedPdfPage> pages;
  pages.reserve(size_t(std::max(0, document.pageCount())));
  for (int i = 0; i < document.pageCount(); ++i) {
    const QSizeF points = document.pagePointSize(i);
    const QSize pixels(int(std::lround(points.width() / 72.0 * dpi)), int(std::lround(points.height() / 72.0 * dpi)));
    if (pixels.width() < 1 || pixels.height() < 1) {
      throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Failed to rasterize PDF pages."),
                             QStringLiteral("page %1 has no size").arg(i));
    }
    // QtPdf leaves the page transparent where nothing is drawn; the paper is
    // white. Laid on white while copied out, in one pass: a premultiplied
    // channel over white is the channel plus what the alpha leaves uncovered.
    QImage rendered = document.render(i, pixels);
    if (rendered.isNull() || rendered.size() != pixels) {
      throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Failed to rasterize PDF pages."),
                             QStringLiteral("page %1 did not render").arg(i));
    }
    if (rendered.format() != QImage::Format_ARGB32_Premultiplied)
      rendered = rendered.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    RasterizedPdfPage out;
    out.width = rendered.width();
    out.height = rendered.height();
    out.pixels = QByteArray(qsizetype(out.width) * out.height * 4, Qt::Uninitialized);
    auto* dst = reinterpret_cast<uchar*>(out.pixels.data());
    for (int y = 0; y < out.height; ++y) {
      const auto* src = reinterpret_cast<const QRgb*>(rendered.constScanLine(y));
      for (int x = 0; x < out.width; ++x, dst += 4) {
        const QRgb px = src[x];
        const int uncovered = 255 - qAlpha(px);
        dst[0] = uchar(qRed(px) + uncovered);
        dst[1] = uchar(qGreen(px) + uncovered);
        dst[2] = uchar(qBlue(px) + uncovered);
        dst[3] = 255;
      }
    }
    pages.push_back(std::move(out));
  }
  return pages;
}

std::vector<RasterizedPdfPage> ThermalPdfRasterizer::rasterize(const QByteArray& pdf, int dotWidth) {
  try {
    const auto cached = dpiForDotWidth_.find(dotWidth);
    double dpi = cached == dpiForDotWidth_.end() ? kStartDpi : cached->second;
    ++renders_;
    std::vector<RasterizedPdfPage> pages = rasterAt(pdf, dpi);
    if (!pages.empty() && pages.front().width > 0 && std::abs(pages.front().width - dotWidth) > 1) {
      dpi = dpi * dotWidth / pages.front().width;
      ++renders_;
      pages = rasterAt(pdf, dpi);
    }
    if (!pages.empty()) dpiForDotWidth_[dotWidth] = dpi;
    return pages;
  } catch (const PrinterException&) {
    throw;
  } catch (const std::exception& e) {
    throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Failed to rasterize PDF pages."),
                           QString::fromUtf8(e.what()));
  } catch (...) {
    throw PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Failed to rasterize PDF pages."));
  }
}

QCoro::Task<std::vector<RasterizedPdfPage>> ThermalPdfRasterizer::rasterizeOffUi(QByteArray pdf, int dotWidth) {
  // The worker gets copies and hands back pages, the resolution and how many
  // renders it took; the cache is only touched here, on the caller's thread.
  const auto cached = dpiForDotWidth_.find(dotWidth);
  const double start = cached == dpiForDotWidth_.end() ? kStartDpi : cached->second;
  auto job = [pdf, dotWidth, start]() {
    RasterWork work;
    try {
      double dpi = start;
      work.pages = rasterAt(pdf, dpi);
      if (!work.pages.empty() && work.pages.front().width > 0 && std::abs(work.pages.front().width - dotWidth) > 1) {
        dpi = dpi * dotWidth / work.pages.front().width;
        work.pages = rasterAt(pdf, dpi);
        work.dpi = -dpi;  // negative: rendered twice
      } else {
        work.dpi = dpi;
      }
    } catch (const PrinterException& e) {
      work.failure = e;
    } catch (const std::exception& e) {
      work.failure = PrinterException(PrinterErrorCode::pdfConversionFailed,
                                      QStringLiteral("Failed to rasterize PDF pages."), QString::fromUtf8(e.what()));
    } catch (...) {
      work.failure =
          PrinterException(PrinterErrorCode::pdfConversionFailed, QStringLiteral("Failed to rasterize PDF pages."));
    }
    return work;
  };
  std::optional<RasterWork> done;
  try {
    QFuture<RasterWork> future = QtConcurrent::run(job);
    done = co_await future;
  } catch (...) {
    done.reset();
  }
  // A worker that could not run: render here.
  if (!done) co_return rasterize(pdf, dotWidth);
  if (done->failure) throw *done->failure;
  renders_ += done->dpi < 0 ? 2 : 1;
  if (!done->pages.empty()) dpiForDotWidth_[dotWidth] = std::abs(done->dpi);
  co_return std::move(done->pages);
}

std::optional<double> ThermalPdfRasterizer::cachedDpi(int dotWidth) const {
  const auto it = dpiForDotWidth_.find(dotWidth);
  if (it == dpiForDotWidth_.end()) return std::nullopt;
  return it->second;
}

QByteArray PdfTicketLineDrawer::linePdf(const QString& text, bool bold, PrinterPaperSize paper) {
  AppFonts::registerAppFonts();
  const double widthPt = (paper == PrinterPaperSize::mm58 ? 58.0 : 80.0) * lineMmToPoints;
  const double heightPt = 40.0;
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&sink);
    writer.setResolution(72);  // painter units are points
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(widthPt, heightPt), QPageSize::Point), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    painter.fillRect(QRectF(0, 0, widthPt, heightPt), Qt::white);
    const bool rtl = isRightToLeftLine(text);
    QFont font;
    font.setFamilies(rtl ? AppFonts::cairoFamilies() : AppFonts::interFamilies());
    font.setPointSizeF(12);
    font.setBold(bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Absolute: in a right-to-left layout a plain AlignRight would mean the start.
    QTextOption option(rtl ? (Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop) : (Qt::AlignLeft | Qt::AlignTop));
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Two lines at 12 points fill the 36 points between the margins; a third is clipped.
    const QRectF box(4, 2, widthPt - 8, heightPt - 4);
    painter.setClipRect(box);
    painter.drawText(box, text, option);
    painter.end();
  }
  return out;
}

std::optional<RasterizedPdfPage> PdfTicketLineDrawer::drawLine(const QString& text, bool bold, PrinterPaperSize paper) {
  try {
    const QByteArray pdf = linePdf(text, bold, paper);
    if (pdf.isEmpty()) return std::nullopt;
    std::vector<RasterizedPdfPage> pages = rasterizer_.rasterize(pdf, PrinterPaperSizeX::dotsWidth(paper));
    if (pages.empty()) return std::nullopt;
    return std::move(pages.front());
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace vel
