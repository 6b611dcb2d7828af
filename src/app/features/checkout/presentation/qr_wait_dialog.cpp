/*
 * Drives a QR payment from the first code shown to a single outcome. Timers, realtime events and
 * button taps start coroutines that load the token, read the order or open the split tender sheet,
 * and these share the dialog's flags to keep out of each other's way. Each coroutine is static and
 * holds the dialog through a QPointer, because the dialog can be destroyed while one is suspended;
 * after an await it checks the pointer and the flags again. Outcomes go through finish(), which
 * stores the result and then closes. QrWaitHost owns the dialog, waits for its end and hands the
 * result to the caller.
 */
#include "features/checkout/presentation/qr_wait_dialog.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtQml/QQmlEngine>

#include <algorithm>
#include <utility>

#include "core/async/async.h"
#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"

namespace vel {

namespace {

constexpr qint64 kQrPollMs = 3000;
// After two minutes without payment the dialog adds the slow hint; the wait itself goes on.
constexpr qint64 kQrSlowMs = 120000;
constexpr qint64 kQrTickMs = 1000;
constexpr qint64 kQrTokenTimeoutMs = 10000;
// Limits the second read of a paid order, which only looks for the payment method. The cashier
// waits at most 4 s for a better label.
constexpr qint64 kQrPaidReadTimeoutMs = 4000;

// More than this between the order's total and the shown one needs a new code.
Decimal qrDriftLimit() { return *Decimal::parse("0.009"); }

// A pay-token answer the wait drops without showing.
bool qrAlreadyPaid(const PayTokenAnswer& answer)
{
  // get_if gives null when the answer holds a token, so only an error can match here.
  const auto* e = std::get_if<PayTokenError>(&answer);
  return e && e->code == u"ALREADY_PAID";
}

}  // namespace

// The ports and the split opener are held by reference and must outlive the dialog, while the
// realtime service is held weakly and may go first. The timers are only configured here; nothing
// runs until start().
QrWaitDialog::QrWaitDialog(QrWaitRequest request, QrWaitPorts& ports, SplitTenderOpener& split,
                           RealtimeService& realtime, QObject* parent)
    : QObject(parent), request_(std::move(request)), ports_(ports), split_(split), realtime_(&realtime),
      openedAt_(Clock::now())
{
  // The starting amount comes from the caller. A token's amount or a later order reading can
  // replace it.
  total_ = request_.total;
  poll_.setInterval(kQrPollMs);
  slow_.setInterval(kQrSlowMs);
  slow_.setSingleShot(true);
  tick_.setInterval(kQrTickMs);
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle. The QPointer tells it whether the dialog still exists.
  connect(&poll_, &ClockTimer::timeout, this, [this] { poll(QPointer<QrWaitDialog>(this)); });
  connect(&slow_, &ClockTimer::timeout, this, [this] {
    if (closed_ || paid_) return;
    slowHint_ = true;
    emit changed();
  });
  connect(&tick_, &ClockTimer::timeout, this, &QrWaitDialog::onTick);
}

QrWaitDialog::~QrWaitDialog()
{
  // Going away clears the customer display's code, outcome or not.
  if (!closed_) {
    // Reached when the dialog is destroyed without close(), for example together with its host. No
    // signal is emitted on this path, and an exception from the display is caught because one
    // leaving a destructor would end the program.
    stopFeeds();
    closed_ = true;
    try {
      ports_.customerDisplay().setQr(std::nullopt, total_, request_.orderId);
    } catch (...) {
      reportCaught(u"clearing the customer display's QR");
    }
  }
}

void QrWaitDialog::start()
{
  // A link passed in is shown early only if it is a pay link and the display recognises it as
  // belonging to this order. Its expiry is unknown, so no countdown appears until a token arrives.
  if (request_.initialLink && isPayLinkText(*request_.initialLink) &&
      ports_.customerDisplay().isPayLinkFor(*request_.initialLink, request_.orderId))
    link_ = request_.initialLink->trimmed();
  poll_.start();
  slow_.start();
  tick_.start();
  if (realtime_)
    events_ = connect(realtime_.data(), &RealtimeService::orderEvent, this, &QrWaitDialog::onOrderEvent);
  if (link_) showOnDisplay();
  // After the first frame: the dialog shows its spinner before anything waits.
  QMetaObject::invokeMethod(this, [this] { loadToken(QPointer<QrWaitDialog>(this), false); }, Qt::QueuedConnection);
  // Runs straight away up to its first suspension, so an order that is already paid can end the
  // dialog before start() returns. QrWaitHost::show() checks for that.
  poll(QPointer<QrWaitDialog>(this));
  emit changed();
}

void QrWaitDialog::showOnDisplay()
{
  // An expired code is sent as no code, so the customer is not left with one that can no longer be
  // used. A link without a known expiry counts as valid.
  const std::optional<QString> shown = link_ && !expired() ? link_ : std::nullopt;
  ports_.customerDisplay().setQr(shown, total_, request_.orderId);
}

QString QrWaitDialog::pair(const char* key, const QStringList& args) const
{
  return translateOnScreen(ports_.arabicUi(), QString::fromLatin1(key), args);
}

// ---- The token ----

void QrWaitDialog::newCode() { loadToken(QPointer<QrWaitDialog>(this), true); }
QCoro::Task<void> QrWaitDialog::loadTokenNow(bool forced) { co_await loadToken(QPointer<QrWaitDialog>(this), forced); }

// Asks for a token and applies the answer. Failures become a PayTokenError, so callers have no
// exception to handle from the request. Nothing is asked once the order is paid or the dialog has
// ended.
QCoro::Task<void> QrWaitDialog::loadToken(QPointer<QrWaitDialog> self, bool forced)
{
  if (!self || self->finished_ || self->paid_ || self->closed_) co_return;
  // Numbers the requests so that a late answer can be told apart. If request 1 is running and «New
  // code» starts request 2, answer 1 finds 1 != 2 and is dropped, leaving loading_ set for request
  // 2.
  const int number = ++self->tokenRequest_;
  self->loading_ = true;
  self->error_.reset();
  emit self->changed();
  const QString orderId = self->request_.orderId;
  QrWaitPorts& ports = self->ports_;
  PayTokenAnswer answer = PayTokenError::unknown();
  try {
    if (!ports.online()) {
      answer = PayTokenError::offline();
    } else {
      QCoro::Task<HttpResult> request = ports.fetchPayToken(orderId, forced);
      // An empty result means the 10 s ran out, which is reported as a timeout and not as an
      // unknown error.
      const std::optional<HttpResult> result = co_await withTimeout(std::move(request), kQrTokenTimeoutMs);
      if (!self) co_return;
      if (!result) answer = PayTokenError::timeout();
      else answer = readPayTokenAnswer(*result, orderId, Clock::now(), ports.customerDisplay());
    }
  } catch (...) {
    reportCaught(u"asking for a QR pay token");
    answer = PayTokenError::unknown();
  }
  // Only the latest request's answer counts.
  if (!self || self->closed_ || self->finished_ || number != self->tokenRequest_) co_return;
  // Not shown as an error: the order is read instead, and that reading decides whether it is paid.
  // The spinner is cleared first because poll() does not touch loading_.
  if (qrAlreadyPaid(answer)) {
    self->loading_ = false;
    emit self->changed();
    co_await poll(self);
    co_return;
  }
  self->loading_ = false;
  if (const auto* token = std::get_if<PayToken>(&answer)) {
    self->link_ = token->link;
    self->expiry_ = token->expiry;
    // A missing, zero or negative amount leaves the shown total as it was.
    if (token->amount && *token->amount > Decimal()) self->total_ = *token->amount;
    self->expiryRefreshTried_ = false;
    self->error_.reset();
  } else {
    const PayTokenError& e = std::get<PayTokenError>(answer);
    self->error_ = e;
    // Some errors make the present code unusable and remove it together with its expiry. After the
    // others the old code stays visible beside the error.
    if (e.dropsCode) {
      self->link_.reset();
      self->expiry_.reset();
    }
  }
  emit self->changed();
  // Comes after the state is updated, since it reads link_, expiry_ and total_.
  self->showOnDisplay();
}

// ---- Expiry ----

std::optional<qint64> QrWaitDialog::remainingMs() const
{
  if (!expiry_) return std::nullopt;
  // Clamped so that an expiry 5 s in the past gives 0 and not -5000; expired() relies on exactly
  // 0.
  return std::max<qint64>(0, Clock::now().msecsTo(*expiry_));
}

bool QrWaitDialog::expired() const
{
  const std::optional<qint64> left = remainingMs();
  return left && *left == 0;
}

void QrWaitDialog::onTick()
{
  if (closed_ || finished_ || paid_) return;
  // Waits while a request is running, as its answer may already bring a new code. If the automatic
  // refresh fails, later ticks do not repeat it and the cashier has to tap «New code».
  if (expired() && !loading_ && !expiryRefreshTried_) {
    // One automatic refresh per code: only a new token re-arms it.
    expiryRefreshTried_ = true;
    // Takes the old code off the customer's display before the new one is asked for.
    ports_.customerDisplay().setQr(std::nullopt, total_, request_.orderId);
    loadToken(QPointer<QrWaitDialog>(this), true);
  }
  // The countdown text depends on the clock, so it needs a signal each second even though no field
  // changed.
  if (expiry_) emit changed();
}

// ---- Payment ----

void QrWaitDialog::onOrderEvent(const OrderChangedEvent& event)
{
  if (event.orderId.trimmed() != request_.orderId.trimmed()) return;
  if (event.paymentStatus.trimmed().toLower() != u"paid") return;
  // The event only says where to look: the order read decides.
  poll(QPointer<QrWaitDialog>(this));
}

QCoro::Task<void> QrWaitDialog::pollNow() { co_await poll(QPointer<QrWaitDialog>(this)); }

QCoro::Task<void> QrWaitDialog::poll(QPointer<QrWaitDialog> self)
{
  // switching_ blocks polls too: a payment seen while the split sheet is open must not close the
  // dialog beneath it. runSwitch() polls again once the sheet is gone.
  if (!self || self->paid_ || self->finished_ || self->switching_ || self->closed_) co_return;
  const QString orderId = self->request_.orderId;
  std::optional<nlohmann::ordered_json> order;
  try {
    order = co_await self->ports_.readOrder(orderId);
  } catch (...) {
    // The next poll comes 3 s later.
    co_return;
  }
  if (!self || !order) co_return;
  const QrOrderReading reading = QrOrderReading::fromJson(*order);
  // Checked before the flags below because markPaid() makes the same checks itself.
  if (reading.paid()) {
    co_await markPaid(self, reading);
    co_return;
  }
  if (self->closed_ || self->finished_ || self->paid_ || self->switching_) co_return;
  // With 100.00 shown, a reading of 100.005 differs by 0.005 and is ignored, while 100.01 differs
  // by 0.01 and fetches a new code.
  if (reading.total && *reading.total > Decimal() && (*reading.total - self->total_).abs() > qrDriftLimit()) {
    // The code must carry the new amount; a token request still running
    // for the old one is dropped when its answer comes.
    self->total_ = *reading.total;
    emit self->changed();
    co_await loadToken(self, true);
  }
}

QCoro::Task<void> QrWaitDialog::markPaid(QPointer<QrWaitDialog> self, QrOrderReading order)
{
  if (!self || self->paid_ || self->finished_ || self->switching_ || self->closed_) co_return;
  // Set before the next await, so a poll or event arriving in the meantime stops at its guard and
  // the payment is handled once.
  self->paid_ = true;
  emit self->changed();
  if (!order.hasPaymentMethod()) {
    try {
      QCoro::Task<std::optional<nlohmann::ordered_json>> read = self->ports_.readOrder(self->request_.orderId);
      const auto again = co_await withTimeout(std::move(read), kQrPaidReadTimeoutMs);
      if (!self) co_return;
      // The outer optional is empty on timeout, the inner one when no order was read. In both
      // cases the first reading is kept.
      if (again && *again) order = QrOrderReading::fromJson(**again);
    } catch (...) {
      // The paid reading stands; only its label may be missing.
    }
  }
  // The dialog may have been ended during the second read, and an outcome already given is not
  // replaced.
  if (!self || self->closed_ || self->finished_) co_return;
  self->paidLabel_ = qr_pay::paidLabel(order, self->ports_.arabicUi(), self->request_.currencyCode);
  if (order.total && *order.total > Decimal()) self->total_ = *order.total;
  self->finish(QrWaitOutcome::paid);
}

// ---- Other tenders and the end ----

void QrWaitDialog::switchTender() { runSwitch(QPointer<QrWaitDialog>(this)); }
QCoro::Task<void> QrWaitDialog::switchTenderNow() { co_await runSwitch(QPointer<QrWaitDialog>(this)); }

QCoro::Task<void> QrWaitDialog::runSwitch(QPointer<QrWaitDialog> self)
{
  if (!self || self->switching_ || self->finished_ || self->paid_ || self->closed_) co_return;
  self->switching_ = true;
  emit self->changed();
  SplitTenderRequest request;
  request.orderId = self->request_.orderId;
  request.initialMethod = QStringLiteral("cash");
  // Passes the amount now shown, which may differ from the one in the original request.
  request.orderTotalOverride = self->total_;
  request.afterPay = false;
  SplitTenderResult result;
  try {
    SplitTenderOpener& split = self->split_;
    result = co_await split.show(std::move(request));
  } catch (...) {
    reportCaught(u"the split tender sheet of a QR wait");
    result = SplitTenderResult{};
  }
  if (!self || self->closed_) co_return;
  self->switching_ = false;
  emit self->changed();
  if (result.settled) {
    // Kept in members because finish() builds the result from them.
    self->hasCash_ = result.hasCash;
    self->change_ = result.change;
    self->tenders_ = result.tenders;
    self->finish(QrWaitOutcome::otherTender);
    co_return;
  }
  // A payment that arrived while the sheet was open.
  co_await poll(self);
}

void QrWaitDialog::leaveUnpaid() { finish(QrWaitOutcome::leftUnpaid); }

// The first outcome wins and later calls return at once. result_ has to be filled before close(),
// whose finished() signal makes the host read it.
void QrWaitDialog::finish(QrWaitOutcome outcome)
{
  if (finished_ || closed_) return;
  finished_ = true;
  stopFeeds();
  QrWaitResult r;
  r.outcome = outcome;
  // Change, cash and tenders belong to a split settlement, so the other outcomes leave them at
  // their defaults.
  if (outcome == QrWaitOutcome::otherTender) {
    r.change = change_;
    r.hasCash = hasCash_;
    r.tenders = tenders_;
  }
  r.paidLabel = paidLabel_;
  r.total = total_;
  result_ = std::move(r);
  close();
}

// Can run more than once per dialog: finish() calls it, and close() does so again.
void QrWaitDialog::stopFeeds()
{
  poll_.stop();
  slow_.stop();
  tick_.stop();
  QObject::disconnect(events_);
}

void QrWaitDialog::close()
{
  if (closed_) return;
  // Set before any signal goes out, so that listeners and suspended coroutines already see a
  // closed dialog.
  closed_ = true;
  stopFeeds();
  ports_.customerDisplay().setQr(std::nullopt, total_, request_.orderId);
  emit changed();
  emit finished();
}

// ---- What the dialog shows ----

QString QrWaitDialog::title() const { return translate(QStringLiteral("QR / Mobile pay")); }
QString QrWaitDialog::amountText() const { return formatAmountByCode(total_.toDouble(), request_.currencyCode); }
QString QrWaitDialog::codeLabel() const { return pair("qrPay.codeLabel"); }

QString QrWaitDialog::expiryText() const
{
  if (!expiryShown()) return QString();
  if (expired()) return pair(loading_ ? "qrPay.expiredLoading" : "qrPay.expired");
  // Integer division drops the started second: 89,500 ms left is formatted from 89 s.
  return pair("qrPay.expiresIn", {qr_pay::mmss(remainingMs().value_or(0) / 1000)});
}

bool QrWaitDialog::expiryWarning() const
{
  const std::optional<qint64> left = remainingMs();
  // Compares whole seconds, so the warning begins at 60,999 ms left, not at 61,000. It stays on
  // after expiry, when 0 is left.
  return left && *left / 1000 <= 60;
}

QString QrWaitDialog::errorText() const { return error_ ? error_->message(ports_.arabicUi()) : QString(); }
QString QrWaitDialog::newCodeLabel() const { return pair("qrPay.newCode"); }
QString QrWaitDialog::statusText() const
{
  return paid_ ? pair("qrPay.paid") : translate(QStringLiteral("posOrders.qrWaiting"));
}
QString QrWaitDialog::slowText() const { return translate(QStringLiteral("posOrders.qrSlow")); }
QString QrWaitDialog::switchLabel() const { return translate(QStringLiteral("posOrders.qrSwitchTender")); }
QString QrWaitDialog::leaveLabel() const { return translate(QStringLiteral("posOrders.qrLeaveUnpaid")); }

// ---- The host ----

QrWaitHost::QrWaitHost(std::shared_ptr<QrWaitPorts> ports, SplitTenderOpener& split, RealtimeService& realtime,
                       QObject* parent)
    : QObject(parent), ports_(std::move(ports)), split_(split), realtime_(&realtime)
{
}

// Deletes the shown dialog while the host's members still exist. Left to QObject's child cleanup,
// it would go after ports_ had been released, although its destructor still uses the ports.
QrWaitHost::~QrWaitHost() { delete current_.data(); }

QCoro::Task<std::optional<QrWaitResult>> QrWaitHost::show(QrWaitRequest request)
{
  // One wait at a time: a second one while one is shown ends without outcome.
  if (current_ || !realtime_) co_return std::nullopt;
  const QPointer<QrWaitHost> self(this);
  // A copy held by the coroutine keeps the ports alive for the dialog even if the host goes away
  // during the wait.
  const std::shared_ptr<QrWaitPorts> ports = ports_;
  QPointer<QrWaitDialog> dialog = new QrWaitDialog(std::move(request), *ports, split_, *realtime_, this);
  // Keeps the QML engine from taking over the object's lifetime; it is deleted from C++.
  QQmlEngine::setObjectOwnership(dialog, QQmlEngine::CppOwnership);
  // Set up before start(), which may already emit finished().
  const std::unique_ptr<AsyncNotifier> notifier = notifierForEndOf(dialog.data(), &QrWaitDialog::finished);
  AsyncNotifier* fired = notifier.get();
  current_ = dialog;
  emit currentChanged();
  dialog->start();
  // A wait that ended inside its start has fired already.
  if (dialog && !dialog->isClosed()) co_await qCoro(fired, &AsyncNotifier::fired);
  // Copied before the dialog is deleted. A dialog destroyed without an outcome gives none.
  std::optional<QrWaitResult> result = dialog ? dialog->result() : std::nullopt;
  if (!self) co_return result;
  if (current_ == dialog) {
    current_ = nullptr;
    emit currentChanged();
  }
  // Deletion is deferred because this code may have been resumed from within one of the dialog's
  // own signals.
  if (dialog) dialog->deleteLater();
  co_return result;
}

}  // namespace vel
