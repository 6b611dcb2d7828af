#pragma once
// The sign-out guard's dialogs as the till shows them: UnsyncedSignOutDialog
// over the app window, and the owner check on the cached signed-in user.
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"

namespace vel {

class CacheHelper;

class QmlUnsyncedGuardPorts final : public UnsyncedGuardPorts {
 public:
  // The signed-in user is the one cached in `prefs`, which outlives the
  // ports.
  explicit QmlUnsyncedGuardPorts(CacheHelper& prefs) : prefs_(prefs) {}

  bool signedInIsOwner() override;
  QCoro::Task<std::optional<QString>> askUnsynced(QQuickItem* context, UnsyncedGuardAsk ask) override;
  QCoro::Task<bool> confirmTypedLoss(QQuickItem* context, int count, bool arabic) override;

 private:
  CacheHelper& prefs_;
};

}  // namespace vel
