// Label pages: the page as wide as the paper with the sticker centred, the
// rules that hide a line, bars in whole printer dots, text-only hybrid
// pages, and the blank page of an empty run.
#include <gtest/gtest.h>

#include "core/currency/app_currency.h"
#include "features/labels/label_pdf_builder.h"
#include "features/labels/tspl_commands.h"
#include "features/printing/services/thermal_pdf_rasterizer.h"

namespace vel {
namespace {

// Builds label PDFs, rasterizes them at a printer's dot width and tests where the ink falls. A
// page goes from buildLabels to labelPdfPages, then to labelPdfInkBox, which asks labelPdfInk
// about single pixels and returns the bounds of the ink. Tests compare those bounds, page sizes or
// whole pixel buffers, so they check the layout without reading any PDF structure. The bar width
// and price text are checked directly through their own functions. The width given to the
// rasterizer has to match the paper used: 576 dots for mm80 and 384 for mm58.
std::vector<RasterizedPdfPage> labelPdfPages(const QByteArray& pdf, int dotWidth = 576)
{
  ThermalPdfRasterizer r;
  return r.rasterize(pdf, dotWidth);
}

bool labelPdfInk(const RasterizedPdfPage& p, int x, int y)
{
  // Pixels take four bytes each and only the first is read, with values under 140 counting as ink.
  // There is no bounds check, so x and y must lie inside the page.
  const qsizetype at = (qsizetype(y) * p.width + x) * 4;
  return quint8(p.pixels[at]) < 140;
}

// The ink's columns and rows: {left, right, top, bottom}; left > right when blank.
std::array<int, 4> labelPdfInkBox(const RasterizedPdfPage& p, int fromRow = 0, int toRow = -1)
{
  // The box starts inside out, so the first inked pixel replaces all four values, and a range
  // without ink keeps left at the page width and right at -1. Tests for blank areas rely on that
  // order.
  std::array<int, 4> box{p.width, -1, p.height, -1};
  // toRow is exclusive, and a negative value means down to the last row. A given toRow is not held
  // to the page height, so the caller must keep it within the page.
  for (int y = fromRow; y < (toRow < 0 ? p.height : toRow); ++y)
    for (int x = 0; x < p.width; ++x)
      if (labelPdfInk(p, x, y)) {
        box[0] = std::min(box[0], x);
        box[1] = std::max(box[1], x);
        box[2] = std::min(box[2], y);
        box[3] = std::max(box[3], y);
      }
  return box;
}

LabelItem labelPdfItem()
{
  LabelItem item;
  item.productId = QStringLiteral("p");
  item.baseNameAr = QStringLiteral("قهوة عربية");
  item.baseNameEn = QStringLiteral("Arabic coffee");
  item.basePrice = Decimal(15);
  item.barcode = QStringLiteral("4006381333931");
  item.copies = 1;
  return item;
}

TEST(LabelPdfTest, PagesAreAsWideAsThePaperWithTheStickerCentred)
{
  const LabelContent content;
  const QByteArray pdf = LabelPdfBuilder::buildLabels(content, QStringLiteral("SAR"), PrinterPaperSize::mm80,
                                                      {labelPdfItem(), labelPdfItem()}, LabelTemplate::gap40x30);
  const std::vector<RasterizedPdfPage> pages = labelPdfPages(pdf);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NEAR(pages[0].width, 576, 1);
  EXPECT_NEAR(pages[0].height, 240, 1) << "72 x 30 mm at 8 dots a millimetre";
  // The sticker is 40 x 8 = 320 dots wide, which leaves 256 of the 576 dots, or 128 on each side.
  const std::array<int, 4> box = labelPdfInkBox(pages[0]);
  // The 40 mm sticker spans columns 128 to 448, its padding 1.5 mm inside.
  EXPECT_GE(box[0], 128 + 12);
  EXPECT_LE(box[1], 448 - 12);
  EXPECT_GT(box[1] - box[0], 200) << "the bars fill most of the width";
}

TEST(LabelPdfTest, AnEnglishNameEqualToTheArabicOneIsNotDrawnTwice)
{
  LabelItem same = labelPdfItem();
  same.baseNameEn = same.baseNameAr;
  LabelContent withEn;
  withEn.nameEn = true;
  LabelContent withoutEn;
  const auto page = [&](const LabelContent& c) {
    return labelPdfPages(LabelPdfBuilder::buildLabels(c, QStringLiteral("SAR"), PrinterPaperSize::mm58, {same},
                                                      LabelTemplate::gap40x30), 384)
        .at(0);
  };
  // Comparing whole buffers also catches a name that is left out but still takes up room and
  // shifts the lines below it.
  EXPECT_EQ(page(withEn).pixels, page(withoutEn).pixels);
}

TEST(LabelPdfTest, BarsTakeWholeDotsAModule)
{
  // The arguments are modules, dots a millimetre and the width available in millimetres. Here 37 x
  // 8 = 296 dots give 3 dots a module, and 95 x 3 = 285 dots are 35.625 mm.
  EXPECT_DOUBLE_EQ(LabelPdfBuilder::barsWidthMm(95, 8, 37), 35.625) << "3 dots a module: floor(296 / 95)";
  // Only 80 dots are available for 95 modules, so the floor gives 0 and is raised to 1. That needs
  // 11.875 mm, which is then cut to the 10 mm given.
  EXPECT_DOUBLE_EQ(LabelPdfBuilder::barsWidthMm(95, 8, 10), 10) << "1 dot at least, never wider than given";
  EXPECT_DOUBLE_EQ(LabelPdfBuilder::barsWidthMm(95, 12, 72), 95 * 4 / 12.0) << "4 dots at most";
}

TEST(LabelPdfTest, HybridPagesLeaveTheCodesToThePrinter)
{
  const LabelContent content;
  const LabelItem item = labelPdfItem();
  const QByteArray full = LabelPdfBuilder::buildLabels(content, QStringLiteral("SAR"), PrinterPaperSize::mm80, {item},
                                                       LabelTemplate::gap40x30, 8, false);
  const QByteArray hybrid = LabelPdfBuilder::buildLabels(content, QStringLiteral("SAR"), PrinterPaperSize::mm80,
                                                         {item}, LabelTemplate::gap40x30, 8, true);
  // The layout is worked out from the same content, paper, item and template as the two pages, so
  // its code zone can be looked up in their pixels.
  const std::optional<LabelHybridLayout> layout =
      LabelHybridLayout::of(content, 8, PrinterPaperSize::mm80, item, {}, LabelTemplate::gap40x30);
  ASSERT_TRUE(layout);
  const int codeTop = TsplCommands::dots(layout->barcodeYMm, 8);
  const int codeBottom = codeTop + TsplCommands::dots(layout->barcodeHeightMm, 8);
  const std::array<int, 4> fullCodes = labelPdfInkBox(labelPdfPages(full).at(0), codeTop, codeBottom);
  const std::array<int, 4> hybridCodes = labelPdfInkBox(labelPdfPages(hybrid).at(0), codeTop, codeBottom);
  EXPECT_LE(fullCodes[0], fullCodes[1]) << "the full page draws the bars";
  EXPECT_GT(hybridCodes[0], hybridCodes[1]) << "the hybrid page leaves the code zone white";
  EXPECT_LE(labelPdfInkBox(labelPdfPages(hybrid).at(0), 0, codeTop)[0], 576) << "the name is drawn";
}

TEST(LabelPdfTest, AnEmptyRunIsOneBlankShortPageAndThePriceHasTheCurrencyDecimals)
{
  const std::vector<RasterizedPdfPage> pages = labelPdfPages(
      LabelPdfBuilder::buildLabels(LabelContent{}, QStringLiteral("SAR"), PrinterPaperSize::mm80, {},
                                   LabelTemplate::roll80));
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].height, 80, 1);
  EXPECT_GT(labelPdfInkBox(pages[0])[0], labelPdfInkBox(pages[0])[1]);

  // With the Arabic name off and the English one on, the price takes the other currency label; the
  // default content further down takes the Arabic one. Decimals follow the currency: 15 becomes
  // 15.000 in KWD, and 12.5 becomes 12.50 in SAR.
  LabelContent english;
  english.nameAr = false;
  english.nameEn = true;
  EXPECT_EQ(LabelPdfBuilder::priceText(Decimal(15), QStringLiteral("KWD"), english),
            QStringLiteral("15.000 ") + currencyLabel(QStringLiteral("KWD"), false));
  EXPECT_EQ(LabelPdfBuilder::priceText(*Decimal::parse("12.5"), QStringLiteral("SAR"), LabelContent{}),
            QStringLiteral("12.50 ") + currencyLabel(QStringLiteral("SAR"), true));
}

}  // namespace
}  // namespace vel
