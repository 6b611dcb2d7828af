/*
 * Turns orders, offline carts and refunds into PDFs, sends them to the receipt printer and tells
 * the cashier the result. An order passes through the composer, renderReceipt and printReceipt,
 * which involves the pending queue, the printer's session lane and the ledger in that order; a
 * refund slip takes only the lane. The Safe methods run a print inside guardedPrint, while the
 * automatic ones stay silent on success and turn failures into quieter notices. The service may be
 * destroyed while one of these coroutines is suspended, so they hold a weak_ptr to alive_ and
 * check it before using members again.
 */
#include "features/printing/receipts/receipt_print_service.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <stdexcept>

#include "core/async/async_lane.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/data/models/orders_record.h"
#include "features/orders/data/models/place_order.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/printing/models/pending_print_job.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/invoice_pdf_builder.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/printed_incoming_orders.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/printing/receipts/receipt_composer.h"

namespace vel {

namespace {

// Blank text counts as no text: "  card " gives "card", and "   " gives none. Some callers use the
// result only as a test for blankness and then print the text as it was given.
std::optional<QString> receiptTrimmed(const std::optional<QString>& text)
{
  if (!text) return std::nullopt;
  const QString t = text->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

// The language comes from the caller and not from the UI, so the labels of one slip stay in one
// language.
QString receiptText(bool arabic, const char* key) { return translateArabicOrEnglish(arabic, QString::fromLatin1(key)); }

// Where a notice goes: the screen, or without one the till's own host (a
// notice with no mounted context is taken for an Arabic one).
QQuickItem* receiptNoticeContext(const QPointer<QQuickItem>& screen)
{
  if (screen) return screen.data();
  // With no global host either, the result is null, and callers pass that on to AppNotice.
  AppNoticeHostState* global = AppNoticeHostState::globalHost();
  return global ? global->hostItem() : nullptr;
}

// Called when a coroutine resumes. An expired pointer means the service is destroyed and "this"
// dangles, so throwing leaves the coroutine before it reads a member.
void throwIfGone(const std::weak_ptr<bool>& alive)
{
  if (alive.expired()) throw std::runtime_error("the receipt print service is gone");
}

}  // namespace

// The parts hold plain references to the settings, queue, ledger, printed orders and cache, so
// those objects must outlive the service.
ReceiptPrintService::ReceiptPrintService(ReceiptPrintParts parts) : parts_(std::move(parts)) {}

// A setting of 0 gives 1 copy. With a kitchen display 3 becomes 2, while 1 stays 1.
int ReceiptPrintService::copiesFor(int setting, bool kitchenDisplay)
{
  const int copies = std::max(setting, 1);
  return kitchenDisplay ? std::max(copies - 1, 1) : copies;
}

std::optional<QString> ReceiptPrintService::paymentStatusLabel(const std::optional<QString>& status, bool arabic)
{
  const std::optional<QString> s = receiptTrimmed(status);
  if (!s) return std::nullopt;
  // A translation equal to its key is taken as missing. The second try capitalises the first
  // letter, so "paid" is looked up again as "Paid"; if that is missing too, the translator's
  // answer for "Paid" is used as it comes.
  const QString direct = translateArabicOrEnglish(arabic, *s);
  if (direct != *s) return direct;
  const QString capital = s->left(1).toUpper() + s->mid(1);
  return translateArabicOrEnglish(arabic, capital);
}

QString ReceiptPrintService::refundMethodLabel(const QString& method, bool arabic)
{
  // " Cash " is looked up as "zreport.method.cash". With no entry for the key, the method is
  // returned exactly as passed in, spaces and case included.
  const QString key = QStringLiteral("zreport.method.") + method.trimmed().toLower();
  const QString text = translateArabicOrEnglish(arabic, key);
  return text == key ? method : text;
}

std::vector<ZReportPdfRenderer::Row> ReceiptPrintService::refundRows(
    const std::optional<QString>& cashier, bool arabic, const std::optional<std::vector<RefundedLine>>& lines,
    const std::optional<QString>& method, const QString& orderNumber, const Decimal& amount, const QDateTime& time,
    int decimals)
{
  std::vector<ZReportPdfRenderer::Row> rows;
  rows.emplace_back(receiptText(arabic, "refundSlip.orderNo"), orderNumber);
  if (lines && !lines->empty()) {
    // A row without a value serves as the heading of the refunded lines. Without lines the heading
    // is left out too.
    rows.emplace_back(receiptText(arabic, "refundSlip.items"), std::nullopt);
    // RefundedLine holds the amount first, but a row starts with its label, so the two swap places
    // here.
    for (const auto& [lineAmount, name] : *lines) rows.emplace_back(name, lineAmount.toFixed(decimals));
  }
  rows.emplace_back(receiptText(arabic, "refundSlip.amount"), amount.toFixed(decimals));
  if (receiptTrimmed(method)) rows.emplace_back(receiptText(arabic, "refundSlip.method"), refundMethodLabel(*method, arabic));
  // Converted to local time, so a time passed in UTC still prints as the till's own clock shows
  // it.
  rows.emplace_back(receiptText(arabic, "refundSlip.time"),
                    time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  if (receiptTrimmed(cashier)) rows.emplace_back(receiptText(arabic, "refundSlip.cashier"), *cashier);
  return rows;
}

// Uses no members, so it needs no alive check of its own; callers that go on to use the service
// check after it.
QCoro::Task<QByteArray> ReceiptPrintService::renderReceipt(bool arabic, ReceiptData data, ReceiptSettings settings)
{
  const double widthMm = settings.paperSize == PrinterPaperSize::mm58 ? 58 : 80;
  co_return co_await InvoicePdfBuilder::buildFromReceipt(arabic, std::move(data), std::move(settings), widthMm);
}

QCoro::Task<void> ReceiptPrintService::printReceipt(bool autoPrint, bool arabic, ReceiptData data,
                                                    ReceiptSettings settings, std::optional<QString> key)
{
  const std::weak_ptr<bool> alive = alive_;
  // Read before data is moved into renderReceipt. The label travels with the job if it has to be
  // queued.
  const QString label = data.orderNo;
  const PrinterPaperSize paper = settings.paperSize;
  // Rendering comes before the queue and the lane are involved, so a slow render does not hold up
  // the printer. A failure here goes straight to the caller and is not queued, as there is no PDF
  // to keep yet.
  const QByteArray pdf = co_await renderReceipt(arabic, std::move(data), settings);
  throwIfGone(alive);
  // A shared copy, also captured by the two steps below, keeps the printer alive even if the
  // service goes away during the print.
  const std::shared_ptr<BluetoothPosPrinterService> printer = parts_.printer;
  const PrintPdfOptions options = printer->defaultPrintOptions(paper);
  const int copies = copiesFor(settings.copies, parts_.ports->kitchenDisplayPresent());
  // A missing or blank key becomes empty. The receipt can still print, but it is neither kept in
  // the queue on failure nor removed from it on success.
  const QString jobKey = key.value_or(QString()).trimmed();
  PendingPrintQueue& queue = parts_.queue;

  // The wait comes before the foreground mark, so a drain already under way is finished before
  // this print announces itself to the queue.
  co_await queue.waitForDrain();
  throwIfGone(alive);
  queue.beginForeground();
  // Connecting and printing go to the ledger as separate steps, so it decides whether they run at
  // all. The lambdas are coroutines whose captures live in the lambda object and not in the
  // coroutine frame, so both stay named locals until run() has finished. They capture nothing of
  // the service.
  PrintJobLedger::Step connect = [printer]() -> QCoro::Task<void> {
    co_await PendingPrintQueue::connectReceiptPrinter(printer);
  };
  PrintJobLedger::Step print = [printer, pdf, options, copies]() -> QCoro::Task<void> {
    co_await printer->printPdfBytesCopies(pdf, options, copies);
  };
  const std::optional<QString> ledgerKey = jobKey;
  bool printedNow = false;
  // The failure is stored instead of handled in the catch block, because C++ forbids co_await
  // inside a handler and queueing the job needs one. It also lets endForeground() run after a
  // failed print.
  std::exception_ptr failure;
  {
    // The inner block limits the turn to the print itself: the lane is free again before the queue
    // hears that the foreground print is over and before a failed job is stored.
    AsyncLane::Turn session = co_await printer->sessionLane().take();
    try {
      // False means the ledger skipped the job, which is a normal end and not a failure.
      printedNow = co_await parts_.ledger.run(autoPrint, connect, ledgerKey, print);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  throwIfGone(alive);
  queue.endForeground();

  if (failure) {
    // Only a failure that counts as offline, for a job with a key, is kept for later. If enqueue()
    // reports that nothing was stored, control falls through and the caller gets the original
    // failure, not a promise of a later print.
    if (!jobKey.isEmpty() && PendingPrintQueue::isOfflineFailure(failure)) {
      const bool stored = co_await queue.enqueue(pdf, copies, !autoPrint, label, paper, jobKey);
      if (stored) throw PrintQueuedException(jobKey, printFailureText(failure), failure);
    }
    std::rethrow_exception(failure);
  }
  // Reached after a print and after a ledger skip. An earlier attempt may have left a job under
  // the same key, and the queue would print it again if it stayed.
  if (!jobKey.isEmpty()) co_await queue.remove(jobKey);
  throwIfGone(alive);
  // A skipped job plays no sound and says nothing about the printer, so the queue is not woken for
  // it.
  if (printedNow) {
    parts_.ports->playInvoicePrinted();
    // The receipt printer answered: it is healthy again, and what waited
    // for it goes now rather than at the queue's next back-off.
    queue.receiptPrinterHealthy();
  }
}

QCoro::Task<void> ReceiptPrintService::printOrderFromList(QPointer<QQuickItem> screen, bool reprint, Orders order,
                                                          std::optional<QString> paymentMethod, bool autoPrint)
{
  Q_UNUSED(screen);
  const std::weak_ptr<bool> alive = alive_;
  const bool arabic = isArabicUi();
  const QString currency = parts_.ports->currencyCode();
  // Loaded once and passed along, so composing, rendering and printing use the same settings even
  // if they are changed meanwhile.
  const ReceiptSettings settings = parts_.settings.load();
  // These values are taken from the order before the call that moves it. The evaluation order of
  // arguments is unspecified, so reading order beside std::move(order) in one call could see an
  // emptied object.
  const QString orderType = translateOrderType(order.orderType);
  const std::optional<QString> method = receiptTrimmed(paymentMethod);
  const std::optional<QString> status = paymentStatusLabel(order.paymentStatus, arabic);
  const std::optional<QString> id = order.id;
  const ReceiptQrMode qrMode = settings.qrMode;
  const std::shared_ptr<ReceiptComposer> composer = parts_.composer;
  ReceiptData data =
      co_await composer->fromOrdersListRow(currency, arabic, reprint, std::move(order), orderType, method, status, qrMode);
  throwIfGone(alive);
  // Before printing: the incoming-order auto print must not print it again.
  if (id && !id->isEmpty()) parts_.printedOrders.markPrinted(*id);
  // The order id is the job key here; an order without one prints with no key and so cannot be
  // queued.
  co_await printReceipt(autoPrint, arabic, std::move(data), settings, id);
}

QCoro::Task<ReceiptData> ReceiptPrintService::composeDirect(Data order, bool arabic, ReceiptSettings settings,
                                                            std::optional<QString> paymentMethod, bool withExtras,
                                                            std::optional<Decimal> paidAmount,
                                                            std::optional<Decimal> changeDue, bool isReprint)
{
  const QString currency = parts_.ports->currencyCode();
  const QString orderType = translateOrderType(order.orderType);
  const std::optional<QString> method = receiptTrimmed(paymentMethod);
  PlacedReceiptExtras extras;
  // Printing passes extras; buildPdf() does not, and the composer then gets them at their
  // defaults.
  if (withExtras) {
    extras.paymentStatusLabel = paymentStatusLabel(order.paymentStatus, arabic);
    extras.paidAmount = paidAmount;
    extras.changeDue = changeDue;
    extras.isReprint = isReprint;
  }
  const ReceiptQrMode qrMode = settings.qrMode;
  // The local copy keeps the composer alive across the co_await. Nothing of the service is used
  // afterwards, so the alive check is left to the caller.
  const std::shared_ptr<ReceiptComposer> composer = parts_.composer;
  co_return co_await composer->fromOrderDetails(currency, arabic, std::move(order), orderType, method, qrMode, extras);
}

QCoro::Task<void> ReceiptPrintService::printOrderDirect(std::optional<Decimal> changeDue, QPointer<QQuickItem> screen,
                                                        Data order, std::optional<Decimal> paidAmount,
                                                        std::optional<QString> paymentMethod, bool autoPrint,
                                                        bool isReprint)
{
  Q_UNUSED(screen);
  const std::weak_ptr<bool> alive = alive_;
  const bool arabic = isArabicUi();
  const ReceiptSettings settings = parts_.settings.load();
  // Copied before the order is moved away; it becomes the job key for the ledger and the queue.
  const std::optional<QString> id = order.id;
  ReceiptData data =
      co_await composeDirect(std::move(order), arabic, settings, paymentMethod, true, paidAmount, changeDue, isReprint);
  throwIfGone(alive);
  co_await printReceipt(autoPrint, arabic, std::move(data), settings, id);
}

// Follows the path of a direct print up to the PDF and stops there: no printer, queue or ledger
// takes part.
QCoro::Task<QByteArray> ReceiptPrintService::buildPdf(QPointer<QQuickItem> screen, Data order,
                                                      std::optional<QString> paymentMethod)
{
  Q_UNUSED(screen);
  const std::weak_ptr<bool> alive = alive_;
  const bool arabic = isArabicUi();
  const ReceiptSettings settings = parts_.settings.load();
  ReceiptData data =
      co_await composeDirect(std::move(order), arabic, settings, paymentMethod, false, std::nullopt, std::nullopt, false);
  throwIfGone(alive);
  co_return co_await renderReceipt(arabic, std::move(data), settings);
}

// Returns the notice's id, which endGuard() needs to take the sticky notice down again; 0 is
// treated there as no notice.
int ReceiptPrintService::showPrinting(const QPointer<QQuickItem>& screen)
{
  NoticeOptions o;
  o.sticky = true;
  o.icon = QStringLiteral("print");
  return AppNotice::show(receiptNoticeContext(screen), translate(QStringLiteral("Printing receipt…")), o);
}

void ReceiptPrintService::endGuard(const QPointer<QQuickItem>& screen, bool given, int printingNotice,
                                   std::exception_ptr failure)
{
  // The sticky "printing" notice does not hide by itself.
  if (printingNotice) {
    // The notice may sit on the screen's nearest host or on the global one, and the screen may be
    // gone by now, so both are asked and null ones skipped.
    AppNoticeHostState* host = screen ? AppNoticeHostState::nearest(screen.data()) : nullptr;
    for (AppNoticeHostState* h : {host, AppNoticeHostState::globalHost()})
      if (h) h->dismissOne(printingNotice);
  }
  // Checked only after the dismissal: a closed screen gets no result notice, but the sticky one on
  // the global host must still go.
  if (screenGone(screen, given)) return;
  if (!failure) {
    AppNotice::success(receiptNoticeContext(screen), translate(QStringLiteral("Print sent successfully")));
    return;
  }
  try {
    // Rethrown only to choose the notice by exception type. A printer error brings its own
    // localized text; anything unknown gets the general message.
    std::rethrow_exception(failure);
  } catch (const PrintQueuedException&) {
    // The cashier asked for this print, so the quiet time for automatic notices does not apply.
    showQueuedNotice(screen, false);
  } catch (const PrinterException& e) {
    AppNotice::error(receiptNoticeContext(screen), e.localized());
  } catch (...) {
    AppNotice::error(receiptNoticeContext(screen), translate(QStringLiteral("Print failed")));
  }
}

// The printing notice while it runs; then the result as a notice, unless
// the service went away meanwhile.
QCoro::Task<void> ReceiptPrintService::guardedPrint(QPointer<QQuickItem> screen,
                                                    std::function<QCoro::Task<void>()> print)
{
  const std::weak_ptr<bool> alive = alive_;
  // Noted while the screen still exists. A QPointer turns null when its object is destroyed, so
  // later a null alone could not tell a closed screen from one that was never given.
  const bool given = screen != nullptr;
  const int notice = showPrinting(screen);
  std::exception_ptr failure;
  try {
    co_await print();
  } catch (...) {
    failure = std::current_exception();
  }
  // endGuard() can reach members through showQueuedNotice(), so it must not run once the service
  // is gone.
  if (!alive.expired()) endGuard(screen, given, notice, failure);
}

QCoro::Task<void> ReceiptPrintService::printOrderFromListSafe(QPointer<QQuickItem> screen, Orders order,
                                                              std::optional<QString> paymentMethod, bool isReprint)
{
  // The call moves the order out of the lambda, hence mutable, and hence good for one call only;
  // guardedPrint() makes exactly one.
  return guardedPrint(screen, [this, screen, order = std::move(order), paymentMethod, isReprint]() mutable {
    return printOrderFromList(screen, isReprint, std::move(order), paymentMethod, false);
  });
}

QCoro::Task<void> ReceiptPrintService::printOrderDirectSafe(std::optional<Decimal> changeDue,
                                                            QPointer<QQuickItem> screen, Data order,
                                                            std::optional<Decimal> paidAmount,
                                                            std::optional<QString> paymentMethod, bool isReprint)
{
  return guardedPrint(screen, [this, changeDue, screen, order = std::move(order), paidAmount, paymentMethod,
                               isReprint]() mutable {
    return printOrderDirect(changeDue, screen, std::move(order), paidAmount, paymentMethod, false, isReprint);
  });
}

QCoro::Task<void> ReceiptPrintService::printOrderDirectAuto(std::optional<Decimal> changeDue,
                                                            QPointer<QQuickItem> screen, Data order,
                                                            std::optional<Decimal> paidAmount,
                                                            std::optional<QString> paymentMethod)
{
  const std::weak_ptr<bool> alive = alive_;
  const bool given = screen != nullptr;
  std::exception_ptr failure;
  try {
    co_await printOrderDirect(changeDue, screen, std::move(order), paidAmount, paymentMethod, true, false);
  } catch (...) {
    failure = std::current_exception();
  }
  // A printed or skipped receipt ends here without a notice, since nobody asked for this print.
  if (!failure || alive.expired()) co_return;
  // Only the queued case is settled inside a handler. Other failures leave the block first,
  // because showAutoPrintFailure() has to be awaited and a handler cannot do that.
  try {
    std::rethrow_exception(failure);
  } catch (const PrintQueuedException&) {
    if (!screenGone(screen, given)) showQueuedNotice(screen, true);
    co_return;
  } catch (...) {
  }
  try {
    // Trouble while showing the notice is swallowed, so it does not reach the sale that started
    // the print.
    co_await showAutoPrintFailure(screen, failure);
  } catch (...) {
  }
}

QCoro::Task<void> ReceiptPrintService::printSale(QPointer<QQuickItem> screen, Data order,
                                                 std::optional<Decimal> paidAmount, std::optional<Decimal> changeDue,
                                                 std::optional<QString> paymentMethod)
{
  const std::weak_ptr<bool> alive = alive_;
  try {
    const ReceiptSettings settings = parts_.settings.load();
    const bool print = co_await printsByItself(settings);
    if (!print || alive.expired()) co_return;
  } catch (...) {
    // If the settings or the printer check fail, the sale goes on without a receipt and without a
    // notice.
    co_return;
  }
  co_await printOrderDirectAuto(changeDue, screen, std::move(order), paidAmount, paymentMethod);
}

QCoro::Task<bool> ReceiptPrintService::printsByItself(ReceiptSettings settings)
{
  // An explicit setting decides alone: false keeps the printer quiet even when one is set up. Only
  // an unset value falls back to asking the printer service.
  if (settings.autoPrintOnOrderCreate) co_return *settings.autoPrintOnOrderCreate;
  const std::shared_ptr<BluetoothPosPrinterService> printer = parts_.printer;
  co_return co_await printer->hasConfiguredPrinter();
}

QCoro::Task<void> ReceiptPrintService::printOfflineSale(QPointer<QQuickItem> screen, OfflineCartReceipt cart)
{
  const std::weak_ptr<bool> alive = alive_;
  std::exception_ptr failure;
  try {
    const ReceiptSettings settings = parts_.settings.load();
    const bool print = co_await printsByItself(settings);
    if (!print || alive.expired()) co_return;
    // The language is the cart's own, not the UI's current one. It and the client id are read
    // before the cart is moved into the composer.
    const bool arabic = cart.arabic;
    const QString clientId = cart.clientOrderId.trimmed();
    cart.currency = parts_.ports->currencyCode();
    cart.qrMode = settings.qrMode;
    const std::shared_ptr<ReceiptComposer> composer = parts_.composer;
    ReceiptData data = co_await composer->fromOfflineCart(std::move(cart));
    throwIfGone(alive);
    // Once per sale: the same offline sale reported again prints nothing.
    const std::optional<QString> key =
        clientId.isEmpty() ? std::nullopt : std::optional<QString>(QStringLiteral("offline:") + clientId);
    // A client id of " 42 " gives the key "offline:42". The prefix keeps these keys apart from the
    // bare order ids used by the other prints.
    co_await printReceipt(true, arabic, std::move(data), settings, key);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure || alive.expired()) co_return;
  co_await showAutoPrintFailure(screen, failure);
}

void ReceiptPrintService::showQueuedNotice(QPointer<QQuickItem> screen, bool autoPrint)
{
  // Called while the screen is known to be there, or without one.
  const qint64 now = Clock::nowMs();
  // Automatic prints show this at most once in 180 000 ms, three minutes. After a notice at 0, one
  // due at 60 000 is dropped and one at 180 000 appears. A print the cashier asked for always
  // shows it and restarts the quiet time.
  if (autoPrint && queuedNoticeAt_ && now - *queuedNoticeAt_ < kNoticeQuietMs) return;
  queuedNoticeAt_ = now;
  const bool arabic = isArabicUi();
  NoticeOptions o;
  o.kind = NoticeKind::info;
  o.icon = QStringLiteral("print_disabled");
  o.actionLabel = translate(QStringLiteral("hwHub.queue.reprint"));
  // The notice can outlive the queue, so its button holds a guarded pointer and does nothing once
  // the queue is destroyed.
  QPointer<PendingPrintQueue> queue(&parts_.queue);
  o.onAction = [queue] {
    if (queue) queue->drainInBackground();
  };
  AppNotice::show(receiptNoticeContext(screen), translateOnScreen(arabic, QStringLiteral("receipt.print.queued")), o);
}

QCoro::Task<void> ReceiptPrintService::showAutoPrintFailure(QPointer<QQuickItem> screen, std::exception_ptr failure)
{
  const std::weak_ptr<bool> alive = alive_;
  const bool given = screen != nullptr;
  bool partial = false;
  try {
    // printOfflineSale() passes its failures on unsorted, so the queued case has to be recognised
    // here as well.
    std::rethrow_exception(failure);
  } catch (const PrintQueuedException&) {
    if (!screenGone(screen, given)) showQueuedNotice(screen, true);
    co_return;
  } catch (const PrinterException& e) {
    partial = e.code() == PrinterErrorCode::partialWrite;
  } catch (...) {
  }
  const std::shared_ptr<BluetoothPosPrinterService> printer = parts_.printer;
  const bool configured = co_await printer->hasConfiguredPrinter();
  // Both may have changed during the co_await: the members below need the service, and the notices
  // need a screen that is still open.
  if (alive.expired() || screenGone(screen, given)) co_return;
  if (!configured) {
    showNoPrinterHintOnce(screen);
    co_return;
  }
  const qint64 now = Clock::nowMs();
  // This notice has its own timestamp, so it and the queued notice do not silence each other.
  // Dropped notices leave the timestamp alone, so steady failures still show one about every three
  // minutes.
  if (autoFailureNoticeAt_ && now - *autoFailureNoticeAt_ < kNoticeQuietMs) co_return;
  autoFailureNoticeAt_ = now;
  NoticeOptions o;
  o.kind = NoticeKind::info;
  o.icon = QStringLiteral("print_disabled");
  AppNotice::show(receiptNoticeContext(screen),
                  translateOnScreen(isArabicUi(), partial ? QStringLiteral("receipt.print.stoppedMidway")
                                                          : QStringLiteral("receipt.print.noAnswer")),
                  o);
}

void ReceiptPrintService::showNoPrinterHintOnce(QPointer<QQuickItem> screen)
{
  // Nothing resets the flag, so the hint appears once in the life of the service object.
  if (noPrinterHintShown_) return;
  noPrinterHintShown_ = true;
  AppNotice::info(receiptNoticeContext(screen), translate(QStringLiteral("No printer connected — set it up from Settings")));
}

QCoro::Task<void> ReceiptPrintService::printRefundReceipt(std::optional<QString> cashier, bool arabic,
                                                          std::optional<std::vector<RefundedLine>> lines,
                                                          std::optional<QString> method, QString orderNumber,
                                                          Decimal amount, QDateTime time)
{
  const std::weak_ptr<bool> alive = alive_;
  std::optional<QString> storeName;
  // The store name is optional on the slip: if the cached user cannot be read, the refund prints
  // without it.
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(parts_.prefs);
    if (login && login->user && login->user->store) {
      const Store& s = *login->user->store;
      // Takes the first name that is not blank, exactly as stored. For an Arabic slip with a blank
      // nameAr and the name "Corner", the result is "Corner"; nameEn is tried last.
      const auto pick = [](std::initializer_list<const std::optional<QString>*> names) -> std::optional<QString> {
        for (const auto* n : names)
          if (receiptTrimmed(*n)) return **n;
        return std::nullopt;
      };
      storeName = arabic ? pick({&s.nameAr, &s.name, &s.nameEn}) : pick({&s.nameEn, &s.name, &s.nameAr});
    }
  } catch (...) {
    storeName.reset();
  }
  std::vector<ZReportPdfRenderer::Row> rows =
      refundRows(cashier, arabic, lines, method, orderNumber, amount, time, parts_.ports->currencyDecimals());
  const QString title = receiptText(arabic, "refundSlip.title");
  const QByteArray pdf = co_await ZReportPdfRenderer::build(arabic, std::move(rows), storeName, title);
  throwIfGone(alive);
  const std::shared_ptr<BluetoothPosPrinterService> printer = parts_.printer;
  // A refund slip goes straight to the printer, with no ledger and no queue: a failure reaches the
  // caller and the slip is not kept for later. The turn lasts until the function ends and so
  // covers the whole print.
  AsyncLane::Turn session = co_await printer->sessionLane().take();
  co_await printer->printPdfBytes(pdf);
}

QCoro::Task<void> ReceiptPrintService::printRefundReceiptSafe(std::optional<QString> cashier,
                                                              QPointer<QQuickItem> screen,
                                                              std::optional<std::vector<RefundedLine>> lines,
                                                              std::optional<QString> method, QString orderNumber,
                                                              Decimal amount, QDateTime time)
{
  return guardedPrint(screen, [this, cashier, lines = std::move(lines), method, orderNumber, amount, time]() mutable {
    return printRefundReceipt(cashier, isArabicUi(), std::move(lines), method, orderNumber, amount, time);
  });
}

}  // namespace vel
