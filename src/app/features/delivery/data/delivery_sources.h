#pragma once
// Delivery and fleet data sources and repositories.
// Small form: constructed as the locator constructs them. The remote data
// sources are given no HTTP client and fall back to their default one.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "di/http_client_handle.h"

namespace vel {

class DeliveryRemoteDataSource {
 public:
  virtual ~DeliveryRemoteDataSource() = default;
};

class DeliveryRemoteDataSourceImpl final : public DeliveryRemoteDataSource {
 public:
  explicit DeliveryRemoteDataSourceImpl(std::optional<HttpClientHandle> client = std::nullopt)
      : client_(client.value_or(defaultHttpClient())) {}
  HttpClientHandle client() const { return client_; }

 private:
  HttpClientHandle client_;
};

class DeliveryRepository {
 public:
  virtual ~DeliveryRepository() = default;
};

class DeliveryRepositoryImpl final : public DeliveryRepository {
 public:
  using StoreIdSource = std::function<std::optional<QString>()>;
  DeliveryRepositoryImpl(std::shared_ptr<DeliveryRemoteDataSource> remote, StoreIdSource storeId)
      : remote_(std::move(remote)), storeId_(std::move(storeId)) {}
  const std::shared_ptr<DeliveryRemoteDataSource>& remote() const { return remote_; }
  std::optional<QString> storeId() const { return storeId_ ? storeId_() : std::nullopt; }

 private:
  std::shared_ptr<DeliveryRemoteDataSource> remote_;
  StoreIdSource storeId_;
};

class FleetRemoteDataSource {
 public:
  virtual ~FleetRemoteDataSource() = default;
};

class FleetRemoteDataSourceImpl final : public FleetRemoteDataSource {
 public:
  explicit FleetRemoteDataSourceImpl(std::optional<HttpClientHandle> client = std::nullopt)
      : client_(client.value_or(defaultHttpClient())) {}
  HttpClientHandle client() const { return client_; }

 private:
  HttpClientHandle client_;
};

class FleetRepository {
 public:
  virtual ~FleetRepository() = default;
};

class FleetRepositoryImpl final : public FleetRepository {
 public:
  explicit FleetRepositoryImpl(std::shared_ptr<FleetRemoteDataSource> remote) : remote_(std::move(remote)) {}
  const std::shared_ptr<FleetRemoteDataSource>& remote() const { return remote_; }

 private:
  std::shared_ptr<FleetRemoteDataSource> remote_;
};

}  // namespace vel
