/*
 * Forwards the steps of a split bill to the checkout data source: load() turns the fetched JSON
 * into a SplitOrder, payCheck() wraps one check's picks and amount in a tender body, and settle()
 * passes its arguments on.
 */
#include "features/tables/data/split_checks_repo.h"

#include <QCoroTask>

#include "features/checkout/data/checkout_remote_ds.h"

namespace vel {

QCoro::Task<Result<SplitOrder>> SplitChecksRepo::load(QString orderId)
{
  const Result<nlohmann::ordered_json> r = co_await remote_->fetchOrder(orderId);
  // Hands on the data source's own failure, so fromJson() runs only on a body that arrived.
  if (!r) co_return r.failurePtr();
  co_return SplitOrder::fromJson(r.value());
}

QCoro::Task<Result<nlohmann::ordered_json>> SplitChecksRepo::payCheck(int checkNo, QString idempotencyKey,
                                                                      SplitPicks picks, QString method,
                                                                      QString orderId, Decimal amount, int decimals)
{
  co_return co_await remote_->addTender(idempotencyKey, orderId,
                                        splitCheckBody(checkNo, method, amount, decimals, picks));
}

QCoro::Task<Result<nlohmann::ordered_json>> SplitChecksRepo::settle(QString idempotencyKey, QString orderId,
                                                                    std::vector<QString> tenderIds)
{
  co_return co_await remote_->settle(idempotencyKey, orderId, std::move(tenderIds));
}

}  // namespace vel
