#pragma once
// Where a pay screen gets a checkout: the composition root makes the till's
// one factory over its data source, ports and payment completion, and QML
// reads it as Checkout. Each open() makes a new CheckoutCubit for one split
// payment, bound to its order and seeded with the first tender; the factory
// keeps it until it is closed (dismiss() or a settle's end). A holder closed
// while its settle had no clear answer is completed by the factory once the
// order reads paid, unless its opener listens itself.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
// Complete for the meta-object of open().
#include "features/checkout/presentation/checkout_cubit.h"

namespace vel {

class CheckoutPorts;
class CheckoutRemoteDs;
class PaymentCompletion;

class CheckoutFactory : public QObject {
  Q_OBJECT

 public:
  CheckoutFactory(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                  std::shared_ptr<PaymentCompletion> completion, QObject* parent = nullptr);
  ~CheckoutFactory() override;

  // A blank total pays the live cart's total; an unknown method seeds nothing.
  Q_INVOKABLE vel::CheckoutCubit* open(const QString& orderId, const QString& orderTotal = {},
                                       const QString& initialMethod = {});
  CheckoutCubit* open(const QString& orderId, std::optional<Decimal> orderTotal,
                      const std::optional<QString>& initialMethod);
  // With the opener's own listener in place of the factory's completion;
  // `paidTenderIds` are tenders on the order from before that the settle
  // names beside the payment's own.
  CheckoutCubit* open(const QString& orderId, std::optional<Decimal> orderTotal,
                      const std::optional<QString>& initialMethod, std::shared_ptr<CheckoutCloseListener> onClose,
                      std::vector<QString> paidTenderIds = {});
  int openCount() const;

  const std::shared_ptr<CheckoutRemoteDs>& remote() const { return remote_; }
  PaymentCompletion& completion() { return *completion_; }

 private:
  std::shared_ptr<CheckoutRemoteDs> remote_;
  std::shared_ptr<CheckoutPorts> ports_;
  std::shared_ptr<PaymentCompletion> completion_;
  std::shared_ptr<CheckoutCloseListener> completeOnClose_;
};

}  // namespace vel
