/*
 * Serves the pay screen and the paid sale's follow-up from the till's live objects. TillPayScreen
 * reads and writes the payment fields on the layout cubit and the draft on the cart, then either
 * places the order or appends a round to one the back end already has. A placement comes back as a
 * PaySaleReport that carries the full PlacementReport hidden in its placed member;
 * TillPaySalePorts unpacks it again to print, preview or send a kitchen ticket. Slow follow-ups
 * run as coroutines nobody waits for, so they handle their own errors and guard services that may
 * vanish meanwhile. attach() has to run before the screen's ports are used.
 */
#include "app_root/modules/checkout_pay_screen.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtGui/QDesktopServices>

#include <utility>

#include "app_root/app_providers.h"
#include "app_root/modules/printing_module.h"
#include "app_root/modules/tables_module.h"
#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/helpers/caching_data.h"
#include "core/models/login_model.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/platform/clipboard.h"
#include "core/observability/report_caught.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/sale/zatca_buyer.h"
#include "features/checkout/presentation/payment_origin.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/placement_report.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/cash_drawer_service.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/printing/services/kitchen_ticket_print_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/receipts/preview/receipt_preview.h"
#include "features/tables/data/table_round_append.h"
#include "features/tables/domain/table_auto_free.h"
#include "features/tables/presentation/table_order_coordinator.h"

namespace vel {

// The pane name that stands for the pay screen; payScreenShown compares the layout's current pane
// with the same constant.
QString payScreenPane() { return PaymentOrigin::kPayPane; }

QString whatsappShareHost()
{
  // Unset, empty and blank all count as not configured and give the built-in host. The variable is
  // read on each call, not remembered.
  const QString configured = qEnvironmentVariable("VELMORA_WHATSAPP_SHARE_HOST").trimmed();
  return configured.isEmpty() ? QStringLiteral("wa.me") : configured;
}

namespace {


// Without a default case, a PayNotice value added later would reach the last return and show as
// info.
NoticeKind payNoticeKind(PayNotice kind)
{
  switch (kind) {
    case PayNotice::info: return NoticeKind::info;
    case PayNotice::success: return NoticeKind::success;
    case PayNotice::warning: return NoticeKind::warning;
    case PayNotice::error: return NoticeKind::error;
  }
  return NoticeKind::info;
}

// What the ports print from: the placement as the main state reported it.
class TillPaySalePlaced final : public PaySalePlaced {
 public:
  // Takes its own copy of the report, so a sale can still be printed after the layout cubit has
  // moved on to another state.
  explicit TillPaySalePlaced(PlacementReport r) : report(std::move(r)) {}
  PlacementReport report;
};

const PlacementReport* payReportOf(const PaySaleReport& sale)
{
  // Null when the sale carries no placement or one of another type. The pointer leads into the
  // object sale.placed owns, so it is good only while the sale or a copy of it lives; do not keep
  // it across a suspension without holding the sale too.
  const auto* placed = dynamic_cast<const TillPaySalePlaced*>(sale.placed.get());
  return placed ? &placed->report : nullptr;
}

PaySaleReport paySaleFrom(const PlacementReport& report, bool offline)
{
  PaySaleReport sale;
  const SelectedOrderModel& m = report.model;
  // The order the back end returned is preferred. Without it only the total can be filled, from
  // the report's totals, and the order id and number stay empty; later steps read an empty id as
  // no id.
  if (report.details) {
    sale.orderId = report.details->id.value_or(QString()).trimmed();
    sale.orderNo = report.details->orderNo();
    sale.total = report.details->totalPrice;
    sale.qrUrl = report.details->qrUrl;
  } else if (report.totals) {
    sale.total = report.totals->total;
  }
  sale.method = m.method;
  sale.paymentStatus = m.paymentStatus;
  sale.orderType = m.orderType;
  sale.tableCode = m.tableId.value_or(QString()).trimmed();
  sale.heldForApproval = m.isHeldForApproval();
  sale.paid = report.paid;
  sale.change = report.change;
  sale.splitPayment = report.splitPayment;
  sale.savedOffline = offline;
  for (const SelectOrderProductModel& line : m.products)
    sale.lines.push_back({QString::number(line.quantity), line.name, Decimal::parse(line.price).value_or(Decimal())});
  // The sale's own fields are a summary for the views; the whole report travels along so that
  // payReportOf can give the printing code the order details and the model.
  sale.placed = std::make_shared<TillPaySalePlaced>(report);
  return sale;
}

class TillPayScreen final : public PayScreenPorts {
 public:
  // The split button's rounds go through the root's helper, with the
  // headers of its preference store.
  TillPayScreen(HttpHelper& http, CacheHelper& prefs) : rounds_(http, prefs) {}

