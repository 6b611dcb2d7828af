#pragma once
// Push messages. Small form: no push-messaging service is available here, so
// initialising and registering complete at once and register nothing.
namespace QCoro { template <typename T> class Task; }

namespace vel {

class FcmService {
 public:
  static QCoro::Task<void> init();
  static QCoro::Task<void> registerTokenWithBackend();
  // The till's own online-order alerts need no permission from a desktop
  // system: granted, and asking completes at once.
  static QCoro::Task<bool> isPermissionGranted();
  static QCoro::Task<bool> requestFromPrePrompt();
};

}  // namespace vel
