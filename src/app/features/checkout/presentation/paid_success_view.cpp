/*
 * Shows the result of a paid sale and waits for the cashier to move on. PaidSuccessHost::show()
 * creates a PaidSuccessView, announces it and suspends until the view emits closed. The view ends
 * through newOrder(), by button or timer, which may also close the table, or through dismiss(),
 * which leaves the table alone. Both meet in finish(), which lets closed out once.
 */
#include "features/checkout/presentation/paid_success_view.h"

#include <QtCore/QStringList>
#include <QtQml/QQmlEngine>

#include <QCoroSignal>
#include <QCoroTask>

#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {

namespace {

// An action of the view runs guarded: a failing action must not take the
// view (or the till) down with it.
void paidSuccessRun(const std::function<void()>& action, const char16_t* what)
{
  if (!action) return;
  try {
    action();
  } catch (...) {
    reportCaught(what);
  }
}

}  // namespace

PaidSuccessView::PaidSuccessView(CacheHelper& prefs, PaidSuccessRequest request, QObject* parent)
    : QObject(parent), prefs_(prefs), request_(std::move(request))
{
  // The choice is the cashier's from the last sale; unset means on.
  if (request_.isDineInTable)
    closeTableOnDone_ = prefs_.getDataBool(QString::fromLatin1(kCloseTablePref)).value_or(true);
  if (request_.liveIds)
    connect(request_.liveIds.get(), &PaidSuccessLive::changed, this, &PaidSuccessView::changed);
  // With change to hand back the view stays until the cashier ends it; otherwise it returns by
  // itself.
  if (!hasChange()) {
    autoReturn_ = std::make_unique<ClockTimer>();
    autoReturn_->setSingleShot(true);
    connect(autoReturn_.get(), &ClockTimer::timeout, this, &PaidSuccessView::newOrder);
    autoReturn_->start(kAutoReturnMs);
  }
}

PaidSuccessView::~PaidSuccessView() = default;

bool PaidSuccessView::changeToHandBack(const std::optional<Decimal>& change)
{
  // Leftovers below half a cent do not count as change: 0.004 gives false, 0.005 gives true.
  static const Decimal tiny = Decimal::parse("0.004").value_or(Decimal(0));
  return change && *change > tiny;
}

QString PaidSuccessView::money(const Decimal& amount, const QString& currencyCode)
{
  // The label in the interface's language, as every text of the view.
  const QString label = currencyLabel(currencyCode, isArabicUi());
  // Rounded to the currency's own digits: 12.345 becomes 12.35 with two digits and stays 12.345
  // with three.
  const QString digits = amount.roundHalfAwayFromZero(MinorUnits::exponentFor(currencyCode))
                             .toFixed(MinorUnits::exponentFor(currencyCode));
  return label.isEmpty() ? digits : digits + QLatin1Char(' ') + label;
}

QString PaidSuccessView::summaryLine(const QString& orderNumber, const QString& methodLabel, const QString& amountText)
{
  QStringList parts;
  const QString number = orderNumber.trimmed();
  // A lone dash stands for no number and is left out. "57", "Cash" and "12.00" give "#57 · Cash ·
  // 12.00"; the amount is there in every case.
  if (!number.isEmpty() && number != QStringLiteral("—")) parts << QStringLiteral("#") + number;
  if (!methodLabel.trimmed().isEmpty()) parts << methodLabel.trimmed();
  parts << amountText;
  return parts.join(QStringLiteral(" · "));
}

QString PaidSuccessView::orderNumber() const
{
  if (request_.liveIds) {
    const QString live = request_.liveIds->orderNumber().trimmed();
    // The live number wins as soon as it is not blank; until then the one from the request is
    // shown.
    if (!live.isEmpty()) return live;
  }
  return request_.orderNumber.trimmed();
}

QString PaidSuccessView::title() const
{
  QString target = request_.target.trimmed();
  if (request_.liveIds && !request_.liveIds->target().trimmed().isEmpty()) target = request_.liveIds->target().trimmed();
  if (target.isEmpty()) return translate(QStringLiteral("sell.paid"));
  return translate(QStringLiteral("sell.paidTitle"), {target});
}

