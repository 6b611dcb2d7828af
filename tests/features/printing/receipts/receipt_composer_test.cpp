// The receipt composer over its three sources: the store header from the
// session, the tax amount, discount and tax rows, the QR text by mode with
// its link fallback, the e-invoice note, orders of the wrong shape, and the
// offline cart with and without a totals snapshot.
#include "features/printing/receipts/receipt_composer.h"
#include "features/printing/receipts/receipt_composer_sources.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include "features/sale/invoice_controller.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/data/models/place_order.h"
#include "features/printing/models/zatca_qr.h"
#include "fake_backend.h"
#include "order_pricing.h"
#include "test_support.h"

namespace vel {

namespace {

using CJson = nlohmann::ordered_json;

// For literals that are valid numbers: the parse result is dereferenced without a check.
Decimal composerDec(const char* t) { return *Decimal::parse(t); }

// Stands in for the session, preferences and network behind the composer. The answers are plain
// fields and an unset optional means there is nothing to offer. The composer holds this same
// object, so a test can change a field between two receipts and the next one sees it.
class FakeComposerSources final : public ReceiptComposerSources {
 public:
  std::optional<LoginModel> login;
  std::optional<QString> branchPref;
  std::optional<QByteArray> logo;
  std::optional<QString> link;
  // Records the ids a link was asked for, so a test can tell both that no request was made and
  // that an id arrived trimmed.
  QStringList linksAsked;
  // A fixed time of printing, so that receipts and QR codes which fall back on now() can be
  // compared exactly.
  QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(20, 30), Qt::UTC);

  std::optional<LoginModel> session() override { return login; }
  std::optional<QString> preferredBranchId() override { return branchPref; }
  QCoro::Task<std::optional<QByteArray>> loadLogo() override { co_return logo; }
  QCoro::Task<std::optional<QString>> receiptLink(QString orderId) override
  {
    linksAsked << orderId;
    co_return link;
  }
  // Yields a line only when the order carried card payments, and puts the order id in it. One
  // value thus proves that both arguments reached this call.
  std::vector<ReceiptCardLine> cardLines(const QString& orderId, bool, const std::vector<vel::CardPayment>& server) override
  {
    if (server.empty()) return {};
    return {{QStringLiteral("Card"), orderId}};
  }
  QString publicSiteAddress() override { return site; }
  QDateTime now() override { return clock; }
  QString site = QStringLiteral("https://velmora.example");
};

// Builds the login by parsing JSON, as a server's answer would be. The cashier's names carry
// blanks on purpose: the header must show "Mona", not " Mona ".
LoginModel sessionOf(const CJson& storeJson, const CJson& branches, const char* userBranch = "b1")
{
  CJson j = {{"access_token", "t"},
             {"user", {{"id", 1}, {"name_ar", " كاشير "}, {"name_en", " Mona "}, {"branch_id", userBranch},
                       {"store", storeJson}}},
             {"branches", branches}};
  return *LoginModel::tryFromJson(j);
}

// Awkward but acceptable values: a lower-case country, a tax number sent as a number, and blanks
// around the Arabic name and the address.
CJson saudiStore(bool phase2 = false)
{
  return {{"id", "s1"}, {"name", "Velmora Cafe"}, {"name_ar", " مقهى فيلمورا "}, {"country", "sa"},
          {"tax_registration_number", 300000000000003LL}, {"phone", "0110000000"}, {"address", " Riyadh "},
          {"zatca_phase2_enabled", phase2}};
}

class Composer : public ::testing::Test {
 protected:
  // Has to stay above the composer, since members are initialised in order of declaration and the
  // composer is built from this pointer.
  std::shared_ptr<FakeComposerSources> sources = std::make_shared<FakeComposerSources>();
  ReceiptComposer composer{sources};

