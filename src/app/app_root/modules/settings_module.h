#pragma once
// The settings' manager unlock as the till runs it: the one
// SettingsManagerGate over the till's manager approval prompt and HTTP
// helper, for every guarded action that asks a manager's PIN for a
// permission (the offline queue's discards and assignments among them).
#include <memory>

#include "app_root/till_core.h"

namespace vel {

class SettingsManagerGate;

class SettingsModule final : public TillModule {
 public:
  explicit SettingsModule(TillCore& core);
  ~SettingsModule() override;

  SettingsManagerGate& managerGate() { return *gate_; }

 private:
  std::unique_ptr<SettingsManagerGate> gate_;
};

}  // namespace vel
