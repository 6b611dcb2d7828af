#include "app_root/modules/notifications_routing.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/widgets/notices/app_notice.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/placement_report.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {

NotificationsRoutingModule::NotificationsRoutingModule(TillCore& core, NotificationsModule& notifications,
                                                       HomeModule& home, OrdersModule& orders,
                                                       OrdersAlertsModule& alerts)
    : TillModule(core), core_(core), notifications_(notifications), home_(home), orders_(orders), alerts_(alerts)
{
}

NotificationsRoutingModule::~NotificationsRoutingModule()
{
  QObject::disconnect(deepLinks_);
  QObject::disconnect(screenDrawn_);
}

void NotificationsRoutingModule::everyModuleMade()
{
  FcmService& fcm = notifications_.fcm();
  MainScreenPorts& screen = home_.mainScreenParts();
  // A payload that comes while no main screen is up (the push that started
  // the till, one tapped at the sign-in) waits in the push service's slot
  // until the screen's first frame.
  deepLinks_ = QObject::connect(&fcm, &FcmService::deepLink, &fcm, [this, &fcm, &screen](const PushData& payload) {
    if (!screen.screenDrawn()) return;
    fcm.clearPendingDeepLink();
    routePayload(payload);
  });
  screenDrawn_ = QObject::connect(&screen, &MainScreenPorts::screenDrawnChanged, &fcm, [this, &fcm, &screen] {
    if (!screen.screenDrawn()) return;
    if (const std::optional<PushData> waiting = fcm.takePendingDeepLink()) routePayload(*waiting);
  });

  // Each order this till places is remembered, so the push about it is not
  // shown back to the cashier who placed it.
  const QPointer<FcmService> muted(&fcm);
  core_.providers().followLayout([muted](LayoutCubit* layout) {
    QObject::connect(layout, &CubitBase::stateChanged, layout, [layout, muted, seen = layout->state().emission]() mutable {
      const LayoutCubitState& state = layout->state();
      if (state.emission == seen || !muted) return;
      seen = state.emission;
      const LayoutState& s = state.last;
      if (s.kind == LayoutStateKind::createOrderSuccess && s.report && s.report->details)
        muted->markOwnOrder(s.report->details->id);
    });
  });
  ownOrdersFollowed_ = true;
}

void NotificationsRoutingModule::listSeams(RootSeams& out) const
{
  addSeam(out, "NotificationsRoutingModule.deepLinks", bool(deepLinks_) && bool(screenDrawn_));
  addSeam(out, "NotificationsRoutingModule.ownOrders", ownOrdersFollowed_);
}

void NotificationsRoutingModule::routePayload(const PushData& payload)
{
  if (const std::optional<PosNavTarget> target = NotificationDeepLinkRouter::resolve(payload)) route(*target);
}

void NotificationsRoutingModule::route(const PosNavTarget& target)
{
  // Whatever the payload leads to, the cashier has seen the news.
  core_.sounds().acknowledgeOnlineOrder();
  switch (target.kind) {
    case PosNavKind::inboxTab:
      home_.navigation().openNotificationsTab();
      return;
    case PosNavKind::goRoute:
      // The resolver only hands out the till's own fixed paths. The shift
      // console opened from a notification offers its way back.
      if (target.route) core_.router().push(*target.route == u"/shift" ? QStringLiteral("/shift?pushed=1") : *target.route);
      return;
    case PosNavKind::ordersTab: {
      home_.navigation().selectId(QStringLiteral("orders"));
      OrdersListCubit& list = orders_.ordersList();
      if (target.pendingApproval && !target.orderId) (void)list.ensurePendingApprovalFilter();
      (void)list.refresh();
      if (target.orderId) (void)openOrder(*target.orderId);
      return;
    }
  }
}

QCoro::Task<void> NotificationsRoutingModule::openOrder(QString orderId)
{
  QPointer<OrdersListCubit> list(&orders_.ordersList());
  std::optional<Orders> order = co_await list->findOrderById(orderId);
  if (!list) co_return;
  if (order) alerts_.orderDetails().show(*order);
  else AppNotice::showGlobal(translate(QStringLiteral("This order could not be found. It may have been removed or already handled.")));
}

}  // namespace vel
