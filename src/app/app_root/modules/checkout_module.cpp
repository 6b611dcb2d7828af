/*
 * Builds the till's checkout: ports that answer the checkout classes from the providers, printing,
 * tables and approvals, then the hosts and sheets over those ports, and last the pay screen that
 * joins them. Construction order matters, because the later parts take references to the earlier
 * ones. Once every module exists, the cart's pay action is tied to noting the origin and opening
 * the screen, and the main state's placement reports to the after-payment clean-up. The root's
 * services sit behind a QPointer or a weak liveness token, since a coroutine or timer can come
 * back after they have gone.
 */
#include "app_root/modules/checkout_module.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>

#include <QCoroTask>

#include "app_root/modules/checkout_card_terminal.h"
#include "app_root/modules/checkout_pay_customers.h"
#include "app_root/modules/checkout_qr_pay.h"
#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"
#include "core/routes/app_router.h"
#include "core/startup/startup_sequence.h"
#include "core/tax/tax_line.h"
#include "core/widgets/notices/app_notice.h"
#include "features/checkout/data/checkout_remote_ds.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/order_completion_reset.h"
#include "features/checkout/domain/pay_sale_completion.h"
#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/presentation/checkout_cubit.h"
#include "features/checkout/presentation/payment_origin.h"
#include "features/home/domain/side_bar.h"
#include "features/home/presentation/placement_report.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/printing/receipts/receipt_composer.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/sale/invoice_controller.h"
#include "features/tables/domain/table_auto_free.h"

namespace vel {
namespace {

// Where the pay screen was opened from: the main state's pane, the live
// cart's navigation position and the visible side bar.
class TillPaymentOriginPorts final : public PaymentOriginPorts {
 public:
  TillPaymentOriginPorts(AppProviders& providers, AdaptiveNavigation& navigation, StoreCapabilities& capabilities)
      : providers_(providers), navigation_(&navigation), capabilities_(&capabilities) {}
  QString currentPane() override { return providers_.layoutCubit()->pane(); }
  bool hideOrder() override { return providers_.layoutCubit()->hideOrder(); }
  int navIndex() override { return providers_.orderDetailsCubit()->navIndex; }
  // Through the navigation, the position's one writer, so its views follow.
  void setNavIndex(int index) override
  {
    // With the navigation gone the index is written straight to the cart holder, so navIndex()
    // still reads back what was set.
    if (AdaptiveNavigation* nav = navigation_) nav->storePosition(index);
    else providers_.orderDetailsCubit()->navIndex = index;
  }
  int visibleNavCount() override
  {
    // Counted anew at each call from the saved preferences and the store's capabilities, so the
    // number fits the side bar as it is now and not as it was when the pay screen opened.
    return int(visibleSideBarList(providers_.prefs(), capabilities_).size());
  }
  void selectWidget(const QString& pane, bool hideOrder) override
  {
    providers_.layoutCubit()->selectWidget(pane, hideOrder);
  }

 private:
  AppProviders& providers_;
  QPointer<AdaptiveNavigation> navigation_;
  QPointer<StoreCapabilities> capabilities_;
};

// What a checkout asks of the till: the live cart's total, the sounds and
// the language. The sound service has no payment sounds of its own yet: the
// order chime and the error sound stand in.
class TillCheckoutPorts final : public CheckoutPorts {
 public:
  TillCheckoutPorts(AppProviders& providers, PosSoundService& sounds) : providers_(providers), sounds_(&sounds) {}
  // Worked out at each call from the live cart, so the figure moves when the cart is edited or
  // reset. A caller that needs a fixed amount has to keep the value it was given.
  Decimal cartTotal() override { return providers_.orderDetailsCubit()->invoice().getTotalPriceWithVetAndDiscount(); }
  void playPaymentSuccess() override
  {
    if (sounds_) sounds_->playOrderPlaced();
  }
  void playPaymentFailed() override
  {
    if (sounds_) sounds_->playErrorToast();
  }
  bool isArabic() override { return isArabicUi(); }

