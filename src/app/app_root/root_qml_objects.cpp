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

LayoutCubit* HomeLayoutForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().layoutCubit());
}
CartControls* CartControlsForeign::create(QQmlEngine*, QJSEngine*) {
  return keptByTheRoot(AppProviders::instance().cartControls());
}

NetStatus* NetStatusForeign::create(QQmlEngine*, QJSEngine*) {
  NetStatus* net = AppProviders::instance().netStatus();
  return net ? keptByTheRoot(net) : nullptr;
}

SignInPorts* SignInPortsForeign::create(QQmlEngine*, QJSEngine*) {
  SignInPorts* ports = AppProviders::instance().signInPorts();
  return ports ? keptByTheRoot(ports) : nullptr;
}

}  // namespace vel
