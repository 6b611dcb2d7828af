/*
 * Checks how a rasterised PDF page becomes the black and white picture a thermal printer takes.
 * The table draws a page for each case, sends it through the whole preparation and compares the
 * size and a few chosen pixels. Separate tests call the trimming and brightness steps directly,
 * where their arithmetic can be checked on small images. The last test hands over fewer bytes than
 * the page claims to have.
 */
#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "features/printing/services/receipt_raster.h"

namespace vel {
namespace {

// A page as the PDF rasteriser hands it over, drawn from a few filled
// rectangles on a background.
RasterizedPdfPage rasterTestPage(int w, int h, QColor background,
                                 const std::vector<std::pair<QRect, QColor>>& fills = {}) {
  // Four bytes per pixel leave no padding at the end of a row, so the image's memory is already
  // the packed width x height x 4 bytes of a page.
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(background);
  for (const auto& [rect, colour] : fills) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
      for (int x = rect.left(); x <= rect.right(); ++x) img.setPixelColor(x, y, colour);
  }
  RasterizedPdfPage page;
  page.width = w;
  page.height = h;
  // This constructor copies the bytes, so the page stays valid once the local image is gone.
  page.pixels = QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
  return page;
}

PrintPdfOptions rasterTestOptions(PrinterPaperSize paper = PrinterPaperSize::mm80) {
  PrintPdfOptions o;
  o.paperSize = paper;
  return o;
}

// Red alone is enough here, because the pictures it is asked about hold black and white pixels.
bool rasterBlackAt(const QImage& img, int x, int y) { return qRed(img.pixel(x, y)) == 0; }

// A pixel of the finished picture, after resizing and trimming, not of the page that went in.
struct RasterProbe {
  int x;
  int y;
  bool black;
};

// The page is a function, so its picture is drawn when the test runs and not while the table is
// being registered. Width and height are those expected of the result.
struct RasterCase {
  const char* name;
  std::function<RasterizedPdfPage()> page;
  PrintPdfOptions options;
  int width;
  int height;
  std::vector<RasterProbe> probes;
};

class ReceiptRasterCases : public ::testing::TestWithParam<RasterCase> {};

TEST_P(ReceiptRasterCases, PrintsThePageAsExpected) {
  const RasterCase& c = GetParam();
  const QImage out = ReceiptRaster::prepareForThermal(c.page(), c.options);
  // Fatal on purpose: the loops and probes below would otherwise read a picture of another size.
  ASSERT_EQ(out.width(), c.width);
  ASSERT_EQ(out.height(), c.height);
  // Every pixel is pure black or pure white, opaque.
  for (int y = 0; y < out.height(); ++y) {
    for (int x = 0; x < out.width(); ++x) {
      const QRgb p = out.pixel(x, y);
      ASSERT_TRUE(p == qRgba(0, 0, 0, 255) || p == qRgba(255, 255, 255, 255)) << x << "," << y;
    }
  }
  for (const RasterProbe& probe : c.probes) {
    EXPECT_EQ(rasterBlackAt(out, probe.x, probe.y), probe.black) << "at " << probe.x << "," << probe.y;
  }
}

PrintPdfOptions invertedTestOptions() {
  PrintPdfOptions o;
  o.invert = true;
  return o;
}

// Without trimming the height of the result depends on the resizing alone, so cases about grey
// levels need not work out a cut.
PrintPdfOptions untrimmedTestOptions() {
  PrintPdfOptions o;
  o.trim = false;
  return o;
}

PrintPdfOptions thresholdTestOptions(double t) {
  PrintPdfOptions o;
  o.threshold = t;
  o.trim = false;
  return o;
}

const Qt::GlobalColor rasterWhite = Qt::white;

// Some of the numbers, traced. Resizing 600 columns to 576 turns the 100 black ones into 96, so
// column 94 is black and 97 white, and 1000 rows become 960. In the mostly black page the white
// band covers rows 10 to 20; after the inversion row 20 is the last dark one, and (20 + 32) / 8 *
// 8 gives 48 rows. A dark row at 980 would ask for 1008 rows, more than the page has, so all 1000
// stay.
INSTANTIATE_TEST_SUITE_P(
    Pages, ReceiptRasterCases,
    ::testing::Values(
        // Transparent pixels lie on white paper: nothing prints, cut to 8 rows.
        RasterCase{"transparent", [] { return rasterTestPage(576, 300, QColor(0, 0, 0, 0)); }, rasterTestOptions(),
                   576, 8, {{0, 0, false}, {575, 7, false}}},
        // Grey at the threshold byte (140 for 0.55) is white, one below is black.
        RasterCase{"grey at the threshold",
                   [] {
                     // The default threshold applies: 0.55 x 255 is 140.25, taken as 140. Each
                     // probe lies inside its own patch, columns 0 to 9 and 20 to 29.
                     return rasterTestPage(576, 100, rasterWhite,
                                           {{QRect(0, 0, 10, 10), QColor(140, 140, 140)},
                                            {QRect(20, 0, 10, 10), QColor(139, 139, 139)}});
                   },
                   untrimmedTestOptions(), 576, 100, {{5, 5, false}, {25, 5, true}}},
        RasterCase{"light grey only",
                   [] { return rasterTestPage(576, 200, rasterWhite, {{QRect(0, 0, 500, 100), QColor(200, 200, 200)}}); },
                   rasterTestOptions(), 576, 8, {{5, 5, false}}},
        // Half-transparent black: alpha 128 composites to 127 (black), alpha 100 to 155 (white).
        RasterCase{"alpha on white",
                   [] {
                     return rasterTestPage(576, 50, rasterWhite,
                                           {{QRect(0, 0, 10, 10), QColor(0, 0, 0, 128)},
                                            {QRect(20, 0, 10, 10), QColor(0, 0, 0, 100)}});
                   },
                   untrimmedTestOptions(), 576, 50, {{5, 5, true}, {25, 5, false}}},
        // 600 pixels for 80 mm paper: nearest neighbour to 576 dots, height in proportion.
        RasterCase{"wider page resized",
                   [] { return rasterTestPage(600, 1000, rasterWhite, {{QRect(0, 0, 100, 1000), Qt::black}}); },
                   untrimmedTestOptions(), 576, 960, {{0, 0, true}, {94, 500, true}, {97, 500, false}}},
        // A 58 mm page already 384 wide keeps every pixel where it was.
        RasterCase{"58 mm not resized",
                   [] {
                     // Trimming is on, but the dot in row 40 would allow (40 + 32) / 8 * 8 = 72
                     // rows, so the 64 rows stay. Column 383 is the last one, which a shift by one
                     // pixel would lose.
                     return rasterTestPage(384, 64, rasterWhite,
                                           {{QRect(1, 1, 1, 1), Qt::black}, {QRect(383, 40, 1, 1), Qt::black}});
                   },
                   rasterTestOptions(PrinterPaperSize::mm58), 384, 64,
                   {{1, 1, true}, {0, 1, false}, {2, 1, false}, {383, 40, true}}},
        // Mostly black: inverted once, then trimmed below the (now black) content.
        RasterCase{"mostly black righted",
                   [] { return rasterTestPage(576, 400, Qt::black, {{QRect(0, 10, 576, 11), rasterWhite}}); },
                   rasterTestOptions(), 576, 48, {{0, 0, false}, {100, 15, true}, {100, 30, false}}},
        // With the user's inversion too, it comes out as it was drawn.
        RasterCase{"mostly black with invert",
                   [] { return rasterTestPage(576, 400, Qt::black, {{QRect(0, 10, 576, 11), rasterWhite}}); },
                   invertedTestOptions(), 576, 48, {{0, 0, true}, {100, 15, false}, {100, 30, true}}},
        RasterCase{"content near the bottom kept whole",
                   [] { return rasterTestPage(576, 1000, rasterWhite, {{QRect(0, 980, 8, 1), Qt::black}}); },
                   rasterTestOptions(), 576, 1000, {{0, 980, true}}},
        RasterCase{"trim off keeps the height",
                   [] { return rasterTestPage(576, 1000, rasterWhite, {{QRect(0, 0, 8, 1), Qt::black}}); },
                   untrimmedTestOptions(), 576, 1000, {{0, 0, true}}},
        // The threshold is clamped to 0.05..0.95 (bytes 13 and 242).
        RasterCase{"threshold clamped low",
                   [] {
                     // A threshold of 0 taken literally would make nothing black. Clamped, 0.05 x
                     // 255 = 12.75 becomes 13, so 12 prints and 13 does not.
                     return rasterTestPage(576, 20, rasterWhite,
                                           {{QRect(0, 0, 4, 4), QColor(12, 12, 12)}, {QRect(8, 0, 4, 4), QColor(13, 13, 13)}});
                   },
                   thresholdTestOptions(0.0), 576, 20, {{1, 1, true}, {9, 1, false}}},
        RasterCase{"threshold clamped high",
                   [] {
                     // The upper end works the same way: 0.95 x 255 = 242.25 becomes 242, so 241
                     // still prints and 242 stays white.
                     return rasterTestPage(576, 20, rasterWhite,
                                           {{QRect(0, 0, 4, 4), QColor(241, 241, 241)}, {QRect(8, 0, 4, 4), QColor(242, 242, 242)}});
                   },
                   thresholdTestOptions(1.0), 576, 20, {{1, 1, true}, {9, 1, false}}}),
    [](const ::testing::TestParamInfo<RasterCase>& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter's name, and the
      // names must differ. "58 mm not resized" becomes "58_mm_not_resized".
      std::string name;
      for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// A picture with nothing dark is a case of its own: putting -1 into the formula would give 24
// rows, while 8 are expected. The cut never makes a picture taller, which is why the five-row one
// keeps its height.
TEST(ReceiptRasterTrim, CutsToAMultipleOfEightBelowTheLastDarkRow) {
  struct TrimCase {
    int height;
    int lastDark;  // -1: nothing dark
    int expected;
  };
  const TrimCase cases[] = {
      {1000, 100, 128},  // (100 + 32) / 8 * 8
      {1000, 980, 1000},  // within 25 rows of the bottom
      {1000, 974, 1000},  // r + 25 = 999: (974 + 32) / 8 * 8 = 1000 is not smaller
      {1000, 0, 32},
      {1000, -1, 8},
      {5, -1, 5},  // fewer than 8 rows keep them all
  };
  for (const TrimCase& c : cases) {
    QImage img(16, c.height, QImage::Format_RGBA8888);
    img.fill(Qt::white);
    if (c.lastDark >= 0) img.setPixelColor(3, c.lastDark, Qt::black);
    const QImage out = ReceiptRaster::trimBottomWhitespace(img);
    EXPECT_EQ(out.height(), c.expected) << "height " << c.height << " last dark " << c.lastDark;
    EXPECT_EQ(out.width(), 16);
    // The cut must leave the last dark row in place, not merely give the right height.
    if (c.lastDark >= 0) { EXPECT_TRUE(rasterBlackAt(out, 3, c.lastDark)); }
  }
  EXPECT_TRUE(ReceiptRaster::trimBottomWhitespace(QImage()).isNull());
}

TEST(ReceiptRasterMean, SamplesTheRedOfEveryEighthPixel) {
  // No pixels at all count as white, so an empty picture does not pass for a dark one.
  EXPECT_EQ(ReceiptRaster::meanLuminance(QImage()), 255.0);
  // Black at pixels 0, 8, 16, … and white elsewhere reads as black.
  QImage img(64, 2, QImage::Format_RGBA8888);
  img.fill(Qt::white);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 64; x += 8) img.setPixelColor(x, y, Qt::black);
  EXPECT_EQ(ReceiptRaster::meanLuminance(img), 0.0);
  img.fill(Qt::white);
  for (int x = 0; x < 64; x += 16) img.setPixelColor(x, 0, Qt::black);  // half the samples of row 0
  // Two rows of 64 pixels give 16 samples. Row 0 has black at 0, 16, 32 and 48, so 12 samples are
  // white and the mean is 191.25.
  EXPECT_DOUBLE_EQ(ReceiptRaster::meanLuminance(img), 255.0 * 12 / 16);
}

TEST(ReceiptRasterInput, AShortOrEmptyPageNeverReadsPastItsBytes) {
  RasterizedPdfPage page = rasterTestPage(576, 100, Qt::black);
  // The page still claims 100 rows. The 90 that did not arrive read as white paper, so the page
  // does not count as mostly black and its ten black rows are not inverted.
  page.pixels.truncate(576 * 4 * 10);  // only the first 10 rows arrived
  PrintPdfOptions o = rasterTestOptions();
  const QImage out = ReceiptRaster::prepareForThermal(page, o);
  ASSERT_EQ(out.width(), 576);
  EXPECT_EQ(out.height(), 40);  // (9 + 32) / 8 * 8
  EXPECT_TRUE(rasterBlackAt(out, 0, 9));
  EXPECT_FALSE(rasterBlackAt(out, 0, 10));

  EXPECT_TRUE(ReceiptRaster::prepareForThermal(RasterizedPdfPage{}, o).isNull());
}

}  // namespace
}  // namespace vel
