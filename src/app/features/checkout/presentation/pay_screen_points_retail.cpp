// The pay screen's points confirm and the retail quick sale's placement.
#include <QCoroTask>

#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/retail_receipt_flow.h"

namespace vel {

void PayScreenModel::confirmPoints() { runPoints(QPointer<PayScreenModel>(this)); }
QCoro::Task<void> PayScreenModel::confirmPointsNow() { co_await runPoints(QPointer<PayScreenModel>(this)); }

QCoro::Task<void> PayScreenModel::runPoints(QPointer<PayScreenModel> self)
{
  if (!self || self->placing()) co_return;
  PayScreenPorts& till = *self->till_;
  till.setPayMethod(QStringLiteral("points"));
  const PayDraftFields before = till.draftFields();
  // The order options as saved for this cart, else their defaults; no
  // points amount is sent: the back end takes the method and the customer.
  const PayDraftFields next = self->preparedFields(QStringLiteral("points"));
  co_await placeWith(self, before, next, false);
}

QCoro::Task<PayPlacement> PayScreenModel::chargeRetail(PayDraftFields next, bool cardFlow)
{
  co_return co_await runRetail(QPointer<PayScreenModel>(this), std::move(next), cardFlow);
}

QCoro::Task<PayPlacement> PayScreenModel::runRetail(QPointer<PayScreenModel> self, PayDraftFields next, bool cardFlow)
{
  PayPlacement busy;
  busy.kind = PayPlacement::Kind::busy;
  if (!self || self->placing()) co_return busy;
  std::shared_ptr<PayScreenPorts> till = self->till_;
  const PayDraftFields before = till->draftFields();
  if (cardFlow) {
    const bool charged = co_await cardStep(self, before, &next);
    if (!self) co_return busy;
    if (!charged) {
      PayPlacement none;
      none.kind = PayPlacement::Kind::other;
      co_return none;
    }
  }
  self->confirming_ = true;
  self->refresh();
  till->writeDraftFields(next);
  const PayPlacement outcome = co_await till->place(false);
  if (!self) co_return outcome;
  self->confirming_ = false;
  RetailReceiptFlow* receipts = self->retailReceipts_;
  switch (outcome.kind) {
    case PayPlacement::Kind::placed:
      if (next.method == u"credit") {
        self->cardEntry_->clear();
        self->cardError_.clear();
      }
      if (next.method == u"instapay") self->instapay_.clearReference();
      if (outcome.sale && receipts) receipts->onSalePlaced(*outcome.sale);
      break;
    case PayPlacement::Kind::savedOffline:
      // Its paper comes with the offline sale's own print; the drawer opens
      // for cash as online.
      if (outcome.sale && receipts) receipts->onSavedOffline(*outcome.sale);
      break;
    case PayPlacement::Kind::refused:
      till->writeDraftFields(before);
      if (!outcome.message.isEmpty()) till->notice(PayNotice::error, outcome.message);
      break;
    case PayPlacement::Kind::busy:
    case PayPlacement::Kind::other:
      till->writeDraftFields(before);
      break;
  }
  self->refresh();
  co_return outcome;
}

}  // namespace vel
