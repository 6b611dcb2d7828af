/*
 * Runs one split payment as a coroutine: show() makes a model for the sheet, waits for its
 * finished signal and returns the result, passing a settled sale on to the completion step. The
 * model works the checkout through cubit_, and each state change arrives in onState(), which
 * rebuilds the rows and decides whether the sheet ends. Two flags keep two moments apart: closed_
 * takes the sheet off the screen, finished_ lets show() go on with the result. After a settle
 * without an answer the sheet is closed but not finished until the order has been read back.
 */
#include "features/checkout/presentation/split_tender_sheet.h"

#include <QtQml/QQmlEngine>

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>

#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/checkout/domain/payment_completion.h"
#include "features/checkout/presentation/checkout_factory.h"

namespace vel {

namespace {

QString splitSheetMoney(const Decimal& amount, const QString& code, bool arabic)
{
  const int places = MinorUnits::exponentFor(code);
  const QString unit = currencyLabel(code, arabic);
  const QString digits = amount.roundHalfAwayFromZero(places).toFixed(places);
  return unit.isEmpty() ? digits : digits + QLatin1Char(' ') + unit;
}

QString splitSheetCouldNotRemove(bool arabic)
{
  return arabic ? QStringLiteral("مقدرناش نشيل الدفعة — جرّب تاني.") : QStringLiteral("Could not remove the tender — try again.");
}

// The approved removal of a charged card: reversed on the terminal, then
// removed with the approver's PIN.
QCoro::Task<std::optional<QString>> splitSheetReverseCard(QPointer<CheckoutCubit> cubit, QString tenderId, bool arabic,
                                                          QString approverId, QString pin)
{
  if (!cubit) co_return splitSheetCouldNotRemove(arabic);
  const std::optional<QString> pinArg = pin;
  const std::optional<QString> approverArg = approverId;
  const TenderRemoval r = co_await cubit->removeTender(tenderId, true, pinArg, approverArg);
  // No value means the removal went through; a text is the reason it did not.
  if (r == TenderRemoval::removed) co_return std::nullopt;
  // The checkout is tested again since it may have gone during the wait. A blank error falls
  // through to the fixed text.
  if (cubit && cubit->lastRemovalError() && !cubit->lastRemovalError()->trimmed().isEmpty())
    co_return *cubit->lastRemovalError();
  co_return splitSheetCouldNotRemove(arabic);
}

}  // namespace

// The holder's news after a close without an answer, for the sheet that
// may be gone by then.
class SplitTenderSheetModel::CloseListener final : public CheckoutCloseListener {
 public:
  void resolvedAfterClose(CheckoutClosedUnknown closed) override
  {
    if (sheet) sheet->resolvedAfterClose(std::move(closed));
  }
  QPointer<SplitTenderSheetModel> sheet;
};

SplitTenderSheetModel::SplitTenderSheetModel(SplitTenderRequest request, SplitTenderPorts& ports,
                                             CheckoutFactory& factory, QObject* parent)
    : QObject(parent),
      request_(std::move(request)),
      ports_(ports),
      tenders_(std::make_unique<TenderListModel>()),
      methods_(std::make_unique<TenderMethodListModel>()),
      banknotes_(std::make_unique<BanknoteListModel>()),
      totals_(std::make_unique<TotalsRowListModel>())
{
  // Shared rather than owned by the sheet, so the listener can still be called after the sheet is
  // destroyed; its guarded pointer then makes the call do nothing.
  auto listener = std::make_shared<CloseListener>();
  listener->sheet = this;
  cubit_ = factory.open(request_.orderId, request_.orderTotalOverride, request_.initialMethod, listener,
                        request_.paidTenderIds);
  connect(cubit_.data(), &CubitBase::stateChanged, this, &SplitTenderSheetModel::onState);
  // A holder gone under a shown sheet (its factory went) ends the sheet; one
  // closed while its settle had no answer goes at once, and the sheet waits
  // for the order read back.
  connect(cubit_.data(), &QObject::destroyed, this, [this] {
    // Without the closed_ test, a checkout destroyed after an unanswered settle would report "not
    // settled" before resolvedAfterClose() brings the real result.
    if (!finished_ && !closed_) finishWith(false);
  });
  bool arabic = false;
  QString code;
  try {
    arabic = ports_.isArabic();
    code = ports_.currencyCode();
    methods_->replace(tenderMethodRows(ports_.instapayActive(), arabic));
  } catch (...) {
    reportCaught(u"split sheet: the till's methods and currency");
    // Falls back to the methods without InstaPay. What was read before the failure is kept: if
    // instapayActive() is the call that throws, the language and currency are already set.
    methods_->replace(tenderMethodRows(false, arabic));
  }
  banknotes_->replace(banknoteRows(code, arabic));
  refresh();
}

SplitTenderSheetModel::~SplitTenderSheetModel()
{
  // A sheet torn down with its host still closes its holder (posted but
  // unsettled tenders come off the order).
  if (cubit_ && !cubit_->isClosed() && cubit_->canDismiss()) cubit_->closeCheckout();
}

QString SplitTenderSheetModel::title() const { return translate(QStringLiteral("Split payment")); }

// Shows what has been tendered so far, not what is due: 150 paid towards 200 puts 150 on the
// button.
QString SplitTenderSheetModel::confirmLabel() const
{
  const Decimal paid = cubit_ ? cubit_->totalPaid() : Decimal(0);
  return translate(QStringLiteral("Confirm")) + QStringLiteral(" · ") + splitSheetMoney(paid, ports_.currencyCode(), ports_.isArabic());
}

// False while a submit is running, which keeps a second press from settling twice.
bool SplitTenderSheetModel::canConfirm() const { return cubit_ && !cubit_->isSubmitting() && cubit_->canConfirm(); }
bool SplitTenderSheetModel::submitting() const { return cubit_ && cubit_->isSubmitting(); }
bool SplitTenderSheetModel::showQuickCash() const { return cubit_ && cubit_->showCashShortcuts(); }
// With no checkout left there is nothing to protect, so the sheet may be closed.
bool SplitTenderSheetModel::canDismiss() const { return !cubit_ || cubit_->canDismiss(); }

// Rebuilds the tenders and totals from the checkout each time rather than patching them, so the
// rows cannot drift from its state. A failing port leaves the defaults in place and the rows are
// still built.
void SplitTenderSheetModel::refresh()
{
  if (!cubit_) return;
  bool arabic = false;
  QString code;
  try {
    arabic = ports_.isArabic();
    code = ports_.currencyCode();
  } catch (...) {
    reportCaught(u"split sheet: the language and currency");
  }
  tenders_->replace(tenderChipRows(cubit_->tenders(), arabic));

  std::vector<TotalsRow> rows;
  // The cart's lines explain a total that comes from the cart. When the request overrides the
  // total they are left out together with the divider, and the list starts at Grand Total.
  if (!request_.orderTotalOverride) {
    try {
      rows = ports_.cartBreakdown();
    } catch (...) {
      reportCaught(u"split sheet: the cart breakdown");
    }
    TotalsRow divider;
    divider.key = QStringLiteral("divider");
    divider.divider = true;
    rows.push_back(divider);
  }
  const auto row = [&](const char* key, const char* label, const Decimal& value, QString tone, bool bold, int size) {
    TotalsRow r;
    r.key = QString::fromLatin1(key);
    r.label = translate(QString::fromLatin1(label));
    r.value = splitSheetMoney(value, code, arabic);
    r.tone = std::move(tone);
    r.bold = bold;
    r.size = size;
    rows.push_back(std::move(r));
  };
  row("grandTotal", "Grand Total", cubit_->orderTotal(), QString(), true, 18);
  const Decimal remaining = cubit_->remaining();
  row("amountDue", "Amount Due", remaining,
      remaining > Decimal(0) ? QStringLiteral("accent") : QStringLiteral("green"), true, 14);
  // The rows grow with the payment. For a total of 100, nothing paid gives Grand Total and Amount
  // Due; 70 paid adds Paid Amount; 120 paid, with a change of 20, adds Change as well.
  if (cubit_->totalPaid() > Decimal(0)) {
    row("paidAmount", "Paid Amount", cubit_->totalPaid(), QStringLiteral("green"), false, 14);
    if (cubit_->change() > Decimal(0)) row("change", "Change", cubit_->change(), QStringLiteral("green"), true, 14);
  }
  totals_->replace(std::move(rows));
  emit changed();
}

void SplitTenderSheetModel::onState()
{
  if (!cubit_) return;
  const CheckoutCubitState& s = cubit_->state();
  refresh();
  switch (s.kind) {
    case CheckoutCubitState::Kind::submitSuccess: {
      // What was paid is what the order counts.
      result_.tenders = cubit_->countedTenders();
      // Taken from the counted tenders, so a cash tender the order does not count leaves this
      // false.
      result_.hasCash = std::any_of(result_.tenders.begin(), result_.tenders.end(),
                                    [](const TenderModel& t) { return t.method == TenderMethod::cash; });
      result_.change = cubit_->change();
      if (!cubit_->offOrder().empty()) {
        // The order is paid, but a tender it does not count is still on it
        // (a card charged on the terminal): the sheet stays with its chip
        // until the cashier has removed it, or leaves it to the back office.
        awaitingRemoval_ = true;
        emit notice(offOrderMessage());
        break;
      }
      finishWith(true);
      break;
    }
    case CheckoutCubitState::Kind::tenderRemoved:
      // Matters after the order is paid; a removal made while still paying has just had its rows
      // rebuilt above. If two uncounted tenders remain, removing the first keeps the sheet open
      // for the second.
      if (awaitingRemoval_ && cubit_->offOrder().empty()) finishWith(true);
      break;
    case CheckoutCubitState::Kind::submitError:
    case CheckoutCubitState::Kind::settleUnknown:
      // The sheet stays open after either state, and an empty message shows nothing.
      if (!s.message.isEmpty()) emit notice(s.message);
      break;
    default: break;
  }
}

void SplitTenderSheetModel::addMethod(const QString& method)
{
  if (cubit_ && !cubit_->isSubmitting()) cubit_->addTenderByWire(method);
}

void SplitTenderSheetModel::addBanknote(const QString& amount)
{
  if (cubit_) cubit_->addQuickCash(amount);
}

void SplitTenderSheetModel::exactAmount()
{
  if (cubit_) cubit_->setExactCash();
}

void SplitTenderSheetModel::confirm()
{
  // Also covers a checkout that is gone, so the next line can use cubit_ without a test of its
  // own.
  if (!canConfirm()) return;
  cubit_->submitAndSettle(request_.orderId);
}

// The task is dropped on purpose: a QCoro task starts at once and runs on without its handle.
void SplitTenderSheetModel::removeTender(const QString& tenderId) { removeTenderFlow(tenderId); }

QCoro::Task<void> SplitTenderSheetModel::removeTenderFlow(QString tenderId)
{
  // Copies for the coroutine's frame: the sheet or the checkout may be destroyed during either
  // wait, and both are tested before they are used again.
  const QPointer<SplitTenderSheetModel> self(this);
  const QPointer<CheckoutCubit> cubit = cubit_;
  if (!cubit) co_return;
  const TenderRemoval removal = co_await cubit->removeTender(tenderId);
  // Just a card already charged goes on to the approval; any other outcome ends here.
  if (!self || !cubit || removal != TenderRemoval::cardCaptured || closed_) co_return;
  const auto& list = cubit->tenders();
  // The tender may have left the list during the wait, and then no manager needs to be asked.
  if (std::none_of(list.begin(), list.end(), [&](const TenderModel& t) { return t.id == tenderId; })) co_return;
  const bool arabic = ports_.isArabic();
  const QString title = arabic ? QStringLiteral("الكارت اتخصم — لازم إلغاء من الماكينة")
                               : QStringLiteral("Card already charged — reverse it on the terminal");
  QString message = cubit->lastRemovalError().value_or(QString()).trimmed();
  if (message.isEmpty())
    message = arabic ? QStringLiteral("اعمل إلغاء للعملية على الماكينة الأول، وبعدين أكّد برقم المدير.")
                     : QStringLiteral("Reverse the payment on the terminal first, then confirm with a manager PIN.");
  // Captures the checkout, the id and the language by value but not this, so it works even if the
  // sheet closes during the approval. The lambda is not itself a coroutine: it hands its values to
  // splitSheetReverseCard(), whose frame keeps its own copies.
  SplitTenderPorts::ReversalVerifier verify = [cubit, tenderId, arabic](QString approverId, QString pin) {
    return splitSheetReverseCard(cubit, tenderId, arabic, std::move(approverId), std::move(pin));
  };
  const QString permission = QStringLiteral("order_refund");
  const bool approved = co_await ports_.approve(permission, title, message, verify);
  // Nothing to do with the answer, since the removal itself happens inside verify. No member is
  // touched from here on, as the sheet may be gone.
  Q_UNUSED(approved);
}

QString SplitTenderSheetModel::offOrderMessage() const
{
  bool arabic = false;
  try {
    arabic = ports_.isArabic();
  } catch (...) {
    reportCaught(u"split sheet: the language");
  }
  const bool card = cubit_ && !cubit_->reversalsNeeded().empty();
  if (card) {
    // The back end's own words first, as for a refused settle.
    const QString told = cubit_->lastRemovalError().value_or(QString()).trimmed();
    if (!told.isEmpty()) return told;
    return arabic ? QStringLiteral("فيه دفعة كارت اتخصمت على الماكينة ومش في الحساب ده. اعمل لها إلغاء على الماكينة واحذفها برقم المدير الأول.")
                  : QStringLiteral("A card already charged on the terminal is not in this bill. Reverse it on the terminal and remove it with a manager PIN first.");
  }
  return splitSheetCouldNotRemove(arabic);
}

// Returns whether the sheet may go. False means canDismiss() refused and the sheet has to stay.
// The paid case is tested first, so a tender left on a paid order cannot hold the sheet open.
bool SplitTenderSheetModel::dismiss()
{
  if (closed_) return true;
  if (awaitingRemoval_) {
    // Paid: what is left on the order is the back office's to see.
    finishWith(true);
    return true;
  }
  if (!cubit_) {
    finishWith(false);
    return true;
  }
  if (!cubit_->canDismiss()) return false;
  if (cubit_->settleUnknown()) {
    // The order read back decides the result; the sheet goes at once.
    cubit_->closeCheckout();
    // Hides without finishing, so show() keeps waiting until resolvedAfterClose() delivers the
    // outcome.
    hide();
    return true;
  }
  // Closed here because finishWith() closes the checkout itself just for a settled sale.
  cubit_->closeCheckout();
  finishWith(false);
  return true;
}

void SplitTenderSheetModel::resolvedAfterClose(CheckoutClosedUnknown closed)
{
  if (finished_) return;
  // Kept apart from settled, so a caller can tell "not paid" from "not known". The tenders and
  // change are taken over when the order was paid.
  result_.outcomeUnknown = closed.unknown;
  if (closed.paid) {
    result_.hasCash = closed.hasCash;
    result_.change = closed.change;
    result_.tenders = std::move(closed.tenders);
  }
  finishWith(closed.paid);
}

void SplitTenderSheetModel::hide()
{
  if (closed_) return;
  closed_ = true;
  // show() listens for this signal to clear its current sheet.
  emit changed();
}

void SplitTenderSheetModel::finishWith(bool settled)
{
  if (finished_) return;
  // Set before anything else, so that a call coming back in while the checkout closes returns at
  // the top. The result is complete before finished is emitted, because show() reads it then.
  finished_ = true;
  result_.settled = settled;
  if (settled && cubit_ && !cubit_->isClosed()) cubit_->closeCheckout();
  // Emits nothing if the sheet was already hidden, which is why changed follows again.
  hide();
  emit changed();
  emit finished();
}

SplitTenderSheet::SplitTenderSheet(std::shared_ptr<SplitTenderPorts> ports, CheckoutFactory& factory,
                                   std::shared_ptr<PaymentCompletion> completion, QObject* parent)
    : QObject(parent), ports_(std::move(ports)), factory_(factory), completion_(std::move(completion))
{
}

SplitTenderSheet::~SplitTenderSheet() = default;

QCoro::Task<SplitTenderResult> SplitTenderSheet::show(SplitTenderRequest request)
{
  // One sheet at a time: a second opening while one is shown settles nothing.
  if (current_) co_return SplitTenderResult{};
  // Everything needed after the waits is copied into the frame, because this object may be
  // destroyed in the meantime. The request is copied as well, since the original is moved into the
  // model.
  const QPointer<SplitTenderSheet> self(this);
  const std::shared_ptr<SplitTenderPorts> ports = ports_;
  const std::shared_ptr<PaymentCompletion> completion = completion_;
  const SplitTenderRequest asked = request;
  QPointer<SplitTenderSheetModel> model = new SplitTenderSheetModel(std::move(request), *ports, factory_, this);
  // Keeps the QML engine from collecting the model; its end is the deleteLater() below.
  QQmlEngine::setObjectOwnership(model, QQmlEngine::CppOwnership);
  const std::unique_ptr<AsyncNotifier> notifier = notifierForEndOf(model.data(), &SplitTenderSheetModel::finished);
  AsyncNotifier* fired = notifier.get();
  const QPointer<SplitTenderSheetModel> shown = model;
  connect(model.data(), &SplitTenderSheetModel::changed, this, [this, shown] {
    // Frees the place as soon as the sheet is hidden. After an unanswered settle a new sheet can
    // therefore open while this call still waits for its own result.
    if (shown && shown->isClosed() && current_ == shown) {
      current_ = nullptr;
      emit currentChanged();
    }
  });
  current_ = model;
  emit currentChanged();
  // A sheet that finished as it was made has nothing to wait for.
  if (model && !model->isFinished()) co_await qCoro(fired, &AsyncNotifier::fired);
  if (!self) co_return SplitTenderResult{};
  SplitTenderResult result = model ? model->result() : SplitTenderResult{};
  // By now current_ may be a later sheet, which must not be cleared.
  if (current_ == model) {
    current_ = nullptr;
    emit currentChanged();
  }
  // Deferred, because this coroutine may be running from inside the model's own finished signal.
  if (model) model->deleteLater();

  bool mounted = false;
  try {
    mounted = ports->contextMounted();
  } catch (...) {
    reportCaught(u"split sheet: whether its screen is still there");
  }
  // An unsettled sale, a request without afterPay or a screen that has gone skips the follow-up;
  // the caller gets the result either way.
  if (result.settled && asked.afterPay && mounted && completion) {
    AfterSettleRequest after;
    after.hasCash = result.hasCash;
    after.orderId = asked.orderId;
    after.orderNoHint = asked.orderNoHint;
    after.targetHint = asked.targetHint;
    after.tenders = result.tenders;
    after.change = result.change;
    after.total = PaymentCompletion::settledTotal(result.tenders, result.change, asked.orderTotalOverride);
    // Awaited, so show() returns after the follow-up is done.
    co_await completion->afterSettle(std::move(after));
  }
  co_return result;
}

}  // namespace vel
