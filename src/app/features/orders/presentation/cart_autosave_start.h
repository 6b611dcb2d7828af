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

// Writes the open cart into the autosave slot and returns once it is on
// disk: the window's close and the quit end the process right after, and
// a write still queued then would be lost. False when it did not reach the
// disk (or no cart is wired).
bool commitOpenCartAutosave();

}  // namespace vel
