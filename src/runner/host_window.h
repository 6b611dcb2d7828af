#pragma once
// The program's main window on platforms where the engine's own window is the
// top-level window: it makes the engine and its view from the project and
// shows the window once the engine has drawn its first frame.
#include "engine_project.h"

#include <string>

struct VelViewController;
class QWindow;

class HostWindow {
 public:
  explicit HostWindow(EngineProject project);
  ~HostWindow();
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // Origin and size in logical pixels. False when the engine or its view
  // cannot be made; nothing is shown then.
  bool createWindow(const std::string& title, int x, int y, int width, int height);

  // Runs the event loop until the window is closed; returns the exit code.
  int runMessageLoop();

  // Brings the window to the front, out of a minimised state.
  void raise();

  QWindow* window() const { return window_; }

 private:
  static void onFirstFrame(void* self);
  void destroyController();

  EngineProject project_;
  VelViewController* viewController_ = nullptr;
  QWindow* window_ = nullptr;
};
