#pragma once
// Field helpers for the records read from the back end (catalog, orders,
// carts): members read through the lenient readers, written back as JSON
// null when absent. Depends on QtCore and nlohmann only, so the records can
// be built into fuzz targets.
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "core/models/optional_text.h"
#include "core/models/shared_text.h"
#include "core/money/decimal.h"
#include "core/utils/json_readers.h"

namespace vel {

Q_DECLARE_LOGGING_CATEGORY(lcModel)

namespace modeljson {

using Json = nlohmann::ordered_json;

// The text form of a member: absent for null or missing.
inline std::optional<QString> text(const Json& j, std::string_view key) { return coerceString(jsonField(j, key)); }
inline std::optional<qint64> integer(const Json& j, std::string_view key) { return coerceInt(jsonField(j, key)); }
inline std::optional<Decimal> decimal(const Json& j, std::string_view key) { return coerceDecimal(jsonField(j, key)); }
// An amount that is 0 unless sent: a number as it is, a text read from its
// trimmed text; anything else, and an unreadable text, is 0.
inline Decimal amountOrZero(const Json& j, std::string_view key)
{
  const Json& v = jsonField(j, key);
  return v.is_number() || v.is_string() ? coerceDecimal(v).value_or(Decimal()) : Decimal();
}
// The text form trimmed; absent when nothing is left.
inline std::optional<QString> trimmedOf(const Json& v)
{
  auto t = coerceString(v);
  if (!t) return std::nullopt;
  QString s = t->trimmed();
  if (s.isEmpty()) return std::nullopt;
  return s;
}
inline std::optional<QString> trimmedText(const Json& j, std::string_view key) { return trimmedOf(jsonField(j, key)); }

inline Json write(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(); }
inline Json write(const OptionalText& v) { return v ? Json(v->toStdString()) : Json(); }
inline Json write(const SharedText& v) { return v ? Json(v->toStdString()) : Json(); }
inline Json write(const QString& v) { return Json(v.toStdString()); }
inline Json write(const std::optional<qint64>& v) { return v ? Json(*v) : Json(); }
inline Json write(const std::optional<bool>& v) { return v ? Json(*v) : Json(); }
inline Json write(const std::optional<Decimal>& v) { return v ? v->toJson() : Json(); }
inline Json write(const QStringList& v)
{
  Json a = Json::array();
  for (const QString& s : v) a.push_back(s.toStdString());
  return a;
}

// A nested record. Null or missing gives nullptr; an object is returned; a
// value of any other kind is read as absent with a warning, so one bad member
// never makes the record that holds it (or its page) unreadable. objectOf
// takes the member's value `v`, nestedObject looks it up.
inline const Json* objectOf(const Json& v, std::string_view key, const char* record)
{
  if (v.is_null()) return nullptr;
  if (v.is_object()) return &v;
  qCWarning(lcModel, "%s: \"%.*s\" is a %s, not an object; read as absent", record, int(key.size()), key.data(),
            v.type_name());
  return nullptr;
}
inline const Json* nestedObject(const Json& j, std::string_view key, const char* record)
{
  return objectOf(jsonField(j, key), key, record);
}

// A nested list that the back end sends as a list: null or missing gives
// nullptr; any other kind is read as absent with a warning.
inline const Json* nestedList(const Json& j, std::string_view key, const char* record)
{
  const Json& v = jsonField(j, key);
  if (v.is_null()) return nullptr;
  if (v.is_array()) return &v;
  qCWarning(lcModel, "%s: \"%.*s\" is a %s, not a list; read as absent", record, int(key.size()), key.data(),
            v.type_name());
  return nullptr;
}

}  // namespace modeljson
}  // namespace vel
