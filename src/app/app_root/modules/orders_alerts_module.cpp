#include "app_root/modules/orders_alerts_module.h"

#include <QCoroTask>

#include "core/currency/currency_cubit.h"
#include "core/session/device_lock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/settings/presentation/setting_cubit.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {
namespace {

// The accept sheet's way to the store's settings, the sounds, the receipt
// printer and the notices.
class TillAcceptOrderPorts final : public AcceptOrderPorts {
 public:
  TillAcceptOrderPorts(TillCore& core, OrdersModule& orders, PrintingModule& printing)
      : core_(core), orders_(orders), printing_(printing) {}
  OrderActionCubit& orderActions() override { return *core_.providers().orderActionCubit(); }
  std::optional<qint64> defaultPrepMinutes() override {
    const auto& store = core_.providers().settingCubit()->state().store;
    if (!store) return std::nullopt;
    return store->store.defaultPrepMinutes;
  }
  int currencyDecimals() override { return core_.providers().currencyCubit()->decimals(); }
  void acknowledgeOnlineOrder() override { core_.sounds().acknowledgeOnlineOrder(); }
  QCoro::Task<bool> receiptPrintsByItself() override { co_return co_await printing_.receiptPrintsByItself(); }
  QCoro::Task<void> printReceipt(Orders order) override {
    QPointer<OrdersListCubit> list(&orders_.ordersList());
    const std::shared_ptr<OrderDetailsPorts> ports = printing_.orderDetailsPorts();
    co_await printOrderReceiptFromList(list, ports, QPointer<QQuickItem>(), std::move(order));
  }
  void notice(const QString& text, bool warning) override {
    AppNotice::showGlobal(text, warning ? NoticeKind::warning : NoticeKind::success);
  }

 private:
  // The root's, outliving these ports.
  TillCore& core_;
  OrdersModule& orders_;
  PrintingModule& printing_;
};

class TillNewOrderBannerPorts final : public NewOrderBannerPorts {
 public:
  TillNewOrderBannerPorts(TillCore& core, HomeModule& home) : core_(core), home_(home) {}
  void openOrdersPane() override { home_.navigation().openOrdersTab(); }
  QString currencyCode() override { return core_.providers().currencyCubit()->code(); }
  int currencyDecimals() override { return core_.providers().currencyCubit()->decimals(); }

 private:
  TillCore& core_;
  HomeModule& home_;
};

}  // namespace

OrdersAlertsModule::OrdersAlertsModule(TillCore& core, OrdersModule& orders, PrintingModule& printing,
                                       HomeModule& home)
    : TillModule(core),
      acceptPorts_(std::make_unique<TillAcceptOrderPorts>(core, orders, printing)),
      bannerPorts_(std::make_unique<TillNewOrderBannerPorts>(core, home))
{
  acceptSheets_ =
      std::make_unique<AcceptOrderSheetHost>(AcceptOrderParts{orders.ordersList(), core.approvals(), *acceptPorts_});
  banner_ = std::make_unique<NewOrderBanner>(NewOrderBannerParts{orders.newOrderAlerts(), *acceptSheets_,
                                                                 orders.ordersList(), core.deviceLock(),
                                                                 *bannerPorts_});
  core.qml().put<AcceptOrderSheetHost>(acceptSheets_.get());
  core.qml().put<NewOrderBanner>(banner_.get());
}

OrdersAlertsModule::~OrdersAlertsModule() = default;

void OrdersAlertsModule::listSeams(RootSeams& out) const
{
  addSeam(out, "orders.acceptSheets", acceptSheets_ != nullptr);
  addSeam(out, "orders.newOrderBanner", banner_ != nullptr);
}

}  // namespace vel
