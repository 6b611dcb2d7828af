#pragma once
// Whether signing out may go on while operations exist only on this device.
// With nothing unsynced: yes at once. Online with something waiting, it
// uploads first; what is still waiting asks the cashier to sync or go back.
// Only the store owner may sign out anyway, after typing the number of
// operations that would be lost; that is recorded as a risk event and
// pushed up before the session goes.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class OfflineQueueSheet;
class OfflineSyncCubit;
class RiskEventQueue;

class UnsyncedSignOutGuard {
 public:
  virtual ~UnsyncedSignOutGuard() = default;
  virtual QCoro::Task<bool> allowSignOut(QQuickItem* context) = 0;
};

struct UnsyncedGuardAsk {
  QString title;
  QString message;
  bool ownerMayForce = false;
  bool arabic = false;
  bool operator==(const UnsyncedGuardAsk&) const = default;
};

// The guard's dialogs and the signed-in user's role; the till's are QML
// dialogs over the app window and the cached user.
class UnsyncedGuardPorts {
 public:
  virtual ~UnsyncedGuardPorts() = default;
  virtual bool signedInIsOwner() = 0;
  // "sync", "force" (owner only) or none (back, outside, close).
  virtual QCoro::Task<std::optional<QString>> askUnsynced(QQuickItem* context, UnsyncedGuardAsk ask) = 0;
  // True once the typed count matched and "Sign out" was pressed.
  virtual QCoro::Task<bool> confirmTypedLoss(QQuickItem* context, int count, bool arabic) = 0;
};

class OfflineSignOutGuard final : public UnsyncedSignOutGuard {
 public:
  static constexpr int kListedOrderIds = 50;

  // The cubit, the risk queue and the sheet are the root's; the guard does
  // without whichever is gone.
  OfflineSignOutGuard(OfflineSyncCubit* cubit, RiskEventQueue* risk, OfflineQueueSheet& sheet,
                      UnsyncedGuardPorts& ports);
  QCoro::Task<bool> allowSignOut(QQuickItem* context) override;

 private:
  QPointer<OfflineSyncCubit> cubit_;
  QPointer<RiskEventQueue> risk_;
  OfflineQueueSheet& sheet_;
  UnsyncedGuardPorts& ports_;
};

}  // namespace vel
