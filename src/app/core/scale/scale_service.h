#pragma once
// Weighing scales. Small form: init completes at once and connects nothing;
// the scale configuration arrives with the scale service. The composition
// root owns the till's one and starts it with the start-up.
namespace QCoro { template <typename T> class Task; }

namespace vel {

class ScaleService {
 public:
  QCoro::Task<void> init();
};

}  // namespace vel
