#pragma once
// The window the till is drawn in: the engine's view, unless a test set
// another one. Dialogs and sheets open above it.
class QQmlEngine;
class QQuickWindow;

namespace vel {

QQuickWindow* appWindow();
// The QML engine that drew the app window (its view's, else the first
// content item's); null without one.
QQmlEngine* appWindowEngine();
void setAppWindow(QQuickWindow* window);

}  // namespace vel
