#pragma once
// The till's sounds. Small form: init completes at once; players and the
// sound preferences arrive with the sound service.
namespace QCoro { template <typename T> class Task; }

namespace vel {

class PosSoundService {
 public:
  static PosSoundService& instance();
  QCoro::Task<void> init();

 private:
  PosSoundService() = default;
};

}  // namespace vel
