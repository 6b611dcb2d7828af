// The cart panel's layout and the split row's arithmetic: what a restart
// reads back, what each operation stores, the snap widths for the room
// there is, and where the seam's drags, flings and steps settle.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <stdexcept>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "features/home/presentation/cart_split_layout.h"
#include "features/home/presentation/cart_split_row.h"

namespace {

using vel::CartLayout;
using vel::CartPanelPrefs;
using vel::CartPanelState;
using vel::CartSeamGeometry;
using vel::CartSeamSettle;

// A store the test reads and breaks.
struct ScriptedPanelStore final : vel::CartPanelStore {
  std::optional<QString> state;
  std::optional<qint64> snapValue;
  bool unreadable = false;
  bool unwritable = false;
  QList<QPair<QString, int>> writes;
  std::optional<QString> panelState() override
  {
    if (unreadable) throw std::runtime_error("unreadable");
    return state;
  }
  std::optional<qint64> snap() override { return snapValue; }
  void write(const QString& s, int n) override
  {
    if (unwritable) throw std::runtime_error("disk full");
    writes.append({s, n});
  }
};

CartSeamGeometry cartSplitGeometry(double available, double textScale = 1.0)
{
  CartSeamGeometry g;
  g.available = available;
  g.textScale = textScale;
  g.allowed = CartPanelPrefs::allowedSnaps(available, textScale);
  return g;
}

TEST(CartPanelPrefsRead, ARestartReadsTheStoredLayoutLeniently)
{
  struct Case {
    std::optional<QString> state;
    std::optional<qint64> snap;
    CartLayout expected;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, {CartPanelState::expanded, 1}},
      {QStringLiteral("collapsed"), 0, {CartPanelState::collapsed, 0}},
      // A hidden cart comes back as the strip, its snap kept.
      {QStringLiteral("hidden"), 2, {CartPanelState::collapsed, 2}},
      {QStringLiteral("sideways"), 7, {CartPanelState::expanded, 1}},
      {QStringLiteral("expanded"), -1, {CartPanelState::expanded, 1}},
  };
  for (const Case& c : cases) {
    auto store = std::make_shared<ScriptedPanelStore>();
    store->state = c.state;
    store->snapValue = c.snap;
    CartPanelPrefs prefs(store);
    EXPECT_EQ(prefs.layout(), c.expected) << c.state.value_or("<none>").toStdString();
  }
  auto broken = std::make_shared<ScriptedPanelStore>();
  broken->state = QStringLiteral("collapsed");
  broken->snapValue = 2;
  broken->unreadable = true;
  EXPECT_EQ(CartPanelPrefs(broken).layout(), (CartLayout{CartPanelState::expanded, 1}));
}

TEST(CartPanelPrefsRead, ASnapStoredAsTextReadsAsMedium)
{
  vtest::MemoryPrefs preferences;
  preferences.initInMemory();
  preferences.putString(CartPanelPrefs::kPanelKey, QStringLiteral("hidden")).waitForFinished();
  preferences.putString(CartPanelPrefs::kSnapKey, QStringLiteral("2")).waitForFinished();
  CartPanelPrefs prefs(std::make_shared<vel::CacheHelperCartPanelStore>(preferences));
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::collapsed, 1}));
  prefs.expand(2);
  EXPECT_EQ(preferences.getDataString(CartPanelPrefs::kPanelKey), QStringLiteral("expanded"));
  EXPECT_EQ(preferences.getDataInt(CartPanelPrefs::kSnapKey), 2);
}

TEST(CartPanelPrefsWrite, EachChangeIsStoredWholeAndAnUnchangedOneIsNot)
{
  auto store = std::make_shared<ScriptedPanelStore>();
  CartPanelPrefs prefs(store);
  QSignalSpy changed(&prefs, &CartPanelPrefs::layoutChanged);

  prefs.expand();  // already expanded at medium
  prefs.expand(1);
  EXPECT_EQ(changed.size(), 0);
  EXPECT_TRUE(store->writes.isEmpty());

  prefs.expand(-3);  // a negative snap keeps the snap
  EXPECT_EQ(changed.size(), 0);
  prefs.expand(9);
  EXPECT_EQ(prefs.snap(), 2);
  prefs.expand(0);
  prefs.collapse();
  prefs.toggleHidden();  // collapsed -> hidden
  prefs.toggleHidden();  // hidden -> expanded, not back to collapsed
  prefs.revealIfHidden();  // not hidden: nothing
  prefs.hide();
  prefs.revealIfHidden();
  prefs.resetToDefault();
  const QList<QPair<QString, int>> expected = {
      {"expanded", 2}, {"expanded", 0}, {"collapsed", 0}, {"hidden", 0},
      {"expanded", 0}, {"hidden", 0},   {"collapsed", 0}, {"expanded", 1},
  };
  EXPECT_EQ(store->writes, expected);
  EXPECT_EQ(changed.size(), expected.size());
}

