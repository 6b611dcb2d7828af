/*
 * Feeds small JSON samples to the order record readers, checks the fields that come out, and
 * compares what the records write back with the exact text. The readers are lenient: ids may be
 * numbers or text, amounts may also use Arabic digits, and a nested value of the wrong type is
 * left absent while the rest of the record is still read. The writers settle the key order and the
 * type of each value, so what was written can be read again with the same result.
 */
#include "features/orders/data/models/order_records.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel::orders {
using Json = nlohmann::ordered_json;

namespace {

Items item(const char* text, bool manual = false) { return Items::fromJson(Json::parse(text), manual); }

// Compares digits as text, so a rounding error would show, and keeps an absent amount apart from a
// zero.
std::optional<QString> orderRecordsDec(const std::optional<Decimal>& d)
{
  if (!d) return std::nullopt;
  return d->toString();
}

}  // namespace

TEST(OrderItems, IdsAndKitchenState)
{
  // Digits in text also fill numericId, but "line-9" leaves it empty, so id is the one present in
  // both cases.
  const Items a = item(R"({"id": "17"})");
  EXPECT_EQ(a.numericId, 17);
  EXPECT_EQ(a.id, "17");
  const Items b = item(R"({"id": "line-9"})");
  EXPECT_EQ(b.numericId, std::nullopt);
  EXPECT_EQ(b.id, "line-9");
  EXPECT_EQ(item(R"({"id": 5})").id, "5");

  // Without the manual flag a held line reads as sent. A missing state stays missing either way
  // the flag would push it.
  const struct { const char* state; bool manual; std::optional<QString> out; } cases[] = {
      {R"({"kitchen_state": "held"})", true, QStringLiteral("held")},
      {R"({"kitchen_state": "held"})", false, QStringLiteral("sent")},
      {R"({"kitchen_state": "sent"})", true, QStringLiteral("sent")},
      {R"({"kitchen_state": "sent"})", false, QStringLiteral("sent")},
      {R"({})", false, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(item(c.state, c.manual).kitchenState, c.out) << c.state << c.manual;
}

TEST(OrderItems, AmountsAreExactDecimals)
{
  // The same value goes through discount, price and weight, which must agree. The escaped text is
  // one, the Arabic decimal separator and five, so 1.5. Text that is no number gives an absent
  // amount, not zero.
  const struct { const char* name; Json in; std::optional<QString> out; } cases[] = {
      {"number", 12.5, QStringLiteral("12.5")},
      {"integer", 3, QStringLiteral("3")},
      {"text", "2.75", QStringLiteral("2.75")},
      {"fractional discount kept", 0.35, QStringLiteral("0.35")},
      {"Arabic digits", "\u0661\u066B\u0665", QStringLiteral("1.5")},
      {"empty text", "", std::nullopt},
      {"word", "free", std::nullopt},
      {"null", nullptr, std::nullopt},
      {"object", Json::object(), std::nullopt},
  };
  for (const auto& c : cases) {
    Json j = {{"discount", c.in}, {"price", c.in}, {"weight", c.in}};
    const Items it = Items::fromJson(j, false);
    EXPECT_EQ(orderRecordsDec(it.discount), c.out) << c.name;
    EXPECT_EQ(orderRecordsDec(it.price), c.out) << c.name;
    EXPECT_EQ(orderRecordsDec(it.weight), c.out) << c.name;
  }
  // A boolean is a lenient number but never a weight.
  const Items flags = item(R"({"quantity": true, "discount": false, "weight": true, "unit_factor": "0.25"})");
  EXPECT_EQ(flags.quantity, 1);
  EXPECT_EQ(orderRecordsDec(flags.discount), QStringLiteral("0"));
  EXPECT_EQ(flags.weight, std::nullopt);
  EXPECT_EQ(orderRecordsDec(flags.unitFactor), QStringLiteral("0.25"));
  // Sums of server amounts stay exact.
  const Items line = item(R"({"price": 0.1, "total_price": 0.2})");
  // As binary doubles, 0.1 + 0.2 would come out slightly above 0.3.
  EXPECT_EQ((*line.price + *line.totalPrice).toString(), "0.3");
}

TEST(OrderItems, WronglyTypedNestedProductIsAbsent)
{
  for (const char* body : {R"({"id": 1, "product": 5})", R"({"id": 1, "product": "tea"})", R"({"id": 1, "product": null})"}) {
    const Items it = item(body);
    EXPECT_EQ(it.numericId, 1) << body;
    EXPECT_FALSE(it.product) << body;
  }
  // Allergens are trimmed, lower-cased and stripped of repeats, and the unknown "lint" is dropped.
  // The result does not follow the input order: dairy came first but gluten leads.
  const Items nested = item(R"({"product": {"id": 4, "category": [1], "allergens": [" Dairy ", "gluten", "lint", "dairy"]}})");
  ASSERT_TRUE(nested.product);
  EXPECT_FALSE(nested.product->category);
  EXPECT_EQ(nested.product->lists.get().allergens, QStringList({"gluten", "dairy"}));
  EXPECT_TRUE(item(R"({"product": {"allergens": "gluten"}})").product->lists.get().allergens.isEmpty());
}

TEST(OrderItems, OptionsAndTheirLabel)
{
  // The bare 5 is skipped, which leaves four options. The one with two null names is kept but adds
  // nothing to a label.
  const Items it = item(R"({"options": [{"name_en": "Cheese"}, {"name_ar": "", "name_en": "Olives"},
      {"name_ar": " زيتون ", "name_en": "Olives"}, 5, {"name_ar": null, "name_en": null}]})");
  ASSERT_EQ(it.options.size(), 4u);
  // A missing Arabic name falls back to the English one, but an empty one does not, so the first
  // Olives drops out of the Arabic label. Repeated names are kept, as the English label shows.
  EXPECT_EQ(it.optionsLabel(true), QStringLiteral("Cheese، زيتون"));
  EXPECT_EQ(it.optionsLabel(false), QStringLiteral("Cheese، Olives، Olives"));
  // Options given as an object instead of an array count as none.
  EXPECT_EQ(item(R"({"options": {"a": {"name_en": "x"}}})").optionsLabel(false), QString());
  EXPECT_EQ(item("{}").optionsLabel(true), QString());
}

