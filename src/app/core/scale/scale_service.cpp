#include "core/scale/scale_service.h"

#include <QCoroTask>

namespace vel {

QCoro::Task<void> ScaleService::init() { co_return; }

}  // namespace vel
