/*
 * Checks how loosely typed catalog JSON becomes product, category and page records, and how those
 * records are written back as JSON. Most tests take the same path: a literal body is parsed,
 * handed to a type's fromJson, and then the fields, the derived getters or the dumped text are
 * compared. Rules with many input shapes are laid out as tables whose rows name themselves in the
 * failure message. The tests share no fixture: a test builds its own records, and its own route
 * store where kitchen routes matter.
 */
#include "features/menu/data/models/catalog_pages.h"
#include "core/catalog/product_model.h"

#include "core/kitchen_send/product_routes.h"

#include <QtCore/QThread>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <tuple>

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Passes neither a form nor a route store, so tests using this helper exercise the default
// arguments of fromJson. The ordered Json alias keeps keys in insertion order, which the exact
// dump comparisons further down depend on.
Products readProduct(const char* text) { return Products::fromJson(Json::parse(text)); }

}  // namespace

// A missing or null flag means available, and so do the number 1 and a real true. Text is not
// accepted here, so "1" and "true" both read as unavailable. A hard stop status overrides the
// flag: 1 with "sold_out_today" gives false, while 1 with "out_of_stock" stays true.
TEST(Products, AvailabilityFlagTable)
{
  const struct { const char* name; const char* body; bool available; } cases[] = {
      {"missing", R"({})", true},
      {"null", R"({"is_available": null})", true},
      {"one", R"({"is_available": 1})", true},
      {"true", R"({"is_available": true})", true},
      {"zero", R"({"is_available": 0})", false},
      {"false", R"({"is_available": false})", false},
      {"text one", R"({"is_available": "1"})", false},
      {"text true", R"({"is_available": "true"})", false},
      {"hard stop wins", R"({"is_available": 1, "stock_status": "sold_out_today"})", false},
      {"stopped", R"({"is_available": true, "stock_status": "stopped"})", false},
      {"out of stock is not a stop", R"({"is_available": 1, "stock_status": "out_of_stock"})", true},
      {"availability objects never change it", R"({"availability": {"status": "out_of_stock"}})", true},
  };
  for (const auto& c : cases) EXPECT_EQ(readProduct(c.body).isAvailable, c.available) << c.name;
  // The status text survives next to the flag it turned off, so the reason for the stop can still
  // be read from the record.
  EXPECT_EQ(readProduct(R"({"stock_status": "sold_out_today"})").stock.get().stockStatus, "sold_out_today");
}

TEST(Products, BranchAvailabilityWinsWhenItSaysSomething)
{
  // Status and quantity are merged separately. In the first row the branch sends a status but no
  // servings, so the status is the branch's "out_of_stock" and the 5 still comes from the store.
  // Servings that read as a number beat stock_quantity: "7" wins over 1, but "many" is no number
  // and leaves the 3.
  const struct { const char* name; const char* body; std::optional<QString> status; std::optional<qint64> qty; } cases[] = {
      {"branch status over store", R"({"availability": {"status": "low", "servings_left": 5},
         "branch_availability": {"status": "out_of_stock"}})", QStringLiteral("out_of_stock"), 5},
      {"null branch status keeps store's", R"({"availability": {"status": "low"},
         "branch_availability": {"status": null, "servings_left": 2}})", QStringLiteral("low"), 2},
      {"servings as text", R"({"stock_quantity": 1, "availability": {"servings_left": "7"}})", std::nullopt, 7},
      {"servings as a word keep stock", R"({"stock_quantity": 3, "availability": {"servings_left": "many"}})",
       std::nullopt, 3},
      {"servings truncated", R"({"availability": {"servings_left": 7.9}})", std::nullopt, 7},
      {"store status missing is null", R"({"availability": {}})", std::nullopt, std::nullopt},
      {"non-object availability ignored", R"({"stock_quantity": "4", "availability": "low"})", std::nullopt, 4},
  };
  for (const auto& c : cases) {
    const Products p = readProduct(c.body);
    // Both sides are optionals, so a row with nullopt demands that the field is absent, not merely
    // empty or zero.
    EXPECT_EQ(p.stock.get().availabilityStatus, c.status) << c.name;
    EXPECT_EQ(p.stock.get().quantity, c.qty) << c.name;
  }
}

