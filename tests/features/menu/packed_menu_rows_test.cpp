// A small store's menu kept as packed rows: a record is made when something
// asks for it and kept from then on; the filters and the search answer from
// the rows as they would from the records.
#include <gtest/gtest.h>

#include <optional>

#include <nlohmann/json.hpp>

#include "menu_catalog.h"
#include "core/catalog/product_model.h"
#include "features/menu/data/packed_menu_rows.h"
#include "features/menu/domain/menu_list.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

std::vector<Json> menuRows(int n)
{
  std::vector<Json> rows;
  for (const Json& row : vtest::MenuCatalog::products(n)) rows.push_back(row);
  return rows;
}

MenuList recordsOf(const std::vector<Json>& rows)
{
  QList<ProductRef> records;
  for (const Json& row : rows) records.append(std::make_shared<Products>(Products::fromJson(row)));
  return MenuList(std::move(records));
}

QStringList packedIdsOf(const MenuList& list)
{
  QStringList ids;
  for (qsizetype i = 0; i < list.size(); ++i) ids.append(list.idAt(i).value_or(QStringLiteral("<none>")));
  return ids;
}

TEST(PackedMenuRowsTest, ARecordIsMadeWhenFirstAskedForAndKeptFromThen) {
  // Forty rows go through every shape the menu sends: variants, option
  // groups, packs, weighed, stock states, medicines; two more send one name.
  std::vector<Json> rows = menuRows(40);
  rows.push_back({{"id", "x1"}, {"name", "Plain only"}, {"price", 3}});
  rows.push_back({{"id", 42}, {"name_ar", "شاي"}, {"name", nullptr}});
  const MenuList list = packMenuRows(rows);
  ASSERT_EQ(list.size(), 42);
  EXPECT_EQ(list.keptRecords(), 0);
  EXPECT_EQ(*list.idAt(7), "m8") << "the id is read without a record";

  for (qsizetype i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const Products sent = Products::fromJson(rows[size_t(i)]);
    EXPECT_EQ(*list.peek(i), sent) << "made as the row was sent";
    const MenuNames names = list.namesAt(i);
    EXPECT_EQ(names.name, sent.name);
    EXPECT_EQ(names.nameAr, sent.nameAr);
    EXPECT_EQ(names.nameEn, sent.nameEn);
  }
  EXPECT_EQ(list.keptRecords(), 0) << "a read for itself alone keeps nothing";

  const ProductRef first = list.at(3);
  EXPECT_EQ(list.at(3), first);
  EXPECT_EQ(list.peek(3), first);
  EXPECT_EQ(list.findById(QStringLiteral("m4")), first);
  EXPECT_EQ(list.findById(QStringLiteral("nope")), nullptr);
  EXPECT_EQ(list.keptRecords(), 1);

  // A stop written into the record is what every later reader gets, through
  // a narrowed list of the same rows too.
  first->isAvailable = false;
  const MenuList narrowed = filterMenu(list, std::nullopt, QStringLiteral("6290000000003"));
  ASSERT_EQ(narrowed.size(), 1);
  EXPECT_EQ(narrowed.at(0), first);
  EXPECT_EQ(narrowed.at(0)->isAvailable, false);
}

// The ids, written again once the list is built: each reads as sent and
// ends where a text ends, a copy that changes is a text of its own, and an
// id kept reads the same after its list is gone.
TEST(PackedMenuRowsTest, EachIdReadsAsSentAndAChangedCopyIsItsOwn) {
  for (const int count : {1, 41}) {
    SCOPED_TRACE(count);
    std::vector<Json> rows = menuRows(count - 1);
    rows.push_back({{"id", 42}, {"name", "Numbered"}});
    rows.push_back({{"name", "No id"}});
    std::optional<MenuList> list = packMenuRows(rows);
    for (qsizetype i = 0; i + 1 < list->size(); ++i) {
      SCOPED_TRACE(i);
      const QString id = *list->idAt(i);
      EXPECT_EQ(id, *Products::fromJson(rows[size_t(i)]).id);
      EXPECT_EQ(id.utf16()[id.size()], 0);
    }
    EXPECT_FALSE(list->idAt(list->size() - 1).has_value());

    QString changed = *list->idAt(0);
    const QString was = changed;
    changed.append(QStringLiteral("-changed"));
    changed[0] = QLatin1Char('z');
    EXPECT_EQ(*list->idAt(0), was);
    if (list->size() > 2) {
      EXPECT_EQ(*list->idAt(1), *Products::fromJson(rows[1]).id);
    }
    // An id kept past its list reads the same.
    const QString kept = *list->idAt(0);
    list.reset();
    EXPECT_EQ(kept, was);
  }
}