 private:
  AppProviders& providers_;
  QPointer<PosSoundService> sounds_;
};

// The after-payment clean-up over the root's holders.
class TillOrderContextPorts final : public OrderContextPorts {
 public:
  TillOrderContextPorts(AppProviders& providers, SetupChecklist& checklist, AppRouter& router)
      : providers_(providers), checklist_(&checklist), router_(&router) {}
  void resetCartAfterOrder() override { providers_.orderDetailsCubit()->resetAfterOrderCompleted(); }
  void clearCartTableContext() override { providers_.orderDetailsCubit()->clearTableOrderContext(); }
  bool onTable() override
  {
    const LayoutCubitState& s = providers_.layoutCubit()->state();
    // Either sign is enough: the type "table" counts with no code set, and another type counts
    // while a code is set, as only the code's presence is tested.
    return s.orderType == u"table" || s.tableCode.has_value();
  }
  void resetToTakeaway() override { providers_.layoutCubit()->resetToTakeawayMode(); }
  bool clearTableOrder() override
  {
    // Answers true whether or not a table order was there to clear.
    providers_.tableOrderCubit()->clear();
    return true;
  }
  void resetPaymentFields() override { providers_.layoutCubit()->resetPaymentFields(); }
  void showPayPage(int index) override { providers_.paymentCubit()->changeState(index); }
  // The root navigator keeps no stack of pop-ups to close yet.
  void popPopups() override {}
  void showFirstPane() override
  {
    // The false is hideOrder: the order is shown again beside the first pane, even if the pay
    // screen was opened with it hidden.
    providers_.layoutCubit()->selectWidget(LayoutCubit::firstSideBarPane(), false);
  }
  std::optional<QString> rootLanguage() override
  {
    // An empty answer means there is no mounted root to speak a language, which a caller can tell
    // apart from any real language.
    if (!router_ || !router_->navigation().isMounted()) return std::nullopt;
    return currentUiLanguage();
  }
  void showSuccessNotice(const QString& text) override { AppNotice::showGlobal(text, NoticeKind::success); }
  void noteSetupChange() override
  {
    if (checklist_) checklist_->raise();
  }
  void markFirstSale() override
  {
    // The job captures its own copy of the pointer and not this object, which may be gone before
    // the job ends: TillCompletionPorts::resetOrderContext makes these ports on the stack for a
    // single call.
    const QPointer<SetupChecklist> checklist = checklist_;
    if (checklist) runGuarded([checklist] { return checklist->markFirstSale(); }, QStringLiteral("first sale"));
  }

