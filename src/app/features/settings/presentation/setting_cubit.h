#pragma once
// The settings state holder; one of the two app-wide holders created at
// start. Small form: it reads the saved notifications setting at
// construction; loading the store's data arrives with the settings screen.
#include "core/state/cubit.h"

namespace vel {

struct SettingState {
  bool notificationsEnabled = true;
  bool operator==(const SettingState&) const = default;
};

class SettingCubit : public Cubit<SettingState> {
  Q_OBJECT
  Q_PROPERTY(bool notificationsEnabled READ notificationsEnabled NOTIFY stateChanged)

 public:
  explicit SettingCubit(QObject* parent = nullptr);
  bool notificationsEnabled() const { return state().notificationsEnabled; }

  // Loads the store's data for the cached token; nothing without a token.
  // Small form: it asks nothing of the back end yet.
  void getMyStoreData(bool force = false);
  int storeDataRequestsForTesting() const { return requests_; }

 private:
  int requests_ = 0;
};

}  // namespace vel
