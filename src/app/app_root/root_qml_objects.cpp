#include "app_root/root_qml_objects.h"

#include <QtQml/QQmlEngine>

namespace vel {
namespace {

template <class T>
T* keptByTheRoot(T* object) {
  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

template <class T>
T* keptByTheRootOrNull(T* object) {
  return object ? keptByTheRoot(object) : nullptr;
}

// What the root that serves `engine` holds, or null: no root serves it, or
// the root has not made it yet.
template <class T, class Read>
T* fromTheRoot(QQmlEngine* engine, Read read) {
  AppProviders* providers = AppProviders::servedTo(engine);
  return providers ? keptByTheRootOrNull<T>(read(*providers)) : nullptr;
}

}  // namespace

AppProviders* AppProvidersForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<AppProviders>(engine, [](AppProviders& p) { return &p; });
}

LayoutCubit* HomeLayoutForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<LayoutCubit>(engine, [](AppProviders& p) { return p.layoutCubit(); });
}
CartControls* CartControlsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CartControls>(engine, [](AppProviders& p) { return p.cartControls(); });
}

CacheHelper* PrefsForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<CacheHelper>(engine, [](AppProviders& p) { return &p.prefs(); });
}

HttpHelper* HttpHelperForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<HttpHelper>(engine, [](AppProviders& p) { return &p.http(); });
}

AppRoot* AppRootForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<AppRoot>(engine, [](AppProviders& p) { return &p.appRoot(); });
}

PaymentCubit* PaymentPagesForeign::create(QQmlEngine* engine, QJSEngine*) {
  return fromTheRoot<PaymentCubit>(engine, [](AppProviders& p) { return p.paymentCubit(); });
}

}  // namespace vel
