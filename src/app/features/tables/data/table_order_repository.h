#pragma once
// The table order of a dine-in table: rounds, moves, merges and close.
// Small form: the implementation holds its own tables repository and the
// shared HTTP client.
#include <memory>

#include "di/http_client_handle.h"
#include "features/tables/data/tables_repo.h"

namespace vel {

class TableOrderRepository {
 public:
  virtual ~TableOrderRepository() = default;
};

class TableOrderRepositoryImpl final : public TableOrderRepository {
 public:
  TableOrderRepositoryImpl(std::shared_ptr<TablesRepo> tables, HttpClientHandle client)
      : tables_(std::move(tables)), client_(client) {}
  const std::shared_ptr<TablesRepo>& tables() const { return tables_; }
  HttpClientHandle client() const { return client_; }

 private:
  std::shared_ptr<TablesRepo> tables_;
  HttpClientHandle client_;
};

}  // namespace vel
