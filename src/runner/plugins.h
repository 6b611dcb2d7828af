#pragma once
// The native plugins the program registers on the engine, each on the
// registrar the engine gives for its fixed name, in a fixed order.
#include <array>

struct VelEngine;
struct VelPluginRegistrar;

struct NativePlugin {
  const char* name;
  void (*registerWith)(VelPluginRegistrar* registrar);
};

const std::array<NativePlugin, 10>& nativePlugins();

// A registrar the engine cannot give is skipped, and said on standard error.
void registerPlugins(VelEngine* engine);
