#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/helpers/cache_helper.h"
#include "core/session/offline_config_cache.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "features/delivery/data/delivery_guard.h"
#include "features/delivery/data/delivery_sources.h"

namespace vel {

namespace {

const QString kDeliverySettingsCacheName = QStringLiteral("delivery_settings");
const QString kDeliveriesPath = QStringLiteral("/store/delivery/deliveries");
const QString kSettlementsPath = QStringLiteral("/store/delivery/cod/settlements");
const QString kCodDriversPath = QStringLiteral("/store/delivery/cod/drivers");

using Json = nlohmann::ordered_json;

std::optional<QString> deliveryNumberText(std::optional<qint64> n)
{
  return n ? std::optional<QString>(QString::number(*n)) : std::nullopt;
}

// The delivery in an answer's "data".
DeliveryOrder deliveryInData(const Json& body) { return DeliveryOrder::fromJson(JsonRead::map(JsonRead::at(body, "data"))); }

Json reportRow(const Json& row) { return row; }

}  // namespace

QCoro::Task<RemoteAnswer> DeliveryRemoteDataSourceImpl::get(QString path, std::optional<DeliveryQuery> query)
{
  DeliveryRequest request{"GET", std::move(path), query.value_or(DeliveryQuery{}), std::nullopt, {}};
  return sendDeliveryRequest(prefs_, client_, std::move(request));
}

QCoro::Task<RemoteAnswer> DeliveryRemoteDataSourceImpl::post(QString path, std::optional<Json> body,
                                                             HttpHeaders extraHeaders)
{
  DeliveryRequest request{"POST", std::move(path), {}, std::move(body), std::move(extraHeaders)};
  return sendDeliveryRequest(prefs_, client_, std::move(request));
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
  const QString path = QStringLiteral("/store/delivery/settings");
  const std::optional<DeliveryQuery> none;
  auto read = [caps, prefs, alive, self](const Json& body) {
    if (caps) caps->applyFrom(body);
    const Json data = JsonRead::map(JsonRead::at(body, "data"));
    const DeliverySettings settings = DeliverySettings::fromJson(data);
    if (!alive.expired()) {
      self->settings_ = settings;
      self->settingsStore_ = self->storeId();
      self->fetchedAtMs_ = Clock::nowMs();
    }
    if (prefs) OfflineConfigCache::save(*prefs, kDeliverySettingsCacheName, data);
    return settings;
  };
  QCoro::Task<RemoteAnswer> call = remote->get(path, none);
  QCoro::Task<DeliverySettingsResult> guarded = guardDeliveryCall<DeliverySettings>(std::move(call), read);
  co_return co_await guarded;
}

QCoro::Task<Result<Paged<DeliveryOrder>>> DeliveryRepositoryImpl::getDeliveries(DeliveryGroup group, int page,
                                                                                 std::optional<QString> status)
{
  DeliveryQuery query{{QStringLiteral("group"), deliveryGroupWire(group)},
                      {QStringLiteral("status"), status},
                      {QStringLiteral("page"), QString::number(page)},
                      {QStringLiteral("per_page"), QStringLiteral("20")}};
  return guardDeliveryCall<Paged<DeliveryOrder>>(remote_->get(kDeliveriesPath, std::move(query)), [](const Json& body) {
    return Paged<DeliveryOrder>::fromJson(body, &DeliveryOrder::fromJson);
  });
}

QCoro::Task<Result<Paged<DeliveryDriver>>> DeliveryRepositoryImpl::getDrivers(QString search)
{
  DeliveryQuery query{{QStringLiteral("search"), search.trimmed().isEmpty() ? std::nullopt : std::optional(search)},
                      {QStringLiteral("page"), QStringLiteral("1")},
                      {QStringLiteral("per_page"), QStringLiteral("50")}};
  return guardDeliveryCall<Paged<DeliveryDriver>>(
      remote_->get(QStringLiteral("/store/delivery/drivers"), std::move(query)),
      [](const Json& body) { return Paged<DeliveryDriver>::fromJson(body, &DeliveryDriver::fromJson); });
}

QCoro::Task<Result<DeliveryOrder>> DeliveryRepositoryImpl::assignDriver(QString deliveryUuid, qint64 driverId)
{
  Json body{{"driver_id", driverId}};
  return guardDeliveryCall<DeliveryOrder>(
      remote_->post(kDeliveriesPath + u'/' + deliveryUuid + QStringLiteral("/assign"), std::move(body), {}),
      &deliveryInData);
}

QCoro::Task<Result<DeliveryOfferResult>> DeliveryRepositoryImpl::sendOffer(QString deliveryUuid)
{
  return guardDeliveryCall<DeliveryOfferResult>(
      remote_->post(kDeliveriesPath + u'/' + deliveryUuid + QStringLiteral("/offer"), std::nullopt, {}),
      [](const Json& body) { return DeliveryOfferResult::fromJson(JsonRead::map(JsonRead::at(body, "data"))); });
}

QCoro::Task<Result<DeliveryOrder>> DeliveryRepositoryImpl::convertToCod(QString orderId)
{
  return guardDeliveryCall<DeliveryOrder>(
      remote_->post(QStringLiteral("/store/order/") + orderId + QStringLiteral("/convert-to-cod"), std::nullopt, {}),
      [](const Json& body) {
        const Json data = JsonRead::map(JsonRead::at(body, "data"));
        return DeliveryOrder::fromJson(JsonRead::map(JsonRead::at(data, "delivery")));
      });
}

QCoro::Task<Result<HandInResult>> DeliveryRepositoryImpl::recordHandIn(QString idempotencyKey, HandInRequest request)
{
  HttpHeaders key;
  key.set("Idempotency-Key", idempotencyKey.toUtf8());
  return guardDeliveryCall<HandInResult>(remote_->post(kSettlementsPath, request.toJson(), std::move(key)),
                                         &HandInResult::fromJson);
}

QCoro::Task<Result<DeliveryReportPage>> DeliveryRepositoryImpl::getCodDrivers(std::optional<QString> date,
                                                                              bool outstandingOnly)
{
  DeliveryQuery query{{QStringLiteral("date"), date},
                      {QStringLiteral("outstanding_only"),
                       outstandingOnly ? std::optional<QString>(QStringLiteral("1")) : std::nullopt},
                      {QStringLiteral("page"), QStringLiteral("1")},
                      {QStringLiteral("per_page"), QStringLiteral("50")}};
  return guardDeliveryCall<DeliveryReportPage>(remote_->get(kCodDriversPath, std::move(query)), [](const Json& body) {
    return DeliveryReportPage::fromJson(body, &reportRow);
  });
}

QCoro::Task<Result<DeliveryReportPage>> DeliveryRepositoryImpl::getCodDriverLedger(qint64 driverId, QString groupBy)
{
  DeliveryQuery query{{QStringLiteral("group_by"), groupBy},
                      {QStringLiteral("page"), QStringLiteral("1")},
                      {QStringLiteral("per_page"), QStringLiteral("31")}};
  return guardDeliveryCall<DeliveryReportPage>(
      remote_->get(kCodDriversPath + u'/' + QString::number(driverId), std::move(query)),
      [](const Json& body) { return DeliveryReportPage::fromJson(body, &reportRow); });
}

QCoro::Task<Result<Paged<CodSettlement>>> DeliveryRepositoryImpl::getSettlements(std::optional<QString> dateFrom,
                                                                                 std::optional<QString> dateTo,
                                                                                 std::optional<qint64> driverId)
{
  DeliveryQuery query{{QStringLiteral("driver_id"), deliveryNumberText(driverId)},
                      {QStringLiteral("date_from"), dateFrom},
                      {QStringLiteral("date_to"), dateTo},
                      {QStringLiteral("page"), QStringLiteral("1")},
                      {QStringLiteral("per_page"), QStringLiteral("100")}};
  return guardDeliveryCall<Paged<CodSettlement>>(remote_->get(kSettlementsPath, std::move(query)), [](const Json& body) {
    return Paged<CodSettlement>::fromJson(body, &CodSettlement::fromJson);
  });
}

QCoro::Task<Result<DeliveryReportPage>> DeliveryRepositoryImpl::getProfit(std::optional<QString> dateFrom,
                                                                          std::optional<QString> dateTo)
{
  DeliveryQuery query{{QStringLiteral("date_from"), dateFrom},
                      {QStringLiteral("date_to"), dateTo},
                      {QStringLiteral("page"), QStringLiteral("1")},
                      {QStringLiteral("per_page"), QStringLiteral("100")}};
  return guardDeliveryCall<DeliveryReportPage>(
      remote_->get(QStringLiteral("/store/delivery/profit"), std::move(query)),
      [](const Json& body) { return DeliveryReportPage::fromJson(body, &reportRow); });
}

}  // namespace vel