QString PaidSuccessView::summary() const
{
  const Decimal shown = request_.paidAmount.value_or(request_.total);
  return summaryLine(orderNumber(), request_.payMethodLabel, money(shown, request_.currencyCode));
}

QString PaidSuccessView::changeText() const
{
  return hasChange() ? money(*request_.change, request_.currencyCode) : QString();
}

bool PaidSuccessView::autoReturnRunning() const { return autoReturn_ && autoReturn_->isActive() && !done_; }

// Dropping the timer ends the automatic return for good, so any print or preview keeps the view
// open until the cashier closes it.
void PaidSuccessView::holdOpen()
{
  if (!autoReturn_) return;
  autoReturn_->stop();
  autoReturn_.reset();
  emit changed();
}

void PaidSuccessView::newOrder()
{
  if (done_ || closed_) return;
  // Set before the table is closed, so a second press or a late timeout cannot close it twice. If
  // that action throws, the view still finishes.
  done_ = true;
  if (autoReturn_) autoReturn_->stop();
  if (request_.isDineInTable && closeTableOnDone_) paidSuccessRun(request_.closeTable, u"paid success: closing the table");
  emit changed();
  finish();
}

void PaidSuccessView::dismiss()
{
  if (closed_) return;
  if (autoReturn_) autoReturn_->stop();
  finish();
}

void PaidSuccessView::finish()
{
  if (closed_) return;
  // Set before the signals, so a handler that calls dismiss() or newOrder() gets nothing more.
  closed_ = true;
  emit changed();
  emit closed();
}

void PaidSuccessView::reprint()
{
  holdOpen();
  paidSuccessRun(request_.reprint, u"paid success: the receipt print");
}

void PaidSuccessView::preview()
{
  holdOpen();
  paidSuccessRun(request_.preview, u"paid success: the receipt preview");
}

void PaidSuccessView::whatsapp()
{
  holdOpen();
  paidSuccessRun(request_.whatsapp, u"paid success: the WhatsApp receipt");
}

void PaidSuccessView::printKitchen()
{
  holdOpen();
  paidSuccessRun(request_.printKitchen, u"paid success: the kitchen ticket");
}

void PaidSuccessView::setCloseTable(bool on)
{
  const bool changedValue = on != closeTableOnDone_;
  closeTableOnDone_ = on;
  // Stored even when unchanged, so a default that was never saved becomes a real choice.
  prefs_.putBool(QString::fromLatin1(kCloseTablePref), on);
  if (changedValue) emit changed();
}

PaidSuccessHost::PaidSuccessHost(CacheHelper& prefs, QObject* parent) : QObject(parent), prefs_(prefs) {}

PaidSuccessHost::~PaidSuccessHost()
{
  // Emits closed, on which a show() still waiting for this view depends.
  if (current_) current_->dismiss();
}

QCoro::Task<void> PaidSuccessHost::show(PaidSuccessRequest request)
{
  if (current_) current_->dismiss();
  // Copied out because the request is moved into the view before opened needs them.
  const QString currencyCode = request.currencyCode;
  const Decimal total = request.total;
  QPointer<PaidSuccessView> view = new PaidSuccessView(prefs_, std::move(request), this);
  QQmlEngine::setObjectOwnership(view, QQmlEngine::CppOwnership);
  const std::unique_ptr<AsyncNotifier> notifier = notifierForEndOf(view.data(), &PaidSuccessView::closed);
  AsyncNotifier* fired = notifier.get();
  current_ = view;
  emit currentChanged();
  emit opened(currencyCode, total);
  const QPointer<PaidSuccessHost> self(this);
  co_await qCoro(fired, &AsyncNotifier::fired);
  // The host may be destroyed during the wait; its members must not be touched then.
  if (!self) co_return;
  // A later show() may have put its own view here already, and that one must stay current.
  if (current_ == view) {
    current_ = nullptr;
    emit currentChanged();
  }
  if (view) view->deleteLater();
}

}  // namespace vel
