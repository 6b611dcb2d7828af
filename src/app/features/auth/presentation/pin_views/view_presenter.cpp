/*
 * Opens QML popups over the app window from C++ coroutines and hands back what they close with.
 * showPopupInWindow() builds the popup, runs the hooks around its life and suspends until a waiter
 * hears that it finished or was destroyed. The remaining functions name a QML type and turn the
 * returned QVariant into a typed answer, reading an invalid one as a dismissal.
 */
#include "features/auth/presentation/pin_views/view_presenter.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>

#include <nlohmann/json.hpp>

#include "core/ui/app_window.h"
#include "features/auth/presentation/pin_views/reset_dialog_models.h"

namespace vel {

void detail::PopupWaiter::onFinished(const QVariant& v)
{
  // The first report wins: a popup destroyed after finishing would otherwise replace its answer
  // with an empty one.
  if (done) return;
  done = true;
  // A QML var can arrive wrapped in a QJSValue; unwrapping it lets callers use toBool() and
  // toString() directly.
  value = v.userType() == qMetaTypeId<QJSValue>() ? v.value<QJSValue>().toVariant() : v;
  emit fired();
}

QCoro::Task<QVariant> showPopupInWindow(QString qmlType, PopupHooks hooks)
{
  QQuickWindow* window = appWindow();
  QQmlEngine* engine = appWindowEngine();
  if (!engine) co_return QVariant();
  QQmlComponent component(engine);
  component.setData("import Velmora\n" + qmlType.toUtf8() + " {}", QUrl());
  QObject* obj = component.beginCreate(engine->rootContext());
  if (!obj) co_return QVariant();
  // The QObject parent settles ownership, while the "parent" property places the popup visually.
  // Both are set before completion so that Component.onCompleted handlers find them.
  obj->setParent(window->contentItem());
  obj->setProperty("parent", QVariant::fromValue(window->contentItem()));
  component.completeCreate();
  // Set again because completing the object evaluates its initial bindings, which can put another
  // parent in place.
  obj->setProperty("parent", QVariant::fromValue(window->contentItem()));
  QPointer<QObject> guard(obj);
  auto waiter = std::make_unique<detail::PopupWaiter>();
  QObject::connect(obj, SIGNAL(finished(QVariant)), waiter.get(), SLOT(onFinished(QVariant)));
  // Without this, a popup destroyed while open would leave the coroutine waiting forever.
  QObject::connect(obj, &QObject::destroyed, waiter.get(), [w = waiter.get()] { w->onFinished(QVariant()); });
  if (hooks.opening) hooks.opening(obj);
  if (obj->metaObject()->indexOfMethod("openDialog()") >= 0) QMetaObject::invokeMethod(obj, "openDialog");
  else QMetaObject::invokeMethod(obj, "open");
  // A popup may finish inside the open call itself; the signal would then be past, and waiting for
  // it would never end.
  if (!waiter->done) co_await qCoro(waiter.get(), &detail::PopupWaiter::fired);
  const QVariant value = waiter->value;
  if (guard && hooks.closing) hooks.closing(guard);
  if (guard) guard->deleteLater();
  co_return value;
}

QCoro::Task<std::optional<QString>> showPinResetByCode()
{
  const QVariant v = co_await showPopupInWindow(QStringLiteral("PinResetDialog"));
  if (!v.isValid() || v.isNull() || v.toString().isEmpty()) co_return std::nullopt;
  co_return v.toString();
}

QCoro::Task<std::optional<LoginModel>> showEmployeeForgotPin(EmployeeForgotPinSheet::DeviceBodySource deviceBody)
{
  const auto modelOf = [](QObject* dialog) {
    return qobject_cast<EmployeeForgotPinModel*>(dialog->property("vm").value<QObject*>());
  };
  std::optional<LoginModel> result;
  PopupHooks hooks;
  // Capturing locals by reference works because this coroutine's frame stays alive while it awaits
  // the popup that runs the hooks.
  hooks.opening = [&](QObject* dialog) {
    if (auto* model = modelOf(dialog); model && deviceBody) model->setDeviceBody(deviceBody);
  };
  hooks.closing = [&](QObject* dialog) {
    if (auto* model = modelOf(dialog)) result = model->result();
  };
  const QVariant v = co_await showPopupInWindow(QStringLiteral("EmployeeForgotPinDialog"), std::move(hooks));
  if (!v.toBool()) result.reset();
  co_return result;
}

QCoro::Task<std::optional<bool>> showBranchSelectionSheet()
{
  const QVariant v = co_await showPopupInWindow(QStringLiteral("BranchSelectionSheet"));
  // A false answer is turned into nothing, so callers see either true or no value.
  if (v.toBool()) co_return true;
  co_return std::nullopt;
}

QCoro::Task<bool> showOpenShiftFirst()
{
  const QVariant v = co_await showPopupInWindow(QStringLiteral("OpenShiftFirstSheet"));
  co_return v.toBool();
}

}  // namespace vel
