#pragma once
// Placed on the main screen: when it starts, the autosaved cart comes back
// into an empty live cart and the cashier is told so.
#include <QtCore/QObject>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace vel {

class CartAutosaveStart : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT

 public:
  using QObject::QObject;
  void classBegin() override {}
  void componentComplete() override;
};

}  // namespace vel
