#pragma once
// Turns a rasterised page into the pure black-and-white image a thermal
// printer prints: exactly the printer's dot row wide, righted when the page
// came out inverted, cut short below its last printed row, and inverted on
// the user's request.
#include <QtGui/QImage>

#include "features/printing/services/print_pdf_options.h"

namespace vel {

class ReceiptRaster {
 public:
  // RGBA8888, every pixel (0,0,0) or (255,255,255), dotsWidth wide (an empty
  // page gives an empty image).
  static QImage prepareForThermal(const RasterizedPdfPage& page, const PrintPdfOptions& options);
  // Cut below the last row holding a dark pixel, keeping 24 to 31 blank rows
  // and a height that is a multiple of 8; a page with nothing dark keeps its
  // top 8 rows.
  static QImage trimBottomWhitespace(const QImage& image);
  // 0 (black) to 255 (white), sampled from the red value of every eighth pixel.
  static double meanLuminance(const QImage& image);
};

}  // namespace vel
