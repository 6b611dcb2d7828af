#pragma once
// Zones and tables.
// Small form: constructed as the locator and the root view construct it; the
// operations arrive with the feature that owns it.

namespace vel {

class TablesRepo {
 public:
  virtual ~TablesRepo() = default;
};

}  // namespace vel
