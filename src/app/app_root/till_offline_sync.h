#pragma once
// The offline queue's holder as the till runs it: the batch upload over the
// root's helper, the holder itself, the unsynced strip (QML: UnsyncedQueue),
// the sign-out guard with its QML dialogs, and the link and reachability the
// holder follows. Made once by the composition root over its offline queue
// and risk event queue; started with the root view (the preferences open).
#include <QtCore/QMetaObject>

#include <memory>

namespace vel {

class CacheHelper;
class CardPaymentController;
class HttpHelper;
class LanHub;
class NetStatus;
class OfflineOrderStore;
class OfflineSyncCubit;
class RiskEventQueue;
class UnsyncedQueueStripModel;
class UnsyncedSignOutGuard;
class ConnectivitySource;

class TillOfflineSync {
 public:
  // `http`, `prefs`, `risk`, `net`, `cards` and `hub` outlive the holder;
  // an uploaded sale's back-end id reaches `cards` and `hub`.
  TillOfflineSync(HttpHelper& http, CacheHelper& prefs, std::shared_ptr<OfflineOrderStore> store,
                  RiskEventQueue& risk, NetStatus& net, CardPaymentController& cards, LanHub& hub);
  ~TillOfflineSync();
  TillOfflineSync(const TillOfflineSync&) = delete;
  TillOfflineSync& operator=(const TillOfflineSync&) = delete;

  // Once: the holder's start and the platform's link events.
  void start();

  OfflineSyncCubit& cubit() { return *cubit_; }
  UnsyncedQueueStripModel& strip() { return *strip_; }
  std::shared_ptr<UnsyncedSignOutGuard> guard() const { return guard_; }

  // The main screen's delayed start, and a sale saved offline.
  void onSessionStarted();
  void reload();

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<OfflineSyncCubit> cubit_;
  std::unique_ptr<UnsyncedQueueStripModel> strip_;
  std::shared_ptr<UnsyncedSignOutGuard> guard_;
  std::unique_ptr<ConnectivitySource> link_;
  QMetaObject::Connection reachability_;
  bool started_ = false;
};

}  // namespace vel
