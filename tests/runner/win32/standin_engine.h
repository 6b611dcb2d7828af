#pragma once
// What the stand-in engine lets the checks set and read, beside the engine's
// own C interface.
#include "velmora_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

VEL_ENGINE_API void StandinSetDpi(unsigned int dpi);
// The plugin names asked for, in order, separated by commas.
VEL_ENGINE_API const char* StandinPluginNames(void);
VEL_ENGINE_API int StandinFontReloads(void);
// A top-level message the stand-in takes itself, answering kStandinAnswer.
enum { kStandinTakenMessage = 0x8000 + 7, kStandinAnswer = 42 };

#ifdef __cplusplus
}
#endif
