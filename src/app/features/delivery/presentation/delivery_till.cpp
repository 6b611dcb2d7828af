/*
 * Keeps at most one assign-driver sheet and turns its closing into an awaitable result. A static
 * coroutine creates the sheet, announces it through sheetChanged, waits for its end, then
 * withdraws it and hands back what it held.
 */
#include "features/delivery/presentation/delivery_till.h"

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"

namespace vel {

DeliveryTill::DeliveryTill(DeliveryScreenPorts& ports, QObject* parent) : QObject(parent), ports_(ports) {}

DeliveryTill::~DeliveryTill()
{
  if (sheet_) sheet_->later();
}

void DeliveryTill::onlineChanged()
{
  if (sheet_) emit sheet_->changed();
}

QCoro::Task<std::optional<DeliveryOrder>> DeliveryTill::showAssignDriverSheet(AssignSheetArgs args)
{
  return runSheet(QPointer<DeliveryTill>(this), std::move(args));
}

QCoro::Task<std::optional<DeliveryOrder>> DeliveryTill::runSheet(QPointer<DeliveryTill> self, AssignSheetArgs args)
{
  if (!self || self->sheet_ || args.deliveryId.isEmpty()) co_return std::nullopt;
  auto* sheet = new AssignDriverSheet(self->ports_, std::move(args), self.data());
  const auto ended = notifierForEndOf(sheet, &AssignDriverSheet::finished);
  self->sheet_ = sheet;
  emit self->sheetChanged();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  // The sheet is the till's child and is destroyed with it, so the raw `sheet` pointer may be used
  // only after this check.
  if (!self) co_return std::nullopt;
  std::optional<DeliveryOrder> result = sheet->result();
  if (self->sheet_ == sheet) {
    self->sheet_ = nullptr;
    emit self->sheetChanged();
  }
  sheet->deleteLater();
  co_return result;
}

}  // namespace vel
