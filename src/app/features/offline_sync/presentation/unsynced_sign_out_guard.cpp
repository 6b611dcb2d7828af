/*
 * Decides whether a sign-out may go on by counting what is still waiting, uploading what it can,
 * and asking the cashier about the rest. It returns true in two cases only: nothing is left to
 * upload, or the owner chose to force it and confirmed the typed count. The count is taken before
 * the upload and again after it, and the second figure is the one the dialogs and the risk record
 * use. The final record is best effort and does not hold back a confirmed sign-out.
 */
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {
namespace {

QCoro::Task<int> guardCount(QPointer<OfflineSyncCubit> cubit, QPointer<RiskEventQueue> risk)
{
  const int orders = cubit ? cubit->state().pendingCount() : 0;
  const int events = risk ? risk->refreshPending() : 0;
  // A negative event count is taken as 0, so 2 orders and -1 events give 2 instead of hiding an
  // order.
  co_return orders + std::max(events, 0);
}

}  // namespace

OfflineSignOutGuard::OfflineSignOutGuard(OfflineSyncCubit* cubit, RiskEventQueue* risk, OfflineQueueSheet& sheet,
                                         UnsyncedGuardPorts& ports)
    : cubit_(cubit), risk_(risk), sheet_(sheet), ports_(ports)
{
}

QCoro::Task<bool> OfflineSignOutGuard::allowSignOut(QQuickItem* contextItem)
{
  // After the first suspension the code works from these locals and not from the guard's members.
  // The item, cubit and queue may vanish during a wait, so they are tested again before use.
  QPointer<QQuickItem> context(contextItem);
  // Tells a caller that passed no item, which is allowed, from one whose item was destroyed during
  // a wait, which ends the sign-out.
  const bool hadContext = contextItem != nullptr;
  QPointer<OfflineSyncCubit> cubit = cubit_;
  QPointer<RiskEventQueue> risk = risk_;
  OfflineQueueSheet& sheet = sheet_;
  UnsyncedGuardPorts& ports = ports_;

  int count = co_await guardCount(cubit, risk);
  if (count > 0 && cubit && cubit->state().isOnline) {
    // Sales are uploaded only if some can be retried; the risk events below are flushed either
    // way.
    if (cubit->state().retryableCount() > 0) {
      try {
        co_await cubit->syncNow();
      } catch (...) {
        // A failed upload does not decide anything: the recount finds what is still waiting and
        // the dialog follows.
        reportCaught(u"uploading the offline queue before sign-out");
      }
    }
    if (risk) co_await risk->flushAndWait();
    count = co_await guardCount(cubit, risk);
  }
  // Tested before the context, so an empty queue allows the sign-out even if the view has gone.
  if (count <= 0) co_return true;
  if (hadContext && !context) co_return false;

  const bool arabic = isArabicUi();
  // Stays false when the role cannot be read, so an error never offers the forced way out.
  bool owner = false;
  try {
    owner = ports.signedInIsOwner();
  } catch (...) {
    reportCaught(u"reading whether the signed-in user owns the store");
  }
  const bool offline = cubit && !cubit->state().isOnline;
  UnsyncedGuardAsk ask;
  ask.title = unsyncedTitle(count, arabic);
  ask.message = translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.guardMessage"));
  if (offline) ask.message += QLatin1Char('\n') + translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.guardOffline"));
  ask.ownerMayForce = owner;
  ask.arabic = arabic;
  const std::optional<QString> answer = co_await ports.askUnsynced(context.data(), ask);
  if (hadContext && !context) co_return false;

  // A dialog closed without a choice gives no value, which equals neither "sync" nor "force" and
  // so ends in false below.
  if (answer == QStringLiteral("sync")) {
    if (cubit) {
      const OfflineSyncState shown = cubit->state();
      co_await syncQueuesNow(context, shown, cubit, risk, &sheet);
    }
    // Syncing answers false even if everything went up; the cashier signs out again and is counted
    // afresh.
    co_return false;
  }
  // The role is tested here too, so "force" from a dialog that ignored ownerMayForce is still
  // refused.
  if (answer != QStringLiteral("force") || !owner) co_return false;
  const bool confirmed = co_await ports.confirmTypedLoss(context.data(), count, arabic);
  if (!confirmed) co_return false;

  try {
    nlohmann::ordered_json ids = nlohmann::ordered_json::array();
    int unsyncedOrders = 0;
    if (cubit)
      for (const auto& o : cubit->state().orders) {
        if (o.status == QueuedOrderStatus::synced) continue;
        // The list stops at 50 ids while the counter goes on: 60 unsynced orders are recorded as
        // 60, with the first 50 ids.
        if (unsyncedOrders < kListedOrderIds) ids.push_back(o.clientOrderId.toStdString());
        ++unsyncedOrders;
      }
    nlohmann::ordered_json meta = nlohmann::ordered_json::object();
    meta["action"] = "signout_with_unsynced";
    meta["unsynced_total"] = count;
    meta["unsynced_orders"] = unsyncedOrders;
    meta["unsynced_risk_events"] = risk ? risk->pending() : 0;
    meta["offline"] = offline;
    meta["client_order_ids"] = std::move(ids);
    if (risk) {
      const QString type = QStringLiteral("item_removed_after_print");
      const std::optional<double> noAmount;
      const std::optional<QString> noApprover;
      const std::optional<QString> noOrder;
      co_await risk->record(type, std::move(meta), noAmount, noApprover, noOrder);
      // The record leaves before the sign-out clears the session.
      if (risk && cubit && cubit->state().isOnline) co_await risk->flushAndWait();
    }
  } catch (...) {
    // The owner has already confirmed the loss, so a record that fails is reported and the
    // sign-out still goes ahead.
    reportCaught(u"recording a sign-out with unsynced operations");
  }
  co_return true;
}

}  // namespace vel
