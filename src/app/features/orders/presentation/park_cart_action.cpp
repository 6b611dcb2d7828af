/*
 * Moves the open cart into the parked store and empties the till for the next sale. It first turns
 * away an empty cart, an order being placed, a draft with a server id and a table's order. Then it
 * holds the busy flag through the store's answer and reports the outcome by notice.
 */
#include "features/orders/presentation/park_cart_action.h"

#include <QCoroTask>

#include "core/widgets/notices/app_notice.h"

namespace vel {

ParkCartAction::ParkCartAction(ParkedCartStore& store, LiveCart& cart, SellScreen& sell, TableService& tables,
                               QObject* parent)
    : QObject(parent), store_(store), cart_(cart), sell_(sell), tables_(tables)
{
}

QCoro::Task<void> ParkCartAction::parkCurrentCart(std::function<bool()> mounted)
{
  if (busy_) co_return;
  if (!cart_.hasLines() || sell_.isPlacingOrder()) co_return;
  const SelectedOrderModel& draft = cart_.draft();
  if (draft.serverOrderId && !draft.serverOrderId->trimmed().isEmpty()) {
    emit notice(int(NoticeKind::info), QStringLiteral("hold.savedNo"), {});
    co_return;
  }
  if (tables_.isServingTable() || (draft.tableId && !draft.tableId->trimmed().isEmpty())) {
    emit notice(int(NoticeKind::info), QStringLiteral("hold.tableNo"), {});
    co_return;
  }
  busy_ = true;
  // Clears the flag on every way out after this point, an exception included.
  struct ClearBusy {
    bool& flag;
    ~ClearBusy() { flag = false; }
  } clearBusy{busy_};

  cart_.flushKitchenNotesForSubmit();
  std::optional<QString> label;
  // The first name at hand labels the cart: the trimmed badger number, the customer's name, then
  // the draft's. A field of " 12 " gives "12".
  if (const QString badger = cart_.badgerNumberField().trimmed(); !badger.isEmpty()) label = badger;
  else if (cart_.customer() && cart_.customer()->name) label = cart_.customer()->name;
  else label = cart_.draft().customerName;

  const ParkResult result =
      co_await store_.park(cart_.customer(), label, sell_.sellMode(), cart_.draft(), cart_.couponDiscount());
  if (mounted && !mounted()) co_return;
  switch (result) {
    case ParkResult::full:
      emit notice(int(NoticeKind::info), QStringLiteral("hold.full"), {QString::number(ParkedCartStore::kLocalCap)});
      break;
    case ParkResult::empty:
      break;
    case ParkResult::parked:
      // The live cart is cleared only once the store has taken it; when full, it stays as it was.
      cart_.resetAfterOrderCompleted();
      sell_.resetPaymentFields();
      emit notice(int(NoticeKind::success), QStringLiteral("hold.parked"), {});
      break;
  }
}

}  // namespace vel
