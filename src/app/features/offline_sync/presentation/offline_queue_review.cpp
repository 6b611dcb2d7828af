/*
 * Leads the cashier through two confirmations and the manager gate, then has the cubit assign the
 * store-less sales. The steps run strictly in that order, and the first refusal ends the run with
 * nothing changed. Every await can last as long as a person takes to answer, so the guarded
 * pointers and the banner are tested again after the dialogs.
 */
#include "features/offline_sync/presentation/offline_queue_review.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/offline_sync/presentation/offline_queue_manager_gate.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"

namespace vel {
namespace {

// The banner the cashier tapped is still there (a caller with none has no
// banner to lose).
bool reviewBannerStays(bool hadBanner, const QPointer<QQuickItem>& banner)
{
  // A banner hidden through one of its parent items counts as gone too, since isVisible() gives
  // the effective visibility.
  return !hadBanner || (banner && banner->isVisible());
}

}  // namespace

OfflineQueueReview::OfflineQueueReview(OfflineSyncCubit& cubit, OfflineQueueManagerGate& gate,
                                       VoDialogPresenter& dialogs)
    : cubit_(&cubit), gate_(gate), dialogs_(&dialogs)
{
}

QCoro::Task<void> OfflineQueueReview::confirmAssign(QPointer<QQuickItem> banner)
{
  // The members are copied to locals so that nothing after an await reads this object; the gate is
  // a plain pointer and must itself still be alive.
  const QPointer<OfflineSyncCubit> cubit = cubit_;
  QPointer<VoDialogPresenter> dialogs = dialogs_;
  OfflineQueueManagerGate* gate = &gate_;
  // Taken before the first await: later a null banner could mean either that none was given or
  // that it was destroyed meanwhile.
  const bool hadBanner = !banner.isNull();
  // With no store signed in there is nothing to assign to: no question, no
  // PIN and no audit event for an assignment that could not happen.
  if (!cubit || !dialogs || !cubit->hasCurrentStore()) co_return;
  ConfirmRequest first;
  first.title = translate(QStringLiteral("Orders need review"));
  first.message = translate(QStringLiteral(
      "These orders were queued before a store switch and were not automatically assigned to avoid syncing them to "
      "the wrong store. Assign them to this store only if you're sure they belong to it."));
  first.confirmLabel = translate(QStringLiteral("Assign to this store"));
  first.cancelLabel = translate(QStringLiteral("Cancel"));
  first.icon = QStringLiteral("schedule");
  first.tone = VoTone::warning;
  first.confirmKey = QStringLiteral("offline-review-assign");
  const bool yes = co_await dialogs->confirm(std::move(first));
  // The presenter is tested here because a second dialog follows; after that one only the cubit is
  // still needed.
  if (!yes || !reviewBannerStays(hadBanner, banner) || !dialogs || !cubit) co_return;
  ConfirmRequest last;
  last.title = translate(QStringLiteral("Assign orders to this store?"));
  last.message = translate(QStringLiteral(
      "This will mark these orders as belonging to the currently signed-in store and make them eligible to sync. This "
      "cannot be undone."));
  last.confirmLabel = translate(QStringLiteral("Assign to this store"));
  last.cancelLabel = translate(QStringLiteral("Cancel"));
  last.icon = QStringLiteral("store");
  last.tone = VoTone::warning;
  last.confirmKey = QStringLiteral("offline-review-assign-final");
  const bool sure = co_await dialogs->confirm(std::move(last));
  if (!sure || !reviewBannerStays(hadBanner, banner) || !cubit) co_return;
  // The list is read only now, so the gate judges the sales that are store-less after both
  // answers, not those at the time of the tap.
  const bool approved = co_await gate->approveAssign(cubit->quarantinedOrders());
  if (!approved || !cubit) co_return;
  co_await cubit->assignQuarantinedToCurrentStore();
}

}  // namespace vel
