#pragma once
// One page of the orders list, the body of an order status change, and the
// memory of the payment status the back end reported after such a change
// (the cancel action words its refund notice from it).
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <list>
#include <optional>
#include <vector>

#include "core/models/page_links.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

struct OrderModel {
  std::optional<qint64> status;
  std::optional<QString> message;
  std::optional<qint64> count;
  std::optional<std::vector<Orders>> orders;  // absent when not sent
  std::optional<Links> links;
  std::optional<Meta> meta;

  // "links" and "meta" of the wrong kind are read as absent with a warning.
  static OrderModel fromJson(const nlohmann::ordered_json& j, bool manualKitchenFiring = false);
  nlohmann::ordered_json toJson() const;
  bool operator==(const OrderModel&) const = default;
};

struct UpdateOrderStatusParams {
  QString orderId;  // in the path, not the body
  QString status;
  std::optional<QString> paymentStatus, reason, supervisorPin, approverId;
  std::optional<bool> restock;

  nlohmann::ordered_json toJson() const;
  bool operator==(const UpdateOrderStatusParams&) const = default;
};

// Order id -> the last payment status reported for it, newest last, at most
// 200 entries. One per running till.
class OrderPaymentOutcome {
 public:
  static constexpr int kCapacity = 200;

  void noteFromResponse(const QString& orderId, const nlohmann::ordered_json& body);
  std::optional<QString> take(const QString& orderId);
  int size() const { return int(entries_.size()); }

 private:
  std::list<std::pair<QString, QString>> entries_;
};

}  // namespace vel
