/*
 * Pins down two things a cart line produces: the JSON sent for it, and the key that decides
 * whether two lines merge. The JSON starts from three fixed keys and adds others only when their
 * field holds something worth sending, with the offline form adding a captured price. The merge
 * key is built from the product and its choices, or from the line's own identity when the line
 * must stay separate. That identity is new for each line made or copied with copy(), but is kept
 * by a plain value copy.
 */
#include "features/sale/cart_line.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <set>

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// The smallest useful line: it writes only the three fixed keys, and its merge key is just the
// product id.
SelectOrderProductModel cartLineLine(const QString& productId = QStringLiteral("42"))
{
  SelectOrderProductModel l;
  l.productId = productId;
  l.name = QStringLiteral("Latte");
  l.price = QStringLiteral("12.00");
  l.initialPrice = QStringLiteral("12.00");
  return l;
}

// As with any direct dereference of a parse result, the text must be a readable decimal.
Decimal CartLineD(const char* t) { return *Decimal::parse(t); }

}  // namespace

TEST(CartLine, WireFormGolden)
{
  SelectOrderProductModel l = cartLineLine();
  l.quantity = 2;
  l.note = QStringLiteral("  no ice ");
  l.addonLabels = {QStringLiteral("Cheese"), QStringLiteral("Olives")};
  l.addonsPrefix = QStringLiteral("Extras");
  l.variantId = QStringLiteral("7");
  l.weight = CartLineD("0.25");
  l.sellUnitId = QStringLiteral("box");
  l.productBatchId = QStringLiteral("B1");
  l.rx = Json{{"doctor", "Dr. Noor"}};
  // The JSON keeps the options in the order they were chosen; only the merge key sorts them.
  l.optionIds = {QStringLiteral("b"), QStringLiteral("a")};
  // Rounds to two places: 2.499 becomes 2.50, which is dumped as 2.5.
  l.manualDiscount = CartLineD("2.499");
  l.discountReason = QStringLiteral("damaged");
  l.priceOverride = CartLineD("10");
  // Takes precedence over the initial price for the captured price, and is rounded to three
  // places: 12.3456 becomes 12.346.
  l.catalogUnitPrice = QStringLiteral("12.3456");
  l.initialPrice = QStringLiteral("10");
  // The highest course that is sent; 0 and 10 in the table below give no key.
  l.course = 9;
  EXPECT_EQ(l.toJson().dump(),
            R"({"product_id":"42","quantity":2,"note":"Extras: Cheese، Olives — no ice","variant_id":"7",)"
            R"("weight":0.25,"sell_unit_id":"box","product_batch_id":"B1","rx":{"doctor":"Dr. Noor"},)"
            R"("options":["b","a"],"manual_discount":2.5,"discount_reason":"damaged","price_override":10.0,)"
            R"("price_reason":null,"course":9})");
  // Offline, the catalog price before the override goes too.
  EXPECT_EQ(l.toJson(true)["captured_unit_price"].dump(), "12.346");
  // The plain line: only the three keys that are always there.
  EXPECT_EQ(cartLineLine().toJson().dump(), R"({"product_id":"42","quantity":1,"note":""})");
}

