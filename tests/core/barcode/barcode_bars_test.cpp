#include "core/barcode/barcode_bars.h"

#include <gtest/gtest.h>

namespace {

using vel::BarcodeBars;
using vel::BarcodeEncoder;
using vel::BarcodeSymbology;

QString patternOf(const BarcodeBars& bars)
{
  QString out;
  for (bool dark : bars.modules) out += dark ? QLatin1Char('1') : QLatin1Char('0');
  return out;
}

TEST(BarcodeBarsTest, Ean13IsNinetyFiveModulesWithItsGuards)
{
  const BarcodeBars bars = BarcodeEncoder::encode(BarcodeSymbology::ean13, QStringLiteral("4006381333931"));
  ASSERT_EQ(bars.moduleCount(), 95);
  const QString p = patternOf(bars);
  EXPECT_TRUE(p.startsWith(QLatin1String("101")));
  EXPECT_EQ(p.mid(45, 5), QLatin1String("01010"));  // the centre guard
  EXPECT_TRUE(p.endsWith(QLatin1String("101")));
  // Twelve digits get their check digit: the same symbol.
  EXPECT_EQ(BarcodeEncoder::encode(BarcodeSymbology::ean13, QStringLiteral("400638133393")).modules, bars.modules);
  const QVector<int> runs = bars.runs();
  EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), 1);
}

TEST(BarcodeBarsTest, RefusedCodesGiveNoBars)
{
  struct Case {
    BarcodeSymbology symbology;
    const char* code;
  };
  const Case cases[] = {
      {BarcodeSymbology::ean13, "4006381333932"},  // wrong check digit
      {BarcodeSymbology::ean13, "12345678"},       // an EAN-8 is no sticker EAN-13
      {BarcodeSymbology::ean13, "40063813339a1"},
      {BarcodeSymbology::ean13, ""},
      {BarcodeSymbology::code128, ""},
  };
  for (const Case& c : cases)
    EXPECT_TRUE(BarcodeEncoder::encode(c.symbology, QString::fromUtf8(c.code)).isEmpty()) << c.code;
}

TEST(BarcodeBarsTest, Code128EndsOnItsStopPatternAndRendersWholeModules)
{
  const BarcodeBars bars = BarcodeEncoder::encode(BarcodeSymbology::code128, QStringLiteral("SKU-42"));
  ASSERT_FALSE(bars.isEmpty());
  // Start, six characters, check and the 13-module stop: 11 modules each but the stop.
  EXPECT_EQ(bars.moduleCount(), 11 * 8 + 13);
  EXPECT_TRUE(patternOf(bars).endsWith(QLatin1String("1100011101011")));
  const QImage img = BarcodeEncoder::render(bars, 2, 10, 10);
  ASSERT_EQ(img.width(), (bars.moduleCount() + 20) * 2);
  EXPECT_EQ(img.pixelColor(19, 5), QColor(Qt::white));
  EXPECT_EQ(img.pixelColor(20, 5), QColor(Qt::black));
  EXPECT_TRUE(BarcodeEncoder::render({}, 2, 10).isNull());
}

}  // namespace