TEST(OrderItems, WrittenInKeyOrder)
{
  // The item status, kitchen state and course are read but do not appear in the written text. The
  // id goes out as the number 17, while product_id 9 becomes text.
  const Items it = item(R"({"id": "17", "item_status": "ready", "kitchen_state": "sent", "course": 2,
      "product_id": 9, "quantity": "2", "price": "12.50", "discount": 0.5, "weight": "0.25",
      "sell_unit_name": "box", "options": [{"id": 1}], "product": {"id": 9, "sell_by": "weight",
      "allergens": ["eggs"]}})");
  EXPECT_EQ(it.toJson().dump(),
            R"({"id":17,"product_id":"9","order_id":null,"quantity":2,"note":null,"price":12.5,"discount":0.5,)"
            R"("total_price":null,"sub_total":null,"weight":0.25,"sell_unit_name":"box","options":[{"id":1}],)"
            R"("product":{"id":"9","name":null,"name_ar":null,"name_en":null,"photo":null,"is_retail":null,)"
            R"("product_code":null,"pricing_method":null,"price":null,"tax_group":null,)"
            R"("cost_calculation_method":null,"cost":null,"selling_unit":null,"status":null,"created_at":null,)"
            R"("updated_at":null,"sell_by":"weight","allergens":["eggs"]}})");
  // Compares the written forms and not the records, since the fields that are not written cannot
  // come back.
  const Items back = Items::fromJson(it.toJson(), false);
  EXPECT_EQ(back.toJson(), it.toJson());
}

TEST(OrderCustomer, ReadsAndWrites)
{
  // Numbers for the phone and latitude become text and the review count becomes a number, while
  // notes and pivot are kept as the JSON they came in.
  const Customer c = Customer::fromJson(Json::parse(R"({"id": 3, "name": "Sara", "phone": 5012, "notes": ["vip"],
      "review_count": "4", "location": {"id": 1, "latitude": 24.7, "longitude": "46.6"}, "pivot": {"points": 10}})"));
  EXPECT_EQ(c.id, "3");
  EXPECT_EQ(c.phone, "5012");
  EXPECT_EQ(c.notes, Json::array({"vip"}));
  EXPECT_EQ(c.reviewCount, 4);
  ASSERT_TRUE(c.location);
  EXPECT_EQ(c.location->latitude, "24.7");
  EXPECT_EQ(c.toJson().dump(),
            R"({"id":"3","name":"Sara","name_ar":null,"name_en":null,"email":null,"avatar":null,)"
            R"("country_code":null,"phone":"5012","notes":["vip"],"balance":null,"currency":null,"review":null,)"
            R"("review_count":4,"status":null,"language":null,"email_verified_at":null,"created_at":null,)"
            R"("updated_at":null,"location":{"id":"1","latitude":"24.7","longitude":"46.6"},"pivot":{"points":10}})");
  EXPECT_EQ(Customer::fromJson(c.toJson()), c);
  EXPECT_FALSE(Customer::fromJson(Json::parse(R"({"location": "Riyadh"})")).location);
}

TEST(OrderPayment, ReadsAndWrites)
{
  const Payment p = Payment::fromJson(Json::parse(R"({"id": 8, "method": "cash", "amount": 25.5,
      "gateway": {"id": "2", "name": "Tap"}, "store_id": 1})"));
  EXPECT_EQ(p.amount, "25.5");
  ASSERT_TRUE(p.gateway);
  // The gateway's id is read as a number even from text, the opposite of the payment's own id,
  // which 8 turns into "8".
  EXPECT_EQ(p.gateway->id, 2);
  EXPECT_EQ(p.toJson().dump(),
            R"({"id":"8","order_id":null,"store_id":"1","method":"cash",)"
            R"("gateway":{"id":2,"name":"Tap","name_en":null,"name_ar":null},"status":null,"amount":"25.5",)"
            R"("currency":null,"payer_email":null,"payer_name":null,"created_at":null,"updated_at":null})");
  EXPECT_EQ(Payment::fromJson(p.toJson()), p);
  // A gateway that is not an object is dropped without losing the payment.
  const Payment odd = Payment::fromJson(Json::parse(R"({"id": 8, "gateway": 3})"));
  EXPECT_EQ(odd.id, "8");
  EXPECT_FALSE(odd.gateway);
  // An empty record still writes all nine of its keys.
  EXPECT_EQ(Categories().toJson().size(), 9u);
}

}  // namespace vel::orders
