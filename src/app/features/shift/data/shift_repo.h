#pragma once
// Shift open, close and cash movement requests.
// Small form: constructed as the locator and the root view construct it; the
// operations arrive with the feature that owns it.

namespace vel {

class ShiftRepo {
 public:
  virtual ~ShiftRepo() = default;
};

}  // namespace vel
