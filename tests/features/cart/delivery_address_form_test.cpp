/*
 * Checks the delivery form from typed text to the saved draft, and the card that shows the draft
 * afterwards. The first two tests call the static check with plain field values, so they need no
 * cart: one pins which refusal comes first, the other how the fee text is read. The third opens a
 * form on a recording cart and follows a refused and then an accepted save into the cart's draft
 * and details. The last builds the card view straight from a draft.
 */
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "cart_test_doubles.h"
#include "core/i18n/app_i18n.h"
#include "features/cart/presentation/delivery_address_form.h"

namespace {

// Fields that pass the check as they stand, so a case changes only what it is about. The address
// keeps its outer spaces, and the "valid" case shows that they are no reason to refuse it.
vel::DeliveryFormFields deliveryFields(QString lat = QStringLiteral("24.7136"), QString lng = QStringLiteral("46.6753")) {
  vel::DeliveryFormFields f;
  f.address = QStringLiteral("  King Fahd Rd, Riyadh  ");
  f.latitude = std::move(lat);
  f.longitude = std::move(lng);
  return f;
}

}  // namespace

TEST(DeliveryAddressForm, TheTestsRunInOrderAndTheFirstRefusalIsShown) {
  struct Case {
    const char* what;
    vel::DeliveryFormFields fields;
    std::optional<QString> error;
  };
  std::vector<Case> cases;
  // Each case starts from a new copy of the valid fields, so a change made for one case never
  // reaches the next.
  auto add = [&](const char* what, auto change, std::optional<QString> error) {
    vel::DeliveryFormFields f = deliveryFields();
    change(f);
    cases.push_back({what, f, std::move(error)});
  };
  // These are compared with errorKey as it stands: two refusals are whole English sentences, the
  // other two are dotted keys.
  const QString required = QStringLiteral("Delivery address and coordinates are required");
  const QString range = QStringLiteral("Latitude must be -90..90 and longitude -180..180");
  const QString phone = QStringLiteral("delivery.invalidPhone");
  const QString fee = QStringLiteral("delivery.invalidFee");
  add("valid", [](auto&) {}, std::nullopt);
  add("spaces-only address", [](auto& f) { f.address = QStringLiteral("   "); }, required);
  add("empty latitude", [](auto& f) { f.latitude = QString(); }, required);
  // Text that does not read as a number counts as a missing coordinate, not as one out of range.
  add("two decimal points", [](auto& f) { f.latitude = QStringLiteral("24.71.36"); }, required);
  // Number parsers, Qt's among them, can accept "nan" as a value. NaN is neither below nor above a
  // bound, so a plain range comparison would not catch it; it has to be refused before that.
  add("not a number", [](auto& f) { f.longitude = QStringLiteral("nan"); }, required);
  // The limits themselves are allowed: 90 and -180 pass, while 90.0001 and 180.5 in the next cases
  // do not.
  add("bounds", [](auto& f) { f.latitude = QStringLiteral("90"); f.longitude = QStringLiteral("-180"); }, std::nullopt);
  add("latitude past 90", [](auto& f) { f.latitude = QStringLiteral("90.0001"); }, range);
  add("longitude past 180", [](auto& f) { f.longitude = QStringLiteral("180.5"); }, range);
  // Both fields are wrong here, the phone because it starts with a hyphen, and the range refusal
  // is the one reported.
  add("range before phone", [](auto& f) { f.latitude = QStringLiteral("-91"); f.phone = QStringLiteral("-1"); }, range);
  add("plus, code, space, hyphens", [](auto& f) { f.phone = QStringLiteral("+966 50-123-4567"); }, std::nullopt);
  add("phone starts with a hyphen", [](auto& f) { f.phone = QStringLiteral("-501234567"); }, phone);
  add("plus then a space", [](auto& f) { f.phone = QStringLiteral("+ 966501234567"); }, phone);
  add("letters in the phone", [](auto& f) { f.phone = QStringLiteral("0501ab"); }, phone);
  // All 33 characters are digits, so only the length can be the reason for the refusal.
  add("phone too long", [](auto& f) { f.phone = QString(33, QLatin1Char('5')); }, phone);
  add("phone before fee", [](auto& f) { f.phone = QStringLiteral("x"); f.fee = QStringLiteral("x"); }, phone);
  // SAR takes two decimals, so 1.234 is refused and not rounded to 1.23; the next test has the
  // same text pass for KWD.
  add("three decimals", [](auto& f) { f.fee = QStringLiteral("1.234"); }, fee);
  add("fee not a number", [](auto& f) { f.fee = QStringLiteral("ten"); }, fee);
  add("negative fee", [](auto& f) { f.fee = QStringLiteral("-5"); }, fee);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vel::DeliveryAddressForm::check(c.fields, QStringLiteral("SAR")).errorKey, c.error);
  }
}

