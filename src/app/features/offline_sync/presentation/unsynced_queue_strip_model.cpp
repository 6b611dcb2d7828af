/*
 * Turns the sync cubit's state and the number of waiting risk events into the texts, flags and
 * banner that QML reads, and starts the uploads and dialogs behind the buttons. The getters work
 * from the live cubit and risk queue at the time of the read; the stored last values only decide
 * when the risk count is asked for again. A change of sync state, risk count or language ends in
 * changes_->notify(). The taps start coroutines that nobody awaits, so these report their own
 * exceptions.
 */
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/offline_sync/presentation/offline_queue_review.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {
namespace {

// The parameters are taken by value because the tap handler returns at the first suspension while
// this goes on. The guarded pointers turn null if the view, the cubit or the queue is destroyed
// meanwhile; the sheet is a plain pointer and has to outlive the run.
QCoro::Task<void> stripSyncQueues(QPointer<QQuickItem> context, OfflineSyncState shown,
                                  QPointer<OfflineSyncCubit> cubit, QPointer<RiskEventQueue> risk,
                                  OfflineQueueSheet* sheet)
{
  try {
    co_await syncQueuesNow(context, std::move(shown), cubit, risk, sheet);
  } catch (...) {
    reportCaught(u"syncing the queues from the strip");
  }
}

QCoro::Task<void> stripTapButton(QPointer<QQuickItem> context, QPointer<OfflineSyncCubit> cubit,
                                 OfflineQueueSheet* sheet)
{
  try {
    if (!cubit) co_return;
    const OfflineSyncState state = cubit->state();
    // With refused sales the tap only shows them; offline it uploads nothing.
    if (state.failedCount() == 0 && state.isOnline) {
      cubit->syncNow();  // not awaited: its outcome reaches the notices
    }
    // Read again after the upload was started, so the sheet opens with whatever that start already
    // changed instead of the state from before the tap.
    const OfflineSyncState now = cubit->state();
    co_await sheet->show(context.data(), now);
  } catch (...) {
    reportCaught(u"the sync button");
  }
}

// An exception inside the awaited review comes out at the co_await, so this wrapper is where it
// gets reported; the tap itself drops the task.
QCoro::Task<void> stripReview(QCoro::Task<void> review)
{
  try {
    co_await std::move(review);
  } catch (...) {
    reportCaught(u"the review of store-less queued sales");
  }
}

}  // namespace

UnsyncedQueueStripModel::UnsyncedQueueStripModel(OfflineSyncCubit& cubit, RiskEventQueue& risk,
                                                 OfflineQueueSheet& sheet, OfflineQueueReview& review, QObject* parent)
    : QObject(parent), cubit_(&cubit), risk_(&risk), sheet_(sheet), review_(review), noticeId_(NoticeData::nextId())
{
  // Has to exist before the connections and the first onCubitState(), which all call notify() on
  // it.
  changes_ = std::make_unique<PropertyChanges>(this);
  connect(&cubit, &CubitBase::stateChanged, this, &UnsyncedQueueStripModel::onCubitState);
  connect(&risk, &RiskEventQueue::pendingChanged, this, [this] { changes_->notify(); });
  connect(&I18n::instance(), &I18n::localeChanged, this, [this] { changes_->notify(); });
  onCubitState();
}

UnsyncedQueueStripModel::~UnsyncedQueueStripModel() = default;

void UnsyncedQueueStripModel::onCubitState()
{
  if (cubit_ && risk_) {
    const OfflineSyncState& s = cubit_->state();
    // The cubit also signals changes that cannot matter to the risk count, so the queue is asked
    // again only when one of these three values moved. seen_ forces the first request, which would
    // be skipped if the cubit started out equal to the defaults: not syncing, 0 pending, online.
    if (!seen_ || s.isSyncing != lastSyncing_ || s.pendingCount() != lastPending_ || s.isOnline != lastOnline_) {
      seen_ = true;
      lastSyncing_ = s.isSyncing;
      lastPending_ = s.pendingCount();
      lastOnline_ = s.isOnline;
      risk_->refreshPending();
    }
  }
  // Notified even when the three values stayed the same, since the failed, quarantined and
  // other-store figures may have changed.
  changes_->notify();
}

int UnsyncedQueueStripModel::total() const
{
  // Without the cubit the total is 0 even if risk events wait, which hides the strip. Otherwise 3
  // pending sales and 2 risk events give 5.
  if (!cubit_) return 0;
  return unsyncedTotal(cubit_->state(), risk_ ? risk_->pending() : 0);
}

QVariantMap UnsyncedQueueStripModel::notice() const
{
  QVariantMap m;
  // An empty map stands for no banner, in step with stripShown(), which also needs a total of at
  // least 1.
  if (!cubit_ || total() < 1) return m;
  const UnsyncedStripTexts t = unsyncedStripTexts(cubit_->state(), total(), isArabicUi());
  // The id was drawn once in the constructor, so a changed count or text updates the same notice
  // instead of making a new one.
  m.insert(QStringLiteral("id"), noticeId_);
  m.insert(QStringLiteral("kind"), QStringLiteral("warning"));
  m.insert(QStringLiteral("title"), t.title);
  m.insert(QStringLiteral("detail"), t.detail);
  m.insert(QStringLiteral("actionLabel"), t.action);
  m.insert(QStringLiteral("hasAction"), !t.action.isEmpty());
  m.insert(QStringLiteral("icon"), QStringLiteral("cloud_upload"));
  m.insert(QStringLiteral("sticky"), true);
  return m;
}

// Looks only at store-less and other-store sales; the button has its own test in buttonWanted(),
// so either can show without the other.
bool UnsyncedQueueStripModel::statusRowShown() const { return quarantinedCount() > 0 || otherStoreCount() > 0; }

bool UnsyncedQueueStripModel::buttonWanted() const
{
  return cubit_ && (cubit_->state().pendingCount() >= 1 || cubit_->state().isSyncing);
}

bool UnsyncedQueueStripModel::syncing() const { return cubit_ && cubit_->state().isSyncing; }

QString UnsyncedQueueStripModel::buttonTone() const
{
  if (!cubit_) return QStringLiteral("online");
  // Refused sales win over the link state: offline with one refused sale is "failed", not
  // "offline".
  if (cubit_->state().hasFailed()) return QStringLiteral("failed");
  return cubit_->state().isOnline ? QStringLiteral("online") : QStringLiteral("offline");
}

QString UnsyncedQueueStripModel::badgeText() const
{
  const int n = cubit_ ? cubit_->state().pendingCount() : 0;
  if (n <= 0) return {};
  // 99 is still shown as "99", 100 and above as "99+", and 0 leaves the badge empty.
  return n > 99 ? QStringLiteral("99+") : QString::number(n);
}

QString UnsyncedQueueStripModel::buttonLabel() const
{
  return translate(syncing() ? QStringLiteral("Syncing…") : QStringLiteral("Sync"));
}

QString UnsyncedQueueStripModel::buttonAccessibleName() const
{
  // Unlike the badge this gives the exact number, so 120 pending sales are read out as 120, and 0
  // is spoken too.
  const int n = cubit_ ? cubit_->state().pendingCount() : 0;
  return translate(QStringLiteral("Sync")) + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
}

int UnsyncedQueueStripModel::quarantinedCount() const { return cubit_ ? cubit_->state().quarantinedCount : 0; }

QString UnsyncedQueueStripModel::reviewText() const
{
  return translate(QStringLiteral("Orders need review")) + QStringLiteral(" (") + QString::number(quarantinedCount()) +
         QLatin1Char(')');
}

int UnsyncedQueueStripModel::otherStoreCount() const { return cubit_ ? cubit_->state().otherStorePendingCount : 0; }

QString UnsyncedQueueStripModel::otherStoreText() const
{
  return translate(QStringLiteral("session.otherStorePendingShort"), {QString::number(otherStoreCount())});
}

QString UnsyncedQueueStripModel::otherStoreTooltip() const
{
  return translate(QStringLiteral("session.otherStorePending"), {QString::number(otherStoreCount())});
}

void UnsyncedQueueStripModel::syncNow(QQuickItem* context)
{
  if (!cubit_) return;
  // The state is copied at the moment of the tap, so syncQueuesNow judges online or offline by
  // what the cashier saw.
  stripSyncQueues(context, cubit_->state(), cubit_, risk_, &sheet_);
}

void UnsyncedQueueStripModel::tapStatusButton(QQuickItem* context) { stripTapButton(context, cubit_, &sheet_); }

void UnsyncedQueueStripModel::tapReview(QQuickItem* banner) { stripReview(review_.confirmAssign(banner)); }

void UnsyncedTypedCount::setCount(int c)
{
  // An unchanged value emits nothing, which keeps a two-way QML binding from going round in
  // circles.
  if (c == count_) return;
  count_ = c;
  emit changed();
}

void UnsyncedTypedCount::setText(const QString& t)
{
  if (t == text_) return;
  text_ = t;
  emit changed();
}

// Worked out at each read from both fields; the shared changed() signal covers it whichever of the
// two was set.
bool UnsyncedTypedCount::ok() const { return typedCountMatches(text_, count_); }

}  // namespace vel
