#pragma once
// Personal performance figures.
// Small form: constructed as the locator and the root view construct it; the
// operations arrive with the feature that owns it.

namespace vel {

class PerformanceRepo {
 public:
  virtual ~PerformanceRepo() = default;
};

}  // namespace vel
