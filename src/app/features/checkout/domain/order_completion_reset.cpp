/*
 * Returns the till to a new sale after a placement, then finishes according to its kind: a
 * practice sale gets its notice, a placed or offline-saved one marks the first sale.
 */
#include "features/checkout/domain/order_completion_reset.h"

#include "core/observability/report_caught.h"

namespace vel {

void resetOrderContext(OrderContextPorts& ports)
{
  ports.resetCartAfterOrder();
  ports.clearCartTableContext();
  // An order that is not on a table keeps its current mode.
  if (ports.onTable()) ports.resetToTakeaway();
  ports.clearTableOrder();
  ports.resetPaymentFields();
  ports.showPayPage(0);
}

QString practiceSaleNotice(const std::optional<QString>& rootLanguage)
{
  if (rootLanguage && *rootLanguage == QStringLiteral("en"))
    return QStringLiteral("Practice sale done ✓ — not sent or counted (training mode)");
  return QStringLiteral("تمرين تمام ✓ — الطلب ده ماتبعتش ومش محسوب (وضع التدريب)");
}

void OrderCompletionResetListener::onPlacement(PlacementReportKind kind)
{
  // A throwing step skips the clean-up steps after it, but the work for the placement's kind still
  // runs.
  try {
    resetOrderContext(*ports_);
  } catch (...) {
    reportCaught(u"after-payment clean-up");
  }
  if (kind == PlacementReportKind::trainingDone) {
    finishPracticeSale();
    ports_->noteSetupChange();
  } else {
    ports_->markFirstSale();
  }
}

void OrderCompletionResetListener::finishPracticeSale()
{
  // Separate try blocks, so that a failure to close the popups does not keep the first pane or the
  // notice from showing.
  try {
    ports_->popPopups();
  } catch (...) {
  }
  try {
    ports_->showFirstPane();
  } catch (...) {
  }
  ports_->showSuccessNotice(practiceSaleNotice(ports_->rootLanguage()));
}

}  // namespace vel
