#include "core/widgets/dialogs/window_dialog.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include <memory>

#include "core/async/async_notifier.h"

namespace vel {

void WindowDialogReply::take(const QVariant& value)
{
  if (answered_) return;
  answered_ = true;
  value_ = value;
  emit done();
}

QCoro::Task<std::optional<QVariant>> runWindowDialog(QPointer<QQuickItem> context, QByteArray type,
                                                     QVariantMap properties, QPointer<QObject> model)
{
  QQuickWindow* window = context ? context->window() : nullptr;
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  if (!window || !engine) co_return std::nullopt;
  QQmlComponent component(engine);
  component.setData("import Velmora\n" + type + " {}", QUrl());
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) {
    qWarning("POS dialog %s: %s", type.constData(), qPrintable(component.errorString()));
    co_return std::nullopt;
  }
  auto reply = std::make_unique<WindowDialogReply>();
  AsyncNotifier done;
  QObject::connect(reply.get(), &WindowDialogReply::done, &done, &AsyncNotifier::fired);
  // A view that goes away without answering answers none.
  QObject::connect(view, &QObject::destroyed, reply.get(), [r = reply.get()] { r->take(QVariant()); });
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("reply", QVariant::fromValue(static_cast<QObject*>(reply.get())));
  if (model) view->setProperty("model", QVariant::fromValue(model.data()));
  for (auto it = properties.begin(); it != properties.end(); ++it) view->setProperty(it.key().toUtf8(), it.value());
  component.completeCreate();
  QPointer<QObject> guard(view);
  QMetaObject::invokeMethod(view, "open");
  if (!reply->answered()) co_await qCoro(&done, &AsyncNotifier::fired);
  if (guard) {
    QObject::disconnect(guard, nullptr, reply.get(), nullptr);
    guard->deleteLater();
  }
  const QVariant value = reply->value();
  if (!value.isValid() || value.isNull()) co_return std::nullopt;
  co_return std::optional<QVariant>(value);
}

}  // namespace vel
