#pragma once
// The system's alert permission the setup checklist asks for, through the
// push messaging service.
#include "app_root/till_core.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class NotificationsModule final : public TillModule {
 public:
  explicit NotificationsModule(TillCore& core);
  ~NotificationsModule() override;

  QCoro::Task<bool> permissionGranted();
  QCoro::Task<void> requestPermission();
};

}  // namespace vel
