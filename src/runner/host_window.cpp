#include "host_window.h"

#include "plugins.h"
#include "velmora_engine.h"

#include <QGuiApplication>
#include <QWindow>

HostWindow::HostWindow(EngineProject project) : project_(std::move(project)) {}

HostWindow::~HostWindow() { destroyController(); }

bool HostWindow::createWindow(const std::string& title, int x, int y, int width, int height) {
  destroyController();

  std::vector<const char*> argv;
  const VelEngineProperties properties = project_.engineProperties(argv);

  VelEngine* engine = VelEngineCreate(&properties);
  if (!engine) return false;

  // The engine takes physical pixels; the monitor's DPI is known once the
  // engine has started the GUI.
  const double scale = VelGetDpiForMonitor(nullptr) / 96.0;
  viewController_ = VelViewControllerCreate(static_cast<int>(width * scale), static_cast<int>(height * scale), engine);
  if (!viewController_ || !VelViewControllerGetEngine(viewController_) || !VelViewControllerGetView(viewController_)) {
    destroyController();
    return false;
  }
  registerPlugins(engine);

  window_ = static_cast<QWindow*>(VelViewGetNativeWindow(VelViewControllerGetView(viewController_)));
  window_->setTitle(QString::fromStdString(title));
  window_->setPosition(x, y);
  VelEngineSetNextFrameCallback(engine, &HostWindow::onFirstFrame, this);
  VelViewControllerForceRedraw(viewController_);
  return true;
}

void HostWindow::onFirstFrame(void* self) {
  auto* host = static_cast<HostWindow*>(self);
  if (host->window_) host->window_->show();
}

void HostWindow::raise() {
  // Before its first frame the window is not shown yet, and shows by itself.
  if (!window_ || !window_->isVisible()) return;
  window_->setWindowStates(window_->windowStates() & ~Qt::WindowMinimized);
  window_->show();
  window_->raise();
  window_->requestActivate();
}

int HostWindow::runMessageLoop() {
  // Closing the last window ends the loop; the engine goes with the window.
  QGuiApplication::exec();
  destroyController();
  return 0;
}

void HostWindow::destroyController() {
  window_ = nullptr;
  if (viewController_) {
    VelViewController* c = viewController_;
    viewController_ = nullptr;
    VelViewControllerDestroy(c);
  }
}