  // Runs the list-row path to its result. The default QR mode is none, so a test about other
  // fields does not ask for a receipt link.
  ReceiptData listRow(const CJson& order, bool arabic = false, ReceiptQrMode mode = ReceiptQrMode::none)
  {
    return vtest::resultOf([&, order] {
      return composer.fromOrdersListRow(QStringLiteral("SAR"), arabic, false, Orders::fromJson(order),
                                        QStringLiteral("Dine In"), QStringLiteral("Cash"), std::nullopt, mode);
    });
  }
  // Runs the just-placed path. The extras are fixed at 50 paid, 5 change and a reprint, which the
  // test of the extras relies on.
  ReceiptData placed(const CJson& order, bool arabic = false, ReceiptQrMode mode = ReceiptQrMode::none)
  {
    return vtest::resultOf([&, order] {
      return composer.fromOrderDetails(QStringLiteral("SAR"), arabic, Data::fromJson(order), QStringLiteral("Take Away"),
                                       QStringLiteral("Card"), mode, PlacedReceiptExtras{{}, composerDec("50"), composerDec("5"), true});
    });
  }
  ReceiptData offline(OfflineCartReceipt cart)
  {
    return vtest::resultOf([&, cart] { return composer.fromOfflineCart(cart); });
  }
};

TEST(ComposerRules, TaxAmountFromWhatTheOrderCarries)
{
  const std::optional<Decimal> none;
  // In order of preference: a tax amount on the order wins (7, although 15 % of 100 is 15); next
  // the rate, 100 x 15 % = 15; last the difference, total - (subtotal - discount), as in 105 -
  // (100 - 10) = 15. A negative difference such as 90 - 100 counts as 0, and so does an order with
  // no figures.
  const struct {
    std::optional<Decimal> discount, subtotal, tax, rate, total;
    const char* want;
  } cases[] = {
      {none, composerDec("100"), composerDec("7"), composerDec("15"), composerDec("115"), "7"},
      {none, composerDec("100"), none, composerDec("15"), none, "15"},
      {composerDec("0"), composerDec("100"), none, none, composerDec("115"), "15"},
      {composerDec("0"), composerDec("100"), none, none, composerDec("90"), "0"},
      {composerDec("10"), composerDec("100"), none, none, composerDec("105"), "15"},
      {none, none, none, none, none, "0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReceiptComposer::computeTaxAmount(c.discount, c.subtotal, c.tax, c.rate, c.total), composerDec(c.want)) << c.want;
}

TEST(ComposerRules, DiscountRowsOnlyWhenTheyAddUp)
{
  const auto line = [](const char* kind, const char* amount, const char* label = "") {
    OfferReceiptLine l;
    l.kind = QString::fromLatin1(kind);
    l.amount = composerDec(amount);
    l.labelAr = QString::fromUtf8(label);
    return l;
  };
  // Rows appear when their sum matches the order's discount: 6 + 4 = 10 does, 6 + 3.5 = 9.5 does
  // not and drops them all. The sign of the discount is ignored (-5 matches 5) and half a cent is
  // tolerated (2 against 2.005). Delivery stays out of the sum, so 12 shows beside a discount of
  // 99, and it is listed last even when it came first. A zero amount gives no row, and without a
  // discount to match the free item gives none either.
  const struct {
    std::vector<OfferReceiptLine> lines;
    std::optional<Decimal> discount;
    QStringList labels;
  } cases[] = {
      {{line("coupon", "6", "SAVE6"), line("voucher", "4")}, composerDec("10"), {"Coupon discount · SAVE6", "Reward discount"}},
      {{line("coupon", "6"), line("voucher", "3.5")}, composerDec("10"), {}},
      {{line("delivery", "12")}, composerDec("99"), {"Free delivery"}},
      {{line("free_item", "0"), line("points", "5")}, composerDec("-5"), {"Points discount"}},
      {{line("free_item", "3")}, std::nullopt, {}},
      {{line("campaign", "2", "Offer discount")}, composerDec("2"), {"Offer discount"}},
      {{line("delivery", "3"), line("promotion", "2")}, composerDec("2.005"), {"Offer discount", "Free delivery"}},
      {{}, composerDec("4"), {}},
  };
  for (const auto& c : cases) {
    QStringList got;
    for (const ReceiptDiscountLine& r : ReceiptComposer::discountLinesFor(c.lines, false, c.discount)) got << r.label;
    EXPECT_EQ(got, c.labels);
  }
  const auto ar = ReceiptComposer::discountLinesFor({line("coupon", "6")}, true, composerDec("6"));
  ASSERT_EQ(ar.size(), 1u);
  // The label follows the receipt's language, while the amount stays positive as it was given.
  EXPECT_EQ(ar[0].label, QStringLiteral("خصم الكوبون"));
  EXPECT_EQ(ar[0].amount, composerDec("6"));
}

TEST(ComposerRules, SmallTextRules)
{
  // A blank or absent unit means kilograms, with three decimals whatever the input had. Known
  // units are matched without regard to case and translated; an unknown one such as "Oz" is
  // printed in lower case, in Arabic too.
  EXPECT_EQ(ReceiptComposer::weightText(QStringLiteral(" "), false, composerDec("0.5")), QStringLiteral("0.500 kg"));
  EXPECT_EQ(ReceiptComposer::weightText(std::nullopt, true, composerDec("1.25")), QStringLiteral("1.250 كجم"));
  EXPECT_EQ(ReceiptComposer::weightText(QStringLiteral("LB"), true, composerDec("2")), QStringLiteral("2.000 رطل"));
  EXPECT_EQ(ReceiptComposer::weightText(QStringLiteral("Oz"), true, composerDec("2")), QStringLiteral("2.000 oz"));

  // The dashes go first, then the first six characters are kept in upper case: "ab12-cd34-ef56"
  // becomes "AB12CD". If nothing is left, a fixed word stands in so that the slip still has a
  // number.
  EXPECT_EQ(ReceiptComposer::offlineOrderNo(QStringLiteral("ab12-cd34-ef56")), QStringLiteral("AB12CD"));
  EXPECT_EQ(ReceiptComposer::offlineOrderNo(QStringLiteral("--")), QStringLiteral("OFFLINE"));

  // The first argument wins if it holds something usable, even as a number. Blanks and the word
  // "null" in any case count as empty, and if both arguments are empty there is no phone at all.
  EXPECT_EQ(ReceiptComposer::resolveHeaderPhone(CJson("NULL"), QStringLiteral(" 0500 ")), QStringLiteral("0500"));
  EXPECT_EQ(ReceiptComposer::resolveHeaderPhone(CJson(966500), QStringLiteral("0500")), QStringLiteral("966500"));
  EXPECT_EQ(ReceiptComposer::resolveHeaderPhone(CJson(" "), QStringLiteral("null")), std::nullopt);

  // An unknown chip and one that is not text are skipped without losing the rest. The trimmed note
  // comes last.
  const CJson instr = {{"chips", {"dont_ring", "unknown", 7, "leave_at_door"}}, {"note", " gate 2 "}};
  EXPECT_EQ(ReceiptComposer::formatDeliveryInstructions(instr, false),
            QStringLiteral("Don't ring the bell · Leave it at the door · gate 2"));
  // Chips that are not a list, or instructions that are not an object, give no value instead of an
  // error.
  EXPECT_EQ(ReceiptComposer::formatDeliveryInstructions(CJson{{"chips", "call_on_arrival"}}, true), std::nullopt);
  EXPECT_EQ(ReceiptComposer::formatDeliveryInstructions(CJson::array({"x"}), true), std::nullopt);

  // Street and city share one line, and the blank district leaves no stray comma. The Arabic
  // receipt uses its own comma and VAT label, but the values stay as they were sent.
  const CJson buyer = {{"name", " ACME "}, {"vat_number", "310"}, {"street", "King Rd"}, {"city", " Riyadh "},
                       {"district", " "}};
  EXPECT_EQ(ReceiptComposer::buyerLinesFrom(buyer, false),
            QStringList({"ACME", "VAT: 310", "King Rd, Riyadh"}));
  EXPECT_EQ(ReceiptComposer::buyerLinesFrom(buyer, true),
            QStringList({"ACME", "الرقم الضريبي: 310", "King Rd، Riyadh"}));
  // The VAT number decides: with a blank one there are no buyer lines, even though a name is
  // there.
  EXPECT_TRUE(ReceiptComposer::buyerLinesFrom(CJson{{"name", "x"}, {"vat_number", " "}}, false).isEmpty());
  EXPECT_TRUE(ReceiptComposer::buyerLinesFrom(CJson::array({buyer}), false).isEmpty());
}

TEST_F(Composer, StoreHeaderFromTheSessionAndItsBranch)
{
  // One branch has a number for an id and the other a text, and the first holds the words "null"
  // and "0" where values are missing. The user belongs to "b1".
  const CJson branches = CJson::array(
      {{{"id", 1}, {"name", "Main"}, {"name_ar", "الرئيسي"}, {"phone", "null"}, {"commercial_registration_number", "0"}},
       {{"id", "b1"}, {"name_en", " North "}, {"phone", 5511}, {"commercial_registration_number", " 1010 "}}});
  sources->login = sessionOf(saudiStore(), branches);
  sources->logo = QByteArray("png");
  ReceiptData r = listRow(CJson{{"id", "o-1"}});
  EXPECT_EQ(r.storeName, QStringLiteral("Velmora Cafe"));
  EXPECT_EQ(r.branchName, QStringLiteral("North"));
  // The branch's own phone, sent as a number, goes before the store's 0110000000.
  EXPECT_EQ(r.phone, QStringLiteral("5511"));
  EXPECT_EQ(r.crNumber, QStringLiteral("1010"));
  EXPECT_EQ(r.cashierName, QStringLiteral("Mona"));
  EXPECT_EQ(r.address, QStringLiteral("Riyadh"));
  EXPECT_EQ(r.vatNumber, QStringLiteral("300000000000003"));
  EXPECT_EQ(r.logoBytes, QByteArray("png"));

  // The preference wins over the user's branch; "0" is no CR and "null" no phone.
  sources->branchPref = QStringLiteral("1");
  r = listRow(CJson{{"id", "o-1"}}, true);
  EXPECT_EQ(r.storeName, QStringLiteral("مقهى فيلمورا"));
  EXPECT_EQ(r.branchName, QStringLiteral("الرئيسي"));
  EXPECT_EQ(r.crNumber, std::nullopt);
  EXPECT_EQ(r.phone, QStringLiteral("0110000000"));
  EXPECT_EQ(r.cashierName, QStringLiteral("كاشير"));

  // No session: nothing of the header, still a receipt.
  sources->login.reset();
  sources->logo.reset();
  r = listRow(CJson{{"id", "o-1"}, {"total_price", 10}});
  EXPECT_EQ(r.storeName, std::nullopt);
  EXPECT_EQ(r.branchName, std::nullopt);
  EXPECT_EQ(r.grandTotal, composerDec("10"));
}

TEST_F(Composer, ListOrderFieldByField)
{
  sources->login = sessionOf(CJson{{"name", "Shop"}}, CJson::array());
  // Numbers arrive both as JSON numbers and as text, and the three items go from complete to
  // nearly empty, so the expectations below cover the fallbacks of a line as well as its plain
  // fields.
  const CJson order = {
      {"id", "ord-77"},
      {"order_number", 7},
      {"offline_slip_no", "S-9"},
      {"captured_at", "2026-02-03T10:04:00Z"},
      {"table_qr_code", " T4 "},
      {"badger_number", "12"},
      {"customer", {{"name", "Sara"}, {"phone", "0555"}}},
      {"delivery_address", "Olaya 1"},
      {"delivery_instructions", {{"chips", {"call_on_arrival"}}}},
      {"pickup_code", "P1"},
      {"payment_notes", "paid at door"},
      {"items",
       {{{"quantity", 2}, {"price", "5"}, {"total_price", "10"}, {"product", {{"name_ar", "قهوة"}, {"name_en", "Coffee"}}}},
        {{"quantity", 0}, {"sub_total", 8}, {"weight", "0.5"}, {"product", {{"name", "Cheese"}}}},
        {{"product", nullptr}}}},
      {"sub_total", "18"},
      {"discount", 0},
      {"tax_rate", 15},
      {"total_price", "20.7"},
      {"card_payments", {{{"rrn", "1"}}}},
  };
  const ReceiptData r = listRow(order);
  // A plain order number is padded to three digits: 7 becomes "007".
  EXPECT_EQ(r.orderNo, QStringLiteral("007"));
  EXPECT_EQ(r.offlineSlipNo, QStringLiteral("S-9"));
  ASSERT_TRUE(r.dateTime);
  // Compared in UTC so that the result does not depend on the time zone of the machine.
  EXPECT_EQ(r.dateTime->toUTC(), QDateTime(QDate(2026, 2, 3), QTime(10, 4), Qt::UTC));
  EXPECT_EQ(r.tableLabel, QStringLiteral("T4"));
  EXPECT_EQ(r.badgerNumber, QStringLiteral("12"));
  EXPECT_EQ(r.customerName, QStringLiteral("Sara"));
  EXPECT_EQ(r.customerPhone, QStringLiteral("0555"));
  EXPECT_EQ(r.deliveryInstructions, QStringLiteral("Call on arrival"));
  EXPECT_EQ(r.pickupCode, QStringLiteral("P1"));
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[0].name, QStringLiteral("Coffee"));
  EXPECT_EQ(r.lines[0].altName, QStringLiteral("قهوة"));
  EXPECT_EQ(r.lines[0].unitPrice, composerDec("5"));
  // This item has no total_price, so its sub_total of 8 is the line total. With a quantity of 0
  // there is nothing to divide by, and the unit price is the whole 8.
  EXPECT_EQ(r.lines[1].lineTotal, composerDec("8"));
  EXPECT_EQ(r.lines[1].unitPrice, composerDec("8"));  // quantity below 1
  EXPECT_EQ(r.lines[1].options, QStringList({"0.500 kg"}));
  // An item whose product is null still gets a line, with a dash for its name and a quantity of 1,
  // so the receipt does not hide that something was there.
  EXPECT_EQ(r.lines[2].name, QStringLiteral("—"));
  EXPECT_EQ(r.lines[2].quantity, 1);
  // The order carries a rate but no tax amount: 18 x 15 % = 2.7, which also fits 20.7 - 18.
  EXPECT_EQ(r.vatAmount, composerDec("2.7"));
  EXPECT_EQ(r.grandTotal, composerDec("20.7"));
  EXPECT_EQ(r.paymentMethod, QStringLiteral("Cash"));
  ASSERT_EQ(r.cardLines.size(), 1u);
  // The fake writes the order id here, so the card payments and the id both got through to the
  // sources.
  EXPECT_EQ(r.cardLines[0].value, QStringLiteral("ord-77"));
  EXPECT_FALSE(r.isOffline);
}

TEST_F(Composer, OrdersOfTheWrongShapeStillCompose)
{
  // Fields hold the wrong kind of value: text for a number, a list for an object, a number for
  // text. Both models and both composer paths have to read them as absent, giving zero or empty
  // fields instead of an exception.
  const CJson cases[] = {
      CJson::object(),
      {{"total_price", "abc"}, {"discount_lines", {{"a", 1}}}, {"buyer", {1, 2}}, {"items", "none"}},
      {{"sub_total", {1}}, {"tax_lines", "x"}, {"customer", "Ali"}, {"zatca_phase2", 3}, {"delivery_instructions", 5}},
  };
  for (const CJson& c : cases) {
    const ReceiptData r = listRow(c);
    EXPECT_EQ(r.grandTotal, Decimal());
    EXPECT_TRUE(r.discountLines.empty());
    EXPECT_TRUE(r.buyerLines.isEmpty());
    EXPECT_EQ(r.dateTime, std::nullopt);
    const ReceiptData p = placed(c);
    EXPECT_EQ(p.subtotal, Decimal());
    EXPECT_TRUE(p.lines.empty());
  }
}

TEST_F(Composer, QrTextByModeWithTheLinkFallback)
{
  sources->login = sessionOf(CJson{{"name", "Shop"}, {"country", "EG"}}, CJson::array());
  sources->link = QStringLiteral(" https://velmora.example/r/abc ");
  EXPECT_EQ(listRow(CJson{{"id", "o-5"}}, false, ReceiptQrMode::order).qrPayload,
            QStringLiteral("https://velmora.example/r/abc"));
  // Without a link from the sources the address is put together from the public site, "/o/" and
  // the trimmed order id.
  sources->link.reset();
  EXPECT_EQ(listRow(CJson{{"id", " o-5 "}}, false, ReceiptQrMode::order).qrPayload,
            QStringLiteral("https://velmora.example/o/o-5"));
  EXPECT_EQ(listRow(CJson::object(), false, ReceiptQrMode::order).qrPayload, std::nullopt);
  // Two requests for three receipts: the order without an id asked for none, and the id with
  // blanks was trimmed before it was sent.
  EXPECT_EQ(sources->linksAsked, QStringList({"o-5", "o-5"}));
  // This store is not Saudi and landing mode gives it no code, so no link is requested and the
  // count stays at two.
  EXPECT_EQ(listRow(CJson{{"id", "o-5"}}, false, ReceiptQrMode::landing).qrPayload, std::nullopt);
  EXPECT_EQ(sources->linksAsked.size(), 2);

  // A Saudi store with a VAT number always gets the e-invoice code; a list
  // order without a readable sale time carries the time of printing.
  sources->login = sessionOf(saudiStore(), CJson::array());
  const ReceiptData z = listRow(CJson{{"id", "o-6"}, {"created_at", "garbage"}, {"total_price", 115}, {"tax_amount", 15}},
                                false, ReceiptQrMode::landing);
  EXPECT_EQ(z.dateTime, std::nullopt);
  // The seller's name in the code is the Arabic one although the receipt is English. The
  // unreadable sale time stays empty on the receipt itself; the clock's time goes into the code
  // alone.
  EXPECT_EQ(z.qrPayload, ZatcaQr::build(composerDec("115"), QStringLiteral("مقهى فيلمورا"), sources->clock,
                                        QStringLiteral("300000000000003"), composerDec("15")));
  EXPECT_EQ(z.eInvoiceNote, std::nullopt);
}

TEST_F(Composer, PhaseTwoServerCodeAndNote)
{
  sources->login = sessionOf(saudiStore(true), CJson::array());
  // A code from the server is used trimmed, and without a pending note it needs no explanation. A
  // pending note, a blank code or no phase-two data brings the note. Its wording comes from the
  // composer in the receipt's language, not from the server: the Arabic text in the second row
  // still prints in English.
  const struct {
    CJson phase2;
    bool serverCode;
    std::optional<QString> note;
  } cases[] = {
      {{{"qr", " SERVERQR "}}, true, std::nullopt},
      {{{"qr", "SERVERQR"}, {"pending_note_ar", "قيد الإرسال"}}, true, QString("Being sent to ZATCA")},
      {{{"qr", " "}}, false, QString("Being sent to ZATCA")},
      {nullptr, false, QString("Being sent to ZATCA")},
  };
  for (const auto& c : cases) {
    CJson order = {{"id", "o-8"}, {"total_price", 10}};
    // Null in the table means the order lacks the key altogether.
    if (!c.phase2.is_null()) order["zatca_phase2"] = c.phase2;
    const ReceiptData r = placed(order, false, ReceiptQrMode::zatca);
    if (c.serverCode)
      EXPECT_EQ(r.qrPayload, QStringLiteral("SERVERQR"));
    else
      EXPECT_NE(r.qrPayload, QStringLiteral("SERVERQR"));
    EXPECT_EQ(r.eInvoiceNote, c.note);
  }
  const ReceiptData ar = placed(CJson{{"id", "o-8"}}, true, ReceiptQrMode::zatca);
  EXPECT_EQ(ar.eInvoiceNote, QStringLiteral("هتتبعت لـ ZATCA"));
}

// What the cashier chose comes under its line, as the back end answered it
// and in the receipt's language: a Latte's size, a Hot chocolate's milk and
// its add-on, whether the receipt is printed from the sale's answer or from
// the orders list, and a weighed line's weight stays first.
TEST_F(Composer, ALinesChoicesComeUnderItAsTheBackEndAnsweredThem)
{
  // The items come from the fake back end's own pricing and are not written by hand, so the test
  // fails if the shape of its answer and what the composer reads drift apart.
  vtest::FakeBackend backend;
  const CJson body = {{"products",
                       {{{"product_id", 5}, {"quantity", 1}, {"variant_id", "5-m"}},
                        {{"product_id", 6}, {"quantity", 1}, {"options", {"6-oat", "6-cream"}}},
                        {{"product_id", 1}, {"quantity", 2}}}}};
  const vtest::OrderPricing priced = vtest::priceOrder(std::as_const(backend).seed(), body, "11");
  // A refused order would have no items worth reading, so the test stops here and prints the
  // reason.
  ASSERT_TRUE(priced.refusal.empty()) << priced.message;
  CJson items = priced.items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1]["total_price"], "19.50");
  // A weighed line with an option: its weight comes first.
  items[2]["weight"] = "0.5";
  items[2]["options"] = {{{"id", "x"}, {"name_ar", "بدون سكر"}, {"name_en", "No sugar"}}};
  const CJson order = {{"id", "o-1"}, {"items", items}};