  QString payMethod() override { return payLayout()->paymentMethod(); }
  void setPayMethod(const QString& method) override { payLayout()->setPaymentMethod(method); }
  QString paidText() override { return payLayout()->paidAmount(); }
  void setPaidText(const QString& text) override
  {
    // The amount is stored first, as changeResult has to work from the new text and not the
    // previous one.
    payLayout()->setPaidAmount(text);
    payLayout()->changeResult();
  }
  QString paymentNote() override { return payLayout()->paymentNote(); }
  void setPaymentNote(const QString& text) override { payLayout()->setPaymentNote(text); }
  void changeResult() override { payLayout()->changeResult(); }
  Decimal totalDue() override { return payLayout()->orderTotalDue(); }
  Decimal remainingDue() override { return payLayout()->remainingDue(); }
  Decimal change() override { return payLayout()->change(); }
  bool hasValidPaid() override { return payLayout()->hasValidPaidAmount(); }
  bool placing() override { return payLayout()->isPlacingOrder(); }
  PayDraftFields draftFields() override
  {
    // The const overload of cart() is chosen on purpose, as this is a read; writeDraftFields takes
    // the writable one.
    const SelectedOrderModel& d = std::as_const(*payCart()).cart();
    PayDraftFields f;
    f.method = d.method;
    f.notes = d.notes;
    f.paymentNotes = d.paymentNotes;
    f.badger = d.badger;
    f.status = d.status;
    f.paymentStatus = d.paymentStatus;
    f.orderType = d.orderType;
    f.holdForApproval = d.holdForApproval;
    f.isCod = d.isCod;
    f.cardPayment = d.cardPayment;
    return f;
  }
  void writeDraftFields(const PayDraftFields& f) override
  {
    // The order type is the one field that draftFields gives out and this does not write back: a
    // change to it in the copy never reaches the cart.
    SelectedOrderModel& d = payCart()->cart();
    d.method = f.method;
    d.notes = f.notes;
    d.paymentNotes = f.paymentNotes;
    d.badger = f.badger;
    d.status = f.status;
    d.paymentStatus = f.paymentStatus;
    d.holdForApproval = f.holdForApproval;
    d.isCod = f.isCod;
    d.cardPayment = f.cardPayment;
  }
  void flushKitchenNotes() override { payCart()->flushKitchenNotesForSubmit(); }
  QString pagerText() override { return payCart()->badgerField(); }
  void setPagerText(const QString& text) override { payCart()->setBadgerField(text); }
  bool optionsChosen() override { return payCart()->orderOptionsSet; }
  void setOptionsChosen(bool chosen) override { payCart()->orderOptionsSet = chosen; }
  QString tableName() override
  {
    const OrderDetailsCubit* cart = payCart();
    // Three steps: the selected table's name in the screen's language, else the cart's table
    // label, else an empty string. A table whose localized name is empty therefore still shows its
    // label.
    if (const std::optional<CartTable>& table = cart->selectedTable()) {
      // The screen's language's name, as the cart's table chip shows it.
      const QString name = localizedCategoryName(LocalizedNames{table->nameAr, table->name, table->nameEn});
      if (!name.isEmpty()) return name;
    }
    return cart->tableLabel().value_or(QString());
  }
  bool hasLines() override { return payCart()->lineCount() > 0; }
  QString continuedOrderId() override { return std::as_const(*payCart()).cart().serverOrderId.value_or(QString()); }
  std::optional<QString> saleBlocked() override
  {
    // None means selling is allowed. The pointer is a QPointer, so a service already destroyed
    // counts as not blocking.
    if (!syncOnly_ || !syncOnly_->isActive()) return std::nullopt;
    return StoreSyncOnly::saleBlockedMessage();
  }
  bool hasNewLines() override
  {
    const SelectedOrderModel& d = std::as_const(*payCart()).cart();
    // Both halves are needed. An order "812" with one line added since gives true; a fresh cart
    // with three lines has no server id and gives false, since it must be placed and not appended
    // to. An id of blanks counts as none.
    return !d.serverOrderId.value_or(QString()).trimmed().isEmpty() && !d.newLines().empty();
  }
  QCoro::Task<PayRoundAppend> appendNewRound() override
  {
    // A copy, not a reference: the cart can change while the round is on its way, and the lines
    // sent must be those present when the cashier pressed the button.
    const SelectedOrderModel draft = std::as_const(*payCart()).cart();
    const QString orderId = draft.serverOrderId.value_or(QString()).trimmed();
    PayRoundAppend out;
    // Nothing to append to: the default result goes back and no request is made.
    if (orderId.isEmpty()) co_return out;
    const bool arabic = isArabicUi();
    std::optional<Orders> order;
    // Only the append's own error becomes a refused result with its message. Any other exception
    // leaves through the task to whoever awaits it.
    try {
      order = co_await rounds_.append(orderId, draft.newLines(), arabic);
    } catch (const TableRoundAppendError& e) {
      // A closed table's lines are gone from the back end: the new ones stay
      // to go out as a new order.
      if (e.tableClosed) payCart()->dropServerOrderLines();
      out.ok = false;
      out.message = e.message;
      co_return out;
    }
    if (!order) co_return out;
    // Fetched after the wait and not before it, since the cart holder may have been replaced in
    // the meantime.
    OrderDetailsCubit* cart = payCart();
    // A table's cart is refilled from the order the back end returned, and
    // the table order holds it until its next refresh.
    if (providers_->tableOrderCubit()->isTableOrder() && cart->selectedTable() && coordinator_)
      coordinator_->applyAppendedRound(order);
    else
      cart->linkPlacedOrder(*order);
    co_return out;
  }
  QCoro::Task<PayPlacement> place(bool splitPayment) override
  {
    QPointer<LayoutCubit> layout = payLayout();
    const SelectedOrderModel draft = std::as_const(*payCart()).cart();
    // The draft is copied before the wait, so later edits to the cart do not alter what is placed.
    // No state at all is the layout cubit's answer that it did not take the order on, which the
    // screen sees as busy, not as refused.
    const std::optional<LayoutState> state = co_await layout->createOrder(draft, splitPayment);
    PayPlacement out;
    if (!state) {
      out.kind = PayPlacement::Kind::busy;
      co_return out;
    }
    out.message = state->message;
    // A placement counts only together with its report, because the sale is built from it. A state
    // that matches none of the branches keeps the default kind and passes on just its message.
    if (state->kind == LayoutStateKind::createOrderSuccess && state->report) {
      out.kind = PayPlacement::Kind::placed;
      out.sale = paySaleFrom(*state->report, false);
    } else if (state->kind == LayoutStateKind::createOrderSavedOffline && state->report) {
      out.kind = PayPlacement::Kind::savedOffline;
      out.sale = paySaleFrom(*state->report, true);
    } else if (state->isCreateOrderError()) {
      out.kind = PayPlacement::Kind::refused;
    }
    co_return out;
  }
  bool retailMode() override { return VerticalGate::isRetailMode(providers_->prefs()); }
  bool restaurantExtras() override { return VerticalGate::showRestaurantExtras(providers_->prefs()); }
  bool kitchenSendShown() override { return VerticalGate::showKitchenSend(providers_->prefs(), capabilities_); }
  bool branchRunsKds() override
  {
    // The cheap setting is asked first. After that both online and offline mean the branch has
    // kitchen screens, as a screen that is off for now still belongs to it; any other presence
    // state, or no presence service, answers false.
    if (!VerticalGate::showKitchenSend(providers_->prefs(), capabilities_)) return false;
    if (!presence_) return false;
    const KitchenPresenceState s = presence_->current();
    return s == KitchenPresenceState::online || s == KitchenPresenceState::offline;
  }
  // The store profile's switch; off until the profile is loaded.
  bool qrPayEnabled() override { return providers_->settingCubit()->qrPayEnabled(); }
  bool trainingMode() override { return training_ && training_->isOn(); }
  bool cardDetailsRequired() override
  {
    // A setting that was never stored reads as not required.
    return providers_->prefs().getDataBool(QStringLiteral("card_details_required")).value_or(false);
  }
  bool online() override
  {
    // Without a status service the till is taken to be online, so its absence does not hold back a
    // payment.
    return !net_ || net_->isOnline();
  }
  bool englishUi() override { return currentUiLanguage() == u"en"; }
  bool arabicUi() override { return isArabicUi(); }
  QString currencyCode() override { return providers_->currencyCubit()->code(); }
  QString text(const QString& key, const QStringList& args) override { return translate(key, args); }
  void notice(PayNotice kind, const QString& text) override { AppNotice::showGlobal(text, payNoticeKind(kind)); }
  void noticeWithDetail(PayNotice kind, const QString& text, const QString& detail) override
  {
    AppNotice::showGlobal(text, payNoticeKind(kind), detail);
  }
  void returnToOrigin() override { returnFromPayScreen(*providers_, origin_); }
  QCoro::Task<bool> confirmSplit() override
  {
    ConfirmRequest r;
    r.title = translate(QStringLiteral("splitPay.confirmTitle"));
    r.message = translate(QStringLiteral("splitPay.confirmBody"));
    r.confirmLabel = translate(QStringLiteral("splitPay.confirmCta"));
    r.icon = QStringLiteral("call_split");
    // The local copy keeps the presenter alive until the cashier answers, even if this object is
    // destroyed while the dialog is open.
    const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
    co_return co_await dialogs->confirm(std::move(r));
  }
  void copyText(const QString& text) override
  {
    SystemClipboard().setText(text);
  }
  bool payScreenShown() override { return payLayout()->pane() == PaymentOrigin::kPayPane; }
  bool buyerOffered() override
  {
    // The buyer's fields are an extra on the pay screen, so a session that cannot be read hides
    // them and is reported, and payment goes on.
    try {
      const std::shared_ptr<const LoginModel> session = CachingData::getCachedUserData(providers_->prefs());
      return ZatcaBuyer::storeIsPhase2(session.get());
    } catch (...) {
      reportCaught(u"reading the store for the tax invoice buyer");
      return false;
    }
  }
  std::optional<ZatcaBuyer> cartBuyer() override { return payCart()->cart().zatcaBuyer; }
  void setCartBuyer(std::optional<ZatcaBuyer> buyer) override { payCart()->cart().zatcaBuyer = std::move(buyer); }

