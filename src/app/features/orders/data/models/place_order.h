#pragma once
// The place-order answer (OrderDetails with the placed order as Data) and
// the three rules that decide when a sale's idempotency key is renewed.
//
// The answer's line records reuse the names of the order records but are
// their own (vel::placed): they carry less, and the receipt and the main
// screen read them straight after a sale.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/catalog/product_model.h"
#include "core/models/card_payment.h"
#include "core/money/decimal.h"
#include "core/tax/tax_line.h"
#include "features/orders/data/models/order_records.h"
#include "features/sale/offer_receipt_line.h"

namespace vel {

class SelectedOrderModel;

namespace placed {

struct Items {
  std::optional<qint64> id;
  std::optional<QString> productId, orderId;
  std::optional<qint64> quantity;
  std::optional<Decimal> price;
  std::optional<Decimal> discount;  // exact, never truncated
  std::optional<Decimal> totalPrice, subTotal;
  std::optional<Products> product;  // in Products::placedLineForm: no weighed-sale fields
  std::optional<Decimal> weight;
  std::optional<QString> weightUnit;  // "weight_unit", else the product's "price_unit"
  std::vector<orders::ChosenOption> options;  // the chosen options and add-ons, with their names
  nlohmann::ordered_json variant;             // the chosen variant as answered ("size", "color"), else null

  static Items fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Items&) const = default;
};

struct Payment {
  std::optional<QString> id, orderId, storeId;
  nlohmann::ordered_json gateway, status;  // as they came
  std::optional<QString> amount, currency, payerEmail, payerName, createdAt, updatedAt;

  static Payment fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Payment&) const = default;
};

}  // namespace placed

struct Data {
  std::optional<QString> id, orderType, paymentNotes;
  std::optional<nlohmann::ordered_json> zatcaPhase2, buyer;
  std::optional<QString> badgerNumber;
  std::optional<qint64> orderNumber;
  std::optional<QString> orderNumberDisplay, offlineSlipNo;
  std::vector<CardPayment> cardPayments;
  std::optional<QString> paymentStatus;
  std::optional<Decimal> discount, subTotal, taxAmount, taxRate;
  QList<TaxLine> taxLines;
  std::optional<Decimal> totalPrice;
  std::optional<std::vector<placed::Items>> items;
  std::optional<QString> customerName;
  // The table of a dine-in order: its code, and the first of the "table"
  // object's names that is not blank.
  std::optional<QString> tableQrCode, tableName;
  std::optional<QString> deliveryUuid, deliveryStatus, qrUrl;
  // Writable: when the back end returns none for confirmed offers, the main
  // screen puts the cart's offer lines here so the receipt shows them.
  std::vector<OfferReceiptLine> discountLines;
  // "client_order_id" when the answer carries it (a read-back matches on it).
  std::optional<QString> clientOrderId;

  static Data fromJson(const nlohmann::ordered_json& j);
  QString orderNo() const;
  bool operator==(const Data&) const = default;
};

struct OrderDetails {
  std::optional<Data> data;
  // The answer's "data" object as sent, for what continues from the placed
  // order (the kitchen fire).
  std::optional<nlohmann::ordered_json> dataObject;
  static OrderDetails fromJson(const nlohmann::ordered_json& j);
  bool operator==(const OrderDetails&) const = default;
};

// The place-order body as text without "client_order_id": two attempts
// with the same signature are the same sale. The draft's client order id is
// left as it was.
QString orderBodySignature(SelectedOrderModel& draft);
// The same of a body already made.
QString orderBodySignature(const nlohmann::ordered_json& body);
bool shouldRotateIdempotencyKey(bool hasKey, const std::optional<QString>& lastSignature,
                                const QString& currentSignature);
bool isIdempotencyConflictCode(const std::optional<QString>& code);

}  // namespace vel