  // There is one list of options per receipt line, in the order of the items. The size "M" reads
  // the same in both languages, while the milk, the add-on and the weight's unit change.
  struct Case {
    const char* what;
    bool arabic;
    bool fromList;
    std::vector<QStringList> options;
  };
  const Case cases[] = {
      {"the sale's answer", false, false, {{"M"}, {"Oat", "Whipped cream"}, {"0.500 kg", "No sugar"}}},
      {"the orders list", false, true, {{"M"}, {"Oat", "Whipped cream"}, {"0.500 kg", "No sugar"}}},
      {"an Arabic receipt", true, false,
       {{"M"}, {QString::fromUtf8("شوفان"), QString::fromUtf8("كريمة مخفوقة")}, {QString::fromUtf8("0.500 كجم"), QString::fromUtf8("بدون سكر")}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ReceiptData r = k.fromList ? listRow(order, k.arabic) : placed(order, k.arabic);
    // The sizes must agree before the loop, which uses the receipt's count to index the expected
    // lists.
    ASSERT_EQ(r.lines.size(), k.options.size());
    for (size_t i = 0; i < r.lines.size(); ++i) EXPECT_EQ(r.lines[i].options, k.options[i]) << i;
  }
}

TEST_F(Composer, PlacedOrderTakesTheExtrasAndNow)
{
  // A display number is trimmed and kept as it is, without padding, and a customer with nothing
  // but an id is shown by that id.
  const ReceiptData r = placed(CJson{{"id", "p-1"}, {"order_number_display", " A-12 "}, {"customer", {{"id", 42}}}});
  EXPECT_EQ(r.orderNo, QStringLiteral("A-12"));
  EXPECT_EQ(r.customerName, QStringLiteral("42"));
  // The order carries no sale time. A just-placed order then takes the current time, where an
  // order from the list would leave the field empty.
  EXPECT_EQ(r.dateTime->toUTC(), sources->clock);
  EXPECT_EQ(r.paidAmount, composerDec("50"));
  EXPECT_EQ(r.changeDue, composerDec("5"));
  EXPECT_TRUE(r.isReprint);
  EXPECT_EQ(r.orderTypeLabel, QStringLiteral("Take Away"));
}

// The header's branch is the one the till was signed into: a user of two
// branches, neither of them their own, picked one at sign-in.
TEST(ComposerRules, TheTillsBranchIsTheReceiptsBranch)
{
  vtest::MemoryPrefs prefs;
  // The branch is read from the preferences alone, so the other two collaborators can be null
  // here.
  TillReceiptComposerSources till(prefs, nullptr, nullptr, QStringLiteral("https://velmora.example"));
  EXPECT_EQ(till.preferredBranchId(), std::nullopt);
  // "branch_id" is used while "branchId" is not set; once both exist, "branchId" wins and is
  // trimmed. Waiting for each write makes sure that the read after it sees the new value.
  prefs.putString(QStringLiteral("branch_id"), QStringLiteral("11")).waitForFinished();
  EXPECT_EQ(till.preferredBranchId(), QStringLiteral("11"));
  prefs.putString(QStringLiteral("branchId"), QStringLiteral(" 12 ")).waitForFinished();
  EXPECT_EQ(till.preferredBranchId(), QStringLiteral("12"));

  auto sources = std::make_shared<FakeComposerSources>();
  // The ids are numbers while the preference is text, and the user's own branch "b1" is neither of
  // them. The name can therefore only come from the preference.
  const CJson branches = CJson::array({{{"id", 11}, {"name", "Main Branch"}}, {{"id", 12}, {"name", "Airport Branch"}}});
  sources->login = sessionOf(saudiStore(), branches);
  sources->branchPref = till.preferredBranchId();
  ReceiptComposer composer{sources};
  const ReceiptData r = vtest::resultOf([&] {
    return composer.fromOrdersListRow(QStringLiteral("SAR"), false, false, Orders::fromJson(CJson{{"id", "o-1"}}),
                                      QStringLiteral("Dine In"), std::nullopt, std::nullopt, ReceiptQrMode::none);
  });
  EXPECT_EQ(r.branchName, QStringLiteral("Airport Branch"));
}

// A dine-in order's receipt names its table by the name on it, from the
// orders list and as just placed alike; its code stands in only when the
// order names no table.
TEST_F(Composer, ATableOrderNamesItsTable)
{
  const CJson table = {{"id", "t-1"}, {"name_ar", " طاولة 1 "}, {"name_en", "Table 1"}};
  // The table's Arabic name is the label even though these receipts are English and an English
  // name is present. If the table has just a blank name, the trimmed code stands in, and a blank
  // code without a table gives no label.
  const struct {
    CJson order;
    std::optional<QString> label;
  } cases[] = {
      {{{"id", "o-1"}, {"table_qr_code", "t-1"}, {"table", table}}, QStringLiteral("طاولة 1")},
      {{{"id", "o-1"}, {"table_qr_code", " t-1 "}, {"table", {{"id", "t-1"}, {"name", " "}}}}, QStringLiteral("t-1")},
      {{{"id", "o-1"}, {"table", table}}, QStringLiteral("طاولة 1")},
      {{{"id", "o-1"}, {"table_qr_code", " "}}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listRow(c.order).tableLabel, c.label) << c.order.dump();
    EXPECT_EQ(placed(c.order).tableLabel, c.label) << c.order.dump();
  }
}

// The branding line names the configured site, whichever source the
// receipt comes from.
TEST_F(Composer, EveryReceiptCarriesTheConfiguredSite)
{
  // Blanks around the configured address must not reach the printed line.
  sources->site = QStringLiteral(" https://pos.shop-one.example ");
  EXPECT_EQ(listRow(CJson{{"id", "o-5"}}).productSite, QStringLiteral("https://pos.shop-one.example"));
  EXPECT_EQ(placed(CJson{{"id", "p-1"}}).productSite, QStringLiteral("https://pos.shop-one.example"));
}

TEST_F(Composer, OfflineCartWithAndWithoutTotals)
{
  SelectOrderProductModel a;
  a.name = QStringLiteral("Tea");
  // In the cart the price is that of the whole line: 9 for 3 teas, so the unit price expected
  // below is 3.
  a.price = QStringLiteral("9");
  a.quantity = 3;
  a.note = QStringLiteral("hot");
  SelectOrderProductModel b;
  b.name = QStringLiteral("Dates");
  // This price is not a number, so the line falls back on the initial price for a single unit: 4.5
  // x 2 = 9.
  b.price = QStringLiteral("n/a");
  b.initialPrice = QStringLiteral("4.5");
  b.quantity = 2;
  b.weight = composerDec("1.25");
  OfflineCartReceipt cart;
  cart.clientOrderId = QStringLiteral("ab12-cd34-ef56");
  cart.currency = QStringLiteral("SAR");
  cart.lines = {a, b};
  cart.callNumber = QStringLiteral("5");

  ReceiptData r = offline(cart);
  EXPECT_EQ(r.orderNo, QStringLiteral("AB12CD"));
  EXPECT_TRUE(r.isOffline);
  EXPECT_EQ(r.badgerNumber, QStringLiteral("5"));
  ASSERT_EQ(r.lines.size(), 2u);
  EXPECT_EQ(r.lines[0].unitPrice, composerDec("3"));
  EXPECT_EQ(r.lines[0].note, QStringLiteral("hot"));
  EXPECT_EQ(r.lines[1].lineTotal, composerDec("9"));
  EXPECT_EQ(r.lines[1].options, QStringList({"1.250 kg"}));
  // Without a totals snapshot the lines are added up, 9 + 9 = 18, and the grand total is the same.
  EXPECT_EQ(r.subtotal, composerDec("18"));
  EXPECT_EQ(r.grandTotal, composerDec("18"));
  EXPECT_EQ(r.deliveryFeeLabel, QStringLiteral("Delivery fee"));

  OfflineSlipTotals t;
  t.subtotal = composerDec("18");
  t.vatRate = composerDec("15");
  // Tax contained in the price: 18 x 15 / 115 = 2.3478, rounded to 2.35. That is why the total
  // equals the subtotal and the label says "included".
  t.vatAmount = composerDec("2.35");
  t.vatInclusive = true;
  t.total = composerDec("18");
  t.deliveryFee = composerDec("-1");
  t.taxLines = {TaxLine::vat(composerDec("15"), composerDec("2.35"))};
  cart.totals = t;
  r = offline(cart);
  ASSERT_EQ(r.taxLines.size(), 1u);
  EXPECT_EQ(r.taxLines[0].label, QStringLiteral("VAT included (15%)"));
  EXPECT_EQ(r.taxLines[0].amount, composerDec("2.35"));
  // The snapshot's fee of -1 is printed as zero, not as a deduction.
  EXPECT_EQ(r.deliveryFee, Decimal());
  // The tax line in the snapshot was made with 15, so the new label shows that the printed rate is
  // taken from vatRate.
  cart.totals->vatRate = composerDec("12.5");
  EXPECT_EQ(offline(cart).taxLines[0].label, QStringLiteral("VAT included (12.5%)"));

  // A Saudi phase-2 store: no code until the invoice is reported.
  sources->login = sessionOf(saudiStore(true), CJson::array());
  cart.qrMode = ReceiptQrMode::zatca;
  r = offline(cart);
  EXPECT_EQ(r.qrPayload, std::nullopt);
  EXPECT_EQ(r.eInvoiceNote, QStringLiteral("Will be sent to ZATCA once back online"));
}

TEST(ComposerRules, OfflineTotalsFromTheInvoice)
{
  // Built in this order because each object takes earlier ones as arguments.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  PosTaxRules rules{http, prefs};
  INVOICEController inv{prefs, rules};
  inv.subtotal = composerDec("100");
  inv.couponDiscount = composerDec("5");
  inv.manualDiscount = composerDec("2");
  inv.deliveryFee = composerDec("7");
  OfflineSlipTotals t = OfflineSlipTotals::fromInvoice(inv);
  EXPECT_EQ(t.subtotal, composerDec("100"));
  // Coupon and manual discount are joined: 5 + 2 = 7.
  EXPECT_EQ(t.discount, composerDec("7"));
  EXPECT_EQ(t.deliveryFee, composerDec("7"));
  // The total is the invoice's own figure, so the slip cannot disagree with what the till showed.
  EXPECT_EQ(t.total, inv.getTotalPriceWithVetAndDiscount());
  // Applied offers replace the invoice's subtotal and its coupon: 90 stands in for 100, and the
  // discount is the offers' 10 plus the manual 2 = 12. Adding the coupon's 5 as well would give 17
  // and count it twice.
  inv.appliedOffers = AppliedOffers{composerDec("90"), composerDec("10"), composerDec("0"), {}, composerDec("80")};
  t = OfflineSlipTotals::fromInvoice(inv);
  EXPECT_EQ(t.subtotal, composerDec("90"));
  EXPECT_EQ(t.discount, composerDec("12"));
}

}  // namespace

}  // namespace vel
