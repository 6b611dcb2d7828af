#include "features/sounds/pos_sound_service.h"

#include <QCoroTask>

namespace vel {

PosSoundService& PosSoundService::instance() {
  static PosSoundService service;
  return service;
}

QCoro::Task<void> PosSoundService::init() { co_return; }

}  // namespace vel
