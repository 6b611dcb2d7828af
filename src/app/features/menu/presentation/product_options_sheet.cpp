/*
 * Creates the options view from inline QML over a C++ view model, and routes the way it ends into
 * one callback. show() refuses early without an engine, window or product; otherwise the view
 * belongs to the window's content item and the model to the view, so both go together. The model's
 * finished signal and the view's destruction both lead to the same one-shot finisher.
 */
#include "features/menu/presentation/product_options_sheet.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/helpers/cache_helper.h"
#include "core/observability/report_caught.h"
#include "core/vertical/vertical_gate.h"
#include "features/menu/presentation/product_options_sheet_model.h"

namespace vel {

ProductOptionsSetup ProductOptionsSheet::setupFor(const CacheHelper& prefs, const ProductOptionsRequest& request) {
  ProductOptionsSetup setup;
  if (request.product) setup.product = *request.product;
  setup.title = request.title;
  setup.profile = request.profile;
  setup.initial = request.initial;
  setup.liveScaleWeightKg = request.liveScaleWeightKg;
  setup.sizeCharts = VerticalGate::sizeCharts(prefs);
  // The key is derived from the setup's product and title, so both must be filled in before this
  // line.
  const QString key = ProductOptionsState::recentWeightsKeyFor(setup.product, setup.title);
  setup.recentWeightTexts = prefs.getDataStringList(key).value_or(QStringList());
  return setup;
}

void ProductOptionsSheet::show(QQuickItem* context, CacheHelper& prefs, ProductOptionsRequest request, Done done) {
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  QQuickWindow* window = context ? context->window() : nullptr;
  if (!engine || !window || !request.product) {
    done(std::nullopt);
    return;
  }
  auto* model = new ProductOptionsSheetModel(setupFor(prefs, request), request.currencyCode);
  QQmlComponent component(engine);
  component.setData("import Velmora\nProductOptionsSheet {}", QUrl());
  // Creation is split so that the parent and the model are in place before completeCreate()
  // finishes the bindings and runs the completion handlers.
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) {
    qWarning("POS options sheet did not load: %s", qPrintable(component.errorString()));
    delete model;
    done(std::nullopt);
    return;
  }
  // Until here the model has no owner, which is why the failure branch above deletes it by hand.
  model->setParent(view);
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("sheetModel", QVariant::fromValue(static_cast<QObject*>(model)));
  component.completeCreate();

  // Runs once, whichever comes first: a confirm, a dismissal, or the view
  // going with its window.
  auto pending = std::make_shared<Done>(std::move(done));
  auto finish = [pending](std::optional<ProductOptionsResult> result) {
    if (!*pending) return;
    // The callback is moved out and the shared slot cleared before the call, so a second finish,
    // even from inside the callback, finds nothing to run.
    Done call = std::move(*pending);
    *pending = nullptr;
    try {
      call(std::move(result));
    } catch (...) {
      reportCaught(u"options sheet result");
    }
  };
  QPointer<QObject> guard(view);
  // The sheet goes with its window, not with the root that holds the store.
  const QPointer<CacheHelper> store(&prefs);
  QObject::connect(model, &ProductOptionsSheetModel::finished, view, [model, guard, store, finish] {
    const std::optional<ProductOptionsResult> result = model->result();
    if (result && store) {
      if (const std::optional<QStringList> recent = model->state().recentWeightsToStore())
        (void)store->putStringList(model->state().recentWeightsKey(), *recent);
    }
    if (guard) {
      QMetaObject::invokeMethod(guard, "close");
      // Deletion is deferred because this handler runs inside a signal of the model, which the
      // view owns. The later destroyed signal finds the callback already used.
      guard->deleteLater();
    }
    finish(result);
  });
  QObject::connect(view, &QObject::destroyed, [finish] { finish(std::nullopt); });
  QMetaObject::invokeMethod(view, "open");
}

}  // namespace vel
