#include "features/checkout/presentation/checkout_factory.h"

#include <QtQml/QQmlEngine>

#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/presentation/checkout_cubit.h"

namespace vel {

CheckoutFactory::CheckoutFactory(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                                 std::shared_ptr<PaymentCompletion> completion, QObject* parent)
    : QObject(parent), remote_(std::move(remote)), ports_(std::move(ports)), completion_(std::move(completion))
{
}

CheckoutFactory::~CheckoutFactory() = default;

CheckoutCubit* CheckoutFactory::open(const QString& orderId, std::optional<Decimal> orderTotal,
                                     const std::optional<QString>& initialMethod)
{
  auto* cubit = new CheckoutCubit(remote_, ports_, this);
  QQmlEngine::setObjectOwnership(cubit, QQmlEngine::CppOwnership);
  connect(cubit, &CubitBase::closedChanged, cubit, [cubit] {
    if (cubit->isClosed()) cubit->deleteLater();
  });
  cubit->bindOrder(orderId, orderTotal);
  cubit->seedPrimaryTender(initialMethod);
  return cubit;
}

CheckoutCubit* CheckoutFactory::open(const QString& orderId, const QString& orderTotal, const QString& initialMethod)
{
  const std::optional<Decimal> total = orderTotal.trimmed().isEmpty() ? std::nullopt : Decimal::parse(orderTotal);
  const std::optional<QString> method = initialMethod.trimmed().isEmpty() ? std::nullopt : std::optional(initialMethod);
  return open(orderId, total, method);
}

int CheckoutFactory::openCount() const { return int(findChildren<CheckoutCubit*>(Qt::FindDirectChildrenOnly).size()); }

}  // namespace vel
