#pragma once
// The app-wide state holders of one composition root, which makes them with
// itself and hands them to its parts. SettingCubit comes into being with the
// root view (createAtStart); every other holder when it is first read. QML
// reads them as AppProviders.<name> or under names of their own
// (root_qml_objects.h), and the root's other objects under the names their
// modules give them, from the providers the root serves its engine
// (serve()): a QML singleton is made once per engine, so an engine no root
// serves finds none.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "core/branding/branding_repository.h"
#include "core/currency/currency_cubit.h"
#include "core/env/app_info.h"
#include "core/images/image_cache.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/images/store_logo_disk_cache.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/session/device_lock.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/theme/served_theme.h"
#include "core/startup/root_view.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "core/updates/app_update_cubit.h"
#include "core/updates/shorebird_update_service.h"
#include "di/service_locator.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/updates/update_required_screen.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "features/cart/presentation/kitchen/cart_actions.h"
#include "features/cart/presentation/kitchen/cart_controls.h"
#include "features/cart/presentation/kitchen/cart_kitchen_send.h"
#include "features/cart/data/cart_repos.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/panel/cart_clear_undo.h"
#include "features/checkout/presentation/checkout_factory.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/split_tender_sheet.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/qr_wait_dialog.h"
#include "features/checkout/presentation/payment_cubit.h"
#include "features/printing/receipts/preview/receipt_preview.h"
#include "features/home/domain/side_bar_list_model.h"
#include "features/home/presentation/account_sheet.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/main_screen_parts.h"
#include "features/home/presentation/pos_nav_collapse.h"
#include "features/home/presentation/sale_tab_visibility.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "features/menu/presentation/order_type_segment_model.h"
#include "features/menu/presentation/sale_pane_ports.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_ports.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/offline_sync/presentation/unsynced_queue_strip_model.h"
#include "features/orders/data/models/order_page.h"
#include "features/printing/scan/device_pending_cover.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/domain/live_cart.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/settings/presentation/setting_cubit.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/shift_guard.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/quick_sound_button.h"
#include "features/tables/presentation/table_order_cubit.h"
#include "features/pharmacy/presentation/rx_gate.h"

class QQmlEngine;

namespace vel {

class ReceiptLayoutPorts;

// QML: the AppProviders singleton of root_qml_objects.h.
// The objects QML singletons answer with, one per class, kept weakly: put
// them any time before QML first reads the name (an engine makes each
// singleton once). The composition root's modules put theirs as they are
// made; a view test without a root puts its own.
class ServedObjects {
 public:
  template <class T>
  void put(T* object)
  {
    putObject(T::staticMetaObject, object);
  }
  template <class T>
  T* get() const
  {
    return static_cast<T*>(objects_.value(T::staticMetaObject.className()).data());
  }
  // Every object put here, on `engine` (and on it again as more are put).
  void serve(QQmlEngine& engine);

 private:
  void putObject(const QMetaObject& type, QObject* object);
  QHash<QByteArray, QPointer<QObject>> objects_;
  QList<QPointer<QQmlEngine>> engines_;
};
// The object of class `type` served to `engine`, kept by its owner; null
// when none is.
QObject* servedObject(QQmlEngine* engine, const QMetaObject& type);
template <class T>
T* servedToQml(QQmlEngine* engine)
{
  return static_cast<T*>(servedObject(engine, T::staticMetaObject));
}

// QML: the AppProviders singleton of root_qml_objects.h.
class AppProviders : public QObject, public CartViewSources {
  Q_OBJECT
  Q_PROPERTY(vel::LayoutCubit* layoutCubit READ layoutCubit CONSTANT)
  Q_PROPERTY(vel::PaymentCubit* paymentCubit READ paymentCubit CONSTANT)
  Q_PROPERTY(vel::OrderActionCubit* orderActionCubit READ orderActionCubit CONSTANT)
  Q_PROPERTY(vel::OrderDetailsCubit* orderDetailsCubit READ orderDetailsCubit CONSTANT)
  Q_PROPERTY(vel::TableOrderCubit* tableOrderCubit READ tableOrderCubit CONSTANT)
  Q_PROPERTY(vel::CurrencyCubit* currencyCubit READ currencyCubit CONSTANT)
  Q_PROPERTY(vel::SettingCubit* settingCubit READ settingCubit CONSTANT)
  Q_PROPERTY(vel::AppUpdateCubit* appUpdateCubit READ appUpdateCubit CONSTANT)
  // The cart's kitchen send and pay-bar actions, made by the composition
  // root with their ports (null before).
  Q_PROPERTY(vel::CartKitchenSend* cartKitchenSend READ cartKitchenSend NOTIFY cartControlsChanged)
  Q_PROPERTY(vel::CartActions* cartActions READ cartActions NOTIFY cartControlsChanged)
  // The root's manager approval host, for the view that shows its dialog.
  Q_PROPERTY(vel::ManagerApprovalHost* approvals READ approvals CONSTANT)

