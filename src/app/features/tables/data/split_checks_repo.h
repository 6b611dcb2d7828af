#pragma once
// The split sheet's calls: the order read as a SplitOrder, one check posted
// as a tender of the order, and the bill closed with a settle over the
// live checks' tenders, all through the checkout data source that pays any
// other existing order. It keeps no state: the check's key and the settle
// key are the sheet's.
#include <QtCore/QString>

#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "features/tables/domain/split_checks.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CheckoutRemoteDs;

class SplitChecksRepo {
 public:
  explicit SplitChecksRepo(std::shared_ptr<CheckoutRemoteDs> remote) : remote_(std::move(remote)) {}

  QCoro::Task<Result<SplitOrder>> load(QString orderId);
  QCoro::Task<Result<nlohmann::ordered_json>> payCheck(int checkNo, QString idempotencyKey, SplitPicks picks,
                                                       QString method, QString orderId, Decimal amount, int decimals);
  QCoro::Task<Result<nlohmann::ordered_json>> settle(QString idempotencyKey, QString orderId,
                                                     std::vector<QString> tenderIds);

 private:
  std::shared_ptr<CheckoutRemoteDs> remote_;
};

}  // namespace vel
