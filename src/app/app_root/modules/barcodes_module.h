#pragma once
// Product codes at the till: the quick add of a scanned code no product
// has, over the root's helper, preference store and reachability monitor.
// The menu's scan pipeline opens it.
#include <memory>

#include "app_root/till_core.h"

namespace vel {

class ScanQuickAddPorts;

class BarcodesModule final : public TillModule {
 public:
  explicit BarcodesModule(TillCore& core);
  ~BarcodesModule() override;

  ScanQuickAddPorts& scanQuickAdd() { return *scanQuickAdd_; }

 private:
  std::unique_ptr<ScanQuickAddPorts> scanQuickAdd_;
};

}  // namespace vel
