#pragma once
// A shift's money apart from the shift record: the drawer's cash movements
// with the back end's totals, a movement on its way out, the drawer tally and
// the Z-report's sales figures. Each reads back-end JSON leniently (numbers
// as numbers or numeric text), and the tally and Z-report readers look for
// every figure at the answer's root and in its "summary", "tally", "shift"
// and "z_report" sections, one level deep, each in its own order. None of
// them fails on a figure that is missing or malformed: that figure is absent
// (or 0 where the record says so). Amounts are Decimal, as the back end
// wrote them; the views show them at the store currency's decimals.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"

namespace vel {

// An amount: a number as it is, a text trimmed and read as a decimal number
// ("." as the point); anything else (a map, a list, a flag) and an
// unreadable text are absent.
std::optional<Decimal> asDecimalOrNull(const nlohmann::ordered_json& v);
// A whole number: a whole number as it is, any other number truncated toward
// zero (12.9 gives 12, -2.5 gives -2), a text trimmed and read as a whole
// number only ("12" gives 12; "12.0" and "12.5" are absent); anything else
// absent.
std::optional<qint64> asIntOrNull(const nlohmann::ordered_json& v);

// One movement of the drawer as the back end lists it. The amount is a
// magnitude; the direction is the type's ("pay_in", "pay_out", "refund").
struct CashMovement {
  QString id;
  QString type;
  Decimal amount;
  QString reason;
  std::optional<QDateTime> createdAt;
  // A map's first non-null "name", "name_ar", "name_en" or "id"; any other
  // non-null value's text form.
  std::optional<QString> createdBy;

  static CashMovement fromJson(const nlohmann::ordered_json& j);
  bool operator==(const CashMovement&) const = default;
};

// The cash-movements listing: the movements in the answer's order and the
// back end's totals (the till never sums the movements itself).
struct CashMovementList {
  std::vector<CashMovement> movements;
  Decimal payIn;
  Decimal payOut;
  Decimal refund;

  // Whatever the answer's shape: one that is not a map reads as no
  // movements and zero totals.
  static CashMovementList fromResponse(const nlohmann::ordered_json& answer);
  // No movements, three zero totals: what stands before the first load.
  static const CashMovementList& empty();
  bool operator==(const CashMovementList&) const = default;
};

// A movement to record: "pay_in" puts cash into the drawer, "pay_out" takes
// it out.
struct CashMovementRequest {
  QString type;
  Decimal amount;
  QString reason;
  // The approving manager's PIN (digits only) and user id.
  std::optional<QString> supervisorPin;
  std::optional<QString> approverId;

  CashMovementRequest(QString type, Decimal amount, QString reason)
      : type(std::move(type)), amount(amount), reason(std::move(reason)) {}
  // The same movement with the approval.
  CashMovementRequest withApproval(const QString& approverId, const QString& supervisorPin) const;
  // "type", "amount" (a JSON real), "reason" trimmed, then "supervisor_pin"
  // and "approver_id" only when set.
  nlohmann::ordered_json toJson() const;
  bool operator==(const CashMovementRequest&) const = default;
};

// The drawer tally of a shift. Each figure is the first value that reads as
// a number, walking the root, "tally", "summary", "shift" and "z_report": an
// unreadable value is passed over.
struct ShiftCashTally {
  std::optional<Decimal> cashSales;    // "cash_sales"
  std::optional<Decimal> cashRefunds;  // "cash_refunds"
  std::optional<Decimal> payIn;        // "pay_in_total"
  std::optional<Decimal> payOut;       // "pay_out_total"
  std::optional<Decimal> expectedCash;  // "expected_cash"

  // A Z-report map or a count answer.
  static ShiftCashTally fromAny(const nlohmann::ordered_json& map);
  bool operator==(const ShiftCashTally&) const = default;
};

struct RefundByMethod {
  Decimal amount;
  qint64 count = 0;
  QString method;
  bool operator==(const RefundByMethod&) const = default;
};

// The sales figures of a shift's Z-report. Each figure is read from the
// first source (root, "summary", "tally", "shift", "z_report") where its key
// holds a non-null value; when that value is unreadable the figure is
// absent and later sources are not asked.
struct ZReportSummary {
  std::optional<Decimal> grossSales;
  std::optional<Decimal> netSales;
  std::optional<Decimal> taxTotal;
  std::optional<Decimal> refundTotal;
  std::optional<qint64> orderCount;
  // Counted cash minus expected cash: negative when cash is short.
  std::optional<Decimal> variance;
  std::optional<Decimal> discountTotal;
  // "void_count", else "excluded_count".
  std::optional<qint64> voidCount;
  std::optional<Decimal> voidTotal;
  // "refunds_by_method": method -> amount, or method -> {"amount", "count"},
  // in the object's order; an empty method, an absent amount and one below
  // 0.0005 in magnitude are left out.
  std::vector<RefundByMethod> refundsByMethod;

  static ZReportSummary fromAny(const nlohmann::ordered_json& map);
  bool operator==(const ZReportSummary&) const = default;
};

}  // namespace vel
