// The content key of a cart that a held card approval is reused for: the
// digest of its lines, order type, table and customer, and of nothing else.
#include "features/card_terminal/card_cart_key.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QRegularExpression>

#include <functional>

#include "features/sale/cart_draft.h"

namespace vel {
namespace {

// Fixes the name and price, so lines made here differ only in product and quantity; a case that
// needs a note, an option or a price of its own sets it afterwards.
SelectOrderProductModel cckLine(const char* product, qint64 quantity)
{
  SelectOrderProductModel line;
  line.productId = QString::fromLatin1(product);
  line.name = QStringLiteral("Latte");
  line.price = QStringLiteral("31.50");
  line.quantity = quantity;
  return line;
}

// Starting cart of both tables below: two lines, so that order and removal can be tried, and a
// table and a customer that are set, so that a case can replace or clear them.
SelectedOrderModel cckDraft()
{
  SelectedOrderModel draft({cckLine("m1", 2), cckLine("m2", 1)});
  draft.orderType = QStringLiteral("dine_in");
  draft.tableId = QStringLiteral("T-4");
  draft.customerId = QStringLiteral("c-9");
  return draft;
}

TEST(CardCartKey, IsTheSha1OfTheCompactLinesTypeTableAndCustomer)
{
  SelectedOrderModel draft({cckLine("m1", 2)});
  // Spelled out byte for byte, since one more space or another key order gives another digest. The
  // line's name and price are absent, the unset note is written as an empty text, and the missing
  // table and customer are written as null, not left out.
  const QByteArray text = R"({"p":[{"product_id":"m1","quantity":2,"note":""}],"t":"take_away","tb":null,"c":null})";
  EXPECT_EQ(cardCartKey(draft), QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex()));
  // SHA-1 gives 20 bytes, hence 40 hex digits; the anchors refuse anything before or after them,
  // and the class refuses capitals.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{40}$")).match(cardCartKey(cckDraft())).hasMatch());
  EXPECT_EQ(cardCartKey(SelectedOrderModel()).size(), 40) << "an empty cart has a key too";
}

TEST(CardCartKey, TheSameCartGivesTheSameKeyHoweverItIsPaid)
{
  const QString key = cardCartKey(cckDraft());
  const struct {
    const char* name;
    std::function<void(SelectedOrderModel&)> change;
  } same[] = {
      {"the same lines made anew", [](SelectedOrderModel& d) { d = d.copy(); }},
      {"paid in cash", [](SelectedOrderModel& d) { d.method = QStringLiteral("cash"); }},
      {"paid later", [](SelectedOrderModel& d) { d.paymentStatus = QStringLiteral("unpaid"); }},
      {"an order note", [](SelectedOrderModel& d) { d.notes = QStringLiteral("no ice"); }},
      {"a payment note", [](SelectedOrderModel& d) { d.paymentNotes = QStringLiteral("tip"); }},
      {"a pager number", [](SelectedOrderModel& d) { d.badger = QStringLiteral("12"); }},
      {"its idempotency key", [](SelectedOrderModel& d) { d.clientOrderId = QStringLiteral("k-1"); }},
      {"the customer's name alone", [](SelectedOrderModel& d) { d.customerName = QStringLiteral("Mona"); }},
      {"a line's shown name", [](SelectedOrderModel& d) { d.products[0].name = QStringLiteral("Café latte"); }},
  };
  for (const auto& c : same) {
    // A fresh draft for each case keeps the changes from adding up, so a mismatch points at the
    // one field named by the case.
    SelectedOrderModel d = cckDraft();
    c.change(d);
    EXPECT_EQ(cardCartKey(d), key) << c.name;
  }
  // A blank table or customer is none.
  SelectedOrderModel none = cckDraft();
  // Here the two fields hold no value at all, while the other draft holds an empty text and two
  // spaces. The drafts are compared with each other and not with the key above, which has T-4 and
  // c-9 in it.
  none.tableId.reset();
  none.customerId.reset();
  SelectedOrderModel blank = cckDraft();
  blank.tableId = QString();
  blank.customerId = QStringLiteral("  ");
  EXPECT_EQ(cardCartKey(blank), cardCartKey(none));
}

TEST(CardCartKey, AnotherCartGivesAnotherKey)
{
  const QString key = cardCartKey(cckDraft());
  const struct {
    const char* name;
    // Each change touches something the key must cover: were it left out, an approval held for one
    // cart would match a different one. Options and a hand-set price do not show in the plain
    // line's text of the first test, so they have to enter it once they are set.
    std::function<void(SelectedOrderModel&)> change;
  } other[] = {
      {"one more of a line", [](SelectedOrderModel& d) { d.products[0].quantity = 3; }},
      {"a line more", [](SelectedOrderModel& d) { d.products.push_back(cckLine("m3", 1)); }},
      {"a line less", [](SelectedOrderModel& d) { d.products.pop_back(); }},
      {"the lines in another order", [](SelectedOrderModel& d) { std::swap(d.products[0], d.products[1]); }},
      {"another product", [](SelectedOrderModel& d) { d.products[1].productId = QStringLiteral("m9"); }},
      {"a line's note", [](SelectedOrderModel& d) { d.products[0].note = QStringLiteral("oat milk"); }},
      {"a line's option", [](SelectedOrderModel& d) { d.products[0].optionIds = {QStringLiteral("o-1")}; }},
      {"a price set by hand", [](SelectedOrderModel& d) { d.products[0].priceOverride = Decimal(10); }},
      {"another order type", [](SelectedOrderModel& d) { d.orderType = QStringLiteral("take_away"); }},
      {"another table", [](SelectedOrderModel& d) { d.tableId = QStringLiteral("T-5"); }},
      {"no table", [](SelectedOrderModel& d) { d.tableId.reset(); }},
      {"another customer", [](SelectedOrderModel& d) { d.customerId = QStringLiteral("c-10"); }},
      {"no customer", [](SelectedOrderModel& d) { d.customerId.reset(); }},
  };
  for (const auto& c : other) {
    SelectedOrderModel d = cckDraft();
    c.change(d);
    // Tells each changed cart from the starting one only; the changed carts are not compared among
    // themselves.
    EXPECT_NE(cardCartKey(d), key) << c.name;
  }
}

}  // namespace
}  // namespace vel
