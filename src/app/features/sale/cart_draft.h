#pragma once
// The cart draft: everything the till knows about the sale being built
// before it becomes an order. The live cart owns one and edits it in place;
// its three wire forms are the place-order body (toJson), the offers
// evaluation body and the offline queue body. Bodies keep a fixed key order
// and encode to the same text while the draft is unchanged: the offers
// signature and the place-order body signature compare those texts.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/sale/zatca_buyer.h"
#include "features/sale/cart_line.h"
#include "features/sale/offer_receipt_line.h"

namespace vel {

class SelectedOrderModel {
 public:
  explicit SelectedOrderModel(std::vector<SelectOrderProductModel> lines = {}) : products(std::move(lines)) {}

  std::optional<QString> customerId;
  std::optional<QString> customerName;  // display and parked carts only
  QString method = QStringLiteral("credit");
  std::optional<QString> notes;
  std::optional<QString> paymentNotes;
  std::optional<QString> badger;
  QString status = QStringLiteral("pending");
  QString orderType = QStringLiteral("take_away");
  QString paymentStatus = QStringLiteral("paid");
  std::optional<QString> clientOrderId;  // the idempotency key, set just before placing
  std::optional<QString> tableId;        // sent as the table's QR code key
  std::optional<QString> serverOrderId;  // a server order this draft continues
  std::optional<QString> deliveryAddress;
  std::optional<double> deliveryLat;
  std::optional<double> deliveryLng;
  std::optional<QString> deliveryPhone;
  std::optional<QString> deliveryContactName;
  std::optional<QString> deliveryNotes;
  std::optional<QString> deliveryFee;  // as typed
  std::optional<bool> isCod;
  std::optional<QString> couponCode;
  bool applyOffers = false;
  std::optional<QString> voucherCode;
  std::vector<OfferReceiptLine> offerLines;
  std::optional<QString> offersSignature;  // JSON text of the evaluated offers body
  std::vector<SelectOrderProductModel> products;
  std::optional<QString> manualDiscountMode;  // "percent" or "amount"
  std::optional<Decimal> manualDiscountValue;
  std::optional<QString> manualDiscountReason;
  std::optional<QString> discountApprovalToken;
  std::optional<QString> discountApproverId;
  std::optional<QString> discountApproverName;
  std::optional<ZatcaBuyer> zatcaBuyer;
  bool holdForApproval = false;
  std::optional<nlohmann::ordered_json> cardPayment;  // passed through unchanged
  // Places of the store currency: the bodies write the amounts the till
  // computed at them (a 3-decimal store sends 0.333, not 0.33). The live
  // cart sets it whenever it prices the lines.
  int amountDecimals = 2;

  // Every field but clientOrderId; each line by its own copy().
  SelectedOrderModel copy() const;

  // The place-order body.
  nlohmann::ordered_json toJson() const;
  // The offers evaluation body for `voucherCode`.
  nlohmann::ordered_json offersEvaluateBody(const std::optional<QString>& voucherCode) const;
  // The body kept in the offline queue.
  nlohmann::ordered_json toBatchSyncPayload(const QDateTime& capturedAt, const std::optional<QString>& cashierId,
                                            const std::optional<QString>& shiftId) const;

  bool isContinuingServerOrder() const;
  bool isHeldForApproval() const;
  // The applied evaluation answered exactly the body the draft makes now.
  bool offersConfirmed() const;
  bool hasManualAdjustments() const;
  Decimal manualDiscountTotal() const;
  std::vector<SelectOrderProductModel> newLines() const;

  bool operator==(const SelectedOrderModel&) const = default;

 private:
  void putDeliveryExtras(nlohmann::ordered_json& j) const;
  void putApprovalBuyerAndCard(nlohmann::ordered_json& j) const;
  nlohmann::ordered_json linesJson(bool offline) const;
};

}  // namespace vel
