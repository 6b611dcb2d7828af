/*
 * Turns page images and ticket lines into ESC/POS bytes; nothing is sent from here. The generator
 * remembers the alignment and boldness last set, so style() writes only what changes. One
 * generator must therefore serve a whole job, starting with reset(), and its pieces must be sent
 * in the order they were built. Pictures, logos and lines drawn as pictures all pass through
 * gsV0Raster(), which packs them to one bit per dot.
 */
#include "features/printing/services/escpos/escpos_payload.h"

#include <QtGui/QRgb>

#include <algorithm>
#include <cstdint>

#include "features/printing/services/receipt_raster.h"

namespace vel {

namespace {

constexpr char escPosEsc = 0x1B;
constexpr char escPosGs = 0x1D;
constexpr char escPosFs = 0x1C;
// Logo pixels laid on white below this are printed black.
constexpr double escPosLogoThreshold = 160.0;

// ESC a takes the digits '0' to '2' as well as the values 0 to 2; these are the digits.
char alignByte(EscPosAlign a) {
  switch (a) {
    case EscPosAlign::left: return 0x30;
    case EscPosAlign::centre: return 0x31;
    case EscPosAlign::right: return 0x32;
  }
  return 0x30;
}

// Low byte first, as ESC/POS expects: 300 (0x012C) becomes 2C 01. Bits above the sixteenth are
// dropped.
void appendLowHigh(QByteArray& out, int value) {
  out.append(char(value & 0xFF));
  out.append(char((value >> 8) & 0xFF));
}

bool isPlainAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

}  // namespace

// ESC @ puts the printer back to its defaults, so the remembered style must go back with it.
// Otherwise style() would leave out a command the printer needs.
QByteArray EscPosGenerator::reset() {
  align_ = EscPosAlign::left;
  bold_ = false;
  return QByteArray("\x1B\x40", 2);
}

QByteArray EscPosGenerator::style(EscPosAlign align, bool bold) {
  QByteArray out;
  if (align != align_) {
    out.append(escPosEsc).append('a').append(alignByte(align));
    align_ = align;
  }
  if (bold != bold_) {
    out.append(escPosEsc).append('E').append(bold ? char(1) : char(0));
    bold_ = bold;
  }
  // FS . is sent every time, changed style or not. It turns off the two-byte character mode, in
  // which text bytes would be read in pairs.
  out.append(escPosFs).append('.');
  return out;
}

// Leaves the generator centred; the next text line switches back to the left through style().
QByteArray EscPosGenerator::rasterBlock(const QImage& image) {
  QByteArray out = style(EscPosAlign::centre, false);
  out.append(gsV0Raster(image));
  return out;
}

QByteArray gsV0Raster(const QImage& image) {
  QByteArray out;
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return out;
  // The thermal raster is RGBA8888 already: its grey is read in place
  // (the channels are equal there) rather than converted into a copy.
  const bool rgba = image.format() == QImage::Format_RGBA8888;
  const QImage grey = rgba ? image : image.convertToFormat(QImage::Format_Grayscale8);
  const int width = grey.width();
  const int height = grey.height();
  // Rounded up to whole bytes: 570 dots need 72 bytes, and the 6 spare bits stay white.
  const int rowBytes = (width + 7) / 8;
  const int blocks = (height + gsV0MaxRows - 1) / gsV0MaxRows;
  // Each block has an 8-byte header: four command bytes, then the width and the row count at two
  // bytes each.
  out.reserve(qsizetype(rowBytes) * height + qsizetype(blocks) * 8);
  // A tall image is sent as several blocks of at most gsV0MaxRows rows, each with its own header;
  // the last holds what remains.
  for (int top = 0; top < height; top += gsV0MaxRows) {
    const int rows = std::min(gsV0MaxRows, height - top);
    out.append(escPosGs).append('v').append('0').append(char(0));
    appendLowHigh(out, rowBytes);
    appendLowHigh(out, rows);
    for (int y = top; y < top + rows; ++y) {
      const std::uint8_t* line = grey.constScanLine(y);
      for (int b = 0; b < rowBytes; ++b) {
        std::uint8_t packed = 0;
        for (int bit = 0; bit < 8; ++bit) {
          const int x = b * 8 + bit;
          if (x >= width) break;
          int level = line[x];
          if (rgba) {
            const std::uint8_t* p = line + x * 4;
            level = p[0] == p[1] && p[1] == p[2] ? p[0] : qGray(p[0], p[1], p[2]);
          }
          // A set bit prints black and the highest bit is the leftmost dot: x = 10 is bit 0x20 of
          // the second byte.
          if (level < 128) packed |= std::uint8_t(0x80 >> bit);
        }
        out.append(char(packed));
      }
    }
  }
  return out;
}

// The count is a single byte, so a value outside 1 to 255 adds nothing; 256 would otherwise wrap
// to 0.
QByteArray escPosFeed(int lines) {
  if (lines < 1 || lines > 255) return QByteArray();
  QByteArray out;
  out.append(escPosEsc).append('d').append(char(lines));
  return out;
}

// Five line feeds move the last print past the cutter before GS V '0' makes a full cut.
QByteArray escPosCut() { return QByteArray("\n\n\n\n\n\x1D\x56\x30", 8); }

QByteArray buildThermalPayload(const std::vector<RasterizedPdfPage>& pages, const PrintPdfOptions& options) {
  EscPosGenerator generator;
  QByteArray out = generator.reset();
  for (const RasterizedPdfPage& page : pages) {
    out.append(generator.rasterBlock(ReceiptRaster::prepareForThermal(page, options)));
    // The gap follows the last page too, so a gap of 2 and a final feed of 3 leave 5 lines.
    out.append(escPosFeed(options.pageGapLines));
  }
  out.append(escPosFeed(options.feedLines));
  if (options.cut) out.append(escPosCut());
  return out;
}

// An empty, unreadable or tiny logo gives no bytes, and the ticket prints without it.
QByteArray escPosLogoBytes(EscPosGenerator& generator, const QByteArray& imageBytes, PrinterPaperSize paper) {
  if (imageBytes.isEmpty()) return QByteArray();
  const QImage decoded = QImage::fromData(imageBytes);
  if (decoded.isNull() || decoded.width() < 8 || decoded.height() < 8) return QByteArray();

  // At most half the paper width, rounded down to a multiple of 8 and never enlarged: a logo 100
  // pixels wide becomes 96. The minimum of 8 checked above keeps the width from reaching 0.
  const int largest = PrinterPaperSizeX::dotsWidth(paper) / 2 / 8 * 8;
  const int width = decoded.width() < largest ? decoded.width() / 8 * 8 : largest;
  QImage scaled = decoded.scaledToWidth(width, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGBA8888);
  if (scaled.isNull()) return QByteArray();

  for (int y = 0; y < scaled.height(); ++y) {
    std::uint8_t* p = scaled.scanLine(y);
    for (int x = 0; x < scaled.width(); ++x, p += 4) {
      const double lum = 0.299 * (p[0] / 255.0) + 0.587 * (p[1] / 255.0) + 0.114 * (p[2] / 255.0);
      const double a = p[3] / 255.0;
      // Transparency is blended onto white, so a fully transparent pixel stays white whatever its
      // colour.
      const double onWhite = lum * 255.0 * a + (1.0 - a) * 255.0;
      const std::uint8_t v = onWhite < escPosLogoThreshold ? 0 : 255;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  QByteArray out = generator.rasterBlock(scaled);
  out.append(escPosFeed(1));
  return out;
}

QByteArray escPosTicketLine(EscPosGenerator& generator, const QString& text, bool bold, PrinterPaperSize paper,
                            TicketLineDrawer& drawer) {
  // Text outside ASCII is printed as a picture, free of the printer's code page. If it cannot be
  // drawn, Latin-1 text such as "é" is sent as bytes, and anything beyond that throws instead of
  // printing wrong characters.
  if (!isPlainAscii(text)) {
    if (const auto page = drawer.drawLine(text, bold, paper)) {
      return generator.rasterBlock(ReceiptRaster::prepareForThermal(*page, textLinePrintOptions(paper)));
    }
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 256; });
    if (!latin1) {
      throw PrinterException(PrinterErrorCode::printFailed,
                             QStringLiteral("A ticket line could be neither drawn nor encoded for the printer."));
    }
  }
  // ESC $ 0 0 sets the print position to the start of the line. The length is given because the
  // zero bytes would end a C string.
  QByteArray out("\x1B\x24\x00\x00", 4);
  out.append(generator.style(EscPosAlign::left, bold));
  out.append(text.toLatin1());
  out.append('\n');
  return out;
}

QByteArray buildTextTicket(const QStringList& lines, const std::optional<QByteArray>& logo,
                           const PrintPdfOptions& options, TicketLineDrawer& drawer) {
  EscPosGenerator generator;
  QByteArray out = generator.reset();
  if (logo && !logo->isEmpty()) out.append(escPosLogoBytes(generator, *logo, options.paperSize));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    // Only the first line is bold.
    out.append(escPosTicketLine(generator, lines[i], i == 0, options.paperSize, drawer));
  }
  // Unlike page printing, a ticket always gets a feed: 0 becomes 2 and 300 becomes 255, where
  // escPosFeed() alone would return nothing.
  out.append(escPosFeed(options.feedLines < 1 ? 2 : std::min(options.feedLines, 255)));
  if (options.cut) out.append(escPosCut());
  return out;
}

}  // namespace vel
