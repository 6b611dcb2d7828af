#pragma once
// The shift record as the back end sends it and as the till keeps it
// ("current_shift_data"), and the two exceptions of the shift layer.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <exception>
#include <optional>
#include <stdexcept>

#include "core/money/decimal.h"

namespace vel {

// A shift record that cannot be read: "status" or a time key holds a value
// that is not text.
class ShiftFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The kept shift could not be read; it has been removed. What the shift
// console shows, and why the place-order path refuses a sale.
class CorruptShiftException : public std::exception {
 public:
  const char* what() const noexcept override { return "Your shift session is corrupted. Please re-open your shift."; }
};

// The back end refused to open a shift because one is open already; the
// refusal body holds it.
class ShiftAlreadyOpenException : public std::exception {
 public:
  explicit ShiftAlreadyOpenException(nlohmann::ordered_json body) : body(std::move(body)) {}
  const char* what() const noexcept override { return "A shift is already open"; }
  nlohmann::ordered_json body;
};

struct ShiftEntity {
  QString id;
  // "open", "reconciliation" (the drawer is being counted) or "closed".
  QString status = QStringLiteral("open");
  Decimal openingCash;
  std::optional<Decimal> countedCash;
  std::optional<Decimal> closingCash;
  // "cash_expected", and only when that is absent or null, "expected_cash".
  std::optional<Decimal> expectedCash;
  std::optional<Decimal> variance;
  std::optional<QDateTime> openedAt;
  std::optional<QDateTime> reconciledAt;
  std::optional<QDateTime> closedAt;

  // Numbers leniently (a number, or a numeric text trimmed); an opening
  // cash that does not read is 0. Throws ShiftFormatError when "status" or
  // a time key is present and not text; an unparsable time is absent.
  static ShiftEntity fromJson(const nlohmann::ordered_json& j);
  // The ten keys in their order, cash as JSON reals, absent values as null,
  // times as ISO 8601 text; the kept form, read back by fromJson.
  nlohmann::ordered_json toJson() const;

  // Exact, case-sensitive comparisons of the status.
  bool isOpen() const { return status == u"open"; }
  bool isReconciliation() const { return status == u"reconciliation"; }
  bool isClosed() const { return status == u"closed"; }
  bool isActive() const { return isOpen() || isReconciliation(); }
  bool isValidForTransactions() const { return !id.isEmpty() && isActive(); }

  bool operator==(const ShiftEntity&) const = default;
};

}  // namespace vel
