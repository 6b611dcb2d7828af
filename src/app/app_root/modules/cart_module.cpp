#include "app_root/modules/cart_module.h"

#include "features/shift/presentation/gate/shift_payment_gate.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/lan_link/lan_hub.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/cart/data/customer_notes_remote.h"
#include "features/cart/data/recent_customers.h"
#include "features/cart/presentation/kitchen/kitchen_ticket_placer.h"
#include "features/cart/presentation/server_line_void.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/product_catalog_index.h"

namespace vel {
namespace {

// What the live cart asks of the till.
class TillCartPorts final : public CartPorts {
 public:
  TillCartPorts(AppProviders& providers, OrderDetailsCubit& cart, RiskEventQueue& risks,
                ManagerApprovalHost& approvals, std::weak_ptr<LanHub> lanHub, PosSoundService& sounds,
                KitchenSend& kitchen)
      : providers_(providers), cart_(cart), risks_(&risks), approvals_(&approvals), lanHub_(std::move(lanHub)),
        sounds_(&sounds), kitchen_(&kitchen) {}
  void playCartAdd() override
  {
    if (sounds_) sounds_->playCartAdd();
  }
  void showError(const QString& text) override { AppNotice::showGlobal(text, NoticeKind::error); }
  bool placingOrder() const override { return providers_.layoutCubit()->isPlacingOrder(); }
  void itemRemovedAfterPrint(const QString& itemName, const std::optional<QString>& serverItemId,
                             const std::optional<QString>& orderId, const QString& productId, qint64 quantity,
                             const Decimal& amount) override
  {
    if (risks_) risks_->itemRemovedAfterPrint(itemName, serverItemId, orderId, productId, quantity, amount.toDouble());
  }
  void noteTable(const QString& tableId, const QString& nameAr, const QString& nameEn) override
  {
    if (const auto hub = lanHub_.lock()) hub->noteTable(tableId, nameAr, nameEn);
  }
  void rememberCustomer(const Customer& customer) override { RecentCustomers::remember(providers_.prefs(), customer); }
  QCoro::Task<std::optional<QString>> pinnedNote(QString customerId) override
  {
    return CustomerNotesRemote::pinnedNote(providers_.http(), std::move(customerId));
  }
  void reduceServerLine(quint64 lineIdentity, qint64 keepQuantity) override
  {
    // Made on the first void: the order actions come from the locator,
    // which the start-up fills after the wiring.
    if (!approvals_) return;
    if (!voids_)
      voids_ = std::make_unique<ServerLineVoid>(cart_, *providers_.orderActionCubit(), *approvals_);
    voids_->start(lineIdentity, keepQuantity);
  }
  KitchenSend* kitchenSend() override { return kitchen_; }

 private:
  // The holder's own providers: the ports go with the holder.
  AppProviders& providers_;
  OrderDetailsCubit& cart_;
  // The root's queue; a cart that outlives its root records nothing.
  QPointer<RiskEventQueue> risks_;
  QPointer<ManagerApprovalHost> approvals_;
  std::weak_ptr<LanHub> lanHub_;
  // The root's sounds; a cart that outlives its root adds in silence.
  QPointer<PosSoundService> sounds_;
  // The root's kitchen send; a cart that outlives its root keeps no kitchen
  // states.
  QPointer<KitchenSend> kitchen_;
  std::unique_ptr<ServerLineVoid> voids_;
};

// The cart pricing's manager approval is the till's own approval dialog.
class TillDiscountApprovalPrompt final : public DiscountApprovalPrompt {
 public:
  explicit TillDiscountApprovalPrompt(ManagerApprovalHost& approvals) : approvals_(&approvals) {}
  QCoro::Task<bool> ask(QString title, QString message, QString permission, Verify verify) override
  {
    // A cart that outlives its root asks nobody: nothing is approved.
    QPointer<ManagerApprovalHost> approvals = approvals_;
    if (!approvals) co_return false;
    ManagerApprovalRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.permission = std::move(permission);
    const ManagerApprovalPrompt::Verifier verifier = [verify](ManagerApprovalResult result) {
      return verify(ManagerApprovalEntry{result.approverId, result.pin});
    };
    const bool approved = co_await approvals->ask(std::move(request), verifier);
    co_return approved;
  }

