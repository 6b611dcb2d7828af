// What a scanned code says (GS1 element strings, bracketed and link forms),
// the keyboard-wedge scanner's key timing, signed product links, the
// store's scanner settings, and weight and price labels.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/scale/scale_label.h"
#include "core/scanner/hid_barcode_scanner.h"
#include "core/scanner/product_qr.h"
#include "core/scanner/scan_payload.h"
#include "core/scanner/scanner_settings.h"
#include "core/time/clock.h"

namespace {

const QChar kGs(0x1D);

TEST(ScanPayloadTest, CandidatesGtinBatchAndExpiry)
{
  const struct {
    QString code;
    QStringList candidates;
    std::optional<QString> batch;
    std::optional<QDate> expiry;
    bool link;
  } cases[] = {
      {"6281000000011", {"6281000000011"}, {}, {}, false},
      {QString("]C1") + kGs + "0100012345678905" + "17270215" + "10AB12" + kGs + "21X",
       {"0100012345678905" "17270215" "10AB12" "21X", "00012345678905", "0012345678905", "012345678905"},
       "AB12", QDate(2027, 2, 15), false},
      {"(01)06281000000028(17)261200(10)L7", {"(01)06281000000028(17)261200(10)L7", "06281000000028", "6281000000028"},
       "L7", QDate(2026, 12, 31), false},
      {"https://id.example.com/01/06281000000028/10/B%201?17=280101",
       {"https://id.example.com/01/06281000000028/10/B%201?17=280101", "06281000000028", "6281000000028"}, "B 1",
       QDate(2028, 1, 1), true},
      {"https://shop.example.com/p/ABC-9", {"https://shop.example.com/p/ABC-9", "ABC-9"}, {}, {}, true},
      // A leading 01 without 14 digits after it is a plain code.
      {"0123", {"0123"}, {}, {}, false},
  };
  for (const auto& c : cases) {
    const vel::ScanPayload p = vel::ScanPayload::parse(c.code);
    EXPECT_EQ(p.candidates, c.candidates) << c.code.toStdString();
    EXPECT_EQ(p.batch, c.batch) << c.code.toStdString();
    EXPECT_EQ(p.expiry, c.expiry) << c.code.toStdString();
    EXPECT_EQ(p.isLink, c.link) << c.code.toStdString();
  }
  EXPECT_EQ(vel::ScanPayload::parse(QString(28, 'a')).display(), QString(28, 'a'));
  EXPECT_EQ(vel::ScanPayload::parse(QString(29, 'a')).display(), QString(25, 'a') + QChar(0x2026));
}

TEST(HidBarcodeScannerTest, AFastBurstEndedByEnterIsAScan)
{
  vel::FakeClock clock;
  vel::HidBarcodeScanner scanner;
  QSignalSpy scans(&scanner, &vel::HidBarcodeScanner::scanned);
  QSignalSpy rejects(&scanner, &vel::HidBarcodeScanner::rejected);
  const auto burst = [&](const QString& text, qint64 gapMs) {
    for (QChar c : text) {
      EXPECT_FALSE(scanner.feedKey(Qt::Key_A, QString(c)));
      clock.advance(gapMs);
    }
    return scanner.feedKey(Qt::Key_Return, "\r");
  };
  EXPECT_TRUE(burst("6281000000011", 10));
  ASSERT_EQ(scans.size(), 1);
  EXPECT_EQ(scans[0][0].toString(), "6281000000011");

  // Typed by hand (slower than a burst), or too short: the Enter is not claimed.
  EXPECT_FALSE(burst("1234", 120));
  EXPECT_FALSE(burst("12", 5));
  // A pause restarts the burst: only the keys after it count.
  for (QChar c : QString("999")) scanner.feedKey(Qt::Key_9, QString(c));
  clock.advance(500);
  EXPECT_TRUE(burst("4711", 5));
  EXPECT_EQ(scans.last()[0].toString(), "4711");

  // Over-long: rejected, and the Enter still claimed.
  EXPECT_TRUE(burst(QString(vel::HidBarcodeScanner::kMaxLength + 1, '7'), 1));
  EXPECT_EQ(rejects.size(), 1);
  EXPECT_EQ(scans.size(), 2);

  // Capture off (a dialog that takes a code): nothing claimed or reported,
  // and back on afterwards.
  {
    vel::ScanCaptureOff off(&scanner);
    EXPECT_FALSE(burst("6281000000011", 5));
  }
  EXPECT_TRUE(scanner.capture());
  EXPECT_EQ(scans.size(), 2);
  EXPECT_TRUE(burst("6281000000011", 5));
}

TEST(ProductQrTest, OnlyPrLinksCarryAToken)
{
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("https://store.example.com/pr/tok123"), "tok123");
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("velmora://pr/tok9"), "tok9");
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("https://store.example.com/p/tok123"), std::nullopt);
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("https://store.example.com/pr/"), std::nullopt);
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("6281000000011"), std::nullopt);
}

TEST(ScannerSettingsTest, MissingFlagsAreOnAndSymbologiesBlockByType)
{
  const auto all = vel::ScannerSettings::fromJson(nlohmann::ordered_json::object());
  EXPECT_TRUE(all.enabled && all.autoAddToCart && all.beepOnScan);
  const auto s = vel::ScannerSettings::fromJson(
      {{"auto_add_to_cart", false}, {"beep_on_scan", "0"}, {"symbologies", {{"ean13", false}, {"qr", true}}}});
  EXPECT_TRUE(s.enabled);
  EXPECT_FALSE(s.autoAddToCart);
  EXPECT_FALSE(s.beepOnScan);
  EXPECT_EQ(s.blockedSymbology("6281000000011"), "ean13");
  EXPECT_EQ(s.blockedSymbology("012345678905"), std::nullopt);
  EXPECT_EQ(s.blockedSymbology("https://x.example/pr/1"), std::nullopt);
}

TEST(ScaleLabelParseTest, LayoutPrefixValueAndCheckDigit)
{
  const auto& layout = vel::ScaleLabel::defaultLayout();
  const QString first12 = "200004201250";
  const QString code = first12 + QString::number(vel::ScaleLabel::ean13CheckDigit(first12));
  const auto label = vel::ScaleLabel::parse(code, layout);
  ASSERT_TRUE(label);
  EXPECT_EQ(label->itemRef, "00042");
  EXPECT_EQ(label->valueType, "weight");
  EXPECT_DOUBLE_EQ(label->value, 1.25);
  EXPECT_TRUE(label->checkDigitValid);
  QString wrong = code;
  wrong[12] = QChar('0' + (code[12].unicode() - '0' + 5) % 10);
  EXPECT_FALSE(vel::ScaleLabel::parse(wrong, layout)->checkDigitValid);
  EXPECT_FALSE(vel::ScaleLabel::parse("6281000000011", layout));   // not a label prefix
  EXPECT_FALSE(vel::ScaleLabel::parse("20000420125", layout));     // 12 digits
  EXPECT_FALSE(vel::ScaleLabel::parse("20000420125A", layout));
  EXPECT_EQ(vel::ScaleLabel::ean13CheckDigit("400638133393"), 1);  // 4006381333931
}

}  // namespace
