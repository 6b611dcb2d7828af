/*
 * Cuts a raw ESC/POS byte stream into a list of items in stream order, and collects the raster
 * images from that list. parseEscPos() picks a command by its lead byte and checks that all of its
 * bytes are present before it reads its arguments. A command cut off at the end stops the parse,
 * whereas an unrecognised one becomes an unknown item and the parse goes on. escPosRasters() then
 * works on the items alone.
 */
#include "escpos_parser.h"

#include <QPainter>

#include <cstdint>

namespace vtest {

namespace {

// Unpacks one bit per dot, highest bit leftmost: a row starting with 0x80 has just its first dot
// black. The caller must have checked that rowBytes * rows bytes are there. Only the colour bytes
// are zeroed, so the alpha from the white fill stays opaque.
QImage decodeGsV0(const std::uint8_t* data, int rowBytes, int rows) {
  QImage image(rowBytes * 8, rows, QImage::Format_RGBA8888);
  image.fill(Qt::white);
  for (int y = 0; y < rows; ++y) {
    std::uint8_t* out = image.scanLine(y);
    const std::uint8_t* in = data + qsizetype(y) * rowBytes;
    for (int x = 0; x < rowBytes * 8; ++x) {
      if (in[x / 8] & (0x80 >> (x % 8))) {
        out[x * 4] = out[x * 4 + 1] = out[x * 4 + 2] = 0;
      }
    }
  }
  return image;
}

bool isTextByte(std::uint8_t b) { return b >= 0x20 && b != 0x7F; }

}  // namespace

EscPosParse parseEscPos(const QByteArray& bytes) {
  EscPosParse parse;
  const auto* d = reinterpret_cast<const std::uint8_t*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  // Tells whether count bytes remain from the current command's start. On failure the caller
  // leaves the loop with i unmoved, so consumed points at the first byte of the cut-off command.
  auto have = [&](qsizetype count) {
    if (i + count <= n) return true;
    parse.complete = false;
    return false;
  };
  auto add = [&](EscPosItem::Kind kind, int value) {
    EscPosItem item;
    item.kind = kind;
    item.value = value;
    parse.items.append(item);
  };
  while (i < n) {
    const std::uint8_t b = d[i];
    if (b == 0x1B) {
      if (!have(2)) break;
      const std::uint8_t c = d[i + 1];
      if (c == '@') {
        add(EscPosItem::init, 0);
        i += 2;
      } else if (c == 'a' || c == 'E' || c == 'd') {
        if (!have(3)) break;
        add(c == 'a' ? EscPosItem::align : c == 'E' ? EscPosItem::bold : EscPosItem::feedLines, d[i + 2]);
        i += 3;
      } else if (c == '$') {
        if (!have(4)) break;
        // The low byte comes first: 0x2C 0x01 is 44 + 256 = 300 dots.
        add(EscPosItem::printPosition, d[i + 2] + 256 * d[i + 3]);
        i += 4;
      } else if (c == 'p') {
        if (!have(5)) break;
        add(EscPosItem::drawerPulse, d[i + 2]);
        i += 5;
      } else {
        // Just the lead byte is skipped, as the command's length is not known. The bytes after it
        // are read afresh, so ESC followed by "!" gives an unknown item and then the text "!".
        add(EscPosItem::unknown, b);
        i += 1;
      }
    } else if (b == 0x1D) {
      if (!have(2)) break;
      const std::uint8_t c = d[i + 1];
      if (c == 'V') {
        if (!have(3)) break;
        add(EscPosItem::cut, d[i + 2]);
        i += 3;
      } else if (c == 'v') {
        if (!have(8)) break;
        if (d[i + 2] != '0') {
          add(EscPosItem::unknown, b);
          i += 1;
          continue;
        }
        const int rowBytes = d[i + 4] + 256 * d[i + 5];
        const int rows = d[i + 6] + 256 * d[i + 7];
        // The size comes from the data itself, so it is checked before decoding. With 72 bytes a
        // row and 100 rows, 8 + 7200 = 7208 bytes must be there. The product is taken in qsizetype
        // because two 16-bit factors can overflow an int.
        if (!have(8 + qsizetype(rowBytes) * rows)) break;
        EscPosItem item;
        item.kind = EscPosItem::raster;
        item.value = d[i + 3];
        item.image = decodeGsV0(d + i + 8, rowBytes, rows);
        parse.items.append(item);
        i += 8 + qsizetype(rowBytes) * rows;
      } else if (c == 'I') {
        if (!have(3)) break;
        add(EscPosItem::identityQuery, d[i + 2]);
        i += 3;
      } else {
        add(EscPosItem::unknown, b);
        i += 1;
      }
    } else if (b == 0x1C) {
      if (!have(2)) break;
      if (d[i + 1] == '.') {
        add(EscPosItem::styleEnd, 0);
        i += 2;
      } else {
        add(EscPosItem::unknown, b);
        i += 1;
      }
    } else if (b == 0x10) {
      // All three bytes are awaited before the second is looked at, so a lone 0x10 near the end
      // counts as incomplete, not unknown.
      if (!have(3)) break;
      if (d[i + 1] == 0x04) {
        add(EscPosItem::statusQuery, d[i + 2]);
        i += 3;
      } else {
        add(EscPosItem::unknown, b);
        i += 1;
      }
    } else if (b == 0x0A) {
      add(EscPosItem::lineFeed, 0);
      i += 1;
    } else if (isTextByte(b)) {
      // Takes the whole run up to the next control byte as one item. Bytes from 0x80 up belong to
      // the text too.
      EscPosItem item;
      item.kind = EscPosItem::text;
      while (i < n && isTextByte(d[i])) item.chars.append(char(d[i++]));
      parse.items.append(item);
    } else {
      add(EscPosItem::unknown, b);
      i += 1;
    }
  }
  parse.consumed = i;
  return parse;
}

// Returns the images in job order. With joinRuns, neighbouring rasters of equal width become one
// picture, as when a tall image is sent in bands: 576 x 100 and 576 x 50 give 576 x 150.
QList<QImage> escPosRasters(const EscPosParse& parse, bool joinRuns) {
  QList<QImage> out;
  bool previousWasRaster = false;
  for (const EscPosItem& item : parse.items) {
    const bool isRaster = item.kind == EscPosItem::raster;
    if (isRaster) {
      if (joinRuns && previousWasRaster && out.last().width() == item.image.width()) {
        const QImage top = out.last();
        QImage joined(top.width(), top.height() + item.image.height(), QImage::Format_RGBA8888);
        QPainter painter(&joined);
        // The new image's pixels are uninitialised, so the bands are copied over them instead of
        // being blended.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, top);
        painter.drawImage(0, top.height(), item.image);
        painter.end();
        out.last() = joined;
      } else {
        out.append(item.image);
      }
    }
    // Any other item between two rasters, even a line feed, ends the run and keeps them apart.
    previousWasRaster = isRaster;
  }
  return out;
}

}  // namespace vtest
