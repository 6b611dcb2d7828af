#pragma once
// The offline queue as the till runs it: the sales kept on this device
// until the back end takes them (in the application data folder, so a new
// root over it finds them again), their batch upload over the core's
// helper, the queue's holder, the unsynced strip (QML: UnsyncedQueue), the
// queue sheet (QML: OfflineQueue) and the pending strip (QML: PendingSync),
// the manager gate of discards and assignments over the settings' manager
// unlock, the sign-out guard with its QML dialogs, and the link and
// reachability the holder follows. Started with the root view (the
// preferences open).
#include <QtCore/QMetaObject>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/modules/card_terminal_module.h"
#include "app_root/modules/settings_module.h"
#include "app_root/till_core.h"
#include "features/offline_sync/presentation/offline_queue_sheet.h"
#include "features/offline_sync/presentation/pending_sync_strip.h"
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ConnectivitySource;
class OfflineOrderStore;
class OfflineQueueManagerGate;
class OfflineSyncCubit;
class UnsyncedSignOutGuard;

class OfflineSyncModule final : public TillModule {
 public:
  // The card approvals an uploaded sale's back-end id is bound to, and the
  // manager unlock the queue's discards and assignments ask.
  OfflineSyncModule(TillCore& core, CardTerminalModule& cards, SettingsModule& settings);
  ~OfflineSyncModule() override;

  // Once: the holder's start and the platform's link events.
  void rootViewMade() override;
  void listSeams(RootSeams& out) const override;

  std::shared_ptr<OfflineOrderStore> store() const { return store_; }
  OfflineSyncCubit& cubit() { return *cubit_; }
  UnsyncedQueueStripModel& strip() { return *strip_; }
  OfflineQueueSheetModel& sheet() { return *sheet_; }
  PendingSyncStripModel& pendingStrip() { return *pending_; }
  OfflineQueueManagerGate& gate();
  std::shared_ptr<UnsyncedSignOutGuard> guard() const { return guard_; }
  // The sales the queue still holds (the sign-out banner's count).
  QCoro::Task<int> keptOrderCount();

  // The main screen's delayed start, and a sale saved offline.
  void onSessionStarted();
  void reload();

 private:
  struct Parts;
  std::shared_ptr<OfflineOrderStore> store_;
  std::unique_ptr<Parts> parts_;
  std::unique_ptr<OfflineSyncCubit> cubit_;
  std::unique_ptr<OfflineQueueSheetModel> sheet_;
  std::unique_ptr<PendingSyncStripModel> pending_;
  std::unique_ptr<UnsyncedQueueStripModel> strip_;
  std::shared_ptr<UnsyncedSignOutGuard> guard_;
  std::unique_ptr<ConnectivitySource> link_;
  QMetaObject::Connection reachability_;
  bool started_ = false;
};

// The unsynced strip the main screen shows.
struct UnsyncedQueueForeign {
  Q_GADGET
  QML_FOREIGN(vel::UnsyncedQueueStripModel)
  QML_NAMED_ELEMENT(UnsyncedQueue)
  QML_SINGLETON
 public:
  static UnsyncedQueueStripModel* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<UnsyncedQueueStripModel>(engine);
  }
};

// The offline queue sheet.
struct OfflineQueueForeign {
  Q_GADGET
  QML_FOREIGN(vel::OfflineQueueSheetModel)
  QML_NAMED_ELEMENT(OfflineQueue)
  QML_SINGLETON
 public:
  static OfflineQueueSheetModel* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<OfflineQueueSheetModel>(engine);
  }
};

// The pending strip the orders screen shows above its status chips.
struct PendingSyncForeign {
  Q_GADGET
  QML_FOREIGN(vel::PendingSyncStripModel)
  QML_NAMED_ELEMENT(PendingSync)
  QML_SINGLETON
 public:
  static PendingSyncStripModel* create(QQmlEngine* engine, QJSEngine*)
  {
    return servedToQml<PendingSyncStripModel>(engine);
  }
};

}  // namespace vel
