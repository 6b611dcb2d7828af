/*
 * Wires delivery, fleet and cash-on-delivery checkout into the till. Adapter classes answer the
 * screens' and the checkout's requests from the core, the cart and this module, while the module
 * owns the adapters and the objects that use them. Data sources and repositories are created on
 * first request and then shared between the screens and the locator. A cash-on-delivery request
 * travels from the cart's actions to the checkout, which places the order through the layout
 * cubit.
 */
#include "app_root/modules/delivery_module.h"

#include <QCoroSignal>
#include <QCoroTask>

#include "app_root/app_providers.h"

#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/platform/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "di/service_locator.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/kitchen/cart_actions.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/delivery/presentation/assign/driver_assignment_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/placement_report.h"

namespace vel {

namespace {

class TillDeliveryScreen final : public DeliveryScreenPorts {
 public:
  TillDeliveryScreen(TillCore& core, DeliveryModule& module) : core_(core), module_(module) {}
  std::shared_ptr<DeliveryRepository> repository() override { return module_.deliveryRepository(); }
  bool online() override { return core_.netStatus().isOnline(); }
  // The qualifier is needed because this method's own name hides the free function inside the
  // class.
  bool canConvertToCod() override { return vel::canConvertToCod(core_.prefs()); }
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    // The local shared pointer keeps the presenter alive while the coroutine waits for the answer.
    // With no presenter the result is false, the same as a refusal.
    std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    if (!dialogs) co_return false;
    co_return co_await dialogs->confirm(std::move(request));
  }

 private:
  TillCore& core_;
  DeliveryModule& module_;
};

class TillFleetScreen final : public FleetScreenPorts {
 public:
  TillFleetScreen(TillCore& core, DeliveryModule& module) : core_(core), module_(module) {}
  std::shared_ptr<FleetRepository> repository() override { return module_.fleetRepository(); }
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    if (!dialogs) co_return false;
    co_return co_await dialogs->confirm(std::move(request));
  }
  // Read from the core at each call, so the answer follows the capabilities as they stand then.
  Capability deliveryCapability() override { return core_.capabilities().caps().delivery; }
  ClipboardPort& clipboard() override { return clipboard_; }
  void notice(const QString& text, NoticeKind kind) override { AppNotice::showGlobal(text, kind); }

 private:
  TillCore& core_;
  DeliveryModule& module_;
  SystemClipboard clipboard_;
};

// The checkout over the live cart, the main screen's placement, the cart's
// drop-off dialog and the delivery till's sheet.
class TillCodCheckout final : public CodCheckoutPorts {
 public:
  TillCodCheckout(TillCore& core, CartModule& cart, DeliveryModule& delivery)
      : core_(core), cart_(cart), delivery_(delivery), providers_(&core.providers())
  {
  }
  // The guarded pointer turns null when the providers are destroyed. The methods below use the
  // providers and the cart unchecked, so a true result here is their precondition, to be asked
  // again after a wait.
  bool stillShown() override { return bool(providers_) && providers_->orderDetailsCubit(); }
  bool hasValidDropoff() override { return providers_->orderDetailsCubit()->hasValidDeliveryDropoff(); }
  QCoro::Task<void> openAddressDialog() override
  {
    CartSheets& sheets = cart_.cartSheets();
    sheets.openDeliveryAddress();
    // The dialog is done when it closes, or when another sheet takes its place.
    AsyncNotifier ended;
    // Both connections hold a copy of the lambda, so the flag is shared between them. If one sheet
    // closes and another is requested, only the first signal fires the notifier.
    auto once = std::make_shared<bool>(false);
    const auto fire = [n = &ended, once] {
      if (*once) return;
      *once = true;
      emit n->fired();
    };
    // Connected after the dialog is opened, so a sheet request emitted during that call does not
    // end the wait at once.
    const QMetaObject::Connection closed = QObject::connect(&sheets, &CartSheets::closed, &ended, fire);
    const QMetaObject::Connection replaced = QObject::connect(&sheets, &CartSheets::sheetRequested, &ended, fire);
    co_await qCoro(&ended, &AsyncNotifier::fired);
    // The notifier lives in this coroutine, so both connections are dropped before it goes away.
    QObject::disconnect(closed);
    QObject::disconnect(replaced);
  }
  QCoro::Task<bool> confirm(ConfirmRequest request) override
  {
    std::shared_ptr<VoDialogPresenter> dialogs = core_.dialogs();
    if (!dialogs) co_return false;
    co_return co_await dialogs->confirm(std::move(request));
  }
  void flushKitchenNotes() override { providers_->orderDetailsCubit()->flushKitchenNotesForSubmit(); }
  void applyCodPayment() override { vel::applyCodPayment(providers_->orderDetailsCubit()->cart()); }
  QCoro::Task<CodPlacement> place() override
  {
    QPointer<LayoutCubit> layout = providers_->layoutCubit();
    // A copy taken before the wait: later edits to the live cart do not change the order being
    // placed.
    const SelectedOrderModel draft = std::as_const(*providers_->orderDetailsCubit()).cart();
    const std::optional<LayoutState> state = co_await layout->createOrder(draft, false);
    CodPlacement out;
    // Without a state the default result is returned. The same holds for a success whose report or
    // details are absent, since only a success with details counts as placed and carries a
    // delivery uuid.
    if (!state) co_return out;
    if (state->isCreateOrderError()) {
      out.kind = CodPlacement::Kind::refused;
      out.message = state->message;
    } else if (state->kind == LayoutStateKind::createOrderSuccess && state->report && state->report->details) {
      out.kind = CodPlacement::Kind::placed;
      out.deliveryUuid = state->report->details->deliveryUuid;
    }
    co_return out;
  }
  void errorNotice(const QString& text) override
  {
    AppNotice::showGlobal(AppNotice::messageForText(text), NoticeKind::error);
  }
  std::optional<DeliverySettings> cachedSettings() override
  {
    return delivery_.deliveryRepository()->cachedSettings();
  }
  QCoro::Task<void> openAssignSheet(AssignSheetArgs args) override
  {
    QPointer<DeliveryTill> till = &delivery_.deliveryTill();
    co_await till->showAssignDriverSheet(std::move(args));
  }

