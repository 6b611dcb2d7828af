/*
 * Remembers where the pay screen was opened from and restores it once: capture() fills the slot
 * from the host, returnTo() empties it, and exceptions from the host are reported, not passed on.
 */
#include "features/checkout/presentation/payment_origin.h"

#include <utility>

#include "core/observability/report_caught.h"

namespace vel {

void PaymentOrigin::capture(const std::function<bool(const QString& pane)>& isPayScreen)
{
  try {
    const QString pane = host_->currentPane();
    if (isPayScreen && isPayScreen(pane)) return;
    slot_ = PaymentOriginSlot{pane, host_->hideOrder(), host_->navIndex()};
  } catch (...) {
    slot_.reset();
    reportCaught(u"payment origin: capture");
  }
}

bool PaymentOrigin::returnTo()
{
  // Emptied before the checks, so a failed return is not tried again.
  const std::optional<PaymentOriginSlot> origin = std::exchange(slot_, std::nullopt);
  if (!origin) return false;
  try {
    if (origin->navIndex < 0 || origin->navIndex >= host_->visibleNavCount()) return false;
    host_->setNavIndex(origin->navIndex);
    host_->selectWidget(origin->pane, origin->hideOrder);
    return true;
  } catch (...) {
    reportCaught(u"payment origin: return");
    return false;
  }
}

}  // namespace vel
