#pragma once
// Placed on the main screen: when it starts, the autosaved cart comes back
// into an empty live cart and the cashier is told so.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include "features/orders/domain/live_cart.h"

namespace vel {

class CartAutosaver;

class CartAutosaveStart : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The till's holders (ParkedCarts in QML), whose autosaver brings the cart
  // back; without them nothing comes back.
  Q_PROPERTY(vel::ParkedCartsContext* context READ context WRITE setContext)

 public:
  using QObject::QObject;
  ParkedCartsContext* context() const { return context_; }
  void setContext(ParkedCartsContext* context) { context_ = context; }
  void classBegin() override {}
  void componentComplete() override;

 private:
  QPointer<ParkedCartsContext> context_;
};

// Writes the open cart into `autosaver`'s slot and returns once it is on
// disk: the window's close and the quit end the process right after, and
// a write still queued then would be lost. False when it did not reach the
// disk (or there is no autosaver).
bool commitOpenCartAutosave(CartAutosaver* autosaver);

}  // namespace vel
