/*
 * Carries a placed sale from its report to the paid success view. Online, offline and settled
 * split sales go through `complete`, which claims the order, waits for a QR payment where there is
 * one, kicks the drawer, prints and shows the view. A shared `Run` keeps the sale for the
 * coroutines and for the view's buttons. This object may be destroyed while a coroutine is
 * suspended, so the ports and the `alive_` flag are copied beforehand and the flag is tested
 * before members are used again.
 */
#include "features/checkout/domain/pay_sale_completion.h"

#include <QCoroTask>

#include <utility>

#include "core/currency/app_currency.h"
#include "core/observability/report_caught.h"
#include "features/checkout/domain/fast_checkout.h"
#include "features/checkout/domain/pay_fields.h"
#include "features/checkout/domain/payment_completion.h"

namespace vel {

// State of one sale, shared by the coroutines and the success view's callbacks. `owner` is a plain
// pointer and may be followed only while `*alive` is true.
struct PaySaleCompletion::Run {
  PaySaleCompletion* owner = nullptr;
  std::shared_ptr<bool> alive;
  PaySaleReport sale;
  QString method;
  QString label;
  bool printed = false;
};

PaySaleCompletion::PaySaleCompletion(PaymentCompletion& claims, std::shared_ptr<PaySalePorts> ports,
                                     PaidSuccessShower& success, SplitTenderOpener& split, QrWaitOpener& qrWait,
                                     QString whatsappHost)
    : claims_(claims), ports_(std::move(ports)), success_(success), split_(split), qrWait_(qrWait),
      whatsappHost_(std::move(whatsappHost))
{
}

// Suspended coroutines and open views hold the same flag and see from it that `owner` is gone.
PaySaleCompletion::~PaySaleCompletion() { *alive_ = false; }

QString PaySaleCompletion::methodLabel(const QString& method) const
{
  if (method == u"cash") return ports_->text(QStringLiteral("Cash"));
  if (method == u"credit") return ports_->text(QStringLiteral("Credit Card"));
  if (method == u"points") return ports_->text(QStringLiteral("Points"));
  if (method == u"qr") return qrPaidLabel_.value_or(ports_->text(QStringLiteral("QR / Mobile pay")));
  if (method == u"split") return splitLabel_.value_or(ports_->text(QStringLiteral("splitPay.methodLabel")));
  if (method == u"instapay") return pay_fields::instapayMethodText(ports_->englishUi());
  return method;
}

QString PaySaleCompletion::whatsappText(const PaySaleReport& sale, const QString& label) const
{
  const QString code = ports_->currencyCode();
  const int decimals = ports_->currencyDecimals();
  std::vector<fast_checkout::WhatsappReceiptItem> items;
  for (const PaySaleLine& line : sale.lines)
    items.push_back({line.quantity, line.name, line.lineTotal.toFixed(decimals) + u' ' + currencyLabel(code)});
  const QString number = sale.orderNo.trimmed().isEmpty() ? QStringLiteral("—") : sale.orderNo.trimmed();
  const QString total = formatAmountByCode(sale.total.value_or(Decimal()).toDouble(), code);
  return fast_checkout::whatsappReceiptText(items, label, number, ports_->text(QStringLiteral("sell.receiptTitle")),
                                            total);
}

QUrl PaySaleCompletion::whatsappLink(const QString& text) const
{
  QUrl url;
  url.setScheme(QStringLiteral("https"));
  url.setHost(whatsappHost_);
  url.setPath(QStringLiteral("/"));
  // Encoding first keeps "&", "#" and line breaks inside the one `text` value: "A & B" becomes
  // "A%20%26%20B". `StrictMode` takes the query as already encoded.
  url.setQuery(QStringLiteral("text=") + QString::fromLatin1(QUrl::toPercentEncoding(text)), QUrl::StrictMode);
  return url;
}

PaidSuccessRequest PaySaleCompletion::requestFor(const std::shared_ptr<Run>& run, bool kitchenAction)
{
  const PaySaleReport& sale = run->sale;
  PaidSuccessRequest r;
  // Change up to 0.009 is left out of the view; 0.01 is shown.
  if (sale.change && *sale.change > *Decimal::parse("0.009")) r.change = sale.change;
  r.paidAmount = sale.paid;
  r.total = sale.total.value_or(Decimal());
  r.currencyCode = ports_->currencyCode();
  r.payMethodLabel = run->label;
  r.target = sale.target;
  r.orderNumber = sale.orderNo.trimmed().isEmpty() ? QStringLiteral("—") : sale.orderNo;
  r.liveIds = std::make_shared<PaidSuccessLive>(PaidSuccessIds{sale.target, r.orderNumber});
  r.liveIds->setPrinting(run->printed);
  r.printed = run->printed;
  // The callbacks hold the ports themselves, so printing and preview do not depend on this object
  // still existing. Only `whatsapp` follows `owner`, hence its check of `alive`.
  const std::shared_ptr<PaySalePorts> ports = ports_;
  // The view holds the actions as long as it is open, and with them the run.
  const std::shared_ptr<Run> held = run;
  r.reprint = [held, ports] {
    // The first print after a sale that did not print by itself is no reprint.
    if (held->printed) ports->recordReprint(held->sale);
    held->printed = true;
    ports->printReceipt(held->sale, held->label, true);
  };
  r.preview = [held, ports] { ports->previewReceipt(held->sale, held->label); };
  r.whatsapp = [held, ports] {
    if (!*held->alive) return;
    const QString text = held->owner->whatsappText(held->sale, held->label);
    if (!ports->openExternal(held->owner->whatsappLink(text)))
      ports->notice(PayNotice::warning, ports->text(QStringLiteral("sell.whatsappMissing")));
  };
  if (kitchenAction)
    r.printKitchen = [held, ports] { ports->printKitchenTicket(held->sale); };
  const bool dineIn = sale.orderType == u"dine_in";
  const QString tableCode = dineIn ? sale.tableCode : QString();
  const bool frees = (sale.orderType == u"table" || dineIn) && !sale.heldForApproval && !sale.tableCode.isEmpty();
  // This comes down to a dine-in sale with a table code that is held for approval. When it is not
  // held, no close action is offered; for an online sale `complete` hands the table to `freeTable`
  // itself.
  r.isDineInTable = !tableCode.isEmpty() && !frees;
  if (r.isDineInTable)
    r.closeTable = [ports, tableCode] { ports->closeTable(tableCode); };
  return r;
}

QCoro::Task<void> PaySaleCompletion::onCreateSuccess(PaySaleReport sale)
{
  auto run = std::make_shared<Run>();
  run->owner = this;
  run->alive = alive_;
  run->sale = std::move(sale);
  co_await complete(run);
}

QCoro::Task<void> PaySaleCompletion::onSavedOffline(PaySaleReport sale)
{
  // Keeps `complete` from asking about the printer, printing a receipt or kitchen ticket, or
  // freeing the table.
  sale.savedOffline = true;
  co_await onCreateSuccess(std::move(sale));
}

QCoro::Task<void> PaySaleCompletion::complete(std::shared_ptr<Run> run)
{
  PaySaleCompletion* self = run->owner;
  const std::shared_ptr<bool> alive = run->alive;
  const std::shared_ptr<PaySalePorts> ports = self->ports_;
  PaySaleReport& sale = run->sale;
  // Claimed before anything else, so a repeated report of a claimed order stops here, ahead of the
  // drawer and the prints. A sale with a blank id, as offline, has nothing to claim and passes.
  if (!sale.orderId.isEmpty() && !self->claims_.claimOrder(sale.orderId)) co_return;
  ports->returnToOrigin();
  run->method = sale.method;
  if (run->method == u"qr") {
    const bool paid = co_await finishQrWait(run);
    if (!paid || !*alive) co_return;
  }
  // Read only after the QR wait, which may change the method to "split" and sets the label used
  // here.
  run->label = self->methodLabel(run->method);
  // A sale saved as pay later: no drawer, no change, nothing "paid".
  if (sale.paymentStatus == u"pending") {
    ports->notice(PayNotice::info, ports->text(QStringLiteral("pay.savedUnpaid")));
    co_return;
  }
  // A "split" sale is not matched here: any cash in it already kicked the drawer where its tenders
  // were settled.
  if (run->method == u"cash") ports->kickDrawer();
  bool configured = false;
  bool autoPrint = false;
  if (!sale.savedOffline) {
    configured = co_await ports->printerConfigured();
    if (!*alive) co_return;
    autoPrint = co_await ports->autoPrints();
    if (!*alive) co_return;
    // The offline receipt is the main screen's.
    if (autoPrint) ports->printReceipt(sale, run->label, false);
  }
  // The automatic kitchen ticket is the main state's (claimed per sale).
  const bool kitchen = ports->kitchenRelevant(sale);
  const bool kitchenAction = kitchen && !sale.savedOffline && !ports->kitchenScreensOnline();
  // With the kitchen displays offline the ticket may print by itself.
  if (kitchen && configured && !sale.savedOffline) autoKitchenTicket(ports, sale);
  // Called for each online sale that gets this far. A held sale, or an order type other than
  // "table" and "dine_in", passes a blank table code.
  if (!sale.savedOffline) ports->freeTable(sale.orderId, (sale.orderType == u"table" || sale.orderType == u"dine_in") &&
                                                                 !sale.heldForApproval
                                                             ? sale.tableCode
                                                             : QString());
  // Automatic printing without a configured printer counts as not printed, so the first press of
  // the view's print button is not recorded as a reprint.
  run->printed = autoPrint && configured;
  // No await lies between the last `alive` test and this use of `self`; one added in between would
  // need its own test.
  PaidSuccessRequest request = self->requestFor(run, kitchenAction);
  ++self->shown_;
  co_await self->success_.show(std::move(request));
}

// Started without being awaited, so asking the kitchen displays does not delay the success view.
// Ports and sale are copies because the caller may finish first, and exceptions are caught here
// because no caller waits to receive them.
QCoro::Task<void> PaySaleCompletion::autoKitchenTicket(std::shared_ptr<PaySalePorts> ports, PaySaleReport sale)
{
  try {
    // Named before it is awaited: g++ 12 loses the awaiting frame of a task
    // awaited as a temporary inside a condition once the task suspends.
    QCoro::Task<bool> asked = ports->kitchenTicketPrintsByItself();
    const bool byItself = co_await asked;
    if (byItself) ports->printKitchenTicket(sale);
  } catch (...) {
    reportCaught(u"the automatic kitchen ticket of a paid sale");
  }
}

QCoro::Task<bool> PaySaleCompletion::finishQrWait(std::shared_ptr<Run> run)
{
  PaySaleCompletion* self = run->owner;
  const std::shared_ptr<bool> alive = run->alive;
  const std::shared_ptr<PaySalePorts> ports = self->ports_;
  PaySaleReport& sale = run->sale;
  if (sale.orderId.isEmpty()) {
    ports->notice(PayNotice::error, ports->text(QStringLiteral("Order data is unavailable.")));
    co_return false;
  }
  self->qrPaidLabel_.reset();
  QrWaitRequest request;
  request.orderId = sale.orderId;
  request.total = sale.total.value_or(Decimal());
  request.currencyCode = ports->currencyCode();
  const QString link = sale.qrUrl.value_or(QString()).trimmed();
  if (link.startsWith(u"http")) request.initialLink = link;
  QrWaitOpener& opener = self->qrWait_;
  const std::optional<QrWaitResult> result = co_await opener.show(std::move(request));
  if (!*alive) co_return false;
  // A wait closed without a result is treated like one left unpaid; `complete` then stops before
  // the label, drawer and view.
  if (!result || result->outcome == QrWaitOutcome::leftUnpaid) {
    ports->notice(PayNotice::info, ports->text(QStringLiteral("posOrders.qrLeftUnpaid")));
    co_return false;
  }
  if (result->outcome == QrWaitOutcome::paid) {
    sale.paid = result->total;
    sale.change.reset();
    self->qrPaidLabel_ = result->paidLabel;
  } else {
    run->method = QStringLiteral("split");
    self->splitLabel_ = PaymentCompletion::tenderLabel(result->tenders, ports->arabicUi(), ports->currencyCode());
    // With a total of 50 and change of 10, paid becomes 60 and change 10. Change up to 0.009
    // clears both.
    if (result->change > *Decimal::parse("0.009")) {
      sale.paid = sale.total.value_or(Decimal()) + result->change;
      sale.change = result->change;
    } else {
      sale.paid.reset();
      sale.change.reset();
    }
    if (result->hasCash) ports->kickDrawer();
  }
  // `complete` ends early on "pending", so without this a QR sale placed unpaid would get the
  // pay-later notice after being paid.
  sale.paymentStatus = QStringLiteral("paid");
  co_return true;
}

QCoro::Task<void> PaySaleCompletion::onSplitPlaced(PaySaleReport sale)
{
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<PaySalePorts> ports = ports_;
  if (sale.orderId.isEmpty() || !sale.total) {
    ports->notice(PayNotice::warning, ports->text(QStringLiteral("splitPay.leftUnpaid")));
    co_return;
  }
  splitLabel_.reset();
  SplitTenderRequest request;
  request.orderId = sale.orderId;
  request.orderTotalOverride = sale.total;
  request.initialMethod = sale.method;
  request.afterPay = false;
  if (!sale.orderNo.isEmpty()) request.orderNoHint = sale.orderNo;
  const SplitTenderResult result = co_await split_.show(std::move(request));
  if (!*alive) co_return;
  // An unsettled split returns before `complete`, so this run leaves its order unclaimed and it
  // can still be completed later.
  if (!result.settled) {
    const char* told = result.outcomeUnknown ? "splitPay.outcomeUnknown" : "splitPay.leftUnpaid";
    ports->notice(PayNotice::warning, ports->text(QString::fromLatin1(told)));
    co_return;
  }
  splitLabel_ = PaymentCompletion::tenderLabel(result.tenders, ports->arabicUi(), ports->currencyCode());
  if (result.hasCash) ports->kickDrawer();
  // These must be set before `complete`: "pending" would end it early, and "split" makes
  // `methodLabel` use the label stored above.
  sale.paymentStatus = QStringLiteral("paid");
  sale.method = QStringLiteral("split");
  sale.paid.reset();
  sale.change = result.change > Decimal() ? std::optional<Decimal>(result.change) : std::nullopt;
  sale.splitPayment = false;
  auto run = std::make_shared<Run>();
  run->owner = this;
  run->alive = alive_;
  run->sale = std::move(sale);
  co_await complete(run);
}

}  // namespace vel
