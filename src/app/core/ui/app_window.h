#pragma once
// The window the till is drawn in: the engine's view, unless a test set
// another one. Dialogs and sheets open above it.
class QQuickWindow;

namespace vel {

QQuickWindow* appWindow();
void setAppWindow(QQuickWindow* window);

}  // namespace vel