 private:
  QPointer<ManagerApprovalHost> approvals_;
};


QString wiringText(bool arabic, const char* key)
{
  return translateOnScreen(arabic, QString::fromLatin1(key));
}

bool wiringDeliveryMode(AppProviders& providers) { return providers.layoutCubit()->state().orderMode == 2; }

// Offline when the root's monitor says so; without one (its root gone) the
// till is taken as online, as the monitor starts.
bool wiringOnline(const QPointer<NetStatus>& net) { return !net || net->isOnline(); }

class TillCartKitchenPorts final : public CartKitchenPorts {
 public:
  TillCartKitchenPorts(AppProviders& providers, NetStatus& net, KitchenSend& kitchen,
                       std::shared_ptr<VoDialogPresenter> dialogs, LanHub& lanHub)
      : providers_(providers), net_(&net), kitchen_(&kitchen), dialogs_(std::move(dialogs)), lanHub_(&lanHub) {}
  QCoro::Task<bool> online() override { co_return wiringOnline(net_); }
  void recordFired(const QString& orderId, const QStringList& firedIds, const std::optional<nlohmann::ordered_json>& order,
                   const QString& key) override
  {
    if (!lanHub_ || !lanHub_->state().enabled) return;
    if (order && order->is_object()) {
      lanHub_->recordFired(orderId, firedIds, order, key);
      return;
    }
    // A fire answered without its order: the kitchen screens still get the
    // fired lines, from the order read again.
    recordFetched(lanHub_, kitchen_, orderId, firedIds, key);
  }
  QCoro::Task<CreateOrderResult> createOrder(SelectedOrderModel draft) override
  {
    // The till's one placement path: the main state's, with its key, its
    // offline queue and its outcomes.
    if (!kitchen_) co_return CreateOrderResult{};
    KitchenTicketPlacer placer(*providers_.layoutCubit(), *kitchen_, providers_.http());
    co_return co_await placer.createOrder(std::move(draft));
  }
  // The holders are made when first read, so the controls start following
  // the order mode at their first read of it.
  void watch(CartKitchenSend* controls) { controls_ = controls; }
  bool deliveryMode() override
  {
    LayoutCubit* layout = providers_.layoutCubit();
    if (!watching_ && controls_) {
      watching_ = true;
      QObject::connect(layout, &CubitBase::stateChanged, controls_, [c = controls_] {
        if (c) c->contextChanged();
      });
    }
    return layout->state().orderMode == 2;
  }
  bool tableOrderSelected() override { return providers_.tableOrderCubit()->isTableOrder(); }
  // The table order holder keeps no active order of its own yet.
  void updateActiveOrderLocally(const Orders&) override {}
  QCoro::Task<bool> confirmSendAll(bool arabic) override
  {
    ConfirmRequest r;
    r.confirmLabel = wiringText(arabic, "cart.kitchen.sendAllConfirm");
    r.title = wiringText(arabic, "cart.kitchen.sendAllTitle");
    r.message = wiringText(arabic, "cart.kitchen.sendAllMessage");
    r.cancelLabel = wiringText(arabic, "cart.kitchen.sendAllCancel");
    const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
    co_return co_await dialogs->confirm(std::move(r));
  }

 private:
  static QCoro::Task<void> recordFetched(QPointer<LanHub> hub, QPointer<KitchenSend> kitchen, QString orderId,
                                         QStringList firedIds, QString key)
  {
    try {
      if (!kitchen) co_return;
      const std::optional<nlohmann::ordered_json> order = co_await kitchen->fetchOrder(orderId);
      if (hub && order) hub->recordFired(orderId, firedIds, order, key);
    } catch (...) {
      reportCaught(u"reading a fired order for the kitchen screens");
    }
  }

  // The providers that keep the controls these ports serve.
  AppProviders& providers_;
  QPointer<NetStatus> net_;
  QPointer<KitchenSend> kitchen_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  QPointer<LanHub> lanHub_;
  QPointer<CartKitchenSend> controls_;
  bool watching_ = false;
};

// The pay action's gate is the shift's, installed by the shift module.
class TillCartPaymentPorts final : public CartPaymentPorts {
 public:
  TillCartPaymentPorts(AppProviders& providers, NetStatus& net, std::shared_ptr<ShiftPaymentGate> gate)
      : providers_(providers), net_(&net), gate_(std::move(gate)) {}
  bool deliveryMode() override { return wiringDeliveryMode(providers_); }
  QCoro::Task<bool> online() override { co_return wiringOnline(net_); }
  QCoro::Task<bool> ensureShiftForPayment() override
  {
    // Without the shift's gate no payment is let through on a guess.
    const std::shared_ptr<ShiftPaymentGate> gate = gate_;
    if (!gate) co_return false;
    co_return co_await gate->ensureShiftForPayment();
  }