 public:
  // What the root shares with the holders; a test's own providers may go
  // without them.
  struct Shared {
    // The code-push service the update check asks.
    ShorebirdUpdateService* codePush = nullptr;
    // The store's feature switches the locator's delivery repository reads.
    StoreCapabilities* capabilities = nullptr;
    // The manager approval prompt every guarded action asks.
    ManagerApprovalHost* approvals = nullptr;
    // How the order actions give a cancelled or refunded order's card
    // payment back on the terminal.
    std::shared_ptr<CardOrderReversal> cardReversal;
  };
  // The helper every repository of these holders talks to the back end
  // through: the root's, or a test's own.
  AppProviders(HttpHelper& http, CacheHelper& prefs);
  AppProviders(HttpHelper& http, CacheHelper& prefs, Shared shared);
  ~AppProviders() override;
  AppProviders(const AppProviders&) = delete;
  AppProviders& operator=(const AppProviders&) = delete;

  // The providers `engine` reads: the ones that last served it, or null
  // (none did, or they are gone).
  static AppProviders* servedTo(QQmlEngine* engine);
  // These providers and their served objects answer the QML singletons
  // `engine` makes from now on; an engine makes each once, so serve it
  // before it loads the first view. A served theme and its blend serve the
  // theme's core singletons too (ColorManager, AppTokens, ...).
  void serve(QQmlEngine& engine);
  ServedObjects& qml() { return qml_; }

  // The holder made with the root view: SettingCubit (then getMyStoreData).
  // Once; later calls do nothing.
  void createAtStart();

  LayoutCubit* layoutCubit();
  // What the main state places orders through; the composition root gives
  // them in wire(), before anything reads the main state.
  void setLayoutServices(LayoutServices services) { layoutServices_ = std::move(services); }
  bool hasLayoutServices() const
  {
    return layoutServices_.placement && layoutServices_.offlineStore && layoutServices_.lanTicket;
  }
  // Told of the main state, also of a main state made anew (the side bar
  // and the navigation follow its changes, the after-payment clean-up its
  // placements).
  void followLayout(std::function<void(LayoutCubit*)> follower);
  int layoutFollowerCount() const { return int(layoutFollowers_.size()); }
  PaymentCubit* paymentCubit();
  OrderActionCubit* orderActionCubit();
  bool hasCardReversal() const { return shared_.cardReversal != nullptr; }
  OrderDetailsCubit* orderDetailsCubit();
  TableOrderCubit* tableOrderCubit();
  CurrencyCubit* currencyCubit();
  SettingCubit* settingCubit();
  // What the settings holder asks of the push messages and the receipts'
  // logo; the composition root gives it in wire(), before the holder is made.
  void setSettingPorts(std::shared_ptr<SettingCubitPorts> ports) { settingPorts_ = std::move(ports); }
  bool hasSettingPorts() const { return settingPorts_ != nullptr; }
  AppUpdateCubit* appUpdateCubit();
  // The till's package information (what this build knows about itself),
  // which the update check, the shared client and the heartbeat send.
  const AppInfo& appInfo() const { return appInfo_; }
  StoreCapabilities* capabilities() const { return shared_.capabilities; }
  ManagerApprovalHost* approvals() const { return shared_.approvals; }
  CartKitchenSend* cartKitchenSend() const { return cartKitchen_.get(); }
  CartActions* cartActions() const { return cartActions_.get(); }
  void setCartControls(std::unique_ptr<CartKitchenSend> kitchen, std::unique_ptr<CartActions> actions);
  // The same two as the cart's views read them (QML: CartControls).
  CartControls* cartControls() { return &cartControls_; }
  OrderDetailsCubit* openCart() override { return orderDetailsCubit(); }
  CurrencyCubit* storeCurrency() override { return currencyCubit(); }
  TableOrderCubit* tableOrderHolder() override { return tableOrderCubit(); }

