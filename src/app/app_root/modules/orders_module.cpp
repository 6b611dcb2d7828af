#include "app_root/modules/orders_module.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_client.h"
#include "core/realtime/realtime_service.h"
#include "core/session/session_end.h"
#include "core/widgets/notices/app_notice.h"
#include "di/http_client_handle.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "core/lan_link/lan_hub.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/data/orders_repository.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/park_cart_action.h"
#include "features/tables/data/table_order_repository.h"
#include "features/tables/data/tables_repo.h"

namespace vel {
namespace {

// Parked carts and the autosaved cart: the live cart they work on, the main
// screen's sell state and table service, for the life of the root.
class TillSellScreen final : public SellScreen {
 public:
  explicit TillSellScreen(AppProviders& providers) : providers_(providers) {}
  int sellMode() const override { return providers_.layoutCubit()->state().orderMode; }
  void setSellMode(int mode) override { providers_.layoutCubit()->setOrderMode(mode); }
  void setOrderType(const QString& type) override { providers_.layoutCubit()->setOrderType(type); }
  QString retailOrderType() const override {
    const auto user = CachingData::getCachedUserData(providers_.prefs());
    if (user && user->user && user->user->store && user->user->store->posOrderTypes)
      for (const auto& t : *user->user->store->posOrderTypes)
        if (t.code == QLatin1String("retail")) return QStringLiteral("retail");
    return QStringLiteral("take_away");
  }
  bool isPlacingOrder() const override { return providers_.layoutCubit()->isPlacingOrder(); }
  void resetPaymentFields() override { providers_.layoutCubit()->resetPaymentFields(); }

 private:
  AppProviders& providers_;
};
class TillTableService final : public TableService {
 public:
  explicit TillTableService(AppProviders& providers) : providers_(providers) {}
  bool isServingTable() const override { return providers_.tableOrderCubit()->isTableOrder(); }

 private:
  AppProviders& providers_;
};
// The till's parked carts over the live cart of the core's providers: the
// context the views QML makes read (ParkedCarts), with the autosaver and the
// park action it makes, which answers the cart panel's park request. It goes
// before the store and the sheets door it reaches.
class TillParkedCarts final : public ParkedCartsContext {
 public:
  TillParkedCarts(AppProviders& providers, LiveCart& cart, ParkedCartStore& parked, CartSheets& requests)
      : sell_(providers), tables_(providers), autosaver_{providers.prefs(), cart, sell_},
        park_{parked, cart, sell_, tables_} {
    setParts({&cart, &sell_, &tables_, &autosaver_, &parked});
    ParkCartAction* park = &park_;
    // The cart panel's "more" menu asks for parking through CartSheets.
    parkRequests_ = QObject::connect(&requests, &CartSheets::sheetRequested, park, [park](const QString& name, int) {
      if (name == u"park") park->parkCurrentCart();
    });
    autosaver_.attachLifecycle();
    QObject::connect(&park_, &ParkCartAction::notice, [](int kind, const QString& key, const QStringList& args) {
      AppNotice::showGlobal(translate(key, args), NoticeKind(kind));
    });
  }
  bool answersParkRequests() const { return bool(parkRequests_); }

 private:
  TillSellScreen sell_;
  TillTableService tables_;
  CartAutosaver autosaver_;
  ParkCartAction park_;
  QMetaObject::Connection parkRequests_;
};
// The course picker's way to the live cart's lines.
class TillCourseCart final : public CourseCart {
 public:
  explicit TillCourseCart(OrderDetailsCubit& cart) : cart_(cart) {}
  int lineCount() const override { return cart_.lineCount(); }
  std::optional<qint64> courseOf(int index) const override {
    const auto& lines = cart_.cart().products;
    if (index < 0 || index >= int(lines.size())) return std::nullopt;
    return lines[std::size_t(index)].course;
  }
  void setCourse(int index, std::optional<int> course) override { cart_.setCourse(index, course); }

 private:
  OrderDetailsCubit& cart_;
};
// The list's reads over the till's shared client, made at the first read:
// the client takes the back end's address when it is made, which the
// start-up settles after the modules are made.
class TillListOrdersRepository final : public OrdersRepository {
 public:
  explicit TillListOrdersRepository(TillCore& core) : core_(core) {}
  QCoro::Task<Result<OrderModel>> getOrders(GetOrdersParams params) override {
    const std::shared_ptr<OrdersRepository> repo = made();
    co_return co_await repo->getOrders(std::move(params));
  }
  QCoro::Task<Result<Unit>> updateOrderStatus(UpdateOrderStatusParams params) override {
    const std::shared_ptr<OrdersRepository> repo = made();
    co_return co_await repo->updateOrderStatus(std::move(params));
  }

 private:
  std::shared_ptr<OrdersRepository> made() {
    if (!repo_)
      repo_ = std::make_shared<OrdersRepositoryImpl>(std::make_shared<OrderRemoteDataSourceImpl>(
          core_.prefs(), HttpClientHandle(&core_.http().client()), core_.providers().paymentOutcome()));
    return repo_;
  }
  // The root's, outliving the list.
  TillCore& core_;
  std::shared_ptr<OrdersRepository> repo_;
};

// The list's whole orders, read as the table order reads them (its client
// made at the first read, as above).
class TillOrderByIdSource final : public OrderByIdSource {
 public:
  explicit TillOrderByIdSource(TillCore& core) : core_(core) {}
  QCoro::Task<std::optional<Orders>> getOrderById(QString id) override {
    if (!repo_)
      repo_ = std::make_shared<TableOrderRepositoryImpl>(
          std::make_shared<TablesRepo>(core_.prefs(), HttpClientHandle(&core_.http().client())), core_.prefs(),
                                                         HttpClientHandle(&core_.http().client()));
    const std::shared_ptr<TableOrderRepository> repo = repo_;
    co_return co_await repo->getOrderById(std::move(id));
  }

