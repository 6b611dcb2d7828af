#include "app_root/root_qml_objects.h"

#include <QtQml/QQmlEngine>

namespace vel {
namespace {

template <class T>
T* keptByTheRoot(T* object) {
  QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

}  // namespace

OrderDetailsCubit* OpenCartForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().orderDetailsCubit());
}
CurrencyCubit* StoreCurrencyForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().currencyCubit());
}
LayoutCubit* HomeLayoutForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().layoutCubit());
}
TableOrderCubit* TableOrderForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().tableOrderCubit());
}
CartControls* CartControlsForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().cartControls());
}

}  // namespace vel
