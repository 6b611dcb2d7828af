// The large catalog's row: reading feed rows, writing them back, and the
// product body and tile made from a row.
#include <gtest/gtest.h>

#include "features/menu/data/large/compact_product.h"
#include "core/catalog/product_model.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// The base ends in a slash and many feed paths begin with one; joining them has to give a single
// slash.
const QString kBase = QStringLiteral("https://img.test/");

// ordered_json iterates in insertion order, so comparing these lists checks the order of the keys
// as well as their presence.
std::vector<std::string> keysOf(const Json& j)
{
  std::vector<std::string> out;
  for (auto it = j.begin(); it != j.end(); ++it) out.push_back(it.key());
  return out;
}

// A row is refused when the id is missing, null, blank or the text "null", with or without blanks
// around it, or when the row isn't an object at all. A number is accepted and becomes text, so 42
// and "42" name the same product.
TEST(CompactProductTest, RefusesRowsWithoutUsableId) {
  for (const Json& row : {Json{{"n_en", "Tea"}}, Json{{"id", nullptr}}, Json{{"id", "  "}}, Json{{"id", "null"}},
                          Json{{"id", " null "}}, Json::array()})
    EXPECT_FALSE(CompactProduct::fromFeed(row, kBase)) << row.dump();
  const auto numeric = CompactProduct::fromFeed(Json{{"id", 42}}, kBase);
  ASSERT_TRUE(numeric);
  EXPECT_EQ(numeric->id, "42");
  EXPECT_EQ(CompactProduct::fromFeed(Json{{"id", " p1 "}}, kBase)->id, "p1");
}

