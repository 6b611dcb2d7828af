/*
 * Defines the logging category behind the model readers' warnings.
 */
#include "core/models/model_fields.h"

namespace vel {

Q_LOGGING_CATEGORY(lcModel, "vel.model")

}  // namespace vel
