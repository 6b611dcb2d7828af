#include "app_root/modules/orders_screen_module.h"

#include <QCoroTask>

#include "core/currency/currency_cubit.h"
#include "core/i18n/app_i18n.h"
#include "core/session/store_capabilities.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/order_filters.h"
#include "features/settings/presentation/setting_cubit.h"

namespace vel {
namespace {

class TillOrdersScreenPorts final : public OrdersScreenPorts {
 public:
  TillOrdersScreenPorts(TillCore& core, OrdersAlertsModule& alerts) : core_(core), alerts_(alerts) {}
  QString currencyCode() override { return core_.providers().currencyCubit()->code(); }
  bool kitchenScreens() override { return core_.capabilities().kdsEnabled(); }
  bool historyScoped() override { return OrderHistoryAccess::scoped(core_.prefs()); }
  bool deliveryTab() override { return core_.providers().settingCubit()->deliveryModuleEnabled(); }
  void openDetails(const Orders& order) override { alerts_.orderDetails().show(order); }
  OrderDetailsDialog* embedDetails(const Orders& order, QObject* parent) override {
    return alerts_.orderDetails().embed(order, parent);
  }
  void approve(const Orders& order) override { alerts_.acceptSheets().show(order); }
  void collect(const Orders&) override {
    AppNotice::showGlobal(translate(QStringLiteral("ordersScreen.collectNotHere")), NoticeKind::info);
  }
  HttpHelper& http() override { return core_.http(); }
  std::shared_ptr<VoDialogPresenter> dialogs() override { return core_.dialogs(); }
  void notice(const QString& text, bool error) override {
    AppNotice::showGlobal(text, error ? NoticeKind::error : NoticeKind::success);
  }

 private:
  // The root's, outliving these ports.
  TillCore& core_;
  OrdersAlertsModule& alerts_;
};

}  // namespace

OrdersScreenModule::OrdersScreenModule(TillCore& core, OrdersModule& orders, OrdersAlertsModule& alerts)
    : TillModule(core),
      ports_(std::make_unique<TillOrdersScreenPorts>(core, alerts)),
      till_(std::make_unique<OrdersScreenTill>(orders.ordersList(), *ports_))
{
  core.qml().put<OrdersScreenTill>(till_.get());
}

OrdersScreenModule::~OrdersScreenModule() = default;

void OrdersScreenModule::listSeams(RootSeams& out) const { addSeam(out, "orders.screenTill", till_ != nullptr); }

}  // namespace vel
