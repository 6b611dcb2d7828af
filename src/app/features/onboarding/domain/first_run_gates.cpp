/*
 * Runs three startup gates one after another, each finished before the next begins. Each has its
 * own try block, so a failure is reported and the later gates still run. Host functions may be
 * left empty, and the main screen is checked before a gate shows anything.
 */
#include "features/onboarding/domain/first_run_gates.h"
#include "core/observability/report_caught.h"

#include <QCoroTask>

namespace vel {

namespace {

bool firstRunGatesShown(const FirstRunHost& h) { return h.mainScreenShown && h.mainScreenShown(); }

// Needs a number or non-empty string as id; a missing or non-text status counts as open. So
// {"id":7} is active, while {"id":7,"status":"closed"} and {"id":""} are not.
bool shiftIsActive(const std::optional<nlohmann::ordered_json>& shift)
{
  if (!shift || !shift->is_object()) return false;
  const auto id = shift->value("id", nlohmann::ordered_json());
  const bool hasId = id.is_number() || (id.is_string() && !id.get<std::string>().empty());
  const auto status = shift->value("status", nlohmann::ordered_json("open"));
  const std::string st = status.is_string() ? status.get<std::string>() : std::string("open");
  return hasId && (st == "open" || st == "reconciliation");
}
}  // namespace

QCoro::Task<void> FirstRunGates::run(FirstRunHost host)
{
  if (ran_) co_return;
  // Set before the first wait, so a second call during an open dialog returns at once.
  ran_ = true;

  try {
    if (host.storeRequiresShift && host.storeRequiresShift() && !(host.hasActiveShift && host.hasActiveShift())) {
      std::optional<nlohmann::ordered_json> shift;
      if (host.syncShiftFromBackend) shift = co_await host.syncShiftFromBackend();
      if (!shiftIsActive(shift) && firstRunGatesShown(host) && host.showOpenShiftFirst) co_await host.showOpenShiftFirst();
    }
  } catch (...) {
    reportCaught(u"the open-shift gate");
  }

  try {
    if (firstRunGatesShown(host) && host.warnStaleShift) co_await host.warnStaleShift();
  } catch (...) {
    reportCaught(u"the stale-shift warning");
  }

  try {
    if (firstRunGatesShown(host) && host.shouldShowPrePrompt && host.showPrePrompt) {
      const bool due = co_await host.shouldShowPrePrompt();
      // The screen may have changed while the answer was awaited.
      if (due && firstRunGatesShown(host)) {
        const bool yes = co_await host.showPrePrompt();
        if (yes) {
          if (host.requestPermission) co_await host.requestPermission();
        } else if (host.snoozePrePrompt) {
          co_await host.snoozePrePrompt();
        }
      }
    }
  } catch (...) {
    reportCaught(u"the notification permission prompt");
  }
}

}  // namespace vel
