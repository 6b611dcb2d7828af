#include "app_root/modules/home_module.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "app_root/modules/home_kitchen_paper.h"
#include "app_root/modules/home_lan_ticket.h"
#include "app_root/modules/home_main_screen.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/routes/app_router.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/session_end.h"
#include "core/session/training_mode.h"
#include "features/home/domain/placement_ports.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/onboarding/domain/first_run_gates.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/data/order_course_repo.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/scan/kitchen_presence_service.h"

namespace vel {
namespace {

// The main state holds the later courses of an order it placed; the notice
// comes from the global host, since the screen that placed it may be gone.
class TillLaterCourseHolds final : public LaterCourseHolds {
 public:
  // The root's helper, which outlives the main state.
  explicit TillLaterCourseHolds(HttpHelper& http) : http_(http) {}
  void autoHoldLaterCourses(const QString& orderId, const std::vector<SelectOrderProductModel>& lines) override
  {
    std::vector<std::optional<qint64>> courses;
    for (const SelectOrderProductModel& line : lines) courses.push_back(line.course);
    hold(QPointer<HttpHelper>(&http_), orderId, std::move(courses));
  }

 private:
  static QCoro::Task<void> hold(QPointer<HttpHelper> http, QString orderId, std::vector<std::optional<qint64>> courses)
  {
    const std::optional<CourseNotice> notice =
        co_await OrderCourseRepo::autoHoldLaterCourses(http, std::move(orderId), std::move(courses));
    if (notice) AppNotice::showGlobal(notice->text, notice->warning ? NoticeKind::warning : NoticeKind::info);
  }

  HttpHelper& http_;
};

// The main state binds a charge held for the cart to the placed order.
class TillCardPaymentBinding final : public CardPaymentBinding {
 public:
  explicit TillCardPaymentBinding(CardPaymentController& controller) : controller_(&controller) {}
  QCoro::Task<void> onOrderPlaced(QString clientOrderId, QString method, std::optional<QString> serverOrderId) override
  {
    QPointer<CardPaymentController> controller = controller_;
    if (!controller) co_return;
    const std::optional<QString> client =
        clientOrderId.isEmpty() ? std::nullopt : std::optional<QString>(std::move(clientOrderId));
    co_await controller->onOrderPlaced(client, std::move(method), std::move(serverOrderId));
  }

 private:
  QPointer<CardPaymentController> controller_;
};

// The sign-out's last step: the push client forgets this till's token.
class TillPushTokenDrop final : public PushTokenDrop {
 public:
  explicit TillPushTokenDrop(PushClient& client) : client_(&client) {}
  QCoro::Task<void> deleteToken() override
  {
    if (!client_) co_return;
    try {
      co_await client_->deleteToken();
    } catch (const PushClientError&) {
      // A token the client no longer has is gone already.
    }
  }