TEST(CartLine, ConditionalKeysTable)
{
  // Each case changes one field of the plain line. A discount brings its reason along, as null if
  // there is none, but a reason alone sends nothing. The captured price exists only offline and
  // must be readable and not negative: 7.0005 becomes 7.001, and an unreadable catalog price gives
  // no key even though the initial price of 12.00 could be read.
  const struct {
    const char* name;
    void (*set)(SelectOrderProductModel&);
    bool offline;
    const char* key;
    std::optional<const char*> value;  // dumped JSON; none = key absent
  } cases[] = {
      {"no discount", [](auto& l) { l.discountReason = QStringLiteral("x"); }, false, "discount_reason", std::nullopt},
      {"discount 3.14159", [](auto& l) { l.manualDiscount = CartLineD("3.14159"); }, false, "manual_discount", "3.14"},
      {"discount reason null", [](auto& l) { l.manualDiscount = CartLineD("1"); }, false, "discount_reason", "null"},
      {"course 0", [](auto& l) { l.course = 0; }, false, "course", std::nullopt},
      {"course 10", [](auto& l) { l.course = 10; }, false, "course", std::nullopt},
      {"course 1", [](auto& l) { l.course = 1; }, false, "course", "1"},
      {"empty rx", [](auto& l) { l.rx = Json::object(); }, false, "rx", std::nullopt},
      {"no captured price online", [](auto& l) {}, false, "captured_unit_price", std::nullopt},
      {"captured from initial", [](auto& l) { l.initialPrice = QStringLiteral("7.0005"); }, true,
       "captured_unit_price", "7.001"},
      {"unreadable initial", [](auto& l) { l.initialPrice = QStringLiteral("n/a"); }, true, "captured_unit_price",
       std::nullopt},
      {"negative price", [](auto& l) { l.initialPrice = QStringLiteral("-1"); }, true, "captured_unit_price",
       std::nullopt},
      {"unreadable catalog price does not fall back", [](auto& l) { l.catalogUnitPrice = QStringLiteral("?"); }, true,
       "captured_unit_price", std::nullopt},
      {"weight kept as a real", [](auto& l) { l.weight = CartLineD("1"); }, false, "weight", "1.0"},
  };
  for (const auto& c : cases) {
    SelectOrderProductModel l = cartLineLine();
    c.set(l);
    const Json j = l.toJson(c.offline);
    if (c.value) {
      ASSERT_TRUE(j.contains(c.key)) << c.name;
      EXPECT_EQ(j[c.key].dump(), *c.value) << c.name;
    } else {
      EXPECT_FALSE(j.contains(c.key)) << c.name;
    }
  }
  // "price_reason" follows "price_override" at once, null without a reason.
  SelectOrderProductModel o = cartLineLine();
  // The override rounds up to 10.0 at two places and is still written as a real number.
  o.priceOverride = CartLineD("9.999");
  o.course = 3;
  EXPECT_EQ(o.toJson().dump(),
            R"({"product_id":"42","quantity":1,"note":"","price_override":10.0,"price_reason":null,"course":3})");
}

TEST(CartLine, WireNoteTable)
{
  // Labels are joined with the Arabic comma and preceded by the trimmed prefix and a colon. A
  // blank prefix drops the colon too. The dash appears only when there are both labels and a note,
  // so no separator is left hanging.
  const struct { const char* note; QStringList labels; const char* prefix; QString out; } cases[] = {
      {"  ", {}, "Extras", QString()},
      {" no ice ", {}, "Extras", QStringLiteral("no ice")},
      {"", {QStringLiteral("Cheese"), QStringLiteral("Olives")}, "", QStringLiteral("Cheese، Olives")},
      {"", {QStringLiteral("Cheese")}, "  ", QStringLiteral("Cheese")},
      {"", {QStringLiteral("Cheese")}, " Extras ", QStringLiteral("Extras: Cheese")},
      {" no ice ", {QStringLiteral("Cheese"), QStringLiteral("Olives")}, "Extras",
       QStringLiteral("Extras: Cheese، Olives — no ice")},
  };
  for (const auto& c : cases) {
    SelectOrderProductModel l = cartLineLine();
    l.note = QString::fromUtf8(c.note);
    l.addonLabels = c.labels;
    l.addonsPrefix = QString::fromUtf8(c.prefix);
    EXPECT_EQ(l.wireNote(), c.out) << c.note << "|" << c.prefix;
  }
}

