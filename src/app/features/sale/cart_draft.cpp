/*
 * Turns a cart draft into the JSON bodies for a direct order, for an offer evaluation and for a
 * batch sync of orders captured earlier. toJson() and toBatchSyncPayload() share the helpers for
 * delivery, approval, buyer, card and lines, but differ in which empty fields they send.
 * offersConfirmed() ties the order to the evaluation: offers go into toJson() only while the draft
 * still produces the same evaluation body as the stored signature.
 */
#include "features/sale/cart_draft.h"

#include "core/utils/digits.h"
#include "features/sale/offer_evaluate_request.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

bool cartDraftBlank(const std::optional<QString>& v) { return !v || v->trimmed().isEmpty(); }

// Leaves the key out for blank text, unlike cartDraftTextOrNull(), which writes the key with null
// for a missing value and keeps an empty or padded text as it is.
void putTrimmed(Json& j, const char* key, const std::optional<QString>& v)
{
  if (!cartDraftBlank(v)) j[key] = v->trimmed().toStdString();
}

Json cartDraftTextOrNull(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }

// A typed fee: an integer when the text is a whole-number literal ("15"),
// else a real ("12.5", "15.0").
Json feeNumber(const QString& trimmed, Decimal fee)
{
  const QString latin = latinDigits(trimmed);
  bool literal = !latin.isEmpty();
  for (qsizetype i = 0; i < latin.size() && literal; ++i) {
    const QChar c = latin[i];
    // A sign counts only in first place and with something after it: "+15" is a whole number, a
    // lone "+" is not.
    literal = (c >= u'0' && c <= u'9') || (i == 0 && (c == u'+' || c == u'-') && latin.size() > 1);
  }
  if (literal) return fee.toJson();
  return fee.toJsonReal();
}

}  // namespace

// The copy is a separate order, so it must not carry the client order id of the first one. Lines
// go through their own copy() as well, on top of the plain member copy.
SelectedOrderModel SelectedOrderModel::copy() const
{
  SelectedOrderModel c(*this);
  c.clientOrderId.reset();
  for (auto& line : c.products) line = line.copy();
  return c;
}

bool SelectedOrderModel::isContinuingServerOrder() const { return !cartDraftBlank(serverOrderId); }

bool SelectedOrderModel::isHeldForApproval() const
{
  return holdForApproval && status != u"completed" && status != u"canceled";
}

// The signature is compared as text with a fresh dump of the evaluation body. ordered_json keeps
// the insertion order, so equal content built the same way gives equal text. Once a change to the
// draft alters that body, the offers count as unconfirmed until a new signature is stored.
bool SelectedOrderModel::offersConfirmed() const
{
  return applyOffers && offersSignature && *offersSignature == QString::fromStdString(offersEvaluateBody(voucherCode).dump());
}

bool SelectedOrderModel::hasManualAdjustments() const
{
  for (const auto& l : products)
    if (l.manualDiscount > 0 || l.priceOverride) return true;
  return false;
}

// Sums the manual discounts only; a price override counts in hasManualAdjustments() but adds
// nothing here.
Decimal SelectedOrderModel::manualDiscountTotal() const
{
  Decimal sum;
  for (const auto& l : products) sum += l.manualDiscount;
  return sum;
}

std::vector<SelectOrderProductModel> SelectedOrderModel::newLines() const
{
  std::vector<SelectOrderProductModel> out;
  for (const auto& l : products)
    if (!l.isServerLine) out.push_back(l);
  return out;
}

void SelectedOrderModel::putDeliveryExtras(Json& j) const
{
  putTrimmed(j, "delivery_phone", deliveryPhone);
  putTrimmed(j, "delivery_contact_name", deliveryContactName);
  putTrimmed(j, "delivery_notes", deliveryNotes);
  if (deliveryFee) {
    const QString t = deliveryFee->trimmed();
    // A fee that can't be parsed or is not above zero is left out: "abc" and "0" send no
    // "delivery_fee", "15" sends one.
    if (const auto fee = Decimal::parse(t); fee && *fee > 0) j["delivery_fee"] = feeNumber(t, *fee);
  }
  // Sent whenever it is set, so an explicit false goes out too.
  if (isCod) j["is_cod"] = *isCod;
}

void SelectedOrderModel::putApprovalBuyerAndCard(Json& j) const
{
  // The token goes only with a discount or override still in the cart; after the last one is
  // removed, a leftover token is not sent.
  if (discountApprovalToken && hasManualAdjustments()) j["discount_approval_token"] = discountApprovalToken->toStdString();
  if (zatcaBuyer && zatcaBuyer->isComplete()) {
    const Json buyer = zatcaBuyer->toJson();
    // The buyer's fields are laid flat into the order object, and one with the same key as an
    // earlier field replaces it.
    for (const auto& [key, value] : buyer.items()) j[key] = value;
  }
  if (method == u"credit" && cardPayment && cardPayment->is_object() && !cardPayment->empty())
    j["card_payment"] = *cardPayment;
}