TEST(CartPanelPrefsWrite, AFailedWriteKeepsTheNewLayoutForThisRun)
{
  auto store = std::make_shared<ScriptedPanelStore>();
  store->unwritable = true;
  CartPanelPrefs prefs(store);
  QSignalSpy changed(&prefs, &CartPanelPrefs::layoutChanged);
  prefs.collapse();
  EXPECT_TRUE(prefs.collapsed());
  EXPECT_EQ(changed.size(), 1);
}

TEST(CartPanelPrefsSnaps, WidthsAndTheSnapsThatFit)
{
  struct Case {
    double available;
    double textScale;
    double widths[3];
    QList<int> allowed;
  };
  const Case cases[] = {
      {1000, 1.0, {340, 360, 440}, {0, 1, 2}},
      {850, 1.0, {340, 340, 374}, {0, 1}},  // 850 - 374 - 24 = 452
      {800, 1.0, {340, 340, 352}, {0}},
      {1000, 1.3, {380, 380, 440}, {0, 1, 2}},
      {1600, 1.0, {448, 576, 704}, {0, 1, 2}},
  };
  for (const Case& c : cases) {
    for (int snap = 0; snap < 3; ++snap)
      EXPECT_NEAR(CartPanelPrefs::snapWidth(snap, c.available, c.textScale), c.widths[snap], 1e-9)
          << c.available << " snap " << snap;
    EXPECT_EQ(CartPanelPrefs::allowedSnaps(c.available, c.textScale), c.allowed) << c.available;
  }
  EXPECT_EQ(CartPanelPrefs::snapWidth(-4, 1000, 1.0), 340);  // kept within 0..2
  EXPECT_EQ(CartPanelPrefs::snapWidth(5, 1000, 1.0), 440);
  // The stored choice falls back while it does not fit, and is not changed.
  EXPECT_EQ(CartPanelPrefs::effectiveSnap(2, 1000, 1.0), 2);
  EXPECT_EQ(CartPanelPrefs::effectiveSnap(2, 850, 1.0), 1);
  EXPECT_EQ(CartPanelPrefs::effectiveSnap(2, 800, 1.0), 0);
  EXPECT_EQ(CartPanelPrefs::effectiveSnap(0, 1000, 1.0), 0);
}

TEST(CartSeamRelease, WhereADragSettles)
{
  const CartSeamSettle small = CartSeamSettle::expandTo(0), medium = CartSeamSettle::expandTo(1),
                       large = CartSeamSettle::expandTo(2), collapse = CartSeamSettle::collapseIt();
  struct Case {
    const char* what;
    double available;
    double preview;
    double vx;  // pointer velocity, left to right
    bool rtl;
    CartSeamSettle expected;
  };
  const Case cases[] = {
      // Slow releases take the nearest snap (the smaller on a tie) ...
      {"420 on 1000", 1000, 420, 0, false, large},
      {"300 is not below 280", 1000, 300, 0, false, small},
      {"350 ties small and medium", 1000, 350, 0, false, small},
      {"395", 1000, 395, 100, false, medium},
      // ... and below the first snap less 60 collapse.
      {"270 collapses", 1000, 270, 0, false, collapse},
      {"279.9 collapses", 1000, 279.9, 0, false, collapse},
      {"280 stays", 1000, 280, 0, false, small},
      {"600 px/s is still slow", 1000, 300, -600, false, small},
      // A fling above 600 px/s moves on in its direction: towards the
      // content grows (leftwards in left-to-right, rightwards in
      // right-to-left).
      {"fling growing from 360", 1000, 360, -900, false, large},
      {"fling growing in rtl", 1000, 360, 900, true, large},
      {"fling growing past the last", 1000, 470, -900, false, large},
      {"fling growing from small", 1000, 340, -601, false, medium},
      {"fling shrinking from 440", 1000, 440, 900, false, medium},
      {"fling shrinking from small collapses", 1000, 340, 900, false, collapse},
      {"fling shrinking in rtl", 1000, 340, -900, true, collapse},
      // Only the snaps that fit are settled on.
      {"only small fits", 800, 420, 0, false, small},
      {"fling growing when only small fits", 800, 300, -900, false, small},
  };
  for (const Case& c : cases) {
    const CartSeamSettle got = cartSplitGeometry(c.available).release(c.preview, c.vx, c.rtl);
    EXPECT_EQ(got, c.expected) << c.what;
  }
}

TEST(CartSeamRelease, ThePreviewStaysBetweenAShrunkStripAndTheLastSnap)
{
  const CartSeamGeometry g = cartSplitGeometry(1000);
  EXPECT_DOUBLE_EQ(g.maxPreviewWidth(), 480);             // 440 + 40
  EXPECT_DOUBLE_EQ(g.previewWidth(360, -60, false), 420);  // leftwards grows
  EXPECT_DOUBLE_EQ(g.previewWidth(360, 60, true), 420);    // rightwards grows in rtl
  EXPECT_DOUBLE_EQ(g.previewWidth(360, 1000, false), 0.6 * 112);
  EXPECT_DOUBLE_EQ(g.previewWidth(360, -1000, false), 480);
  // Less room for the content than the last snap leaves: the room decides,
  // but never below the first snap.
  EXPECT_DOUBLE_EQ(cartSplitGeometry(800).maxPreviewWidth(), 380);  // 340 + 40 (room 296)
  CartSeamGeometry tight = cartSplitGeometry(880);
  tight.allowed = {0, 1, 2};  // as if all fitted
  EXPECT_DOUBLE_EQ(tight.maxPreviewWidth(), 416);  // the room, 376, is below the last snap's 387.2
  EXPECT_DOUBLE_EQ(cartSplitGeometry(1000, 1.3).previewWidth(380, 2000, false), 0.6 * 128);
}

