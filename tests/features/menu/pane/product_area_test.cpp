// What the product area shows, what a tile or row shows of a product, the
// fixed cell heights, and the list as QML reads it.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include <cmath>
#include <limits>

#include "menu_catalog.h"
#include "core/i18n/app_i18n.h"
#include "core/catalog/product_model.h"
#include "features/menu/data/packed_menu_rows.h"
#include "features/menu/presentation/product_grid_model.h"
#include "features/menu/presentation/product_tile_facts.h"

namespace {

using AreaJ = nlohmann::ordered_json;
using vel::MenuCatalogState;
using vel::SectionsView;

// Follows a product from its JSON record to what the grid shows. Plain rule functions (which view
// the area shows, stock marks, badges, cell heights, picture prefetch) are checked with values and
// case tables. The grid model is then checked through its roles and its signals, since the view
// keeps its tiles and scroll only when a change is reported as narrowly as possible. Records come
// from areaProduct, whose extra fields are laid over a small base record, and each call makes a
// new object.
vel::ProductRef areaProduct(const char* id, const AreaJ& extra = AreaJ::object())
{
  AreaJ j = {{"id", id}, {"name", std::string("Item ") + id}, {"name_ar", std::string("صنف ") + id}, {"price", "5"}};
  // A key in extra replaces the base one: {"price", "7"} turns the price 5 into 7, and other keys
  // are added.
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return std::make_shared<vel::Products>(vel::Products::fromJson(j));
}

// The state and the flags decide together, so several rows differ from another row in one fact
// only.
TEST(ProductArea, DecidesWhatToShow)
{
  struct Case {
    const char* what;
    vel::SectionsFacts facts;
    SectionsView view;
  };
  // Loading, offline and success with the same flags give skeleton, products and products. With
  // nothing loaded, initial, offline and error give skeleton, offline and the empty menu. A search
  // of spaces only, or the filter "0", over an empty catalog is still an empty menu, not a search
  // without results.
  const Case cases[] = {
      {"loading", {MenuCatalogState::loading, true, true, false, std::nullopt, ""}, SectionsView::skeleton},
      {"nothing loaded yet", {MenuCatalogState::initial, false, false, true, std::nullopt, ""}, SectionsView::skeleton},
      {"offline, nothing loaded", {MenuCatalogState::offline, false, false, true, std::nullopt, ""}, SectionsView::offline},
      {"offline, empty page", {MenuCatalogState::offline, true, false, true, std::nullopt, ""}, SectionsView::offline},
      {"offline with products", {MenuCatalogState::offline, true, true, false, std::nullopt, ""}, SectionsView::products},
      {"error, nothing loaded", {MenuCatalogState::error, false, false, true, std::nullopt, ""}, SectionsView::emptyMenu},
      {"empty catalog", {MenuCatalogState::success, true, false, true, std::nullopt, "  "}, SectionsView::emptyMenu},
      {"empty, filter all", {MenuCatalogState::success, true, false, true, QStringLiteral("0"), ""}, SectionsView::emptyMenu},
      {"no hit for a search", {MenuCatalogState::success, true, true, true, std::nullopt, "cola"}, SectionsView::noResults},
      {"empty category", {MenuCatalogState::success, true, true, true, QStringLiteral("4"), ""}, SectionsView::noResults},
      {"products", {MenuCatalogState::success, true, true, false, std::nullopt, ""}, SectionsView::products},
  };
  // Compared as ints so that a failure prints plain numbers beside the case's label.
  for (const Case& c : cases) EXPECT_EQ(int(vel::decideSectionsView(c.facts)), int(c.view)) << c.what;
  // A state of no interest to the area must not rebuild it, while a new category filter must.
  EXPECT_FALSE(vel::sectionsRebuildOn(MenuCatalogState::other));
  EXPECT_TRUE(vel::sectionsRebuildOn(MenuCatalogState::categoryFilterChanged));
}

// Covers which mark wins when a record carries several stock fields, and whether the product can
// still be sold.
TEST(ProductMarks, StockMarkInCartCountAndPharmacyTags)
{
  struct Case {
    AreaJ extra;
    vel::StockMark mark;
    bool unavailable;
  };
  // Low stock is only a hint: the product stays available. It gives way both to a stopped product
  // and to a branch that is out of stock, and those two marks also make the product unavailable.
  // is_available counts as off whether it is sent as 0 or as false.
  const Case cases[] = {
      {AreaJ::object(), vel::StockMark::none, false},
      {{{"availability", {{"status", "out_of_stock"}}}}, vel::StockMark::outOfStock, true},
      {{{"stock_status", "out_of_stock"}}, vel::StockMark::outOfStock, true},
      {{{"is_available", 0}}, vel::StockMark::stopped, true},
      {{{"availability", {{"status", "low"}}}}, vel::StockMark::low, false},
      {{{"availability", {{"status", "low"}}}, {"is_available", false}}, vel::StockMark::stopped, true},
      {{{"availability", {{"status", "low"}}}, {"branch_availability", {{"status", "out_of_stock"}}}}, vel::StockMark::outOfStock, true},
  };
  for (const Case& c : cases) {
    const auto p = areaProduct("1", c.extra);
    const auto facts = vel::stockFactsOf(*p);
    EXPECT_EQ(int(vel::stockMarkOf(facts)), int(c.mark)) << c.extra.dump();
    EXPECT_EQ(facts.unavailable, c.unavailable) << c.extra.dump();
  }
  EXPECT_EQ(vel::stockMarkKey(vel::StockMark::outOfStock), "Out of stock");
  EXPECT_EQ(vel::stockMarkKey(vel::StockMark::none), "");

  EXPECT_EQ(vel::inCartBadgeText(0), "");
  EXPECT_EQ(vel::inCartBadgeText(7), "7");
  // 99 is the last count shown exactly; from 100 on the text stays "99+" so the badge does not
  // grow. Zero shows no text.
  EXPECT_EQ(vel::inCartBadgeText(99), "99");
  EXPECT_EQ(vel::inCartBadgeText(100), "99+");
  EXPECT_EQ(vel::inCartBadgeText(250), "99+");

  // Starting from the accepted retail call, changing any one of the three arguments hides the tag:
  // a pharmacy, the first flag set, or the second flag unset.
  EXPECT_TRUE(vel::showRxOnTile(false, true, "restaurant"));
  EXPECT_TRUE(vel::showRxOnTile(false, true, "retail"));
  EXPECT_FALSE(vel::showRxOnTile(false, true, "pharmacy"));
  EXPECT_FALSE(vel::showRxOnTile(true, true, "retail"));
  EXPECT_FALSE(vel::showRxOnTile(false, false, "retail"));
}

TEST(ProductCells, HeightsHoldTheirFloorsAndTheCacheEmptiesPast256)
{
  namespace M = vel::ProductCellMetrics;
  EXPECT_GE(M::tileExtent(10, 1.0), 48.0);  // narrower than twice the padding
  const double normal = M::tileExtent(160, 1.0);
  EXPECT_GT(M::tileExtent(160, 1.3), normal);
  EXPECT_DOUBLE_EQ(M::tileExtent(160, 2.0), M::tileExtent(160, 1.3));  // clamped
  // The picture is never taller than 16:9 allows, which is 81 for a width of 144.
  EXPECT_LE(M::imageHeightFor(144, 1.0), 144 * 9.0 / 16.0);
  // A tall base height holds; a short one grows to fit both lines, more at
  // the largest text scale (clamped to 1.15).
  EXPECT_DOUBLE_EQ(M::rowExtent(88, 1.0), 88);
  const double fitted = M::rowExtent(20, 1.0);
  EXPECT_GT(fitted, 20);
  // The fitted height is rounded up to a whole number, so the text is not cut by a fraction of a
  // pixel.
  EXPECT_EQ(fitted, std::ceil(fitted));
  EXPECT_GT(M::rowExtent(20, 1.15), fitted);
  EXPECT_DOUBLE_EQ(M::rowExtent(20, 1.5), M::rowExtent(20, 1.15));
  EXPECT_EQ(M::rowBaseHeight(true, 2), 88);
  EXPECT_EQ(M::rowBaseHeight(false, 0), 56);
  EXPECT_EQ(M::rowPictureSize(1), 48);
  // Three hundred different widths, more than the cache's limit, so it has to empty on the way.
  // The bound of 257 leaves room for one entry past 256.
  for (int w = 100; w < 400; ++w) M::tileExtent(w, 1.0);
  EXPECT_LE(M::cachedMeasurements(), 257);
  // The width measured first must give the same height again, whether it comes from the cache or
  // is measured anew.
  EXPECT_DOUBLE_EQ(M::tileExtent(160, 1.0), normal);
}

TEST(ProductGridModel, RowsCountsAndChangesAsTheViewReadsThem)
{
  // The language lives in one shared instance, so it is set here, not left as an earlier test had
  // it.
  vel::I18n::instance().setCurrentLanguage("en");
  vel::ProductGridModel model;
  // Watches the model's signals and aborts on a broken model rule, so it is attached before the
  // first change.
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  vel::ShownProducts shown;
  shown.list = vel::MenuList({areaProduct("1"), areaProduct("2", {{"requires_prescription", true}}),
                              areaProduct("3", {{"availability", {{"status", "out_of_stock"}}}})});
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  model.setProducts(shown, false, "retail");
  ASSERT_EQ(model.rowCount(), 3);
  // The same list again must not reset: a reset would make the view rebuild its tiles and lose its
  // place.
  model.setProducts(shown, false, "retail");
  EXPECT_EQ(resets.count(), 1);
  // Makes a new index for each read, so no index is held across a reset.
  const auto role = [&](int row, vel::ProductGridModel::Role r) { return model.data(model.index(row), r); };
  EXPECT_EQ(role(0, vel::ProductGridModel::nameRole).toString(), "Item 1");
  EXPECT_TRUE(role(1, vel::ProductGridModel::showRxRole).toBool());
  EXPECT_TRUE(role(2, vel::ProductGridModel::unavailableRole).toBool());
  EXPECT_EQ(role(2, vel::ProductGridModel::stockTextRole).toString(), "Out of stock");
  EXPECT_EQ(model.rowOf("3"), 2);

  // Two lines of product 2 count together; only its row is reported.
  vel::SelectOrderProductModel a, b, c;
  a.productId = "2";
  a.quantity = 2;
  b.productId = "2";
  b.quantity = 3;
  b.note = "no ice";
  // Product 9 is in the cart but not among the rows, so it must cause no signal.
  c.productId = "9";
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setCartCounts(vel::inCartCounts({a, b, c}));
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
  EXPECT_EQ(role(1, vel::ProductGridModel::inCartCountRole).toLongLong(), 5);
  EXPECT_EQ(role(0, vel::ProductGridModel::inCartTextRole).toString(), "");
  // Emptying the cart touches only the row that had a count, which is one more signal for product
  // 2.
  model.setCartCounts({});
  EXPECT_EQ(changed.count(), 2);

  vel::ShownProducts fewer;
  fewer.list = vel::MenuList({areaProduct("3")});
  model.setProducts(fewer, false, "retail");
  EXPECT_EQ(model.rowCount(), 1);
}

// The menu's first page, then the whole menu: the rows shown stay (so do
// their tiles and the scroll), the rest are added, and only a row whose
// record changed is told. Any other new list starts the rows again.
TEST(ProductGridModel, AListThatOnlyAddsRowsKeepsTheRowsShown)
{
  vel::I18n::instance().setCurrentLanguage("en");
  vel::ProductGridModel model;
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // Takes freshly made records, so a row can be found unchanged only by what it holds, not by its
  // pointer.
  const auto listOf = [](std::initializer_list<vel::ProductRef> refs) {
    vel::ShownProducts shown;
    shown.list = vel::MenuList(QList<vel::ProductRef>(refs));
    return shown;
  };
  // Filled before the spies are attached, so the first fill is not counted as a reset.
  model.setProducts(listOf({areaProduct("1"), areaProduct("2")}), false, "retail");
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

  // Records read again, one with a new price, and two more rows.
  model.setProducts(listOf({areaProduct("1"), areaProduct("2", {{"price", "7"}}), areaProduct("3"), areaProduct("4")}),
                    false, "retail");
  EXPECT_EQ(resets.count(), 0);
  ASSERT_EQ(inserted.count(), 1);
  // The signal carries the parent, the first row and the last row, both ends included: rows 2 and
  // 3 are the two new ones.
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 3);
  // Product 1 is a new object that reads the same, so only product 2, whose price went from 5 to
  // 7, is reported.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 1);
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(model.data(model.index(1), vel::ProductGridModel::priceRole).toString(), "7");
  EXPECT_EQ(model.data(model.index(3), vel::ProductGridModel::nameRole).toString(), "Item 4");