TEST(Products, ScalarsAreReadLeniently)
{
  // One body mixes the types a field may arrive in. Numbers and booleans sent for text fields
  // become text, and numeric text or booleans sent for integer fields become integers.
  const Products p = readProduct(R"({"id": 42, "price": 12.0, "cost": "12.50", "is_retail": "1", "status": true,
      "name": null, "product_code": false, "barcode": " 0123 ", "strength": "  ", "pack_size": " 20 tabs ",
      "requires_prescription": 1, "is_controlled": "1"})");
  EXPECT_EQ(p.id, "42");
  // A whole number loses its fraction when turned into text, so 12.0 gives "12". An amount sent as
  // text is kept as written, so "12.50" keeps its last zero.
  EXPECT_EQ(p.price, "12");
  EXPECT_EQ(p.cost, "12.50");
  EXPECT_EQ(p.isRetail, 1);
  EXPECT_EQ(p.status, 1);
  EXPECT_EQ(p.name, std::nullopt);
  EXPECT_EQ(p.productCode, "false");
  // The barcode keeps its outer spaces, unlike the pharmacy texts below, which are trimmed and
  // become null when nothing but spaces is left.
  EXPECT_EQ(p.barcode, " 0123 ");
  EXPECT_EQ(p.pharmacy.get().strength, std::nullopt);
  EXPECT_EQ(p.pharmacy.get().packSize, "20 tabs");
  // These two flags take the number 1 but not the text "1", the same as is_available and unlike
  // is_delivery.
  EXPECT_EQ(p.requiresPrescription, true);
  EXPECT_EQ(p.isControlled, false);
  EXPECT_EQ(readProduct(R"({"price": "12.50"})").price, "12.50");
  // A product that is not even an object reads as an empty one.
  EXPECT_EQ(Products::fromJson(Json::array({1, 2})).id, std::nullopt);
}

// Unlike availability, a missing or null delivery flag stays unknown instead of getting a default.
// The text "1" counts as true here, but the text "true" does not, and an object reads as false.
TEST(Products, DeliveryFlagTable)
{
  const struct { const char* body; std::optional<bool> out; } cases[] = {
      {R"({})", std::nullopt}, {R"({"is_delivery": null})", std::nullopt}, {R"({"is_delivery": true})", true},
      {R"({"is_delivery": 1})", true}, {R"({"is_delivery": "1"})", true}, {R"({"is_delivery": "true"})", false},
      {R"({"is_delivery": 0})", false}, {R"({"is_delivery": {}})", false},
  };
  for (const auto& c : cases) EXPECT_EQ(readProduct(c.body).isDelivery, c.out) << c.body;
}

TEST(Products, WronglyTypedCategoryIsAbsentNotFatal)
{
  // A number, a text, a list and null all stand in for the category object. The id is checked as
  // well, to show that the rest of the product is still read.
  for (const char* body : {R"({"id": 1, "category": 5})", R"({"id": 1, "category": "Drinks"})",
                           R"({"id": 1, "category": [1]})", R"({"id": 1, "category": null})"}) {
    const Products p = readProduct(body);
    EXPECT_EQ(p.id, "1") << body;
    EXPECT_FALSE(p.category.has_value()) << body;
  }
  // Integer fields take numeric text and drop a fraction: "12" is read as 12 and 4.7 as 4.
  const Products p = readProduct(R"({"category": {"id": 3, "name_ar": "مشروبات", "reference_number": "12", "products_count": 4.7}})");
  // ASSERT leaves the test here when the category is absent, so the lines below never dereference
  // an empty optional.
  ASSERT_TRUE(p.category);
  EXPECT_EQ(p.category->id, "3");
  EXPECT_EQ(p.category->nameAr, QStringLiteral("مشروبات"));
  EXPECT_EQ(p.category->referenceNumber, 12);
  EXPECT_EQ(p.category->productsCount, 4);
}

TEST(Products, ListsKeepOnlyObjects)
{
  // Entries that are not objects are skipped and the rest keep their order. Of the five variants
  // two remain, so the one with id 3 moves from index 4 to index 1.
  const Products p = readProduct(R"({"variants": [{"id": 1}, 2, "x", null, {"id": 3}], "barcodes": {"a": {"barcode": "1"}},
      "sell_units": [{"id": "box"}, 7], "option_groups": "none"})");
  ASSERT_EQ(p.lists.get().variants.size(), 2u);
  EXPECT_EQ(p.lists.get().variants[1].id, "3");
  EXPECT_TRUE(p.lists.get().barcodes.empty());  // only a list counts, not an object keyed by id
  ASSERT_EQ(p.lists.get().sellUnits.size(), 1u);
  EXPECT_EQ(p.lists.get().sellUnits[0].id, "box");
  EXPECT_TRUE(p.lists.get().optionGroups.empty());
}

