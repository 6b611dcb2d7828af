/*
 * Ties the engine's lifetime to the native window. Creation builds the controller, embeds its view
 * and waits for a first frame before showing; messages then pass through the engine before the
 * base class. Teardown can come from the destructor or the base's onDestroying.
 */
#include "win32_host_window.h"

#include "plugins.h"
#include "velmora_engine.h"

#include <vector>

HostWindow::HostWindow(EngineProject project) : project_(std::move(project)) {}

// Needed here: when the base destructor calls destroyWindow, the virtual onDestroying no longer
// reaches this class.
HostWindow::~HostWindow() { destroyController(); }

bool HostWindow::onCreated() {
  if (!Win32Window::onCreated()) return false;

  std::vector<const char*> argv;
  const VelEngineProperties properties = project_.engineProperties(argv);

  const RECT area = clientArea();
  VelViewController* previous = viewController_;
  VelEngine* engine = VelEngineCreate(&properties);
  viewController_ = engine ? VelViewControllerCreate(area.right - area.left, area.bottom - area.top, engine) : nullptr;
  if (previous) VelViewControllerDestroy(previous);
  if (!viewController_ || !VelViewControllerGetEngine(viewController_) || !VelViewControllerGetView(viewController_))
    return false;

  registerPlugins(VelViewControllerGetEngine(viewController_));
  attachContent(static_cast<HWND>(VelViewGetNativeWindow(VelViewControllerGetView(viewController_))));
  // Set before the redraw is forced, so the frame that follows finds the callback.
  VelEngineSetNextFrameCallback(VelViewControllerGetEngine(viewController_), &HostWindow::onFirstFrame, this);
  VelViewControllerForceRedraw(viewController_);
  return true;
}

void HostWindow::onFirstFrame(void* self) { static_cast<HostWindow*>(self)->showWindow(); }

LRESULT HostWindow::handleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null while CreateWindowExW sends its first messages, and again once teardown has begun.
  if (viewController_) {
    intptr_t result = 0;
    if (VelViewControllerHandleTopLevelWindowProc(viewController_, window, message, wparam, lparam, &result))
      return result;
  }
  if (message == WM_FONTCHANGE && viewController_)
    VelEngineReloadSystemFonts(VelViewControllerGetEngine(viewController_));
  return Win32Window::handleMessage(window, message, wparam, lparam);
}

void HostWindow::onDestroying() { destroyController(); }

void HostWindow::destroyController() {
  if (!viewController_) return;
  VelViewController* controller = viewController_;
  // Cleared first, so messages sent during the destruction skip the engine and a repeated call
  // does nothing.
  viewController_ = nullptr;
  VelViewControllerDestroy(controller);
}
