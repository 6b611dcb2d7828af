#pragma once
// The one way a test shows QML: a QQuickView that imports the app's modules
// ("qrc:/"), makes its root from text (sized to the view, unless asked
// otherwise) and waits until the window is exposed.
//
//   QString why;
//   view = vtest::showQml("import Velmora\nStockScreen {}", {.size = {1000, 700}}, &why);
//   ASSERT_TRUE(view) << why.toStdString();
#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>

class QQuickView;

namespace vtest {

struct QmlViewOptions {
  QSize size{1000, 800};
  // Where names in the text resolve (a test folder's own QML files); none:
  // only the modules.
  QUrl baseUrl;
  // Runs on the new view before its root is made (a window the code under
  // test must know, a context property).
  std::function<void(QQuickView&)> beforeCreate;
  // False: the view takes the root's own size.
  bool sizeRootToView = true;
};

// The view showing `qml`, or null with the reason in `why` (the component's
// errors, or a window that never showed).
std::unique_ptr<QQuickView> showQml(const QByteArray& qml, const QmlViewOptions& options = {}, QString* why = nullptr);

}  // namespace vtest
