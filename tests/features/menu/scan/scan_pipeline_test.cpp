// The scan pipeline over a stand-in pane and till: the duplicate drop on
// the project's clock, the queue behind a slow lookup, the order codes are
// resolved in, scale labels priced on the till, the quantity of a scan, the
// pharmacy expiry and batch, and what each lookup failure tells the cashier.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/pharmacy/data/pharmacy_repo.h"
#include "scan_doubles.h"
#include "test_support.h"

namespace {

// The till's sounds, counting the navigation clicks they were asked to play.
struct ScanPipelineClick final : vel::NavClickSound {
  int played = 0;
  void playClick() override { ++played; }
};

class ScanPipelineTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    ports.index.insert("6281000000011", stest::product("1", "Espresso", "9.00"));
  }
  vel::FakeClock clock;
  stest::FakeScanHost host;
  stest::FakeScanPorts ports;
  ScanPipelineClick click;
  vel::NavFeedback feedback{prefs, click};
  vel::ScanPipeline pipe{host, ports, &feedback};
};

// A found product clicks through the till's feedback; a pipeline given none
// adds it all the same.
TEST_F(ScanPipelineTest, AFoundProductTicksTheTillsFeedback)
{
  pipe.scan("6281000000011");
  vtest::drainEvents();
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_EQ(click.played, 1);
  clock.advance(10'000);
  vel::ScanPipeline bare{host, ports, nullptr};
  bare.scan("6281000000011");
  vtest::drainEvents();
  EXPECT_EQ(host.lines.size(), 2u);
  EXPECT_EQ(click.played, 1);
}

TEST_F(ScanPipelineTest, TheSameCodeWithin400MsIsDroppedAndAt400Added)
{
  const struct {
    qint64 afterMs;
    size_t lines;
  } cases[] = {{399, 1}, {400, 2}};
  for (const auto& c : cases) {
    host.lines.clear();
    clock.advance(10'000);
    pipe.scan("6281000000011");
    clock.advance(c.afterMs);
    pipe.scan("6281000000011");
    vtest::drainEvents();
    EXPECT_EQ(host.lines.size(), c.lines) << c.afterMs << " ms";
    EXPECT_TRUE(host.warnings.isEmpty());
  }
  // Another code at once is not a duplicate.
  host.lines.clear();
  ports.index.insert("6281000000028", stest::product("2", "Cappuccino", "14.50"));
  pipe.scan("6281000000011");
  pipe.scan("6281000000028");
  EXPECT_EQ(host.lines.size(), 1u);  // the first again within 400 ms of the last round is dropped
  EXPECT_EQ(host.lines.back().productId, "2");
}

TEST_F(ScanPipelineTest, ThirtyCodesWaitBehindASlowLookupAndTheThirtyFirstMisses)
{
  ports.holdLookups = true;
  for (int i = 0; i < 32; ++i) ports.backend.insert(QString("99%1").arg(i, 3, 10, QChar('0')), stest::product(qPrintable(QString::number(100 + i)), "P", "1"));
  pipe.scan("99000");
  ASSERT_TRUE(vtest::waitUntil([&] { return pipe.slowScan(); }));
  for (int i = 1; i <= 31; ++i) pipe.scan(QString("99%1").arg(i, 3, 10, QChar('0')));
  EXPECT_EQ(pipe.queued(), 30);
  EXPECT_EQ(ports.misses, 1);
  EXPECT_EQ(ports.asked, QStringList{"99000"});

  ports.holdLookups = false;
  emit ports.release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return host.lines.size() == 31u; }));
  EXPECT_FALSE(pipe.slowScan());
  EXPECT_EQ(pipe.queued(), 0);
  // In arrival order; the dropped 31st never asked.
  ASSERT_EQ(ports.asked.size(), 31);
  for (int i = 0; i <= 30; ++i) EXPECT_EQ(ports.asked[i], QString("99%1").arg(i, 3, 10, QChar('0')));
  EXPECT_EQ(host.lines.back().productId, "130");
  EXPECT_EQ(ports.misses, 1);
  EXPECT_EQ(ports.hits, 31);
}

