#pragma once
// The records nested in a server order: its lines (Items) with the product
// snapshot (the catalog's Products in its order-line form, with its
// Categories), the customer with a location, and the payment with its
// gateway. Receipts, kitchen tickets, the table-order mapper, the orders
// screen and refunds read them. Each is read and written from its field
// table (core/models/field_table.h).
//
// They live in vel::orders: the customer search has a Customer of its own.
// Every reader is lenient and never fails; a nested record of the wrong kind
// (a "product", "category", "location" or "gateway" that is not an object)
// is read as absent with a warning, so one bad member never makes the order
// that holds it unreadable. Amounts are exact decimals.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/catalog/product_model.h"
#include "core/money/decimal.h"

namespace vel::orders {

// An option chosen on an order line.
struct ChosenOption {
  nlohmann::ordered_json id;  // a number or a text: written back as sent
  std::optional<QString> nameAr, nameEn;

  static ChosenOption fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;  // the keys that were sent
  // The name in the display language, else (only when that one was not sent)
  // the other, trimmed.
  QString label(bool arabic) const;
  bool operator==(const ChosenOption&) const = default;
};

// One order line.
struct Items {
  std::optional<qint64> numericId;  // "id" when it reads as an integer
  std::optional<QString> id;        // "id" as text
  std::optional<QString> itemStatus;
  // "held" or "sent"; held only while manual kitchen firing is in effect.
  std::optional<QString> kitchenState;
  std::optional<QString> kitchenSentAt;
  std::optional<QString> productId;
  std::optional<QString> orderId;
  std::optional<qint64> quantity;
  std::optional<QString> note;  // add-on labels and free note, as stored
  std::optional<qint64> course;
  std::optional<Decimal> price;  // unit price
  std::optional<Decimal> discount;
  std::optional<Decimal> totalPrice;
  std::optional<Decimal> subTotal;
  std::optional<Decimal> weight;
  std::optional<QString> lineLabelAr;
  std::optional<QString> sellUnitId;
  std::optional<Decimal> unitFactor;
  std::optional<QString> sellUnitName;
  std::vector<ChosenOption> options;
  nlohmann::ordered_json variant;  // the chosen variant as answered ("size", "color"), else null
  std::optional<Products> product;  // in Products::orderLineForm

  // `manualKitchenFiring`: whether the till fires kitchen lines by hand now
  // (KitchenSend); without it a "held" line reads as "sent".
  static Items fromJson(const nlohmann::ordered_json& j, bool manualKitchenFiring);
  // Leaves out the text id, item status, kitchen state and time, and course.
  nlohmann::ordered_json toJson() const;
  // The options' names in the display language, joined by "، ".
  QString optionsLabel(bool arabic) const;
  bool operator==(const Items&) const = default;
};

struct Location {
  std::optional<QString> id, latitude, longitude;

  static Location fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Location&) const = default;
};

// The customer of a server order.
struct Customer {
  std::optional<QString> id, name, nameAr, nameEn, email, avatar, countryCode, phone;
  nlohmann::ordered_json notes;  // as it came, any kind
  std::optional<QString> balance, currency, review;
  std::optional<qint64> reviewCount;
  std::optional<QString> status, language, emailVerifiedAt, createdAt, updatedAt;
  std::optional<Location> location;
  nlohmann::ordered_json pivot;  // as it came

  static Customer fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Customer&) const = default;
};

struct Gateway {
  std::optional<qint64> id;
  std::optional<QString> name, nameEn, nameAr;

  static Gateway fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Gateway&) const = default;
};

struct Payment {
  std::optional<QString> id, orderId, storeId, method;
  std::optional<Gateway> gateway;
  std::optional<QString> status;
  std::optional<QString> amount;  // stays text
  std::optional<QString> currency, payerEmail, payerName, createdAt, updatedAt;

  static Payment fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const Payment&) const = default;
};

}  // namespace vel::orders
