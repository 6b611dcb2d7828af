/*
 * Answers the orders screen's questions by passing each one on to the till module that holds the
 * answer. Collecting a payment from an order card has its own flow here: it claims the order's id,
 * runs the settle as a coroutine, frees the id and patches the shared orders list with the
 * outcome. Kitchen tickets go through a second, smaller ports object, which must exist before the
 * screen's ports take a reference to it. The core and the modules passed in are held by reference,
 * so they must outlive this module.
 */
#include "app_root/modules/orders_screen_module.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QSet>

#include "core/currency/currency_cubit.h"
#include "core/observability/report_caught.h"
#include "core/i18n/app_i18n.h"
#include "core/session/store_capabilities.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/order_filters.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/settings/presentation/setting_cubit.h"

namespace vel {
namespace {

// The grid's kitchen ticket goes the details dialog's way to the printers.
class TillKitchenTicketPorts final : public KitchenTicketPorts {
 public:
  explicit TillKitchenTicketPorts(OrderDetailsDialogPorts& details) : details_(details) {}
  QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket ticket) override {
    co_return co_await details_.printKitchenCopy(std::move(ticket));
  }
  void markPaperPrinted(const QString& orderId) override { details_.markPaperPrinted(orderId); }
  void showQueuedNotice() override { details_.showQueuedNotice(); }
  void notice(const QString& text, int kind) override { details_.notice(text, kind); }

 private:
  OrderDetailsDialogPorts& details_;
};

class TillOrdersScreenPorts final : public OrdersScreenPorts {
 public:
  TillOrdersScreenPorts(TillCore& core, OrdersModule& orders, OrdersAlertsModule& alerts, PrintingModule& printing,
                        DeliveryModule& delivery, KitchenTicketPorts& kitchen)
      : core_(core), orders_(orders), alerts_(alerts), printing_(printing), delivery_(delivery), kitchen_(kitchen) {}
  // Currency, kitchen screens, history scope and the delivery tab are read afresh on each call and
  // never kept here, so a changed setting shows at the next question.
  QString currencyCode() override { return core_.providers().currencyCubit()->code(); }
  bool kitchenScreens() override { return core_.capabilities().kdsEnabled(); }
  bool historyScoped() override { return OrderHistoryAccess::scoped(core_.prefs()); }
  bool deliveryTab() override { return core_.providers().settingCubit()->deliveryModuleEnabled(); }
  std::shared_ptr<DeliveryRepository> deliveryRepository() override { return delivery_.deliveryRepository(); }
  StoreCapabilities* capabilities() override { return &core_.capabilities(); }
  void openDetails(const Orders& order) override { alerts_.orderDetails().show(order); }
  OrderDetailsDialog* embedDetails(const Orders& order, QObject* parent) override {
    return alerts_.orderDetails().embed(order, parent);
  }
  void approve(const Orders& order) override { alerts_.acceptSheets().show(order); }
  void collect(const Orders& order) override {
    const QString id = order.id.value_or(QString());
    // One collect per order at a time: a second tap while the question or
    // the tender sheet is up does nothing.
    if (id.isEmpty() || collecting_->contains(id)) return;
    // The id goes in before the coroutine is called, because a QCoro task starts running at once.
    // If it finished without suspending, an insert made afterwards would stay behind and block
    // that order's later collects.
    collecting_->insert(id);
    // The returned task is dropped, and the coroutine runs on by itself. That is why it is static
    // and gets shared pointers and a guarded list pointer instead of reaching them through this
    // object.
    collectFromGrid(alerts_.detailsPorts(), stamps_, QPointer<OrdersListCubit>(&orders_.ordersList()), collecting_,
                    order);
  }
  bool kitchenUnreachable() override {
    // Only the offline state counts as unreachable; any other presence state gives false.
    return printing_.kitchenPresence().current() == KitchenPresenceState::offline;
  }
  KitchenTicketParts kitchenTickets() override {
    return KitchenTicketParts{&orders_.ordersList(), printing_.orderDetailsPorts(), alerts_.kitchenCopies(), kitchen_};
  }
  HttpHelper& http() override { return core_.http(); }
  std::shared_ptr<VoDialogPresenter> dialogs() override { return core_.dialogs(); }
  void notice(const QString& text, bool error) override {
    AppNotice::showGlobal(text, error ? NoticeKind::error : NoticeKind::success);
  }