TEST(PackedMenuRowsTest, FiltersAndSearchAnswerAsOverTheRecordsWithoutMakingAny) {
  const std::vector<Json> rows = menuRows(120);
  const MenuList packed = packMenuRows(rows);
  const MenuList records = recordsOf(rows);
  struct Case {
    const char* how;
    std::optional<QString> category;
    QString search;
  };
  const Case cases[] = {
      {"a category", QStringLiteral("3"), {}},
      {"a category no product is in", QStringLiteral("99"), {}},
      {"every category", QStringLiteral("0"), {}},
      {"an English name", std::nullopt, QStringLiteral("latte")},
      {"an Arabic name with other letter forms", std::nullopt, QStringLiteral("لاتيه")},
      {"a whole barcode with gaps", std::nullopt, QStringLiteral("62900 00000 017")},
      {"part of a product code", std::nullopt, QStringLiteral("m-11")},
      {"a name within a category", QStringLiteral("2"), QStringLiteral("special")},
      {"nothing matches", std::nullopt, QStringLiteral("zzz")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    const MenuList got = filterMenu(packed, c.category, c.search);
    EXPECT_EQ(packedIdsOf(got), packedIdsOf(filterMenu(records, c.category, c.search)));
  }
  for (const bool delivery : {false, true}) {
    SCOPED_TRACE(delivery);
    EXPECT_EQ(packedIdsOf(filterChannel(packed, delivery)), packedIdsOf(filterChannel(records, delivery)));
  }
  EXPECT_LT(filterChannel(packed, true).size(), packed.size()) << "some products are kept off delivery";
  EXPECT_EQ(packed.keptRecords(), 0);
}

// A barcode given in place (the stop-product sheet, a label print) is what
// the next search finds, once the record is kept; the others still answer
// from their rows.
TEST(PackedMenuRowsTest, SearchReadsAKeptRecordsCodesAsTheyAreNow) {
  const MenuList list = packMenuRows(menuRows(30));
  const ProductRef p = list.at(4);
  const QString old = *p->barcode;
  ASSERT_EQ(filterMenu(list, std::nullopt, old).size(), 1);
  p->barcode = QStringLiteral("6281000000035");
  p->productCode = QStringLiteral("NEW-5");
  EXPECT_EQ(filterMenu(list, std::nullopt, QStringLiteral("6281000000035")).size(), 1);
  EXPECT_EQ(filterMenu(list, std::nullopt, old).size(), 0);
  EXPECT_EQ(filterMenu(list, std::nullopt, QStringLiteral("new-5")).size(), 1);
  EXPECT_EQ(filterMenu(list, std::nullopt, *list.peek(5)->barcode).size(), 1);
  EXPECT_EQ(list.keptRecords(), 1);
}

TEST(PackedMenuRowsTest, ListsOfOtherRowsAreNotEqualAndNarrowedOnesCompareByRow) {
  const std::vector<Json> rows = menuRows(20);
  const MenuList a = packMenuRows(rows);
  const MenuList b = packMenuRows(rows);
  EXPECT_EQ(a, a);
  EXPECT_FALSE(a == b) << "each list makes records of its own";
  EXPECT_EQ(filterMenu(a, QStringLiteral("2"), {}), filterMenu(a, QStringLiteral("2"), {}));
  EXPECT_FALSE(filterMenu(a, QStringLiteral("2"), {}) == filterMenu(a, QStringLiteral("3"), {}));
  EXPECT_EQ(MenuList(), packMenuRows({}));
  EXPECT_EQ(a.keptRecords(), 0);
}

}  // namespace

}  // namespace vel
