#pragma once
// The sale menu pane's view of the running till (QML: SalePaneTill): the
// main state's products, the live cart's add path and the cart panel
// preferences; and, until the options and weight sheets are built, product
// sheets that tell the cashier so.
#include <memory>

#include "features/menu/presentation/sale_pane_till.h"

namespace vel {

class CartPanelPrefs;

std::unique_ptr<SalePaneTill> makeTillSalePane(CartPanelPrefs& cartPanel);

}  // namespace vel
