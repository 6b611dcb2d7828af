/*
 * Feeds the queue sheet: it turns the cubit's sales into display rows and passes the cashier's
 * taps on to the cubit or the manager gate. Data flows one way, from a state or language change
 * through refresh() into rows_, and then a notification makes the view read the other properties
 * again. show() opens the sheet and waits until it closes; open_ and closed_ hold that wait, and
 * close() or the destructor ends it. Uploads and discards run as detached coroutines that catch
 * their own errors, since nobody awaits them.
 */
#include "features/offline_sync/presentation/offline_queue_sheet.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/ui/app_window.h"
#include "core/widgets/dialogs/window_dialog.h"
#include "features/offline_sync/presentation/offline_queue_manager_gate.h"
#include "features/offline_sync/presentation/offline_queue_rows.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"

namespace vel {
namespace {

QString sheetText(const char* key, const QStringList& args = {})
{
  return translateArabicOrEnglish(isArabicUi(), QString::fromLatin1(key), args);
}

// The discard runs after the sheet has closed: the gate's dialogs stand
// over the screen the sheet was opened from.
QCoro::Task<void> sheetDiscard(QPointer<OfflineSyncCubit> cubit, OfflineQueueManagerGate* gate,
                               std::vector<QueuedOrder> orders, std::optional<QString> one)
{
  try {
    const bool approved = co_await gate->approveDiscard(orders);
    // The cubit may have been destroyed while the gate's dialog stood open.
    if (!approved || !cubit) co_return;
    // An id drops that one sale; without one, the cubit's failed sales are dropped together.
    if (one) co_await cubit->discard(*one);
    else co_await cubit->discardFailed();
  } catch (...) {
    reportCaught(u"discarding queued sales from the queue sheet");
  }
}

// Taking the task by value keeps it in this coroutine's frame until it ends, so the caller can
// return at once.
QCoro::Task<void> sheetDetached(QCoro::Task<void> task)
{
  try {
    co_await std::move(task);
  } catch (...) {
    reportCaught(u"an upload started from the queue sheet");
  }
}

QCoro::Task<void> sheetSyncDetached(QPointer<OfflineSyncCubit> cubit)
{
  try {
    // The upload is started inside the try and through a guarded pointer, so it is skipped when
    // the cubit is gone.
    if (cubit) co_await cubit->syncNow();
  } catch (...) {
    reportCaught(u"an upload started from the queue sheet");
  }
}

}  // namespace

OfflineQueueSheetModel::OfflineQueueSheetModel(OfflineSyncCubit& cubit, OfflineQueueManagerGate& gate,
                                               const QueueCurrency& currency, QObject* parent)
    : QObject(parent),
      cubit_(&cubit),
      gate_(gate),
      currency_(currency),
      rows_([](const OfflineQueueRow& r) { return r.clientOrderId; },
            {{"clientOrderId", [](const OfflineQueueRow& r) { return QVariant(r.clientOrderId); }},
             {"slipLine", [](const OfflineQueueRow& r) { return QVariant(r.slipLine); }},
             {"details", [](const OfflineQueueRow& r) { return QVariant(r.details); }},
             {"statusLabel", [](const OfflineQueueRow& r) { return QVariant(r.statusLabel); }},
             {"statusTone", [](const OfflineQueueRow& r) { return QVariant(r.statusTone); }},
             {"failed", [](const OfflineQueueRow& r) { return QVariant(r.failed); }}})
{
  // Must exist before the first refresh(), which ends by calling notify() on it.
  changes_ = std::make_unique<PropertyChanges>(this);
  connect(&cubit, &CubitBase::stateChanged, this, &OfflineQueueSheetModel::refresh);
  // The rows hold finished texts, so a change of language has to build them anew.
  connect(&I18n::instance(), &I18n::localeChanged, this, &OfflineQueueSheetModel::refresh);
  refresh();
}

OfflineQueueSheetModel::~OfflineQueueSheetModel()
{
  // Set only while a sheet is open: a show() waiting without a window is released here, and it
  // touches nothing of this object afterwards.
  if (closed_) emit closed_->fired();
}

std::vector<QueuedOrder> OfflineQueueSheetModel::sortedOrders() const
{
  std::vector<QueuedOrder> orders = cubit_ ? cubit_->state().orders : std::vector<QueuedOrder>();
  // Sorts a copy, so the cubit's own order stays as it is; stable, so sales with the same time do
  // not swap places between refreshes.
  std::stable_sort(orders.begin(), orders.end(),
                   [](const QueuedOrder& a, const QueuedOrder& b) { return a.createdAt < b.createdAt; });
  return orders;
}

void OfflineQueueSheetModel::refresh()
{
  const bool arabic = isArabicUi();
  // One moment for all rows, so their ages agree with each other.
  const QDateTime now = Clock::now();
  int decimals = -1;  // asked once there is a total to show
  std::vector<OfflineQueueRow> rows;
  for (const QueuedOrder& o : sortedOrders()) {
    OfflineQueueRow r;
    r.clientOrderId = o.clientOrderId;
    r.slipLine = translateArabicOrEnglish(arabic, QStringLiteral("offlineQueue.slip")) + QLatin1Char(' ') +
                 offlineSlipOf(o) + QStringLiteral(" · ") + queueClock(o.createdAt) + QStringLiteral(" · ") +
                 queueAge(o.createdAt, now, arabic);
    // The first row asks for the decimals and later rows reuse them; a negative value means not
    // asked yet, and an empty queue never asks.
    r.details = queueDetailsLine(o, arabic, decimals < 0 ? (decimals = currency_.decimals()) : decimals);
    const QueueStatus status = queueStatusOf(o, arabic);
    r.statusLabel = status.label;
    r.statusTone = status.tone;
    r.failed = o.status == QLatin1String("failed");
    const QString error = o.error.value_or(QString()).trimmed();
    // Only a refused sale shows its reason after the label. Blank text and the bare code
    // "server_error" would tell the cashier nothing, so the label then stays alone. On a sale that
    // has not failed, the error shows only as the retrying status.
    if (r.failed && !error.isEmpty() && error != QLatin1String("server_error"))
      r.statusLabel += QStringLiteral(" — ") + *o.error;
    rows.push_back(std::move(r));
  }
  // The rows are replaced before the notification, because title() and canSync() read them when
  // the view asks again.
  rows_.replace(std::move(rows));
  changes_->notify();
}

QString OfflineQueueSheetModel::title() const
{
  return sheetText("offlineQueue.sheetTitle", {QString::number(rows_.rows().size())});
}

QString OfflineQueueSheetModel::subtitle() const
{
  if (!cubit_) return {};
  const bool arabic = isArabicUi();
  QStringList parts;
  // An empty queue has no oldest sale, so only the online or offline part is shown. The age is
  // measured when the view reads it, not when the rows were built.
  if (const auto oldest = queueOldest(cubit_->state().orders))
    parts << translateArabicOrEnglish(arabic, QStringLiteral("offlineQueue.oldest"),
                                      {queueAge(*oldest, Clock::now(), arabic), queueClock(*oldest)});
  parts << translateArabicOrEnglish(arabic, cubit_->state().isOnline ? QStringLiteral("offlineQueue.online")
                                                                     : QStringLiteral("offlineQueue.offline"));
  return parts.join(QStringLiteral(" · "));
}

QString OfflineQueueSheetModel::emptyText() const { return sheetText("offlineQueue.allSynced"); }

bool OfflineQueueSheetModel::hasFailed() const { return cubit_ && cubit_->state().hasFailed(); }

QString OfflineQueueSheetModel::discardLabel() const { return sheetText("offlineQueue.discardRefused"); }

bool OfflineQueueSheetModel::syncing() const { return cubit_ && cubit_->state().isSyncing; }

QString OfflineQueueSheetModel::syncLabel() const
{
  return syncing() ? sheetText("offlineQueue.syncing") : sheetText("offlineSync.syncNow");
}

// An upload already running, or a list with no rows, turns the button off.
bool OfflineQueueSheetModel::canSync() const { return !syncing() && !rows_.rows().empty(); }

QString OfflineQueueSheetModel::retryTip() const { return sheetText("offlineQueue.retry"); }

QString OfflineQueueSheetModel::discardTip() const { return sheetText("offlineQueue.discard"); }

QCoro::Task<void> OfflineQueueSheetModel::show(QQuickItem* context, OfflineSyncState)
{
  // A second call while the sheet is open returns at once and does not wait for it to close.
  if (open_) co_return;
  open_ = true;
  // The ages in the rows date from the last change, so they are brought up to now before the view
  // appears.
  refresh();
  emit openChanged();
  closed_ = std::make_unique<AsyncNotifier>();
  QPointer<AsyncNotifier> closed(closed_.get());
  QPointer<QQuickItem> where(context);
  // Without a usable item the sheet opens over the main window; with no window either, the wait at
  // the end takes over.
  if (!where && appWindow()) where = appWindow()->contentItem();
  const QPointer<OfflineQueueSheetModel> self(this);
  // The view answers when it closes (dragged down or dismissed); close()
  // ends the wait as well, with or without a window.
  if (where) {
    const QByteArray type("OfflineQueueSheetView");
    co_await runWindowDialog(where, type, {}, QPointer<QObject>(this));
    // The cashier can dismiss the view without close() having run, so it is called here to reset
    // open_; if it ran already, it does nothing. The guard is needed because the model may be
    // destroyed during the wait.
    if (self) self->close();
    co_return;
  }
  // Reached only without a window; close() or the destructor fires this signal.
  co_await qCoro(closed.data(), &AsyncNotifier::fired);
}

void OfflineQueueSheetModel::close()
{
  if (!open_) return;
  // Cleared before the signal, so listeners already read the sheet as closed and a nested close()
  // returns at once.
  open_ = false;
  emit openChanged();
  if (closed_) {
    // Moved out before it fires, so whatever the signal wakes finds closed_ empty, and a new
    // show() can set its own notifier without destroying the one still emitting.
    std::unique_ptr<AsyncNotifier> closed = std::move(closed_);
    emit closed->fired();
    // Deleted from the event loop and not here, because the code woken by the signal may still be
    // using the notifier.
    closed.release()->deleteLater();
  }
}

void OfflineQueueSheetModel::syncNow()
{
  // The cubit is tested as well, since canSync() can still be true from old rows after the cubit
  // is gone.
  if (!cubit_ || !canSync()) return;
  // With refused sales in the queue the tap goes to retryFailed() in place of the plain upload.
  if (cubit_->state().hasFailed()) sheetDetached(cubit_->retryFailed());
  else sheetSyncDetached(cubit_);
}

void OfflineQueueSheetModel::retryOne(const QString& clientOrderId)
{
  if (cubit_) sheetDetached(cubit_->retryOne(clientOrderId));
}

void OfflineQueueSheetModel::discardOne(const QString& clientOrderId)
{
  if (!cubit_) return;
  std::vector<QueuedOrder> one;
  // The status is checked against the current state, not the row tapped: a sale that is no longer
  // failed leaves the list empty, and the sheet stays open with nothing asked.
  for (const QueuedOrder& o : cubit_->state().orders)
    if (o.clientOrderId == clientOrderId && o.status == QLatin1String("failed")) one.push_back(o);
  if (one.empty()) return;
  // The sales were copied above, so closing the sheet first loses nothing the gate needs.
  close();
  sheetDiscard(cubit_, &gate_, std::move(one), clientOrderId);
}

void OfflineQueueSheetModel::discardRefused()
{
  if (!cubit_) return;
  std::vector<QueuedOrder> failed;
  for (const QueuedOrder& o : cubit_->state().orders)
    if (o.status == QLatin1String("failed")) failed.push_back(o);
  if (failed.empty()) return;
  close();
  // No id is passed, which makes sheetDiscard drop the failed sales together once the gate has
  // approved.
  sheetDiscard(cubit_, &gate_, std::move(failed), std::nullopt);
}

}  // namespace vel
