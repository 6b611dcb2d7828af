/*
 * Puts the accept sheet, the order details dialog and the new-order banner to work over the till's
 * modules. Each of the three reaches the rest of the till through a ports adapter, which turns its
 * requests into calls on the core, the printers, the checkout, the shift or the main screen. The
 * constructor makes the adapters first, then the accept sheets, the details dialog over those, and
 * the banner over both. Most of the work sits in the details adapter, whose coroutines print,
 * collect payment and ask for weights, and must allow for the till being taken down while they
 * wait.
 */
#include "app_root/modules/orders_alerts_module.h"

#include <QCoroSignal>
#include <QCoroTask>

#include "core/currency/currency_cubit.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/session/device_lock.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/vertical/vertical_gate.h"
#include "core/async/async_notifier.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/domain/weight_units.h"
#include "features/menu/presentation/weight_entry_sheet.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/settings/presentation/setting_cubit.h"
#include "features/shift/presentation/cash_movement/cash_movement_model.h"
#include "features/sounds/pos_sound_service.h"

namespace vel {
namespace {

// The accept sheet's way to the store's settings, the sounds, the receipt
// printer and the notices.
class TillAcceptOrderPorts final : public AcceptOrderPorts {
 public:
  TillAcceptOrderPorts(TillCore& core, OrdersModule& orders, PrintingModule& printing)
      : core_(core), orders_(orders), printing_(printing) {}
  // Looked up at each call and not at construction: the order actions come from the locator, which
  // the start-up fills after the modules are made.
  OrderActionCubit& orderActions() override { return *core_.providers().orderActionCubit(); }
  // Nullopt means the store's settings are not loaded, which stays distinct from a stored value of
  // 0.
  std::optional<qint64> defaultPrepMinutes() override {
    const auto& store = core_.providers().settingCubit()->state().store;
    if (!store) return std::nullopt;
    return store->store.defaultPrepMinutes;
  }
  int currencyDecimals() override { return core_.providers().currencyCubit()->decimals(); }
  void acknowledgeOnlineOrder() override { core_.sounds().acknowledgeOnlineOrder(); }
  QCoro::Task<bool> receiptPrintsByItself() override { co_return co_await printing_.receiptPrintsByItself(); }
  // The list travels as a QPointer, which turns null if the list is destroyed during the print,
  // and the shared pointer holds the printing ports for as long as the coroutine runs.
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

// The order details dialog's way to the store's settings, the signed-in
// user's rights, the receipt and kitchen printers and the notices.
class TillOrderDetailsDialogPorts final : public OrderDetailsDialogPorts {
 public:
  TillOrderDetailsDialogPorts(TillCore& core, OrdersModule& orders, PrintingModule& printing,
                              CheckoutModule& checkout, ShiftModule& shift)
      : core_(core), orders_(orders), printing_(printing), checkout_(checkout), shift_(shift) {}
  OrderActionCubit& orderActions() override { return *core_.providers().orderActionCubit(); }
  QString currencyCode() override { return core_.providers().currencyCubit()->code(); }
  bool kitchenOrTablesModule() override {
    return VerticalGate::kitchenEnabled(core_.prefs()) || VerticalGate::tablesEnabled(core_.prefs());
  }
  bool coursesShown() override { return VerticalGate::showCourses(core_.prefs(), &core_.capabilities()); }
  // The switch names each state and has no default, so a compiler can point out a state added
  // later. The unknown state, and a value outside the enum, fall through to the last return.
  KitchenScreens kitchenScreens() override {
    switch (printing_.kitchenPresence().current()) {
      case KitchenPresenceState::online: return KitchenScreens::online;
      case KitchenPresenceState::offline: return KitchenScreens::offline;
      case KitchenPresenceState::none: return KitchenScreens::none;
      case KitchenPresenceState::unknown: break;
    }
    return KitchenScreens::unknown;
  }
  // Holds the right only if a cached user is there and has it. A missing login, a missing user or
  // a read that throws answers false, so a broken cache refuses the action.
  bool userHolds(const QString& permission) override {
    try {
      const auto cached = CachingData::getCachedUserData(core_.prefs());
      return cached && cached->user && cached->user->holds(permission);
    } catch (...) {
      reportCaught(u"cashier permission");
      return false;
    }
  }
  std::shared_ptr<VoDialogPresenter> dialogs() override { return core_.dialogs(); }
  // The reprint is recorded and awaited before the printer is asked, so the record exists even
  // when the print then fails. The order is moved away only at the end, because its id and number
  // are read for the record.
  QCoro::Task<void> reprintReceipt(Orders order) override {
    RiskEventQueue& risk = core_.riskEvents();
    // An order without a total is recorded with no amount, not with an amount of zero.
    const std::optional<double> amount =
        order.totalPrice ? std::optional<double>(order.totalPrice->toDouble()) : std::nullopt;
    co_await risk.receiptReprinted(amount, order.id, order.orderNo(), QStringLiteral("order_details"));
    QPointer<OrdersListCubit> list(&orders_.ordersList());
    const std::shared_ptr<OrderDetailsPorts> ports = printing_.orderDetailsPorts();
    co_await printOrderReceiptFromList(list, ports, QPointer<QQuickItem>(), std::move(order));
  }
  // Copies the ticket into the print service's own order type and folds the result into an
  // outcome. A plain return from print means printed, PrintQueuedException means the job waits in
  // the queue, and any other exception means failed, so printing errors do not reach the dialog as
  // exceptions.
  QCoro::Task<KitchenCopyOutcome> printKitchenCopy(KitchenCopyTicket ticket) override {
    KitchenTicketOrder order;
    order.arabic = ticket.arabic;
    for (const KitchenCopyLine& l : ticket.lines) {
      KitchenTicketLine line;
      line.quantity = int(l.quantity);
      line.name = l.name;
      line.note = l.note;
      line.options = l.options;
      line.productId = l.productId;
      line.allergens = l.allergens;
      order.lines.push_back(std::move(line));
    }
    order.label = ticket.orderNo;
    order.note = ticket.notes;
    order.key = ticket.jobKey;
    order.orderType = ticket.orderTypeLabel;
    order.header = ticket.header;
    order.infoLines = ticket.infoLines;
    KitchenTicketPrintService& kitchen = printing_.kitchenTickets();
    try {
      co_await kitchen.print(std::move(order));
    } catch (const PrintQueuedException&) {
      co_return KitchenCopyOutcome::queued;
    } catch (...) {
      co_return KitchenCopyOutcome::failed;
    }
    co_return KitchenCopyOutcome::printed;
  }
  void markPaperPrinted(const QString& orderId) override { printing_.kitchenPresence().markPaperPrinted(orderId); }
  QCoro::Task<void> printRefundReceipt(RefundReceipt receipt) override {
    std::optional<QString> cashier;
    try {
      const auto cached = CachingData::getCachedUserData(core_.prefs());
      if (cached && cached->user) {
        const User& u = *cached->user;
        // The name in the interface language comes first and the other language stands in for it.
        // Names are trimmed before the test, so in Arabic a nameAr of two spaces and a nameEn of
        // "Cashier 1" give "Cashier 1"; if both are blank, the cashier stays unset.
        QString name = (I18n::instance().isArabic() ? u.nameAr : u.nameEn).value_or(QString()).trimmed();
        if (name.isEmpty()) name = (I18n::instance().isArabic() ? u.nameEn : u.nameAr).value_or(QString()).trimmed();
        if (!name.isEmpty()) cashier = name;
      }
    } catch (...) {
      // A failed read costs the slip its cashier's name only; the refund receipt is still printed.
      reportCaught(u"the cashier of a refund slip");
    }
    std::optional<std::vector<RefundedLine>> lines;
    // Absent lines stay absent, so the printer can tell a refund that lists no lines from one with
    // an empty list.
    if (receipt.lines) lines = std::vector<RefundedLine>(receipt.lines->begin(), receipt.lines->end());
    ReceiptPrintService& prints = printing_.receiptPrints();
    co_await prints.printRefundReceiptSafe(cashier, QPointer<QQuickItem>(), std::move(lines), receipt.tenderMethod,
                                           receipt.orderNumber, receipt.amount, receipt.time);
  }
  void showQueuedNotice() override { printing_.receiptPrints().showQueuedNotice(QPointer<QQuickItem>()); }
  // The number is cast without a check, so the caller must pass the value of a NoticeKind.
  void notice(const QString& text, int kind) override { AppNotice::showGlobal(text, NoticeKind(kind)); }
  void noticeWithAction(const QString& text, const QString& actionLabel, std::function<void()> action) override {
    AppNoticeHostState* host = AppNoticeHostState::globalHost();
    // This notice is shown on the host's item; with no host it is dropped and its action is never
    // run.
    if (!host) return;
    AppNotice::show(host->hostItem(), text, {.actionLabel = actionLabel, .onAction = std::move(action)});
  }
  QCoro::Task<OrderCollectOutcome> collectPayment(SplitTenderRequest request) override {
    // Copied before the request is moved into the sheet, since the id is needed again afterwards
    // to find the outcome.
    const QString id = request.orderId;
    SplitTenderOpener& sheet = checkout_.splitTender();
    // The sheet ends when the root takes it down too, and its answer comes
    // on a later turn of the event loop, when these ports and the modules
    // they name may be gone.
    const std::weak_ptr<bool> alive = alive_;
    const SplitTenderResult r = co_await sheet.show(std::move(request));
    // The weak pointer lives in the coroutine's frame, so it can be tested without touching this
    // object. If the ports are gone, checkout_ must not be read, and the caller gets a default
    // outcome, not marked by any result of the sheet.
    if (alive.expired()) co_return OrderCollectOutcome{};
    OrderCollectOutcome out;
    out.settled = r.settled;
    const std::shared_ptr<CheckoutRemoteDs> remote = checkout_.checkoutRemote();
    // Only a settled sheet has its outcome fetched from the checkout; otherwise the field keeps
    // its default.
    if (r.settled && remote) out.outcome = remote->outcomes().take(id);
    co_return out;
  }
  std::optional<QString> activeShiftId() override { return shift_.guard().activeShiftId(); }
  // Opens the cash movement dialog filled in as a pay-out. The amount and the reason are handed
  // over as its initial values, and nothing is recorded in this method itself.
  QCoro::Task<void> recordPayOut(QString shiftId, Decimal amount, QString reason) override {
    CashMovementOpening opening;
    opening.currencyCode = currencyCode();
    opening.shiftId = std::move(shiftId);
    opening.initialType = QStringLiteral("pay_out");
    opening.initialAmount = amount;
    opening.initialReason = std::move(reason);
    co_await showCashMovementDialog(shift_.consolePorts(), std::move(opening));
  }
  // Prefers the whole catalog index and falls back to the products the main screen shows while the
  // index is missing or not ready. Both lambdas capture their list by value, so the result can be
  // read after this call has returned.
  EditProductList addableProducts() override {
    const std::shared_ptr<ProductCatalogIndex>& index = core_.providers().catalogs().codeIndex;
    const MenuList shown = core_.providers().layoutCubit()->visibleProducts();
    // A shown product's record is made as the list reads its row.
    const CatalogProductList list =
        index && index->isReady()
            ? index->allProducts()
            : CatalogProductList(int(shown.size()), [shown](int i) { return shown.at(i); });
    return EditProductList{list.size(), [list](int i) { return list.at(i); }};
  }
  QCoro::Task<std::optional<Decimal>> askWeight(QPointer<QQuickItem> context, std::shared_ptr<Products> product,
                                                QString name) override {
    if (!product || !context) co_return std::nullopt;
    CacheHelper& prefs = core_.prefs();
    const CatalogProfile profile = VerticalGate::catalogProfile(prefs);
    WeightSheetInput input;
    input.name = name;
    // Spaces around the price are ignored, so " 12.50 " reads as 12.50. A missing, blank or
    // unreadable price becomes a default Decimal, and the sheet still opens.
    input.unitPrice = Decimal::parse(product->price.value_or(QString()).trimmed()).value_or(Decimal());
    input.profile = profile;
    input.priceUnit = product->weighing.get().priceUnit;
    input.productId = product->id;
    input.currencyCode = currencyCode();
    // The sheet answers through a callback, maybe before it is awaited.
    struct Answer {
      bool given = false;
      std::optional<Decimal> kg;
      AsyncNotifier notifier;
    };
    // Shared by the callback and this coroutine, so the answer stays valid for whichever of the
    // two lasts longer.
    auto answer = std::make_shared<Answer>();
    WeightEntrySheet::show(context, prefs, std::move(input), nullptr, [answer](std::optional<Decimal> kg) {
      answer->given = true;
      answer->kg = kg;
      emit answer->notifier.fired();
    });
    // Awaiting a signal that has already fired would never resume. The callback therefore sets the
    // flag before it emits, and the wait is skipped when the answer came inside show().
    if (!answer->given) co_await qCoro(&answer->notifier, &AsyncNotifier::fired);
    if (!answer->kg) co_return std::nullopt;
    // The line carries its weight in the price unit, as a weighed cart line does.
    const std::optional<SelectOrderProductModel> line = weighedCartLine(*product, name, *answer->kg, profile);
    if (!line) co_return std::nullopt;
    // Only the weight is returned; the cart line was built for its conversion and is dropped.
    co_return line->weight;
  }

