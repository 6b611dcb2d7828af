#pragma once
// How one thermal print is laid out, and one page as the PDF rasteriser
// hands it over. Plain values: they are copied into the worker that builds
// the printer payload.
#include <QtCore/QByteArray>

#include <chrono>

#include "features/printing/models/printer_profile.h"

namespace vel {

struct PrintPdfOptions {
  int pageGapLines = 1;  // lines fed after every page (0: none)
  PrinterPaperSize paperSize = PrinterPaperSize::mm80;
  double threshold = 0.55;  // luminance threshold of the thermal raster
  bool invert = false;      // the user's polarity preference
  bool trim = true;         // cut blank paper below the content
  int feedLines = 3;        // lines fed after the last page (0: none)
  bool cut = true;
  int chunkSize = 1024;
  std::chrono::milliseconds timeout = std::chrono::seconds(20);

  bool operator==(const PrintPdfOptions&) const = default;
};

// The options a single text line drawn as an image is printed with: never
// inverted, trimmed.
inline PrintPdfOptions textLinePrintOptions(PrinterPaperSize paper) {
  PrintPdfOptions o;
  o.paperSize = paper;
  return o;
}

// Pixels are RGBA, four bytes a pixel, rows from the top, no padding.
struct RasterizedPdfPage {
  QByteArray pixels;
  int width = 0;
  int height = 0;
};

}  // namespace vel
