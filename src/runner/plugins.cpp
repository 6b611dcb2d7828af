#include "plugins.h"

#include "velmora_engine.h"

#include <cstdio>

namespace {

// Each of these kinds is served inside the app, through Qt, on the platforms
// this program is built for: its registration takes the registrar and adds
// no channel of its own.
void servedInProcess(VelPluginRegistrar* registrar) { (void)registrar; }

}  // namespace

const std::array<NativePlugin, 10>& nativePlugins() {
  static const std::array<NativePlugin, 10> plugins{{
      {"AudioPlaybackPlugin", servedInProcess},
      {"ConnectivityStatusPlugin", servedInProcess},
      {"FirebaseAppPlugin", servedInProcess},
      {"SerialPortPlugin", servedInProcess},
      {"ServiceDiscoveryPlugin", servedInProcess},
      {"PermissionsPlugin", servedInProcess},
      {"BluetoothPrinterPlugin", servedInProcess},
      {"PdfPrintingPlugin", servedInProcess},
      {"CredentialAutofillPlugin", servedInProcess},
      {"UrlLauncherPlugin", servedInProcess},
  }};
  return plugins;
}

void registerPlugins(VelEngine* engine) {
  for (const NativePlugin& plugin : nativePlugins()) {
    VelPluginRegistrar* registrar = VelEngineGetPluginRegistrar(engine, plugin.name);
    if (!registrar) {
      std::fprintf(stderr, "velmora_pos: the engine gave no registrar for %s; skipped\n", plugin.name);
      continue;
    }
    plugin.registerWith(registrar);
  }
}