 private:
  // The root's, outliving these ports.
  TillCore& core_;
  OrdersModule& orders_;
  PrintingModule& printing_;
  CheckoutModule& checkout_;
  ShiftModule& shift_;
  // This member holds the only strong reference, so the weak copy taken in collectPayment expires
  // when the ports are destroyed. The value itself is never read.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

OrdersAlertsModule::OrdersAlertsModule(TillCore& core, OrdersModule& orders, PrintingModule& printing,
                                       HomeModule& home, CheckoutModule& checkout, ShiftModule& shift)
    : TillModule(core),
      acceptPorts_(std::make_unique<TillAcceptOrderPorts>(core, orders, printing)),
      bannerPorts_(std::make_unique<TillNewOrderBannerPorts>(core, home)),
      detailsPorts_(std::make_unique<TillOrderDetailsDialogPorts>(core, orders, printing, checkout, shift))
{
  acceptSheets_ =
      std::make_unique<AcceptOrderSheetHost>(AcceptOrderParts{orders.ordersList(), core.approvals(), *acceptPorts_});
  // The dialog gets a stamps book of its own over the core's shared stamps, the same way the
  // orders list does.
  detailsHost_ = std::make_unique<OrderDetailsDialogHost>(OrderDetailsDialogParts{
      orders.ordersList(), *acceptSheets_, core.approvals(), core.http(), kitchenCopies_, printing.orderDetailsPorts(),
      std::make_shared<OrderStampsBook>(core.sharedOrderStamps()), *detailsPorts_});
  banner_ = std::make_unique<NewOrderBanner>(NewOrderBannerParts{orders.newOrderAlerts(), *acceptSheets_, *detailsHost_,
                                                                 orders.ordersList(), core.deviceLock(),
                                                                 *bannerPorts_});
  OrderDetailsDialogHost* details = detailsHost_.get();
  // With the dialog host as context, the connection ends when the host does, even if the presence
  // service lives on.
  kitchenPresence_ = QObject::connect(&printing.kitchenPresence(), &KitchenPresenceService::presenceChanged, details,
                                      [details] { details->kitchenPresenceChanged(); });
  // These are registered as raw pointers; ownership stays with the module's members.
  core.qml().put<AcceptOrderSheetHost>(acceptSheets_.get());
  core.qml().put<OrderDetailsDialogHost>(detailsHost_.get());
  core.qml().put<NewOrderBanner>(banner_.get());
}

// Members go in reverse order of declaration: the banner, the details dialog and the accept sheets
// first, then the ports they were built over. Keep that order in the header when adding a member.
OrdersAlertsModule::~OrdersAlertsModule() = default;

void OrdersAlertsModule::listSeams(RootSeams& out) const
{
  addSeam(out, "orders.acceptSheets", acceptSheets_ != nullptr);
  addSeam(out, "orders.newOrderBanner", banner_ != nullptr);
  addSeam(out, "orders.detailsFollowKitchenPresence", bool(kitchenPresence_));
}

}  // namespace vel
