/*
 * Drives a cash-on-delivery checkout as one coroutine: drop-off, confirmation, placement, then the
 * driver sheet. The coroutine holds its own shared pointers to the ports and the running flag, so
 * it does not depend on the CodCheckout object staying alive. After the address dialog, the
 * question and the placement it asks stillShown() again, and ends quietly if the screen has gone.
 */
#include "features/delivery/presentation/delivery_checkout.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "features/sale/cart_draft.h"

namespace vel {

void applyCodPayment(SelectedOrderModel& draft)
{
  draft.method = QStringLiteral("cash");
  draft.paymentStatus = QStringLiteral("pending");
  draft.status = QStringLiteral("pending");
  draft.isCod = true;
}

QCoro::Task<void> CodCheckout::placeCodDeliveryOrder()
{
  if (*running_) return QCoro::Task<void>();
  return run(ports_, running_);
}

QCoro::Task<void> CodCheckout::run(std::shared_ptr<CodCheckoutPorts> ports, std::shared_ptr<bool> running)
{
  *running = true;
  // The destructor lowers the flag on every way out, early co_return or exception alike, so a
  // later press is accepted again.
  struct Done {
    std::shared_ptr<bool> flag;
    ~Done() { *flag = false; }
  } done{running};

  if (!ports->hasValidDropoff()) {
    co_await ports->openAddressDialog();
    if (!ports->stillShown() || !ports->hasValidDropoff()) co_return;
  }
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("delivery.placeCodOrder"));
  ask.message = translate(QStringLiteral("delivery.confirmCodOrder"));
  ask.confirmLabel = translate(QStringLiteral("Yes"));
  ask.cancelLabel = translate(QStringLiteral("No"));
  ask.icon = QStringLiteral("delivery");
  ask.tone = VoTone::neutral;
  const bool yes = co_await ports->confirm(ask);
  if (!yes || !ports->stillShown()) co_return;
  // Both calls change the live cart that place() sends, so they have to come before it.
  ports->flushKitchenNotes();
  ports->applyCodPayment();
  const CodPlacement placed = co_await ports->place();
  if (!ports->stillShown()) co_return;
  if (placed.kind == CodPlacement::Kind::refused) {
    ports->errorNotice(placed.message);
    co_return;
  }
  // Without a delivery id there is nothing to assign a driver to, so the sheet stays closed.
  if (placed.kind != CodPlacement::Kind::placed || !placed.deliveryUuid || placed.deliveryUuid->isEmpty()) co_return;
  const std::optional<DeliverySettings> settings = ports->cachedSettings();
  AssignSheetArgs args;
  args.allowOffer = settings && settings->usesPlatformPool;
  args.currency = settings ? settings->currency : QStringLiteral("SAR");
  args.deliveryId = *placed.deliveryUuid;
  co_await ports->openAssignSheet(std::move(args));
}

}  // namespace vel
