#pragma once
// Orders list and status requests against the back end.
// Small form: the interface and its implementation on the shared HTTP client.
#include "di/http_client_handle.h"

namespace vel {

class OrderRemoteDataSource {
 public:
  virtual ~OrderRemoteDataSource() = default;
};

class OrderRemoteDataSourceImpl final : public OrderRemoteDataSource {
 public:
  explicit OrderRemoteDataSourceImpl(HttpClientHandle client) : client_(client) {}
  HttpClientHandle client() const { return client_; }

 private:
  HttpClientHandle client_;
};

}  // namespace vel
