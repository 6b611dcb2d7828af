#pragma once
// The delivery client: the data source that sends the requests under
// "/store/delivery" (one goes to "/store/order") and the repository that
// reads the answers into the delivery records and every error into a
// failure. The delivery module makes one of each over the root's helper;
// the fleet client beside it (fleet_sources.h) shares the headers, the
// answer's reading and the failure.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/async/async.h"
#include "core/errors/failures.h"
#include "core/network/http_types.h"
#include "core/session/store_capabilities.h"
#include "di/http_client_handle.h"
#include "features/delivery/data/delivery_remote.h"
#include "features/delivery/domain/entities/delivery_records.h"
#include "features/delivery/domain/entities/delivery_results.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class DeliveryRemoteDataSource {
 public:
  virtual ~DeliveryRemoteDataSource() = default;
  // GET with the query's entries that have a value (no query: none).
  virtual QCoro::Task<RemoteAnswer> get(QString path, std::optional<DeliveryQuery> query) = 0;
  // POST with the body as JSON (none: no body); `extraHeaders` are laid
  // over the delivery headers, one of the same name replacing it.
  virtual QCoro::Task<RemoteAnswer> post(QString path, std::optional<nlohmann::ordered_json> body,
                                         HttpHeaders extraHeaders) = 0;
};

class DeliveryRemoteDataSourceImpl final : public DeliveryRemoteDataSource {
 public:
  DeliveryRemoteDataSourceImpl(CacheHelper& prefs, HttpClientHandle client)
      : prefs_(prefs), client_(std::move(client)) {}
  HttpClientHandle client() const { return client_; }
  QCoro::Task<RemoteAnswer> get(QString path, std::optional<DeliveryQuery> query) override;
  QCoro::Task<RemoteAnswer> post(QString path, std::optional<nlohmann::ordered_json> body,
                                 HttpHeaders extraHeaders) override;

 private:
  CacheHelper& prefs_;
  HttpClientHandle client_;
};

using DeliverySettingsResult = Result<DeliverySettings>;
// The rows of a report page as maps: the report that shows them reads its
// own record from each.
using DeliveryReportPage = Paged<nlohmann::ordered_json>;

class DeliveryRepository {
 public:
  virtual ~DeliveryRepository() = default;
  // The settings at hand without a request: those read for the current
  // store, else the offline copy of this store and branch, else none.
  virtual std::optional<DeliverySettings> cachedSettings() = 0;
  // The settings: reused for 20 s after a fetch, one request for callers
  // that ask together. A failure changes nothing kept.
  virtual QCoro::Task<DeliverySettingsResult> getSettings() = 0;

  // A page of 20 deliveries of a tab; "status" only with a filter. The
  // page's raw meta carries the "counts".
  virtual QCoro::Task<Result<Paged<DeliveryOrder>>> getDeliveries(DeliveryGroup group, int page,
                                                                  std::optional<QString> status) = 0;
  // The first 50 drivers; "search" only when not blank, sent as typed.
  virtual QCoro::Task<Result<Paged<DeliveryDriver>>> getDrivers(QString search) = 0;
  virtual QCoro::Task<Result<DeliveryOrder>> assignDriver(QString deliveryUuid, qint64 driverId) = 0;
  virtual QCoro::Task<Result<DeliveryOfferResult>> sendOffer(QString deliveryUuid) = 0;
  virtual QCoro::Task<Result<DeliveryOrder>> convertToCod(QString orderId) = 0;
  // Sent with its "Idempotency-Key": the same key again is the same hand-in.
  virtual QCoro::Task<Result<HandInResult>> recordHandIn(QString idempotencyKey, HandInRequest request) = 0;
  virtual QCoro::Task<Result<DeliveryReportPage>> getCodDrivers(std::optional<QString> date, bool outstandingOnly) = 0;
  // Grouped by "day" or "shift".
  virtual QCoro::Task<Result<DeliveryReportPage>> getCodDriverLedger(qint64 driverId, QString groupBy) = 0;
  virtual QCoro::Task<Result<Paged<CodSettlement>>> getSettlements(std::optional<QString> dateFrom,
                                                                   std::optional<QString> dateTo,
                                                                   std::optional<qint64> driverId) = 0;
  virtual QCoro::Task<Result<DeliveryReportPage>> getProfit(std::optional<QString> dateFrom,
                                                            std::optional<QString> dateTo) = 0;
};

class DeliveryRepositoryImpl final : public DeliveryRepository {
 public:
  static constexpr qint64 kSettingsReuseMs = 20'000;
  using StoreIdSource = std::function<std::optional<QString>()>;
  // The settings answer carries the store capabilities, which `caps` takes.
  // The offline copy is kept in `prefs`.
  DeliveryRepositoryImpl(CacheHelper& prefs, std::shared_ptr<DeliveryRemoteDataSource> remote, StoreIdSource storeId,
                         StoreCapabilities* caps)
      : prefs_(prefs), remote_(std::move(remote)), storeId_(std::move(storeId)), caps_(caps) {}
  const std::shared_ptr<DeliveryRemoteDataSource>& remote() const { return remote_; }
  std::optional<QString> storeId() const { return storeId_ ? storeId_() : std::nullopt; }

  std::optional<DeliverySettings> cachedSettings() override;
  QCoro::Task<DeliverySettingsResult> getSettings() override;
  QCoro::Task<Result<Paged<DeliveryOrder>>> getDeliveries(DeliveryGroup group, int page,
                                                          std::optional<QString> status) override;
  QCoro::Task<Result<Paged<DeliveryDriver>>> getDrivers(QString search) override;
  QCoro::Task<Result<DeliveryOrder>> assignDriver(QString deliveryUuid, qint64 driverId) override;
  QCoro::Task<Result<DeliveryOfferResult>> sendOffer(QString deliveryUuid) override;
  QCoro::Task<Result<DeliveryOrder>> convertToCod(QString orderId) override;
  QCoro::Task<Result<HandInResult>> recordHandIn(QString idempotencyKey, HandInRequest request) override;
  QCoro::Task<Result<DeliveryReportPage>> getCodDrivers(std::optional<QString> date, bool outstandingOnly) override;
  QCoro::Task<Result<DeliveryReportPage>> getCodDriverLedger(qint64 driverId, QString groupBy) override;
  QCoro::Task<Result<Paged<CodSettlement>>> getSettlements(std::optional<QString> dateFrom,
                                                           std::optional<QString> dateTo,
                                                           std::optional<qint64> driverId) override;
  QCoro::Task<Result<DeliveryReportPage>> getProfit(std::optional<QString> dateFrom,
                                                    std::optional<QString> dateTo) override;

 private:
  static QCoro::Task<DeliverySettingsResult> fetchSettings(std::shared_ptr<DeliveryRemoteDataSource> remote,
                                                          QPointer<StoreCapabilities> caps, QPointer<CacheHelper> prefs,
                                                          std::weak_ptr<bool> alive, DeliveryRepositoryImpl* self);

  CacheHelper& prefs_;
  std::shared_ptr<DeliveryRemoteDataSource> remote_;
  StoreIdSource storeId_;
  QPointer<StoreCapabilities> caps_;
  std::optional<DeliverySettings> settings_;
  std::optional<QString> settingsStore_;
  std::optional<qint64> fetchedAtMs_;
  SingleFlight<DeliverySettingsResult> settingsFlight_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
