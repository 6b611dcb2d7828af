/*
 * Words the count of unsynced work, builds the strip's texts from it, and runs the "Sync now"
 * request. The wording functions are pure and share unsyncedOps, so titles and dialogs name a
 * count alike. The request uploads orders first and risk events second, then opens the queue sheet
 * if something still needs attention.
 */
#include "features/offline_sync/presentation/unsynced_queue.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/utils/digits.h"
#include "features/offline_sync/data/risk_event_queue.h"

namespace vel {

QString unsyncedOpsEn(int count)
{
  if (count == 1) return QStringLiteral("1 operation");
  return QString::number(count) + QStringLiteral(" operations");
}

QString unsyncedOpsAr(int count)
{
  if (count == 1) return QStringLiteral("عملية واحدة");
  if (count == 2) return QStringLiteral("عمليتين");
  if (count >= 3 && count <= 10) return QString::number(count) + QStringLiteral(" عمليات");
  return QString::number(count) + QStringLiteral(" عملية");
}

QString unsyncedOps(int count, bool arabic) { return arabic ? unsyncedOpsAr(count) : unsyncedOpsEn(count); }

// A negative risk count is taken as zero, so it can't hide waiting orders: 2 orders and -1 give 2.
int unsyncedTotal(const OfflineSyncState& state, int riskPending)
{
  return state.pendingCount() + std::max(riskPending, 0);
}

QString unsyncedTitle(int total, bool arabic)
{
  return translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.notSynced"), {unsyncedOps(total, arabic)});
}

UnsyncedStripTexts unsyncedStripTexts(const OfflineSyncState& state, int total, bool arabic)
{
  UnsyncedStripTexts t;
  t.title = unsyncedTitle(total, arabic);
  if (state.isSyncing) t.title.prepend(translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.syncingPrefix")));
  t.detail = translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.stripDetail"));
  if (!state.isOnline) t.detail += translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.stripOffline"));
  // No action is set while a sync is running, so the strip doesn't offer to start another.
  if (!state.isSyncing) t.action = translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.syncNow"));
  return t;
}

// Compared as text after trimming and digit conversion: " 12 " matches 12, but "012" doesn't.
bool typedCountMatches(const QString& typed, int count)
{
  return latinDigits(typed.trimmed()) == QString::number(count);
}

// The state the user saw decides whether an upload is tried; the state after the waits decides
// whether the sheet opens. If 2 orders are retried and 1 is refused, failedCount is 1 and the
// sheet opens.
QCoro::Task<void> syncQueuesNow(QPointer<QQuickItem> context, OfflineSyncState shown, QPointer<OfflineSyncCubit> cubit,
                                QPointer<RiskEventQueue> risk, OfflineQueueSheet* sheet)
{
  if (!cubit) co_return;
  const bool hadContext = !context.isNull();
  if (shown.isOnline) {
    if (shown.retryableCount() > 0) {
      try {
        co_await cubit->syncNow();
      } catch (...) {
        reportCaught(u"uploading the offline queue on request");
      }
    }
    if (risk) co_await risk->flushAndWait();
    // Tested again because the queue may have been destroyed during the wait.
    if (risk) risk->refreshPending();
  }
  // An item that existed at the start and is gone now means the view was closed, so no sheet is
  // opened.
  if ((hadContext && !context) || !cubit) co_return;
  const OfflineSyncState now = cubit->state();
  if ((!now.isOnline || now.failedCount() > 0) && sheet) co_await sheet->show(context.data(), now);
}

}  // namespace vel
