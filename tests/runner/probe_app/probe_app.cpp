// Loaded by velmora_pos in place of the app. Its first argument names a file
// where it writes, as JSON, what it saw: the arguments, whether the window was
// hidden until the first frame, and the window's title, size and pixels.
// Then it closes the window, which must end the program with exit code 0.
// With "--wait-to-be-raised" as its second argument it minimises the window
// instead, prints "ready" on its standard output, and closes the window once
// something brings it back, noting "raised" in the report.
#include "velmora_engine.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

extern "C" VEL_APP_EXPORT int velmora_app_main(VelAppContext* context, int argc, const char** argv) {
  auto* view = static_cast<QQuickView*>(context->view);
  QJsonArray args;
  for (int i = 0; i < argc; ++i) args.append(QString::fromUtf8(argv[i]));
  const QString reportPath = argc > 0 ? QString::fromUtf8(argv[0]) : QString();

  auto* component = new QQmlComponent(view->engine(), view);
  component->setData(
      "import QtQuick\n"
      "Rectangle { color: '#123456'\n"
      "  Rectangle { x: 20; y: 20; width: 100; height: 60; color: '#fedcba' } }",
      QUrl());
  auto* item = qobject_cast<QQuickItem*>(component->create());
  if (!item) return 1;
  view->setContent(QUrl(), component, item);

  const bool waitToBeRaised = argc > 1 && QByteArray(argv[1]) == "--wait-to-be-raised";
  auto* state = new QJsonObject{{"args", args}, {"visibleAtEntry", view->isVisible()}};
  auto writeReport = [state, reportPath] {
    QFile out(reportPath);
    if (out.open(QIODevice::WriteOnly)) out.write(QJsonDocument(*state).toJson());
  };
  QObject::connect(view, &QWindow::windowStateChanged, view, [view, state, writeReport](Qt::WindowState s) {
    if (!state->value("minimised").toBool() || s == Qt::WindowMinimized) return;
    state->insert("raised", true);
    writeReport();
    QTimer::singleShot(0, view, [view] { view->close(); });
  });
  QObject::connect(view, &QQuickWindow::frameSwapped, view, [view, state, writeReport, waitToBeRaised] {
    if (!view->isVisible() || state->contains("title")) return;
    const QImage image = view->grabWindow();
    state->insert("title", view->title());
    state->insert("width", view->width());
    state->insert("height", view->height());
    state->insert("background", QColor(image.pixel(5, 5)).name());
    state->insert("box", QColor(image.pixel(60, 40)).name());
    writeReport();
    if (!waitToBeRaised) {
      QTimer::singleShot(0, view, [view] { view->close(); });
      return;
    }
    view->setWindowStates(Qt::WindowMinimized);
    state->insert("minimised", view->windowStates().testFlag(Qt::WindowMinimized));
    std::printf("ready\n");
    std::fflush(stdout);
  }, Qt::QueuedConnection);
  return 0;
}
