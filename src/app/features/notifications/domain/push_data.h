#pragma once
// A push message's data map and the way every reader of it takes a value:
// as text, trimmed, absence and null alike reading as empty.
#include <QtCore/QString>

#include <optional>

#include <nlohmann/json.hpp>

namespace vel {

using PushData = nlohmann::ordered_json;

// A value as text: a string as it stands, a number or bool as JSON spells
// it, null and a missing value as nothing.
std::optional<QString> pushValueText(const PushData& value);
// The key's value as text, trimmed; empty when absent or not text-like.
QString pushField(const PushData& map, const char* key);
// The first of `keys` whose trimmed text is not empty.
std::optional<QString> firstNonEmpty(const PushData& map, std::initializer_list<const char*> keys);

// A push as the push client hands it over.
struct PushMessage {
  PushData data = PushData::object();
  // The message's notification part, when it has one.
  std::optional<QString> title;
  std::optional<QString> body;
  bool operator==(const PushMessage&) const = default;
};

}  // namespace vel
