#include "features/onboarding/presentation/training_strip_actions.h"

#include "core/session/training_mode.h"
#include "features/onboarding/domain/setup_checklist.h"

namespace vel {

void TrainingStripActions::turnOff() {
  // The mode takes the value at once; the checklist redraws after it.
  TrainingMode::set(false);
  SetupChecklist::raise();
}

}  // namespace vel
