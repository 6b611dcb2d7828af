#pragma once
// The states of the shift console's state machine and the two close
// refusals it carries, each with everything a repeat of the close needs.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/shift/domain/entities/shift_entity.h"

namespace vel {

// One open order that blocks the close.
struct ShiftOpenOrderLine {
  QString id;  // never empty
  QString orderNumber;  // empty when absent or "null"
  QString status;
  Decimal total;  // "total_price"; 0 when absent or unreadable
  std::optional<QDateTime> createdAt;

  // Only an object with a non-empty "id" gives a line.
  static std::optional<ShiftOpenOrderLine> fromAny(const nlohmann::ordered_json& v);
  bool operator==(const ShiftOpenOrderLine&) const = default;
};

// The close refused because the shift has open orders (409
// "shift_has_open_orders").
struct ShiftOpenOrdersBlock {
  std::vector<ShiftOpenOrderLine> orders;
  // "open_orders_total", else the sum of the lines.
  Decimal total;
  std::optional<QString> messageAr;
  std::optional<QString> messageEn;
  // Of the refused close.
  Decimal closingCash;
  std::optional<nlohmann::ordered_json> cardReconciliation;
  QString idempotencyKey;
  std::optional<QString> supervisorPin;
  std::optional<QString> approverId;

  // None unless the body is an object whose "code" is
  // "shift_has_open_orders".
  static std::optional<ShiftOpenOrdersBlock> fromResponse(const nlohmann::ordered_json& body,
                                                          std::optional<nlohmann::ordered_json> cardReconciliation,
                                                          QString idempotencyKey, Decimal closingCash,
                                                          std::optional<QString> approverId = std::nullopt,
                                                          std::optional<QString> supervisorPin = std::nullopt);
  bool operator==(const ShiftOpenOrdersBlock&) const = default;
};

// The close refused because the shift is another cashier's and no manager
// approved (403 "shift_close_others_required").
struct ShiftCloseApprovalBlock {
  // Of the refused close.
  Decimal closingCash;
  std::optional<nlohmann::ordered_json> cardReconciliation;
  bool carryOpenOrders = false;
  // "message_ar", else "message"; "message_en". Blank counts as none.
  std::optional<QString> messageAr;
  std::optional<QString> messageEn;

  static std::optional<ShiftCloseApprovalBlock> fromResponse(const nlohmann::ordered_json& body,
                                                             std::optional<nlohmann::ordered_json> cardReconciliation,
                                                             bool carryOpenOrders, Decimal closingCash);
  bool operator==(const ShiftCloseApprovalBlock&) const = default;
};

enum class ShiftStateKind {
  initial,         // before the first answer
  none,            // the till has no active shift
  loading,         // an open, count or close runs
  open,            // shift, carriedOrders
  reconciliation,  // shift, tally, the refusals, message: the drawer is counted
  closed,          // shift, zreport
  corrupted,       // message: the kept shift could not be read
  error,           // message: the last action failed
  zreportLoaded,   // zreport: just fetched, for the console to open the viewer
};

struct ShiftState {
  ShiftStateKind kind = ShiftStateKind::initial;
  std::optional<ShiftEntity> shift;
  // Orders carried into an open shift from the last one.
  int carriedOrders = 0;
  // The cash tally data (read by ShiftCashTally) while counting.
  nlohmann::ordered_json tally;
  std::optional<ShiftOpenOrdersBlock> openOrders;
  std::optional<ShiftCloseApprovalBlock> approval;
  std::optional<QString> message;
  // The Z-report map (read by ZReportSummary).
  nlohmann::ordered_json zreport;

  static ShiftState initial() { return {}; }
  static ShiftState none() { return withKind(ShiftStateKind::none); }
  static ShiftState loading() { return withKind(ShiftStateKind::loading); }
  static ShiftState open(ShiftEntity shift, int carriedOrders = 0);
  static ShiftState reconciliation(ShiftEntity shift, nlohmann::ordered_json tally,
                                   std::optional<ShiftOpenOrdersBlock> openOrders = std::nullopt,
                                   std::optional<ShiftCloseApprovalBlock> approval = std::nullopt,
                                   std::optional<QString> message = std::nullopt);
  static ShiftState closed(ShiftEntity shift, nlohmann::ordered_json zreport);
  static ShiftState corrupted(QString message);
  static ShiftState error(QString message);
  static ShiftState zreportLoaded(nlohmann::ordered_json zreport);

  bool is(ShiftStateKind k) const { return kind == k; }
  bool operator==(const ShiftState&) const = default;

 private:
  static ShiftState withKind(ShiftStateKind k)
  {
    ShiftState s;
    s.kind = k;
    return s;
  }
};

}  // namespace vel