  struct Case {
    const char* what;
    vel::ShownProducts next;
    bool arabic;
  };
  // The cases run in order on the same model, each starting from the list the last one left. The
  // first is longer than the four rows shown, so growing is not enough when the first id differs.
  // The last has the same product as the one before it, so only the language can cause its reset.
  const Case cases[] = {
      {"another product first", listOf({areaProduct("9"), areaProduct("2"), areaProduct("3"), areaProduct("4"), areaProduct("5")}), false},
      {"fewer rows", listOf({areaProduct("1")}), false},
      {"another language", listOf({areaProduct("1")}), true},
  };
  for (const Case& c : cases) {
    const int before = int(resets.count());
    model.setProducts(c.next, c.arabic, "retail");
    EXPECT_EQ(resets.count(), before + 1) << c.what;
    EXPECT_EQ(model.rowCount(), c.next.size()) << c.what;
  }
}

// Over a menu kept as packed rows, the grid's own walks (the first page
// growing into the whole menu, the cart's counts, finding a product's row)
// read ids only: a record is made for a row the view reads.
TEST(ProductGridModel, OverPackedRowsOnlyTheRowsReadMakeRecords)
{
  vel::I18n::instance().setCurrentLanguage("en");
  std::vector<AreaJ> rows;
  for (const AreaJ& row : vtest::MenuCatalog::products(200)) rows.push_back(row);
  vel::ShownProducts firstPage;
  // Each list is packed on its own, so the model has to recognise the first hundred rows across
  // two separate stores.
  firstPage.list = vel::packMenuRows(std::vector<AreaJ>(rows.begin(), rows.begin() + 100));
  vel::ShownProducts whole;
  whole.list = vel::packMenuRows(rows);

  // No model tester here: it reads data on its own and could add to the records counted below.
  vel::ProductGridModel model;
  model.setProducts(firstPage, false, "retail");
  QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  model.setProducts(whole, false, "retail");
  EXPECT_EQ(resets.count(), 0) << "the first page's rows stay";
  EXPECT_EQ(changed.count(), 0) << "their records read alike";

  model.setCartCounts({{QStringLiteral("m5"), 2}});
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 4);
  EXPECT_EQ(model.rowOf(QStringLiteral("m150")), 149);
  EXPECT_EQ(model.rowOf(QStringLiteral("nope")), -1);
  // Growing the list, setting counts and looking for rows, including an id that is not there, must
  // leave both lists without a single record.
  EXPECT_EQ(firstPage.list.keptRecords() + whole.list.keptRecords(), 0);

  EXPECT_EQ(model.data(model.index(149), vel::ProductGridModel::inCartCountRole).toLongLong(), 0);
  EXPECT_EQ(model.data(model.index(4), vel::ProductGridModel::inCartCountRole).toLongLong(), 2);
  // Two rows were read, 149 and 4, so two records exist, although the role asked for was only the
  // cart count.
  EXPECT_EQ(whole.list.keptRecords(), 2);
}