 private:
  AppProviders& providers_;
  QPointer<NetStatus> net_;
  std::shared_ptr<ShiftPaymentGate> gate_;
};

// A cart line's product: the large catalog's body or record on that tier,
// else the main state's loaded products, else the code index.
class TillCartLinePorts final : public CartLineOptionsPorts {
 public:
  explicit TillCartLinePorts(AppProviders& providers) : providers_(providers) {}
  std::optional<Products> productFor(const QString& productId) override {
    if (productId.isEmpty()) return std::nullopt;
    const TillCatalogs& catalogs = providers_.catalogs();
    const std::shared_ptr<LargeCatalog>& large = catalogs.large;
    if (large->active()) {
      if (std::shared_ptr<Products> body = large->cachedBody(productId)) return *body;
      if (std::shared_ptr<Products> found = large->productById(productId)) return *found;
    } else {
      try {
        if (const auto& loaded = providers_.layoutCubit()->productsModel())
          if (const ProductRef p = loaded->findById(productId)) return *p;
      } catch (...) {
        reportCaught(u"cart line product");
      }
    }
    if (std::shared_ptr<Products> indexed = catalogs.codeIndex->productById(productId)) return *indexed;
    return std::nullopt;
  }
  void syncRunningTotal(OrderDetailsCubit& cart) override {
    Decimal total;
    for (const SelectOrderProductModel& l : cart.cart().products) total += Decimal::parse(l.price).value_or(Decimal());
    providers_.layoutCubit()->setCartLines(cart.cart().products, total);
  }
  QString currencyCode() override { return providers_.currencyCubit()->code(); }
  CacheHelper& prefs() override { return providers_.prefs(); }

 private:
  AppProviders& providers_;
};


}  // namespace

CartModule::CartModule(TillCore& core)
    : TillModule(core),
      core_(core),
      cartSheets_(std::make_unique<CartSheets>()),
      cartClearUndo_(std::make_unique<CartClearUndo>()),
      cartLinePorts_(std::make_unique<TillCartLinePorts>(core.providers())),
      cartLineOptions_(std::make_unique<CartLineOptions>(*cartLinePorts_))
{
  core.qml().put<CartSheets>(cartSheets_.get());
  core.qml().put<CartClearUndo>(cartClearUndo_.get());
}

CartModule::~CartModule() = default;

// The live cart's ports (each root's own: they reach that root's services),
// the pricing's approval, and the kitchen send and pay-bar actions with what
// they ask of the till: the internet check, placing the cart, the order
// mode, the table order, the dialogs and the shift.
void CartModule::everyModuleMade()
{
  AppProviders& p = core_.providers();
  OrderDetailsCubit* holder = p.orderDetailsCubit();
  holder->setPorts(std::make_shared<TillCartPorts>(p, *holder, core_.riskEvents(), core_.approvals(),
                                                   core_.sharedLanHub(), core_.sounds(), core_.kitchenSend()));
  holder->pricing().setApprovalPrompt(std::make_shared<TillDiscountApprovalPrompt>(core_.approvals()));
  auto kitchenPorts =
      std::make_shared<TillCartKitchenPorts>(p, core_.netStatus(), core_.kitchenSend(), core_.dialogs(), core_.lanHub());
  auto kitchen = std::make_unique<CartKitchenSend>(*holder, core_.kitchenSend(), kitchenPorts);
  kitchenPorts->watch(kitchen.get());
  auto actions = std::make_unique<CartActions>(*holder, *kitchen,
                                               std::make_shared<TillCartPaymentPorts>(p, core_.netStatus(), shiftGate_));
  p.setCartControls(std::move(kitchen), std::move(actions));
  p.cartControls()->setLineOptions(cartLineOptions_.get());
}

void CartModule::listSeams(RootSeams& out) const
{
  AppProviders& p = core_.providers();
  addSeam(out, "orderDetails.ports", p.orderDetailsCubit()->hasPorts());
  addSeam(out, "orderDetails.approvalPrompt", p.orderDetailsCubit()->pricing().hasApprovalPrompt());
  addSeam(out, "cart.kitchenControls", p.cartKitchenSend() && p.cartActions());
  addSeam(out, "cart.kitchenSend", p.cartKitchenSend() && p.cartKitchenSend()->kitchenSend() == &core_.kitchenSend());
  addSeam(out, "cart.lineOptions", p.cartControls()->lineOptions() == cartLineOptions_.get());
  addSeam(out, "cart.shiftGate", shiftGate_ != nullptr);
}

void CartModule::setShiftGate(std::shared_ptr<ShiftPaymentGate> gate) { shiftGate_ = std::move(gate); }

}  // namespace vel
