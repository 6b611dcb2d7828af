/*
 * Supplies the do-nothing card payment binding as a coroutine, so callers still get a task to
 * await.
 */
#include "features/home/domain/placement_ports.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<void> NoCardPaymentBinding::onOrderPlaced(QString, QString, std::optional<QString>) { co_return; }

}  // namespace vel
