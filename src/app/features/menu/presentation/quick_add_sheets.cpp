/*
 * Shows the two sheets as QML popups and turns their end into a bool. Each public function creates
 * a model, passes it to quickAddSheetRun and deletes it after the wait. quickAddSheetRun builds
 * the view by its type name, opens it and sleeps until it finishes or is destroyed. The models
 * have no QObject parent, so these functions must delete them on every outcome, also when no view
 * could be opened.
 */
#include "features/menu/presentation/quick_add_sheets.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "features/menu/presentation/quick_add_sheet_model.h"
#include "features/menu/presentation/starter_menu_sheet_model.h"

namespace vel {
namespace {

// Shows `type` over the window with `model` and waits for the popup's
// `finished`; false when it closed otherwise or could not open.
QCoro::Task<bool> quickAddSheetRun(QPointer<QQuickItem> context, QByteArray type, QPointer<QObject> model)
{
  QQuickWindow* window = context ? context->window() : nullptr;
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  if (!window || !engine || !model) co_return false;
  QQmlComponent component(engine);
  component.setData("import Velmora\n" + type + " {}", QUrl());
  // Creation is split in two so that parent and model are set before completeCreate() finishes the
  // bindings.
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) {
    qWarning("POS quick add sheet: %s", qPrintable(component.errorString()));
    co_return false;
  }
  auto result = std::make_shared<std::optional<bool>>();
  AsyncNotifier done;
  // The view's type is known only to QML, hence the connection by name. The signal's argument is
  // dropped; the answer is read from the "result" property below.
  QObject::connect(view, SIGNAL(finished(QVariant)), &done, SIGNAL(fired()));
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("model", QVariant::fromValue(model.data()));
  component.completeCreate();
  QPointer<QObject> guard(view);
  // A view destroyed without finishing must also end the wait; the answer then stays false.
  QObject::connect(view, &QObject::destroyed, &done, &AsyncNotifier::fired);
  QMetaObject::invokeMethod(view, "open");
  // The popup may finish or vanish inside open(). Its signal would then have passed already, and
  // waiting for it would never end.
  if (guard && !guard->property("done").toBool()) co_await qCoro(&done, &AsyncNotifier::fired);
  bool answer = false;
  if (guard) {
    answer = guard->property("result").toBool();
    QObject::disconnect(guard, nullptr, &done, nullptr);
    guard->deleteLater();
  }
  co_return answer;
}

}  // namespace

QCoro::Task<bool> QuickAddSheets::showQuickAdd(QPointer<QQuickItem> context, QuickAddPorts* till)
{
  if (!till || !context) co_return false;
  auto* model = new QuickAddSheetModel(*till, context);
  QPointer<QObject> held(model);
  const bool saved = co_await quickAddSheetRun(context, "QuickAddProductSheet", held);
  // A save still on its way finds the model gone and drops its result.
  if (held) held->deleteLater();
  co_return saved;
}

QCoro::Task<bool> QuickAddSheets::showStarterMenu(QPointer<QQuickItem> context, QuickAddPorts* till)
{
  if (!till || !context) co_return false;
  auto* model = new StarterMenuSheetModel(*till, context);
  QPointer<QObject> held(model);
  // Called before the view is built, so whatever it sets at once is there when the sheet first
  // reads the model.
  model->load();
  const bool loaded = co_await quickAddSheetRun(context, "StarterMenuSheet", held);
  if (held) held->deleteLater();
  co_return loaded;
}

}  // namespace vel
