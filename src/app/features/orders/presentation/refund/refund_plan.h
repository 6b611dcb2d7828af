#pragma once
// Giving money back on a paid order: the cashier's choice (the whole order or
// some of its lines, and the tender it goes back on), the lines picked with
// their share of what the customer paid, and what the back end answered about
// the tenders the money went back on. Amounts are exact decimals at the store
// currency's decimals; a line's share is cut down to the currency's unit,
// never rounded up, so line refunds never add up to more than was paid.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

enum class RefundChoice { full, lines };

struct RefundPlan {
  RefundChoice choice = RefundChoice::full;
  std::optional<QString> tenderMethod;  // none: "As paid"
  bool operator==(const RefundPlan&) const = default;
};

// One tender the back end gave money back on.
struct RefundTender {
  Decimal amount;
  QString method;
  bool operator==(const RefundTender&) const = default;
};

struct RefundLinePick {
  QString lineItemId;
  QString name;
  qint64 quantity = 1;
  Decimal amount;
  QString idempotencyKey;  // made when the picks were confirmed, kept for every retry
  bool operator==(const RefundLinePick&) const = default;
};

// The refund answer's "refund" -> "amount" when there is one (read leniently).
std::optional<Decimal> refundAmountOf(const nlohmann::ordered_json& body);
// The refund answer's "refund" -> "tenders" when it is a list: one tender per
// element that is an object (amount 0 when unreadable, method "" when absent).
std::vector<RefundTender> refundTendersOf(const nlohmann::ordered_json& body);

// The label of a refund tender's method (by its lower case; any other method
// as received).
QString refundTenderLabel(const QString& method, bool arabic);
// "Cash 20.00 SAR · Card 50.00 SAR": the tenders above 0, in order.
QString refundTendersSummary(const std::vector<RefundTender>& tenders, const QString& currencyCode, bool arabic);
// Adds each tender to `into` by method, in first-seen order.
void addRefundTenders(std::vector<RefundTender>& into, const std::vector<RefundTender>& tenders);

// The amount a whole-order refund gives back: what is left when something
// was refunded before, else the order's total (0 when absent).
Decimal fullRefundAmount(const Orders& order);

// A line that may be refunded by itself, with what it cost.
struct RefundableLine {
  QString id;
  QString name;  // the product's name, then " · " and the options
  qint64 units = 1;
  Decimal lineTotal;
  bool operator==(const RefundableLine&) const = default;
};

// The lines of a paid order and each one's share of what the customer paid
// (tax and discount included), in proportion to the line totals.
class RefundShares {
 public:
  RefundShares(const Orders& order, int decimals, bool arabic);

  const std::vector<RefundableLine>& lines() const { return lines_; }
  const Decimal& orderTotal() const { return orderTotal_; }
  const Decimal& linesTotal() const { return linesTotal_; }
  // The share of `quantity` units of the line, cut down to the currency's
  // unit from a running sum over the lines, so the shares of all the units
  // add up to the order's total; 0 when the lines total nothing or the
  // quantity is below 1.
  Decimal amountFor(const RefundableLine& line, qint64 quantity) const;

  // A line's total: its "total_price" when above 0, else its price (0 when
  // absent) times its quantity (1 when absent).
  static Decimal lineTotalOf(const orders::Items& item);

 private:
  // What the lines before `line` and `units` of its own take of the total,
  // cut down to the currency's unit.
  Decimal paidUpTo(const Decimal& linesBefore, const RefundableLine& line, qint64 units) const;

  std::vector<RefundableLine> lines_;
  Decimal orderTotal_;
  Decimal linesTotal_;
  int decimals_ = 2;
};

// The value cut down (toward minus infinity) to `places` decimals.
Decimal floorToPlaces(const Decimal& value, int places);

}  // namespace vel