 private:
  QPointer<PushClient> client_;
};

}  // namespace

HomeModule::HomeModule(TillCore& core, PrintingModule& printing, OfflineSyncModule& offlineSync,
                       CardTerminalModule& cards, OrdersModule& orders, NotificationsModule& notifications)
    : TillModule(core),
      core_(core),
      printing_(printing),
      offlineSync_(offlineSync),
      cards_(cards),
      notifications_(notifications),
      cartPanel_(std::make_unique<CartPanelPrefs>(std::make_shared<CacheHelperCartPanelStore>(core.prefs()))),
      sideBar_(std::make_unique<SideBarListModel>(core.prefs(), core.capabilities())),
      ordersUnseen_(std::make_unique<OrdersUnseen>()),
      navigation_(std::make_unique<AdaptiveNavigation>(
          std::make_shared<TillNavigationPorts>(core.providers(), *ordersUnseen_, core.capabilities(),
                                                orders.ordersList()))),
      navCollapse_(std::make_unique<PosNavCollapse>(core.prefs())),
      saleTab_(std::make_unique<SaleTabVisibility>()),
      screenPaper_(std::make_shared<TillScreenPaper>(printing, printing.kitchenPresence())),
      firstRunGates_(std::make_shared<FirstRunGates>()),
      mainScreenParts_(std::make_unique<TillMainScreenPorts>(TillMainScreenServices{
          core.providers(), core.entitlements(), printing.kitchenPresence(), *ordersUnseen_,
          screenPaper_, printing.deviceHeartbeat(), offlineSync, orders, core.realtime(), core.syncListener(),
          core.sharedOrderStamps(), core.capabilities(), core.theme(), core.dialogs(), firstRunGates_,
          printing.devices().peripherals(), core.lanHub(), core.sounds(),
          notifications.cubit(), notifications.fcm()}))
{
  tillMainScreen_ = static_cast<TillMainScreenPorts*>(mainScreenParts_.get());
  const std::weak_ptr<FirstRunGates> gates = firstRunGates_;
  core.sessionEnd()->accountReset().addStep(AccountReset::Stage::firstRunGates, [gates]() -> QCoro::Task<void> {
    if (const auto held = gates.lock()) held->resetAfterSignOut();
    co_return;
  });
  core.qml().put<SideBarListModel>(sideBar_.get());
  core.qml().put<CartPanelPrefs>(cartPanel_.get());
  core.qml().put<AdaptiveNavigation>(navigation_.get());
  core.qml().put<PosNavCollapse>(navCollapse_.get());
  core.qml().put<SaleTabVisibility>(saleTab_.get());
  core.qml().put<MainScreenPorts>(mainScreenParts_.get());
}

HomeModule::~HomeModule()
{
  screenPaper_->detach();
  for (const auto& c : follows_) QObject::disconnect(c);
}

void HomeModule::everyModuleMade()
{
  // Order placement: the main state places every sale through the one
  // placement (its key) and queues what cannot reach the back end.
  AppProviders& p = core_.providers();
  auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &p.orderModelRepo());
  auto orders =
      std::make_shared<OrderRemoteDataSourceImpl>(core_.prefs(), HttpClientHandle(&core_.http().client()), p.paymentOutcome());
  OrderPlacement::Options options;
  options.resolveUnanswered = true;
  LayoutServices services;
  services.placement = std::make_shared<OrderPlacement>(repo, orders, options);
  services.offlineStore = offlineSync_.store();
  // The automatic kitchen ticket prints through the printing module's
  // kitchen tickets. The card payments bind a charge held for the cart.
  services.kitchenAutoTicket = std::make_shared<TillKitchenAutoTicket>(printing_.kitchenAutoTicket(), printing_);
  // The kitchen screens on the LAN fetch their ticket from the till's hub.
  services.lanTicket = std::make_shared<TillLanKitchenTicket>(core_.lanHub());
  services.cardPayments = std::make_shared<TillCardPaymentBinding>(cards_.cardPayments());
  services.courses = std::make_shared<TillLaterCourseHolds>(core_.http());
  services.net = &core_.netStatus();
  services.riskEvents = &core_.riskEvents();
  services.training = &core_.trainingMode();
  services.sounds = &core_.sounds();
  services.syncOnly = &core_.syncOnly();
  services.capabilities = &core_.capabilities();
  services.kitchenSend = &core_.kitchenSend();
  services.router = &core_.router();
  services.sessionEnd = core_.sessionEnd();
  // The push client's own token goes with the sign-out.
  services.pushToken = std::make_shared<TillPushTokenDrop>(notifications_.pushClient());
  p.setLayoutServices(std::move(services));

  // The side bar follows the profile refresh, every change of the main
  // state (sign-out resets it, and a sign-in but a switch within the store)
  // and each sign-in (followSignedInUser); the navigation reads its
  // signature again with the side bar and the main state.
  SideBarListModel* sideBar = sideBar_.get();
  AdaptiveNavigation* navigation = navigation_.get();
  follows_ << QObject::connect(&core_.entitlements(), &EntitlementsRefresher::lastChangeChanged, sideBar,
                               &SideBarListModel::refresh);
  follows_ << QObject::connect(sideBar, &SideBarListModel::idsChanged, navigation, &AdaptiveNavigation::recheck);
  p.followLayout([sideBar = QPointer<SideBarListModel>(sideBar),
                  navigation = QPointer<AdaptiveNavigation>(navigation)](LayoutCubit* layout) {
    if (sideBar)
      QObject::connect(layout, &CubitBase::stateChanged, sideBar.data(), &SideBarListModel::refresh,
                       Qt::UniqueConnection);
    if (navigation)
      QObject::connect(layout, &CubitBase::stateChanged, navigation.data(), &AdaptiveNavigation::recheck,
                       Qt::UniqueConnection);
  });
}

void HomeModule::followSignedInUser()
{
  const QStringList before = sideBar_->ids();
  sideBar_->refresh();
  navigation_->followListChange(before, AdaptiveNavigation::ListChange::rights);
}

void HomeModule::setShiftGate(std::shared_ptr<ShiftPaymentGate> gate) { tillMainScreen_->setShiftGate(std::move(gate)); }

void HomeModule::listSeams(RootSeams& out) const
{
  addSeam(out, "layout.placement", core_.providers().hasLayoutServices());
  addSeam(out, "mainScreen.shiftGate", tillMainScreen_->hasShiftGate());
  addSeam(out, "sideBar.follows", follows_.size() >= 2 && bool(follows_[0]) && bool(follows_[1]));
  addSeam(out, "layout.followers", core_.providers().layoutFollowerCount() > 0);
}

}  // namespace vel