// The is_active key beats status, and when it is null the active key is looked at instead. Text is
// trimmed and compared without regard to case, so "Active " and " TRUE " pass, but "yes" is not a
// known word. A number counts as active when it is not zero, as 2 shows, and a variant with none
// of these keys is active.
TEST(Products, VariantActivityTable)
{
  const struct { const char* variant; bool active; } cases[] = {
      {R"({"id": 1})", true},
      {R"({"is_active": "Active "})", true},
      {R"({"status": "inactive"})", false},
      {R"({"is_active": false, "status": "active"})", false},
      {R"({"is_active": null, "active": 0})", false},
      {R"({"active": 2})", true},
      {R"({"status": " TRUE "})", true},
      {R"({"status": "1"})", true},
      {R"({"status": "yes"})", false},
      {R"({"status": {}})", false},
  };
  for (const auto& c : cases) {
    Products p;
    // The product is put together by hand, so activeVariants is tested on one variant alone. The
    // edit call gives write access to the list block, which a new product does not have yet.
    p.lists.edit().variants = {ProductVariant::fromJson(Json::parse(c.variant))};
    EXPECT_EQ(p.activeVariants().size(), c.active ? 1u : 0u) << c.variant;
  }
}

// A variant is read once with its product: what the pickers, the scan and
// the cart line read of it, and its own keys written back in a fixed order
// that reads back as the same variant.
TEST(Products, VariantsAndExtraBarcodesReadOnceAndWriteBackTheirKeys)
{
  // The three variants differ in their stock value: " 0 " is a figure once trimmed, true is a
  // flag, and "lots" is no number. Only the first can therefore count as out of stock.
  const Products p = readProduct(R"({"variants": [
      {"extra": 1, "price": 13, "id": 10, "size": " M ", "color": "red", "sku": "S-M", "barcode": "222 333",
       "stock": " 0 ", "status": "inactive"},
      {"id": "b", "stock": true, "active": null, "is_active": 1},
      {"id": "c", "stock": "lots", "price": "12.50"}],
      "barcodes": [{"id": 1, "barcode": 629, "kind": "ean"}, {"barcode": " 7 "}, {}]})");
  ASSERT_EQ(p.lists.get().variants.size(), 3u);
  const ProductVariant& m = p.lists.get().variants[0];
  EXPECT_EQ(m.id, "10");
  // The stored size is kept as sent, spaces included, while axisSize returns it trimmed. Comparing
  // sizes through the raw field would treat " M " and "M" as different.
  EXPECT_EQ(m.size, " M ");
  EXPECT_EQ(m.axisSize(), "M");
  EXPECT_EQ(m.axisColor(), "red");
  EXPECT_EQ(m.price, "13");
  EXPECT_TRUE(m.isOutOfStock());
  EXPECT_FALSE(m.isActive());
  EXPECT_FALSE(p.lists.get().variants[1].isOutOfStock());  // a flag is no stock figure
  EXPECT_TRUE(p.lists.get().variants[1].isActive());
  EXPECT_FALSE(p.lists.get().variants[2].isOutOfStock());
  // A variant without a size gives an empty string here, not a null optional. QString compares
  // null and empty as equal, so this line does not tell the two apart.
  EXPECT_EQ(p.lists.get().variants[2].axisSize(), QString());
  // The first variant is inactive, so the filtered list starts with "b", and its indexes do not
  // match those of the full list.
  ASSERT_EQ(p.activeVariants().size(), 2u);
  EXPECT_EQ(p.activeVariants()[0].id, "b");

  // A stock value that is not a figure is not written back, so "lots" disappears here and the true
  // of the variant below does too. That variant's is_active of 1 comes out as true.
  EXPECT_EQ(p.lists.get().variants[2].toJson().dump(), R"({"id":"c","price":"12.50"})");
  EXPECT_EQ(p.lists.get().variants[1].toJson().dump(), R"({"id":"b","is_active":true})");
  // Reading the written form must give an equal variant, even where the text differs from what was
  // first sent.
  for (const ProductVariant& v : p.lists.get().variants) EXPECT_EQ(ProductVariant::fromJson(v.toJson()), v) << v.toJson().dump();

  // An extra barcode keeps its id as sent and writes only what was sent.
  ASSERT_EQ(p.lists.get().barcodes.size(), 3u);
  // The id stays a number because it was sent as one, whereas the barcode is held as text, so 629
  // is written as "629".
  EXPECT_EQ(p.lists.get().barcodes[0].toJson().dump(), R"({"id":1,"barcode":"629","kind":"ean"})");
  EXPECT_EQ(p.lists.get().barcodes[1].toJson().dump(), R"({"barcode":" 7 "})");
  EXPECT_EQ(p.lists.get().barcodes[2].toJson().dump(), "{}");
}

