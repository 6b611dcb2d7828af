// The cart split row on screen: the seam dragged by a pointer (slowly and
// flung) and double-tapped, the handle tapped, the pill of a hidden cart,
// the pay screen's disabled seam, and the dragged row in both languages.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "own_theme.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace {

using vel::CartLayout;
using vel::CartPanelState;

class CartSplitUiTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    preferences.initInMemory();
    vel::I18n::instance().setCurrentLanguage("en");
    vel::AppFonts::registerAppFonts();
    providers.qml().put<vel::PosZoom>(&zoom);
    providers.qml().put<vel::ScreenUtil>(&screen);
    theme.emplace();
    providers.qml().put<vel::PosThemeController>(&theme->controller());
    providers.qml().put<vel::ThemeTransition>(&theme->transition());
  }
  void TearDown() override
  {
    view.reset();
    vel::I18n::instance().setCurrentLanguage("en");
  }
  // A row 1088 wide: the rail (76) and the gap (12) leave 1000 for the
  // content and the cart.
  void show()
  {
    const auto withPrefs = [this](QQuickView& shown) {
      providers.serve(*shown.engine());
      shown.rootContext()->setContextProperty(QStringLiteral("testPrefs"), &prefs);
    };
    QString why;
    view = vtest::showQml("import QtQuick\nimport Velmora\n"
                          "Rectangle { color: \"#F4F6FA\"\n"
                          "  property alias row: splitRow\n"
                          "  CartSplitRow { id: splitRow; anchors.fill: parent; panelPrefs: testPrefs\n"
                          "    navigationWidth: 76; gap: 12\n"
                          "    navigation: Component { LayoutSectionPanel {} }\n"
                          "    content: Component { LayoutSectionPanel { Text { anchors.centerIn: parent; text: \"Menu\" } } }\n"
                          "    cart: Component { Rectangle { objectName: \"test-cart\"; color: \"white\"\n"
                          "      Text { anchors.centerIn: parent; text: \"Cart\" } } } } }",
                          {{1088, 640}, {}, withPrefs}, &why);
    ASSERT_TRUE(view) << why.toStdString();
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  QQuickItem* find(const QString& name) { return vtest::findItem(view->contentItem(), name); }
  QQuickItem* row() { return view->rootObject()->property("row").value<QQuickItem*>(); }
  QObject* split() { return row()->property("split").value<QObject*>(); }
  double slotWidth()
  {
    QQuickItem* slot = vtest::findItem(row(), QStringLiteral("cart-split-slot"));
    return slot ? slot->width() : -1;
  }
  bool settlesAt(double width)
  {
    return vtest::waitUntil([&] { return qAbs(slotWidth() - width) < 0.5; });
  }
  QPointF centreOf(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)) : QPointF(-1, -1);
  }
  // Pointer events with their own time stamps, so the drag's speed is the
  // test's choice and not the machine's.
  void pointer(QEvent::Type type, QPointF at)
  {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, view->mapToGlobal(at.toPoint()), button, held, Qt::NoModifier);
    event.setTimestamp(stamp);
    QCoreApplication::sendEvent(view.get(), &event);
  }
  // Drags the seam by `dx` in `steps` moves `msPerStep` apart; released
  // when `release`.
  void dragSeam(double dx, int steps, ulong msPerStep, bool release = true)
  {
    QPointF at = centreOf(QStringLiteral("cart-seam"));
    ASSERT_GE(at.x(), 0);
    stamp += 1000;
    pointer(QEvent::MouseButtonPress, at);
    for (int i = 0; i < steps; ++i) {
      stamp += msPerStep;
      at.rx() += dx / steps;
      pointer(QEvent::MouseMove, at);
    }
    if (release) {
      stamp += 1;
      pointer(QEvent::MouseButtonRelease, at);
    }
  }
  void tap(const QString& name)
  {
    const QPointF at = centreOf(name);
    ASSERT_GE(at.x(), 0) << name.toStdString();
    stamp += 1000;
    pointer(QEvent::MouseButtonPress, at);
    stamp += 40;
    pointer(QEvent::MouseButtonRelease, at);
  }

  vel::CartPanelPrefs prefs{std::make_shared<vel::CacheHelperCartPanelStore>(preferences)};
  // The panels' sizes follow the screen scaling a root serves; one the
  // window never sized keeps the design units.
  vel::PosZoom zoom{preferences};
  vel::ScreenUtil screen{zoom};
  // The views' own theme, served as a root serves its holders (CartSplitRow
  // reads PosThemeController).
  std::optional<vtest::OwnTheme> theme;
  vtest::MemoryPrefs preferences;
  vel::HttpHelper http{preferences};
  vel::AppProviders providers{http, preferences};
  std::unique_ptr<QQuickView> view;
  ulong stamp = 100000;
};

