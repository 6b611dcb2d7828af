#pragma once
// The table order of a dine-in table: rounds, moves, merges and close.
// Small form: the implementation holds its own tables repository and the
// shared HTTP client, and reads one whole order by its id (the orders list
// reads its full copies through it too).
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/errors/failures.h"
#include "di/http_client_handle.h"
#include "features/orders/data/models/orders_record.h"
#include "features/tables/data/tables_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class TableOrderRepository {
 public:
  virtual ~TableOrderRepository() = default;
  // GET "/store/order/<id>": the answer's "order" or "data" object; none
  // when it has neither or the back end answers 404; any other failure is
  // thrown as the failure it is.
  virtual QCoro::Task<std::optional<Orders>> getOrderById(QString id) = 0;
};

class TableOrderRepositoryImpl final : public TableOrderRepository {
 public:
  // `prefs` (the headers' token, language and branch) outlives it.
  TableOrderRepositoryImpl(std::shared_ptr<TablesRepo> tables, CacheHelper& prefs, HttpClientHandle client)
      : tables_(std::move(tables)), prefs_(prefs), client_(client) {}
  const std::shared_ptr<TablesRepo>& tables() const { return tables_; }
  HttpClientHandle client() const { return client_; }

  QCoro::Task<std::optional<Orders>> getOrderById(QString id) override;

 private:
  std::shared_ptr<TablesRepo> tables_;
  CacheHelper& prefs_;
  HttpClientHandle client_;
};

// A failed read of one order (anything but 404).
struct OrderFetchFailed {
  FailurePtr failure;
};

}  // namespace vel
