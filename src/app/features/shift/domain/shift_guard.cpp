#include "features/shift/domain/shift_guard.h"

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"

namespace vel {

bool ShiftGuard::hasActiveShift() {
  const auto raw = CacheHelper::getDataString(kShiftKey);
  if (!raw) return false;
  const auto j = nlohmann::ordered_json::parse(raw->toStdString(), nullptr, false);
  if (!j.is_object() || !j.contains("status") || !j["status"].is_string()) return false;
  const std::string s = j["status"].get<std::string>();
  return s == "open" || s == "reconciliation";
}

std::optional<QString> ShiftGuard::activeShiftId() {
  if (!hasActiveShift()) return std::nullopt;
  const auto j = nlohmann::ordered_json::parse(CacheHelper::getDataString(kShiftKey)->toStdString(), nullptr, false);
  if (!j.contains("id")) return std::nullopt;
  const auto& id = j["id"];
  QString text;
  if (id.is_string()) text = QString::fromStdString(id.get<std::string>());
  else if (id.is_number_integer()) text = QString::number(id.get<qint64>());
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

bool ShiftGuard::paymentBlockedNoShift() {
  if (!CacheHelper::get(kShiftKey)) return false;  // not known yet
  return !activeShiftId();
}

void ShiftGuard::clear() { CacheHelper::removeData(kShiftKey); }

ShiftGuard::Loaded ShiftGuard::loadValidated() {
  const auto raw = CacheHelper::getDataString(kShiftKey);
  if (!raw || raw->isEmpty()) return {};
  auto j = nlohmann::ordered_json::parse(raw->toStdString(), nullptr, false);
  const bool hasId = j.is_object() && j.contains("id") && !j["id"].is_null() &&
                     !(j["id"].is_string() && j["id"].get<std::string>().empty());
  if (!hasId) {
    clear();
    return {std::nullopt, true};
  }
  return {std::move(j), false};
}

}  // namespace vel
