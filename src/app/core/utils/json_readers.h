#pragma once
// Lenient readers for server JSON. The back end is loose about types (numbers
// as strings, booleans as 0/1 or "yes", lists as objects keyed by id, times as
// epoch seconds, milliseconds or ISO text), so every model reads through these.
// None of them throws for a value of an unexpected type: they give an empty
// optional (or an empty list) instead.
//
// Depends on QtCore and nlohmann only: the readers are also built into a fuzz
// target.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace vel {

// A number as the lenient reader found it: an integer when the value was an
// integer (or had integer syntax), else a double.
class JsonNumber {
 public:
  static JsonNumber fromInt(qint64 v) { return JsonNumber(true, v, 0.0); }
  static JsonNumber fromDouble(double v) { return JsonNumber(false, 0, v); }

  bool isInteger() const { return isInt_; }
  // The value as a double (integers beyond 2^53 lose their last digits).
  double toDouble() const { return isInt_ ? static_cast<double>(int_) : double_; }
  // The integer part, truncated toward zero; empty when the value is not
  // finite or does not fit in 64 bits.
  std::optional<qint64> toInt() const;

  bool operator==(const JsonNumber& o) const = default;

 private:
  JsonNumber(bool isInt, qint64 i, double d) : isInt_(isInt), int_(i), double_(d) {}
  bool isInt_;
  qint64 int_;
  double double_;
};

// Number: a JSON number as it is; a text trimmed and parsed (integer syntax,
// decimal or "0x" hexadecimal, first, then a decimal number with fraction or
// exponent; empty, unreadable or non-finite text gives none); true/false give
// 1/0; anything else none.
std::optional<JsonNumber> coerceNum(const nlohmann::ordered_json& v);

// coerceNum, truncated toward zero. Non-finite values and values outside the
// 64-bit range give none.
std::optional<qint64> coerceInt(const nlohmann::ordered_json& v);

// coerceNum as a double.
std::optional<double> coerceDouble(const nlohmann::ordered_json& v);

// Boolean as it is; a number is true unless 0; a text (trimmed, lower-cased)
// "true"/"1"/"yes" or "false"/"0"/"no"; anything else none.
std::optional<bool> coerceBool(const nlohmann::ordered_json& v);

// Text as it is (not trimmed); booleans as "true"/"false"; whole doubles below
// 10^15 in magnitude as integers ("5" for 5.0); every other value in its
// ordinary text form. Only null gives none.
std::optional<QString> coerceString(const nlohmann::ordered_json& v);

// The elements of a list that are objects, in order; for an object (a list
// sent keyed by id) its values that are objects. Anything else: empty.
std::vector<nlohmann::ordered_json> coerceMapList(const nlohmann::ordered_json& v);

// A number is epoch seconds up to 100000000000, epoch milliseconds above
// (the instant in UTC); a non-empty trimmed text is ISO 8601. Else none.
std::optional<QDateTime> coerceDateTime(const nlohmann::ordered_json& v);

// A date-time text as the branch's busy and availability answers write it:
// trimmed, ISO 8601 (with or without milliseconds) or "yyyy-MM-dd
// HH:mm:ss", in local time. Empty or unreadable text gives none.
std::optional<QDateTime> localDateTimeOfText(const QString& text);

// The member `key` of `obj`, or a JSON null when `obj` is not an object or has
// no such member. Lets a model write coerceInt(jsonField(j, "id")) without
// first checking what the server sent.
const nlohmann::ordered_json& jsonField(const nlohmann::ordered_json& obj, std::string_view key);

}  // namespace vel
