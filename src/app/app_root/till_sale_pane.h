#pragma once
// The sale menu pane's view of the running till (QML: SalePaneTill): the
// main state's products, the live cart's add path, the cart panel
// preferences and the product sheets (the options sheet; until the weight
// entry and the product sheet are built, those tell the cashier so). And
// what a cart line's tap into the options sheet needs of the till.
#include <memory>

#include "features/menu/presentation/sale_pane_till.h"

namespace vel {

class CartPanelPrefs;
class CartLineOptionsPorts;

std::unique_ptr<SalePaneTill> makeTillSalePane(CartPanelPrefs& cartPanel);
std::unique_ptr<CartLineOptionsPorts> makeTillCartLinePorts();

}  // namespace vel
