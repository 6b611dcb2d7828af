// velmora_pos on platforms other than Windows: the engine's window is the
// main window. Exit code 0 after the window is closed, 1 when the engine or
// its view cannot be made, and 0 at once when the user's till already runs
// (it comes to the front instead).
#include "engine_project.h"
#include "host_window.h"
#include "single_instance.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
  // One heap for every thread, set before any thread starts. The menu and
  // the code index are read on workers, and what a worker keeps sat in its
  // own arena between the freed pieces of the trees it read: a small-store
  // menu of 5,000 products held about 1.3 kB of such free heap per product,
  // which neither the UI thread could reuse nor malloc_trim give back. The
  // till has two cores, so the threads seldom wait on the one lock.
  mallopt(M_ARENA_MAX, 1);
#endif
  EngineProject project = EngineProject::forDataFolder("data");
  project.entryArguments = commandLineArguments(argc, argv);

  std::unique_ptr<SingleInstance> instance;
  if (opensTheTill(project.entryArguments)) {
    instance = SingleInstance::forThisUser();
    if (instance && !instance->claim()) return 0;
  }

  HostWindow window(project);
  if (!window.createWindow("فيلمورا كاشير", 10, 10, 1280, 720)) return 1;
  if (instance) instance->listen([&window] { window.raise(); });
  return window.runMessageLoop();
}
