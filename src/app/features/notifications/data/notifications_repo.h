#pragma once
// The notifications inbox requests.
// Small form: constructed as the locator and the root view construct it; the
// operations arrive with the feature that owns it.

namespace vel {

class NotificationsRepo {
 public:
  virtual ~NotificationsRepo() = default;
};

}  // namespace vel
