#pragma once
// Small read/write helpers shared by the sign-in records. Private to
// features/auth/data/models.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>
#include <vector>

#include "core/models/model_fields.h"
#include "core/utils/json_readers.h"
#include "model_parse_error.h"

namespace vel::authjson {

using Json = nlohmann::ordered_json;

// The lenient member readers and writers are the catalog records' own, so
// that files using both sets of helpers see one function, not two.
using modeljson::integer;
using modeljson::text;
using modeljson::write;

// A nested record: null or missing gives nullptr; an object is returned; any
// other value fails the whole record.
inline const Json* nestedObject(const Json& j, std::string_view key) {
  const Json& v = jsonField(j, key);
  if (v.is_null()) return nullptr;
  if (!v.is_object()) throw ModelParseError(std::string(key) + " is not a JSON object");
  return &v;
}

// Fails records nested deeper than `limit`: the raw parts are copied and
// written back recursively, and no real sign-in answer comes near this.
inline bool nestedDeeperThan(const Json& v, int limit) {
  if (!v.is_structured()) return false;
  if (limit <= 0) return true;
  for (const auto& e : v)
    if (nestedDeeperThan(e, limit - 1)) return true;
  return false;
}

inline void requireObject(const Json& j, const char* what) {
  if (!j.is_object()) throw ModelParseError(std::string(what) + " is not a JSON object");
  if (nestedDeeperThan(j, 64)) throw ModelParseError(std::string(what) + " is nested too deeply");
}

// The display names and time stamps many records carry, in the order the back
// end writes them.
template <class T>
void readNames(const Json& j, T& t) {
  t.name = text(j, "name");
  t.nameAr = text(j, "name_ar");
  t.nameEn = text(j, "name_en");
}
template <class T>
void writeNames(Json& j, const T& t) {
  j["name"] = write(t.name);
  j["name_ar"] = write(t.nameAr);
  j["name_en"] = write(t.nameEn);
}
template <class T>
void readStamps(const Json& j, T& t) {
  t.createdAt = text(j, "created_at");
  t.updatedAt = text(j, "updated_at");
}
template <class T>
void writeStamps(Json& j, const T& t) {
  j["created_at"] = write(t.createdAt);
  j["updated_at"] = write(t.updatedAt);
}

// A nested list of records: absent stays absent, anything else is read as a
// list of objects (see coerceMapList).
template <class T>
std::optional<std::vector<T>> readList(const Json& j, std::string_view key) {
  const Json& v = jsonField(j, key);
  if (v.is_null()) return std::nullopt;
  std::vector<T> list;
  for (const Json& e : coerceMapList(v)) list.push_back(T::fromJson(e));
  return list;
}
template <class T>
Json writeList(const std::vector<T>& list) {
  Json out = Json::array();
  for (const T& e : list) out.push_back(e.toJson());
  return out;
}

}  // namespace vel::authjson
