/*
 * Stands in for the fleet repository by turning each request into one line of text and handing it
 * to a gate, so a test can read what was asked and choose when it is answered and with what. The
 * four changes to a driver share one gate, so their call numbers run in a single sequence in the
 * order they were sent; the list, the resets, the overviews and the switch are numbered apart.
 * Tests reach the gates directly and answer by call number, which lets a later call be answered
 * before an earlier one.
 */
#pragma once
// A fleet repository whose every call waits until the test answers it, so a
// test can hold a load, a driver change or the delivery switch in flight.
#include "delivery_gate.h"
#include "features/delivery/data/fleet_sources.h"

namespace vtest {

class GatedFleetRepository final : public vel::FleetRepository {
 public:
  // Asked as "search/status", "-" for none.
  QCoro::Task<vel::Result<vel::Paged<vel::FleetDriver>>> getDrivers(QString search,
                                                                     std::optional<QString> status) override
  {
    // The search is recorded as it came, untrimmed: an empty search without a status reads "/-".
    return drivers.wait(search + u'/' + status.value_or(QStringLiteral("-")));
  }
  QCoro::Task<vel::Result<vel::FleetDriver>> createDriver(vel::FleetDriverDraft draft) override
  {
    return writes.wait(QStringLiteral("create ") + QString::fromStdString(draft.toJson().dump()));
  }
  QCoro::Task<vel::Result<vel::FleetDriver>> updateDriver(qint64 id, vel::FleetDriverDraft draft) override
  {
    // The id is filled in before the draft is appended, so a percent sign and digit inside the
    // JSON cannot be taken for a placeholder.
    return writes.wait(QStringLiteral("update %1 ").arg(id) + QString::fromStdString(draft.toJson().dump()));
  }
  QCoro::Task<vel::Result<vel::FleetDriver>> deactivateDriver(qint64 id) override
  {
    return writes.wait(QStringLiteral("deactivate %1").arg(id));
  }
  QCoro::Task<vel::Result<vel::FleetDriver>> reactivateDriver(qint64 id) override
  {
    return writes.wait(QStringLiteral("reactivate %1").arg(id));
  }
  QCoro::Task<vel::Result<vel::FleetPasswordReset>> resetPassword(qint64 id, std::optional<QString> password) override
  {
    // A missing password reads "501/-" and an empty one "501/", so a test can tell the two apart.
    return resets.wait(QStringLiteral("%1/").arg(id) + password.value_or(QStringLiteral("-")));
  }
  QCoro::Task<vel::Result<vel::FleetOverview>> getOverview(std::optional<QString> from,
                                                           std::optional<QString> to) override
  {
    return overviews.wait(from.value_or(QStringLiteral("-")) + u'/' + to.value_or(QStringLiteral("-")));
  }
  QCoro::Task<vel::Result<vel::FleetSettings>> setDeliveryEnabled(bool enabled) override
  {
    return switches.wait(enabled ? QStringLiteral("on") : QStringLiteral("off"));
  }

  DeliveryGate<vel::Paged<vel::FleetDriver>> drivers;
  DeliveryGate<vel::FleetDriver> writes;
  DeliveryGate<vel::FleetPasswordReset> resets;
  DeliveryGate<vel::FleetOverview> overviews;
  DeliveryGate<vel::FleetSettings> switches;
};

}  // namespace vtest
