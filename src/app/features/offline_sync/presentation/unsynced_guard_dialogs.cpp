/*
 * Shows the sign-out guard's two questions as QML dialogs and answers whether the cached user is
 * an owner. Both questions fill a property map, with a mode that tells the dialog which form to
 * take, and await the same helper, which creates the dialog, opens it and returns its result
 * property. Each caller accepts one result type and reads anything else as a refusal, so a dialog
 * that fails to open or is destroyed never counts as consent.
 */
#include "features/offline_sync/presentation/unsynced_guard_dialogs.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QPointer>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/ui/app_window.h"
#include "features/offline_sync/presentation/unsynced_queue.h"

namespace vel {
namespace {

// The dialog opened over the app window with `props`; its closing value.
QCoro::Task<QVariant> guardDialogInWindow(QVariantMap props)
{
  QQuickWindow* window = appWindow();
  QQmlEngine* engine = appWindowEngine();
  if (!engine) co_return QVariant();
  QQmlComponent component(engine);
  component.setData("import Velmora\nUnsyncedSignOutDialog {}", QUrl());
  // Creation is split in two so that the properties are set before completeCreate; bindings and
  // completion handlers then start from the real values.
  QObject* obj = component.beginCreate(engine->rootContext());
  if (!obj) co_return QVariant();
  // The QObject parent makes the window's content item own the dialog, while the "parent" property
  // places it visually; one doesn't imply the other.
  obj->setParent(window->contentItem());
  obj->setProperty("parent", QVariant::fromValue(window->contentItem()));
  for (auto it = props.cbegin(); it != props.cend(); ++it) obj->setProperty(it.key().toUtf8().constData(), it.value());
  component.completeCreate();
  QPointer<QObject> guard(obj);
  AsyncNotifier done;
  // The signal is declared in QML, so C++ has no member pointer for it and the string form is
  // needed.
  QObject::connect(obj, SIGNAL(answered()), &done, SIGNAL(fired()));
  // Destruction also ends the wait. Without this, a dialog torn down along with its window would
  // leave the coroutine suspended for good.
  QObject::connect(obj, &QObject::destroyed, &done, &AsyncNotifier::fired);
  QMetaObject::invokeMethod(obj, "open");
  co_await qCoro(&done, &AsyncNotifier::fired);
  QVariant result;
  // Null if the wait ended by destruction; the result then stays an invalid QVariant.
  if (guard) {
    result = guard->property("result");
    guard->deleteLater();
  }
  co_return result;
}

}  // namespace

bool QmlUnsyncedGuardPorts::signedInIsOwner()
{
  const auto login = CachingData::getCachedUserData(prefs_);
  // No cached login, or a login without a user, counts as not being the owner.
  return login && login->user && login->user->isOwner();
}

// The context item is ignored because the dialog always goes over the app window. A string result
// is the user's choice and is passed on as it is; nullopt means no choice was made.
QCoro::Task<std::optional<QString>> QmlUnsyncedGuardPorts::askUnsynced(QQuickItem*, UnsyncedGuardAsk ask)
{
  QVariantMap props;
  props.insert(QStringLiteral("mode"), QStringLiteral("ask"));
  props.insert(QStringLiteral("title"), ask.title);
  props.insert(QStringLiteral("message"), ask.message);
  props.insert(QStringLiteral("ownerMayForce"), ask.ownerMayForce);
  props.insert(QStringLiteral("primaryText"), translateArabicOrEnglish(ask.arabic, QStringLiteral("offlineSync.syncNow")));
  props.insert(QStringLiteral("backText"), translateArabicOrEnglish(ask.arabic, QStringLiteral("offlineSync.back")));
  props.insert(QStringLiteral("forceText"),
               translateArabicOrEnglish(ask.arabic, QStringLiteral("offlineSync.forceSignOut")));
  const QVariant result = co_await guardDialogInWindow(std::move(props));
  if (result.typeId() == QMetaType::QString) co_return result.toString();
  co_return std::nullopt;
}

// The count goes in twice: as a number property and inside the message, where 3 gives "3
// operations will be lost. Type 3 to confirm."
QCoro::Task<bool> QmlUnsyncedGuardPorts::confirmTypedLoss(QQuickItem*, int count, bool arabic)
{
  QVariantMap props;
  props.insert(QStringLiteral("mode"), QStringLiteral("typed"));
  props.insert(QStringLiteral("count"), count);
  props.insert(QStringLiteral("title"), translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.confirmTitle")));
  props.insert(QStringLiteral("message"),
               translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.confirmMessage"),
                                        {unsyncedOps(count, arabic), QString::number(count)}));
  props.insert(QStringLiteral("primaryText"), translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.signOut")));
  props.insert(QStringLiteral("backText"), translateArabicOrEnglish(arabic, QStringLiteral("offlineSync.back")));
  const QVariant result = co_await guardDialogInWindow(std::move(props));
  // Only a real boolean true confirms; toBool alone would also accept, for instance, a non-empty
  // string.
  co_return result.typeId() == QMetaType::Bool && result.toBool();
}

}  // namespace vel