TEST_F(ScanPipelineTest, WhatIsNotResolvedAtOnce)
{
  // Off the sale page, or a scanner switched off: ignored without a word.
  host.shown = false;
  pipe.scan("6281000000011");
  host.shown = true;
  ports.scanner_settings.enabled = false;
  clock.advance(1000);
  pipe.scan("6281000000011");
  EXPECT_TRUE(host.lines.empty());
  EXPECT_TRUE(host.warnings.isEmpty());
  EXPECT_EQ(ports.misses, 0);
  ports.scanner_settings.enabled = true;

  // The search field has the focus: the code is searched for, nothing added.
  host.focused = true;
  clock.advance(1000);
  pipe.scan("  6281000000011 ");
  EXPECT_EQ(host.searches, QStringList{"6281000000011"});
  EXPECT_TRUE(host.lines.empty());
  host.focused = false;

  // A type the store switched off (a code of that type: its check digit
  // right).
  ports.scanner_settings.symbologies = QHash<QString, bool>{{"ean13", false}};
  ports.index.insert("4006381333931", stest::product("9", "Blocked", "1"));
  clock.advance(1000);
  pipe.scan("4006381333931");
  EXPECT_TRUE(host.lines.empty());
  ASSERT_EQ(host.warnings.size(), 1);
  EXPECT_EQ(host.warnings[0], "This code type is turned off in scanner settings");
  EXPECT_EQ(ports.misses, 1);
}

TEST_F(ScanPipelineTest, AGs1CodeMissingFromTheIndexAsksTheBackEndByItsGtinForms)
{
  const QString gs1 = QString("]C1010628100000002817261231") + QChar(0x1D) + "10LOT7";
  pipe.scan(gs1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !ports.quickAdds.isEmpty(); }));
  EXPECT_EQ(ports.asked, (QStringList{"06281000000028", "6281000000028"}));
  EXPECT_EQ(ports.quickAdds, QStringList{"06281000000028"});
  EXPECT_EQ(ports.misses, 1);
  EXPECT_FALSE(pipe.slowScan());

  // A plain code goes to the back end as it is; found, it is added and the
  // index synced.
  ports.backend.insert("ABC-1", stest::product("9", "Tea", "5"));
  pipe.scan("ABC-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return host.lines.size() == 1u; }));
  EXPECT_EQ(ports.asked.back(), "ABC-1");
  EXPECT_EQ(ports.syncs, 1);
}

TEST_F(ScanPipelineTest, ASignedProductCodeIsResolvedFirst)
{
  const QString link = "https://store.example.com/pr/tok1";
  ports.index.insert(link, stest::product("8", "Not this", "1"));
  using Outcome = vel::ProductQrOutcome;
  const struct {
    vel::ProductQrResult result;
    const char* warning;  // empty: added
  } cases[] = {
      {{Outcome::offline, {}}, "No internet — this code is not on this device"},
      {{Outcome::notFound, {}}, "This code is not one of our products: https://store.example.com\u2026"},
      {{Outcome::product, QString("77")}, "This code is not one of our products: https://store.example.com\u2026"},
      {{Outcome::product, QString("5")}, ""},
  };
  ports.byIdAfterSync.insert("5", stest::product("5", "Honey", "30"));
  for (const auto& c : cases) {
    host.warnings.clear();
    ports.qr = c.result;
    clock.advance(1000);
    pipe.scan(link);
    ASSERT_TRUE(vtest::waitUntil([&] { return !pipe.slowScan(); }));
    if (QString(c.warning).isEmpty()) {
      ASSERT_EQ(host.lines.size(), 1u);
      EXPECT_EQ(host.lines[0].productId, "5");  // the token's product, not the index's match of the link
      EXPECT_TRUE(host.warnings.isEmpty());
    } else {
      EXPECT_TRUE(host.lines.empty());
      ASSERT_EQ(host.warnings.size(), 1);
      EXPECT_EQ(host.warnings[0], c.warning);
    }
  }
  EXPECT_EQ(ports.qrAsked.size(), 4);
  EXPECT_TRUE(ports.asked.isEmpty());  // never the barcode lookup
}

