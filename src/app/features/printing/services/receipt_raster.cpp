#include "features/printing/services/receipt_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vel {

namespace {

// A mostly black page is taken to have come out inverted.
constexpr double invertedPageMean = 160.0;

// Laid on white paper by its alpha, rounded half away from zero. The exact
// value c·α/255 + (255 − α) is never a half (255 is odd), so integer
// rounding matches the real-valued rule.
inline int onWhite(int channel, int alpha) {
  const int n = channel * alpha + (255 - alpha) * 255;  // × 1/255
  return (2 * n + 255) / 510;
}

// round(0.299 r + 0.587 g + 0.114 b), half away from zero, in integers.
inline int rasterLuminance(int r, int g, int b) { return (299 * r + 587 * g + 114 * b + 500) / 1000; }

}  // namespace

QImage ReceiptRaster::prepareForThermal(const RasterizedPdfPage& page, const PrintPdfOptions& options) {
  const double t = std::clamp(options.threshold, 0.05, 0.95);
  const int thresholdByte = int(std::lround(t * 255.0));
  const int dots = PrinterPaperSizeX::dotsWidth(options.paperSize);

  if (page.width <= 0 || page.height <= 0) return QImage();

  // One pass: composite on white, luminance, threshold. Bytes the page lacks
  // (a short buffer) stay white rather than being read past the end.
  QImage bw(page.width, page.height, QImage::Format_RGBA8888);
  const auto* src = reinterpret_cast<const std::uint8_t*>(page.pixels.constData());
  const qsizetype available = page.pixels.size() / 4;
  if (available < qsizetype(page.width) * page.height) bw.fill(Qt::white);
  for (int y = 0; y < page.height; ++y) {
    const qsizetype rowStart = qsizetype(y) * page.width;
    if (rowStart >= available) break;
    auto* out = bw.scanLine(y);
    const int n = int(std::min<qsizetype>(page.width, available - rowStart));
    const std::uint8_t* p = src + rowStart * 4;
    for (int x = 0; x < n; ++x, p += 4, out += 4) {
      const int a = p[3];
      const int lum = rasterLuminance(onWhite(p[0], a), onWhite(p[1], a), onWhite(p[2], a));
      const std::uint8_t v = lum < thresholdByte ? 0 : 255;
      out[0] = out[1] = out[2] = v;
      out[3] = 255;
    }
  }

  // Nearest neighbour keeps the image pure black and white, so the grey
  // conversion and second threshold change nothing and are not repeated.
  if (bw.width() != dots) bw = bw.scaledToWidth(dots, Qt::FastTransformation);
  if (bw.format() != QImage::Format_RGBA8888) bw = bw.convertToFormat(QImage::Format_RGBA8888);

  if (meanLuminance(bw) < invertedPageMean) bw.invertPixels(QImage::InvertRgb);
  if (options.trim) bw = trimBottomWhitespace(bw);
  if (options.invert) bw.invertPixels(QImage::InvertRgb);
  return bw;
}

QImage ReceiptRaster::trimBottomWhitespace(const QImage& image) {
  const int w = image.width();
  const int h = image.height();
  if (w == 0 || h == 0) return image;
  const QImage rgba =
      image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);

  int lastDark = -1;
  for (int y = h - 1; y >= 0 && lastDark < 0; --y) {
    const std::uint8_t* row = rgba.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      if (row[x * 4] < 128) {
        lastDark = y;
        break;
      }
    }
  }
  if (lastDark < 0) return image.copy(0, 0, w, std::min(8, h));
  if (lastDark + 25 >= h) return image;
  const int newHeight = (lastDark + 32) / 8 * 8;
  if (newHeight >= h) return image;
  return image.copy(0, 0, w, newHeight);
}

double ReceiptRaster::meanLuminance(const QImage& image) {
  if (image.isNull()) return 255.0;
  const QImage rgba =
      image.format() == QImage::Format_RGBA8888 ? image : image.convertToFormat(QImage::Format_RGBA8888);
  const qsizetype bytes = rgba.sizeInBytes();
  if (bytes <= 0) return 255.0;
  const std::uint8_t* data = rgba.constBits();
  std::uint64_t sum = 0;
  qsizetype count = 0;
  for (qsizetype i = 0; i < bytes; i += 32) {
    sum += data[i];
    ++count;
  }
  return double(sum) / double(count);
}

}  // namespace vel