// Only the price may come as text: "12.50 " reads as 12.5 and "abc" as 0. Flags, status and u must
// be numbers, so "3" counts as absent, and the fraction of 6.9 is cut off and not rounded.
TEST(CompactProductTest, ReadsScalarFieldsLeniently) {
  const struct {
    Json row;
    double price;
    qint64 flags;
    // A missing status stays apart from 0, unlike the flags; toProducts treats a row without one
    // as available.
    std::optional<qint64> status;
    qint64 u;
  } cases[] = {
      {Json{{"id", "a"}}, 0, 0, std::nullopt, 0},
      {Json{{"id", "a"}, {"p", "12.50 "}, {"f", 6.9}, {"s", 2}, {"u", 7}}, 12.5, 6, 2, 7},
      {Json{{"id", "a"}, {"p", "abc"}, {"f", "3"}, {"s", "1"}, {"u", "4"}}, 0, 0, std::nullopt, 0},
      {Json{{"id", "a"}, {"p", 3}, {"f", nullptr}, {"s", nullptr}}, 3, 0, std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const auto r = CompactProduct::fromFeed(c.row, kBase);
    ASSERT_TRUE(r);
    EXPECT_DOUBLE_EQ(r->price, c.price) << c.row.dump();
    EXPECT_EQ(r->flags, c.flags) << c.row.dump();
    EXPECT_EQ(r->status, c.status) << c.row.dump();
    EXPECT_EQ(r->u, c.u) << c.row.dump();
  }
  // Texts are trimmed first. What is then blank, or reads "null", becomes no value, so later code
  // needs only one test for a missing text.
  const auto texts = CompactProduct::fromFeed(
      Json{{"id", "a"}, {"n_ar", " شاي "}, {"n_en", ""}, {"c", "null"}, {"bc", " 123 "}, {"t", nullptr}}, kBase);
  EXPECT_EQ(texts->nameAr, QString::fromUtf16(u"شاي"));
  EXPECT_EQ(texts->nameEn, std::nullopt);
  EXPECT_EQ(texts->categoryId, std::nullopt);
  EXPECT_EQ(texts->barcode, "123");
  EXPECT_EQ(texts->taxGroup, std::nullopt);
}

// A relative path is put straight after the base, and only a doubled slash is merged: "p/1.jpg" on
// ".../x" gives ".../xp/1.jpg". Without a base a relative path is dropped, while a full address
// passes unchanged. Photo and thumbnail are judged one by one, so the fourth case loses just its
// thumbnail.
TEST(CompactProductTest, MakesImagesAbsolute) {
  const struct {
    Json img;
    Json th;
    QString base;
    std::optional<QString> photo;
    std::optional<QString> thumb;
  } cases[] = {
      {"/p/1.jpg", "/t/1.jpg", kBase, "https://img.test/p/1.jpg", "https://img.test/t/1.jpg"},
      {"p/1.jpg", nullptr, QStringLiteral("https://img.test/x"), "https://img.test/xp/1.jpg", std::nullopt},
      {"/p/1.jpg", "/t/1.jpg", QString(), std::nullopt, std::nullopt},
      {"http://cdn.test/a.png", "/t/1.jpg", QString(), "http://cdn.test/a.png", std::nullopt},
      {"https://cdn.test/a.png", "https://cdn.test/t.png", kBase, "https://cdn.test/a.png", "https://cdn.test/t.png"},
      {nullptr, "/t/1.jpg", kBase, std::nullopt, std::nullopt},  // a thumbnail needs a photo
      {"null", nullptr, kBase, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto r = CompactProduct::fromFeed(Json{{"id", "a"}, {"img", c.img}, {"th", c.th}}, c.base);
    EXPECT_EQ(r->photo, c.photo) << c.img.dump() << " " << c.base.toStdString();
    EXPECT_EQ(r->thumbnail, c.thumb) << c.th.dump() << " " << c.base.toStdString();
  }
}

// Reading filters the lists but doesn't check how long their entries are; the short sell unit
// ["u1"] stays here and is for toBody to skip.
TEST(CompactProductTest, ReadsListsAndPharmacySpec) {
  const auto r = CompactProduct::fromFeed(Json{{"id", "a"},
                                               {"w", Json::array({"weight"})},
                                               {"su", Json::array({Json::array({"u1"}), "junk", 3})},
                                               {"va", Json::array()},
                                               {"a", Json::array({" 111 ", nullptr, "", "null", 222})},
                                               {"sp", Json::array({"5 mg", nullptr})}},
                                          kBase);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->weightSpec, Json::array({"weight"}));
  // Entries that are not arrays are dropped, here "junk" and 3.
  EXPECT_EQ(r->sellUnits, Json::array({Json::array({"u1"})}));
  // An empty list in the feed counts as no list. Compare the sell units of the second row below,
  // where the list had entries but none was usable.
  EXPECT_EQ(r->variants, std::nullopt);
  // Codes are trimmed and numbers become text; null, blank and "null" entries go.
  EXPECT_EQ(r->extraBarcodes, (QStringList{"111", "222"}));
  ASSERT_TRUE(r->pharmacyDetails);
  EXPECT_EQ((*r->pharmacyDetails)[0], "5 mg");
  // The feed gave two positions, yet the fourth can be read: missing ones are filled with no
  // value, so readers may index all four.
  EXPECT_EQ((*r->pharmacyDetails)[3], std::nullopt);

  const auto none = CompactProduct::fromFeed(
      Json{{"id", "a"}, {"w", "weight"}, {"su", Json::array({"x"})}, {"a", Json::array({nullptr})},
           {"sp", Json::array({nullptr, " ", "null"})}},
      kBase);
  EXPECT_EQ(none->weightSpec, std::nullopt);
  EXPECT_EQ(none->sellUnits, Json::array());  // a non-empty list with no entry lists
  // As with the sell units, a list whose entries were all dropped stays present but empty.
  EXPECT_EQ(none->extraBarcodes, QStringList());
  // A spec in which no position has a usable text counts as no spec at all.
  EXPECT_EQ(none->pharmacyDetails, std::nullopt);
}

// The order is Arabic name, English name, product code, joined by single blanks. It matters to
// ranking: a row with both names starts with the Arabic one, so an English query hits it at a
// later word. Folding lowers case, makes the hamza alef bare and merges the double blank.
TEST(CompactProductTest, FoldsNamesAndCodeIntoOneText) {
  const auto r = CompactProduct::fromFeed(
      Json{{"id", "a"}, {"n_ar", QString::fromUtf16(u"أرز  بسمتي").toStdString()}, {"n_en", "Basmati RICE"}, {"pc", "SKU-1"}},
      kBase);
  EXPECT_EQ(r->folded, QString::fromUtf16(u"ارز بسمتي basmati rice sku-1"));
  // With nothing to join, no stray blanks may remain, since this text is also the sort key.
  EXPECT_EQ(CompactProduct::fromFeed(Json{{"id", "a"}}, kBase)->folded, QString());
}

// toFeed writes the form that fromFeed reads, so a stored snapshot must give an equal row. Key
// order is part of the check because the result is compared key by key with the input.
TEST(CompactProductTest, FeedFormKeepsKeyOrderAndReadsBackTheSame) {
  const Json full{{"id", "p9"},
                  {"n_ar", "شاي"},
                  {"n_en", "Tea"},
                  {"p", 12.5},
                  {"c", "c1"},
                  {"bc", "6281000000001"},
                  {"pc", "T-1"},
                  {"f", 15},
                  {"img", "/p/9.jpg"},
                  {"u", 3},
                  {"s", 2},
                  {"t", "vat15"},
                  {"un", "kg"},
                  {"w", Json::array({"weight", "kg", "00123"})},
                  {"su", Json::array({Json::array({"u1", "كرتون", "Box", 6, 70, "111", true})})},
                  {"va", Json::array({Json::array({"v1", "L", "Red", "S1", "222", 13, true})})},
                  {"a", Json::array({"333"})},
                  {"sp", Json::array({"5 mg", nullptr, "Tablets", "20"})},
                  {"th", "/t/9.jpg"}};
  const auto r = CompactProduct::fromFeed(full, kBase);
  ASSERT_TRUE(r);
  const Json feed = r->toFeed();
  EXPECT_EQ(keysOf(feed), keysOf(full));
  // Images are written back as full addresses. That is what lets the row be read again without a
  // base; a relative path would be lost there.
  EXPECT_EQ(feed["img"], "https://img.test/p/9.jpg");
  // The null in the middle has to stay, as the values are known only by position.
  EXPECT_EQ(feed["sp"], Json::array({"5 mg", nullptr, "Tablets", "20"}));
  EXPECT_EQ(CompactProduct::fromFeed(feed, QString()), r);  // the snapshot is read with no base

  // A bare row shows which ten keys are written even without a value. The others, such as "s", "w"
  // or "su", appear only when the row has them.
  const Json bare = CompactProduct::fromFeed(Json{{"id", "b"}}, kBase)->toFeed();
  EXPECT_EQ(bare.dump(), R"({"id":"b","n_ar":null,"n_en":null,"p":0.0,"c":null,"bc":null,"pc":null,"f":0,"img":null,"u":0})");
}

// Bit 1 of the flags marks a deletion, so 1, 3 and 5 delete while 0 and 2 don't. feedRowDeletes
// works on the raw row, even one without an id, and takes a whole number written as 5.0 but not
// the text "1".
TEST(CompactProductTest, DeletedRowsAreMarked) {
  for (const Json& f : {Json(1), Json(3), Json(5.0)}) EXPECT_TRUE(CompactProduct::feedRowDeletes(Json{{"f", f}})) << f.dump();
  for (const Json& f : {Json(0), Json(2), Json("1"), Json()})
    EXPECT_FALSE(CompactProduct::feedRowDeletes(Json{{"f", f}})) << f.dump();
  // fromFeed still returns a deleted row. A caller that wants live products has to ask isDeleted.
  EXPECT_TRUE(CompactProduct::fromFeed(Json{{"id", "x"}, {"f", 1}}, kBase)->isDeleted());
}

TEST(CompactProductTest, PriceTextRoundsToTheStoreDecimals) {
  const struct {
    double price;
    int decimals;
    const char* text;
  } cases[] = {
      {12, 2, "12"},        {12.5, 2, "12.5"},    {12.345, 2, "12.35"}, {1.005, 2, "1.01"},
      {-2.345, 2, "-2.35"}, {12.3456, 3, "12.346"}, {12.3456, 0, "12"}, {0.125, 2, "0.13"},
      {12.3449, 2, "12.34"}, {0, 2, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(largeCatalogPriceText(c.price, c.decimals), c.text) << c.price << " @" << c.decimals;
}

// The flags 2 | 8 make the row weighed and on prescription. The row lacks several fields, to show
// which keys are there regardless.
TEST(CompactProductTest, BodyHasTheBackEndShape) {
  const Json row{{"id", "p9"},
                 {"n_en", "Tea"},
                 {"p", 12.3456},
                 {"c", "c1"},
                 {"bc", "628"},
                 {"f", 2 | 8},
                 {"img", "/p/9.jpg"},
                 {"w", Json::array({"weight", "g"})},
                 {"su", Json::array({Json::array({"u1", "كرتون", "Box", 6, 70, "111", false}), Json::array({"short"})})},
                 {"va", Json::array({Json::array({"v1", "L", "Red", "S1", "222", 13, true})})},
                 {"a", Json::array({"333"})},
                 {"sp", Json::array({"5 mg", nullptr, "Tablets"})},
                 {"th", "/t/9.jpg"}};
  // With three decimals 12.3456 becomes "12.346"; the price is text in the body and a number in
  // the row.
  const Json body = CompactProduct::fromFeed(row, kBase)->toBody(3);
  // The keys tax_group and selling_unit are present though the row has neither value, but the
  // empty positions of the pharmacy spec add no key.
  EXPECT_EQ(keysOf(body), (std::vector<std::string>{"id", "name", "name_ar", "name_en", "photo", "thumb_url",
                                                    "product_code", "price", "tax_group", "selling_unit", "status",
                                                    "barcode", "requires_prescription", "category", "strength",
                                                    "dosage_form_en", "sell_by", "price_unit", "scale_item_ref",
                                                    "variants", "sell_units", "barcodes"}));
  // With no Arabic name, the English one fills the name.
  EXPECT_EQ(body["name"], "Tea");
  EXPECT_EQ(body["price"], "12.346");
  // A row without a status gets 1 in the body.
  EXPECT_EQ(body["status"], 1);
  EXPECT_EQ(body["requires_prescription"], true);
  EXPECT_EQ(body["category"], (Json{{"id", "c1"}}));
  EXPECT_EQ(body["price_unit"], "g");
  // The weight entry stops after the unit and there is no product code, so the reference is null
  // but its key is still written.
  EXPECT_EQ(body["scale_item_ref"], nullptr);
  EXPECT_EQ(body["variants"].dump(),
            R"([{"id":"v1","size":"L","color":"Red","sku":"S1","barcode":"222","price":13,"is_active":true}])");
  ASSERT_EQ(body["sell_units"].size(), 1u);  // the short entry is skipped
  EXPECT_EQ(body["sell_units"][0]["is_active"], false);
  // The feed has nothing but the code text for an extra barcode, hence the null id.
  EXPECT_EQ(body["barcodes"].dump(), R"([{"id":null,"barcode":"333","kind":"manufacturer"}])");

  // Weight keys only for a weighed row with a weight entry; an empty entry sells by weight.
  const Json noFlag = CompactProduct::fromFeed(Json{{"id", "a"}, {"w", Json::array({"weight"})}}, kBase)->toBody();
  // This row has a weight entry but not the weighed bit, and the bit decides.
  EXPECT_FALSE(noFlag.contains("sell_by"));
  const Json empty = CompactProduct::fromFeed(Json{{"id", "a"}, {"f", 2}, {"w", Json::array()}}, kBase)->toBody();
  EXPECT_EQ(empty["sell_by"], "weight");
  EXPECT_EQ(empty["price_unit"], nullptr);
}

// toProducts fills the tile straight from the row, without going through the body. Both ways must
// agree, or a product would change when its details open; a field added to one has to be added to
// the other.
TEST(CompactProductTest, TileReadsLikeItsBody) {
  const Json row{{"id", "p9"}, {"n_ar", "شاي"}, {"n_en", "Tea"}, {"p", "7.125"}, {"c", "c1"}, {"f", 2},
                 {"s", 3}, {"img", "/p/9.jpg"}, {"w", Json::array({"weight", "kg", "77"})},
                 {"su", Json::array({Json::array({"u1", "كرتون", "Box", 6, 70, "111", true})})},
                 {"a", Json::array({"333"})}};
  const auto r = CompactProduct::fromFeed(row, kBase);
  const Products tile = r->toProducts(3);
  Products fromBody = Products::fromJson(r->toBody(3));
  EXPECT_EQ(tile.isAvailable, false);  // status 3
  // Availability is left out of the comparison by copying it over; the tile's own value was
  // checked just before.
  fromBody.isAvailable = tile.isAvailable;
  EXPECT_EQ(tile.id, fromBody.id);
  EXPECT_EQ(tile.name, fromBody.name);
  // The price came as text and keeps three decimals because the same count goes to toProducts and
  // toBody.
  EXPECT_EQ(tile.price, "7.125");
  EXPECT_EQ(tile.price, fromBody.price);
  EXPECT_EQ(tile.category->id, "c1");
  EXPECT_EQ(tile.weighing.get().sellBy, "weight");
  EXPECT_EQ(tile.weighing.get().scaleItemRef, "77");
  EXPECT_EQ(tile.lists.get().sellUnits, fromBody.lists.get().sellUnits);
  EXPECT_EQ(tile.lists.get().barcodes, fromBody.lists.get().barcodes);
  EXPECT_TRUE(tile.lists.get().optionGroups.empty());
  // No status and status 1 both mean available, while status 3 above does not.
  EXPECT_EQ(CompactProduct::fromFeed(Json{{"id", "a"}}, kBase)->toProducts().isAvailable, true);
  EXPECT_EQ(CompactProduct::fromFeed(Json{{"id", "a"}, {"s", 1}}, kBase)->toProducts().isAvailable, true);
}

}  // namespace

}  // namespace vel
