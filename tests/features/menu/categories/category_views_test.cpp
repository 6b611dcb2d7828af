// The menu's category views on screen in a till wired by the real root over
// the fake back end's menu: a category picked on the strip, on the rail and
// on the categories tab narrows the product grid to its products; the
// strip, the rail and the tab in Arabic and English at three widths against
// their references.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/home/presentation/layout_cubit.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/category_nav.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/sale_pane_ports.h"
#include "menu_catalog.h"
#include "../menu_till_fixture.h"
#include "test_support.h"

namespace {

class CategoryViewsTest : public vtest::MenuTillTest {
 protected:
  static constexpr int kProducts = 240;
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(kProducts);
    ASSERT_NO_FATAL_FAILURE(startTill());
  }
  vel::MenuViewPrefs& prefs() { return *root->menu().salePane().viewPrefs(); }
  void browse(vel::CategoryPlacement placement)
  {
    prefs().pickPlacement(placement);
    prefs().setMode(vel::CategoryBarMode::categories);
  }
  // Every shown product is of the category, and the whole category is shown.
  bool showsOnly(const QString& categoryId)
  {
    return vtest::waitUntil(
        [&] {
          const vel::ShownProducts shown = root->menu().salePane().shownProducts();
          if (shown.size() == 0) return false;
          for (int i = 0; i < shown.size(); ++i) {
            const vel::ProductRef p = shown.at(i);
            if (!p || !p->category || p->category->id != categoryId) return false;
          }
          return true;
        },
        std::chrono::seconds(20));
  }
  // The first product of the category a take-away sale shows (kept off the
  // counter: "is_delivery" 0).
  QString tileOfCategory(int category)
  {
    const auto& products = backend.seed()["products"];
    for (const auto& p : products)
      if (p["category"]["id"] == category && p.value("is_delivery", 1) != 0)
        return QStringLiteral("product-tile-") + QString::fromStdString(p["id"].get<std::string>());
    return {};
  }
  vel::LayoutCubit& layout() { return *root->core().providers().layoutCubit(); }
  bool inWindow(const QString& name)
  {
    QQuickItem* item = find(name);
    if (!item) return false;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return r.left() >= 0 && r.right() <= view->width();
  }
  // The forward chevron until the More chip is in sight; only the back
  // chevron shows at the end.
  void scrollStripToMore()
  {
    for (int i = 0; i < 30 && !inWindow("cat-more"); ++i) {
      ASSERT_TRUE(find("cat-scroll-forward"));
      click("cat-scroll-forward");
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    }
    ASSERT_TRUE(inWindow("cat-more"));
  }
};

// The strip finds the chip under a tap in either direction of writing.
TEST_F(CategoryViewsTest, AChipPickedOnTheStripShowsItsProducts)
{
  browse(vel::CategoryPlacement::top);
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    vel::I18n::instance().setCurrentLanguage(lang);
    showView("CustomProductWidget {}", {1600, 720});
    ASSERT_TRUE(waitFor("product-tile-m1"));
    ASSERT_TRUE(waitFor("cat-chip-3"));
    ASSERT_TRUE(waitFor("cat-more"));
    click("cat-chip-3");
    ASSERT_TRUE(showsOnly("3"));
    EXPECT_EQ(layout().categoryFilter(), "3");
    ASSERT_TRUE(waitFor(tileOfCategory(3)));
    EXPECT_TRUE(vtest::waitUntil([&] { return !find("product-tile-m1"); }));
    // The All chip shows every product again.
    click("cat-chip-0");
    EXPECT_TRUE(waitFor("product-tile-m1"));
    EXPECT_EQ(layout().categoryFilter(), "0");
    view.reset();
  }
}

TEST_F(CategoryViewsTest, AnEntryPickedOnTheRailShowsItsProducts)
{
  browse(vel::CategoryPlacement::sideList);
  showView("CustomProductWidget {}", {1000, 720});
  ASSERT_TRUE(waitFor("cat-rail-sideList"));
  ASSERT_TRUE(waitFor("product-tile-m1"));
  click("rail-cat-4");
  ASSERT_TRUE(showsOnly("4"));
  ASSERT_TRUE(waitFor(tileOfCategory(4)));
  click("rail-all");
  EXPECT_TRUE(waitFor("product-tile-m1"));
  EXPECT_EQ(layout().categoryFilter(), "0");
}

