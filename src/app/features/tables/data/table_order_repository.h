#pragma once
// The running order of a dine-in table, an order by id and one table. The
// implementation holds a tables client and the shared HTTP client; it keeps
// no state (the orders list reads its full copies through it too).
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "di/http_client_handle.h"
#include "features/orders/data/models/orders_record.h"
#include "features/tables/data/tables_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class KitchenSend;

class TableOrderRepository {
 public:
  virtual ~TableOrderRepository() = default;
  // GET "/store/order/<id>": the order the answer holds (see readOrder); none
  // when it holds none or the back end answers 404; any other failure is
  // thrown as OrderFetchFailed (an unreachable server is no absent order).
  virtual QCoro::Task<std::optional<Orders>> getOrderById(QString id) = 0;
  // GET "/store/table/<id>/active-order", read the same way.
  virtual QCoro::Task<std::optional<Orders>> getTableActiveOrder(QString tableId) = 0;
  // The first table of the whole list whose id is `tableId`; the list's
  // failures pass.
  virtual QCoro::Task<std::optional<TableEntity>> getTableById(QString tableId) = 0;
};

class TableOrderRepositoryImpl final : public TableOrderRepository {
 public:
  // `prefs` (the headers' token, language and branch) outlives it. With
  // `kitchen`, an order's "held" lines read as held while the kitchen send
  // works by hand (else, as everywhere, as sent).
  TableOrderRepositoryImpl(std::shared_ptr<TablesRepo> tables, CacheHelper& prefs, HttpClientHandle client,
                           QPointer<KitchenSend> kitchen = {})
      : tables_(std::move(tables)), prefs_(prefs), client_(client), kitchen_(kitchen) {}
  const std::shared_ptr<TablesRepo>& tables() const { return tables_; }
  HttpClientHandle client() const { return client_; }

  QCoro::Task<std::optional<Orders>> getOrderById(QString id) override;
  QCoro::Task<std::optional<Orders>> getTableActiveOrder(QString tableId) override;
  QCoro::Task<std::optional<TableEntity>> getTableById(QString tableId) override;

  // The first of the body's "order", its "data"'s "order", its "data" and
  // the body itself that is an object holding "id" or "items".
  static std::optional<Orders> readOrder(const nlohmann::ordered_json& body, bool manualKitchenFiring = false);

 private:
  QCoro::Task<std::optional<Orders>> readAt(QString path);
  std::shared_ptr<TablesRepo> tables_;
  CacheHelper& prefs_;
  HttpClientHandle client_;
  QPointer<KitchenSend> kitchen_;
};

// A failed read of one order (anything but 404).
struct OrderFetchFailed {
  FailurePtr failure;
};

}  // namespace vel