 private:
  AppProviders& providers_;
  // The root's; a completion that outlives it ticks nothing.
  QPointer<SetupChecklist> checklist_;
  QPointer<AppRouter> router_;
};

// The receipt of a paid order: the automatic one through the receipt
// service's order print, under the order's id (the key of every print of
// it, so the ledger prints it once) and noted as printed; the success
// view's button as the cashier's print with its notices.
QCoro::Task<void> printPaidOrder(ReceiptPrintService* prints, nlohmann::ordered_json record, QString label, bool reprint,
                                 bool automatic)
{
  Orders order = Orders::fromJson(record);
  // The reprint flag counts only on this cashier's path; the automatic print below takes no notice
  // of it.
  if (!automatic) {
    co_await prints->printOrderFromListSafe(nullptr, std::move(order), label, reprint);
    co_return;
  }
  co_await prints->printOrderFromList(nullptr, false, std::move(order), label, true);
}

// Serves the payment completion from the core, the printing module and the checkout module, which
// are held as plain references. Each method that reaches them therefore asks contextMounted()
// first, and a new one must do the same: the token expires with the module, and after that the
// references point at nothing. The refusal is quiet, with an empty value, false or a plain return.
class TillCompletionPorts final : public CompletionPorts {
 public:
  TillCompletionPorts(TillCore& core, PrintingModule& printing, CheckoutModule& checkout, TableAutoFree& autoFree,
                      std::weak_ptr<bool> alive)
      : core_(core), printing_(printing), checkout_(checkout), autoFree_(&autoFree), alive_(std::move(alive)) {}
  // A completion's reads and prints run on by timers: once the module is
  // gone (the till closing) they find nothing mounted and stop.
  bool contextMounted() override { return !alive_.expired(); }
  bool isArabic() override { return isArabicUi(); }
  QString currencyCode() override { return contextMounted() ? core_.providers().currencyCubit()->code() : QString(); }
  void kickDrawer() override
  {
    if (contextMounted()) printing_.kickDrawerForCashSale();
  }
  QCoro::Task<std::optional<SettledOrder>> readOrder(QString orderId) override
  {
    if (!contextMounted()) co_return std::nullopt;
    // Held by a shared pointer of its own, so the remote source lives through the await even if
    // the module lets go of it meanwhile.
    const std::shared_ptr<CheckoutRemoteDs> remote = checkout_.checkoutRemote();
    const Result<nlohmann::ordered_json> read = co_await remote->fetchOrder(orderId);
    // A failed read gives no order at all, so the caller never gets one with blank fields in place
    // of an error.
    if (!read) co_return std::nullopt;
    const Orders order = Orders::fromJson(read.value());
    SettledOrder out;
    out.orderNumber = order.orderNo();
    // A table wins over the order type. A table name of " 5 " gives the target "5"; a blank or
    // missing one falls back to the translated order type; with neither the target stays empty.
    const QString table = order.tableName.value_or(QString()).trimmed();
    out.target = !table.isEmpty() ? table
                 : order.orderType && !order.orderType->trimmed().isEmpty() ? vel::translateOrderType(order.orderType)
                                                                             : QString();
    // The server's answer is passed on as JSON, the form printReceipt takes, and not as the parsed
    // order.
    out.record = read.value();
    co_return out;
  }
  // The orders list and the table order keep no rows this can read yet.
  PaidSuccessIds localIds(const QString&) override { return {}; }
  std::optional<std::pair<QString, QString>> cartContinues(const QString& orderId) override
  {
    if (!contextMounted()) return std::nullopt;
    OrderDetailsCubit* cart = core_.providers().orderDetailsCubit();
    // The empty id is refused first, as it would otherwise match a cart whose server order id is
    // blank. Only the cart's side is trimmed, so the id must come in trimmed: "42" matches a cart
    // holding "42 ", but " 42" does not.
    if (orderId.isEmpty() || cart->serverOrderId().trimmed() != orderId) return std::nullopt;
    return std::pair{cart->orderType(), cart->cart().tableId.value_or(QString())};
  }
  // Closed once nothing of the order waits for the kitchen.
  void freeTable(bool isArabic, const QString& orderId, const QString& tableId) override
  {
    if (contextMounted() && autoFree_) autoFree_->afterPaid(isArabic, orderId, tableId);
  }
  void resetOrderContext() override
  {
    if (!contextMounted()) return;
    // These ports live only for this call, so whatever the clean-up leaves running must hold its
    // own pointers, as markFirstSale does.
    TillOrderContextPorts ports{core_.providers(), core_.setupChecklist(), core_.router()};
    // The vel:: is needed: inside the class the plain name finds this method, which takes no
    // arguments, and hides the free function. The same goes for translateOrderType below.
    vel::resetOrderContext(ports);
  }
  QString translateOrderType(const QString& type) override { return vel::translateOrderType(type); }
  QCoro::Task<bool> autoPrints() override
  {
    if (!contextMounted()) co_return false;
    co_return co_await printing_.receiptPrintsByItself();
  }
  QCoro::Task<bool> printerConfigured() override
  {
    if (!contextMounted()) co_return false;
    co_return co_await printing_.printerConfigured();
  }
  QCoro::Task<void> printReceipt(nlohmann::ordered_json record, QString printKey, QString methodLabel, bool reprint,
                                 bool automatic) override
  {
    Q_UNUSED(printKey);  // the order's id, as the receipt service keys it
    if (!contextMounted()) co_return;
    co_await printPaidOrder(&printing_.receiptPrints(), std::move(record), std::move(methodLabel), reprint, automatic);
  }
  QCoro::Task<void> showPaidSuccess(PaidSuccessRequest request) override
  {
    if (!contextMounted()) co_return;
    co_await checkout_.paidSuccess().show(std::move(request));
  }

