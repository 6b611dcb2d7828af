/*
 * Gives each cart line its number, its merge key and its JSON. The number comes from one
 * process-wide counter and goes into the key where a line must not merge with another. The JSON
 * carries add-on labels inside the note, through wireNote(), while the key uses the bare trimmed
 * note and the option ids instead.
 */
#include "features/sale/cart_line.h"

#include <algorithm>
#include <atomic>

namespace vel {

using Json = nlohmann::ordered_json;

quint64 SelectOrderProductModel::nextIdentity()
{
  // The atomic add keeps numbers distinct across threads; relaxed order is enough because no other
  // data is published through the counter.
  static std::atomic<quint64> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

SelectOrderProductModel SelectOrderProductModel::copy() const
{
  // The copy constructor brings the old number along, so it has to be replaced afterwards.
  SelectOrderProductModel c(*this);
  c.identity_ = nextIdentity();
  return c;
}

QString SelectOrderProductModel::wireNote() const
{
  const QString trimmed = note.trimmed();
  if (addonLabels.isEmpty()) return trimmed;
  // Labels A and B, prefix "Extra" and note "hot" give "Extra: A، B — hot".
  QString addons = addonLabels.join(QStringLiteral("\u060C "));
  const QString prefix = addonsPrefix.trimmed();
  if (!prefix.isEmpty()) addons = prefix + QStringLiteral(": ") + addons;
  if (trimmed.isEmpty()) return addons;
  return addons + QStringLiteral(" \u2014 ") + trimmed;
}

QString SelectOrderProductModel::lineKey() const
{
  const QString n = QString::number(identity_);
  // The first match wins: a weighed server line is keyed by its own number, not by serverItemId.
  if (weight) return productId + QStringLiteral("::w::") + n;
  if (priceOverride) return productId + QStringLiteral("::p::") + n;
  if (isServerLine) return productId + QStringLiteral("::s::") + serverItemId.value_or(n);
  if (rx) return productId + QStringLiteral("::rx::") + n;
  QStringList parts{productId};
  if (variantId) parts << QStringLiteral("v:") + *variantId;
  if (sellUnitId) parts << QStringLiteral("u:") + *sellUnitId;
  if (productBatchId) parts << QStringLiteral("b:") + *productBatchId;
  if (!optionIds.isEmpty()) {
    // Sorting a copy makes choices 7,3 and 3,7 both give "o:3,7", while toJson() still sends them
    // in their stored order.
    QStringList sorted = optionIds;
    std::sort(sorted.begin(), sorted.end());  // UTF-16 code unit order
    parts << QStringLiteral("o:") + sorted.join(u',');
  }
  if (const QString t = note.trimmed(); !t.isEmpty()) parts << QStringLiteral("n:") + t;
  return parts.join(QStringLiteral("::"));
}

Json SelectOrderProductModel::toJson(bool offline, int decimals) const
{
  Json j = Json::object();
  j["product_id"] = productId.toStdString();
  j["quantity"] = quantity;
  j["note"] = wireNote().toStdString();
  if (variantId) j["variant_id"] = variantId->toStdString();
  if (weight) j["weight"] = weight->toJsonReal();
  if (sellUnitId) j["sell_unit_id"] = sellUnitId->toStdString();
  if (productBatchId) j["product_batch_id"] = productBatchId->toStdString();
  if (rx && !rx->empty()) j["rx"] = *rx;
  if (!optionIds.isEmpty()) {
    Json ids = Json::array();
    for (const QString& id : optionIds) ids.push_back(id.toStdString());
    j["options"] = std::move(ids);
  }
  if (manualDiscount > 0) {
    j["manual_discount"] = manualDiscount.roundHalfAwayFromZero(decimals).toJsonReal();
    // The reason key goes with every discount, as null when none was given.
    j["discount_reason"] = discountReason ? Json(discountReason->toStdString()) : Json();
  }
  if (priceOverride) {
    j["price_override"] = priceOverride->roundHalfAwayFromZero(decimals).toJsonReal();
    j["price_reason"] = priceReason ? Json(priceReason->toStdString()) : Json();
  }
  if (course && *course >= 1 && *course <= 9) j["course"] = *course;
  if (offline) {
    // The catalog price before any override; an unreadable or negative
    // price is left out rather than sent wrong.
    const auto unit = Decimal::parse(catalogUnitPrice.value_or(initialPrice));
    // Three places here, whatever `decimals` says.
    if (unit && !unit->isNegative()) j["captured_unit_price"] = unit->roundHalfAwayFromZero(3).toJsonReal();
  }
  return j;
}

}  // namespace vel
