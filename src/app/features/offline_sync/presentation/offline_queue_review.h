#pragma once
// The review of store-less ("quarantined") queued sales: sales queued
// before a store switch are never uploaded until the cashier books them to
// the signed-in store, after two confirmations and, for paid ones, a
// manager's PIN (the queue's manager gate).
#include <QtCore/QPointer>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class OfflineQueueManagerGate;
class OfflineSyncCubit;
class VoDialogPresenter;

class OfflineQueueReview {
 public:
  // All outlive the review.
  OfflineQueueReview(OfflineSyncCubit& cubit, OfflineQueueManagerGate& gate, VoDialogPresenter& dialogs);

  // The review banner's tap; stops silently after any refusal or once the
  // banner is no longer on screen.
  QCoro::Task<void> confirmAssign(QPointer<QQuickItem> banner);

 private:
  QPointer<OfflineSyncCubit> cubit_;
  OfflineQueueManagerGate& gate_;
  QPointer<VoDialogPresenter> dialogs_;
};

}  // namespace vel