TEST(CartSeamStep, TheSlidersIncreaseAndDecrease)
{
  const CartSeamGeometry wide = cartSplitGeometry(1000), narrow = cartSplitGeometry(850);
  const CartLayout expandedAt1{CartPanelState::expanded, 1}, expandedAt0{CartPanelState::expanded, 0},
      expandedAt2{CartPanelState::expanded, 2}, collapsed{CartPanelState::collapsed, 2},
      hidden{CartPanelState::hidden, 1};
  EXPECT_EQ(wide.step(expandedAt1, 1), CartSeamSettle::expandTo(2));
  EXPECT_EQ(wide.step(expandedAt1, -1), CartSeamSettle::expandTo(0));
  EXPECT_EQ(wide.step(expandedAt0, -1), CartSeamSettle::collapseIt());
  EXPECT_EQ(wide.step(expandedAt2, 1), CartSeamSettle{});
  // Large does not fit at 850: it shows as medium, the end of the list.
  EXPECT_EQ(narrow.step(expandedAt2, 1), CartSeamSettle{});
  EXPECT_EQ(narrow.step(expandedAt2, -1), CartSeamSettle::expandTo(0));
  EXPECT_EQ(wide.step(collapsed, 1), CartSeamSettle::expandTo(0));
  EXPECT_EQ(wide.step(hidden, 1), CartSeamSettle::expandTo(0));
  EXPECT_EQ(wide.step(collapsed, -1), CartSeamSettle{});
}

TEST(CartSeamGuide, ThePercentOfTheRoom)
{
  EXPECT_EQ(vel::cartSeamPercent(420, 1000), 42);
  EXPECT_EQ(vel::cartSeamPercent(366.5, 1000), 37);
  EXPECT_EQ(vel::cartSeamPercent(300, 0), 0);
  EXPECT_EQ(vel::cartSeamPercent(300, -5), 0);
}

// The row's model over its prefs: the panel width for the row's room, the
// value label, and a drag that only moves the preview until it ends.
TEST(CartSplitModelRules, ThePanelFollowsTheRoomAndADragSettlesOnlyAtItsEnd)
{
  vel::I18n::instance().setCurrentLanguage("en");
  auto store = std::make_shared<ScriptedPanelStore>();
  store->snapValue = 2;
  CartPanelPrefs prefs(store);
  vel::CartSplitModel split;
  split.setPrefs(&prefs);
  split.setRtl(false);
  split.setNavigationWidth(76);
  split.setGap(12);
  split.setRowWidth(800 + 88);  // available 800: only small fits
  EXPECT_DOUBLE_EQ(split.panelWidth(), 340);
  EXPECT_EQ(split.valueLabel(), QStringLiteral("Small"));
  split.setRowWidth(1000 + 88);
  EXPECT_DOUBLE_EQ(split.panelWidth(), 440);
  EXPECT_EQ(split.valueLabel(), QStringLiteral("Large"));
  EXPECT_EQ(prefs.snap(), 2) << "the stored choice is kept while it does not fit";

  prefs.expand(1);
  QSignalSpy layoutChanges(&prefs, &CartPanelPrefs::layoutChanged);
  split.dragStart();
  split.dragUpdate(-40);
  split.dragUpdate(-20);
  EXPECT_TRUE(split.dragging());
  EXPECT_DOUBLE_EQ(split.previewWidth(), 420);
  EXPECT_EQ(split.previewPercent(), QStringLiteral("42%"));
  EXPECT_DOUBLE_EQ(split.panelWidth(), 360);
  EXPECT_EQ(layoutChanges.size(), 0);
  split.dragEnd(0);
  EXPECT_FALSE(split.dragging());
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 2}));

  split.dragStart();
  split.dragUpdate(300);
  split.dragCancel();  // a cancel settles as a slow release
  EXPECT_TRUE(prefs.collapsed());
  EXPECT_EQ(split.valueLabel(), QStringLiteral("Collapsed"));
  EXPECT_DOUBLE_EQ(split.panelWidth(), 112);
  EXPECT_EQ(split.handleLabel(), QStringLiteral("Expand the cart"));

  // On the pay screen the seam and the handle do nothing.
  split.setPayScreenShown(true);
  EXPECT_FALSE(split.seamEnabled());
  split.dragStart();
  EXPECT_FALSE(split.dragging());
  split.step(1);
  split.toggleCollapse();
  split.resetToDefault();
  EXPECT_TRUE(prefs.collapsed());

  prefs.hide();
  EXPECT_DOUBLE_EQ(split.panelWidth(), 0);
  split.expand();  // the pill brings the stored snap back
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 2}));
}

}  // namespace
