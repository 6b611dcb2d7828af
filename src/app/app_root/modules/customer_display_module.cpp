/*
 * Feeds the customer display from the live cart through one shared publisher. The constructor
 * gives the publisher a cart source that looks the cart up anew at each request. Once the root
 * view is made, cart state changes are forwarded to the publisher.
 */
#include "app_root/modules/customer_display_module.h"

#include "app_root/app_providers.h"
#include "core/state/cubit.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/sale/invoice_controller.h"

namespace vel {

namespace {

// The till's live cart, asked when a push is due.
class TillDisplayCart final : public CustomerDisplayCartSource {
 public:
  explicit TillDisplayCart(AppProviders& providers) : providers_(providers) {}

  const std::vector<SelectOrderProductModel>* lines() override
  {
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    // Null tells the publisher there is no cart to read, which differs from a cart with an empty
    // product list.
    if (!cart || cart->isClosed()) return nullptr;
    return &cart->cart().products;
  }

  CustomerDisplayTotals totals() override
  {
    CustomerDisplayTotals out;
    OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    if (!cart) return out;
    const INVOICEController& invoice = cart->invoice();
    out.subtotal = invoice.subtotal;
    // Both discounts are shown as one figure: a coupon of 5 and a manual discount of 3 give 8.
    out.discount = invoice.couponDiscount + invoice.manualDiscount;
    out.vat = invoice.calcTotalVat();
    out.total = invoice.getTotalPriceWithVetAndDiscount();
    return out;
  }

 private:
  AppProviders& providers_;
};

}  // namespace

QString payLinkHost()
{
  const QString configured = qEnvironmentVariable("VELMORA_PAY_LINK_HOST").trimmed();
  // A variable holding only spaces is trimmed to empty and so also gives the default host.
  return configured.isEmpty() ? QStringLiteral("pay.velmora.app") : configured;
}

CustomerDisplayModule::CustomerDisplayModule(TillCore& core, CartModule&)
    : TillModule(core),
      core_(core),
      cart_(std::make_unique<TillDisplayCart>(core.providers()))
{
  publisher_ =
      std::make_shared<CustomerDisplayPublisher>(core.http(), core.prefs(), core.netStatus(), *cart_, payLinkHost());
}

CustomerDisplayModule::~CustomerDisplayModule() = default;

void CustomerDisplayModule::rootViewMade()
{
  OrderDetailsCubit* cart = core_.providers().orderDetailsCubit();
  if (!cart) return;
  // The publisher is the connection's context, so its destruction ends the connection before the
  // raw pointer could dangle.
  QObject::connect(cart, &CubitBase::stateChanged, publisher_.get(), [p = publisher_.get()] { p->cartChanged(); });
  cartFollowed_ = true;
}

void CustomerDisplayModule::listSeams(RootSeams& out) const
{
  addSeam(out, "customerDisplay.followsCart", cartFollowed_);
}

}  // namespace vel
