#pragma once
// After every finished upload run of the offline queue, at most three short
// notices: how many orders went up (and the numbers the back end gave the
// offline slips), that the back end could not be reached (once per stretch
// of failed runs), and how many were refused, with a button that shows the
// queue. Chosen and worded as plain values (`choose`), shown by `announce`.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/widgets/notices/app_notice.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"

class QQuickItem;

namespace vel {

class OfflineQueueSheet;

struct SyncNotice {
  NoticeKind kind = NoticeKind::info;
  QString message;
  std::optional<QString> detail;
  bool opensQueue = false;  // the "View" action
  bool operator==(const SyncNotice&) const = default;
};

class SyncNotices {
 public:
  explicit SyncNotices(OfflineQueueSheet& sheet) : sheet_(sheet) {}

  // The notices for a finished run, in the order shown; moves the
  // cannot-reach latch.
  std::vector<SyncNotice> choose(const SyncOutcome& outcome, const OfflineSyncState& state, bool arabic);
  void announce(QQuickItem* context, const SyncOutcome& outcome, const OfflineSyncState& state);

  static QString ordersEn(int count);
  static QString ordersAr(int count);
  // Between U+2066 and U+2069, so a number keeps its direction in Arabic.
  static QString ltr(const QString& text);
  static std::optional<QString> numbersLine(const SyncOutcome& outcome, bool arabic);

  bool offlineNoticeShown() const { return offlineNoticeShown_; }

 private:
  OfflineQueueSheet& sheet_;
  bool offlineNoticeShown_ = false;
};

}  // namespace vel
