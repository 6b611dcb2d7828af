/*
 * Resolves the window that pop-ups open above, and its QML engine, from one overridable pointer
 * with the engine context's view as the fallback.
 */
#include "core/ui/app_window.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>

#include "core/platform/engine_context.h"
#include "velmora_engine.h"

namespace vel {

namespace {
// QPointer turns null when the window is destroyed, so a deleted override falls back to the
// context's view instead of dangling.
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

QQmlEngine* appWindowEngine() {
  QQuickWindow* window = appWindow();
  if (!window) return nullptr;
  if (auto* view = qobject_cast<QQuickView*>(window)) return view->engine();
  for (QQuickItem* child : window->contentItem()->childItems())
    if (QQmlEngine* engine = qmlEngine(child)) return engine;
  return nullptr;
}

}  // namespace vel
