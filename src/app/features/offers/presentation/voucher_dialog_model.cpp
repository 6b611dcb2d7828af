/*
 * Passes a voucher code to CartPricing::applyVoucher and turns the answer into signals: none
 * becomes applied(), a text becomes the error.
 */
#include "features/offers/presentation/voucher_dialog_model.h"

#include <QCoroTask>

#include "features/offers/presentation/cart_pricing.h"

namespace vel {

VoucherDialogModel::VoucherDialogModel(CartPricing& pricing, QObject* parent) : QObject(parent), pricing_(pricing) {}

VoucherDialogModel::~VoucherDialogModel() { *alive_ = false; }

void VoucherDialogModel::submit(const QString& code) { submitNow(code); }

void VoucherDialogModel::submitScanned(const QString& text)
{
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return;
  submitNow(trimmed);
}

QCoro::Task<void> VoucherDialogModel::submitNow(QString code)
{
  if (busy_) co_return;
  const std::weak_ptr<bool> alive = alive_;
  busy_ = true;
  emit busyChanged();
  if (!error_.isEmpty()) {
    error_.clear();
    emit errorChanged();
  }
  const std::optional<QString> result = co_await pricing_.applyVoucher(code);
  // The dialog can be gone by the time the answer comes, so members are off limits until this
  // passes.
  if (alive.expired() || !*alive.lock()) co_return;
  if (!result) {
    // busy_ stays true here, so another submit before the view closes is ignored.
    emit applied();
    co_return;
  }
  busy_ = false;
  emit busyChanged();
  error_ = *result;
  emit errorChanged();
}

}  // namespace vel
