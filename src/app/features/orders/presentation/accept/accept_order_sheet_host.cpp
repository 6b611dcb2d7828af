/*
 * Shows one accept order sheet at a time: current_ holds the slot while a coroutine waits for the
 * sheet to finish, then the slot is freed and the decision goes back to the caller.
 */
#include "features/orders/presentation/accept/accept_order_sheet_host.h"

#include <QCoroSignal>

#include <memory>

#include "core/async/async_notifier.h"

namespace vel {

QCoro::Task<bool> AcceptOrderSheetHost::show(Orders order) {
  if (current_) co_return false;
  QPointer<AcceptOrderSheetHost> self(this);
  auto* sheet = new AcceptOrderSheet(parts_, std::move(order), this);
  auto closed = std::make_unique<AsyncNotifier>();
  auto answer = std::make_shared<bool>(false);
  AsyncNotifier* notifier = closed.get();
  connect(sheet, &AcceptOrderSheet::finished, notifier, [answer, notifier](bool decided) {
    *answer = decided;
    emit notifier->fired();
  });
  current_ = sheet;
  emit currentChanged();
  co_await qCoro(notifier, &AsyncNotifier::fired);
  // The host may be destroyed during the wait, so no member is touched before this check.
  if (!self) co_return *answer;
  current_ = nullptr;
  emit currentChanged();
  sheet->deleteLater();
  co_return *answer;
}

}  // namespace vel
