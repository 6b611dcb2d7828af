// Letters mode on screen in a till wired by the real root over the fake
// back end's 5,000-product menu (sorted into letters in a worker): F7
// switches the menu to letters, the grid follows the letter order with the
// rail beside it, a touch and a drag on the rail jump the grid to the
// touched letter's first row, a picked letter card shows only that letter.
// The rail with its bubble and the letter cards in Arabic and English
// against their references.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <optional>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/menu_catalog_repo.h"
#include "features/menu/domain/alpha_index.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/letter_rail_model.h"
#include "features/menu/presentation/sale_pane_ports.h"
#include "menu_catalog.h"
#include "../menu_till_fixture.h"
#include "test_support.h"

namespace {

class LettersUiTest : public vtest::MenuTillTest {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(5000);
    ASSERT_NO_FATAL_FAILURE(startTill());
  }
  void useLanguage(const char* lang)
  {
    vel::I18n::instance().setCurrentLanguage(lang);
    vel::setCurrencyLabelArabicDefault(QLatin1String(lang) == u"ar");
  }
  // The menu pane, with the letter cards beside it when asked for.
  void show(QSize size, bool withCards = false)
  {
    const int paneWidth = withCards ? size.width() - 420 : size.width();
    showView(QByteArray("Item {\n  CustomProductWidget { width: ") + QByteArray::number(paneWidth) +
                 "; height: parent.height }\n" +
                 (withCards ? QByteArray("  LetterGrid { x: ") + QByteArray::number(paneWidth) +
                                  "; width: 420; height: parent.height }\n"
                            : QByteArray()) +
                 "}",
             size);
  }
  vel::MenuViewPrefs& prefs() { return *root->menu().salePane().viewPrefs(); }
  // The whole menu shown, and fetched: a till that starts from the copy an
  // earlier case left on disk refetches the menu at once, and the fetched
  // list, when it lands, replaces the shown one and its letter index (and
  // with them a rail held mid-shot).
  bool wholeMenuShown()
  {
    int expected = 0;
    for (const auto& p : backend.seed()["products"]) expected += p.value("is_delivery", 1) != 0;
    const vel::MenuCatalogRepo& repo = root->core().providers().layoutCubit()->catalogRepo();
    return vtest::waitUntil([&] {
      return repo.isLastFetchSet() && root->menu().salePane().shownProducts().size() == expected;
    }, std::chrono::seconds(60));
  }
  // The index of what the menu shows, once the worker published it.
  std::shared_ptr<const vel::AlphaIndex> shownIndex()
  {
    std::shared_ptr<const vel::AlphaIndex> index;
    vtest::waitUntil([&] {
      return (index = prefs().letterIndex()->peek(root->menu().salePane().shownProducts(), vel::isArabicUi())) != nullptr;
    }, std::chrono::seconds(20));
    return index;
  }
  QString firstIdOf(const vel::ProductsInOrder& view) { return view.at(0)->id.value_or(QString()); }
  // Where a product's tile stands in the grid's window (none when not shown).
  std::optional<double> tileTop(const QString& productId)
  {
    QQuickItem* grid = find("product-grid");
    QQuickItem* tile = find("product-tile-" + productId);
    if (!grid || !tile) return std::nullopt;
    return tile->mapToItem(grid, QPointF(0, 0)).y();
  }
  // A point on the rail's hit area at the middle of a rank's cell.
  QPoint railPoint(int rank)
  {
    QQuickItem* hit = find("letter-rail-hit");
    const double y = 4 + (rank + 0.5) * (hit->height() - 8) / 55;
    return hit->mapToScene(QPointF(hit->width() / 2, y)).toPoint();
  }
  double pitch() { return find("product-grid")->property("cellHeight").toDouble(); }
  double gridTop() { return find("product-grid")->property("contentY").toDouble(); }
};

