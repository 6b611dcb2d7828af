/*
 * Reads the tenders and amount from a refund answer, words them for display, and works out how
 * much of a paid order each line may give back. The JSON readers accept missing or odd members and
 * return nothing or defaults instead of failing. RefundShares first collects the refundable lines
 * and their total, then amountFor takes the difference of two running cuts made by paidUpTo. That
 * difference is what keeps the rounded line amounts in step with the order's total.
 */
#include "features/orders/presentation/refund/refund_plan.h"

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"

namespace vel {
namespace {

// The pointer leads into body, so it is valid only while body lives unchanged.
const nlohmann::ordered_json* refundMemberOf(const nlohmann::ordered_json& body) {
  if (!body.is_object()) return nullptr;
  const auto it = body.find("refund");
  if (it == body.end() || !it->is_object()) return nullptr;
  return &*it;
}

// A string is read directly because dump would keep its JSON quotes; another value such as 5
// becomes the text "5".
QString refundTextOf(const nlohmann::ordered_json& v) {
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return QString();
  return QString::fromStdString(v.dump());
}

}  // namespace

// With 2 places, 1.239 gives 1.23, while -1.234 is first cut to -1.23 and then lowered by 0.01 to
// -1.24.
Decimal floorToPlaces(const Decimal& value, int places) {
  const Decimal cut = value.truncate(places);
  if (cut <= value) return cut;
  // A negative value truncates upwards: one unit of the last place lower.
  Decimal unit = Decimal(1);
  for (int i = 0; i < places; ++i) unit = unit / Decimal(10);
  return cut - unit;
}

std::optional<Decimal> refundAmountOf(const nlohmann::ordered_json& body) {
  const auto* refund = refundMemberOf(body);
  if (!refund) return std::nullopt;
  const auto it = refund->find("amount");
  if (it == refund->end()) return std::nullopt;
  return coerceDecimal(*it);
}

std::vector<RefundTender> refundTendersOf(const nlohmann::ordered_json& body) {
  std::vector<RefundTender> out;
  const auto* refund = refundMemberOf(body);
  if (!refund) return out;
  const auto it = refund->find("tenders");
  if (it == refund->end() || !it->is_array()) return out;
  for (const auto& t : *it) {
    if (!t.is_object()) continue;
    RefundTender tender;
    const auto amount = t.find("amount");
    // A tender with an unreadable amount stays in the list at 0, and refundTendersSummary then
    // leaves it out of its text.
    if (amount != t.end()) tender.amount = coerceDecimal(*amount).value_or(Decimal(0));
    const auto method = t.find("method");
    if (method != t.end()) tender.method = refundTextOf(*method);
    out.push_back(std::move(tender));
  }
  return out;
}

QString refundTenderLabel(const QString& method, bool arabic) {
  struct Label {
    const char* method;
    const char* ar;
    const char* en;
  };
  static constexpr Label kRefundTenderLabels[] = {
      {"cash", "كاش", "Cash"},           {"card", "كارت", "Card"},
      {"wallet", "محفظة", "Wallet"},     {"points", "نقاط", "Points"},
      {"gift_card", "كارت هدية", "Gift card"}, {"bank_transfer", "تحويل بنكي", "Bank transfer"},
      {"instapay", "InstaPay", "InstaPay"},
  };
  // Only the comparison uses lower case: "CASH" finds "Cash", while an unlisted method comes back
  // with its own spelling.
  const QString lower = method.toLower();
  for (const Label& l : kRefundTenderLabels)
    if (lower == QLatin1String(l.method)) return QString::fromUtf8(arabic ? l.ar : l.en);
  return method;
}

QString refundTendersSummary(const std::vector<RefundTender>& tenders, const QString& currencyCode, bool arabic) {
  const int decimals = AppCurrency::decimalsForCode(currencyCode);
  QStringList parts;
  for (const RefundTender& t : tenders) {
    if (t.amount <= Decimal(0)) continue;
    parts << refundTenderLabel(t.method, arabic) + QLatin1Char(' ') + t.amount.roundHalfAwayFromZero(decimals).toFixed(decimals) +
                 QLatin1Char(' ') + currencyLabel(currencyCode, arabic);
  }
  return parts.join(QStringLiteral(" · "));
}

void addRefundTenders(std::vector<RefundTender>& into, const std::vector<RefundTender>& tenders) {
  for (const RefundTender& t : tenders) {
    // Methods are compared exactly, case included, unlike in refundTenderLabel.
    auto it = std::find_if(into.begin(), into.end(), [&](const RefundTender& e) { return e.method == t.method; });
    if (it == into.end()) into.push_back(t);
    else it->amount += t.amount;
  }
}

Decimal fullRefundAmount(const Orders& order) {
  if (order.refundedTotal > Decimal(0)) return order.refundableRemaining();
  return order.totalPrice.value_or(Decimal(0));
}

Decimal RefundShares::lineTotalOf(const orders::Items& item) {
  // A total of 0 counts as absent: price 4 and quantity 3 then give 12.
  if (item.totalPrice && *item.totalPrice > Decimal(0)) return *item.totalPrice;
  return item.price.value_or(Decimal(0)) * Decimal(item.quantity.value_or(1));
}

RefundShares::RefundShares(const Orders& order, int decimals, bool arabic)
    : orderTotal_(order.totalPrice.value_or(Decimal(0))), decimals_(decimals) {
  if (!order.items) return;
  for (const auto& item : *order.items) {
    const QString id = item.id.value_or(QString());
    if (id.isEmpty()) continue;
    const QString status = item.itemStatus.value_or(QString());
    // Lines skipped here also stay out of linesTotal_, so the order's total is spread over the
    // remaining lines only. With lines of 10 and 30 and an order total of 36, the shares are 9 and
    // 27.
    if (status == u"canceled" || status == u"rejected") continue;
    const Decimal total = lineTotalOf(item);
    if (total <= Decimal(0)) continue;
    RefundableLine line;
    line.id = id;
    line.name = localizedOrderProductName(item.product ? &*item.product : nullptr);
    const QString options = item.optionsLabel(arabic).trimmed();
    if (!options.isEmpty()) line.name += QStringLiteral(" · ") + options;
    // At least one unit keeps the divisor in paidUpTo above zero.
    line.units = std::max<qint64>(1, item.quantity.value_or(1));
    line.lineTotal = total;
    linesTotal_ += total;
    lines_.push_back(std::move(line));
  }
}

// Needs linesTotal_ above 0, which amountFor checks first. Both sides are multiplied by the line's
// units to avoid an earlier division: with 5 before it, one of two units of a line of 10 and a
// lines total of 15, the part is 20/30, the same as (5 + 5)/15.
Decimal RefundShares::paidUpTo(const Decimal& linesBefore, const RefundableLine& line, qint64 units) const {
  // One division, so nothing is rounded before the cut: what the customer
  // paid for the whole order, times the part of the lines up to here.
  const Decimal numerator = orderTotal_ * (linesBefore * Decimal(line.units) + line.lineTotal * Decimal(units));
  const Decimal denominator = linesTotal_ * Decimal(line.units);
  Decimal share = numerator / denominator;
  // The quotient is rounded at its last place; never let that lift it.
  if (share * denominator > numerator) share -= Decimal::fromRaw(1);
  return floorToPlaces(share, decimals_);
}

Decimal RefundShares::amountFor(const RefundableLine& line, qint64 quantity) const {
  if (linesTotal_ <= Decimal(0) || quantity < 1) return Decimal(0);
  // The units are cut from one running sum over the lines in order, so the
  // part each cut leaves over goes to the one after it and the last unit
  // takes the remainder: every line given back whole adds up to what was
  // paid, never one unit short of it.
  Decimal before;
  for (const RefundableLine& l : lines_) {
    if (l.id == line.id) break;
    before += l.lineTotal;
  }
  // Asking for more units than the line has gives the whole line's share.
  const qint64 units = std::min(quantity, line.units);
  // For an order total of 10.00 over three lines of 5.00, the cuts fall at 3.33, 6.66 and 10.00,
  // so the lines get 3.33, 3.33 and 3.34. Cutting each share by itself would give 9.99.
  return paidUpTo(before, line, units) - paidUpTo(before, line, 0);
}

}  // namespace vel
