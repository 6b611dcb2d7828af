/*
 * Checks how a stored zoom percentage travels through the app: snapped and persisted, capped to
 * the window, then applied to layout metrics, screen scaling and a live QML item. Pure rules are
 * tested as tables on static functions, while stateful objects run over in-memory preferences.
 * Where a debounce is involved, a FakeClock is created first and advanced by hand, so rebuild
 * counts can be checked to the millisecond. The last test loads real QML and reads the geometry
 * that results from the same zoom rules.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "test_support.h"
#include "memory_prefs.h"

#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_rebuild_policy.h"
#include "core/ui/zoom/screen_util.h"
#include "core/ui/zoom/ui_zoom.h"

namespace {

using vel::CacheHelper;
using vel::PosZoom;
using vel::UiZoom;

class PosZoomTest : public ::testing::Test {
 protected:
  // Declared before zoom, which is built from it: members are constructed in declaration order and
  // destroyed in reverse.
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  PosZoom zoom{prefs};
};

TEST(PosZoomSnapTest, Table) {
  // Steps are 10 apart, limited to 80..130, and a tie goes up: 125 gives 130 and 85 gives 90,
  // while 84 gives 80. A missing value means 100. The last input guards against narrowing: 1LL <<
  // 62 cut to 32 bits would be 0 and snap to 80 instead of 130.
  const std::pair<std::optional<qint64>, int> cases[] = {
      {std::nullopt, 100}, {117, 120}, {84, 80}, {200, 130}, {35, 80}, {125, 130}, {115, 120},
      {114, 110},          {100, 100}, {0, 80},  {-5, 80},   {85, 90}, {1LL << 62, 130}};
  for (const auto& [in, out] : cases) EXPECT_EQ(PosZoom::snap(in), out) << (in ? *in : -1);
}

TEST_F(PosZoomTest, LoadReadsTheStoredValue) {
  struct Case {
    const char* name;
    std::function<void()> store;
    int expected;
  };
  // Stored numbers are snapped while loading, and a real is taken like an integer. Text is not
  // parsed, so "120" falls back to 100, as does infinity, which has no integer value.
  const Case cases[] = {
      {"nothing stored", [] {}, 100},
      {"117", [&] { prefs.putInt(PosZoom::kKey, 117).waitForFinished(); }, 120},
      {"200", [&] { prefs.putInt(PosZoom::kKey, 200).waitForFinished(); }, 130},
      {"35", [&] { prefs.putInt(PosZoom::kKey, 35).waitForFinished(); }, 80},
      {"real 117.0", [&] { prefs.putDouble(PosZoom::kKey, 117.0).waitForFinished(); }, 120},
      {"text", [&] { prefs.putString(PosZoom::kKey, "120").waitForFinished(); }, 100},
      {"not finite", [&] { prefs.putDouble(PosZoom::kKey, std::numeric_limits<double>::infinity()).waitForFinished(); }, 100},
  };
  for (const auto& c : cases) {
    prefs.initInMemory();
    // 110 is expected by none of the cases, so a load that left the old value in place would fail.
    // The store is then reset because set() persists too, and a leftover 110 would spoil the
    // "nothing stored" case.
    zoom.set(110);  // something else first
    prefs.initInMemory();
    c.store();
    zoom.load();
    EXPECT_EQ(zoom.percent(), c.expected) << c.name;
  }
}

TEST_F(PosZoomTest, SetSnapsNotifiesOnChangeAndPersists) {
  QSignalSpy spy(&zoom, &PosZoom::percentChanged);
  zoom.set(125);
  EXPECT_EQ(zoom.percent(), 130);
  EXPECT_DOUBLE_EQ(zoom.scale(), 1.3);
  EXPECT_EQ(spy.count(), 1);
  // The write can complete after set() has returned, so the stored value is waited for instead of
  // read once.
  ASSERT_TRUE(vtest::waitUntil([&] { return prefs.getDataInt(PosZoom::kKey) == 130; }));
  // 131 snaps to 130, which is already current, so no second signal is sent.
  zoom.set(131);
  EXPECT_EQ(spy.count(), 1);
}

TEST(PosZoomEffectiveTest, Table) {
  struct Case {
    double scale, w, h, expected;
  };
  // Enlarging is capped so that the zoomed box keeps 540 units: 600 / 540 is about 1.11, which
  // replaces 1.3. The cap does not go below 1.0 (500 / 540 would), zooming out is left alone, and
  // a window with a zero side does not limit the zoom.
  const Case cases[] = {
      {1.3, 1280, 800, 1.3},  {1.3, 700, 600, 600.0 / 540.0}, {1.3, 500, 500, 1.0}, {0.8, 300, 200, 0.8},
      {0.8, 4000, 3000, 0.8}, {1.2, 0, 800, 1.2},             {1.2, 720, 800, 1.2}, {1.0, 500, 500, 1.0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(PosZoom::effectiveFor(c.scale, QSizeF(c.w, c.h)), c.expected, 1e-9) << c.scale << " " << c.w << "x" << c.h;
}

TEST(UiZoomTest, NoEffectNearOneAndZoomedMetrics) {
  // Values within about a thousandth of 1 count as no zoom. Zero, negatives and NaN do as well,
  // since lengths are divided by the zoom.
  EXPECT_FALSE(UiZoom::hasEffect(1.0));
  EXPECT_FALSE(UiZoom::hasEffect(1.0009));
  EXPECT_FALSE(UiZoom::hasEffect(0.0));
  EXPECT_FALSE(UiZoom::hasEffect(-1.2));
  EXPECT_FALSE(UiZoom::hasEffect(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_TRUE(UiZoom::hasEffect(1.002));
  EXPECT_TRUE(UiZoom::hasEffect(0.998));

  vel::ViewMetrics m;
  m.size = QSizeF(1300, 800);
  m.padding = QMarginsF(0, 26, 0, 13);
  m.viewInsets = QMarginsF(0, 0, 0, 260);
  m.devicePixelRatio = 2;
  EXPECT_EQ(UiZoom::zoomedData(m, 1.0005), m);
  // Lengths are divided by the zoom and the pixel ratio is multiplied by it, so the physical size
  // stays the same: 1300 * 2 and 1000 * 2.6 are both 2600.
  const auto z = UiZoom::zoomedData(m, 1.3);
  EXPECT_NEAR(z.size.width(), 1000, 1e-9);
  EXPECT_NEAR(z.padding.top(), 20, 1e-9);
  EXPECT_NEAR(z.viewInsets.bottom(), 200, 1e-9);
  EXPECT_NEAR(z.devicePixelRatio, 2.6, 1e-9);
}

TEST(UiZoomTest, DesignSizeCorrectionKeepsScaleFactors) {
  vel::ViewMetrics real;
  real.size = QSizeF(1280, 1000);
  const QSizeF design(1194, 834);
  // An empty result means there is nothing to correct, either because the zoom has no effect or
  // because the window has no size yet.
  EXPECT_FALSE(UiZoom::configureScreenUtil(design, real, 1.0));
  vel::ViewMetrics empty;
  EXPECT_FALSE(UiZoom::configureScreenUtil(design, empty, 1.2));

  const vel::ScreenUtilConfig plain{real.size, design};
  // Window and design size shrink by the same factor, so their ratio holds: 1280 / 1194 with or
  // without zoom. The height of 1000 becomes 833.3, still above the 700 floor, so the height ratio
  // holds too.
  const auto zoomed = UiZoom::configureScreenUtil(design, real, 1.2);
  ASSERT_TRUE(zoomed);
  EXPECT_NEAR(zoomed->windowSize.width(), 1280 / 1.2, 1e-9);
  EXPECT_NEAR(zoomed->designSize.width(), 1194 / 1.2, 1e-9);
  EXPECT_NEAR(zoomed->scaleWidth(), plain.scaleWidth(), 1e-9);
  EXPECT_NEAR(zoomed->scaleHeight(), plain.scaleHeight(), 1e-9);

  const vel::ScreenUtilConfig short_{QSizeF(1194, 600), design};
  EXPECT_NEAR(short_.scaleHeight(), 700.0 / 834.0, 1e-9);  // the 700 floor
  // The width scale is 1194 / 1194 = 1 here, so the radius follows the smaller, height-based
  // scale.
  EXPECT_NEAR(short_.scaleRadius(), 700.0 / 834.0, 1e-9);
  EXPECT_EQ(vel::DesignSize::forWindow(QSizeF(800, 1200)), QSizeF(834, 1194));
  // A square window gets the landscape design size, although the rebuild policy below counts a
  // square as portrait.
  EXPECT_EQ(vel::DesignSize::forWindow(QSizeF(1000, 1000)), QSizeF(1194, 834));
}

TEST(UiZoomTest, TextScaleClamp) {
  EXPECT_DOUBLE_EQ(UiZoom::clampTextScale(2.0), 1.3);
  EXPECT_DOUBLE_EQ(UiZoom::clampTextScale(0.8), 0.9);
  EXPECT_DOUBLE_EQ(UiZoom::clampTextScale(1.1), 1.1);
  // NaN needs its own rule, because comparisons with it are false and a plain clamp could let it
  // through.
  EXPECT_DOUBLE_EQ(UiZoom::clampTextScale(std::numeric_limits<double>::quiet_NaN()), 1.0);
}

TEST(RebuildPolicyTest, DecisionTable) {
  vel::FakeClock clock;
  struct Case {
    const char* name;
    QSizeF from, to;
    bool now;
    bool pending;
  };
  // A change of 10 % or more on either side rebuilds at once, as does a change of orientation. In
  // the square case the height grows by only 1 %, so the orientation alone decides. From 0x0 there
  // is no base for a percentage, so it does not wait.
  const Case cases[] = {
      {"unchanged", {1194, 834}, {1194, 834}, false, false},
      {"small resize debounced", {1194, 834}, {1200, 840}, false, true},
      {"height -16 % at once", {1194, 834}, {1194, 700}, true, false},
      {"width +10 % exactly at once", {1000, 800}, {1100, 800}, true, false},
      {"width +9.9 % debounced", {1000, 800}, {1099, 800}, false, true},
      {"to portrait at once", {1194, 834}, {834, 1194}, true, false},
      {"square counts as portrait", {1000, 990}, {1000, 1000}, true, false},
      {"from nothing at once", {0, 0}, {1194, 834}, true, false},
  };
  for (const auto& c : cases) {
    // A new policy per case keeps a pending timer of one case from showing up in the next.
    vel::ScreenRebuildPolicy policy;
    EXPECT_EQ(policy.posScreenUtilRebuild(c.from, c.to), c.now) << c.name;
    EXPECT_EQ(policy.hasPendingTimer(), c.pending) << c.name;
  }
}

TEST(RebuildPolicyTest, SmallResizesCoalesceIntoOneRebuild) {
  vtest::MemoryPrefs prefs;
  vel::FakeClock clock;
  PosZoom zoom{prefs};
  vel::ScreenUtil util(zoom);
  util.setWindowSize(1194, 834);
  EXPECT_EQ(util.rebuildCount(), 1);

  // Sizes run from 1196x836 to 1202x842, 150 ms apart. Each resize restarts the 200 ms wait, so
  // nothing fires although 600 ms pass in total. 150 ms of the last wait are then used up, leaving
  // the 49 + 1 below.
  for (int i = 1; i <= 4; ++i) {
    util.setWindowSize(1194 + i * 2, 834 + i * 2);
    clock.advance(150);
  }
  EXPECT_EQ(util.rebuildCount(), 1);
  // Until the rebuild, the util goes on reporting the applied size, not the latest one.
  EXPECT_EQ(util.windowWidth(), 1194);
  clock.advance(49);
  EXPECT_EQ(util.rebuildCount(), 1);
  clock.advance(1);  // 200 ms after the last resize
  EXPECT_EQ(util.rebuildCount(), 2);
  EXPECT_EQ(util.windowWidth(), 1202);
  EXPECT_FALSE(util.policy().isForced());
  clock.advance(1000);
  EXPECT_EQ(util.rebuildCount(), 2);

  util.setWindowSize(1202, 700);  // -16 % height
  EXPECT_EQ(util.rebuildCount(), 3);
  util.setWindowSize(834, 1194);  // portrait
  EXPECT_EQ(util.rebuildCount(), 4);
  EXPECT_TRUE(util.portrait());
  EXPECT_EQ(util.designWidth(), 834);
  EXPECT_NEAR(util.scaleWidth(), 1.0, 1e-9);
}

TEST(RebuildPolicyTest, ResizeBackWithinTheDebounceDoesNotRebuild) {
  vtest::MemoryPrefs prefs;
  vel::FakeClock clock;
  PosZoom zoom{prefs};
  vel::ScreenUtil util(zoom);
  util.setWindowSize(1194, 834);
  util.setWindowSize(1200, 840);
  util.setWindowSize(1194, 834);  // back where it was applied: nothing to do
  clock.advance(500);
  EXPECT_EQ(util.rebuildCount(), 1);
}

TEST(ScreenUtilTest, ZoomChangeAppliesAtOnce) {
  vtest::MemoryPrefs prefs;
  vel::FakeClock clock;
  PosZoom zoom{prefs};
  vel::ScreenUtil util(zoom);
  util.setWindowSize(1280, 800);
  EXPECT_DOUBLE_EQ(util.zoom(), 1.0);
  const double plainWidthScale = util.scaleWidth();
  // No clock advance is needed: a zoom change skips the debounce. At 1280x800 the cap would be 800
  // / 540, about 1.48, so 1.3 applies in full.
  zoom.set(130);
  EXPECT_EQ(util.rebuildCount(), 2);
  EXPECT_NEAR(util.zoom(), 1.3, 1e-9);
  EXPECT_TRUE(util.zoomActive());
  EXPECT_NEAR(util.scaleWidth(), plainWidthScale, 1e-9);  // the zoom acts through the transform
  util.setSystemTextScale(2.0);
  EXPECT_DOUBLE_EQ(util.textScale(), 1.3);
  // The 1.3 here is the clamped system text scale, not the zoom, which happens to be equal: 1280 /
  // 1194 * 1.3 is about 1.39.
  EXPECT_NEAR(util.fontScale(), plainWidthScale * 1.3, 1e-9);
}

}  // namespace

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

TEST(UiZoomQmlTest, LaysOutInTheZoomedBoxAndScalesItUp) {
  // Declared first so that the component and the root object are destroyed before their engine.
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  QQmlComponent component(&engine);
  component.setData(R"(
import QtQuick
import Velmora
UiZoom {
    width: 1300; height: 800
    zoom: 1.3
    Item { objectName: "page"; anchors.fill: parent }
}
)",
                    QUrl());
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  auto* page = root->findChild<QQuickItem*>("page");
  ASSERT_TRUE(page);
  // The page fills an inner item of 1300 / 1.3 = 1000 units, and that item is scaled by 1.3 back
  // to the full 1300.
  EXPECT_NEAR(page->width(), 1000, 1e-6);
  EXPECT_NEAR(page->height(), 800 / 1.3, 1e-6);
  EXPECT_NEAR(page->parentItem()->scale(), 1.3, 1e-9);
  EXPECT_TRUE(qobject_cast<QQuickItem*>(root.get())->clip());

  // Within the tolerance the zoom is dropped entirely: the inner scale is 1.0, not 1.0005, and
  // clipping is switched off.
  root->setProperty("zoom", 1.0005);
  EXPECT_NEAR(page->width(), 1300, 1e-6);
  EXPECT_NEAR(page->parentItem()->scale(), 1.0, 1e-9);
  EXPECT_FALSE(qobject_cast<QQuickItem*>(root.get())->clip());
}

}  // namespace
