#pragma once
// The foot of the order details dialog: the note on how complete the shown
// copy is, one primary action that fits the order's state, the tool tiles
// (print, edit, kitchen copy, cancel) and the More list (collect, split by
// items, refund, the refund receipt's reprint). Which actions show follows
// the order, the cashier's rights, the store's modules and the kitchen
// screens' presence; which react follows how complete the copy is. A pure
// function of its inputs, made again at every change.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "features/orders/data/models/orders_record.h"

namespace vel {

enum class OrderBarAction { approve, collect, complete, printReceipt, print, edit, kitchenCopy, cancel, splitByItems,
                            refund, reprintRefund };

enum class KitchenScreens { unknown, none, offline, online };

struct OrderBarInputs {
  Orders order;
  bool loadFailed = false;  // a slim copy whose full copy could not be had
  bool printOnly = false;   // the full copy is older than the list's row
  bool kitchenOrTablesModule = false;
  bool kitchenCopyButtonOn = false;  // the device's "pos_kitchen_copy_button_v1"
  KitchenScreens kitchen = KitchenScreens::unknown;
  bool kitchenCopyBusy = false;
  bool mayCreateOrders = false;  // "order_create"
  bool mayRefund = false;        // "payment_create"
  bool hasLastRefund = false;
  // The payment status of the list's row of the same order, when listed.
  std::optional<QString> listedPaymentStatus;
};

struct OrderBarEntry {
  OrderBarAction action = OrderBarAction::print;
  QString key;    // the control's objectName; empty for the More list's Collect
  QString label;  // in the interface's language
  QString icon;
  bool chef = false;  // the chef-hat mark instead of the icon
  bool enabled = true;
  bool danger = false;
  bool operator==(const OrderBarEntry&) const = default;
};

struct OrderBar {
  enum class Note { none, loading, loadFailed, printOnly };
  Note note = Note::none;
  bool retry = false;
  bool driverNote = false;  // neither done nor completable: the driver finishes it
  OrderBarEntry primary;
  std::vector<OrderBarEntry> tools;
  std::vector<OrderBarEntry> more;
  bool operator==(const OrderBar&) const = default;
};

// A cancel of this status and payment status needs a manager's PIN.
bool cancelNeedsSupervisor(const std::optional<QString>& status, const std::optional<QString>& paymentStatus);
bool isRefundableOrder(const std::optional<QString>& status, const std::optional<QString>& paymentStatus);
// The copy's own answer, else the same status with the listed row's payment.
bool cancelNeedsManager(const Orders& order, const std::optional<QString>& listedPaymentStatus);
// Lines neither cancelled nor rejected.
int liveLineCount(const Orders& order);

OrderBar orderActionsBar(const OrderBarInputs& in);

}  // namespace vel