TEST(Products, OptionGroupsAndOptions)
{
  // The groups cover a full option list with one junk entry, limits sent as text or as a fraction,
  // and options that are not a list.
  const Products p = readProduct(R"({"option_groups": [
      {"id": 9, "name": "Size", "options": [{"id": "s", "name": "Small", "name_en": "S", "price_delta": "1.25"},
                                            {"id": 2, "price_delta": "free"}, "junk"]},
      {"id": "g2", "name_ar": "إضافات", "max": "3", "min": 2.5},
      {"id": "g3", "min": "2", "max": "lots", "options": 5}]})");
  ASSERT_EQ(p.lists.get().optionGroups.size(), 3u);
  const auto& g = p.lists.get().optionGroups[0];
  EXPECT_EQ(g.id, "9");
  EXPECT_EQ(g.nameAr, "Size");
  // A group that sends no limits gets a minimum of 0 and a maximum of 1.
  EXPECT_EQ(g.min, 0);
  EXPECT_EQ(g.max, 1);
  ASSERT_EQ(g.options.size(), 2u);
  EXPECT_EQ(g.options[0].nameAr, "Small");
  EXPECT_EQ(g.options[0].nameEn, "S");
  // The parse result is dereferenced without a check, which holds because the literal is a valid
  // number.
  EXPECT_EQ(g.options[0].priceDelta, *Decimal::parse("1.25"));
  // A price_delta that cannot be read as a number counts as zero, and the option itself is kept.
  EXPECT_EQ(g.options[1].priceDelta, Decimal());
  EXPECT_EQ(p.lists.get().optionGroups[1].max, 3);
  // A fractional limit is not cut to a whole number here: 2.5 falls back to the default 0, whereas
  // products_count turns 4.7 into 4.
  EXPECT_EQ(p.lists.get().optionGroups[1].min, 0);
  EXPECT_EQ(p.lists.get().optionGroups[1].nameEn, std::nullopt);
  // A non-list "options" leaves the group without options instead of
  // making the product unreadable.
  EXPECT_EQ(p.lists.get().optionGroups[2].min, 2);
  // The text "lots" is no number, so the maximum returns to its default of 1, while the "2" sent
  // as minimum is still used.
  EXPECT_EQ(p.lists.get().optionGroups[2].max, 1);
  EXPECT_TRUE(p.lists.get().optionGroups[2].options.empty());
  EXPECT_TRUE(p.hasAddonGroups());
}

TEST(Products, SubRecordNamesAndCodes)
{
  // An option and a group take "name" for a missing or null name of their
  // own; a sell unit reads only its own two names, and its barcode.
  const Json body = Json::parse(R"({"id": 4, "name": "Box", "name_ar": null, "name_en": "Carton", "barcode": 123})");
  // The same body goes through all three types, so any difference in the results comes from the
  // types' own rules and not from the input.
  const ProductAddonOption o = ProductAddonOption::fromJson(body);
  const ProductAddonGroup g = ProductAddonGroup::fromJson(body);
  const ProductSellUnit u = ProductSellUnit::fromJson(body);
  // Options and groups are different types, so their fields are copied into tuples of one common
  // type to run through the same checks.
  for (const auto& [id, ar, en] : {std::tuple{o.id, o.nameAr, o.nameEn}, std::tuple{g.id, g.nameAr, g.nameEn}}) {
    EXPECT_EQ(id, "4");
    EXPECT_EQ(ar, "Box");
    EXPECT_EQ(en, "Carton");
  }
  EXPECT_EQ(u.id, "4");
  // The name_ar key is null and the plain "Box" is not used in its place, so the Arabic name stays
  // absent.
  EXPECT_EQ(u.nameAr, std::nullopt);
  EXPECT_EQ(u.nameEn, "Carton");
  EXPECT_EQ(u.barcode, "123");
  // A null id becomes an empty string on a sell unit, whereas a product without an id holds a null
  // optional.
  EXPECT_EQ(ProductSellUnit::fromJson(Json::parse(R"({"id": null})")).id, QString());
}