  // The root's services, given after the root made them.
  void attach(CheckoutTill& root)
  {
    // Until this has run, providers_ is null, and payLayout and payCart use it unchecked.
    // makeTillPayScreen therefore calls it before it hands the object out.
    providers_ = &root.core.providers();
    presence_ = &root.printing.kitchenPresence();
    training_ = &root.core.trainingMode();
    syncOnly_ = &root.core.syncOnly();
    capabilities_ = &root.core.capabilities();
    // An aliasing pointer with an empty owner: it points at the origin but shares no ownership and
    // will never delete it. The origin must outlive this object, and use_count() is 0 although the
    // pointer is not null.
    origin_ = std::shared_ptr<PaymentOrigin>(std::shared_ptr<PaymentOrigin>(), &root.origin);
    dialogs_ = root.core.dialogs();
    net_ = &root.core.netStatus();
    coordinator_ = &root.tables.coordinator();
  }

  // PaymentOrigin's return, else the menu.
  static void returnFromPayScreen(AppProviders& providers, const std::shared_ptr<PaymentOrigin>& origin)
  {
    // A false answer from returnTo means it led nowhere, so the cashier is sent to the first side
    // bar pane and is never left on a finished payment.
    if (origin && origin->returnTo()) return;
    providers.layoutCubit()->selectWidget(LayoutCubit::firstSideBarPane(), false);
  }

