#include "app_root/app_providers.h"

#include <QtCore/QVariant>
#include <QtQml/QQmlEngine>

#include "app_root/locator_setup.h"
#include "core/updates/app_update_service.h"
#include "features/printing/receipts/receipt_layout_model.h"
#include "features/notifications/data/notifications_repo.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/settings/data/my_store_repo.h"

namespace vel {

namespace {
// The engine's dynamic property naming the providers that serve it; weak, so
// an engine that outlives its root finds none rather than a dangling one.
constexpr char kServedProviders[] = "velmoraProviders";
}  // namespace

AppProviders::AppProviders(HttpHelper& http, CacheHelper& prefs)
    : http_(http),
      prefs_(prefs),
      cartRepos_(http, prefs),
      shiftRepo_(http),
      shiftGuard_(prefs, shiftRepo_),
      orderModel_(http, shiftGuard_),
      catalogs_(http, prefs) {}

AppProviders::~AppProviders() = default;

AppProviders* AppProviders::servedTo(QQmlEngine* engine) {
  if (!engine) return nullptr;
  return engine->property(kServedProviders).value<QPointer<AppProviders>>().data();
}

void AppProviders::serve(QQmlEngine& engine) {
  engine.setProperty(kServedProviders, QVariant::fromValue(QPointer<AppProviders>(this)));
  if (posTheme_) posTheme_->serve(engine);
  if (themeTransition_) themeTransition_->serve(engine);
}

template <class T>
T* AppProviders::keep(std::unique_ptr<T>& slot, const char* name, std::function<std::unique_ptr<T>()> make) {
  if (!slot) {
    slot = make();
    QQmlEngine::setObjectOwnership(slot.get(), QQmlEngine::CppOwnership);
    created_.append(QString::fromLatin1(name));
  }
  return slot.get();
}

void AppProviders::createAtStart() {
  if (!setting_) {
    settingCubit()->getMyStoreData();
  }
}

LayoutCubit* AppProviders::layoutCubit() {
  return keep<LayoutCubit>(layout_, "LayoutCubit", [this] {
    LayoutServices services = layoutServices_;
    services.cart = orderDetailsCubit();
    services.shift = &shiftGuard_;
    auto layout = std::make_unique<LayoutCubit>(http_, prefs_, std::move(services), catalogs_);
    followWithSideBar(layout.get());
    if (layoutFollower_) layoutFollower_(layout.get());
    return layout;
  });
}

void AppProviders::setSideBar(SideBarListModel* sideBar) {
  sideBar_ = sideBar;
  if (layout_) followWithSideBar(layout_.get());
}

void AppProviders::setLayoutFollower(std::function<void(LayoutCubit*)> follower) {
  layoutFollower_ = std::move(follower);
  if (layout_ && layoutFollower_) layoutFollower_(layout_.get());
}

void AppProviders::followWithSideBar(LayoutCubit* layout) {
  if (sideBar_) QObject::connect(layout, &CubitBase::stateChanged, sideBar_.data(), &SideBarListModel::refresh,
                                 Qt::UniqueConnection);
  if (navigation_) QObject::connect(layout, &CubitBase::stateChanged, navigation_.data(), &AdaptiveNavigation::recheck,
                                    Qt::UniqueConnection);
}

void AppProviders::setMainScreen(MainScreenObjects objects) {
  navigation_ = objects.navigation;
  navCollapse_ = objects.navCollapse;
  saleTab_ = objects.saleTab;
  mainScreenParts_ = objects.parts;
  if (layout_) followWithSideBar(layout_.get());
}
PaymentCubit* AppProviders::paymentCubit() {
  return keep<PaymentCubit>(payment_, "PaymentCubit", [] { return std::make_unique<PaymentCubit>(); });
}
OrdersListCubit* AppProviders::ordersListCubit() {
  return keep<OrdersListCubit>(ordersList_, "OrdersListCubit", [this] {
    auto c = std::make_unique<OrdersListCubit>(locator_.get<GetOrdersUseCase>());
    c->attachScrollListener();
    return c;
  });
}
OrderActionCubit* AppProviders::orderActionCubit() {
  return keep<OrderActionCubit>(orderAction_, "OrderActionCubit", [this] {
    return std::make_unique<OrderActionCubit>(http_, prefs_, locator_.get<UpdateOrderStatusUseCase>());
  });
}
OrderDetailsCubit* AppProviders::orderDetailsCubit() {
  return keep<OrderDetailsCubit>(orderDetails_, "OrderDetailsCubit",
                                 [this] { return std::make_unique<OrderDetailsCubit>(cartRepos_.repos()); });
}
TableOrderCubit* AppProviders::tableOrderCubit() {
  if (!tableOrder_) {
    tableOrder_ = buildTableOrderCubit(locator_);
    QQmlEngine::setObjectOwnership(tableOrder_.get(), QQmlEngine::CppOwnership);
    created_.append(QStringLiteral("TableOrderCubit"));
  }
  return tableOrder_.get();
}
CurrencyCubit* AppProviders::currencyCubit() {
  return keep<CurrencyCubit>(currency_, "CurrencyCubit", [this] { return std::make_unique<CurrencyCubit>(prefs_); });
}
SettingCubit* AppProviders::settingCubit() {
  // The repository keeps nothing but the offline copy on disk: its own.
  return keep<SettingCubit>(setting_, "SettingCubit", [this] {
    return std::make_unique<SettingCubit>(prefs_, std::make_shared<MyStoreRepoImpl>(http_, prefs_));
  });
}
NotificationsCubit* AppProviders::notificationsCubit() {
  // Its own repository, not the locator's.
  return keep<NotificationsCubit>(notifications_, "NotificationsCubit",
                                  [] { return std::make_unique<NotificationsCubit>(std::make_shared<NotificationsRepo>()); });
}
AppUpdateCubit* AppProviders::appUpdateCubit() {
  return keep<AppUpdateCubit>(appUpdate_, "AppUpdateCubit", [this] {
    std::shared_ptr<AppUpdater> updater;
    if (codePush_) updater = std::make_shared<ShorebirdAppUpdater>(*codePush_);
    return std::make_unique<AppUpdateCubit>(
        std::make_shared<AppUpdateService>(std::make_shared<HttpAppUpdateApi>(HttpAppUpdateApi::defaultBaseUrl(prefs_)),
                                           std::move(updater), AppUpdatePlatform::system(appInfo_)));
  });
}

void AppProviders::setCartControls(std::unique_ptr<CartKitchenSend> kitchen, std::unique_ptr<CartActions> actions) {
  cartActions_ = std::move(actions);
  cartKitchen_ = std::move(kitchen);
  cartControls_.set(cartKitchen_.get(), cartActions_.get());
  emit cartControlsChanged();
}

ReceiptLayoutTill* AppProviders::receiptLayoutTill() const {
  return qobject_cast<ReceiptLayoutTill*>(receiptLayoutTill_.data());
}

void AppProviders::setReceiptLayoutTill(ReceiptLayoutTill* till) { receiptLayoutTill_ = till; }

}  // namespace vel