// The top layout holds an empty box where the rail stands: the rail, its
// list and its categories are made when the side layout shows them, and go
// again when the top layout comes back.
TEST_F(CategoryViewsTest, TheRailIsMadeOnlyWhileTheSideLayoutShowsIt)
{
  const std::function<bool(QQuickItem*, const QString&)> made = [&](QQuickItem* from, const QString& name) {
    if (from->objectName() == name) return true;
    for (QQuickItem* child : from->childItems())
      if (made(child, name)) return true;
    return false;
  };
  browse(vel::CategoryPlacement::top);
  showView("CustomProductWidget {}", {1000, 720});
  ASSERT_TRUE(waitFor("cat-chip-4"));
  EXPECT_TRUE(made(top(), "cat-rail-off"));
  EXPECT_FALSE(made(top(), "rail-search-open"));
  EXPECT_FALSE(made(top(), "rail-all"));

  browse(vel::CategoryPlacement::sideList);
  ASSERT_TRUE(waitFor("cat-rail-sideList"));
  click("rail-cat-4");
  ASSERT_TRUE(showsOnly("4"));

  browse(vel::CategoryPlacement::top);
  EXPECT_TRUE(vtest::waitUntil([&] { return made(top(), "cat-rail-off") && !made(top(), "rail-all"); }));
  click("cat-chip-0");
  EXPECT_TRUE(waitFor("product-tile-m1"));
}

// In letters mode the side rail lists the letters that hold products;
// a letter tapped there is the menu's letter, and "All" clears it.
TEST_F(CategoryViewsTest, TheRailListsTheLettersInLettersMode)
{
  prefs().pickPlacement(vel::CategoryPlacement::sideList);
  prefs().setMode(vel::CategoryBarMode::letters);
  showView("CustomProductWidget {}", {1000, 720});
  ASSERT_TRUE(waitFor("cat-rail-sideList"));
  ASSERT_TRUE(waitFor("rail-letters"));
  ASSERT_TRUE(waitFor("rail-letter-all"));
  QQuickItem* letters = find("rail-letters");
  QQuickItem* first = nullptr;
  ASSERT_TRUE(vtest::waitUntil([&] {
    for (QQuickItem* child : letters->childItems().isEmpty() ? QList<QQuickItem*>{} : letters->childItems().first()->childItems())
      if (child->objectName().startsWith(QStringLiteral("rail-letter-")) && child->objectName() != u"rail-letter-all")
        return (first = child) != nullptr;
    return false;
  }));
  const int slot = first->objectName().mid(QStringLiteral("rail-letter-").size()).toInt();
  click(first->objectName());
  ASSERT_TRUE(vtest::waitUntil([&] { return prefs().letterSlot() == slot; }));
  click("rail-letter-all");
  EXPECT_TRUE(vtest::waitUntil([&] { return prefs().letterSlot() == -1; }));
}