TEST_F(CartSplitUiTest, TheSeamSettlesADragOnASnapOrTheStrip)
{
  show();
  ASSERT_TRUE(settlesAt(360)) << "medium at 1000 of room";
  ASSERT_TRUE(find(QStringLiteral("test-cart")));

  // Slowly 60 leftwards: the preview reaches 420, the panel waits.
  dragSeam(-60, 6, 100, false);
  EXPECT_TRUE(split()->property("dragging").toBool());
  EXPECT_NEAR(split()->property("previewWidth").toDouble(), 420, 0.5);
  EXPECT_EQ(find(QStringLiteral("cart-drag-percent"))->property("text").toString(), QStringLiteral("42%"));
  EXPECT_NEAR(slotWidth(), 360, 0.5);
  stamp += 1;
  pointer(QEvent::MouseButtonRelease, centreOf(QStringLiteral("cart-seam")));
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 2}));
  EXPECT_TRUE(settlesAt(440));

  // Slowly to 270: below the first snap less 60, the cart collapses.
  dragSeam(170, 17, 100);
  EXPECT_TRUE(prefs.collapsed());
  EXPECT_TRUE(settlesAt(112));
  EXPECT_TRUE(find(QStringLiteral("cart-mini")));

  // A double tap on the seam: medium again.
  tap(QStringLiteral("cart-seam"));
  stamp += 80;  // the second tap follows the first within the double-tap time
  {
    const QPointF at = centreOf(QStringLiteral("cart-seam"));
    pointer(QEvent::MouseButtonPress, at);
    stamp += 40;
    pointer(QEvent::MouseButtonRelease, at);
  }
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 1}));
  EXPECT_TRUE(settlesAt(360));
}

TEST_F(CartSplitUiTest, AFlingMovesOneSnapOnInItsDirection)
{
  show();
  ASSERT_TRUE(settlesAt(360));
  dragSeam(-30, 3, 10);  // 1000 px/s towards the content
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 2}));
  ASSERT_TRUE(settlesAt(440));
  prefs.expand(0);
  ASSERT_TRUE(settlesAt(340));
  dragSeam(30, 3, 10);  // towards the screen's edge from small
  EXPECT_TRUE(prefs.collapsed());
}

TEST_F(CartSplitUiTest, TheHandleThePillAndThePayScreen)
{
  show();
  ASSERT_TRUE(settlesAt(360));
  tap(QStringLiteral("cart-collapse-handle"));
  EXPECT_TRUE(prefs.collapsed());
  ASSERT_TRUE(settlesAt(112));
  tap(QStringLiteral("cart-collapse-handle"));
  EXPECT_TRUE(prefs.expanded());
  ASSERT_TRUE(settlesAt(360));

  prefs.expand(2);
  prefs.hide();
  ASSERT_TRUE(settlesAt(0));
  EXPECT_FALSE(find(QStringLiteral("cart-seam")));
  EXPECT_FALSE(find(QStringLiteral("cart-collapse-handle")));
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("cart-pill-restore")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  tap(QStringLiteral("cart-pill-restore"));
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 2}));
  ASSERT_TRUE(settlesAt(440));

  row()->setProperty("payScreenShown", true);
  EXPECT_TRUE(vtest::waitUntil([&] { return qAbs(find(QStringLiteral("cart-collapse-handle"))->opacity() - 0.4) < 0.01; }));
  dragSeam(200, 10, 100);
  tap(QStringLiteral("cart-collapse-handle"));
  EXPECT_EQ(prefs.layout(), (CartLayout{CartPanelState::expanded, 2}));
  EXPECT_FALSE(split()->property("dragging").toBool());
}

TEST_F(CartSplitUiTest, TheDraggedRowInBothLanguages)
{
  for (const char* lang : {"ar", "en"}) {
    vel::I18n::instance().setCurrentLanguage(lang);
    prefs.expand(1);
    show();
    ASSERT_TRUE(settlesAt(360));
    const bool rtl = QLatin1String(lang) == u"ar";
    // In right-to-left the cart is at the left edge and a drag to the
    // right widens it.
    const QPointF seam = centreOf(QStringLiteral("cart-seam"));
    EXPECT_EQ(seam.x() < 544, rtl);
    dragSeam(rtl ? 60 : -60, 6, 100, false);
    EXPECT_NEAR(split()->property("previewWidth").toDouble(), 420, 0.5);
    const QString name = QStringLiteral("cart_split_%1.png").arg(QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
    stamp += 1;
    pointer(QEvent::MouseButtonRelease, centreOf(QStringLiteral("cart-seam")));
    EXPECT_EQ(prefs.snap(), 2);
    view.reset();
  }
}

}  // namespace
