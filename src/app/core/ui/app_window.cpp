#include "core/ui/app_window.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>

#include "core/platform/engine_context.h"
#include "velmora_engine.h"

namespace vel {

namespace {
QPointer<QQuickWindow>& chosenWindow() {
  static QPointer<QQuickWindow> window;
  return window;
}
}  // namespace

QQuickWindow* appWindow() {
  if (chosenWindow()) return chosenWindow();
  if (VelAppContext* ctx = engineContext()) return static_cast<QQuickView*>(ctx->view);
  return nullptr;
}

void setAppWindow(QQuickWindow* window) { chosenWindow() = window; }

}  // namespace vel
