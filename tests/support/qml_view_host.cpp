/*
 * Sets up the view, creates the root from text in its engine, then shows it and waits; a failure
 * on the way destroys the view and yields null.
 */
#include "qml_view_host.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

namespace vtest {

std::unique_ptr<QQuickView> showQml(const QByteArray& qml, const QmlViewOptions& options, QString* why)
{
  const auto fail = [why](const QString& reason) {
    if (why) *why = reason;
    return std::unique_ptr<QQuickView>();
  };
  auto view = std::make_unique<QQuickView>();
  view->engine()->addImportPath(QStringLiteral("qrc:/"));
  if (options.sizeRootToView) view->setResizeMode(QQuickView::SizeRootObjectToView);
  view->resize(options.size);
  if (options.beforeCreate) options.beforeCreate(*view);
  // The view is the component's parent, so an early return frees both; the error text is copied
  // into `why` before that happens.
  auto* component = new QQmlComponent(view->engine(), view.get());
  component->setData(qml, options.baseUrl);
  auto* item = qobject_cast<QQuickItem*>(component->create());
  if (!item) return fail(component->errorString());
  view->setContent(QUrl(), component, item);
  view->show();
  if (!QTest::qWaitForWindowExposed(view.get())) return fail(QStringLiteral("the window was never exposed"));
  return view;
}

}  // namespace vtest