TEST_F(LettersUiTest, F7ThenTheRailJumpsTheGridToTheTouchedLetter)
{
  show({1000, 720});
  ASSERT_TRUE(waitFor("product-tile-m1"));
  ASSERT_TRUE(wholeMenuShown());
  ASSERT_FALSE(prefs().lettersOn());
  EXPECT_FALSE(find("letter-rail"));
  QTest::keyClick(view.get(), Qt::Key_F7);
  ASSERT_TRUE(prefs().lettersOn());
  const auto index = shownIndex();
  ASSERT_TRUE(index);
  // The grid now starts with the first product in letter order, the rail beside it.
  ASSERT_TRUE(waitFor("letter-rail"));
  ASSERT_TRUE(waitFor("product-tile-" + firstIdOf(index->sorted())));
  const double startTop = gridTop();

  // Touch "P", then drag down to "W" (the last letter of this menu).
  const int pSlot = 28 + ('P' - 'A');
  const int wSlot = 28 + ('W' - 'A');
  const int p = index->rankOf(pSlot);
  const int w = index->rankOf(wSlot);
  ASSERT_GT(index->countOf(pSlot), 0);
  const QString firstP = firstIdOf(*index->sectionOfSlot(pSlot));
  const QString firstW = firstIdOf(*index->sectionOfSlot(wSlot));
  (void)vtest::settledGrab(view.get());
  QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, railPoint(p));
  // P's first product heads the top row.
  ASSERT_TRUE(vtest::waitUntil([&] {
    const auto y = tileTop(firstP);
    return y && *y > -1 && *y < pitch() - 1;
  })) << (tileTop(firstP) ? *tileTop(firstP) : -1e9);
  EXPECT_GT(gridTop(), startTop);
  QQuickItem* bubble = waitFor("letter-bubble");
  ASSERT_TRUE(bubble);
  EXPECT_EQ(bubble->property("label").toString(), "P");
  const double atP = gridTop();
  for (int r = p + 1; r <= w; ++r) QTest::mouseMove(view.get(), railPoint(r));
  // W runs to the end of the list: its first product shows, the grid at its end.
  ASSERT_TRUE(vtest::waitUntil([&] {
    const auto y = tileTop(firstW);
    return y && *y > -1 && *y < find("product-grid")->height();
  }));
  EXPECT_GT(gridTop(), atP);
  EXPECT_EQ(bubble->property("label").toString(), "W");
  QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, railPoint(w));
  EXPECT_EQ(bubble->property("label").toString(), "");
  // F7 again: categories, the list as it is, no rail.
  QTest::keyClick(view.get(), Qt::Key_F7);
  EXPECT_FALSE(prefs().lettersOn());
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("letter-rail"); }));
}

TEST_F(LettersUiTest, APickedLetterCardShowsOnlyThatLetter)
{
  show({1420, 720}, true);
  ASSERT_TRUE(waitFor("product-tile-m1"));
  ASSERT_TRUE(wholeMenuShown());
  QTest::keyClick(view.get(), Qt::Key_F7);
  const auto index = shownIndex();
  ASSERT_TRUE(index);
  const int t = 28 + ('T' - 'A');
  click("letter-card-" + QString::number(t));
  EXPECT_EQ(prefs().letterSlot(), t);
  ASSERT_TRUE(vtest::waitUntil([&] { return root->menu().salePane().viewPrefs() && find("product-grid") &&
                                            find("product-grid")->property("count").toInt() == index->countOf(t); }));
  EXPECT_FALSE(find("letter-rail"));
  EXPECT_TRUE(waitFor("product-tile-" + firstIdOf(*index->sectionOfSlot(t))));
  click("letter-card-all");
  EXPECT_EQ(prefs().letterSlot(), -1);
  ASSERT_TRUE(waitFor("letter-rail"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("product-grid")->property("count").toInt() == index->length(); }));
}

class LettersShots : public LettersUiTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(LettersShots, RailWithBubbleAndLetterCards)
{
  const char* lang = GetParam();
  useLanguage(lang);
  prefs().setMode(vel::CategoryBarMode::letters);
  struct Shot {
    QSize size;
    bool cards;
    const char* name;
    vel::ProductViewMode mode = vel::ProductViewMode::cards;
  };
  for (const Shot shot : {Shot{{1000, 720}, false, "rail"}, Shot{{1420, 720}, true, "cards"},
                          Shot{{840, 640}, false, "rail_840"}, Shot{{1600, 800}, false, "rail_1600"},
                          Shot{{1000, 720}, false, "rows", vel::ProductViewMode::list}}) {
    prefs().pickViewMode(shot.mode);
    show(shot.size, shot.cards);
    ASSERT_TRUE(wholeMenuShown());
    const auto index = shownIndex();
    ASSERT_TRUE(index);
    ASSERT_TRUE(waitFor("letter-rail"));
    const QString first = firstIdOf(index->sorted());
    ASSERT_TRUE(waitFor((shot.mode == vel::ProductViewMode::cards ? "product-tile-" : "product-row-") + first));
    if (!shot.cards) {
      // Held on the rail's fifth letter with products: the bubble and the open lens.
      const int rank = index->rankOf(index->lettersArabicFirst()[4]);
      (void)vtest::settledGrab(view.get());
      QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, railPoint(rank));
    } else {
      ASSERT_TRUE(waitFor("letter-card-all"));
    }
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const QString name = QStringLiteral("letters_%1_%2.png").arg(QLatin1String(shot.name), QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
    if (!shot.cards) QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, railPoint(0));
    view.reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, LettersShots, ::testing::Values("en", "ar"));

}  // namespace
