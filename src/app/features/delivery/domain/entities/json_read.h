#pragma once
// The lenient readers every delivery, fleet and report record reads the
// back end's JSON through. None of them fails: a missing, empty or
// mistyped value gives the reader's default, so one odd row never breaks a
// list or a page.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace vel {

struct JsonRead {
  using Json = nlohmann::ordered_json;

  // An integer as it is; another number rounded, halves away from zero; a
  // text trimmed and read as an integer with an optional sign ("15.5" is
  // none); anything else none.
  static std::optional<qint64> intOrNull(const Json& value);
  static qint64 readInt(const Json& value, qint64 fallback = 0);
  // Every amount of money: integer minor units, 0 when unreadable.
  static qint64 readMinor(const Json& value);
  // A bool as it is; a number that is not 0; a text that, trimmed and in
  // lower case, is "1" or "true". Anything else false.
  static bool readBool(const Json& value);
  // Null stays none; anything else as its text; the empty text is none (a
  // text of blanks stays as it came).
  static std::optional<QString> string(const Json& value);
  // `string` read as an ISO-8601 date and time, in local time; none when
  // absent or no date.
  static std::optional<QDateTime> date(const Json& value);
  // A map as it is; anything else an empty map.
  static Json map(const Json& value);
  static std::optional<double> doubleOrNull(const Json& value);

  // The member `key` of `object` (null when `object` is no map or lacks it).
  static const Json& at(const Json& object, const char* key);
  static bool has(const Json& object, const char* key);
};

}  // namespace vel