 private:
  // Read on every call, as the holders are made when first read.
  LayoutCubit* payLayout() const { return providers_->layoutCubit(); }
  OrderDetailsCubit* payCart() const { return providers_->orderDetailsCubit(); }
  // A plain pointer, as the providers have to outlive this object. The QPointers below turn null
  // when their service is destroyed, so each use checks them first.
  AppProviders* providers_ = nullptr;
  QPointer<KitchenPresenceService> presence_;
  QPointer<TrainingMode> training_;
  QPointer<StoreSyncOnly> syncOnly_;
  QPointer<StoreCapabilities> capabilities_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  QPointer<NetStatus> net_;
  std::shared_ptr<PaymentOrigin> origin_;
  QPointer<TableOrderCoordinator> coordinator_;
  // The rounds the split button sends, each under its own key until answered.
  TableRoundAppend rounds_;
};

// The follow-up of a finished sale: receipt, kitchen ticket, table and drawer. The print methods
// start from payReportOf(sale) and give up when it finds no placement.
class TillPaySalePorts final : public PaySalePorts {
 public:
  explicit TillPaySalePorts(CheckoutTill root) : root_(root) {}
  QString currencyCode() override { return root_.core.providers().currencyCubit()->code(); }
  int currencyDecimals() override { return root_.core.providers().currencyCubit()->decimals(); }
  bool englishUi() override { return currentUiLanguage() == u"en"; }
  bool arabicUi() override { return isArabicUi(); }
  QString text(const QString& key) override { return translate(key); }
  void notice(PayNotice kind, const QString& text) override { AppNotice::showGlobal(text, payNoticeKind(kind)); }
  void returnToOrigin() override
  {
    // The same way back as the pay screen's, through the shared static. The pointer again owns
    // nothing; the origin's lifetime is the root's business.
    TillPayScreen::returnFromPayScreen(
        root_.core.providers(), std::shared_ptr<PaymentOrigin>(std::shared_ptr<PaymentOrigin>(), &root_.origin));
  }
  void kickDrawer() override { root_.printing.kickDrawerForCashSale(); }
  QCoro::Task<bool> autoPrints() override { return root_.printing.receiptPrintsByItself(); }
  QCoro::Task<bool> printerConfigured() override { return root_.printing.printerConfigured(); }
  void printReceipt(const PaySaleReport& sale, QString label, bool reprint) override
  {
    const PlacementReport* report = payReportOf(sale);
    // The report may exist without order details, as paySaleFrom allows for, and a receipt cannot
    // be drawn from totals alone.
    if (!report || !report->details) {
      notice(PayNotice::info, translate(QStringLiteral("Order data is unavailable.")));
      return;
    }
    ReceiptPrintService& prints = root_.printing.receiptPrints();
    const Data order = paidAsReported(sale, *report->details);
    // A QR sale's paid amount and change are its wait's.
    const bool qr = sale.method == u"qr";
    // For other methods the amounts of the placement stand. A QR order is placed before the money
    // arrives, so its report cannot know them yet.
    const auto change = qr ? sale.change : report->change;
    const auto paid = qr ? sale.paid : report->paid;
    // A reprint is the cashier's explicit request and goes out by the direct call with its last
    // flag set; the first print takes the automatic path.
    if (reprint)
      prints.printOrderDirectSafe(change, nullptr, order, paid, label, true);
    else
      prints.printOrderDirectAuto(change, nullptr, order, paid, label);
  }
  void previewReceipt(const PaySaleReport& sale, QString label) override
  {
    const PlacementReport* report = payReportOf(sale);
    if (!report || !report->details) {
      notice(PayNotice::info, translate(QStringLiteral("Order data is unavailable.")));
      return;
    }
    // The task is dropped here on purpose: a QCoro task starts at once and runs on without its
    // handle, so the button does not wait for the PDF.
    payPreview(&root_.printing.receiptPrints(), &root_.printing.receiptPreview(), paidAsReported(sale, *report->details), std::move(label));
  }
  void printKitchenTicket(const PaySaleReport& sale) override
  {
    const PlacementReport* report = payReportOf(sale);
    if (!report) return;
    // An empty id becomes none, so the kitchen order is not built around a blank one.
    const std::optional<QString> id = sale.orderId.isEmpty() ? std::nullopt : std::optional<QString>(sale.orderId);
    const std::optional<QString> number = sale.orderNo;
    // Borrowed from the report, without a copy. It is used just below, before anything suspends,
    // while the sale still holds the report.
    const std::vector<placed::Items>* items =
        report->details && report->details->items ? &*report->details->items : nullptr;
    std::optional<KitchenTicketOrder> ticket = KitchenAutoTicketService::ticketFor(
        root_.printing.kitchenOrderFor(report->model, id, number, items, false), isArabicUi());
    if (!ticket) return;
    // The key is tied to the order, so printing order "812" again gives the same "order:812".
    // Without an id the key is cleared, since a shared blank key would make different orders look
    // like one.
    ticket->key = id ? std::optional<QString>(QStringLiteral("order:") + *id) : std::nullopt;
    payKitchenTicket(&root_.printing.kitchenTickets(), &root_.printing.receiptPrints(), &root_.printing.kitchenPresence(), std::move(*ticket),
                     sale.orderId);
  }
  bool kitchenRelevant(const PaySaleReport& sale) override
  {
    const CacheHelper& prefs = root_.core.prefs();
    // One of the two settings is enough, but a sale without lines has nothing to cook in either
    // case.
    return (VerticalGate::kitchenEnabled(prefs) || VerticalGate::tablesEnabled(prefs)) && !sale.lines.empty();
  }
  // Stricter than branchRunsKds: there an offline screen still counts, here a screen has to be
  // reachable now.
  bool kitchenScreensOnline() override { return root_.printing.kitchenPresence().current() == KitchenPresenceState::online; }
  QCoro::Task<bool> kitchenTicketPrintsByItself() override { return root_.printing.kitchenPresence().ticketPrintsWhileOffline(); }
  // Closed once nothing of the order waits for the kitchen.
  void freeTable(const QString& orderId, const QString& tableCode) override
  {
    root_.tables.autoFree().afterPaid(isArabicUi(), orderId, tableCode);
  }
  void closeTable(const QString& tableCode) override { payCloseTable(root_.core.http(), tableCode, QString()); }
  void recordReprint(const PaySaleReport& sale) override
  {
    // Missing values are passed as none and not as zero or an empty text, so the recorded event
    // can tell an unknown total from a sale of 0.
    const std::optional<double> total =
        sale.total ? std::optional<double>(sale.total->toDouble()) : std::nullopt;
    const std::optional<QString> id = sale.orderId.isEmpty() ? std::nullopt : std::optional<QString>(sale.orderId);
    const std::optional<QString> number = sale.orderNo.isEmpty() ? std::nullopt : std::optional<QString>(sale.orderNo);
    root_.core.riskEvents().receiptReprinted(total, id, number, QStringLiteral("paid_success"));
  }
  bool openExternal(const QUrl& url) override
  {
    // Only web links go to the desktop. QUrl keeps the scheme in lower case, so "HTTPS" passes as
    // well, while a "file" link or an app's own scheme answers false and opens nothing.
    if (url.scheme() != u"https" && url.scheme() != u"http") return false;
    return QDesktopServices::openUrl(url);
  }

