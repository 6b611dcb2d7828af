#pragma once
// A card payment of an order as the back end returns it ("card_payments" of
// an order and of the place-order answer): the slip details a receipt
// prints. The back end names some of them more than one way; each name is
// kept as sent and the accessors pick the first one given.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

struct CardPayment {
  std::optional<QString> cardLast4, last4, cardNumber;
  std::optional<QString> authCode, approvalCode;
  std::optional<QString> rrn, reference;
  std::optional<QString> terminalId, tid;

  static CardPayment fromJson(const nlohmann::ordered_json& j);
  // The keys that were sent, in the order above.
  nlohmann::ordered_json toJson() const;

  // The first of the names that is not blank (nor the text "null"), trimmed;
  // empty when none is.
  QString cardDigits() const;  // "card_last4", "last4", "card_number"
  QString approval() const;    // "auth_code", "approval_code"
  QString referenceNumber() const;  // "rrn", "reference"
  QString terminal() const;    // "terminal_id", "tid"

  bool operator==(const CardPayment&) const = default;
};

}  // namespace vel