 private:
  TillCore& core_;
  std::shared_ptr<TableOrderRepository> repo_;
};

OrdersListParts tillOrdersListParts(TillCore& core, NewOrderAlertController& alerts)
{
  return OrdersListParts{std::make_shared<GetOrdersUseCase>(std::make_shared<TillListOrdersRepository>(core)),
                         std::make_shared<TillOrderByIdSource>(core),
                         std::make_shared<OrderStampsBook>(core.sharedOrderStamps()), alerts, core.realtime(),
                         core.syncListener()};
}

}  // namespace

OrdersModule::OrdersModule(TillCore& core, CartModule& cart)
    : TillModule(core), core_(core), cart_(cart), alerts_(std::make_unique<NewOrderAlertController>(core.sounds())),
      ordersList_(std::make_unique<OrdersListCubit>(tillOrdersListParts(core, *alerts_))),
      parkedCarts_(std::make_unique<ParkedCartStore>(core.http(), core.prefs()))
{
  ordersList_->attachScrollListener();
  core.qml().put<OrdersListCubit>(ordersList_.get());
  core.qml().put<NewOrderAlertController>(alerts_.get());
  const QPointer<ParkedCartStore> parked(parkedCarts_.get());
  core.sessionEnd()->accountReset().addStep(AccountReset::Stage::parkedCarts, [parked]() -> QCoro::Task<void> {
    if (parked) co_await parked->prepareForSignOut();
  });
  const QPointer<OrdersListCubit> list(ordersList_.get());
  core.sessionEnd()->accountReset().addStep(AccountReset::Stage::accountState, [list]() -> QCoro::Task<void> {
    if (list) list->clearAccount();
    co_return;
  });
  // The waiting orders were the signed-out account's.
  const QPointer<NewOrderAlertController> alerts(alerts_.get());
  core.sessionEnd()->accountReset().addStep(AccountReset::Stage::newOrderAlerts, [alerts]() -> QCoro::Task<void> {
    if (alerts) alerts->clear();
    co_return;
  });
}

OrdersModule::~OrdersModule() = default;

// Over the live cart, made when first read: with the other modules' parts.
void OrdersModule::everyModuleMade()
{
  AppProviders& providers = core_.providers();
  parkedContext_ = std::make_unique<TillParkedCarts>(providers, providers.orderDetailsCubit()->liveCart(),
                                                     *parkedCarts_, cart_.cartSheets());
  core_.qml().put<ParkedCartsContext>(parkedContext_.get());
  // The cart line's course action opens the picker through CartSheets.
  courseCart_ = std::make_unique<TillCourseCart>(*providers.orderDetailsCubit());
  coursePicker_ = std::make_unique<CoursePicker>(*courseCart_);
  CoursePicker* picker = coursePicker_.get();
  courseRequests_ = QObject::connect(&cart_.cartSheets(), &CartSheets::sheetRequested, picker,
                                     [picker](const QString& name, int index) {
                                       if (name == u"coursePicker") picker->open(index);
                                     });
  core_.qml().put<CoursePicker>(picker);
  // A manager's PIN set or changed on the dashboard shows in an open dialog.
  approvalsFollowSettings_ = QObject::connect(&core_.realtime(), &RealtimeService::storeSettingsEvent,
                                              &core_.approvals(), &ManagerApprovalHost::storeSettingsChanged);
  // A kitchen screen's status shows on its order in the list at once; the
  // back end hears of it through the hub's outbox.
  OrdersListCubit* list = ordersList_.get();
  kitchenStatuses_ = QObject::connect(&core_.lanHub(), &LanHub::statusEvent, list, [list](const LanStatusEvent& e) {
    const QString id = e.serverOrderId.value_or(QString()).trimmed();
    if (!id.isEmpty()) list->patchOrderLocally(id, e.status);
  });
}

// The order actions are made from the locator, which the start-up fills
// before the root view.
void OrdersModule::rootViewMade()
{
  // An order accepted, cancelled or completed from any screen waits no more.
  actionsResolveAlerts_ = QObject::connect(core_.providers().orderActionCubit(), &OrderActionCubit::orderDealtWith,
                                           alerts_.get(), &NewOrderAlertController::resolve);
}

void OrdersModule::listSeams(RootSeams& out) const
{
  addSeam(out, "parkedCarts.context", parkedContext_ && parkedContext_->complete());
  addSeam(out, "orders.list", ordersList_ != nullptr);
  addSeam(out, "orders.cardReversal", core_.providers().hasCardReversal());
  addSeam(out, "orders.newOrderAlerts", alerts_ != nullptr);
  addSeam(out, "orders.actionsResolveAlerts", bool(actionsResolveAlerts_));
  addSeam(out, "orders.approvalsFollowSettings", bool(approvalsFollowSettings_));
  addSeam(out, "orders.coursePickerRequests", bool(courseRequests_));
  addSeam(out, "orders.kitchenStatuses", bool(kitchenStatuses_));
  addSeam(out, "parkedCarts.parkRequests",
          parkedContext_ && static_cast<const TillParkedCarts&>(*parkedContext_).answersParkRequests());
}

}  // namespace vel
