// The sale menu pane hands its scans to the pipeline: the quantity typed as
// digits and "*" (or a "5*" search) goes with the next scanned product as
// one line, and the window's keyboard-wedge burst reaches the pipeline.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/session/pos_display_defaults.h"
#include "core/time/clock.h"
#include "features/menu/presentation/menu_pane_model.h"
#include "scan_doubles.h"
#include "test_support.h"

namespace {

struct ScanPaneFacts final : vel::MenuCatalogFacts {
  bool largeActive() const override { return false; }
  std::optional<bool> largeTier() const override { return false; }
};

class ScanPaneTill final : public vel::SalePanePorts {
 public:
  // Its view preferences keep their settings in `store`, the test's.
  explicit ScanPaneTill(vel::CacheHelper& store)
      : displayDefaults{store}, prefs{store, std::make_shared<ScanPaneFacts>(), displayDefaults}
  {
  }
  std::vector<vel::SelectOrderProductModel> lines;
  vel::PosDisplayDefaults displayDefaults;
  vel::MenuViewPrefs prefs;
  stest::FakeScanPorts ports;
  vel::MenuCatalogState catalogState() const override { return vel::MenuCatalogState::success; }
  std::vector<vel::SelectOrderProductModel> cartLines() const override { return lines; }
  void addCartLine(const vel::SelectOrderProductModel& line) override { lines.push_back(line); }
  vel::MenuViewPrefs* viewPrefs() override { return &prefs; }
  vel::ScanPorts* scanPorts() override { return &ports; }
};

class ScanPaneTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override
  {
    preferences.initInMemory();
    vel::I18n::instance().setCurrentLanguage("en");
    till.ports.index.insert("6281000000011", stest::product("1", "Espresso", "9.00"));
    pane.setTillObject(&till);
  }
  void type(const QString& keys)
  {
    for (const QChar c : keys)
      pane.handleKey(c == '*' ? Qt::Key_Asterisk : Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c), false,
                     false);
  }
  vel::FakeClock clock;
  ScanPaneTill till{preferences};
  vel::MenuPaneModel pane;
};

TEST_F(ScanPaneTest, ATypedQuantityGoesWithTheNextScanAsOneLine)
{
  type("3*");
  EXPECT_EQ(pane.pendingQuantity(), 3);
  pane.scanned("6281000000011");
  ASSERT_EQ(till.lines.size(), 1u);
  EXPECT_EQ(till.lines[0].quantity, 3);
  EXPECT_EQ(till.lines[0].price, "27.0");
  EXPECT_FALSE(pane.pendingQuantity());

  // The next scan is one unit again.
  clock.advance(1000);
  pane.scanned("6281000000011");
  ASSERT_EQ(till.lines.size(), 2u);
  EXPECT_EQ(till.lines[1].quantity, 1);

  // A bare "5*" in the unfocused search is taken and cleared.
  pane.setSearchText("5*");
  clock.advance(1000);
  pane.scanned("6281000000011");
  ASSERT_EQ(till.lines.size(), 3u);
  EXPECT_EQ(till.lines[2].quantity, 5);
  EXPECT_TRUE(pane.searchText().isEmpty());
}

// The search holds a quantity for the scan only as the counter's one rule
// has it: one to three digits right before the star, blanks around them.
TEST_F(ScanPaneTest, OnlyABareQuantityInTheSearchGoesWithTheScan)
{
  const struct {
    const char* search;
    qint64 quantity;
    bool taken;
  } cases[] = {
      {"5*", 5, true},     {" 12* ", 12, true}, {"999*", 999, true}, {"5 *", 1, false},
      {"0*", 1, false},    {"1234*", 1, false}, {"5* latte", 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.search);
    pane.setSearchText(QString::fromUtf8(c.search));
    clock.advance(1000);
    const std::size_t before = till.lines.size();
    pane.scanned("6281000000011");
    ASSERT_EQ(till.lines.size(), before + 1);
    EXPECT_EQ(till.lines.back().quantity, c.quantity);
    EXPECT_EQ(pane.searchText().isEmpty(), c.taken);
  }
}

TEST_F(ScanPaneTest, TheWedgeBurstReachesThePipelineAndItsEnterIsClaimed)
{
  vel::HidBarcodeScanner& wedge = till.ports.wedge;
  const auto burst = [&wedge](const QString& code) {
    for (QChar c : code) {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - '0'), Qt::NoModifier, QString(c));
      wedge.handleKeyEvent(&key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    return wedge.handleKeyEvent(&enter);
  };
  EXPECT_TRUE(burst("6281000000011"));
  vtest::drainEvents();
  ASSERT_EQ(till.lines.size(), 1u);
  EXPECT_EQ(till.lines[0].productId, "1");
  // Off the sale page the pipeline ignores it.
  pane.setAcceptsKeys(false);
  clock.advance(1000);
  EXPECT_TRUE(burst("6281000000011"));
  vtest::drainEvents();
  EXPECT_EQ(till.lines.size(), 1u);
}

}  // namespace
