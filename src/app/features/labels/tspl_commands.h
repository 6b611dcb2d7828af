#pragma once
// The TSPL byte stream a label printer is driven with: the page set-up, the
// calibration, a label page as BITMAP rasters, the printer's own BARCODE and
// QRCODE commands for a "hybrid" label (text as raster bands, codes drawn
// by the printer at full sharpness), the print command, and the resolution
// a model name suggests. Pure functions; sending is the driver's.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

#include "features/labels/label_job.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/print_pdf_options.h"

namespace vel {

// Where a hybrid label's parts go, in millimetres from its top-left corner.
struct LabelHybridLayout {
  double widthMm = 0;
  double textTopMm = 1.5;
  double textHeightMm = 0;
  double priceTopMm = 0;
  double priceHeightMm = 0;
  QString barcodeData;
  QString barcodeType;  // "EAN13" or "128"
  double barcodeXMm = 0;
  double barcodeYMm = 0;
  double barcodeHeightMm = 0;
  int barcodeModuleDots = 0;
  QString qrData;
  double qrXMm = 0;
  double qrYMm = 0;
  int qrCellDots = 0;

  // None when the label must go as one full bitmap: no code to draw, a code
  // text the command line cannot carry (a double quote, anything outside
  // printable ASCII), too little room, or a QR text beyond version 20.
  static std::optional<LabelHybridLayout> of(const LabelContent& content, int dotsPerMm, PrinterPaperSize paper,
                                             const LabelItem& item, const QString& storeName, LabelTemplate t);
  bool operator==(const LabelHybridLayout&) const = default;
};

struct TsplCommands {
  static QByteArray setup(LabelTemplate t, PrinterPaperSize paper, bool flip) { return setupText(t, paper, flip); }
  static QByteArray setupText(LabelTemplate t, PrinterPaperSize paper, bool flip);
  // The set-up, then on die-cut stock the printer measures label and gap.
  static QByteArray calibrate(LabelTemplate t, PrinterPaperSize paper, bool flip);
  // A millimetre value, without decimals when whole.
  static QString mm(double v);
  // "BITMAP 0,y,bytes,rows,0," and the raster of `rows` rows of `width`
  // dots centred on the page from row `srcY`: a 0 bit prints.
  static QByteArray bitmap(const RasterizedPdfPage& page, int rows, int width, int srcY = 0, int y = 0);
  // The text band, the price band, BARCODE and QRCODE, each when present.
  static QByteArray hybrid(const RasterizedPdfPage& page, const LabelHybridLayout& layout, int dotsPerMm, bool gap,
                           int heightDots, int widthDots);
  static QByteArray printCopies(int n);
  // 300 for the 300-dpi models, 203 for any other model, none for no model.
  static std::optional<int> dpiFromModel(const std::optional<QString>& model);
  static int dotsPerMm(int labelDpi) { return labelDpi < 300 ? 8 : 12; }
  // Millimetres to dots, half away from zero.
  static int dots(double mm, int dotsPerMm);

  // A page as the rasteriser hands it over, from an image.
  static RasterizedPdfPage pageOf(const QImage& image);
  // The symbol's width in narrow modules, from the generator's layout of
  // the code 1000 units wide; 0 when the generator refuses the code.
  static int moduleCount(const QString& code);
};

}  // namespace vel
