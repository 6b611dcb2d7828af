#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/session/offline_config_cache.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "features/delivery/data/delivery_sources.h"

namespace vel {

namespace {

const QString kDeliverySettingsCacheName = QStringLiteral("delivery_settings");

}  // namespace

QCoro::Task<Result<nlohmann::ordered_json>> DeliveryRemoteDataSourceImpl::get(QString path, HttpQuery query)
{
  HttpClient* client = client_.data();
  if (!client) co_return LocalFailures(QStringLiteral("client closed"), FailureKind::cancelled);
  HttpHeaders headers;
  headers.set("Accept", "application/json");
  if (const auto token = prefs_.getDataString(QStringLiteral("token")); token && !token->isEmpty())
    headers.set("Authorization", "Bearer " + token->toUtf8());
  const HttpResult r = co_await client->get(std::move(path), std::move(query), headers);
  if (!r) co_return r.failure();
  // Only a map is an answer; anything else reads as an empty one.
  const nlohmann::ordered_json& body = r.data();
  co_return body.is_object() ? body : nlohmann::ordered_json::object();
}

std::optional<DeliverySettings> DeliveryRepositoryImpl::cachedSettings()
{
  const std::optional<QString> store = storeId();
  if (settings_ && settingsStore_ == store) return settings_;
  // Another store's settings are never shown: its fetch time goes with them.
  settings_.reset();
  fetchedAtMs_.reset();
  settingsStore_ = store;
  const auto copy = OfflineConfigCache::read(prefs_, kDeliverySettingsCacheName);
  if (!copy || !copy->is_object()) return std::nullopt;
  settings_ = DeliverySettings::fromJson(*copy);
  return settings_;
}

QCoro::Task<DeliverySettingsResult> DeliveryRepositoryImpl::getSettings()
{
  const std::optional<DeliverySettings> cached = cachedSettings();
  if (cached && fetchedAtMs_ && Clock::nowMs() - *fetchedAtMs_ < kSettingsReuseMs) co_return DeliverySettingsResult(*cached);
  auto remote = remote_;
  std::weak_ptr<bool> alive = alive_;
  DeliveryRepositoryImpl* self = this;
  const QPointer<StoreCapabilities> caps = caps_;
  const QPointer<CacheHelper> prefs(&prefs_);
  const auto fetch = [remote, caps, prefs, alive, self] { return fetchSettings(remote, caps, prefs, alive, self); };
  co_return co_await settingsFlight_.run(fetch);
}

QCoro::Task<DeliverySettingsResult> DeliveryRepositoryImpl::fetchSettings(
    std::shared_ptr<DeliveryRemoteDataSource> remote, QPointer<StoreCapabilities> caps, QPointer<CacheHelper> prefs,
    std::weak_ptr<bool> alive, DeliveryRepositoryImpl* self)
{
  const Result<nlohmann::ordered_json> answer = co_await remote->get(QStringLiteral("/store/delivery/settings"), {});
  if (!answer) co_return DeliverySettingsResult(answer.failurePtr());
  const nlohmann::ordered_json& body = answer.value();
  if (caps) caps->applyFrom(body);
  const auto it = body.find("data");
  const nlohmann::ordered_json data =
      it != body.end() && it->is_object() ? *it : nlohmann::ordered_json::object();
  const DeliverySettings settings = DeliverySettings::fromJson(data);
  if (!alive.expired()) {
    self->settings_ = settings;
    self->settingsStore_ = self->storeId();
    self->fetchedAtMs_ = Clock::nowMs();
  }
  if (prefs) OfflineConfigCache::save(*prefs, kDeliverySettingsCacheName, data);
  co_return DeliverySettingsResult(settings);
}

}  // namespace vel
