// velmora_pos on platforms other than Windows: the engine's window is the
// main window. Exit code 0 after the window is closed, 1 when the engine or
// its view cannot be made.
#include "engine_project.h"
#include "host_window.h"

int main(int argc, char** argv) {
  EngineProject project = EngineProject::forDataFolder("data");
  project.entryArguments = commandLineArguments(argc, argv);

  HostWindow window(project);
  if (!window.createWindow("فيلمورا كاشير", 10, 10, 1280, 720)) return 1;
  return window.runMessageLoop();
}