 private:
  // A sale paid after its placement (a QR sale's wait) prints as paid.
  static Data paidAsReported(const PaySaleReport& sale, Data order)
  {
    // The order comes in by value, so the stored report stays as it was placed. Only "paid"
    // overrides: an order placed as unpaid prints as paid once the sale says so, while any other
    // sale status leaves the order's own.
    if (sale.paymentStatus == u"paid") order.paymentStatus = sale.paymentStatus;
    return order;
  }
  // The receipt's PDF in the preview dialog; the task ends when the PDF is
  // shown, not when the cashier closes it.
  static QCoro::Task<void> payPreview(ReceiptPrintService* prints, QPointer<ReceiptPreviewHost> preview, Data order,
                                      QString label)
  {
    // Nobody awaits this task, so an exception that got out would be lost; the cashier is told
    // here. The parameters are values and pointers because the caller's locals are gone after the
    // first suspension.
    try {
      const std::optional<QString> method = label;
      QByteArray pdf = co_await prints->buildPdf(nullptr, std::move(order), method);
      // Building the PDF takes time, and the preview host may have been destroyed by then.
      if (!preview) co_return;
      payShowPreview(preview, std::move(pdf));
    } catch (...) {
      reportCaught(u"previewing a receipt");
      AppNotice::showGlobal(translate(QStringLiteral("Preview failed")), NoticeKind::error);
    }
  }
  static QCoro::Task<void> payShowPreview(QPointer<ReceiptPreviewHost> preview, QByteArray pdf)
  {
    // It runs unawaited from payPreview, whose catch cannot see what fails here after a
    // suspension, hence a handler of its own for drawing errors.
    try {
      co_await preview->show(std::move(pdf));
    } catch (const ReceiptPreviewError& e) {
      reportCaught(QString(QStringLiteral("drawing a receipt preview: ") + e.reason));
      AppNotice::showGlobal(translate(QStringLiteral("Preview failed")), NoticeKind::error);
    }
  }
  // The presence service tells the back end the ticket went on paper; gone
  // (the till closing), nobody is told.
  static QCoro::Task<void> payKitchenTicket(KitchenTicketPrintService* tickets, ReceiptPrintService* prints,
                                            QPointer<KitchenPresenceService> presence, KitchenTicketOrder ticket,
                                            QString orderId)
  {
    try {
      // The order matters: the back end is told about the paper only after the print has finished.
      // If printing throws, neither the mark nor the success notice follows.
      co_await tickets->print(std::move(ticket));
      if (presence && !orderId.isEmpty()) co_await presence->markPaperPrinted(orderId);
      AppNotice::showGlobal(translate(QStringLiteral("kitchenPrint.printed")), NoticeKind::success);
    } catch (const PrintQueuedException&) {
      // Queued is not failed: the ticket waits to be printed, so the cashier gets the queue's
      // notice and no error that would invite a second print.
      prints->showQueuedNotice(nullptr, true);
    } catch (...) {
      reportCaught(u"printing a kitchen ticket from the success view");
      AppNotice::showGlobal(translate(QStringLiteral("kitchenPrint.failed")), NoticeKind::error);
    }
  }
  // The table's code is outside input: it goes into the path as one segment.
  // The helper is used before the first suspension only: the call hands its
  // request to the client at once.
  static QCoro::Task<void> payCloseTable(HttpHelper& http, QString tableCode, QString)
  {
    // Code "T5" gives /store/v2/tables/T5/close-order. When join cannot make a path from the code,
    // no request is sent.
    const auto path = ApiPath::join(QStringLiteral("/store/v2/tables"), {tableCode, QStringLiteral("close-order")});
    if (!path) co_return;
    const HttpResult r = co_await http.post(*path);
    if (!r) reportCaught(u"closing the paid table's order");
  }

  CheckoutTill root_;
};

}  // namespace

std::shared_ptr<PayScreenPorts> makeTillPayScreen(CheckoutTill& root)
{
  // Built in two steps: the constructor needs just the HTTP helper and the preferences for the
  // rounds, and attach fills in the rest before anyone else sees the object.
  auto till = std::make_shared<TillPayScreen>(root.core.http(), root.core.prefs());
  till->attach(root);
  return till;
}

// Lets the retail receipt ports reach the placement without knowing the private type that carries
// it. The lifetime rule of payReportOf holds here too.
const PlacementReport* placementOfPaySale(const PaySaleReport& sale) { return payReportOf(sale); }

std::shared_ptr<PaySalePorts> makeTillPaySalePorts(CheckoutTill& root)
{
  return std::make_shared<TillPaySalePorts>(root);
}

}  // namespace vel