// A factor that is zero, missing or unreadable becomes 1, and a missing price becomes 0. Only a
// real false switches a unit off: 0, "0" and null leave it active, which is looser than the rule
// for variants.
TEST(Products, SellUnitTable)
{
  const struct { const char* unit; const char* factor; const char* price; bool active; } cases[] = {
      {R"({"factor": 0})", "1", "0", true},
      {R"({})", "1", "0", true},
      {R"({"factor": "12", "price": "30.5"})", "12", "30.5", true},
      {R"({"factor": "x", "price": 4})", "1", "4", true},
      {R"({"factor": 0.5, "is_active": 0})", "0.5", "0", true},
      {R"({"is_active": "0"})", "1", "0", true},
      {R"({"is_active": null})", "1", "0", true},
      {R"({"is_active": false})", "1", "0", false},
  };
  for (const auto& c : cases) {
    const ProductSellUnit u = ProductSellUnit::fromJson(Json::parse(c.unit));
    EXPECT_EQ(u.factor.toString(), c.factor) << c.unit;
    EXPECT_EQ(u.price.toString(), c.price) << c.unit;
    EXPECT_EQ(u.active, c.active) << c.unit;
  }
  // The same product grows step by step: no units, then one inactive unit, then an active one
  // beside it. The middle step shows that inactive units do not count.
  Products p;
  EXPECT_FALSE(p.hasSellUnits());
  p.lists.edit().sellUnits = {ProductSellUnit::fromJson(Json::parse(R"({"is_active": false})"))};
  EXPECT_FALSE(p.hasSellUnits());
  p.lists.edit().sellUnits.push_back(ProductSellUnit::fromJson(Json::parse(R"({"id": "box"})")));
  EXPECT_TRUE(p.hasSellUnits());
}

TEST(Products, Getters)
{
  // A thumbnail of nothing but spaces is passed over for the photo, and a usable one is returned
  // trimmed.
  EXPECT_EQ(readProduct(R"({"thumb_url": "   ", "photo": "p.png"})").tileImage(), "p.png");
  EXPECT_EQ(readProduct(R"({"thumb_url": " t.png ", "photo": "p.png"})").tileImage(), "t.png");
  EXPECT_EQ(readProduct(R"({})").tileImage(), std::nullopt);
  EXPECT_TRUE(readProduct(R"({"sell_by": "weight"})").sellsByWeight());
  // Both sell_by and the hard stop status are matched with case, so a capital letter is enough to
  // miss.
  EXPECT_FALSE(readProduct(R"({"sell_by": "Weight"})").sellsByWeight());
  EXPECT_TRUE(isHardStopStatus(QStringLiteral("stopped")));
  EXPECT_FALSE(isHardStopStatus(QStringLiteral("Stopped")));
  EXPECT_FALSE(isHardStopStatus(std::nullopt));
}

// The line joins strength, dosage form and pack size with a middle dot and leaves out blank parts
// together with their separator. The argument picks the Arabic form when true and the English one
// when false.
TEST(Products, DetailLine)
{
  const Products full = readProduct(R"({"strength": "500 mg", "dosage_form_ar": "أقراص", "dosage_form_en": "Tablets",
      "pack_size": "20"})");
  EXPECT_EQ(full.detailLine(true), QStringLiteral("500 mg · أقراص · 20"));
  EXPECT_EQ(full.detailLine(false), QStringLiteral("500 mg · Tablets · 20"));
  // The Arabic form is asked for but was not sent, so the English one takes its place.
  EXPECT_EQ(readProduct(R"({"strength": " ", "dosage_form_en": "Syrup"})").detailLine(true), QStringLiteral("Syrup"));
  // With nothing left to show the result is null, not an empty string.
  EXPECT_EQ(readProduct(R"({"strength": "", "dosage_form_ar": " ", "pack_size": null})").detailLine(false), std::nullopt);
}