 private:
  // The root's, outliving these ports.
  TillCore& core_;
  OrdersModule& orders_;
  OrdersAlertsModule& alerts_;
  PrintingModule& printing_;
  DeliveryModule& delivery_;
  KitchenTicketPorts& kitchen_;
  // Built from core_, which is declared above it and therefore already set when this initializer
  // runs.
  std::shared_ptr<OrderStampBook> stamps_ = std::make_shared<OrderStampsBook>(core_.sharedOrderStamps());
  // Shared with a collect still running when these ports go.
  std::shared_ptr<QSet<QString>> collecting_ = std::make_shared<QSet<QString>>();

  // The details dialog's collect, from a card's quick action: the list
  // takes what the settle left as the dialog's collect patches it.
  static QCoro::Task<void> collectFromGrid(OrderDetailsDialogPorts& details, std::shared_ptr<OrderStampBook> stamps,
                                           QPointer<OrdersListCubit> list,
                                           std::shared_ptr<QSet<QString>> collecting, Orders order)
  {
    const QString id = order.id.value_or(QString());
    // Stays empty when the settle throws or returns no order, and in both cases the list is left
    // unpatched.
    std::optional<Orders> updated;
    try {
      updated = co_await completeOrderPayment(details, std::move(stamps), order, list);
    } catch (...) {
      // Nobody awaits this task, so an exception has to be reported here, and the flow then goes
      // on to free the id.
      reportCaught(u"collecting an order's payment from its card");
    }
    // Freed ahead of the early return below, so a failed or cancelled collect can be tried again
    // from the same card.
    collecting->remove(id);
    // The list may have been destroyed while the payment was awaited, in which case the guarded
    // pointer reads null.
    if (!updated || !list) co_return;
    OrderLocalPatch patch;
    // A settled order that carries neither a payment status nor a status is patched as "paid" and
    // "completed"; values it does carry win. The approval time comes from the order as it was when
    // tapped, the update time from the settled one.
    patch.paymentStatus = updated->paymentStatus.value_or(QStringLiteral("paid"));
    patch.approvedAt = order.approvedAt;
    patch.updatedAt = updated->updatedAt;
    list->patchOrderLocally(id, updated->status.value_or(QStringLiteral("completed")), patch);
  }
};

}  // namespace

OrdersScreenModule::OrdersScreenModule(TillCore& core, OrdersModule& orders, OrdersAlertsModule& alerts,
                                       PrintingModule& printing, DeliveryModule& delivery)
    : TillModule(core),
      kitchenPorts_(std::make_unique<TillKitchenTicketPorts>(alerts.detailsPorts())),
      ports_(std::make_unique<TillOrdersScreenPorts>(core, orders, alerts, printing, delivery, *kitchenPorts_)),
      till_(std::make_unique<OrdersScreenTill>(orders.ordersList(), *ports_))
{
  OrdersScreenTill* till = till_.get();
  // The screen's till object is the connection's context, so Qt drops the connection when that
  // object is destroyed. The handle is kept for the seam list.
  kitchenPresence_ = QObject::connect(&printing.kitchenPresence(), &KitchenPresenceService::presenceChanged, till,
                                      &OrdersScreenTill::kitchenPresenceChanged);
  core.qml().put<OrdersScreenTill>(till_.get());
}

OrdersScreenModule::~OrdersScreenModule() = default;

void OrdersScreenModule::listSeams(RootSeams& out) const
{
  addSeam(out, "orders.screenTill", till_ != nullptr);
  // A connection handle converts to true only if the connect succeeded, so this seam reports the
  // real wiring.
  addSeam(out, "orders.screenFollowsKitchenPresence", bool(kitchenPresence_));
}

}  // namespace vel
