#pragma once
// The paper a thermal printer would put out for a job's ESC/POS commands,
// as a picture a person can look at: raster images (GS v 0) as they are,
// text lines in a monospace font of the printer's 12 x 24 dot cell, each
// line feed (LF, ESC d) one line of paper, stacked top to bottom at the
// current alignment. Text bytes are read as Latin-1, as the till sends
// them; Arabic reaches the printer as raster already.
#include <QImage>
#include <QList>

#include "escpos_parser.h"

namespace vtest {

struct EscPosPaper {
  // An 80 mm roll at 203 dpi; a job with images is as wide as its widest.
  static constexpr int kDefaultWidthDots = 576;
  static constexpr int kLineDots = 24;
  static constexpr int kCharDots = 12;

  // Whether the items print anything: text other than blanks, or an image.
  static bool printable(const QList<EscPosItem>& items);
  // The picture of the items (a cut among them is ignored); a null image
  // when nothing is printable. White paper, black print (RGB32).
  static QImage draw(const QList<EscPosItem>& items);
};

}  // namespace vtest
