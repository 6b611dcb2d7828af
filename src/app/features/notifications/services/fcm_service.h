#pragma once
// Push messages. Small form: no push-messaging service is available here, so
// initialising and registering complete at once and register nothing.
namespace QCoro { template <typename T> class Task; }

namespace vel {

class FcmService {
 public:
  static QCoro::Task<void> init();
  static QCoro::Task<void> registerTokenWithBackend();
};

}  // namespace vel
