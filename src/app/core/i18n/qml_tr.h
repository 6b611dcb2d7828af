#pragma once
// QML's text look-up: `Tr.t("key")`, `Tr.t("key", [a, b])` for "{}",
// `Tr.t("key", {name: v})` for "{name}".
//
// `t` is a property holding a function rather than an invokable, because a
// binding depends on the properties it reads, not on the methods it calls:
// reading Tr.t ties the binding to the language, so every text re-evaluates
// when the language switches. One object per QML engine (the function
// belongs to it).
#include <QtCore/QObject>
#include <QtQml/QJSValue>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vel {

class Tr : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QJSValue t READ t NOTIFY changed)
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  Q_PROPERTY(bool isArabic READ isArabic NOTIFY changed)
  Q_PROPERTY(bool isRtl READ isRtl NOTIFY changed)

 public:
  static Tr* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

  QJSValue t() const { return fn_; }
  int revision() const;
  bool isArabic() const;
  bool isRtl() const;

 signals:
  void changed();

 private:
  explicit Tr(QJSEngine* engine);
  QJSValue fn_;
};

}  // namespace vel