TEST(DeliveryAddressForm, TheFeeIsReadLikeMoneyAtTheCurrencysDecimals) {
  struct Case {
    QString typed;
    std::optional<QString> text;
    QString amount;
  };
  // A comma and the Arabic digits and decimal sign read like a point, and the text is filled up to
  // the currency's decimals: "12,5" becomes "12.50" with the amount 12.5. An empty fee and a typed
  // zero end the same way, with no text and an amount of 0.
  const Case cases[] = {
      {QStringLiteral("12,5"), QStringLiteral("12.50"), QStringLiteral("12.5")},
      {QStringLiteral("١٢٫٥"), QStringLiteral("12.50"), QStringLiteral("12.5")},
      {QStringLiteral(" 7 "), QStringLiteral("7.00"), QStringLiteral("7")},
      {QString(), std::nullopt, QStringLiteral("0")},
      {QStringLiteral("0"), std::nullopt, QStringLiteral("0")},
      {QStringLiteral("0.00"), std::nullopt, QStringLiteral("0")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    vel::DeliveryFormFields f = deliveryFields();
    f.fee = c.typed;
    const auto r = vel::DeliveryAddressForm::check(f, QStringLiteral("SAR"));
    ASSERT_FALSE(r.errorKey);
    EXPECT_EQ(r.feeText, c.text);
    EXPECT_EQ(r.feeAmount, vel::Decimal::parse(c.amount).value());
  }
  // KWD has three decimals, so 1.234 is kept whole.
  vel::DeliveryFormFields kwd = deliveryFields();
  kwd.fee = QStringLiteral("1.234");
  const auto r = vel::DeliveryAddressForm::check(kwd, QStringLiteral("KWD"));
  ASSERT_FALSE(r.errorKey);
  EXPECT_EQ(r.feeText, QStringLiteral("1.234"));
}

TEST(DeliveryAddressForm, OpensFromTheDraftAndSavesDropoffThenDetails) {
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  cart_test::RecordingCart cart;
  {
    // This form opens on the untouched draft, before the values below are set, and so shows the
    // defaults.
    vel::DeliveryAddressForm fresh(cart, QStringLiteral("SAR"));
    EXPECT_TRUE(fresh.fields().cod);  // a new delivery cart starts as cash on delivery
    EXPECT_EQ(fresh.fields().latitude, QString());
  }
  cart.draft.address = QStringLiteral("Olaya St");
  cart.draft.lat = 24.7136;
  // A negative fraction checks that the stored number comes back as plain text, "-0.5".
  cart.draft.lng = -0.5;
  cart.draft.phone = QStringLiteral("0501");
  cart.draft.fee = QStringLiteral("12.50");
  cart.draft.isCod = true;
  vel::DeliveryAddressForm form(cart, QStringLiteral("SAR"));
  EXPECT_EQ(form.fields().latitude, QStringLiteral("24.7136"));
  EXPECT_EQ(form.fields().longitude, QStringLiteral("-0.5"));
  EXPECT_EQ(form.fields().fee, QStringLiteral("12.50"));
  EXPECT_EQ(form.errorText(), QString());

  QSignalSpy closes(&form, &vel::DeliveryAddressForm::closeRequested);
  vel::DeliveryFormFields f = form.fields();
  f.latitude = QStringLiteral("91");
  form.setFields(f);
  // A refused save must leave no trace: the error shows, neither cart call is made and the form
  // does not ask to close.
  EXPECT_FALSE(form.save());
  EXPECT_EQ(form.errorText(), QStringLiteral("Latitude must be -90..90 and longitude -180..180"));
  EXPECT_TRUE(cart.deliveryCalls.empty());
  EXPECT_EQ(closes.count(), 0);

  f.latitude = QStringLiteral("24.5");
  f.contactName = QStringLiteral("  Abu Ali ");
  f.notes = QStringLiteral(" gate 3 ");
  f.phone = QStringLiteral("  +966 50 123 ");
  f.fee = QStringLiteral("12,5");
  f.cod = false;
  form.setFields(f);
  // The same form recovers from the refusal: a good save clears the error and asks to close once.
  EXPECT_TRUE(form.save());
  EXPECT_EQ(form.errorKey(), QString());
  // The order matters here: the dropoff is stored first, then the details.
  EXPECT_EQ(cart.deliveryCalls, (std::vector<QString>{"dropoff", "details"}));
  EXPECT_EQ(cart.draft.address, QStringLiteral("Olaya St"));
  EXPECT_EQ(cart.draft.lat, 24.5);
  ASSERT_TRUE(cart.details);
  EXPECT_EQ(cart.details->contactName, QStringLiteral("  Abu Ali "));  // the cart trims
  EXPECT_EQ(cart.details->notes, QStringLiteral(" gate 3 "));
  // The form trims the phone itself, unlike the name and the notes, which it passes on with their
  // spaces.
  EXPECT_EQ(cart.details->phone, QStringLiteral("+966 50 123"));
  EXPECT_EQ(cart.details->isCod, false);
  // The typed "12,5" reaches the cart in both forms: as text at the currency's decimals and as an
  // exact Decimal.
  EXPECT_EQ(cart.details->feeText, QStringLiteral("12.50"));
  EXPECT_EQ(cart.details->feeAmount, vel::Decimal::parse("12.5").value());
  EXPECT_EQ(closes.count(), 1);
}

TEST(DeliveryAddressForm, TheCardShowsWhatTheDraftHolds) {
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  vel::DeliveryDraft d;
  d.orderType = QStringLiteral("delivery");
  // Only the order type is set, so the address line carries the refusal text and the contact and
  // fee lines stay empty.
  vel::DeliveryCardView empty = vel::deliveryCardView(d);
  EXPECT_FALSE(empty.complete);
  EXPECT_EQ(empty.addressLine, QStringLiteral("Delivery address and coordinates are required"));
  EXPECT_EQ(empty.contactLine, QString());
  EXPECT_TRUE(empty.codDelivery);  // not chosen counts as cash on delivery
  EXPECT_EQ(empty.paymentLine, vel::translate(QStringLiteral("delivery.cod")));
  EXPECT_EQ(empty.feeLine, QString());

  // Out of range, as a parked cart may bring it back: complete for the card.
  d.address = QStringLiteral(" Olaya St ");
  d.lat = 95;
  d.lng = 10;
  d.contactName = QStringLiteral("Abu Ali");
  d.phone = QStringLiteral("0501");
  d.fee = QStringLiteral("12.50");
  d.isCod = false;
  const vel::DeliveryCardView full = vel::deliveryCardView(d);
  EXPECT_TRUE(full.complete);
  EXPECT_EQ(full.title, QStringLiteral("Delivery details"));
  EXPECT_EQ(full.addressLine, QStringLiteral("Olaya St"));
  EXPECT_EQ(full.contactLine, QStringLiteral("Abu Ali · 0501"));
  EXPECT_FALSE(full.codDelivery);
  EXPECT_EQ(full.paymentLine, QStringLiteral("Prepaid"));
  EXPECT_EQ(full.feeLine, QStringLiteral("Delivery fee: 12.50"));

  // A name of spaces only is left out together with its " · " separator, so the phone stands
  // alone.
  d.contactName = QStringLiteral("  ");
  // Losing one of the two coordinates is enough to make the card incomplete, even with an address
  // present.
  d.lng.reset();
  const vel::DeliveryCardView partial = vel::deliveryCardView(d);
  EXPECT_FALSE(partial.complete);
  EXPECT_EQ(partial.contactLine, QStringLiteral("0501"));
  // The flag alone does not make it cash on delivery; for a takeaway order isCod is ignored.
  d.orderType = QStringLiteral("takeaway");
  d.isCod = true;
  EXPECT_FALSE(vel::deliveryCardView(d).codDelivery);
}
