#include "core/scale/scale_service.h"

#include <QCoroTask>

namespace vel {

ScaleService& ScaleService::instance() {
  static ScaleService service;
  return service;
}

QCoro::Task<void> ScaleService::init() { co_return; }

}  // namespace vel
