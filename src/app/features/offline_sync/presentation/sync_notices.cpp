/*
 * Decides which notices a finished upload run deserves, words them in English or Arabic, and shows
 * them. The choice is made by choose, which returns plain values and touches no UI; announce calls
 * it once per run and hands each result to AppNotice. The only state kept between runs is a latch
 * that stops the cannot-reach notice from repeating, so choose must be called once for each run,
 * in order.
 */
#include "features/offline_sync/presentation/sync_notices.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {

QString SyncNotices::ordersEn(int count)
{
  if (count == 1) return QStringLiteral("1 order");
  return QString::number(count) + QStringLiteral(" orders");
}

// Arabic counts change the noun: 1 and 2 are single words without a digit, 3 to 10 take the
// plural, and 11 and up return to the singular form after the number. Zero also falls to the last
// line.
QString SyncNotices::ordersAr(int count)
{
  if (count == 1) return QStringLiteral("طلب واحد");
  if (count == 2) return QStringLiteral("طلبين");
  if (count >= 3 && count <= 10) return QString::number(count) + QStringLiteral(" طلبات");
  return QString::number(count) + QStringLiteral(" طلب");
}

QString SyncNotices::ltr(const QString& text) { return QChar(0x2066) + text + QChar(0x2069); }

// Without numbers there is no line. A single one is tied to its slip if it has one: slip 7C9E4B
// with number 120 gives "Offline slip 7C9E4B is now order #120", otherwise "Now order #120".
// Several are listed up to three, so 11 to 15 give "Numbers: #11, #12, #13, +2 more".
std::optional<QString> SyncNotices::numbersLine(const SyncOutcome& outcome, bool arabic)
{
  const auto& pairs = outcome.syncedNumbers;
  if (pairs.empty()) return std::nullopt;
  if (pairs.size() == 1) {
    const SyncedNumber& p = pairs.front();
    if (!p.slip.isEmpty())
      return arabic ? QStringLiteral("إيصال أوفلاين ") + ltr(p.slip) + QStringLiteral(" بقى طلب ") + ltr(QLatin1Char('#') + p.no)
                    : QStringLiteral("Offline slip ") + p.slip + QStringLiteral(" is now order #") + p.no;
    return arabic ? QStringLiteral("رقمه على السيستم ") + ltr(QLatin1Char('#') + p.no) : QStringLiteral("Now order #") + p.no;
  }
  QStringList shown;
  for (size_t i = 0; i < pairs.size() && i < 3; ++i) {
    const QString n = QLatin1Char('#') + pairs[i].no;
    shown << (arabic ? ltr(n) : n);
  }
  QString line = shown.join(arabic ? QStringLiteral("، ") : QStringLiteral(", "));
  if (pairs.size() > 3) {
    const QString more = QString::number(pairs.size() - 3);
    line += arabic ? QStringLiteral(" و") + more + QStringLiteral(" كمان") : QStringLiteral(", +") + more + QStringLiteral(" more");
  }
  return (arabic ? QStringLiteral("أرقامها: ") : QStringLiteral("Numbers: ")) + line;
}

// The success and cannot-reach notices exclude each other, one needing an upload and the other
// none; a refusal notice can follow either.
std::vector<SyncNotice> SyncNotices::choose(const SyncOutcome& outcome, const OfflineSyncState& state, bool arabic)
{
  std::vector<SyncNotice> out;
  // Duplicates count as uploaded: 2 synced and 1 duplicate read "Synced 3 orders ✓".
  const int uploaded = outcome.synced + outcome.duplicates;
  // A run without a message, or one that got anything through, ends the failed stretch. The latch
  // is cleared before it is tested below, so the next failure is announced again, while a second
  // failure in a row stays silent.
  if (!outcome.message || uploaded > 0) offlineNoticeShown_ = false;
  if (uploaded > 0) {
    out.push_back({NoticeKind::success,
                   arabic ? QStringLiteral("اتزامن ") + ordersAr(uploaded) + QStringLiteral(" ✓")
                          : QStringLiteral("Synced ") + ordersEn(uploaded) + QStringLiteral(" ✓"),
                   numbersLine(outcome, arabic)});
  }
  if (outcome.message && uploaded == 0 && !offlineNoticeShown_) {
    offlineNoticeShown_ = true;
    SyncNotice n;
    n.kind = NoticeKind::offline;
    // The run failed either way; the online flag only decides whether the back end or the
    // connection is named as the cause.
    if (state.isOnline)
      n.message = arabic ? QStringLiteral("السيستم مش بيرد دلوقتي — الطلبات محفوظة وهنجرّب تاني لوحدنا")
                         : QStringLiteral("The system is not answering — orders are saved and will retry");
    else
      n.message = arabic ? QStringLiteral("مفيش نت — الطلبات محفوظة وهتتزامن لوحدها")
                         : QStringLiteral("No internet — orders are saved and will sync by themselves");
    if (state.pendingCount() > 0)
      n.detail = arabic ? ordersAr(state.pendingCount()) + QStringLiteral(" مستنية على الجهاز")
                        : ordersEn(state.pendingCount()) + QStringLiteral(" waiting on this device");
    out.push_back(n);
  }
  // Has no latch, so it comes back after each run that reports refusals.
  if (outcome.failed > 0) {
    SyncNotice n;
    n.kind = NoticeKind::warning;
    if (outcome.failed == 1)
      n.message = arabic ? QStringLiteral("طلب واحد محتاج مراجعة") : QStringLiteral("One order needs a look");
    else
      n.message = arabic ? ordersAr(outcome.failed) + QStringLiteral(" محتاجة مراجعة")
                         : ordersEn(outcome.failed) + QStringLiteral(" need a look");
    n.detail = arabic ? QStringLiteral("السيستم رفضه — افتحه وصلّحه أو امسحه")
                      : QStringLiteral("The system refused it — open it to fix or remove");
    n.opensQueue = true;
    out.push_back(n);
  }
  return out;
}

void SyncNotices::announce(QQuickItem* contextItem, const SyncOutcome& outcome, const OfflineSyncState& state)
{
  const bool arabic = isArabicUi();
  QPointer<QQuickItem> context(contextItem);
  for (const SyncNotice& n : choose(outcome, state, arabic)) {
    NoticeOptions options;
    options.kind = n.kind;
    options.detail = n.detail;
    if (n.opensQueue) {
      options.actionLabel = arabic ? QStringLiteral("عرض") : QStringLiteral("View");
      OfflineQueueSheet* sheet = &sheet_;
      // A null QPointer can't tell "never had an item" from "the item is gone", so the first case
      // is remembered apart. Without an item the sheet still opens; with a destroyed one the tap
      // does nothing.
      const bool hadContext = contextItem != nullptr;
      // Runs later, on the tap, so it captures copies: the state is the one from this run, and the
      // sheet's pointer is taken instead of this, leaving the action independent of the
      // SyncNotices object.
      options.onAction = [sheet, context, hadContext, state] {
        if (hadContext && !context) return;
        sheet->show(context.data(), state);
      };
    }
    AppNotice::show(context.data(), n.message, options);
  }
}

}  // namespace vel
