/*
 * Builds small synthetic pages and text tickets, runs them through buildThermalPayload,
 * buildTextTicket and gsV0Raster, and checks the printer bytes that come back. Short streams are
 * compared as whole hex sequences, so an added, missing or moved command shows at once. Where the
 * picture or the order of commands matters, parseEscPos turns the bytes back into items and
 * images. Ticket lines that cannot go out as plain text pass through a fake TicketLineDrawer,
 * which keeps real text rendering out of the tests.
 */
#include <gtest/gtest.h>

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "escpos_parser.h"
#include "features/printing/services/escpos/escpos_payload.h"

namespace vel {
namespace {

// fromHex skips characters that are not hex digits and adjacent literals join into one, so callers
// can give each command its own literal.
QByteArray hexBytes(const char* hex) { return QByteArray::fromHex(hex); }

// A white page with a black box, already at the dot width of its paper.
RasterizedPdfPage escPosTestPage(int height, QRect black, int width = 576) {
  QImage img(width, height, QImage::Format_RGBA8888);
  img.fill(Qt::white);
  // QRect::bottom() and right() are the last row and column inside the box, hence the <=. QRect(0,
  // 0, 8, 4) blackens rows 0 to 3 and columns 0 to 7.
  for (int y = black.top(); y <= black.bottom(); ++y)
    for (int x = black.left(); x <= black.right(); ++x) img.setPixelColor(x, y, Qt::black);
  RasterizedPdfPage page;
  page.width = width;
  page.height = height;
  // Four bytes a pixel leave no padding at the row ends, so the buffer holds exactly width *
  // height * 4 bytes. The QByteArray constructor copies them, which keeps the page valid once img
  // is gone.
  page.pixels = QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
  return page;
}

PrintPdfOptions receiptTestOptions() {
  PrintPdfOptions o;  // as the default options give a receipt on 80 mm paper
  o.feedLines = 4;
  return o;
}

// The GS v 0 block of a 40-row test page with its box over the first 8 dots
// of rows 0..3: 72 bytes a row, trimmed to 32 rows.
QByteArray boxRasterBlock() {
  // Both counts are little-endian: 48 00 is 72 bytes a row (576 dots / 8) and 20 00 is 32 rows.
  // The 32 follows from the last black row, 3: (3 + 32) / 8 * 8 in whole numbers.
  QByteArray block = hexBytes("1d763000" "4800" "2000");
  for (int y = 0; y < 32; ++y) {
    QByteArray row(72, '\0');
    if (y < 4) row[0] = char(0xFF);
    block.append(row);
  }
  return block;
}

std::vector<vtest::EscPosItem::Kind> escPosKinds(const QByteArray& bytes) {
  std::vector<vtest::EscPosItem::Kind> kinds;
  const vtest::EscPosParse parse = vtest::parseEscPos(bytes);
  // EXPECT rather than ASSERT, because ASSERT_* returns without a value and compiles only in
  // functions returning void. An incomplete stream is reported here and its kinds still go to the
  // caller.
  EXPECT_TRUE(parse.complete);
  for (const vtest::EscPosItem& item : parse.items) kinds.push_back(item.kind);
  return kinds;
}

// A pattern no row repeats, so a row out of place or a bit out of order shows.
QImage escPosPatternImage(int width, int height) {
  QImage img(width, height, QImage::Format_RGBA8888);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Pixel (1, 0) gives 7 and stays white, while (0, 1) gives 13 % 11 = 2 and turns black. Pure
      // black and white survive one bit per dot, so a decoded image can be compared for equality.
      const bool black = ((x * 7 + y * 13) % 11) < 4 || x == y % width;
      img.setPixel(x, y, black ? qRgba(0, 0, 0, 255) : qRgba(255, 255, 255, 255));
    }
  return img;
}

TEST(EscPosPagePayload, OnePageReceiptIsTheDocumentedSequence) {
  const QRect box(0, 0, 8, 4);
  const QByteArray bytes = buildThermalPayload({escPosTestPage(40, box)}, receiptTestOptions());
  QByteArray expected = hexBytes("1b40" "1b6131" "1c2e");
  expected += boxRasterBlock();
  // ESC d 1 is the gap after the page, left at its default by receiptTestOptions, and ESC d 4 is
  // feedLines. Five line feeds then move the paper on before the cut.
  expected += hexBytes("1b6401" "1b6404" "0a0a0a0a0a" "1d5630");
  EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(EscPosPagePayload, TwoPagesCentreOnceAndCloseEachStyle) {
  const QRect box(0, 0, 8, 4);
  const QByteArray bytes =
      buildThermalPayload({escPosTestPage(40, box), escPosTestPage(40, box)}, receiptTestOptions());
  QByteArray expected = hexBytes("1b40" "1b6131" "1c2e");
  expected += boxRasterBlock();
  // The second page starts with FS . alone: reset and centring are not repeated. The page gap
  // follows both pages, but feedLines and the cut come once, at the end.
  expected += hexBytes("1b6401" "1c2e");
  expected += boxRasterBlock();
  expected += hexBytes("1b6401" "1b6404" "0a0a0a0a0a" "1d5630");
  EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
}

TEST(EscPosPagePayload, FeedsAndCutFollowTheOptions) {
  using K = vtest::EscPosItem::Kind;
  struct FeedCase {
    int pageGap;
    int feed;
    bool cut;
    std::vector<K> tail;  // what follows the raster of the last page
  };
  // A cut brings its five line feeds even when both feeds are 0. ESC d takes a single byte, so 256
  // would wrap to 0 and 300 to 44; the last row expects no feed command for either.
  const FeedCase cases[] = {
      {0, 0, false, {}},
      {0, 0, true, {K::lineFeed, K::lineFeed, K::lineFeed, K::lineFeed, K::lineFeed, K::cut}},
      {2, 0, false, {K::feedLines}},
      {0, 5, false, {K::feedLines}},
      {256, 300, false, {}},  // beyond one byte: no feed rather than a wrapped one
  };
  for (const FeedCase& c : cases) {
    PrintPdfOptions o;
    o.pageGapLines = c.pageGap;
    o.feedLines = c.feed;
    o.cut = c.cut;
    const std::vector<K> kinds = escPosKinds(buildThermalPayload({escPosTestPage(40, QRect(0, 0, 8, 4))}, o));
    std::vector<K> expected = {K::init, K::align, K::styleEnd, K::raster};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(kinds, expected) << "gap " << c.pageGap << " feed " << c.feed << " cut " << c.cut;
  }
}

TEST(EscPosRaster, DecodedBlockEqualsItsImage) {
  for (const auto& [w, h] : {std::pair{576, 300}, std::pair{384, 17}, std::pair{96, 1}}) {
    const QImage img = escPosPatternImage(w, h);
    const QByteArray bytes = gsV0Raster(img);
    // Eight header bytes plus one bit per dot: 384 x 17 gives 8 + 48 * 17 = 824. The height stays
    // 17, since gsV0Raster does not trim or round rows as the page payload does.
    ASSERT_EQ(bytes.size(), 8 + qsizetype(w / 8) * h);
    const QList<QImage> decoded = vtest::escPosRasters(vtest::parseEscPos(bytes));
    ASSERT_EQ(decoded.size(), 1);
    EXPECT_EQ(decoded[0], img) << w << "x" << h;
  }
}

TEST(EscPosRaster, ATallImageGoesAsSeveralBlocksNeverAWrappedCount) {
  struct TallCase {
    int rows;
    std::vector<int> blockRows;
  };
  // The row count of a block has 16 bits, so 65535 is the most it can carry and 65536 would read
  // as 0. 140000 rows split into 65535 + 65535 + 8930.
  const TallCase cases[] = {
      {65535, {65535}},
      {65536, {65535, 1}},
      {140000, {65535, 65535, 8930}},
  };
  for (const TallCase& c : cases) {
    const QImage img = escPosPatternImage(16, c.rows);
    const vtest::EscPosParse parse = vtest::parseEscPos(gsV0Raster(img));
    ASSERT_TRUE(parse.complete);
    std::vector<int> rows;
    for (const vtest::EscPosItem& item : parse.items) {
      ASSERT_EQ(item.kind, vtest::EscPosItem::raster);
      rows.push_back(item.image.height());
    }
    EXPECT_EQ(rows, c.blockRows);
    // Joining the blocks and comparing with the source proves that no row is lost, doubled or
    // shifted at a seam.
    const QList<QImage> joined = vtest::escPosRasters(parse, true);
    ASSERT_EQ(joined.size(), 1);
    EXPECT_EQ(joined[0], img) << c.rows;
  }
}

// Draws every line as a page with a box at the right edge (as a right-aligned
// line would be), and remembers what it was asked.
class BoxLineDrawer : public TicketLineDrawer {
 public:
  bool draws = true;
  QStringList texts;
  std::vector<bool> bolds;

  std::optional<RasterizedPdfPage> drawLine(const QString& text, bool bold, PrinterPaperSize paper) override {
    // The request is recorded before draws is looked at, so texts and bolds also hold lines the
    // drawer then refuses.
    texts << text;
    bolds.push_back(bold);
    if (!draws) return std::nullopt;
    const int w = PrinterPaperSizeX::dotsWidth(paper);
    // On 576 dots the box covers columns 536 to 565 and rows 10 to 29 of 111, which leaves blank
    // rows below it for the trimming to remove.
    return escPosTestPage(111, QRect(w - 40, 10, 30, 20), w);
  }
};

PrintPdfOptions ticketTestOptions(int feedLines = 0, bool cut = true) {
  PrintPdfOptions o;
  o.feedLines = feedLines;
  o.cut = cut;
  return o;
}

TEST(EscPosTextTicket, AsciiLinesAreTextAtPositionZero) {
  BoxLineDrawer drawer;
  const QByteArray bytes = buildTextTicket({"TEST PRINT", "Printer ok"}, std::nullopt, ticketTestOptions(), drawer);
  // Each line sets its position, bold and FS . before its text. The first line is bold and the
  // second switches bold off again, as ESC E stays in force until changed. With feedLines 0 this
  // ticket still sends ESC d 2 before the cut, where a page payload sends no ESC d.
  const QByteArray expected = hexBytes("1b40" "1b240000" "1b4501" "1c2e") + "TEST PRINT" + hexBytes("0a") +
                              hexBytes("1b240000" "1b4500" "1c2e") + "Printer ok" + hexBytes("0a") +
                              hexBytes("1b6402" "0a0a0a0a0a" "1d5630");
  EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
  EXPECT_TRUE(drawer.texts.isEmpty());
}

TEST(EscPosTextTicket, AnArabicLineIsDrawnAndTheNextAsciiLineRealigns) {
  BoxLineDrawer drawer;
  const QString arabic = QString::fromUtf8("\u0641\u0627\u062a\u0648\u0631\u0629 \u0661\u0662");
  const QByteArray bytes = buildTextTicket({arabic, "OK"}, std::nullopt, ticketTestOptions(6, false), drawer);

  ASSERT_EQ(drawer.texts, QStringList{arabic});
  EXPECT_EQ(drawer.bolds, std::vector<bool>{true});

  const vtest::EscPosParse parse = vtest::parseEscPos(bytes);
  ASSERT_TRUE(parse.complete);
  using K = vtest::EscPosItem::Kind;
  std::vector<K> kinds;
  for (const auto& item : parse.items) kinds.push_back(item.kind);
  const std::vector<K> expected = {K::init,          K::align, K::styleEnd, K::raster,  K::printPosition,
                                   K::align,         K::styleEnd, K::text,  K::lineFeed, K::feedLines};
  ASSERT_EQ(kinds, expected);
  EXPECT_EQ(parse.items[1].value, 0x31);
  // Alignment stays in force until changed, so without this return to left the text line would
  // inherit the centring used for the drawn line.
  EXPECT_EQ(parse.items[5].value, 0x30);
  EXPECT_EQ(parse.items[7].chars, QByteArray("OK"));
  EXPECT_EQ(parse.items[9].value, 6);

  // The line's image as drawn, trimmed: the box at the right edge only.
  const QImage line = parse.items[3].image;
  ASSERT_EQ(line.width(), 576);
  EXPECT_EQ(line.height(), 56);  // (29 + 32) / 8 * 8
  // Column 551 lies inside the box and column 10 far left of it. The raster keeps the full paper
  // width, so the position chosen by the drawer survives.
  EXPECT_EQ(qRed(line.pixel(576 - 25, 20)), 0);
  EXPECT_EQ(qRed(line.pixel(10, 20)), 255);
  // No code page is ever chosen (ESC t).
  EXPECT_FALSE(bytes.contains(hexBytes("1b74")));
}

TEST(EscPosTextTicket, AnUndrawableLineGoesAsLatin1OrFails) {
  BoxLineDrawer drawer;
  drawer.draws = false;
  const QByteArray bytes =
      buildTextTicket({QString::fromUtf8("caf\u00e9")}, std::nullopt, ticketTestOptions(1, false), drawer);
  // When the drawer returns nothing, é still fits Latin-1 as the single byte E9. The Arabic text
  // below has no Latin-1 form, so it has to end in an exception instead of a wrong print.
  EXPECT_EQ(bytes.toHex(' '),
            (hexBytes("1b40" "1b240000" "1b4501" "1c2e" "636166e9" "0a" "1b6401")).toHex(' '));

  try {
    buildTextTicket({QString::fromUtf8("\u0634\u0643\u0631\u0627")}, std::nullopt, ticketTestOptions(), drawer);
    FAIL() << "an Arabic line that could not be drawn printed";
  } catch (const PrinterException& e) {
    EXPECT_EQ(e.code(), PrinterErrorCode::printFailed);
  }
}

QByteArray escPosPngOf(int w, int h) {
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(Qt::black);
  QByteArray out;
  QBuffer sink(&out);
  sink.open(QIODevice::WriteOnly);
  img.save(&sink, "PNG");
  return out;
}

TEST(EscPosTextTicket, TheLogoIsCentredAtMostHalfThePaper) {
  struct LogoCase {
    int width;
    PrinterPaperSize paper;
    int printed;  // 0: nothing
  };
  // Widths are capped at half the paper, then rounded down to whole bytes: 1000 becomes 576 / 2 =
  // 288, 100 becomes 96 and 12 becomes 8. A width of 6 does not fill one byte, so no logo is
  // printed.
  const LogoCase cases[] = {
      {1000, PrinterPaperSize::mm80, 288}, {1000, PrinterPaperSize::mm58, 192}, {100, PrinterPaperSize::mm80, 96},
      {6, PrinterPaperSize::mm80, 0},     {12, PrinterPaperSize::mm58, 8},
  };
  for (const LogoCase& c : cases) {
    BoxLineDrawer drawer;
    PrintPdfOptions o = ticketTestOptions(1, false);
    o.paperSize = c.paper;
    // From 8 dots of width up the logo is at least 8 high, so in those cases the width alone
    // decides the result.
    const QByteArray logo = escPosPngOf(c.width, c.width < 8 ? 6 : std::max(8, c.width / 2));
    const vtest::EscPosParse parse = vtest::parseEscPos(buildTextTicket({"A"}, logo, o, drawer));
    const QList<QImage> rasters = vtest::escPosRasters(parse);
    if (c.printed == 0) {
      EXPECT_TRUE(rasters.isEmpty()) << c.width;
      continue;
    }
    ASSERT_EQ(rasters.size(), 1) << c.width;
    EXPECT_EQ(rasters[0].width(), c.printed);
    EXPECT_EQ(qRed(rasters[0].pixel(c.printed / 2, rasters[0].height() / 2)), 0);
    // centred, the raster, then one fed line before the text line
    ASSERT_GE(parse.items.size(), 6);
    EXPECT_EQ(parse.items[1].kind, vtest::EscPosItem::align);
    EXPECT_EQ(parse.items[1].value, 0x31);
    EXPECT_EQ(parse.items[4].kind, vtest::EscPosItem::feedLines);
    EXPECT_EQ(parse.items[4].value, 1);
  }
  // Bytes that do not decode as an image are passed over without an exception and without a
  // centring command, leaving just the reset and the final feed.
  BoxLineDrawer drawer;
  EXPECT_EQ(buildTextTicket({}, QByteArray("not an image"), ticketTestOptions(1, false), drawer),
            hexBytes("1b40" "1b6401"));
}

}  // namespace
}  // namespace vel
