#pragma once
// The store's order types.
// Small form: constructed as the locator and the root view construct it; the
// operations arrive with the feature that owns it.

namespace vel {

class OrderTypesV2Repo {
 public:
  virtual ~OrderTypesV2Repo() = default;
};

}  // namespace vel
