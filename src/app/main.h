#pragma once
// The app library's entry, as the engine host sees it. The routine itself is
// the exported C function velmora_app_main (see velmora_engine.h); these are
// its C++ side for the rest of the app and for tests.
#include <QStringList>

struct VelAppContext;

namespace vel {

// The arguments the engine started the app with, in order (no program name).
QStringList entryArguments();

// The engine that hosts the app, or null when none does (unit tests that link
// the app library alone). Valid until the engine shuts the app down.
VelAppContext* engineContext();

// Lets a test stand in for the engine; pass null to detach again.
void setEngineContext(VelAppContext* context);

}  // namespace vel