TEST(Products, WrittenInKeyOrderAndReadBack)
{
  // The body also sends variants, sell units, option groups, a delivery flag and an availability
  // object. These are read but do not appear in the written text below.
  const Products p = readProduct(R"({"id": 5, "name": "Tea", "thumb_url": "t", "price": "3.50", "category": {"id": 1},
      "is_available": 0, "stock_status": "stopped", "resume_at": "2026-01-01", "availability": {"status": "low"},
      "variants": [{"id": 1}], "sell_units": [{"id": 2}], "option_groups": [{"id": 3}], "is_delivery": 1,
      "barcodes": [{"id": 1, "barcode": "629", "kind": "ean"}]})");
  EXPECT_EQ(p.toJson().dump(),
            R"({"id":"5","name":"Tea","name_ar":null,"name_en":null,"photo":null,"thumb_url":"t",)"
            R"("image_fallback":null,"is_retail":null,"product_code":null,"pricing_method":null,"price":"3.50",)"
            R"("tax_group":null,"cost_calculation_method":null,"cost":null,"selling_unit":null,)"
            R"("category":{"id":"1","name":null,"name_ar":null,"name_en":null,"reference_number":null,"status":null,)"
            R"("created_at":null,"updated_at":null,"products_count":null},"status":null,"created_at":null,)"
            R"("updated_at":null,"is_available":false,"stock_status":"stopped","resume_at":"2026-01-01",)"
            R"("requires_prescription":false,"is_controlled":false,"barcodes":[{"id":1,"barcode":"629","kind":"ean"}]})");
  // This second read sees only what was written, so the members left out of the text come back
  // empty or null.
  const Products back = Products::fromJson(p.toJson());
  EXPECT_EQ(back.isAvailable, false);
  EXPECT_EQ(back.stock.get().stockStatus, "stopped");
  EXPECT_TRUE(back.lists.get().variants.empty());
  EXPECT_TRUE(back.lists.get().sellUnits.empty());
  EXPECT_TRUE(back.lists.get().optionGroups.empty());
  EXPECT_EQ(back.isDelivery, std::nullopt);
  EXPECT_EQ(back.stock.get().availabilityStatus, std::nullopt);
  EXPECT_EQ(back.lists.get().barcodes, p.lists.get().barcodes);
  // The written texts are compared and not the records, because the second record lacks the lists
  // that the first one read.
  EXPECT_EQ(back.toJson(), p.toJson());
  // A product built in code writes only the always-present keys.
  EXPECT_EQ(Products().toJson().size(), 17u);
}

// The weighed sale's and the pharmacy's members, and the product's lists,
// are kept in blocks of their own, made only for a product that sends one.
TEST(Products, RareBlocksAreMadeOnlyWhenSentAndCopiedWithTheRecord)
{
  // Blank text, nulls, empty lists and lists without a single object all count as nothing sent, so
  // no block is made for them.
  const Products plain = readProduct(
      R"({"id": 1, "name": "Tea", "strength": "  ", "sell_by": null, "variants": [], "sell_units": [1, "x"],
          "stock_status": null, "availability": {"status": null}})");
  EXPECT_FALSE(plain.weighing);
  EXPECT_FALSE(plain.pharmacy);
  EXPECT_FALSE(plain.lists);
  EXPECT_FALSE(plain.stock);
  const Products sized = readProduct(R"({"id": 3, "variants": [{"id": "s"}], "option_groups": []})");
  // One variant is enough to make the block that holds all the lists. The empty option_groups list
  // is simply an empty member of it.
  ASSERT_TRUE(sized.lists);
  EXPECT_EQ(sized.lists.get().variants.size(), 1u);
  EXPECT_TRUE(sized.lists.get().optionGroups.empty());
  EXPECT_FALSE(plain.sellsByWeight());
  EXPECT_EQ(plain.detailLine(false), std::nullopt);

  const Products weighed = readProduct(R"({"id": 2, "sell_by": "weight", "price_unit": "kg", "pack_size": "1"})");
  ASSERT_TRUE(weighed.weighing);
  EXPECT_TRUE(weighed.sellsByWeight());
  // A block made for some of its members leaves the others null.
  EXPECT_EQ(weighed.weighing.get().scaleItemRef, std::nullopt);
  EXPECT_EQ(weighed.detailLine(false), QStringLiteral("1"));

  // A copy has its own block: changing it leaves the record it came from.
  Products copy = weighed;
  // Equality is checked before the edit, so the inequality further down can only come from the
  // changed unit.
  EXPECT_EQ(copy, weighed);
  copy.weighing.edit().priceUnit = QStringLiteral("g");
  EXPECT_EQ(weighed.weighing.get().priceUnit, "kg");
  EXPECT_NE(copy, weighed);
  // Assigning again replaces the edited block, which makes the two records equal once more.
  copy = weighed;
  EXPECT_EQ(copy, weighed);
  // An empty block is the same as none.
  Products made;
  // Calling edit makes the block without setting anything in it. Equality has to ignore this, or
  // merely touching a block would change the record.
  made.pharmacy.edit();
  EXPECT_EQ(made, Products());
}