TEST_F(ScanPipelineTest, LookupFailuresTellTheCashier)
{
  const struct {
    std::function<void(const QString&)> raise;
    const char* warning;  // empty: the quick add is offered
  } cases[] = {
      {[](const QString&) { throw vel::ProductNotSoldInPosException(); }, "*"},
      {[](const QString&) { throw vel::InvalidScaleBarcodeException("scale_label_zero", "00042"); },
       "This label reads zero. Print it again from the scale."},
      {[](const QString&) { throw vel::BarcodeLookupOfflineException(); }, ""},
      {[](const QString&) { throw std::runtime_error("boom"); }, "Lookup failed"},
  };
  int n = 0;
  for (const auto& c : cases) {
    host.warnings.clear();
    ports.quickAdds.clear();
    ports.backendThrows = c.raise;
    const QString code = QString("X%1").arg(n++);
    pipe.scan(code);
    ASSERT_TRUE(vtest::waitUntil([&] { return !pipe.slowScan() && (!host.warnings.isEmpty() || !ports.quickAdds.isEmpty()); }));
    if (QString(c.warning).isEmpty()) {
      EXPECT_EQ(ports.quickAdds, QStringList{code});
      EXPECT_TRUE(host.warnings.isEmpty());
    } else {
      ASSERT_EQ(host.warnings.size(), 1);
      if (QString(c.warning) != "*") { EXPECT_EQ(host.warnings[0], c.warning); }
      EXPECT_TRUE(ports.quickAdds.isEmpty());
    }
  }
  EXPECT_TRUE(host.lines.empty());
}

class ScaleLabelScanTest : public ScanPipelineTest {
 protected:
  void SetUp() override
  {
    ScanPipelineTest::SetUp();
    ports.profile.scaleEnabled = true;
    ports.profile.weightStep = vel::Decimal::parse("0.005");
  }
};

TEST_F(ScaleLabelScanTest, WeightAndPriceLabelsArePricedOnTheTill)
{
  ports.scaleRefs.insert("42", stest::product("4", "Dates", "20", {{"price_unit", "kg"}, {"sell_by", "weight"}}));
  ports.scaleRefs.insert("43", stest::product("5", "Saffron", "3", {{"price_unit", "g"}, {"sell_by", "weight"}}));
  ports.scaleRefs.insert("44", stest::product("6", "Free", "0", {{"sell_by", "weight"}}));
  const struct {
    QString first12;
    const char* price;     // empty: refused
    const char* weight;    // in the price unit
    const char* warning;
  } cases[] = {
      {"200004200750", "15.0", "0.75", ""},        // 0.750 kg at 20 per kg
      {"200004300250", "750.0", "250", ""},        // 0.250 kg of a per-gram product: 250 g
      {"200004200000", "", "", "This label reads zero. Print it again from the scale."},
  };
  for (const auto& c : cases) {
    host.lines.clear();
    host.warnings.clear();
    clock.advance(1000);
    pipe.scan(stest::labelCode(c.first12));
    if (QString(c.price).isEmpty()) {
      EXPECT_TRUE(host.lines.empty()) << c.first12.toStdString();
      ASSERT_EQ(host.warnings.size(), 1);
      EXPECT_EQ(host.warnings[0], c.warning);
      continue;
    }
    ASSERT_EQ(host.lines.size(), 1u) << c.first12.toStdString();
    EXPECT_EQ(host.lines[0].price, c.price);
    ASSERT_TRUE(host.lines[0].weight);
    EXPECT_EQ(*host.lines[0].weight, *vel::Decimal::parse(c.weight));
  }

  // A wrong check digit, whatever the value.
  host.warnings.clear();
  QString bad = stest::labelCode("200004200750");
  bad[12] = QChar('0' + (bad[12].unicode() - '0' + 1) % 10);
  pipe.scan(bad);
  ASSERT_EQ(host.warnings.size(), 1);
  EXPECT_EQ(host.warnings[0], "Invalid scale barcode");

  // A price label on a product priced 0 is refused.
  ports.profile.variableMeasureBarcode = stest::Json{{"prefixes", {"21"}}, {"prefix_digits", 2}, {"item_ref_digits", 5},
                                              {"value_type", "price"}, {"value_digits", 5}, {"decimals", 2}};
  host.warnings.clear();
  host.lines.clear();
  pipe.scan(stest::labelCode("210004401500"));
  ASSERT_EQ(host.warnings.size(), 1);
  EXPECT_EQ(host.warnings[0], "This item has no unit price. Set its price, then scan again.");
  // A price label charges what it says: 15.00 of dates at 20 per kg.
  pipe.scan(stest::labelCode("210004201500"));
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_EQ(host.lines[0].price, "15.0");
  EXPECT_EQ(*host.lines[0].weight, *vel::Decimal::parse("0.75"));
}

