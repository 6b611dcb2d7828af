#pragma once
// The pay bar's two actions: start the payment of the cart and send it to
// the kitchen. Each runs one at a time: pressing again while a start or a
// send runs does nothing.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class OrderDetailsCubit;
class CartKitchenSend;

// What starting a payment asks of the main screen, the shift and the pricing.
class CartPaymentPorts {
 public:
  virtual ~CartPaymentPorts() = default;
  // The order mode is delivery.
  virtual bool deliveryMode() = 0;
  virtual QCoro::Task<bool> online() = 0;
  // The shift's payment gate: true when payment may go on (a shift is
  // open, or one was opened from its prompt).
  virtual QCoro::Task<bool> ensureShiftForPayment() = 0;
};

class CartActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("from AppProviders")
  Q_PROPERTY(bool paying READ paying NOTIFY payingChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY sendingChanged)

 public:
  CartActions(OrderDetailsCubit& cart, CartKitchenSend& kitchen, std::shared_ptr<CartPaymentPorts> ports,
              QObject* parent = nullptr);

  bool paying() const { return paying_; }
  bool sending() const;

  Q_INVOKABLE void startPayment();
  Q_INVOKABLE void sendToKitchen();

  // A cash-on-delivery delivery (the order mode is delivery, the cart's
  // order type "delivery", cash on delivery true or unset).
  bool isCodDeliveryCheckout() const;
  // The shift's payment gate, through the ports.
  QCoro::Task<bool> ensureShiftForPayment();

 signals:
  void payingChanged();
  void sendingChanged();
  // The main screen opens the payment panel for the current order mode.
  void paymentRequested();
  // The main screen runs the cash-on-delivery placement.
  void codDeliveryRequested();
  // A start that must wait (offers or a coupon still checked) says why; the
  // same text is shown as a notice.
  void paymentWaits(const QString& why);

 private:
  static QCoro::Task<void> openPayPanelWithShift(QPointer<CartActions> self);
  void setPaying(bool paying);

  OrderDetailsCubit& cart_;
  CartKitchenSend& kitchen_;
  std::shared_ptr<CartPaymentPorts> ports_;
  bool paying_ = false;
};

}  // namespace vel
