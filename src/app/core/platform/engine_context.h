#pragma once
// What the engine host hands the app library. The entry routine itself is
// the exported C function velmora_app_main (app_root/app_main.cpp, see
// velmora_engine.h), which records it here; the rest of the app and tests
// read it from here.
#include <QtCore/QStringList>

struct VelAppContext;

namespace vel {

// The arguments the engine started the app with, in order (no program name).
QStringList entryArguments();
// Recorded by the entry routine.
void setEntryArguments(const QStringList& arguments);

// The engine that hosts the app, or null when none does (unit tests that link
// the app library alone). Valid until the engine shuts the app down.
VelAppContext* engineContext();

// Lets a test stand in for the engine; pass null to detach again.
void setEngineContext(VelAppContext* context);

}  // namespace vel
