#pragma once
// The shift at the till. It will own the shift guard and the shift client;
// until they come it owns nothing and lists no seam.
#include "app_root/till_core.h"

namespace vel {

class ShiftModule final : public TillModule {
 public:
  explicit ShiftModule(TillCore& core);
  ~ShiftModule() override;

  void listSeams(RootSeams& out) const override;
};

}  // namespace vel
