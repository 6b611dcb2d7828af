// The company buyer of a tax invoice: its rules and keys, what the sheet
// reads from its fields, the messages once a save was tried, and the
// button's label.
#include <gtest/gtest.h>

#include <QtCore/QStringList>

#include "core/models/login_model.h"
#include "features/sale/zatca_buyer.h"
#include "features/checkout/presentation/zatca_buyer_sheet_model.h"

namespace vel {
namespace {

// A buyer that passes each rule, so a case can break one thing and expect only that key. The CRN
// is left empty because it is optional, and the spaces around the name let other tests see the
// trimming.
ZatcaBuyer validZatcaBuyer()
{
  ZatcaBuyer b;
  b.name = QStringLiteral("  Nakheel Trading  ");
  b.vatNumber = QStringLiteral("300000000000003");
  b.street = QStringLiteral("King Fahd Rd");
  b.buildingNumber = QStringLiteral("1234");
  b.district = QStringLiteral("Olaya");
  b.city = QStringLiteral("Riyadh");
  b.postalCode = QStringLiteral("12345");
  return b;
}

QStringList zatcaErrorKeys(const ZatcaBuyer& b)
{
  // Only the keys are kept, in the order errors() gives them, so cases do not depend on the
  // wording of the messages.
  QStringList keys;
  for (const auto& [key, message] : b.errors(false)) keys << key;
  return keys;
}

TEST(ZatcaBuyerTest, EachRuleAndItsKey)
{
  // The changes are plain function pointers, which works because the lambdas capture nothing.
  struct Case {
    const char* name;
    void (*change)(ZatcaBuyer&);
    QStringList keys;
  };
  const Case cases[] = {
      {"valid", [](ZatcaBuyer&) {}, {}},
      {"VAT not ending in 3", [](ZatcaBuyer& b) { b.vatNumber = QStringLiteral("300000000000004"); }, {"vat"}},
      {"VAT of 14 digits", [](ZatcaBuyer& b) { b.vatNumber = QStringLiteral("30000000000003"); }, {"vat"}},
      {"CRN empty passes", [](ZatcaBuyer& b) { b.crn.clear(); }, {}},
      {"CRN of 9 digits", [](ZatcaBuyer& b) { b.crn = QStringLiteral("123456789"); }, {"crn"}},
      {"building of 3 digits", [](ZatcaBuyer& b) { b.buildingNumber = QStringLiteral("123"); }, {"building"}},
      {"blank name and city", [](ZatcaBuyer& b) { b.name = QStringLiteral("  "); b.city.clear(); }, {"name", "city"}},
      {"all empty, in order", [](ZatcaBuyer& b) { b = ZatcaBuyer(); },
       {"vat", "name", "street", "building", "district", "city", "postal"}},
  };
  // Each case starts from a fresh valid buyer, so changes do not pile up. isComplete() is checked
  // against the same keys to keep it in step with errors().
  for (const Case& c : cases) {
    ZatcaBuyer b = validZatcaBuyer();
    c.change(b);
    EXPECT_EQ(zatcaErrorKeys(b), c.keys) << c.name;
    EXPECT_EQ(b.isComplete(), c.keys.isEmpty()) << c.name;
  }
  ZatcaBuyer b = validZatcaBuyer();
  EXPECT_EQ(b.errors(true).size(), 0u);
  // With the postal code as the only fault, front() is sure to be its message; true asks for the
  // Arabic wording.
  b.postalCode.clear();
  EXPECT_EQ(b.errors(true).front().second, QString::fromUtf8("الرمز البريدي 5 أرقام"));
  // An empty CRN leaves its key out of the JSON altogether instead of sending an empty value.
  EXPECT_FALSE(validZatcaBuyer().toJson().contains("buyer_crn"));
  b = validZatcaBuyer();
  b.crn = QStringLiteral("1010101010");
  EXPECT_EQ(b.toJson()["buyer_crn"], "1010101010");
}

TEST(ZatcaBuyerTest, DigitsReceiptLinesLabelAndPhase2Store)
{
  // Arabic-Indic and Persian digits both become Latin ones and the spaces between groups go. Other
  // characters stay, as in "12a4", so that a typing mistake still fails the rules instead of being
  // silently turned into a shorter number.
  EXPECT_EQ(ZatcaBuyer::digits(QString::fromUtf8("٣٠٠ ٠٠٠ ۰۰۰ ٠٠٠ ٠٠٣")), QStringLiteral("300000000000003"));
  EXPECT_EQ(ZatcaBuyer::digits(QStringLiteral("12a4")), QStringLiteral("12a4"));

  ZatcaBuyer b = validZatcaBuyer();
  // An empty part must vanish from the address together with its separator, or the line would show
  // two commas in a row.
  b.district.clear();
  EXPECT_EQ(b.receiptLines(false), (QStringList{"Nakheel Trading", "VAT: 300000000000003",
                                                "1234, King Fahd Rd, Riyadh, 12345"}));
  EXPECT_EQ(b.receiptLines(true).last(), QString::fromUtf8("1234، King Fahd Rd، Riyadh، 12345"));

  EXPECT_EQ(ZatcaBuyer::buttonLabel(std::nullopt, false), QStringLiteral("Company tax invoice"));
  // Cut to the first 18 characters plus an ellipsis.
  b.name = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");  // 25 characters
  EXPECT_EQ(ZatcaBuyer::buttonLabel(b, false), QStringLiteral("Invoice: ABCDEFGHIJKLMNOPQR…"));

  // Phase 2 needs both the country and the flag: " sa " passes because spaces and letter case are
  // ignored, EG fails on the country and the last store on the flag.
  const auto store = [](const char* country, bool phase2) {
    LoginModel m;
    m.user = User();
    m.user->store = Store();
    m.user->store->country = QString::fromLatin1(country);
    m.user->store->zatcaPhase2Enabled = phase2;
    return m;
  };
  // Named variables, because storeIsPhase2() takes a pointer and these must outlive the calls
  // below.
  const LoginModel sa = store(" sa ", true), eg = store("EG", true), off = store("SA", false);
  EXPECT_TRUE(ZatcaBuyer::storeIsPhase2(&sa));
  EXPECT_FALSE(ZatcaBuyer::storeIsPhase2(&eg));
  EXPECT_FALSE(ZatcaBuyer::storeIsPhase2(&off));
  EXPECT_FALSE(ZatcaBuyer::storeIsPhase2(nullptr));
}

// Stands in for the live cart and keeps the buyer in memory. The test holds the same object as the
// sheet, so it can see in held exactly what the sheet wrote and switch offered midway. The UI
// language is fixed to English, which the expected message relies on.
class ZatcaCartDouble final : public ZatcaBuyerCart {
 public:
  bool offered = true;
  std::optional<ZatcaBuyer> held;
  bool buyerOffered() override { return offered; }
  std::optional<ZatcaBuyer> buyer() override { return held; }
  void setBuyer(std::optional<ZatcaBuyer> buyer) override { held = std::move(buyer); }
  bool arabicUi() override { return false; }
};

TEST(ZatcaBuyerSheetTest, MessagesOnlyAfterASaveThenFollowTheFields)
{
  auto cart = std::make_shared<ZatcaCartDouble>();
  ZatcaBuyerSheetModel sheet(cart);
  // refresh() comes before show() so that the sheet has taken up whether the cart offers a buyer.
  sheet.refresh();
  ASSERT_TRUE(sheet.offered());
  sheet.show();
  ASSERT_TRUE(sheet.isOpen());
  const QString vat = QString::fromUtf8("٣٠٠٠٠٠٠٠٠٠٠٠٠٠٣");
  // Typing before any save shows nothing.
  sheet.edited({}, {}, {}, {}, {}, {}, {}, {});
  EXPECT_TRUE(sheet.errorOf(QStringLiteral("name")).isEmpty());
  // The postal code has three digits and is the only fault; the empty CRN is allowed and the VAT
  // number is valid once its Arabic digits are converted.
  EXPECT_FALSE(sheet.save(QStringLiteral("Nakheel"), vat, {}, QStringLiteral("1234"), QStringLiteral("King Fahd"),
                          QStringLiteral("Olaya"), QStringLiteral("Riyadh"), QStringLiteral("123")));
  EXPECT_EQ(sheet.errorOf(QStringLiteral("postal")), QStringLiteral("Postal code: 5 digits"));
  EXPECT_TRUE(sheet.isOpen());
  EXPECT_FALSE(cart->held) << "a failed save writes nothing";
  // The postal code corrected: its message goes while typing.
  sheet.edited(QStringLiteral("Nakheel"), vat, {}, QStringLiteral("1234"), QStringLiteral("King Fahd"),
               QStringLiteral("Olaya"), QStringLiteral("Riyadh"), QStringLiteral("12345"));
  EXPECT_TRUE(sheet.errorOf(QStringLiteral("postal")).isEmpty());
  EXPECT_TRUE(sheet.save(QStringLiteral(" Nakheel "), vat, {}, QStringLiteral("1234"), QStringLiteral("King Fahd"),
                         QStringLiteral("Olaya"), QStringLiteral("Riyadh"), QStringLiteral("12345")));
  EXPECT_FALSE(sheet.isOpen());
  ASSERT_TRUE(cart->held);
  // What reaches the cart is the cleaned form, with Latin digits and a trimmed name, not the text
  // as typed.
  EXPECT_EQ(cart->held->vatNumber, QStringLiteral("300000000000003"));
  EXPECT_EQ(cart->held->name, QStringLiteral("Nakheel"));
  EXPECT_TRUE(sheet.hasBuyer());

  // Opened again it starts from the cart's buyer, without messages; the
  // simplified invoice takes the buyer off.
  sheet.show();
  // The fields are filled from the buyer held by the cart, so an edit begins with what was last
  // saved.
  EXPECT_EQ(sheet.initial(QStringLiteral("city")), QStringLiteral("Riyadh"));
  sheet.clear();
  EXPECT_FALSE(cart->held);
  EXPECT_FALSE(sheet.isOpen());

  // The offer can be withdrawn while the sheet object lives on, for instance after a change of
  // store; from then on show() must do nothing.
  cart->offered = false;
  sheet.refresh();
  sheet.show();
  EXPECT_FALSE(sheet.isOpen()) << "no sheet where the buyer is not offered";
}

}  // namespace
}  // namespace vel
