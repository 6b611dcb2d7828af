/*
 * Turns the JSON of an offers answer into an OfferEvaluation and derives from it what the cart and
 * the receipt use. The small readers at the top replace missing or malformed values with defaults,
 * and the nested fromJson methods are built on them, so one bad field doesn't spoil the rest. The
 * amounts are taken as the server states them: nothing here adds up the lines or compares them
 * with the totals. hasEffect, receiptLines and appliedTotals only read the finished record.
 */
#include "features/sale/offer_evaluation.h"

#include <limits>

#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// A number as it is; a text read as a number; anything else, or what does
// not read, 0.
Decimal num(const Json& v)
{
  if (v.is_number()) return coerceDecimal(v).value_or(Decimal());
  if (v.is_string()) return Decimal::parse(QString::fromStdString(v.get<std::string>())).value_or(Decimal());
  return Decimal();
}

// Absent stays absent; anything else as text, trimmed; empty is absent.
std::optional<QString> str(const Json& v)
{
  const auto s = coerceString(v);
  if (!s) return std::nullopt;
  const QString t = s->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// The objects of a list, in order; anything else none.
QList<Json> objects(const Json& v)
{
  QList<Json> out;
  if (!v.is_array()) return out;
  for (const auto& e : v)
    if (e.is_object()) out.append(e);
  return out;
}

// Gives an object to read from in every case. The fallback is static because a reference is
// returned, and it has to outlive the call.
const Json& section(const Json& v)
{
  static const Json empty = Json::object();
  return v.is_object() ? v : empty;
}

// Rounds to a whole number, 2.5 to 3 and -2.5 to -3. A value that doesn't fit 64 bits becomes the
// nearest limit by its sign.
qint64 wholeHalfAway(const Decimal& d)
{
  const auto i = d.roundHalfAwayFromZero(0).toInt();
  if (i) return *i;
  return d.isNegative() ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
}

}  // namespace

OfferLine OfferLine::fromJson(const Json& j)
{
  OfferLine l;
  l.source = str(jsonField(j, "source")).value_or(QStringLiteral("promotion"));
  l.id = str(jsonField(j, "id"));
  l.title = str(jsonField(j, "title")).value_or(QString());
  l.amount = num(jsonField(j, "amount"));
  return l;
}

OfferFreeItem OfferFreeItem::fromJson(const Json& j)
{
  OfferFreeItem f;
  f.productId = str(jsonField(j, "product_id")).value_or(QString());
  f.name = str(jsonField(j, "name")).value_or(QString());
  const qint64 q = wholeHalfAway(num(jsonField(j, "quantity")));
  // Limited to 1..999 before the cast, so the value fits an int. A missing quantity reads as 0 and
  // becomes 1; 1500 becomes 999.
  f.quantity = int(q < 1 ? 1 : (q > 999 ? 999 : q));
  return f;
}

OfferNudge OfferNudge::fromJson(const Json& j) { return OfferNudge{str(jsonField(j, "text")).value_or(QString())}; }

OfferPoints OfferPoints::fromJson(const Json& j)
{
  return OfferPoints{wholeHalfAway(num(jsonField(j, "balance"))), wholeHalfAway(num(jsonField(j, "will_earn")))};
}

OfferEvaluation OfferEvaluation::fromJson(const Json& body)
{
  const Json& data = jsonField(body, "data");
  const Json& e = data.is_object() ? data : section(body);

  OfferEvaluation o;
  const Json& enabled = jsonField(e, "enabled");
  // Only a JSON boolean is taken here; when it is absent or of another type, the evaluation counts
  // as enabled.
  o.enabled = enabled.is_boolean() ? enabled.get<bool>() : true;
  o.subtotal = num(jsonField(e, "subtotal"));
  for (const auto& l : objects(jsonField(e, "lines"))) o.lines.append(OfferLine::fromJson(l));
  for (const auto& f : objects(jsonField(e, "free_items"))) o.freeItems.append(OfferFreeItem::fromJson(f));
  o.discountTotal = num(jsonField(e, "discount_total"));

  const Json& tax = section(jsonField(e, "tax"));
  o.taxAmount = num(jsonField(tax, "amount"));
  o.taxLines = TaxLine::listFrom(jsonField(tax, "lines"));

  const Json& delivery = section(jsonField(e, "delivery"));
  const Json& fee = jsonField(delivery, "fee");
  // Null leaves the fee unset, which stays distinct from a fee of 0. A text that is no number does
  // become 0.
  if (!fee.is_null()) o.deliveryFee = num(fee);
  o.deliveryDiscount = num(jsonField(delivery, "discount"));
  o.deliveryTitle = str(jsonField(delivery, "title"));

  o.total = num(jsonField(e, "total"));

  const Json& blocked = jsonField(e, "blocked_by_code");
  if (blocked.is_object()) {
    // Built by hand, not with OfferLine::fromJson, so its source stays at the default "promotion"
    // whatever the answer says.
    OfferLine b;
    b.id = str(jsonField(blocked, "id"));
    b.title = str(jsonField(blocked, "title")).value_or(QString());
    b.amount = num(jsonField(blocked, "amount"));
    o.blockedByCode = b;
  }
  const Json& points = jsonField(e, "points");
  if (points.is_object()) o.points = OfferPoints::fromJson(points);
  for (const auto& n : objects(jsonField(e, "nudges"))) {
    OfferNudge nudge = OfferNudge::fromJson(n);
    if (!nudge.text.isEmpty()) o.nudges.append(std::move(nudge));
  }
  return o;
}

bool OfferEvaluation::hasEffect() const
{
  // Amounts of lines aren't looked at: a single line of 0 counts as an effect, although
  // receiptLines leaves it out.
  return !lines.isEmpty() || !freeItems.isEmpty() || deliveryDiscount > Decimal();
}

QList<OfferReceiptLine> OfferEvaluation::receiptLines() const
{
  // The one title goes into labelAr with no English label, so label() gives the same text in both
  // languages. Free items carry an amount of 0 and their quantity.
  QList<OfferReceiptLine> out;
  for (const auto& l : lines)
    if (l.amount > Decimal()) out.append(OfferReceiptLine{l.title, std::nullopt, l.amount, l.source, 1});
  if (deliveryDiscount > Decimal())
    out.append(OfferReceiptLine{deliveryTitle.value_or(QString()), std::nullopt, deliveryDiscount,
                                QStringLiteral("delivery"), 1});
  for (const auto& f : freeItems)
    out.append(OfferReceiptLine{f.name, std::nullopt, Decimal(), QStringLiteral("free_item"), f.quantity});
  return out;
}

AppliedOffers OfferEvaluation::appliedTotals() const
{
  return AppliedOffers{subtotal, discountTotal, taxAmount, taxLines, total};
}

}  // namespace vel