// A continued order is sent as append-only, so lines the server already has are skipped; sending
// them would add them again. With two server lines and one new line, the array holds one.
Json SelectedOrderModel::linesJson(bool offline) const
{
  const bool continuing = isContinuingServerOrder();
  Json a = Json::array();
  for (const auto& l : products)
    if (!continuing || !l.isServerLine) a.push_back(l.toJson(offline, amountDecimals));
  return a;
}

Json SelectedOrderModel::toJson() const
{
  const bool delivery = orderType == u"delivery";
  const bool confirmed = offersConfirmed();
  Json j = Json::object();
  j["method"] = method.toStdString();
  // Notes, badge and customer keep their keys with null when unset, while the batch payload drops
  // those keys.
  j["notes"] = cartDraftTextOrNull(notes);
  putTrimmed(j, "payment_notes", paymentNotes);
  j["status"] = status.toStdString();
  if (isHeldForApproval()) j["hold_for_approval"] = true;
  j["badger_number"] = cartDraftTextOrNull(badger);
  j["order_type"] = orderType.toStdString();
  j["customer_id"] = cartDraftTextOrNull(customerId);
  j["paymentStatus"] = paymentStatus.toStdString();
  if (tableId) j["table_qr_code"] = tableId->toStdString();
  // A blank server order id is no order to continue: sending it would ask
  // the back end to append to an order that does not exist.
  if (isContinuingServerOrder()) {
    j["order_id"] = serverOrderId->toStdString();
    j["append_only"] = true;
  }
  putTrimmed(j, "code", couponCode);
  // The voucher goes only together with confirmed offers; without them both keys are missing.
  if (confirmed) {
    j["apply_offers"] = true;
    putTrimmed(j, "voucher_code", voucherCode);
  }
  if (delivery) {
    putTrimmed(j, "delivery_address", deliveryAddress);
    if (deliveryLat) j["delivery_lat"] = *deliveryLat;
    if (deliveryLng) j["delivery_lng"] = *deliveryLng;
    putDeliveryExtras(j);
  }
  if (clientOrderId) j["client_order_id"] = clientOrderId->toStdString();
  putApprovalBuyerAndCard(j);
  j["products"] = linesJson(false);
  return j;
}

// The fee counts only for a delivery order and is zero when it is missing or unreadable, so a fee
// left over from a change of order type has no effect on the evaluation.
Json SelectedOrderModel::offersEvaluateBody(const std::optional<QString>& voucher) const
{
  Decimal fee;
  if (orderType == u"delivery") fee = Decimal::parse(deliveryFee.value_or(QString()).trimmed()).value_or(Decimal());
  return OfferEvaluateRequest::body(couponCode, customerId, orderType, products, voucher, fee, amountDecimals);
}

// Built for sending later, so it carries the moment of capture, and the shift and cashier when
// they are not blank. It holds no offer, voucher, hold or client order id keys.
Json SelectedOrderModel::toBatchSyncPayload(const QDateTime& capturedAt, const std::optional<QString>& cashierId,
                                            const std::optional<QString>& shiftId) const
{
  const bool delivery = orderType == u"delivery";
  Json j = Json::object();
  putTrimmed(j, "shift_id", shiftId);
  putTrimmed(j, "cashier_id", cashierId);
  // Converted to UTC with milliseconds: 14:05:09.250 at UTC+3 is written as 11:05:09.250Z.
  j["captured_at"] = capturedAt.toUTC().toString(Qt::ISODateWithMs).toStdString();
  j["order_type"] = orderType.toStdString();
  j["method"] = method.toStdString();
  j["paymentStatus"] = paymentStatus.toStdString();
  j["status"] = status.toStdString();
  if (customerId) j["customer_id"] = customerId->toStdString();
  if (badger) j["badger_number"] = badger->toStdString();
  if (notes) j["notes"] = notes->toStdString();
  putTrimmed(j, "payment_notes", paymentNotes);
  if (tableId) j["table_qr_code"] = tableId->toStdString();
  putTrimmed(j, "code", couponCode);
  if (delivery) {
    // Coordinates go only as a complete triple with the address.
    if (!cartDraftBlank(deliveryAddress) && deliveryLat && deliveryLng) {
      j["delivery_address"] = deliveryAddress->trimmed().toStdString();
      j["delivery_lat"] = *deliveryLat;
      j["delivery_lng"] = *deliveryLng;
    }
    // Phone, contact, notes, fee and the cash flag go even when the address triple is incomplete.
    putDeliveryExtras(j);
  }
  putApprovalBuyerAndCard(j);
  if (isContinuingServerOrder()) {
    j["order_id"] = serverOrderId->trimmed().toStdString();
    j["append_only"] = true;
  }
  j["products"] = linesJson(true);
  return j;
}

}  // namespace vel
