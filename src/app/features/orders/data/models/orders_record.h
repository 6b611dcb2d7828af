#pragma once
// One order as the back end returns it: in the orders list (possibly in its
// slim form), in order details, in table orders and in the order change
// feed. Its reader is lenient field by field: a missing or malformed part
// leaves that field at its default and never makes the order unreadable —
// a "payment" or "customer" of the wrong kind is read as absent with a
// warning. Amounts are exact decimals.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/models/card_payment.h"
#include "core/money/decimal.h"
#include "core/tax/tax_line.h"
#include "features/orders/data/models/order_records.h"
#include "features/sale/offer_receipt_line.h"

namespace vel {

// One tender the back end holds on an order: a split check paid, or a
// part of a payment in several tenders.
struct OrderTender {
  QString id;
  QString method;
  Decimal amount;
  QString status;
  bool operator==(const OrderTender&) const = default;
  // Counted as the checkout counts an order's tenders: not voided,
  // declined or removed.
  bool live() const;
};

struct Orders {
  std::optional<QString> id, storeId, branchId, orderType, notes, paymentNotes;
  std::optional<nlohmann::ordered_json> zatcaPhase2, buyer;
  std::optional<QString> badgerNumber;
  std::optional<qint64> orderNumber;
  std::optional<QString> orderNumberDisplay;
  std::optional<QString> clientOrderId, offlineSlipNo;  // trimmed, never empty
  std::vector<CardPayment> cardPayments;
  std::optional<QString> pickupTime, tableQrCode, tableName;
  std::optional<QString> status, paymentStatus;
  std::optional<Decimal> discount;
  std::vector<OfferReceiptLine> discountLines;
  std::optional<Decimal> subTotal, taxAmount, taxRate;
  QList<TaxLine> taxLines;
  std::vector<int> heldCourses;  // ascending, each once
  std::optional<Decimal> totalPrice;
  std::optional<QString> promo, paymentId, createdAt, capturedAt, updatedAt, deliveryAddress;
  std::optional<double> deliveryLat, deliveryLng;
  std::optional<QString> deliveryUuid, deliveryStatus, driverName, driverPhone;
  std::optional<QString> approvedAt, pickupCode;
  std::optional<nlohmann::ordered_json> deliveryInstructions;
  std::optional<QString> customerArrivedAt;
  bool curbside = false;
  std::optional<QString> carDescription;
  bool isDemo = false;
  std::optional<bool> awaitingPayment;
  Decimal refundedTotal;
  // "tenders": what was paid on the order so far, in the order taken.
  std::vector<OrderTender> tenders;
  std::optional<QString> cancelReasonCode, qrUrl;
  bool isSlim = false;  // the back end sent the light list form
  std::optional<orders::Payment> payment;
  // Absent (the lines were not sent) is not the same as empty: the sync
  // merge relies on it.
  std::optional<std::vector<orders::Items>> items;
  std::optional<orders::Customer> customer;

  // `manualKitchenFiring` as for orders::Items::fromJson.
  static Orders fromJson(const nlohmann::ordered_json& j, bool manualKitchenFiring = false);
  nlohmann::ordered_json toJson() const;

  // The number people see: the display number, else the number padded to
  // three digits, else the id's first three characters without dashes.
  QString orderNo() const;
  // When the sale was taken: a readable capture time, else the creation.
  std::optional<QString> saleAt() const;
  bool needsApproval() const;
  bool awaitingPaymentConfirmation() const;
  bool canceledForFailedPayment() const;
  bool customerArrived() const;
  // Total less what was refunded, to three places; never below 0.
  Decimal refundableRemaining() const;
  // What is still to pay: the total less what the live tenders took
  // already; never below 0.
  Decimal remainingDue() const;
  // The ids of the live tenders, in the order taken: a payment of the rest
  // settles them with its own.
  std::vector<QString> liveTenderIds() const;

  struct Changes {
    std::optional<QString> approvedAt;
    std::optional<bool> awaitingPayment;
    std::optional<QString> paymentStatus, status, updatedAt;
  };
  // A copy with the given fields replaced; cannot clear a field.
  Orders copyWith(const Changes& c = {}) const;

  bool operator==(const Orders&) const = default;
};

// "7" -> "007": the shared rule of Orders::orderNo and the placed order's.
QString orderNoOf(const std::optional<QString>& display, const std::optional<qint64>& number,
                  const std::optional<QString>& id);

}  // namespace vel
