/*
 * Gives QML a look-up function made in its own engine, which forwards to the shared I18n object
 * and is announced as changed whenever the revision grows.
 */
#include "core/i18n/qml_tr.h"

#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>

#include "core/i18n/app_i18n.h"

namespace vel {

Tr* Tr::create(QQmlEngine*, QJSEngine* jsEngine) { return new Tr(jsEngine); }

Tr::Tr(QJSEngine* engine) : QObject(nullptr) {
  auto& i18n = I18n::instance();
  // Without this the engine could garbage-collect the parentless I18n object once newQObject wraps
  // it.
  QJSEngine::setObjectOwnership(&i18n, QJSEngine::CppOwnership);
  const QJSValue make = engine->evaluate(QStringLiteral(
      "(function (i18n) { return function (key, args) { return i18n.t(key, args === undefined ? null : args); }; })"));
  fn_ = make.call({engine->newQObject(&i18n)});
  connect(&i18n, &I18n::revisionChanged, this, &Tr::changed);
}

int Tr::revision() const { return I18n::instance().revision(); }
bool Tr::isArabic() const { return I18n::instance().isArabic(); }
bool Tr::isRtl() const { return I18n::instance().isRtl(); }

}  // namespace vel
