// The TSPL stream byte for byte: set-up and calibration, the raster's ink
// test and bit order, the hybrid geometry with the printer's own BARCODE
// and QRCODE commands, the copy count and the resolution from a model name.
#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "features/labels/tspl_commands.h"

namespace vel {
namespace {

// Fully transparent: counts as white paper.
RasterizedPdfPage tsplWhitePage(int w, int h)
{
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(Qt::transparent);
  return TsplCommands::pageOf(img);
}

// Starts from opaque white, so the dots that paint sets are the sole candidates for ink.
RasterizedPdfPage tsplPage(int w, int h, const std::function<void(QImage&)>& paint)
{
  QImage img(w, h, QImage::Format_RGBA8888);
  img.fill(Qt::white);
  paint(img);
  return TsplCommands::pageOf(img);
}

QByteArray tsplRaster(const QByteArray& bitmap)
{
  // "BITMAP x,y,bytes,rows,0," then the raster, then CR LF.
  qsizetype at = 0;
  // Only the five commas of the header are counted, because a raster byte may itself be a comma.
  // For "BITMAP 0,0,6,2,0," the raster starts at offset 17, and the final 2 taken off are the CR
  // LF.
  for (int commas = 0; commas < 5; ++commas) at = bitmap.indexOf(',', at) + 1;
  return bitmap.mid(at, bitmap.size() - at - 2);
}

TEST(TsplCommandsTest, SetupAndCalibrationLines)
{
  EXPECT_EQ(TsplCommands::setup(LabelTemplate::gap40x30, PrinterPaperSize::mm58, false),
            QByteArray("\r\nSIZE 40 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 1,0\r\nREFERENCE 0,0\r\n"));
  EXPECT_EQ(TsplCommands::setup(LabelTemplate::roll80, PrinterPaperSize::mm80, true),
            QByteArray("\r\nSIZE 72 mm,46 mm\r\nGAP 0 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\n"));
  // A 50 mm label goes out as 48 mm wide on 58 mm paper. Calibration is the set-up followed by
  // GAPDETECT, so the size and gap are known before the printer measures.
  EXPECT_EQ(TsplCommands::calibrate(LabelTemplate::gap50x30, PrinterPaperSize::mm58, false),
            QByteArray("\r\nSIZE 48 mm,30 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 1,0\r\nREFERENCE 0,0\r\nGAPDETECT\r\n"));
  EXPECT_EQ(TsplCommands::calibrate(LabelTemplate::roll58, PrinterPaperSize::mm80, false),
            TsplCommands::setup(LabelTemplate::roll58, PrinterPaperSize::mm80, false))
      << "a roll has no gap to measure";
  EXPECT_EQ(TsplCommands::mm(37.5), QStringLiteral("37.5"));
  // Zero copies are raised to one.
  EXPECT_EQ(TsplCommands::printCopies(0), QByteArray("PRINT 1,1\r\n"));
  EXPECT_EQ(TsplCommands::printCopies(20), QByteArray("PRINT 1,20\r\n"));
}

TEST(TsplCommandsTest, RasterBitsInkAndPadding)
{
  // Transparent counts as white: every bit stays 1.
  const QByteArray blank = TsplCommands::bitmap(tsplWhitePage(16, 2), 2, 16);
  EXPECT_EQ(blank, QByteArray("BITMAP 0,0,2,2,0,") + QByteArray(4, char(0xFF)) + "\r\n");

  // 44 dots: 6 bytes a row, the last 4 bits padding. Black at (0,0); black at
  // half alpha (luminance 128) at (43,1); a light grey (150) prints nothing.
  const RasterizedPdfPage page = tsplPage(44, 2, [](QImage& img) {
    img.setPixelColor(0, 0, QColor(0, 0, 0));
    img.setPixelColor(43, 1, QColor(0, 0, 0, 128));
    img.setPixelColor(8, 1, QColor(150, 150, 150));
  });
  const QByteArray bm = TsplCommands::bitmap(page, 2, 44);
  EXPECT_TRUE(bm.startsWith("BITMAP 0,0,6,2,0,"));
  // A cleared bit prints, and the highest bit is the leftmost dot. Dot 0 of row 0 turns ff into
  // 7f. Dot 43 of row 1 is bit 3 of byte 5 (43 - 40), so that byte becomes ef, with its four
  // padding bits still 1. The grey at dot 8 leaves byte 1 at ff.
  EXPECT_EQ(tsplRaster(bm), QByteArray::fromHex("7fffffffffff" "ffffffffffef"));

  // Columns are centred: width 8 of a 12-dot page starts at x 2; rows from srcY.
  const RasterizedPdfPage wide = tsplPage(12, 4, [](QImage& img) { img.setPixelColor(2, 3, Qt::black); });
  // One row, 8 dots wide, is read from page row 3 and placed at label row 7. The black dot at x 2
  // lands in the first column because (12 - 8) / 2 = 2, which gives 7f.
  const QByteArray band = TsplCommands::bitmap(wide, 1, 8, 3, 7);
  EXPECT_EQ(band, QByteArray("BITMAP 0,7,1,1,0,\x7f\r\n"));
  // Rows beyond the page are clamped to what is there.
  EXPECT_TRUE(TsplCommands::bitmap(wide, 99, 8, 2).startsWith("BITMAP 0,0,1,2,0,"));
}

TEST(TsplCommandsTest, ResolutionFromTheModelName)
{
  // A model that is named but has no 300 dpi mark gives 203, while a blank or absent name gives no
  // value, so the caller can tell a known resolution from an unknown one.
  const std::pair<std::optional<QString>, std::optional<int>> cases[] = {
      {QStringLiteral("TE310"), 300},          {QStringLiteral("TTP-344M Pro"), 300},
      {QStringLiteral("Label 300 DPI"), 300},  {QStringLiteral("TSC TE210"), 203},
      {QStringLiteral("  "), std::nullopt},    {std::nullopt, std::nullopt},
  };
  for (const auto& [model, dpi] : cases) EXPECT_EQ(TsplCommands::dpiFromModel(model), dpi) << model.value_or("-").toStdString();
}

TEST(TsplCommandsTest, ModuleCountsComeFromTheGenerator)
{
  // EAN-13 is 3 + 42 + 5 + 42 + 3 = 95 modules, so the quiet zones at the sides are not counted.
  EXPECT_EQ(TsplCommands::moduleCount(QStringLiteral("4006381333931")), 95);
  const int code128 = TsplCommands::moduleCount(QStringLiteral("ABC-123"));
  EXPECT_GT(code128, 60);
  EXPECT_EQ((code128 - 2) % 11, 0) << "Code 128 symbols are 11 modules a character plus the 2 of the stop bar";
}

// The SKU differs from the barcode so that a test can see which of the two a QR code carries.
LabelItem tsplItem(const QString& code)
{
  LabelItem item;
  item.productId = QStringLiteral("p");
  item.baseNameAr = QStringLiteral("قهوة");
  item.baseNameEn = QStringLiteral("Coffee");
  item.basePrice = Decimal(15);
  item.barcode = code;
  item.sku = QStringLiteral("A-1");
  return item;
}

TEST(TsplHybridTest, GeometryOfAFullGapLabel)
{
  // The fourth flag asks for the bars and the fifth for the QR code; the last value picks what the
  // QR code holds.
  const LabelContent all{true, true, true, true, false, true, LabelQrSource::barcode};
  const std::optional<LabelHybridLayout> l = LabelHybridLayout::of(
      all, 8, PrinterPaperSize::mm80, tsplItem(QStringLiteral("4006381333931")), QStringLiteral("Shop"),
      LabelTemplate::gap40x30);
  ASSERT_TRUE(l);
  EXPECT_NEAR(l->textHeightMm, 8.8, 1e-9);
  EXPECT_NEAR(l->priceTopMm, 24.3, 1e-9);
  EXPECT_NEAR(l->barcodeHeightMm, 13.4 - 2.6, 1e-9) << "the code zone is 13.4 mm";
  EXPECT_EQ(l->barcodeModuleDots, 2);
  EXPECT_EQ(l->barcodeType, QStringLiteral("EAN13"));
  EXPECT_EQ(l->barcodeData, QStringLiteral("400638133393")) << "the printer adds the check digit";

  const QByteArray body = TsplCommands::hybrid(tsplWhitePage(576, 240), *l, 8, true, 240, 320);
  // The label is 40 x 30 mm at 8 dots/mm, so 320 x 240 dots and 40 bytes a row. The page is sent
  // in two bands, rows 0 to 85 and 193 to 239, and the printer draws the bars in the space between
  // them. The bars are 95 x 2 = 190 dots wide and start at (320 - 190) / 2 = 65; their height is
  // 10.8 mm x 8, cut to 86 dots.
  QByteArray expected = QByteArray("BITMAP 0,0,40,86,0,") + QByteArray(40 * 86, char(0xFF)) + "\r\n";
  expected += QByteArray("BITMAP 0,193,40,47,0,") + QByteArray(40 * 47, char(0xFF)) + "\r\n";
  expected += "BARCODE 65,86,\"EAN13\",86,2,0,2,2,\"400638133393\"\r\n";
  EXPECT_EQ(body, expected);
}

TEST(TsplHybridTest, BarcodeBesideQrAndTheZoneCapOnRolls)
{
  const LabelContent codes{false, false, false, true, true, false, LabelQrSource::sku};
  const std::optional<LabelHybridLayout> l = LabelHybridLayout::of(
      codes, 8, PrinterPaperSize::mm80, tsplItem(QStringLiteral("4006381333931")), {}, LabelTemplate::gap40x30);
  ASSERT_TRUE(l);
  // With no text there is nothing to rasterize, so the body has no BITMAP at all. Sharing the
  // width with the QR code brings the bars down to 1 dot a module, against 2 when they stand alone
  // on this label. The bars still carry the barcode while the QR code carries the SKU.
  EXPECT_EQ(TsplCommands::hybrid(tsplWhitePage(576, 240), *l, 8, true, 240, 320),
            QByteArray("BARCODE 174,50,\"EAN13\",120,2,0,1,1,\"400638133393\"\r\n"
                       "QRCODE 16,68,M,5,A,0,\"A-1\"\r\n"));

  const LabelContent barOnly{false, false, false, true, false, false, LabelQrSource::barcode};
  const std::optional<LabelHybridLayout> roll = LabelHybridLayout::of(
      barOnly, 8, PrinterPaperSize::mm58, tsplItem(QStringLiteral("4006381333931")), {}, LabelTemplate::roll58);
  ASSERT_TRUE(roll);
  // 2.6 mm of the code zone is not bar height, here as on the gap label: 14 - 2.6 = 11.4 mm. The
  // price then starts at 1.9 + 14 + 0.2 = 16.1 mm.
  EXPECT_NEAR(roll->barcodeHeightMm, 14 - 2.6, 1e-9) << "on a roll the zone is capped at 14 mm";
  EXPECT_NEAR(roll->priceTopMm, 1.9 + 14 + 0.2, 1e-9);

  // 95 modules on 37 mm: 2 dots a module at 8 dots/mm, 4 at 12.
  const std::optional<LabelHybridLayout> fine = LabelHybridLayout::of(
      barOnly, 12, PrinterPaperSize::mm80, tsplItem(QStringLiteral("4006381333931")), {}, LabelTemplate::gap40x30);
  ASSERT_TRUE(fine);
  EXPECT_EQ(fine->barcodeModuleDots, 4);
}

TEST(TsplHybridTest, CodesTheCommandLineCannotCarryGiveAFullBitmap)
{
  const LabelContent bar{true, false, true, true, false, false, LabelQrSource::barcode};
  const LabelContent qrOnly{false, false, false, false, true, false, LabelQrSource::barcode};
  // An empty result means that no hybrid layout exists for this content and code.
  const auto of = [](const LabelContent& c, const QString& code) {
    return LabelHybridLayout::of(c, 8, PrinterPaperSize::mm80, tsplItem(code), {}, LabelTemplate::gap40x30);
  };
  // A double quote would end the quoted data of the command early. Arabic letters and control
  // characters such as a tab are refused too, while the printable ASCII signs in "A! B#~" pass.
  EXPECT_FALSE(of(bar, QStringLiteral("AB\"C")));
  EXPECT_FALSE(of(bar, QStringLiteral("كود")));
  EXPECT_FALSE(of(bar, QStringLiteral("A\tB")));
  EXPECT_TRUE(of(bar, QStringLiteral("A! B#~")));
  // 666 is the last length accepted and 667 the first refused, so the two lines pin the limit from
  // both sides.
  EXPECT_TRUE(of(qrOnly, QString(666, QLatin1Char('x'))));
  EXPECT_FALSE(of(qrOnly, QString(667, QLatin1Char('x')))) << "beyond QR version 20 at level M";
  const LabelContent nothing{true, true, true, false, false, false, LabelQrSource::barcode};
  EXPECT_FALSE(of(nothing, QStringLiteral("123"))) << "no code for the printer to draw";
}

}  // namespace
}  // namespace vel
