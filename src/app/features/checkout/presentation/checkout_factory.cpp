/*
 * Opens a CheckoutCubit for each payment, keeps it as a child object and deletes it once it
 * reports itself closed. The open() overloads all end in the one that takes a listener, which
 * binds the order, then seeds the first tender. Unless the opener brings its own listener, the
 * cubit gets one shared by the whole factory, which turns an order read back as paid into a normal
 * payment completion.
 */
#include "features/checkout/presentation/checkout_factory.h"

#include <QtQml/QQmlEngine>

#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/presentation/checkout_cubit.h"

namespace vel {

namespace {

// A payment that went through although its sheet was closed without an
// answer gets the completion of any settled payment.
class FactoryCompletionOnClose final : public CheckoutCloseListener {
 public:
  // Held weakly, so a listener that outlives the till's completion neither keeps it alive nor
  // calls into it.
  explicit FactoryCompletionOnClose(std::weak_ptr<PaymentCompletion> completion) : completion_(std::move(completion)) {}
  void resolvedAfterClose(CheckoutClosedUnknown closed) override
  {
    const std::shared_ptr<PaymentCompletion> completion = completion_.lock();
    // An order that could not be read also arrives with paid false, so only a confirmed payment is
    // completed.
    if (!closed.paid || !completion) return;
    AfterSettleRequest request;
    request.hasCash = closed.hasCash;
    request.orderId = closed.orderId;
    request.change = closed.change;
    // Worked out before the next line moves the tenders away; swapped, the total would be computed
    // from an emptied list.
    request.total = PaymentCompletion::settledTotal(closed.tenders, closed.change, closed.totalOverride);
    request.tenders = std::move(closed.tenders);
    completion->afterSettle(std::move(request));
  }

 private:
  std::weak_ptr<PaymentCompletion> completion_;
};

}  // namespace

// The listener is built from the member completion_, since the parameter of that role has been
// moved from by then; this relies on completion_ being declared before completeOnClose_.
CheckoutFactory::CheckoutFactory(std::shared_ptr<CheckoutRemoteDs> remote, std::shared_ptr<CheckoutPorts> ports,
                                 std::shared_ptr<PaymentCompletion> completion, QObject* parent)
    : QObject(parent),
      remote_(std::move(remote)),
      ports_(std::move(ports)),
      completion_(std::move(completion)),
      completeOnClose_(std::make_shared<FactoryCompletionOnClose>(completion_))
{
}

CheckoutFactory::~CheckoutFactory() = default;

CheckoutCubit* CheckoutFactory::open(const QString& orderId, std::optional<Decimal> orderTotal,
                                     const std::optional<QString>& initialMethod)
{
  return open(orderId, orderTotal, initialMethod, completeOnClose_);
}

CheckoutCubit* CheckoutFactory::open(const QString& orderId, std::optional<Decimal> orderTotal,
                                     const std::optional<QString>& initialMethod,
                                     std::shared_ptr<CheckoutCloseListener> onClose,
                                     std::vector<QString> paidTenderIds)
{
  auto* cubit = new CheckoutCubit(remote_, ports_, onClose ? std::move(onClose) : completeOnClose_, this);
  QQmlEngine::setObjectOwnership(cubit, QQmlEngine::CppOwnership);
  // Deletion is deferred because the signal comes from the cubit itself, whose own code is still
  // on the stack.
  connect(cubit, &CubitBase::closedChanged, cubit, [cubit] {
    if (cubit->isClosed()) cubit->deleteLater();
  });
  cubit->bindOrder(orderId, orderTotal, std::move(paidTenderIds));
  cubit->seedPrimaryTender(initialMethod);
  return cubit;
}

CheckoutCubit* CheckoutFactory::open(const QString& orderId, const QString& orderTotal, const QString& initialMethod)
{
  const std::optional<Decimal> total = orderTotal.trimmed().isEmpty() ? std::nullopt : Decimal::parse(orderTotal);
  const std::optional<QString> method = initialMethod.trimmed().isEmpty() ? std::nullopt : std::optional(initialMethod);
  return open(orderId, total, method);
}

// A closed cubit still counts until the event loop has carried out its deferred deletion.
int CheckoutFactory::openCount() const { return int(findChildren<CheckoutCubit*>(Qt::FindDirectChildrenOnly).size()); }

}  // namespace vel
