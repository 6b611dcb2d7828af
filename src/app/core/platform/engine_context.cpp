/*
 * Keeps the start arguments and the host's context pointer in function-local statics, built on
 * first use, so a setter may run even during static initialisation; the context is borrowed, not
 * owned.
 */
#include "core/platform/engine_context.h"

namespace vel {
namespace {

QStringList& storedEntryArguments() {
  static QStringList args;
  return args;
}

VelAppContext*& storedEngineContext() {
  static VelAppContext* context = nullptr;
  return context;
}

}  // namespace

QStringList entryArguments() { return storedEntryArguments(); }
void setEntryArguments(const QStringList& arguments) { storedEntryArguments() = arguments; }
VelAppContext* engineContext() { return storedEngineContext(); }
void setEngineContext(VelAppContext* context) { storedEngineContext() = context; }

}  // namespace vel
