/*
 * Makes the till's state holders when they are first read and keeps them, while QML engines find
 * them and the root's other objects through dynamic properties that hold weak pointers. A first
 * read runs a make function over shared helpers, repositories and the locator; later reads return
 * the same object. Services and ports are taken at that moment, so they must be set before the
 * holder is first read. Serving an engine records it, so objects put afterwards reach it as well.
 */
#include "app_root/app_providers.h"

#include <QtCore/QVariant>
#include <QtQml/QQmlEngine>

#include "app_root/locator_setup.h"
#include "core/updates/app_update_service.h"
#include "features/orders/domain/order_use_cases.h"
#include "features/settings/data/my_store_repo.h"

namespace vel {

namespace {
// The engine's dynamic property naming the providers that serve it; weak, so
// an engine that outlives its root finds none rather than a dangling one.
constexpr char kServedProviders[] = "velmoraProviders";
// The engine's dynamic property naming the object served for a class.
QByteArray servedKey(const QMetaObject& type) { return QByteArrayLiteral("velmoraServed.") + type.className(); }
}  // namespace

void ServedObjects::putObject(const QMetaObject& type, QObject* object) {
  // The key is the static type given to put(): an object put as a derived class is not found under
  // its base. A second put for the same class replaces the first.
  objects_.insert(type.className(), QPointer<QObject>(object));
  for (const QPointer<QQmlEngine>& engine : engines_)
    if (engine) engine->setProperty(servedKey(type).constData(), QVariant::fromValue(QPointer<QObject>(object)));
}

void ServedObjects::serve(QQmlEngine& engine) {
  if (!engines_.contains(&engine)) engines_.append(QPointer<QQmlEngine>(&engine));
  for (auto it = objects_.cbegin(); it != objects_.cend(); ++it)
    engine.setProperty((QByteArrayLiteral("velmoraServed.") + it.key()).constData(),
                       QVariant::fromValue(QPointer<QObject>(it.value())));
}

QObject* servedObject(QQmlEngine* engine, const QMetaObject& type) {
  if (!engine) return nullptr;
  // A property that was never set and an object already destroyed both end as null here.
  QObject* object = engine->property(servedKey(type).constData()).value<QPointer<QObject>>().data();
  // Without this the QML engine could take ownership and garbage-collect an object that C++ still
  // owns.
  if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
  return object;
}

AppProviders::AppProviders(HttpHelper& http, CacheHelper& prefs) : AppProviders(http, prefs, Shared()) {}

// Members are built in the header's declaration order, not this list's: shiftRepo_ must stay
// declared before shiftGuard_, and shiftGuard_ before orderModel_.
AppProviders::AppProviders(HttpHelper& http, CacheHelper& prefs, Shared shared)
    : http_(http),
      prefs_(prefs),
      cartRepos_(http, prefs),
      shiftRepo_(http),
      shiftGuard_(prefs, shiftRepo_),
      orderModel_(http, shiftGuard_),
      catalogs_(http, prefs),
      shared_(shared) {}

AppProviders::~AppProviders() = default;

AppProviders* AppProviders::servedTo(QQmlEngine* engine) {
  if (!engine) return nullptr;
  return engine->property(kServedProviders).value<QPointer<AppProviders>>().data();
}

void AppProviders::serve(QQmlEngine& engine) {
  engine.setProperty(kServedProviders, QVariant::fromValue(QPointer<AppProviders>(this)));
  qml_.serve(engine);
  // Looks up what has been put so far. A theme put after this call still reaches the engine as an
  // object, but its own serve() is not run.
  if (PosThemeController* theme = qml_.get<PosThemeController>()) theme->serve(engine);
  if (ThemeTransition* transition = qml_.get<ThemeTransition>()) transition->serve(engine);
}

template <class T>
T* AppProviders::keep(std::unique_ptr<T>& slot, const char* name, std::function<std::unique_ptr<T>()> make) {
  if (!slot) {
    slot = make();
    QQmlEngine::setObjectOwnership(slot.get(), QQmlEngine::CppOwnership);
    // Noted after make() returns, so nested holders come first: a first layoutCubit() lists
    // OrderDetailsCubit before LayoutCubit.
    created_.append(QString::fromLatin1(name));
  }
  return slot.get();
}

void AppProviders::createAtStart() {
  // The fetch goes with making the holder here; if settingCubit() was read earlier, nothing is
  // fetched.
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
    // layout_ is still empty while followers run, so they must use the pointer they are given;
    // calling layoutCubit() from one would start another make.
    for (const auto& follow : layoutFollowers_) follow(layout.get());
    return layout;
  });
}

void AppProviders::followLayout(std::function<void(LayoutCubit*)> follower) {
  layoutFollowers_.push_back(std::move(follower));
  if (layout_) layoutFollowers_.back()(layout_.get());
}

PaymentCubit* AppProviders::paymentCubit() {
  return keep<PaymentCubit>(payment_, "PaymentCubit", [] { return std::make_unique<PaymentCubit>(); });
}
OrderActionCubit* AppProviders::orderActionCubit() {
  return keep<OrderActionCubit>(orderAction_, "OrderActionCubit", [this] {
    // The use case comes from the locator, which a start-up step fills, so the first read belongs
    // after that step.
    return std::make_unique<OrderActionCubit>(http_, prefs_, locator_.get<UpdateOrderStatusUseCase>(), paymentOutcome_,
                                              shared_.cardReversal);
  });
}
OrderDetailsCubit* AppProviders::orderDetailsCubit() {
  return keep<OrderDetailsCubit>(orderDetails_, "OrderDetailsCubit",
                                 [this] { return std::make_unique<OrderDetailsCubit>(cartRepos_.repos()); });
}
TableOrderCubit* AppProviders::tableOrderCubit() {
  // The slot is a shared_ptr, which keep() does not take, so its steps are repeated by hand;
  // change both together.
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
    return std::make_unique<SettingCubit>(prefs_, std::make_shared<MyStoreRepoImpl>(http_, prefs_), settingPorts_);
  });
}
AppUpdateCubit* AppProviders::appUpdateCubit() {
  return keep<AppUpdateCubit>(appUpdate_, "AppUpdateCubit", [this] {
    std::shared_ptr<AppUpdater> updater;
    if (shared_.codePush) updater = std::make_shared<ShorebirdAppUpdater>(*shared_.codePush);
    return std::make_unique<AppUpdateCubit>(
        std::make_shared<AppUpdateService>(std::make_shared<HttpAppUpdateApi>(HttpAppUpdateApi::defaultBaseUrl(prefs_)),
                                           std::move(updater), AppUpdatePlatform::system(appInfo_)));
  });
}

void AppProviders::setCartControls(std::unique_ptr<CartKitchenSend> kitchen, std::unique_ptr<CartActions> actions) {
  // The old actions refer to the old kitchen send, so they are replaced first.
  cartActions_ = std::move(actions);
  cartKitchen_ = std::move(kitchen);
  cartControls_.set(cartKitchen_.get(), cartActions_.get());
  emit cartControlsChanged();
}

}  // namespace vel