TEST(CartLine, LineKeyDecidesWhatMerges)
{
  SelectOrderProductModel plain = cartLineLine();
  EXPECT_EQ(plain.lineKey(), "42");
  SelectOrderProductModel full = cartLineLine();
  full.variantId = QStringLiteral("7");
  full.optionIds = {QStringLiteral("b"), QStringLiteral("a")};
  full.note = QStringLiteral("x");
  // The parts come in a fixed order and an absent one is skipped entirely. The options b and a are
  // sorted to "a,b", so the order of choosing does not matter.
  EXPECT_EQ(full.lineKey(), "42::v:7::o:a,b::n:x");
  full.sellUnitId = QStringLiteral("box");
  full.productBatchId = QStringLiteral("B1");
  // The unit and the batch go between the variant and the options, not at the end.
  EXPECT_EQ(full.lineKey(), "42::v:7::u:box::b:B1::o:a,b::n:x");

  // Same key: notes differing only in blanks, options in another order;
  // course, discount, labels and prices are not part of the key.
  SelectOrderProductModel a = cartLineLine(), b = cartLineLine();
  a.note = QStringLiteral(" extra hot");
  b.note = QStringLiteral("extra hot  ");
  a.optionIds = {QStringLiteral("b"), QStringLiteral("a")};
  b.optionIds = {QStringLiteral("a"), QStringLiteral("b")};
  // From here on the two lines differ only in fields that must not keep them apart.
  b.course = 2;
  b.manualDiscount = CartLineD("1");
  b.addonLabels = {QStringLiteral("A")};
  b.price = QStringLiteral("99");
  EXPECT_EQ(a.lineKey(), b.lineKey());
  // Options sort by character code: upper case before lower case.
  SelectOrderProductModel c = cartLineLine();
  // The ids are compared as text, not as numbers, so "10" comes before "9".
  c.optionIds = {QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("10"), QStringLiteral("9")};
  EXPECT_EQ(c.lineKey(), "42::o:10,9,B,b");

  // Unique lines: weighed, overridden, server lines without an item id,
  // prescriptions (even an empty one that is not sent).
  const struct { const char* name; void (*set)(SelectOrderProductModel&); const char* marker; } unique[] = {
      {"weighed", [](auto& l) { l.weight = CartLineD("0.5"); }, "::w::"},
      {"override", [](auto& l) { l.priceOverride = CartLineD("5"); }, "::p::"},
      {"server line", [](auto& l) { l.isServerLine = true; }, "::s::"},
      {"empty rx", [](auto& l) { l.rx = Json::object(); }, "::rx::"},
  };
  for (const auto& u : unique) {
    // Both lines get the same content, so only their identities can make the keys differ. Such a
    // key is the product id, the marker and the identity, which means these lines never merge with
    // one another.
    SelectOrderProductModel x = cartLineLine(), y = cartLineLine();
    u.set(x);
    u.set(y);
    EXPECT_NE(x.lineKey(), y.lineKey()) << u.name;
    EXPECT_EQ(x.lineKey(), QStringLiteral("42") + QString::fromUtf8(u.marker) + QString::number(x.identity()))
        << u.name;
  }
  // A weighed line wins over every later rule.
  SelectOrderProductModel w = cartLineLine();
  // All three rules apply at once, and the marker in the key shows which one was tested first.
  w.weight = CartLineD("1");
  w.priceOverride = CartLineD("1");
  w.isServerLine = true;
  EXPECT_TRUE(w.lineKey().contains(QStringLiteral("::w::")));
  // Server lines with an item id share the item's key.
  SelectOrderProductModel s1 = cartLineLine(), s2 = cartLineLine();
  // The item id replaces the identity in the key, so the same server item gives the same key each
  // time it is loaded.
  s1.isServerLine = s2.isServerLine = true;
  s1.serverItemId = s2.serverItemId = QStringLiteral("77");
  EXPECT_EQ(s1.lineKey(), "42::s::77");
  EXPECT_EQ(s1.lineKey(), s2.lineKey());
}

TEST(CartLine, CopyIsANewLine)
{
  SelectOrderProductModel l = cartLineLine();
  l.rx = Json{{"a", 1}};
  l.optionIds = {QStringLiteral("x")};
  l.weight = CartLineD("0.5");
  SelectOrderProductModel c = l.copy();
  EXPECT_NE(c.identity(), l.identity());
  // The keys differ because a weighed line has its identity in the key. Copies of a plain line
  // would still share one key and could merge.
  EXPECT_NE(c.lineKey(), l.lineKey());
  (*c.rx)["b"] = 2;
  c.optionIds << QStringLiteral("y");
  c.quantity = 5;
  // The prescription and the options were changed on the copy only, so neither is shared with the
  // original.
  EXPECT_EQ(l.rx->size(), 1u);
  EXPECT_EQ(l.optionIds.size(), 1);
  EXPECT_EQ(l.quantity, 1);
  // A value copy is the same line: the cart's state is copied whole.
  const SelectOrderProductModel same = l;
  EXPECT_EQ(same.identity(), l.identity());
  std::set<quint64> ids;
  // Each line is destroyed before the next one is made, so an identity taken from the object's
  // address could repeat. A full set of 100 shows that it does not.
  for (int i = 0; i < 100; ++i) ids.insert(SelectOrderProductModel().identity());
  EXPECT_EQ(ids.size(), 100u);
}

}  // namespace vel
