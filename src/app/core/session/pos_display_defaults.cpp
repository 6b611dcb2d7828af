#include "core/session/pos_display_defaults.h"

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

std::optional<QString> field(const Json& obj, const char* key, std::initializer_list<const char*> allowed) {
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return std::nullopt;
  const QString text =
      (it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump()))
          .trimmed()
          .toLower();
  for (const char* a : allowed)
    if (text == QLatin1String(a)) return text;
  return std::nullopt;
}

Json textOrNull(const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); }

}  // namespace

std::optional<PosDisplayDefaultsData> PosDisplayDefaultsData::tryParse(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  PosDisplayDefaultsData d;
  d.viewMode = field(value, "view_mode", {"cards", "list", "compact"});
  d.cardSize = field(value, "card_size", {"s", "m", "l"});
  d.navMode = field(value, "nav_mode", {"categories", "letters"});
  d.placement = field(value, "placement", {"top", "side"});
  return d;
}

Json PosDisplayDefaultsData::toJson() const {
  Json j;
  j["view_mode"] = textOrNull(viewMode);
  j["card_size"] = textOrNull(cardSize);
  j["nav_mode"] = textOrNull(navMode);
  j["placement"] = textOrNull(placement);
  return j;
}


const PosDisplayDefaultsData& PosDisplayDefaults::value() {
  if (!data_) {
    PosDisplayDefaultsData loaded;
    try {
      const auto text = prefs_.getDataString(kPrefKey);
      if (text && !text->isEmpty())
        loaded = PosDisplayDefaultsData::tryParse(Json::parse(text->toStdString(), nullptr, false)).value_or(loaded);
    } catch (...) {
      reportCaught(u"reading the cached display defaults");
    }
    data_ = loaded;
  }
  return *data_;
}

const Json* PosDisplayDefaults::find(const Json& answer, int depth) {
  if (!answer.is_object() || depth >= 5) return nullptr;
  if (auto it = answer.find("pos_display_defaults"); it != answer.end()) return &*it;
  for (const char* key : {"data", "user", "store", "branch", "settings"}) {
    auto it = answer.find(key);
    if (it == answer.end()) continue;
    if (const Json* found = find(*it, depth + 1)) return found;
  }
  return nullptr;
}

void PosDisplayDefaults::applyFrom(const Json& answer) {
  try {
    const Json* found = find(answer);
    if (!found) return;
    const PosDisplayDefaultsData next = PosDisplayDefaultsData::tryParse(*found).value_or(PosDisplayDefaultsData{});
    if (next == value()) return;
    data_ = next;
    emit dataChanged();
    prefs_.putString(kPrefKey, QString::fromStdString(next.toJson().dump()));
  } catch (...) {
    reportCaught(u"applying the display defaults");
  }
}

}  // namespace vel
