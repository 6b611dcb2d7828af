#pragma once
// The server's answer to an offers evaluation, read leniently into one
// immutable record: discount lines, free items, the delivery discount, the
// server's tax and total, loyalty points and hints for the cashier.
// Malformed parts read as zeros, empty texts or empty lists; the readers
// never fail.
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"
#include "core/tax/tax_line.h"
#include "features/sale/cart_totals.h"
#include "features/sale/offer_receipt_line.h"

namespace vel {

struct OfferLine {
  QString source = QStringLiteral("promotion");  // who gave the discount
  std::optional<QString> id;
  QString title;
  Decimal amount;

  static OfferLine fromJson(const nlohmann::ordered_json& j);
  bool operator==(const OfferLine&) const = default;
};

struct OfferFreeItem {
  QString productId;
  QString name;
  int quantity = 1;  // 1..999

  static OfferFreeItem fromJson(const nlohmann::ordered_json& j);
  bool operator==(const OfferFreeItem&) const = default;
};

struct OfferNudge {
  QString text;

  static OfferNudge fromJson(const nlohmann::ordered_json& j);
  bool operator==(const OfferNudge&) const = default;
};

struct OfferPoints {
  qint64 balance = 0;
  qint64 willEarn = 0;

  static OfferPoints fromJson(const nlohmann::ordered_json& j);
  bool operator==(const OfferPoints&) const = default;
};

struct OfferEvaluation {
  bool enabled = true;
  Decimal subtotal;
  QList<OfferLine> lines;
  QList<OfferFreeItem> freeItems;
  Decimal discountTotal;
  Decimal taxAmount;
  QList<TaxLine> taxLines;
  std::optional<Decimal> deliveryFee;
  Decimal deliveryDiscount;
  std::optional<QString> deliveryTitle;
  Decimal total;
  std::optional<OfferLine> blockedByCode;  // an automatic promotion the entered code displaced
  std::optional<OfferPoints> points;
  QList<OfferNudge> nudges;  // only those with text

  // The body's "data" when that is an object, else the body itself.
  static OfferEvaluation fromJson(const nlohmann::ordered_json& body);

  // A discount line, a free item or a delivery discount.
  bool hasEffect() const;
  // The lines with an amount, the delivery discount, then the free items.
  QList<OfferReceiptLine> receiptLines() const;
  // What the invoice takes from the answer while it is applied.
  AppliedOffers appliedTotals() const;

  bool operator==(const OfferEvaluation&) const = default;
};

}  // namespace vel
