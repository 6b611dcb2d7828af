#pragma once
// The ESC/POS bytes of thermal prints: pages as raster images, text tickets
// as text (plain ASCII) or as images (anything else), feeds and the cut.
// No code page is ever selected: ASCII prints alike under all of them, and
// every other line goes out drawn.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QImage>

#include <optional>
#include <vector>

#include "features/printing/models/printer_profile.h"
#include "features/printing/services/print_pdf_options.h"

namespace vel {

enum class EscPosAlign { left, centre, right };

// The command stream's current style. A styled block sends ESC a only when
// the alignment changes and ESC E only when bold changes, then always FS .
class EscPosGenerator {
 public:
  // ESC @; the style is taken back to left and not bold without sending it.
  QByteArray reset();
  QByteArray style(EscPosAlign align, bool bold);
  // Centred, not bold, then the image as GS v 0.
  QByteArray rasterBlock(const QImage& image);

 private:
  EscPosAlign align_ = EscPosAlign::left;
  bool bold_ = false;
};

// The most rows one GS v 0 block can carry: its row count is 16 bits.
inline constexpr int gsV0MaxRows = 65535;

// GS v 0 (normal density) of the image: the leftmost dot in the highest
// bit, a set bit printing black (a pixel of grey below 128). A taller image
// goes as several blocks one after the other, never a wrapped row count.
QByteArray gsV0Raster(const QImage& image);

// ESC d n for 1..255 lines, else nothing.
QByteArray escPosFeed(int lines);
// Five line feeds, then GS V 0 (full cut).
QByteArray escPosCut();

// The whole payload of rasterised PDF pages with these options.
QByteArray buildThermalPayload(const std::vector<RasterizedPdfPage>& pages, const PrintPdfOptions& options);

// Draws one line of text that is not plain ASCII as a page (a one-page PDF
// rasterised at the paper's dot width); none when it could not be drawn.
class TicketLineDrawer {
 public:
  virtual ~TicketLineDrawer() = default;
  virtual std::optional<RasterizedPdfPage> drawLine(const QString& text, bool bold, PrinterPaperSize paper) = 0;
};

// A logo as a centred raster block and one fed line; nothing for an image
// that does not decode or is under 8 × 8 pixels.
QByteArray escPosLogoBytes(EscPosGenerator& generator, const QByteArray& imageBytes, PrinterPaperSize paper);

// One ticket line: ASCII as text at print position 0, left-aligned; any
// other line as the drawer's image. Throws PrinterException when a line
// could be neither drawn nor encoded as Latin-1.
QByteArray escPosTicketLine(EscPosGenerator& generator, const QString& text, bool bold, PrinterPaperSize paper,
                            TicketLineDrawer& drawer);

// A text ticket: ESC @, the logo, the lines (the first bold), the feed
// (2 lines when none is set) and the cut.
QByteArray buildTextTicket(const QStringList& lines, const std::optional<QByteArray>& logo,
                           const PrintPdfOptions& options, TicketLineDrawer& drawer);

}  // namespace vel