TEST_F(ScanPipelineTest, AScannedQuantityIsOneLineOrTheDialogAsks)
{
  host.quantity = 3;
  pipe.scan("6281000000011");
  ASSERT_EQ(host.lines.size(), 1u);
  EXPECT_EQ(host.lines[0].quantity, 3);
  EXPECT_EQ(host.lines[0].price, "27.0");
  EXPECT_FALSE(ports.quantityAsked);

  // Auto-add off: the dialog opens at the quantity with the scanner off,
  // and puts it back on after.
  ports.scanner_settings.autoAddToCart = false;
  const struct {
    std::optional<int> answer;
    size_t lines;
  } cases[] = {{std::nullopt, 1}, {5, 2}};
  for (const auto& c : cases) {
    host.quantity = 3;
    ports.quantityAnswer = c.answer;
    clock.advance(1000);
    pipe.scan("6281000000011");
    vtest::drainEvents();
    EXPECT_EQ(ports.quantityAsked, 3);
    EXPECT_FALSE(ports.captureDuringDialog);
    EXPECT_TRUE(ports.wedge.enabled());
    EXPECT_EQ(host.lines.size(), c.lines);
  }
  EXPECT_EQ(host.lines.back().quantity, 5);
}

TEST_F(ScanPipelineTest, PharmacyScansCarryTheirOwnBatchAndExpiry)
{
  ports.pharmacyStore = true;
  ports.index.insert("06281000000035", stest::product("3", "Tablets", "12", {{"requires_prescription", true}}));
  const QDate today = QDate::currentDate();
  const auto gs1 = [](const QDate& expiry, const char* batch) {
    return QString("0106281000000035") + "17" + expiry.toString("yyMMdd") + "10" + batch;
  };
  // An expired box: nothing added, the cashier told with the date.
  pipe.scan(gs1(today.addDays(-1), "OLD"));
  EXPECT_TRUE(host.lines.empty());
  ASSERT_EQ(host.warnings.size(), 1);
  EXPECT_TRUE(host.warnings[0].startsWith("This box expired (")) << host.warnings[0].toStdString();
  EXPECT_TRUE(ports.pharmacyAdds.empty());

  // A good box: the check gets this scan's batch.
  pipe.scan(gs1(today.addDays(30), "LOT9"));
  ASSERT_EQ(host.lines.size(), 1u);
  ASSERT_EQ(ports.pharmacyAdds.size(), 1u);
  EXPECT_EQ(ports.pharmacyAdds[0].batch, "LOT9");
  EXPECT_EQ(ports.pharmacyAdds[0].expiry, today.addDays(30));
  EXPECT_TRUE(ports.pharmacyAdds[0].prescription);
  EXPECT_TRUE(ports.pharmacyAdds[0].mark.empty());

  // The lookup dialog's add later carries no batch of that scan.
  ports.lookupAnswer = stest::product("3", "Tablets", "12");
  pipe.barcodeLookup();
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.pharmacyAdds.size() == 2u; }));
  EXPECT_EQ(ports.pharmacyAdds[1].batch, std::nullopt);
  EXPECT_EQ(ports.pharmacyAdds[1].expiry, std::nullopt);
  ASSERT_EQ(ports.pharmacyAdds[1].mark.size(), 1u);
  EXPECT_EQ(ports.pharmacyAdds[1].mark[0], std::make_pair(QString("3"), qint64(1)));

  // A miss from the dialog offers the quick add for its code.
  ports.lookupAnswer = stest::Json{{"__barcode_miss", "777"}};
  pipe.barcodeLookup();
  ASSERT_TRUE(vtest::waitUntil([&] { return ports.quickAdds == QStringList{"777"}; }));
}

}  // namespace
