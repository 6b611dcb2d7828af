#include "host_window.h"

#include "velmora_engine.h"

// The native plugins register here, each on the registrar the engine gives
// for its registration name, in a fixed order. None is built yet.
void registerPlugins(VelEngine* engine) { (void)engine; }
