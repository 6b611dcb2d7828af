/*
 * Forwards the press to SetupChecklist::raise; the training mode itself is not touched here.
 */
#include "features/onboarding/presentation/training_strip_actions.h"

#include "features/onboarding/domain/setup_checklist.h"

namespace vel {

void TrainingStripActions::turnOff() {
  SetupChecklist::raise();
}

}  // namespace vel