 private:
  TillCore& core_;
  PrintingModule& printing_;
  CheckoutModule& checkout_;
  QPointer<TableAutoFree> autoFree_;
  std::weak_ptr<bool> alive_;
};

// What the split tender sheet asks of the till: the currency and language,
// the live cart's breakdown, InstaPay and the manager approval.
class TillSplitTenderPorts final : public SplitTenderPorts {
 public:
  TillSplitTenderPorts(AppProviders& providers, ManagerApprovalHost& approvals, InstapayRepo& instapay)
      : providers_(providers), approvals_(&approvals), instapay_(&instapay) {}
  QString currencyCode() override { return providers_.currencyCubit()->code(); }
  bool isArabic() override { return isArabicUi(); }
  bool contextMounted() override { return true; }
  // The store's details as last read (the pay screen refreshes them).
  bool instapayActive() override { return instapay_ && instapay_->available(); }
  std::vector<TotalsRow> cartBreakdown() override
  {
    const OrderDetailsCubit* cart = providers_.orderDetailsCubit();
    const INVOICEController& invoice = cart->invoice();
    const QString code = currencyCode();
    const bool arabic = isArabic();
    const int places = MinorUnits::exponentFor(code);
    // Amounts are rounded to the currency's own number of decimals, halves away from zero: with
    // two places 12.345 reads 12.35. The unit follows after a space, and a currency without a
    // label leaves no trailing space.
    const auto money = [&](const Decimal& v) {
      const QString unit = currencyLabel(code, arabic);
      const QString digits = v.roundHalfAwayFromZero(places).toFixed(places);
      return unit.isEmpty() ? digits : digits + QLatin1Char(' ') + unit;
    };
    std::vector<TotalsRow> rows;
    const auto add = [&rows](QString key, QString label, QString value) {
      TotalsRow r;
      r.key = std::move(key);
      r.label = std::move(label);
      r.value = std::move(value);
      rows.push_back(std::move(r));
    };
    // The subtotal row is there for every cart; a total that does not parse is shown as zero.
    add(QStringLiteral("subtotal"), translate(QStringLiteral("Subtotal (Before Tax)")),
        money(Decimal::parse(cart->getTotalPrice()).value_or(Decimal(0))));
    const Decimal service = invoice.serviceChargeAmount();
    if (service > Decimal(0)) {
      const Decimal pct = invoice.serviceChargePct();
      // A whole percentage is written bare and any other with two decimals: 12 gives "12" and 12.5
      // gives "12.50".
      const QString pctText = pct.roundHalfAwayFromZero(0) == pct ? pct.toFixed(0) : pct.toFixed(2);
      add(QStringLiteral("service"),
          (arabic ? QStringLiteral("خدمة") : QStringLiteral("Service")) + QLatin1Char(' ') + pctText + QLatin1Char('%'),
          QStringLiteral("+ ") + money(service));
    }
    const QList<TaxLine> taxLines = invoice.cartTaxLines();
    // The index keeps the row keys apart (tax-0, tax-1) even when two taxes carry the same label
    // and rate.
    for (int i = 0; i < taxLines.size(); ++i)
      add(QStringLiteral("tax-") + QString::number(i), taxLines[i].labelWithRate(arabic), money(taxLines[i].amount));
    if (taxLines.isEmpty()) {
      // Without separate tax lines one row carries the whole tax. When the prices already include
      // it, the label says so and the plus sign is left off, as nothing is added on top.
      const bool inclusive = invoice.vatInclusive();
      QString label = translate(QStringLiteral("Tax Amount"));
      if (inclusive)
        label += QStringLiteral(" (") + (arabic ? QStringLiteral("شاملة في السعر") : QStringLiteral("included")) +
                 QLatin1Char(')');
      const QString vat = money(invoice.calcTotalVat());
      add(QStringLiteral("taxAmount"), label, inclusive ? vat : QStringLiteral("+ ") + vat);
    }
    // Applied offers stand in place of the coupon and are not added to it. With an offers total of
    // 10 and a coupon of -5 the row shows 10; with no offers set it shows 5, the sign being
    // dropped by abs(). Offers that come to zero give no row, even beside a coupon.
    const Decimal discount =
        invoice.appliedOffers ? invoice.appliedOffers->discountTotal : invoice.couponDiscount.abs();
    if (discount > Decimal(0))
      add(QStringLiteral("discount"), translate(QStringLiteral("Discount")), QStringLiteral("- ") + money(discount));
    return rows;
  }
  QCoro::Task<bool> approve(QString permission, QString title, QString message, ReversalVerifier verify) override
  {
    ManagerApprovalRequest request;
    request.title = std::move(title);
    request.message = std::move(message);
    request.permission = std::move(permission);
    // Unpacks the dialog's result into the approver id and PIN that the sheet's own check takes.
    // The check is captured by copy, because it runs later, while the dialog waits for an answer.
    ManagerApprovalPrompt::Verifier verifier = [verify](ManagerApprovalResult result) {
      return verify(result.approverId, result.pin);
    };
    // With no dialog to ask in, the answer is a refusal, so the sheet never goes on without a
    // manager.
    if (!approvals_) co_return false;
    co_return co_await approvals_->ask(std::move(request), std::move(verifier));
  }

