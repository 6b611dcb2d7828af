#pragma once
// The till's main window on Windows: a Win32Window that makes the engine and
// its view, embeds the view's window as its child, lets the engine see every
// top-level message first, registers the native plugins and shows itself at
// the engine's first frame.
#include "engine_project.h"
#include "win32_window.h"

struct VelViewController;

class HostWindow : public Win32Window {
 public:
  explicit HostWindow(EngineProject project);
  ~HostWindow() override;

 protected:
  LRESULT handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  bool onCreated() override;
  void onDestroying() override;

 private:
  static void onFirstFrame(void* self);
  void destroyController();

  EngineProject project_;
  VelViewController* viewController_ = nullptr;
};