// A plain mouse wheel over the strip scrolls it sideways at once, held to
// both ends; the chevrons show only where it can still scroll.
TEST_F(CategoryViewsTest, TheWheelScrollsTheStripSidewaysWithinItsEnds)
{
  browse(vel::CategoryPlacement::top);
  for (const char* lang : {"en", "ar"}) {
    vel::I18n::instance().setCurrentLanguage(lang);
    const bool rtl = QLatin1String(lang) == u"ar";
    showView("CustomProductWidget {}", {1000, 720});
    ASSERT_TRUE(waitFor("product-tile-m1"));
    ASSERT_TRUE(waitFor("cat-chip-1"));
    QQuickItem* strip = waitFor("cat-strip");
    ASSERT_TRUE(strip);
    (void)vtest::settledGrab(view.get());
    const auto value = [&](const char* name) { return strip->property(name).toDouble(); };
    const auto maxPixels = [&] { return value("contentWidth") - strip->width(); };
    // Measured from the strip's start edge: its right one in Arabic.
    const auto pixels = [&] {
      return rtl ? value("originX") + maxPixels() - value("contentX") : value("contentX") - value("originX");
    };
    ASSERT_GT(maxPixels(), 120);
    const auto wheel = [&](int dy) {
      const QPointF p = strip->mapToScene(QPointF(strip->width() / 2, strip->height() / 2));
      QWheelEvent e(p, view->mapToGlobal(p.toPoint()), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
      QCoreApplication::sendEvent(view.get(), &e);
      QCoreApplication::processEvents();
    };
    EXPECT_DOUBLE_EQ(pixels(), 0) << lang;
    EXPECT_FALSE(find("cat-scroll-back")) << lang;
    wheel(-120);  // towards the cashier: forward
    EXPECT_DOUBLE_EQ(pixels(), 120) << lang;
    EXPECT_TRUE(vtest::waitUntil([&] { return find("cat-scroll-back") != nullptr; })) << lang;
    // Chips laid out for the first time may still change the strip's length
    // (Arabic names shaped as they come into view): a second turn of the
    // wheel reaches the end as it then stands.
    wheel(-120000);
    (void)vtest::settledGrab(view.get());
    wheel(-120000);
    EXPECT_NEAR(pixels(), maxPixels(), 0.5) << lang;
    EXPECT_TRUE(vtest::waitUntil([&] { return !find("cat-scroll-forward"); })) << lang;
    wheel(120000);
    (void)vtest::settledGrab(view.get());
    wheel(120000);
    EXPECT_NEAR(pixels(), 0, 0.5) << lang;
    EXPECT_TRUE(vtest::waitUntil([&] { return !find("cat-scroll-back") && find("cat-scroll-forward"); })) << lang;
    view.reset();
  }
}

// A drag released on the rail's list settles on a whole row (or the end).
TEST_F(CategoryViewsTest, TheRailsListComesToRestOnARow)
{
  browse(vel::CategoryPlacement::sideList);
  showView("CustomProductWidget {}", {1000, 720});
  ASSERT_TRUE(waitFor("rail-cat-1"));
  QQuickItem* list = waitFor("rail-dock-list");
  ASSERT_TRUE(list);
  (void)vtest::settledGrab(view.get());
  const double stride = vel::categoryDockShape(false, 1.0).stride();
  const auto restOffset = [&] { return list->property("contentY").toDouble() - list->property("originY").toDouble(); };
  const double maxOffset = list->property("contentHeight").toDouble() - list->height();
  ASSERT_GT(maxOffset, stride);
  for (const int drag : {-70, -30, 45}) {
    const QPoint from = list->mapToScene(QPointF(list->width() / 2, list->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, from);
    for (int step = 1; step <= 10; ++step)
      QTest::mouseMove(view.get(), from + QPoint(0, drag * step / 10), 16);
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, from + QPoint(0, drag), 16);
    ASSERT_TRUE(vtest::waitUntil([&] { return !list->property("moving").toBool(); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const double rest = restOffset();
    const double rows = rest / stride;
    EXPECT_TRUE(std::abs(rows - std::round(rows)) < 0.01 || std::abs(rest - maxOffset) < 0.5) << drag << ": " << rest;
  }
  EXPECT_GT(restOffset(), 0);
}

TEST_F(CategoryViewsTest, MoreOpensTheTabWhoseCardFiltersAndReturnsToTheMenu)
{
  browse(vel::CategoryPlacement::top);
  showView("MainPaneArea {}", {1600, 720});
  ASSERT_TRUE(waitFor("product-tile-m1"));
  ASSERT_TRUE(waitFor("cat-chip-12"));
  // At the start only the forward chevron shows.
  EXPECT_TRUE(find("cat-scroll-forward"));
  EXPECT_FALSE(find("cat-scroll-back"));
  ASSERT_NO_FATAL_FAILURE(scrollStripToMore());
  EXPECT_TRUE(find("cat-scroll-back"));
  click("cat-more");
  ASSERT_TRUE(vtest::waitUntil([&] { return layout().pane() == "categories"; }));
  ASSERT_TRUE(waitFor("categories-tab"));
  ASSERT_TRUE(waitFor("cat-card-5"));
  click("cat-card-5");
  ASSERT_TRUE(vtest::waitUntil([&] { return layout().pane() == vel::LayoutCubit::firstSideBarPane(); }));
  ASSERT_TRUE(showsOnly("5"));
  ASSERT_TRUE(waitFor(tileOfCategory(5)));
  EXPECT_FALSE(find("categories-tab"));

  // Back again, the back button returns without a change.
  ASSERT_NO_FATAL_FAILURE(scrollStripToMore());
  click("cat-more");
  ASSERT_TRUE(waitFor("categories-tab-back"));
  click("categories-tab-back");
  ASSERT_TRUE(vtest::waitUntil([&] { return layout().pane() == vel::LayoutCubit::firstSideBarPane(); }));
  EXPECT_EQ(layout().categoryFilter(), "5");
}

TEST_F(CategoryViewsTest, StripRailAndTabInBothLanguages)
{
  for (const char* lang : {"en", "ar"}) {
    vel::I18n::instance().setCurrentLanguage(lang);
    vel::setCurrencyLabelArabicDefault(QLatin1String(lang) == u"ar");
    for (const int width : {840, 1000, 1600}) {
      const QString suffix = QStringLiteral("%1_%2.png").arg(QLatin1String(lang)).arg(width);
      browse(vel::CategoryPlacement::top);
      showView("CustomProductWidget {}", {width, 720});
      ASSERT_TRUE(waitFor("product-tile-m1"));
      ASSERT_TRUE(waitFor("cat-chip-1"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "categories_strip_" + suffix)) << width;
      view.reset();

      const auto side = width == 1600 ? vel::CategoryPlacement::sideCards : vel::CategoryPlacement::sideList;
      browse(side);
      showView("CustomProductWidget {}", {width, 720});
      ASSERT_TRUE(waitFor(side == vel::CategoryPlacement::sideCards ? "cat-rail-sideCards" : "cat-rail-sideList"));
      ASSERT_TRUE(waitFor("product-tile-m1"));
      ASSERT_TRUE(waitFor("rail-cat-1"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "categories_rail_" + suffix)) << width;
      view.reset();

      showView("CategoriesTab {}", {width, 720});
      ASSERT_TRUE(waitFor("cat-card-12"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "categories_tab_" + suffix)) << width;
      view.reset();
    }
  }
}

}  // namespace
