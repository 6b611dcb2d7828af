#pragma once
// The pay screen in the running till: what it reads and does over the main
// state, the live cart and the store (PayScreenPorts), the sale completion's
// side of the till (PaySalePorts), and, until the success view and the
// split sheet are part of this till, interim forms of their ports that say
// what happened in a notice.
#include <QtCore/QString>

#include <memory>

#include "features/checkout/domain/paid_success.h"
#include "features/checkout/domain/pay_sale_completion.h"
#include "features/checkout/domain/split_tender.h"
#include "features/checkout/presentation/pay_screen_model.h"

namespace vel {

class PaymentOrigin;
class PrintingModule;
class TablesModule;
class TillCore;

// What the pay screen's adaptors reach: the core, the printing module and
// where the pay screen was opened from, all of which outlive them.
struct CheckoutTill {
  TillCore& core;
  PrintingModule& printing;
  PaymentOrigin& origin;
  TablesModule& tables;
};

struct LayoutState;
struct PlacementReport;

// The pane id the pay screen is shown under.
QString payScreenPane();

std::shared_ptr<PayScreenPorts> makeTillPayScreen(CheckoutTill& root);
std::shared_ptr<PaySalePorts> makeTillPaySalePorts(CheckoutTill& root);
// The main state's report behind a sale the pay screen placed; null for
// one it did not place.
const PlacementReport* placementOfPaySale(const PaySaleReport& sale);
// The click-to-chat share host: VELMORA_WHATSAPP_SHARE_HOST, else "wa.me".
QString whatsappShareHost();

}  // namespace vel
