#pragma once
// What a successful placement or an offline save reports with its state:
// the draft as it was submitted (with its client order id), the placed
// order, the tendered amount and the change, and the offline slip totals.
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/place_order.h"
#include "features/printing/receipts/receipt_composer.h"

namespace vel {

struct PlacementReport {
  SelectedOrderModel model;      // the snapshot, its client order id set
  std::optional<Data> details;   // online: the place-order answer's order
  std::optional<Decimal> paid;   // cash only
  std::optional<Decimal> change; // set when paid is
  bool splitPayment = false;
  // The cart's kitchen send: the order stays open on the cart, to be paid later.
  bool kitchenSend = false;
  std::optional<OfflineSlipTotals> totals;  // offline only
  bool operator==(const PlacementReport&) const = default;
};

}  // namespace vel
