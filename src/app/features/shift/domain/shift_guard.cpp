#include "features/shift/domain/shift_guard.h"

#include <QtCore/QPointer>

#include <QCoroFuture>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"

namespace vel {

bool ShiftGuard::storeRequiresShift(const CacheHelper& prefs) {
  try {
    const auto user = CachingData::getCachedUserData(prefs);
    return user && user->user && user->user->store && user->user->store->requireOpenShift;
  } catch (...) {
    return false;
  }
}

QCoro::Task<std::optional<nlohmann::ordered_json>> ShiftGuard::syncFromBackend(HttpHelper& http, CacheHelper& prefs) {
  const QPointer<CacheHelper> store(&prefs);
  const HttpResult r = co_await http.getDataWithToken(http.token(), QStringLiteral("/store/shift/current"));
  if (!store) co_return std::nullopt;
  if (!r.ok()) co_return loadValidated(*store).shift;
  const nlohmann::ordered_json& body = r.data();
  if (body.is_object() && body.contains("shift") && body["shift"].is_object()) {
    const nlohmann::ordered_json shift = body["shift"];
    co_await store->putString(kShiftKey, QString::fromStdString(shift.dump()));
    co_return shift;
  }
  clear(*store);
  co_return std::nullopt;
}

bool ShiftGuard::hasActiveShift(const CacheHelper& prefs) {
  const auto raw = prefs.getDataString(kShiftKey);
  if (!raw) return false;
  const auto j = nlohmann::ordered_json::parse(raw->toStdString(), nullptr, false);
  if (!j.is_object() || !j.contains("status") || !j["status"].is_string()) return false;
  const std::string s = j["status"].get<std::string>();
  return s == "open" || s == "reconciliation";
}

std::optional<QString> ShiftGuard::activeShiftId(const CacheHelper& prefs) {
  if (!hasActiveShift(prefs)) return std::nullopt;
  const auto j = nlohmann::ordered_json::parse(prefs.getDataString(kShiftKey)->toStdString(), nullptr, false);
  if (!j.contains("id")) return std::nullopt;
  const auto& id = j["id"];
  QString text;
  if (id.is_string()) text = QString::fromStdString(id.get<std::string>());
  else if (id.is_number_integer()) text = QString::number(id.get<qint64>());
  if (text.trimmed().isEmpty()) return std::nullopt;
  return text;
}

bool ShiftGuard::paymentBlockedNoShift(const CacheHelper& prefs) {
  if (!prefs.get(kShiftKey)) return false;  // not known yet
  return !activeShiftId(prefs);
}

void ShiftGuard::clear(CacheHelper& prefs) { prefs.removeData(kShiftKey); }

ShiftGuard::Loaded ShiftGuard::loadValidated(CacheHelper& prefs) {
  const auto raw = prefs.getDataString(kShiftKey);
  if (!raw || raw->isEmpty()) return {};
  auto j = nlohmann::ordered_json::parse(raw->toStdString(), nullptr, false);
  const bool hasId = j.is_object() && j.contains("id") && !j["id"].is_null() &&
                     !(j["id"].is_string() && j["id"].get<std::string>().empty());
  if (!hasId) {
    clear(prefs);
    return {std::nullopt, true};
  }
  return {std::move(j), false};
}

}  // namespace vel