TEST(ProductGridModel, FetchesAheadOnlyThePicturesOfTheFirstScreen)
{
  using Mode = vel::ProductViewMode;
  // The count is in pictures, not rows: for cards, the rows to fetch times the columns.
  struct Case {
    const char* what;
    Mode mode;
    int columns;
    double height, tile;
    int count;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // Cards fetch the rows needed to fill the height plus one more: 700 gives (5 + 1) * 4 = 24, and
  // 680 is exactly 4 * 170, so (4 + 1) * 3 = 15. When the height is infinite or not a number, or
  // the tile height is 0, four rows are taken: 16, 8 and 12. Compact rows have no pictures, so
  // they fetch none.
  const Case cases[] = {
      // 700 / (160 + 10) = 4.1, so five rows show, plus one.
      {"cards fill the screen", Mode::cards, 4, 700, 160, 24},
      {"exactly four rows", Mode::cards, 3, 680, 160, 15},
      {"no height yet", Mode::cards, 4, inf, 160, 16},
      {"no tile height", Mode::cards, 2, 700, 0, 8},
      {"not a number", Mode::cards, 3, std::nan(""), 160, 12},
      {"rows with pictures", Mode::list, 1, 700, 72, 16},
      {"rows without pictures", Mode::compact, 1, 700, 56, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(vel::prefetchCountFor(c.mode, c.columns, c.height, c.tile), c.count) << c.what;

  vel::ProductGridModel model;
  vel::ShownProducts shown;
  // The spaces around the thumbnail's address are trimmed before it is used.
  shown.list = vel::MenuList({areaProduct("1", {{"photo", "https://img.test/1.png"}, {"thumb_url", " https://img.test/1s.png "}}),
                              areaProduct("2", {{"photo", "https://img.test/default-product.png"}}),
                              areaProduct("3"),
                              areaProduct("4", {{"photo", "https://img.test/4.png"}}),
                              areaProduct("5", {{"photo", "https://img.test/5.png"}})});
  model.setProducts(shown, false, "retail");
  // The thumbnail wins; the stock picture and a product without one are skipped.
  EXPECT_EQ(model.leadingImages(4), QStringList({"https://img.test/1s.png", "https://img.test/4.png"}));
  // The argument counts rows looked at, not pictures found: 4 stops before product 5, and 99
  // simply ends with the list, giving the pictures of products 1, 4 and 5.
  EXPECT_EQ(model.leadingImages(99).size(), 3);
  EXPECT_TRUE(model.leadingImages(0).isEmpty());
}

}  // namespace
