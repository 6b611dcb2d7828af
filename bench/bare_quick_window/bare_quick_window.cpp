// The baseline of the launch benchmark: the least a Qt Quick program does to
// show a window, one rectangle, ending at its first frame.
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QQuickView view;
  QQmlComponent component(view.engine());
  component.setData("import QtQuick\nRectangle { color: '#123456' }", QUrl());
  auto* item = qobject_cast<QQuickItem*>(component.create());
  if (!item) return 1;
  view.setContent(QUrl(), &component, item);
  view.resize(1280, 720);
  QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&view] {
    QTimer::singleShot(0, &view, [&view] { view.close(); });
  }, Qt::QueuedConnection);
  view.show();
  return app.exec();
}
