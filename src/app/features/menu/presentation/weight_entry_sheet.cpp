/*
 * Creates the sheet from inline QML over a new WeightEntryModel and hands the model's answer to
 * done, which gets none at once if the sheet cannot be created. The view owns the model, so
 * deleting the view after the answer frees both.
 */
#include "features/menu/presentation/weight_entry_sheet.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace vel {

bool WeightEntrySheet::show(QQuickItem* context, CacheHelper& prefs, WeightSheetInput input, ScaleService* scale,
                            std::function<void(std::optional<Decimal>)> done)
{
  QQuickWindow* window = context ? context->window() : nullptr;
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  if (!window || !engine) {
    done(std::nullopt);
    return false;
  }
  auto* model = new WeightEntryModel(prefs, std::move(input), scale);
  QQmlComponent component(engine);
  component.setData("import Velmora\nWeightEntrySheet {}", QUrl());
  // beginCreate holds back completion until completeCreate, so the parent and sheetModel are in
  // place before the sheet's bindings first run.
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) {
    qWarning("POS weight sheet: %s", qPrintable(component.errorString()));
    delete model;
    done(std::nullopt);
    return false;
  }
  model->setParent(view);
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("sheetModel", QVariant::fromValue(static_cast<QObject*>(model)));
  component.completeCreate();
  QPointer<QObject> guard(view);
  QObject::connect(model, &WeightEntryModel::finished, view, [guard, model, done] {
    // The result is copied before the view goes. deleteLater is needed because this runs inside a
    // signal of the model, which the view owns.
    const std::optional<Decimal> result = model->result();
    if (guard) {
      QMetaObject::invokeMethod(guard, "close");
      guard->deleteLater();
    }
    done(result);
  });
  QMetaObject::invokeMethod(view, "open");
  return true;
}

}  // namespace vel