  // The root of the UI (QML: AppRoot): the start-up's phase, the window and
  // what the root view's creation starts.
  AppRoot& appRoot() { return appRoot_; }

  // The till's service locator, which the start-up fills (setup()) and
  // whose order use cases and table order repository the holders are made
  // with.
  ServiceLocator& locator() { return locator_; }
  HttpHelper& http() { return http_; }
  // The till's preference store.
  CacheHelper& prefs() { return prefs_; }

  // The back-end repositories the holders are made with, one set for the
  // till; the locator registers these same objects.
  CartRepoSet& cartRepos() { return cartRepos_; }
  OrderModelRepoImpl& orderModelRepo() { return orderModel_; }
  // The till's shift client and its one shift guard (QML: ShiftGuard), made
  // before the holders that read the guard.
  ShiftRepo& shiftRepo() { return shiftRepo_; }
  ShiftGuard& shiftGuard() { return shiftGuard_; }
  // The till's catalogs the main state is made with, one pair for the
  // providers' life: the large catalog and the code index that asks it.
  const TillCatalogs& catalogs() const { return catalogs_; }
  // The payment status each order status change reported, one memory for
  // the running till: every order data source the till makes notes into it.
  const std::shared_ptr<OrderPaymentOutcome>& paymentOutcome() const { return paymentOutcome_; }

  // The names of the holders made so far, in the order they were made.
  QStringList createdHolders() const { return created_; }

 signals:
  void cartControlsChanged();

 private:
  template <class T>
  T* keep(std::unique_ptr<T>& slot, const char* name, std::function<std::unique_ptr<T>()> make);

  HttpHelper& http_;
  CacheHelper& prefs_;
  AppRoot appRoot_;
  // Before the holders: they are made with them.
  ServiceLocator locator_;
  CartRepoSet cartRepos_;
  ShiftRepo shiftRepo_;
  ShiftGuard shiftGuard_;
  OrderModelRepoImpl orderModel_;
  TillCatalogs catalogs_;
  std::shared_ptr<OrderPaymentOutcome> paymentOutcome_ = std::make_shared<OrderPaymentOutcome>();
  LayoutServices layoutServices_;
  std::unique_ptr<LayoutCubit> layout_;
  std::unique_ptr<PaymentCubit> payment_;
  std::unique_ptr<OrderActionCubit> orderAction_;
  std::unique_ptr<OrderDetailsCubit> orderDetails_;
  std::shared_ptr<TableOrderCubit> tableOrder_;
  std::unique_ptr<CurrencyCubit> currency_;
  std::shared_ptr<SettingCubitPorts> settingPorts_;
  std::unique_ptr<SettingCubit> setting_;
  std::unique_ptr<AppUpdateCubit> appUpdate_;
  // After the cart holder: they go first.
  std::unique_ptr<CartKitchenSend> cartKitchen_;
  std::unique_ptr<CartActions> cartActions_;
  CartControls cartControls_{*this};
  QStringList created_;
  Shared shared_;
  AppInfo appInfo_;
  ServedObjects qml_;
  std::vector<std::function<void(LayoutCubit*)>> layoutFollowers_;
};

}  // namespace vel
