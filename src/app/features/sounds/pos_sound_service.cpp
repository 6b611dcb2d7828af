#include "features/sounds/pos_sound_service.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<void> PosSoundService::init() { co_return; }

}  // namespace vel
