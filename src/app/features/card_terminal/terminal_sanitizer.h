#pragma once
// Keeps card data out of anything the till stores of a terminal's answer:
// members named like card data go, and texts lose their card-number-like
// runs. A bare run of exactly twelve digits stays: that is a retrieval
// reference number, not a card number.
#include <QtCore/QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace vel {

class TerminalSanitizer {
 public:
  // A copy of the object without the members whose name reads as card data
  // (pan, card number, track, CVV, PIN block, expiry, EMV, ICC, TLV; any
  // case, as a whole word between "_", "-" or the ends), every value
  // cleaned: objects in turn, lists element by element, texts masked. A
  // value that is not an object gives an empty object.
  static nlohmann::ordered_json sanitize(const nlohmann::ordered_json& map);
  // Every run of 12 to 19 digits (a blank or a dash allowed between two)
  // standing alone as "****" and its last four digits; twelve bare digits
  // stay, and so does a run of twenty or more bare digits, which no card
  // number is.
  static QString maskPanLike(const QString& text);
  // The last four digits of the text; none with fewer than four.
  static std::optional<QString> last4(const std::optional<QString>& text);
};

}  // namespace vel