 private:
  AppProviders& providers_;
  QPointer<ManagerApprovalHost> approvals_;
  QPointer<InstapayRepo> instapay_;
};

}  // namespace

// Makes the parts so that each finds what it refers to already there. The same holds in the
// initializer list: till_ takes a reference to *paymentOrigin_, so paymentOrigin_ must be declared
// before till_ in the class, since members are initialised in declaration order.
CheckoutModule::CheckoutModule(TillCore& core, HomeModule& home, PrintingModule& printing, CardTerminalModule& cards,
                               TablesModule& tables, CustomerDisplayModule& display)
    : TillModule(core),
      core_(core),
      paymentOrigin_(std::make_shared<PaymentOrigin>(
          std::make_shared<TillPaymentOriginPorts>(core.providers(), home.navigation(), core.capabilities()))),
      till_{core, printing, *paymentOrigin_, tables}
{
  AppProviders& p = core.providers();
  CacheHelper& prefs = core.prefs();
  checkoutRemote_ = std::make_shared<CheckoutRemoteDs>(core.http());
  // The ports are given *this while the module is still being built. That works because their
  // constructor only stores it: paidSuccess_, made further down, is first reached when a payment
  // completes.
  completion_ = std::make_shared<PaymentCompletion>(
      std::make_shared<TillCompletionPorts>(core, printing, *this, tables.autoFree(), alive_));
  checkout_ = std::make_unique<CheckoutFactory>(checkoutRemote_, std::make_shared<TillCheckoutPorts>(p, core.sounds()),
                                                completion_);
  paidSuccess_ = std::make_unique<PaidSuccessHost>(prefs);
  instapay_ = std::make_unique<InstapayRepo>(prefs, std::make_shared<HttpInstapaySource>(core.http()));
  // Needs *instapay_, *checkout_ and completion_, so it comes after all three; the QR wait and the
  // sale completion below need it in turn.
  splitTender_ = std::make_unique<SplitTenderSheet>(
      std::make_shared<TillSplitTenderPorts>(p, core.approvals(), *instapay_), *checkout_, completion_);
  // The display is also the context object of the connection below, so Qt drops that connection
  // when the display goes and the raw pointer in the lambda is not used afterwards.
  customerDisplay_ = display.publisher();
  // The customer sees the paid screen while the cashier does.
  QObject::connect(paidSuccess_.get(), &PaidSuccessHost::opened, customerDisplay_.get(),
                   [d = customerDisplay_.get()](const QString& currency, const Decimal& total) { d->paid(currency, total); });
  qrWait_ = makeTillQrWait(core.http(), core.netStatus(), customerDisplay_, *splitTender_, core.realtime());
  paySale_ = std::make_unique<PaySaleCompletion>(*completion_, makeTillPaySalePorts(till_), *paidSuccess_,
                                                 *splitTender_, *qrWait_, whatsappShareHost());
  retailReceipts_ = std::make_unique<RetailReceiptFlow>(prefs, makeTillRetailSalePorts(till_));
  completionReset_ = std::make_shared<OrderCompletionResetListener>(
      std::make_shared<TillOrderContextPorts>(p, core.setupChecklist(), core.router()));
  core.qml().put<CheckoutFactory>(checkout_.get());
  core.qml().put<PaidSuccessHost>(paidSuccess_.get());
  core.qml().put<SplitTenderSheet>(splitTender_.get());
  core.qml().put<QrWaitHost>(qrWait_.get());
  // Made last, as its parts refer to the sale completion, the split sheet, InstaPay and the
  // receipt flow made above.
  payScreen_ = std::make_unique<PayScreenModel>(PayScreenParts{
      makeTillPayScreen(till_), *p.paymentCubit(), *instapay_, *paySale_, *splitTender_,
      makeTillPayCardTerminal(cards.cardPayments(), cards.chargeSheet(), p), makeTillPayCustomers(p), retailReceipts_.get(),
      core.manualCardEntry()});
  core.qml().put<PayScreenModel>(payScreen_.get());
}

// Cuts the connections first, so no late signal reaches a screen that is being taken down. Then
// the users go before what they use: the screen refers to the receipt flow and the sale
// completion, and the sale completion to the paid view, the split sheet and the QR wait, which are
// left to the members' own destruction.
CheckoutModule::~CheckoutModule()
{
  for (const auto& c : follows_) QObject::disconnect(c);
  payScreen_.reset();
  retailReceipts_.reset();
  paySale_.reset();
}

// The cart's pay action notes where the pay screen was opened from and
// opens it in the main pane; the screen follows the main state, the live
// cart, the currency and the network; the after-payment clean-up follows
// the main state's placement reports.
void CheckoutModule::everyModuleMade()
{
  AppProviders& p = core_.providers();
  // Held weakly, because the actions belong to the providers and their connection should not keep
  // the origin alive past the module.
  const std::weak_ptr<PaymentOrigin> origin = paymentOrigin_;
  // Must be connected before the opening below. Qt calls the slots of one signal in the order they
  // were connected, so the origin is noted while the old pane is still current; the other way
  // round, the current pane would already be the pay pane.
  follows_ << QObject::connect(p.cartActions(), &CartActions::paymentRequested, p.cartActions(), [origin] {
    if (const auto held = origin.lock())
      held->capture([](const QString& pane) { return pane == PaymentOrigin::kPayPane; });
  });
  PayScreenModel* screen = payScreen_.get();
  // The holders are made when first read: the screen follows them from its
  // first opening on (again for holders made anew). The actions are the
  // providers' own: they never fire once the providers are gone.
  follows_ << QObject::connect(p.cartActions(), &CartActions::paymentRequested, screen, [screen, held = &p] {
    AppProviders& providers = *held;
    // The unique connection lets this run at every opening: a holder already followed is not
    // connected twice, so one change causes one refresh however often the screen was opened. It
    // relies on the slot being a member function, as Qt cannot match lambdas for uniqueness.
    for (CubitBase* holder : {static_cast<CubitBase*>(providers.layoutCubit()),
                              static_cast<CubitBase*>(providers.orderDetailsCubit()),
                              static_cast<CubitBase*>(providers.currencyCubit())})
      QObject::connect(holder, &CubitBase::stateChanged, screen, &PayScreenModel::refresh, Qt::UniqueConnection);
    // The order counts: the screen is opened before its pane is selected, and the closing refresh
    // reads the main state with the pay pane already current.
    screen->open();
    providers.layoutCubit()->selectWidget(payScreenPane(), false);
    screen->refresh();
  });
  follows_ << QObject::connect(&core_.netStatus(), &NetStatus::onlineChanged, screen, &PayScreenModel::refresh);
  const std::weak_ptr<OrderCompletionResetListener> listener = completionReset_;
  const QPointer<AppProviders> holders = &p;
  p.followLayout([listener, holders](LayoutCubit* layout) {
    // Both counters start from the layout's present values, so a placement or account reset from
    // before the following began is not handled now. They are shared pointers so that they outlast
    // this callback and keep their values from one signal to the next.
    auto seen = std::make_shared<int>(layout->state().emission);
    auto resets = std::make_shared<int>(layout->state().accountResets);
    QObject::connect(layout, &CubitBase::stateChanged, layout, [layout, seen, resets, listener, holders] {
      const LayoutCubitState& s = layout->state();
      // Another account: the next store profile fetch starts from nothing.
      if (s.accountResets != *resets) {
        *resets = s.accountResets;
        if (holders) holders->settingCubit()->clearStoreModel();
      }
      // The signal also fires for changes that carry no new report. With 7 seen, further changes
      // at 7 stop here, and the first at 8 stores 8 and goes on. The account check stands above
      // this return so that a reset is handled even when the emission has not moved.
      if (s.emission == *seen) return;
      *seen = s.emission;
      // The strong pointer is handed to the queued call below and keeps the listener alive until
      // that call has run.
      const auto held = listener.lock();
      if (!held) return;
      // The emission is already stored as seen, so a report of a kind that asks for no clean-up is
      // dropped for good and not looked at again on the next change.
      const std::optional<PlacementReportKind> kind = completionResetKind(s.last);
      if (!kind) return;
      // After the placement has handed its state to whoever awaited it.
      QMetaObject::invokeMethod(layout, [held, k = *kind] { held->onPlacement(k); }, Qt::QueuedConnection);
    });
  });
}

void CheckoutModule::listSeams(RootSeams& out) const
{
  // Read by position: entry 0 is the origin capture and entry 1 the screen's opening, so a new
  // connection in everyModuleMade has to be added after these two. The bool is false for a
  // connection Qt could not make.
  addSeam(out, "payment.originCapture", follows_.size() >= 1 && bool(follows_[0]));
  addSeam(out, "payment.screen", follows_.size() >= 2 && bool(follows_[1]));
  // Stands only when the pay screen was given both its customers and the receipt flow.
  addSeam(out, "payment.customers", payScreen_->customers() && payScreen_->retailReceipts());
  addSeam(out, "checkout.completionReset", completionReset_ != nullptr);
}

}  // namespace vel
