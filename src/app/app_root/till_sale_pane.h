#pragma once
// The sale menu pane's view of the running till (QML: SalePaneTill): the
// main state's products, the live cart's add path and the cart panel
// preferences; the weight entry sheet over the till's scale, the scan
// pipeline's ports and the keyboard-wedge scanner; and, until the options
// sheet is built, a product sheet that tells the cashier so.
#include <memory>

#include "core/scale/scale_feed.h"
#include "features/menu/presentation/sale_pane_till.h"

namespace vel {

class CartPanelPrefs;

// The till's connected scale, as the root holds it (a test puts a fake one
// in through CompositionRoot::setScaleFeed).
struct TillScale {
  std::shared_ptr<ScaleFeed> feed = std::make_shared<NoScaleFeed>();
};

std::unique_ptr<SalePaneTill> makeTillSalePane(CartPanelPrefs& cartPanel, TillScale& scale);

}  // namespace vel
