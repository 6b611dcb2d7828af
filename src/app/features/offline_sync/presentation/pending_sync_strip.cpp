/*
 * Turns the offline queue's state into a title and a capped list of cards, and opens the queue
 * sheet on request. One method, refresh, rebuilds everything from the cubit's current state; state
 * changes, locale changes, the timer and a return to the screen all lead to it. The timer's path
 * is gated by two flags, so an idle or hidden strip does no periodic work. Opening the sheet runs
 * as a detached coroutine that handles its own exceptions.
 */
#include "features/offline_sync/presentation/pending_sync_strip.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "features/offline_sync/presentation/offline_queue_rows.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {
namespace {

// The context and the cubit come in as QPointers by value, so they live in the coroutine frame and
// read as null once their object is gone. The state is copied before the wait, so the sheet works
// on a snapshot that later cubit changes don't touch.
QCoro::Task<void> pendingStripShowSheet(QPointer<QQuickItem> context, QPointer<OfflineSyncCubit> cubit,
                                        OfflineQueueSheet* sheet)
{
  // The caller drops the task, so an exception leaving this body would reach nobody; it is
  // reported here instead.
  try {
    if (!cubit) co_return;
    const OfflineSyncState state = cubit->state();
    co_await sheet->show(context.data(), state);
  } catch (...) {
    reportCaught(u"the queue sheet from the pending strip");
  }
}

}  // namespace

PendingSyncStripModel::PendingSyncStripModel(OfflineSyncCubit& cubit, OfflineQueueSheet& sheet,
                                             const QueueCurrency& currency, QObject* parent)
    : QObject(parent),
      cubit_(&cubit),
      sheet_(sheet),
      currency_(currency),
      cards_([](const PendingSyncCard& r) { return r.clientOrderId; },
             {{"clientOrderId", [](const PendingSyncCard& r) { return QVariant(r.clientOrderId); }},
              {"slipText", [](const PendingSyncCard& r) { return QVariant(r.slipText); }},
              {"clockText", [](const PendingSyncCard& r) { return QVariant(r.clockText); }},
              {"details", [](const PendingSyncCard& r) { return QVariant(r.details); }},
              {"statusLabel", [](const PendingSyncCard& r) { return QVariant(r.statusLabel); }},
              {"statusTone", [](const PendingSyncCard& r) { return QVariant(r.statusTone); }}}),
      tick_(std::make_unique<ClockTimer>())
{
  // Must exist before the first refresh, which ends by calling notify on it.
  changes_ = std::make_unique<PropertyChanges>(this);
  connect(&cubit, &CubitBase::stateChanged, this, &PendingSyncStripModel::refresh);
  connect(&I18n::instance(), &I18n::localeChanged, this, &PendingSyncStripModel::refresh);
  connect(tick_.get(), &ClockTimer::timeout, this, &PendingSyncStripModel::onTick);
  tick_->start(kTickMs);
  refresh();
}

// Defined here because the header only forward-declares ClockTimer, and unique_ptr needs the
// complete type to delete it.
PendingSyncStripModel::~PendingSyncStripModel() = default;

void PendingSyncStripModel::refresh()
{
  const bool arabic = isArabicUi();
  const QDateTime now = Clock::now();
  int decimals = -1;  // asked once there is a total to show
  std::vector<QueuedOrder> orders = cubit_ ? cubit_->state().orders : std::vector<QueuedOrder>();
  // Newest first; sales with the same time keep their queue order, so cards don't swap places
  // between refreshes.
  std::stable_sort(orders.begin(), orders.end(),
                   [](const QueuedOrder& a, const QueuedOrder& b) { return a.createdAt > b.createdAt; });
  // Counts the whole queue, not the cards: with 60 orders the title says 60 while the list stops
  // at 50.
  count_ = int(orders.size());
  title_ = translateArabicOrEnglish(arabic, QStringLiteral("offlineQueue.stripTitle"), {QString::number(count_)});
  if (const auto oldest = queueOldest(orders))
    title_ += translateArabicOrEnglish(arabic, QStringLiteral("offlineQueue.stripOldest"), {queueAge(*oldest, now, arabic)});
  std::vector<PendingSyncCard> cards;
  for (const QueuedOrder& o : orders) {
    if (int(cards.size()) >= kMaxCards) break;
    PendingSyncCard c;
    c.clientOrderId = o.clientOrderId;
    c.slipText = translateArabicOrEnglish(arabic, QStringLiteral("offlineQueue.slip")) + QLatin1Char(' ') + offlineSlipOf(o);
    c.clockText = queueClock(o.createdAt);
    // The currency is asked at the first card and its answer reused for the rest; an empty queue
    // never asks.
    c.details = queueDetailsLine(o, arabic, decimals < 0 ? (decimals = currency_.decimals()) : decimals);
    const QueueStatus status = queueStatusOf(o, arabic);
    c.statusLabel = status.label;
    c.statusTone = status.tone;
    cards.push_back(std::move(c));
  }
  // Read before the move below, after which the vector's content can't be relied on.
  hadCards_ = !cards.empty();
  cards_.replace(std::move(cards));
  changes_->notify();
}

void PendingSyncStripModel::onTick()
{
  if (!onScreen_ || !hadCards_) return;
  ++readings_;
  refresh();
}

void PendingSyncStripModel::setOnScreen(bool on)
{
  // Setting the same value again neither signals nor counts as a reading. The flag changes before
  // the signal, so listeners already see the new value.
  if (on == onScreen_) return;
  onScreen_ = on;
  emit onScreenChanged();
  if (!on) return;
  ++readings_;
  refresh();
}

QString PendingSyncStripModel::detailsLabel() const
{
  return translateArabicOrEnglish(isArabicUi(), QStringLiteral("offlineQueue.details"));
}

QString PendingSyncStripModel::accessibleName() const
{
  return translateArabicOrEnglish(isArabicUi(), QStringLiteral("offlineQueue.stripSpoken"), {QString::number(count_)});
}

void PendingSyncStripModel::openSheet(QQuickItem* context) { pendingStripShowSheet(context, cubit_, &sheet_); }

}  // namespace vel
