// The parked cart's record form: its key order, its lenient reading, the
// derived texts, the wire form, and that no form keeps a manager's approval.
#include "core/network/http_helper.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/time/clock.h"
#include "features/auth/domain/employee_switch.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "parked_fixture.h"

using namespace vel;
using namespace parked_test;

namespace {

// The exact bytes of a stored cart. The tests compare dumped text, so key order, nulls for unset
// fields and the choice between number and text (coupon_discount is 1.5, delivery_fee is "10") are
// all part of the form. Changing any of them here means carts already stored are read under
// different rules.
constexpr char kGolden[] =
    R"({"id":"c-1","store_id":"1","created_at":"2026-01-01T12:00:00.000","mode":2,"coupon_discount":1.5,)"
    R"("label":"A12","customer":{"id":"501","name":"Sara","name_ar":null,"name_en":null,"phone":"500000001",)"
    R"("country_code":"+966","email":null,"avatar":null},"order":{"customer_id":"501","customer_name":"Sara",)"
    R"("method":"cash","notes":"no onions","payment_notes":null,"badger":"A12","order_type":"delivery",)"
    R"("payment_status":"pending","delivery_address":"King Rd 1","delivery_lat":24.5,"delivery_lng":46.25,)"
    R"("delivery_phone":null,"delivery_contact_name":null,"delivery_notes":null,"delivery_fee":"10","is_cod":true,)"
    R"("coupon_code":"SAVE5","manual_discount_mode":null,"manual_discount_value":null,"manual_discount_reason":null,)"
    R"("discount_approval_token":null,"discount_approver_id":null,"discount_approver_name":null,"products":[)"
    R"({"id":"7","name":"Latte","price":"12.5","image":"","initial_price":"12.5","quantity":2,"note":"",)"
    R"("variant_id":"v1","variant_sku":null,"variant_size":"L","variant_color":null,"weight":null,"weight_unit":null,)"
    R"("sell_unit_id":null,"sell_unit_name":null,"sell_unit_factor":null,"option_ids":["o1","o2"],)"
    R"("addon_labels":["Oat milk"],"addons_prefix":"With","manual_discount":0,"discount_reason":null,)"
    R"("price_override":null,"price_reason":null,"catalog_unit_price":null,"product_batch_id":null,"rx":null}]}})";

// The same cart as kGolden, built in memory. The two must be edited together; a field left unset
// here is one that appears there as null or as its default.
ParkedCart goldenCart()
{
  ParkedCart c;
  c.id = QStringLiteral("c-1");
  c.storeId = QStringLiteral("1");
  // Local time without a zone, matching the stored "2026-01-01T12:00:00.000", which has no offset
  // either.
  c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
  c.mode = 2;
  c.couponDiscount = 1.5;
  c.label = QStringLiteral("A12");
  Customer cu;
  cu.id = QStringLiteral("501");
  cu.name = QStringLiteral("Sara");
  cu.phone = QStringLiteral("500000001");
  cu.countryCode = QStringLiteral("+966");
  c.customer = cu;
  SelectedOrderModel& o = c.order;
  o.customerId = QStringLiteral("501");
  o.customerName = QStringLiteral("Sara");
  o.method = QStringLiteral("cash");
  o.notes = QStringLiteral("no onions");
  o.badger = QStringLiteral("A12");
  o.orderType = QStringLiteral("delivery");
  o.paymentStatus = QStringLiteral("pending");
  o.deliveryAddress = QStringLiteral("King Rd 1");
  o.deliveryLat = 24.5;
  o.deliveryLng = 46.25;
  o.deliveryFee = QStringLiteral("10");
  o.isCod = true;
  o.couponCode = QStringLiteral("SAVE5");
  // The product id "7" in the golden text is not set here, so it comes from this fixture helper;
  // changing the helper breaks the comparison.
  SelectOrderProductModel l = parked_test::line("Latte", 2);
  // Both prices are equal because nothing is overridden. The approval test below changes them and
  // expects this 12.5 back.
  l.price = l.initialPrice = QStringLiteral("12.5");
  l.variantId = QStringLiteral("v1");
  l.variantSize = QStringLiteral("L");
  l.optionIds = {QStringLiteral("o1"), QStringLiteral("o2")};
  l.addonLabels = {QStringLiteral("Oat milk")};
  l.addonsPrefix = QStringLiteral("With");
  o.products.push_back(l);
  return c;
}

TEST(ParkedCartRecord, WritesAndReadsTheRecordFormInItsKeyOrder)
{
  EXPECT_EQ(goldenCart().toJson().dump(), kGolden);
  const auto read = ParkedCart::fromJson(Json::parse(kGolden));
  ASSERT_TRUE(read);
  EXPECT_FALSE(read->isRemote);
  // Writing what was just read must give the same text, which shows that reading loses none of the
  // fields and adds none.
  EXPECT_EQ(read->toJson().dump(), kGolden);
  EXPECT_EQ(read->createdAt, goldenCart().createdAt);
  // What the record does not carry.
  SelectedOrderModel withExtras = goldenCart().order;
  // These five fields are set on the order but must leave its JSON unchanged, so a cart read back
  // from a record does not carry them.
  withExtras.serverOrderId = QStringLiteral("srv-1");
  withExtras.tableId = QStringLiteral("t-1");
  withExtras.clientOrderId = QStringLiteral("k-1");
  withExtras.voucherCode = QStringLiteral("V");
  withExtras.applyOffers = true;
  EXPECT_EQ(ParkedCart::orderJson(withExtras), ParkedCart::orderJson(goldenCart().order));
}

TEST(ParkedCartRecord, ReadsLeniently)
{
  // A record without created_at takes the current time, so the clock is frozen to make that value
  // comparable.
  FakeClock clock(QDateTime(QDate(2026, 3, 3), QTime(10, 0), Qt::UTC));
  const Json order = {{"products", Json::array({{{"name", "Tea"}}})}};
  struct Case {
    const char* name;
    Json record;
    bool readable;
  };
  // A text where mode, coupon_discount or quantity needs a number rejects the whole record, even
  // when it sits inside a single line. Leaving the field out is fine, as the bare case shows, and
  // so an order with one nameless-priced line is enough.
  const Case cases[] = {
      {"order is not an object", {{"id", "x"}, {"order", "nope"}}, false},
      {"no lines", {{"id", "x"}, {"order", {{"products", Json::array()}}}}, false},
      {"mode is a text", {{"id", "x"}, {"mode", "2"}, {"order", order}}, false},
      {"coupon is a text", {{"id", "x"}, {"coupon_discount", "1"}, {"order", order}}, false},
      {"quantity is a text", {{"order", {{"products", Json::array({{{"quantity", "2"}}})}}}}, false},
      {"bare", {{"order", order}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParkedCart::fromJson(c.record).has_value(), c.readable);
  }
  // Three lenient readings at once: 2.9 is cut to 2, not rounded to 3, a customer that is not an
  // object is dropped, and the missing id becomes the text "null".
  const auto bare = ParkedCart::fromJson({{"mode", 2.9}, {"order", order}, {"customer", "Sara"}});
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->id, "null");
  EXPECT_EQ(bare->mode, 2);
  EXPECT_EQ(bare->createdAt, Clock::now());
  EXPECT_FALSE(bare->customer);
  const auto& l = bare->order.products.at(0);
  // Missing ids in lines read as the text "null" too, so code that looks for an empty id will not
  // find these.
  EXPECT_EQ(l.productId, "null");
  EXPECT_EQ(l.price, "0");
  EXPECT_EQ(l.initialPrice, "0");
  EXPECT_EQ(l.quantity, 1);
  EXPECT_FALSE(l.isServerLine);
  EXPECT_EQ(bare->order.method, "cash");
  EXPECT_EQ(bare->order.orderType, "take_away");
  EXPECT_EQ(bare->order.paymentStatus, "paid");
  EXPECT_EQ(bare->order.status, "pending");
  // Mode falls back to 1 when absent, while a mode given as text was refused above.
  EXPECT_EQ(ParkedCart::fromJson({{"order", order}})->mode, 1);

  // Inside the order, wrong types are mended or dropped instead of refusing the record: the
  // latitude text "24.5" becomes a number, "east" gives none, "yes" does not count as true, and
  // the note 5 and the option id 1 become texts.
  const auto numbers = ParkedCart::orderFromJson(
      {{"delivery_lat", "24.5"}, {"delivery_lng", "east"}, {"is_cod", "yes"}, {"notes", 5}, {"products", Json::array({{{"weight", "1.25"}, {"option_ids", {1, "b"}}}})}});
  EXPECT_EQ(numbers.deliveryLat, 24.5);
  EXPECT_FALSE(numbers.deliveryLng);
  EXPECT_FALSE(numbers.isCod);
  EXPECT_EQ(numbers.notes, QString("5"));
  EXPECT_EQ(numbers.products.at(0).weight, Decimal::parse("1.25"));
  EXPECT_EQ(numbers.products.at(0).optionIds, (QStringList{"1", "b"}));
}

TEST(ParkedCartRecord, PreviewCountAndWireForm)
{
  ParkedCart c;
  c.id = QStringLiteral("w-1");
  c.order = draftOf({"Tea", "Latte", "Cake", "Water"});
  c.order.products[1].quantity = 2;
  // The preview names the first three lines and shows a quantity only where it is above one, so
  // Water is left out. The count still covers all four lines: 1 + 2 + 1 + 1 = 5.
  EXPECT_EQ(c.preview(), "Tea · Latte ×2 · Cake");
  EXPECT_EQ(c.itemCount(), 5);
  Json wire = c.wireForm();
  // The first 36 characters hold exactly the id, mode and count, which pins the order of the
  // leading keys without repeating the whole payload.
  EXPECT_EQ(wire.dump().substr(0, 36), R"({"id":"w-1","mode":1,"item_count":5,)");
  EXPECT_EQ(wire["payload"], c.toJson());
  c.label = QStringLiteral("A1");
  // The quantities now add up to 0, yet the wire form must report at least 1.
  for (auto& l : c.order.products) l.quantity = 0;
  wire = c.wireForm();
  EXPECT_EQ(wire["label"], "A1");
  EXPECT_EQ(wire["item_count"], 1);
}

// A manager's approval is for the cart in front of them: parked, autosaved
// or switched forms drop it with the discounts and overrides it covers.
TEST(ParkedCartRecord, NoFormKeepsAnApproval)
{
  // Starts from the golden cart so that, once the approval and everything it covers are stripped,
  // the result has to be kGolden again, byte for byte.
  ParkedCart c = goldenCart();
  c.order.manualDiscountMode = QStringLiteral("percent");
  c.order.manualDiscountValue = Decimal(10);
  c.order.manualDiscountReason = QStringLiteral("regular");
  c.order.discountApprovalToken = QStringLiteral("appr-secret");
  c.order.discountApproverId = QStringLiteral("9");
  c.order.discountApproverName = QStringLiteral("Manager");
  auto& l = c.order.products[0];
  l.manualDiscount = Decimal(2);
  l.discountReason = QStringLiteral("damaged");
  l.priceOverride = Decimal(5);
  l.priceReason = QStringLiteral("match");
  // The price before the override. Writing must put this 12.5 back in both price fields and leave
  // catalog_unit_price null; otherwise the reduced 5 would outlive the approval that allowed it.
  l.catalogUnitPrice = QStringLiteral("12.5");
  l.initialPrice = l.price = QStringLiteral("5");
  EXPECT_EQ(c.toJson().dump(), kGolden);

  // An older stored form holding one is not honoured on reading.
  Json stored = Json::parse(kGolden);
  // Edits the parsed text directly, because toJson would never write these values. It proves that
  // reading drops them on its own and does not rely on the writer.
  stored["order"]["discount_approval_token"] = "appr-secret";
  stored["order"]["manual_discount_value"] = 10;
  stored["order"]["products"][0]["price_override"] = 5;
  EXPECT_FALSE(ParkedCart::fromJson(stored)->order.discountApprovalToken);
  EXPECT_FALSE(ParkedCart::fromJson(stored)->order.manualDiscountValue);
  EXPECT_FALSE(ParkedCart::fromJson(stored)->order.products[0].priceOverride);
}

TEST_F(ParkedFixture, TheEmployeeSwitchSlotKeepsNoApproval)
{
  TestCart cart{http, prefs};
  LayoutCubit layout{http, prefs, LayoutServices{}, TillCatalogs{http, prefs}};
  CartSeed seed;
  SelectOrderProductModel overridden = parked_test::line("Tea");
  overridden.productId = QStringLiteral("1");
  // An overridden line: the sale price is 5, the catalog price 9. The two differ so that the slot
  // shows which of them was kept.
  overridden.priceOverride = Decimal(5);
  overridden.initialPrice = overridden.price = QStringLiteral("5");
  overridden.catalogUnitPrice = QStringLiteral("9");
  overridden.manualDiscount = Decimal(1);
  seed.draft.products.push_back(overridden);
  seed.draft.discountApprovalToken = QStringLiteral("appr-secret");
  seed.draft.manualDiscountValue = Decimal(10);
  cart.setState(seed);
  SwitchView view;
  // The view holds plain pointers to the two locals, so both have to outlive the switch, even
  // though the lambda copies the view itself.
  view.cart = &cart.liveCart();
  view.layout = &layout;
  auto begun = run([this, view] { return EmployeeSwitch::begin(prefs, view); });
  ASSERT_EQ(begun->value, EmployeeSwitch::BeginResult::parked);
  const auto text = prefs.getDataString(EmployeeSwitch::slotKey("1", "101"));
  ASSERT_TRUE(text);
  // Searches the raw text, so the token is found under whatever key it might have been written.
  EXPECT_FALSE(text->contains("appr-secret"));
  const Json slot = Json::parse(text->toStdString());
  // The record form writes every key; an approved value is left empty.
  EXPECT_TRUE(slot["order"].value("manual_discount_value", Json()).is_null());
  const Json& l = slot["order"]["products"][0];
  EXPECT_TRUE(l.value("price_override", Json()).is_null());
  // The default of 0 lets an absent key pass as well as a written zero; the discount of 1 does
  // not.
  EXPECT_EQ(l.value("manual_discount", Json(0)), 0);
  // The catalog price is back in place of the 5, so the line is charged in full until someone
  // approves it again.
  EXPECT_EQ(l["price"], "9");
}

}  // namespace
