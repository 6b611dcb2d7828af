// velmora_pos on Windows: a GUI program whose one window hosts the engine and
// the app. Exit code 0 after the window is closed (or at once when the
// user's till already runs), 1 when the window or the engine cannot be made.
#include <windows.h>

#include <cstdio>
#include <objbase.h>

#include "engine_project.h"
#include "win32_entry.h"
#include "win32_host_window.h"

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) openDebugConsole();

  const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (!com) std::fprintf(stderr, "velmora_pos: COM could not be initialised; printing and sound may fail\n");

  EngineProject project = EngineProject::forDataFolder("data");
  project.entryArguments = commandLineArguments();
  if (opensTheTill(project.entryArguments) && raiseRunningTill()) return 0;

  HostWindow window(project);
  if (!window.createWindow(L"فيلمورا كاشير", WindowPoint{10, 10}, WindowSize{1280, 720})) return 1;
  window.setExitOnClose(true);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  if (com) CoUninitialize();
  return 0;
}
