#include "features/menu/presentation/scan_dialogs.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"

namespace vel {
namespace {

// Opens `type` over the window with its properties and waits for its reply;
// none when dismissed or when the view went away.
QCoro::Task<std::optional<QVariant>> scanDialogRun(QPointer<QQuickItem> context, QByteArray type,
                                                   QVariantMap properties)
{
  QQuickWindow* window = context ? context->window() : nullptr;
  QQmlEngine* engine = context ? qmlEngine(context) : nullptr;
  if (!window || !engine) co_return std::nullopt;
  QQmlComponent component(engine);
  component.setData("import Velmora\n" + type + " {}", QUrl());
  QObject* view = component.beginCreate(engine->rootContext());
  if (!view) {
    qWarning("POS scan dialog: %s", qPrintable(component.errorString()));
    co_return std::nullopt;
  }
  auto reply = std::make_unique<ScanDialogReply>();
  AsyncNotifier done;
  QObject::connect(reply.get(), &ScanDialogReply::done, &done, &AsyncNotifier::fired);
  QObject::connect(view, &QObject::destroyed, reply.get(), [r = reply.get()] { r->take(QVariant()); });
  view->setParent(window->contentItem());
  view->setProperty("parent", QVariant::fromValue(window->contentItem()));
  view->setProperty("reply", QVariant::fromValue(static_cast<QObject*>(reply.get())));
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

}  // namespace

void ScanDialogReply::take(const QVariant& value)
{
  if (answered_) return;
  answered_ = true;
  value_ = value;
  emit done();
}

QCoro::Task<std::optional<int>> ScanDialogs::confirmQuantity(QPointer<QQuickItem> context, QString name, int proposed)
{
  QVariantMap props{{QStringLiteral("productName"), name}, {QStringLiteral("count"), proposed < 1 ? 1 : proposed}};
  const std::optional<QVariant> v = co_await scanDialogRun(context, "ScanQuantityDialog", props);
  if (!v) co_return std::nullopt;
  const int count = v->toInt();
  if (count < 1) co_return std::nullopt;
  co_return count;
}

QCoro::Task<std::optional<QString>> ScanDialogs::askCode(QPointer<QQuickItem> context, QString initialCode)
{
  QVariantMap props{{QStringLiteral("initialCode"), initialCode}};
  const std::optional<QVariant> v = co_await scanDialogRun(context, "BarcodeLookupDialog", props);
  if (!v) co_return std::nullopt;
  const QString code = v->toString().trimmed();
  if (code.isEmpty()) co_return std::nullopt;
  co_return code;
}

}  // namespace vel
