/*
 * Works out the discount sum and the display rows of the totals card from the cart's draft and its
 * invoice. An offers answer takes the place of the coupon, both in the sum and in the rows, while
 * a manual discount counts beside either. Rows are appended in the order they are shown: subtotal,
 * discounts, tax rate, service charge, tax amounts, delivery fee. Their keys are fixed words or a
 * prefix with a position, which CartSummaryRowsModel uses to tell rows apart between two builds.
 */
#include "features/cart/presentation/panel/cart_summary.h"

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/offers/presentation/cart_offers_panel_model.h"

namespace vel {

namespace {

// Amounts stay Decimal through all sums and comparisons; the change to double happens here, for
// the text alone.
QString cartSummaryMoney(const Decimal& amount, const QString& code)
{
  return formatAmountByCode(amount.toDouble(), code);
}

}  // namespace

CartSummary cartSummary(const OrderDetailsCubit& cart, const QString& code, bool arabic)
{
  const SelectedOrderModel& draft = cart.cart();
  const INVOICEController& invoice = cart.invoice();
  // The invoice holds an offers answer only while it has an effect.
  const bool offers = invoice.appliedOffers.has_value();
  const Decimal manual = draft.manualDiscountTotal();

  CartSummary out;
  // With a manual discount of 5 and offer lines of 10 and 0, the sum is 15: lines not above zero
  // add nothing.
  Decimal sum = manual;
  if (offers) {
    for (const auto& l : draft.offerLines)
      if (l.amount > Decimal()) sum += l.amount;
  } else if (!invoice.couponDiscount.isZero()) {
    // The absolute value lets a coupon stored with either sign raise the discount sum.
    sum += invoice.couponDiscount.abs();
  }
  out.discountSum = sum;
  if (sum > Decimal()) out.discountText = cartSummaryMoney(sum, code);

  auto add = [&](QString key, QString label, QString value, bool green = false) {
    out.rows.push_back({std::move(key), std::move(label), std::move(value), green});
  };
  // A subtotal that does not parse is shown as zero, so the card keeps its first row.
  const auto subtotal = Decimal::parse(cart.getTotalPrice());
  add(QStringLiteral("subtotal"), translate(QStringLiteral("Subtotal (Before Tax)")),
      cartSummaryMoney(subtotal.value_or(Decimal()), code));
  if (offers) {
    int i = 0;
    for (const auto& l : draft.offerLines) {
      // Counted before the skip, so a key holds the line's position among all offer lines: amounts
      // 10, 0 and 4 give "offer-0" and "offer-2". A hidden line thus does not shift the keys of
      // those after it.
      ++i;
      if (!(l.amount > Decimal())) continue;
      add(QStringLiteral("offer-") + QString::number(i - 1), CartOffersPanelModel::offerLineLabel(l, arabic),
          QStringLiteral("- ") + cartSummaryMoney(l.amount, code), true);
    }
  } else if (!invoice.couponDiscount.isZero()) {
    add(QStringLiteral("coupon"), translate(QStringLiteral("Discount")),
        QStringLiteral("- ") + cartSummaryMoney(invoice.couponDiscount, code));
  }
  if (manual > Decimal()) {
    // The label grows by what is known: the plain name, then the percentage when the discount was
    // given as one, then the approver, joined as in "name · 10% · approver text".
    QStringList parts{translate(QStringLiteral("discountSheet.line"))};
    if (draft.manualDiscountMode == QStringLiteral("percent"))
      parts << draft.manualDiscountValue.value_or(Decimal()).toFixed(0) + QStringLiteral("%");
    const QString approver = draft.discountApproverName.value_or(QString());
    if (!approver.isEmpty())
      parts << translateNamed(QStringLiteral("discountSheet.approvedBy"), {{QStringLiteral("name"), approver}});
    add(QStringLiteral("manual"), parts.join(QStringLiteral(" · ")), QStringLiteral("- ") + cartSummaryMoney(manual, code),
        true);
  }
  // This is the rate and not an amount, and it is shown even at zero: 15 reads "15.00 %".
  add(QStringLiteral("vat"), translate(QStringLiteral("Tax Rate")),
      QString::number(cart.vatStore(), 'f', 2) + QStringLiteral(" %"));
  const Decimal service = invoice.serviceChargeAmount();
  if (service > Decimal()) {
    const Decimal pct = invoice.serviceChargePct();
    // A whole percentage is shown without decimals. 10 survives the trip through "10" unchanged
    // and reads "10%"; 12.5 does not equal its whole-number form, so it reads "12.50%".
    const QString pctText = Decimal::parse(pct.toFixed(0)) == pct ? pct.toFixed(0) : pct.toFixed(2);
    add(QStringLiteral("service"), translate(QStringLiteral("cartPanel.service")) + QStringLiteral(" ") + pctText +
                                       QStringLiteral("%"),
        QStringLiteral("+ ") + cartSummaryMoney(service, code));
  }
  const QList<TaxLine> taxLines = invoice.cartTaxLines();
  for (int i = 0; i < taxLines.size(); ++i)
    add(QStringLiteral("tax-") + QString::number(i), taxLines[i].labelWithRate(arabic),
        cartSummaryMoney(taxLines[i].amount, code));
  // Without separate tax lines one row carries the whole tax. When prices include the tax, the
  // label says so and the amount has no "+", since it is not added on top.
  if (taxLines.isEmpty()) {
    const bool inclusive = invoice.vatInclusive();
    QString label = translate(QStringLiteral("Tax Amount"));
    if (inclusive) label += QStringLiteral(" (") + translate(QStringLiteral("cartPanel.included")) + QStringLiteral(")");
    const QString amount = cartSummaryMoney(invoice.calcTotalVat(), code);
    add(QStringLiteral("taxAmount"), label, inclusive ? amount : QStringLiteral("+ ") + amount);
  }
  // The fee is shown for delivery orders with a fee text; "0" still gives a row, and text that
  // does not parse reads as zero.
  if (draft.orderType == u"delivery" && draft.deliveryFee && !draft.deliveryFee->isEmpty()) {
    const auto fee = Decimal::parse(*draft.deliveryFee);
    add(QStringLiteral("delivery"), translate(QStringLiteral("delivery.fee")),
        QStringLiteral("+ ") + cartSummaryMoney(fee.value_or(Decimal()), code));
  }
  return out;
}

// The key gives a row its identity, so a changed amount is the same row with another value.
CartSummaryRowsModel::CartSummaryRowsModel(QObject* parent)
    : ListModel<CartSummaryRow>([](const CartSummaryRow& r) { return r.key; },
                                {{"rowKey", [](const CartSummaryRow& r) { return QVariant(r.key); }},
                                 {"label", [](const CartSummaryRow& r) { return QVariant(r.label); }},
                                 {"value", [](const CartSummaryRow& r) { return QVariant(r.value); }},
                                 {"green", [](const CartSummaryRow& r) { return QVariant(r.green); }}},
                                parent)
{
}

}  // namespace vel