// One body read in each form: a form reads only the keys it writes, so an
// order line's snapshot never picks up the catalog's stock or pharmacy
// members, the catalog never keeps allergens, and each form writes its own
// key set in its own order.
TEST(Products, EachFormReadsAndWritesItsOwnKeys)
{
  ProductKitchenRoutes routes;
  // The body holds keys from all three forms, so a key that leaks from one form into another shows
  // up in the exact texts below.
  const Json body = Json::parse(R"({"id": 7, "name": "Cheese", "thumb_url": "t.png", "image_fallback": "f",
      "price": 4.5, "category": {"id": 2}, "stock_quantity": "3", "is_available": true, "barcode": "629",
      "requires_prescription": 1, "sell_by": "weight", "price_unit": "kg", "scale_item_ref": "12",
      "strength": " 5mg ", "barcodes": [{"id": 1}], "allergens": ["dairy"], "kitchen_route": "counter"})");
  // These pieces are common to all the expected texts. The rows add only the keys that set one
  // form apart from the others.
  const QString category = R"("category":{"id":"2","name":null,"name_ar":null,"name_en":null,)"
                           R"("reference_number":null,"status":null,"created_at":null,"updated_at":null,)"
                           R"("products_count":null})";
  const QString shared = R"("id":"7","name":"Cheese","name_ar":null,"name_en":null,"photo":null,)";
  const QString codes = R"("is_retail":null,"product_code":null,"pricing_method":null,"price":"4.5",)"
                        R"("tax_group":null,"cost_calculation_method":null,"cost":null,"selling_unit":null,)";
  const QString times = R"("status":null,"created_at":null,"updated_at":null)";
  const struct {
    const char* name;
    modeljson::Forms form;
    QString written;
  } forms[] = {
      {"catalog", Products::catalogForm,
       "{" + shared + R"("thumb_url":"t.png","image_fallback":"f",)" + codes + category + "," + times +
           R"(,"stock_quantity":3,"is_available":true,"barcode":"629","requires_prescription":true,)"
           R"("is_controlled":false,"sell_by":"weight","price_unit":"kg","scale_item_ref":"12","strength":"5mg",)"
           R"("barcodes":[{"id":1}]})"},
      {"order line", Products::orderLineForm,
       "{" + shared + codes + category + "," + times +
           R"(,"sell_by":"weight","price_unit":"kg","scale_item_ref":"12","allergens":["dairy"]})"},
      {"placed line", Products::placedLineForm, "{" + shared + codes + category + "," + times + R"(,"allergens":["dairy"]})"},
  };
  for (const auto& f : forms) {
    // The same form has to be passed for reading and for writing, since it decides the key set on
    // both sides.
    const Products p = Products::fromJson(body, f.form);
    EXPECT_EQ(QString::fromStdString(p.toJson(f.form).dump()), f.written) << f.name;
    EXPECT_EQ(Products::fromJson(p.toJson(f.form), f.form), p) << f.name << ": reads back to the same record";
  }
  const Products snapshot = Products::fromJson(body, Products::orderLineForm);
  // Members outside the form stay null and do not get the catalog's defaults, so a snapshot cannot
  // be mistaken for an available product.
  EXPECT_EQ(snapshot.isAvailable, std::nullopt);
  EXPECT_EQ(snapshot.requiresPrescription, std::nullopt);
  EXPECT_TRUE(snapshot.lists.get().barcodes.empty());
  // This read is given the route store, so besides checking the allergens it records the route of
  // product 7 that is looked up next.
  EXPECT_TRUE(Products::fromJson(body, Products::catalogForm, &routes).lists.get().allergens.isEmpty());
  // Only the catalog's read notes the product's route.
  EXPECT_EQ(routes.isCounter(QStringLiteral("7")), true);
  // Without this clear the entry from the catalog read would remain, and the final null could not
  // show that the two line forms record nothing.
  routes.clear();
  Products::fromJson(body, Products::orderLineForm, &routes);
  Products::fromJson(body, Products::placedLineForm, &routes);
  EXPECT_EQ(routes.isCounter(QStringLiteral("7")), std::nullopt);
}

TEST(Products, KitchenRouteIsReportedOnlyFromTheUiThread)
{
  ProductKitchenRoutes routes;
  // The calls below ignore the returned product. What matters is the entry that a read leaves in
  // the captured store.
  const auto readRouted = [&routes](const char* text) {
    return Products::fromJson(Json::parse(text), Products::catalogForm, &routes);
  };
  // The effective route wins over the plain one, so product 1 is a counter product. When the
  // effective route is null the plain one is used, which makes product 2 a kitchen product.
  readRouted(R"({"id": 1, "kitchen_route_effective": "counter", "kitchen_route": "kitchen"})");
  readRouted(R"({"id": 2, "kitchen_route_effective": null, "kitchen_route": "kitchen"})");
  readRouted(R"({"id": "", "kitchen_route": "counter"})");
  readRouted(R"({"id": 4})");
  EXPECT_EQ(routes.isCounter(QStringLiteral("1")), true);
  EXPECT_EQ(routes.isCounter(QStringLiteral("2")), false);
  // The lookup has three answers: true for counter, false for kitchen and null for no entry. An
  // empty id and a product without a route both leave no entry.
  EXPECT_EQ(routes.isCounter(QString()), std::nullopt);
  EXPECT_EQ(routes.isCounter(QStringLiteral("4")), std::nullopt);
  // A thread of its own: a pool task waited for may run on the waiting thread.
  const std::unique_ptr<QThread> worker(
      QThread::create([&readRouted] { readRouted(R"({"id": 5, "kitchen_route": "counter"})"); }));
  // The wait must come before the lookup and before the test ends, because the worker uses the
  // lambda and the store by reference and a QThread must not be destroyed while running.
  worker->start();
  worker->wait();
  EXPECT_EQ(routes.isCounter(QStringLiteral("5")), std::nullopt);
}