 private:
  TillCore& core_;
  CartModule& cart_;
  DeliveryModule& delivery_;
  QPointer<AppProviders> providers_;
};

}  // namespace

DeliveryModule::DeliveryModule(TillCore& core, CartModule& cart, HomeModule&)
    : TillModule(core), core_(core), cart_(cart)
{
  // The locator hands out these same objects.
  ServiceLocator& l = core.providers().locator();
  // The factories call back into this module, so an object is made once whether the locator or a
  // screen asks first.
  l.registerLazySingleton<DeliveryRemoteDataSource>(
      "DeliveryRemoteDataSource", [this] { return deliveryRemote(); });
  l.registerLazySingleton<DeliveryRepository>(
      "DeliveryRepository", [this] { return deliveryRepository(); });
  l.registerLazySingleton<FleetRemoteDataSource>(
      "FleetRemoteDataSource", [this] { return fleetRemote(); });
  l.registerLazySingleton<FleetRepository>(
      "FleetRepository", [this] { return fleetRepository(); });
  // The ports are made before the till that takes a reference to them. The members are declared in
  // the same order, so the till is also destroyed before its ports.
  screenPorts_ = std::make_unique<TillDeliveryScreen>(core, *this);
  till_ = std::make_unique<DeliveryTill>(*screenPorts_);
  core.qml().put<DeliveryTill>(till_.get());
  fleetPorts_ = std::make_unique<TillFleetScreen>(core, *this);
  fleetTill_ = std::make_unique<FleetTill>(*fleetPorts_);
  core.qml().put<FleetTill>(fleetTill_.get());
  checkout_ = std::make_unique<CodCheckout>(std::make_shared<TillCodCheckout>(core, cart, *this));
  online_ = QObject::connect(&core.netStatus(), &NetStatus::onlineChanged, till_.get(),
                             [till = till_.get()] { till->onlineChanged(); });
}

DeliveryModule::~DeliveryModule()
{
  // Cut first because the members are destroyed in reverse order: the checkout goes before the
  // till that is this connection's context, and a request arriving between the two would reach a
  // destroyed checkout. Disconnecting a connection that was never made does nothing.
  QObject::disconnect(codRequests_);
  QObject::disconnect(online_);
}

// The cart's pay action on a cash-on-delivery delivery cart.
void DeliveryModule::everyModuleMade()
{
  CartActions* actions = core_.providers().cartActions();
  // Without cart actions the connection stays invalid, and listSeams then reports the checkout as
  // not connected.
  if (!actions) return;
  CodCheckout* checkout = checkout_.get();
  codRequests_ = QObject::connect(actions, &CartActions::codDeliveryRequested, till_.get(),
                                  [checkout] { checkout->placeCodDeliveryOrder(); });
}

void DeliveryModule::listSeams(RootSeams& out) const
{
  addSeam(out, "delivery.codCheckout", bool(codRequests_));
}

std::shared_ptr<DeliveryRemoteDataSource> DeliveryModule::deliveryRemote()
{
  if (!deliveryRemote_)
    deliveryRemote_ =
        std::make_shared<DeliveryRemoteDataSourceImpl>(core_.prefs(), HttpClientHandle(&core_.http().client()));
  return deliveryRemote_;
}

std::shared_ptr<DeliveryRepository> DeliveryModule::deliveryRepository()
{
  if (!deliveryRepository_) {
    CacheHelper* prefs = &core_.prefs();
    // The store id is passed as a function, not a value, so each call reads the current preference
    // and a changed store is picked up without rebuilding the repository. The lambda captures the
    // preferences pointer rather than the module.
    deliveryRepository_ = std::make_shared<DeliveryRepositoryImpl>(
        *prefs, deliveryRemote(), [prefs] { return prefs->getDataString(QStringLiteral("storeId")); },
        &core_.capabilities());
  }
  return deliveryRepository_;
}

std::shared_ptr<FleetRemoteDataSource> DeliveryModule::fleetRemote()
{
  if (!fleetRemote_)
    fleetRemote_ = std::make_shared<FleetRemoteDataSourceImpl>(core_.prefs(), HttpClientHandle(&core_.http().client()));
  return fleetRemote_;
}

std::shared_ptr<FleetRepository> DeliveryModule::fleetRepository()
{
  // Asking for the repository first also creates the remote source, which later fleetRemote calls
  // then return.
  if (!fleetRepository_) fleetRepository_ = std::make_shared<FleetRepositoryImpl>(fleetRemote());
  return fleetRepository_;
}

}  // namespace vel
