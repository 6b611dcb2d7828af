#pragma once
// The lines of a server order as cart lines: what the cart shows of a table
// order already on the server. Each is a server line carrying its item id.
#include <optional>
#include <vector>

#include "features/sale/cart_line.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

class KitchenSend;

class TableOrderCartMapper {
 public:
  // Canceled and rejected items are left out, and so are items without a
  // product id; the rest keep their order. `kitchen` remembers each line's
  // kitchen state and server item.
  static std::vector<SelectOrderProductModel> fromOrderItems(const std::optional<Orders>& order,
                                                             KitchenSend* kitchen = nullptr);
  // The name a line shows: an Arabic product name first, then English,
  // plain and any Arabic name, else "—".
  static QString displayName(const orders::Items& item);
};

}  // namespace vel
