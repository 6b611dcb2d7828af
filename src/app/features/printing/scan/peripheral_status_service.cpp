#include "features/printing/scan/peripheral_status_service.h"

#include <QCoroTask>

#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/tools/hw_test_ports.h"

namespace vel {

void HeartbeatPeripheralStatus::recordPrinter(QString profileId, bool ok, std::optional<QString> error)
{
  tests_.recordPrinter(std::move(profileId), ok, std::move(error));
}

QCoro::Task<void> HeartbeatPeripheralStatus::beat() { co_await heartbeat_.beat(); }

QCoro::Task<void> HeartbeatPeripheralStatus::refresh() { co_return; }

}  // namespace vel