// Products may arrive as an object keyed by name instead of a list. Its values are taken in order
// and the 7 is skipped, so the product with id 2 ends up at index 1.
TEST(ProductsModel, Pages)
{
  const auto page = ProductsModel::fromJson(Json::parse(R"({"status": "200", "message": "ok", "count": 2,
      "products": {"a": {"id": 1}, "b": 7, "c": {"id": 2}},
      "links": {"first": "f", "next": null}, "meta": {"current_page": 1, "links": [{"url": null, "label": "1",
      "active": "yes"}, 3], "total": "20"}})"));
  EXPECT_EQ(page.status, 200);
  ASSERT_TRUE(page.products);
  ASSERT_EQ(page.products->size(), 2u);
  EXPECT_EQ((*page.products)[1].id, "2");
  ASSERT_TRUE(page.meta && page.meta->links);
  EXPECT_EQ(page.meta->links->size(), 1u);
  // The text "yes" counts as true for a paging link, although a variant's status does not accept
  // it.
  EXPECT_EQ((*page.meta->links)[0].active, true);
  EXPECT_EQ(page.meta->total, 20);
  EXPECT_EQ(ProductsModel::fromJson(page.toJson()), page);

  // A page without products differs from one with an empty list: the first holds null and leaves
  // the key out when written, the second holds a list of size zero. A missing message or count is
  // still written as null.
  const auto bare = ProductsModel::fromJson(Json::parse(R"({"status": 1})"));
  EXPECT_FALSE(bare.products.has_value());
  EXPECT_EQ(bare.toJson().dump(), R"({"status":1,"message":null,"count":null})");
  EXPECT_TRUE(ProductsModel::fromJson(Json::parse(R"({"products": []})")).products->empty());

  // Wrongly typed paging parts are dropped; the products still read.
  const auto odd = ProductsModel::fromJson(Json::parse(R"({"products": [{"id": 1}], "links": "x", "meta": [1]})"));
  EXPECT_EQ(odd.products->size(), 1u);
  EXPECT_FALSE(odd.links);
  EXPECT_FALSE(odd.meta);
}

TEST(ProductsModel, PagingWrittenInKeyOrder)
{
  // The null links list is left out of the written text, while the other missing paging values are
  // written as null.
  const Meta m = Meta::fromJson(Json::parse(R"({"total": 3, "path": "/p", "links": null})"));
  EXPECT_EQ(m.toJson().dump(),
            R"({"current_page":null,"from":null,"last_page":null,"path":"/p","per_page":null,"to":null,"total":3})");
  EXPECT_EQ(Links().toJson().dump(), R"({"first":null,"last":null,"prev":null,"next":null})");
  // A word that is not recognised as a flag gives null here and not false, and a label sent as a
  // number becomes text.
  const LinksMeta lm = LinksMeta::fromJson(Json::parse(R"({"active": "maybe", "label": 2})"));
  EXPECT_EQ(lm.toJson().dump(), R"({"url":null,"label":"2","active":null})");
}

TEST(CategroiesModel, ReadsAndWrites)
{
  const auto page = CategroiesModel::fromJson(Json::parse(R"({"status": 200, "categories": [{"id": 0, "name": "All"},
      "x"], "meta": "bad"})"));
  ASSERT_TRUE(page.categories);
  ASSERT_EQ(page.categories->size(), 1u);
  // An id of 0 is a real value and is kept as "0", not treated as missing.
  EXPECT_EQ((*page.categories)[0].id, "0");
  EXPECT_FALSE(page.meta);
  EXPECT_EQ(page.toJson().dump(),
            R"({"status":200,"categories":[{"id":"0","name":"All","name_ar":null,"name_en":null,)"
            R"("reference_number":null,"status":null,"created_at":null,"updated_at":null,"products_count":null}]})");
}

}  // namespace vel
