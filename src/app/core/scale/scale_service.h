#pragma once
// Weighing scales. Small form: init completes at once and connects nothing;
// the scale configuration arrives with the scale service.
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ScaleService {
 public:
  static ScaleService& instance();
  QCoro::Task<void> init();

 private:
  ScaleService() = default;
};

}  // namespace vel
