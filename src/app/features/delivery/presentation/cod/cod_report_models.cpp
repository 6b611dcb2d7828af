/*
 * Turns the cash and profit report holders into values a view can bind to, and runs the hand-in
 * dialog. ReportPageModel waits until it has a till and its construction is complete, then calls
 * started() once, where each page makes its cubit, connects it and loads. From then on each cubit
 * state leads to follow(), which rebuilds the row views and emits changed(), upon which phase,
 * message and totals are read again. A hand-in goes through showHandIn(), which opens a
 * RecordHandInDialog over a CodHandInCubit and waits for it to finish; a recorded one makes the
 * page load again.
 */
#include "features/delivery/presentation/cod/cod_report_models.h"

#include <QCoroSignal>
#include <QCoroTask>

#include <algorithm>

#include "core/async/async_notifier.h"
#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/delivery/presentation/widgets/delivery_kit.h"
#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

QString codDriverTitle(const DriverRef& driver)
{
  const QString name = driver.name.value_or(QString());
  // A name that is missing or empty gives way to the id, so driver 12 without a name reads "#12".
  return name.isEmpty() ? u'#' + QString::number(driver.id) : name;
}

// The dash stands for a missing text; a text that is present but empty stays empty.
QString codDash(const std::optional<QString>& text) { return text ? *text : QStringLiteral("—"); }

QString codRangeText(const std::optional<QString>& from, const std::optional<QString>& to)
{
  // The start alone decides: without it the general label is shown, even if an end is set.
  if (!from) return translate(QStringLiteral("delivery.dateRange"));
  // The dates run left to right in Arabic too.
  return QChar(0x2066) + *from + QStringLiteral(" → ") + to.value_or(QString()) + QChar(0x2069);
}

QDate codPickerDay(const std::optional<QString>& text, const QDate& otherwise)
{
  const std::optional<QDateTime> at = parseApiDate(text);
  // A missing date, or one that does not parse, opens the picker on the fallback day.
  return at ? at->date() : otherwise;
}

// startOfDay() gives the first moment that exists on that day, which matters where a clock change
// skips midnight.
QString codYmd(const QDate& day) { return BookingUi::ymd(day.startOfDay()); }

}  // namespace

// ---- the record hand-in dialog ----

RecordHandInDialog::RecordHandInDialog(CodHandInCubit& holder, DriverRef driver, qint64 outstanding, QString currency,
                                       std::optional<QString> businessDate, QObject* parent)
    : QObject(parent),
      holder_(&holder),
      driver_(std::move(driver)),
      outstanding_(outstanding),
      currency_(std::move(currency)),
      businessDate_(std::move(businessDate))
{
  // An unconfirmed attempt is offered again with its own amount, note and business date. Sending
  // it unchanged lets the holder match it to the pending request and reuse its key.
  if (const std::optional<PendingHandIn> pending = holder.state().pendingFor(driver_.id)) {
    amount_ = MinorUnits::toInputText(pending->request.amount, currency_);
    note_ = pending->request.note.value_or(QString());
    if (pending->request.businessDate) businessDate_ = pending->request.businessDate;
  } else {
    // Without a pending attempt the whole outstanding sum is proposed.
    amount_ = MinorUnits::toInputText(outstanding_, currency_);
  }
  // error(), retryNotice() and submitting() are worked out from the holder's state, so each new
  // state of it is passed on as a change of the dialog.
  connect(&holder, &CubitBase::stateChanged, this, &RecordHandInDialog::changed);
}

QString RecordHandInDialog::driverTitle() const { return codDriverTitle(driver_); }

QString RecordHandInDialog::currencyLabel() const { return vel::currencyLabel(currency_); }

void RecordHandInDialog::setAmount(const QString& text)
{
  // The raw text is kept while typing and parsed in confirm(). Ignoring an equal text stops a
  // two-way bound field from signalling in circles.
  if (amount_ == text) return;
  amount_ = text;
  emit changed();
}

void RecordHandInDialog::setNote(const QString& text)
{
  // The text is cut to the limit before the comparison, so what is stored and later sent stays
  // within kNoteMaxLength.
  const QString kept = text.left(kNoteMaxLength);
  if (note_ == kept) return;
  note_ = kept;
  emit changed();
}

QString RecordHandInDialog::error() const
{
  // An input error found here wins over the holder's. The holder serves several drivers, so its
  // failure is shown just when this driver has a pending attempt.
  if (error_) return translate(*error_);
  if (!holder_) return {};
  const CodHandInState& s = holder_->state();
  if (s.status == HandInStatus::failure && s.pendingFor(driver_.id)) return s.errorMessage.value_or(QString());
  return {};
}

bool RecordHandInDialog::retryNotice() const
{
  if (!holder_) return false;
  const std::optional<PendingHandIn> pending = holder_->state().pendingFor(driver_.id);
  // Sending stores the attempt again with uncertain false, so the notice goes away during a retry
  // and returns if that one ends unclear too.
  return pending && pending->uncertain;
}

bool RecordHandInDialog::submitting() const
{
  // The holder runs one submission for all drivers, so this is also true while another driver's
  // hand-in is being sent.
  return holder_ && holder_->state().status == HandInStatus::submitting;
}

void RecordHandInDialog::confirm()
{
  if (done_ || !holder_ || submitting()) return;
  const std::optional<qint64> amount = MinorUnits::tryParse(amount_, currency_);
  // The smallest amount accepted is 1 minor unit; text that does not parse and 0 give the same
  // error.
  if (!amount || *amount < 1) {
    error_ = QStringLiteral("delivery.cod.invalidAmount");
    emit changed();
    return;
  }
  // With 5000 outstanding, 5000 passes and 5001 is refused. When outstanding_ is 0 or below there
  // is no upper limit.
  if (outstanding_ > 0 && *amount > outstanding_) {
    error_ = QStringLiteral("delivery.cod.exceeds");
    emit changed();
    return;
  }
  // The earlier input error is cleared before sending, as it would otherwise hide a failure
  // reported by the holder.
  error_.reset();
  emit changed();
  HandInRequest request;
  request.driverId = driver_.id;
  request.amount = *amount;
  request.businessDate = businessDate_;
  const QString note = note_.trimmed();
  // A note of blanks alone leaves the request's note unset instead of sending an empty text.
  if (!note.isEmpty()) request.note = note;
  runSubmit(QPointer<RecordHandInDialog>(this), holder_, std::move(request));
}

QCoro::Task<void> RecordHandInDialog::runSubmit(QPointer<RecordHandInDialog> self, QPointer<CodHandInCubit> holder,
                                               HandInRequest request)
{
  const std::optional<HandInResult> result = co_await holder->submit(std::move(request));
  // Without a result the dialog stays open and shows the holder's error, so the user can correct
  // the input or try again.
  if (!self || self->done_ || !result) co_return;
  AppNotice::showGlobal(translate(result->replayed ? QStringLiteral("delivery.cod.replayed")
                                                   : QStringLiteral("delivery.cod.recorded")),
                        NoticeKind::success);
  self->finish(result);
}

void RecordHandInDialog::cancel()
{
  // Closing is refused while a request is out, so the user sees how it ended.
  if (submitting()) return;
  finish(std::nullopt);
}

void RecordHandInDialog::finish(std::optional<HandInResult> result)
{
  if (done_) return;
  // done_ and result_ are set before the signal, because runDialog() reads the result once
  // finished() has fired. A second call changes nothing.
  done_ = true;
  result_ = std::move(result);
  emit finished();
}

// ---- the page frame ----

void ReportPageModel::setTill(DeliveryTill* till)
{
  // The till is fixed once the page has started, since its cubits were built on that till's
  // repository. While the component is still being built the start is left to componentComplete().
  if (till_ == till || started_) return;
  till_ = till;
  if (!building_) start();
  emit tillChanged();
}

void ReportPageModel::componentComplete()
{
  // Starting here lets properties such as the driver id arrive first; started() reads them when it
  // makes the cubit.
  building_ = false;
  start();
}

void ReportPageModel::start()
{
  // Two conditions can come in either order, so both setTill() and componentComplete() call this,
  // and whichever completes the pair starts the page. A page without a till stays unstarted.
  if (started_ || !till_) return;
  started_ = true;
  started(till_->ports());
  emit changed();
}

QDate ReportPageModel::latestDay(bool tomorrow)
{
  // The day is taken in local time, so near midnight it can differ from the UTC day.
  const QDateTime now = Clock::now().toLocalTime();
  return (tomorrow ? now.addSecs(86400) : now).date();
}

QCoro::Task<std::optional<HandInResult>> ReportPageModel::showHandIn(CodHandInCubit& holder, DriverRef driver,
                                                                     qint64 outstanding, QString currency,
                                                                     std::optional<QString> businessDate)
{
  // One dialog at a time: a second request ends at once without a result. The new dialog is a
  // child of the page and so cannot outlive it.
  if (dialog_) return []() -> QCoro::Task<std::optional<HandInResult>> { co_return std::nullopt; }();
  auto* dialog = new RecordHandInDialog(holder, std::move(driver), outstanding, std::move(currency),
                                        std::move(businessDate), this);
  return runDialog(QPointer<ReportPageModel>(this), dialog);
}

QCoro::Task<std::optional<HandInResult>> ReportPageModel::runDialog(QPointer<ReportPageModel> self,
                                                                    RecordHandInDialog* dialog)
{
  QPointer<RecordHandInDialog> open(dialog);
  // Held in a local variable so that it lives through the whole wait below.
  const auto ended = notifierForEndOf(dialog, &RecordHandInDialog::finished);
  self->dialog_ = dialog;
  emit self->dialogChanged();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  // The page or the dialog may have been destroyed during the wait, and neither is touched before
  // this check.
  if (!self || !open) co_return std::nullopt;
  // Copied out while the dialog still exists.
  std::optional<HandInResult> result = open->result();
  // The view is told to let go of the dialog before it is deleted. Deletion is deferred because
  // this code may be running from inside the dialog's own finished() signal.
  if (self->dialog_ == open) {
    self->dialog_ = nullptr;
    emit self->dialogChanged();
  }
  open->deleteLater();
  co_return result;
}

template <class Row>
QString ReportPageModel::phaseOf(const ReportState<Row>& s, bool keepRows)
{
  // Order matters. A load that has not begun looks like one under way. With keepRows, a reload
  // over 3 existing rows stays "list", while a reload over none is "loading". A failure hides the
  // rows even though the state still holds them.
  if (s.status == LoadStatus::initial) return QStringLiteral("loading");
  if (s.status == LoadStatus::loading && !(keepRows && !s.rows.empty())) return QStringLiteral("loading");
  if (s.status == LoadStatus::failure) return QStringLiteral("failure");
  return s.rows.empty() ? QStringLiteral("empty") : QStringLiteral("list");
}

// ---- the drivers' cash of a day ----

CodReconciliationModel::CodReconciliationModel(QObject* parent)
    : ReportPageModel(parent),
      rows_([](const CodDriverRowView& r) { return r.key; },
            {{"driverId", [](const CodDriverRowView& r) { return QVariant(r.driverId); }},
             {"driverName", [](const CodDriverRowView& r) { return QVariant(r.driverName); }},
             {"title", [](const CodDriverRowView& r) { return QVariant(r.title); }},
             {"deliveriesLine", [](const CodDriverRowView& r) { return QVariant(r.deliveriesLine); }},
             {"hasDay", [](const CodDriverRowView& r) { return QVariant(r.hasDay); }},
             {"dayLabel", [](const CodDriverRowView& r) { return QVariant(r.dayLabel); }},
             {"dayOwed", [](const CodDriverRowView& r) { return QVariant(r.dayOwed); }},
             {"dayHandedIn", [](const CodDriverRowView& r) { return QVariant(r.dayHandedIn); }},
             {"owed", [](const CodDriverRowView& r) { return QVariant(r.owed); }},
             {"handedIn", [](const CodDriverRowView& r) { return QVariant(r.handedIn); }},
             {"outstanding", [](const CodDriverRowView& r) { return QVariant(r.outstanding); }},
             {"canHandIn", [](const CodDriverRowView& r) { return QVariant(r.canHandIn); }}})
{
  // Row texts are translated when the views are built, so a language change has to rebuild them.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] { follow(); });
}

CodReconciliationModel::~CodReconciliationModel()
{
  // Closing first makes an answer that is still on its way find a closed holder and be dropped.
  if (cubit_) cubit_->close();
  if (handIn_) handIn_->close();
}

void CodReconciliationModel::started(DeliveryScreenPorts& ports)
{
  std::shared_ptr<DeliveryRepository> repository = ports.repository();
  cubit_ = std::make_unique<CodDriversCubit>(repository);
  // The hand-in holder lives as long as the page, not the dialog, so an unconfirmed attempt is
  // still there when the dialog is opened again.
  handIn_ = std::make_unique<CodHandInCubit>(repository);
  // Connected before load(), which emits the loading state during the call.
  connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { follow(); });
  cubit_->load();
}

void CodReconciliationModel::follow()
{
  std::vector<CodDriverRowView> views;
  if (cubit_) {
    // A driver listed twice keeps a row of its own each time.
    QMap<qint64, int> seen;
    for (const CodDriverSummary& row : cubit_->state().rows) {
      CodDriverRowView v;
      v.driverId = row.driver.id;
      v.key = QString::number(row.driver.id);
      // The first row of driver 7 has the key "7", the second "7#1", the third "7#2". The counter
      // starts at 0 because QMap creates a missing entry with a zero value.
      if (const int n = seen[row.driver.id]++; n > 0) v.key += u'#' + QString::number(n);
      v.driverName = row.driver.name.value_or(QString());
      v.title = codDriverTitle(row.driver);
      v.deliveriesLine = translate(QStringLiteral("delivery.cod.codDeliveries")) + QStringLiteral(": ") +
                         QString::number(row.codDeliveries);
      v.hasDay = bool(row.dayDate);
      // The date is wrapped in left-to-right isolate marks, so it is not reordered inside a
      // right-to-left label.
      if (row.dayDate)
        v.dayLabel = translate(QStringLiteral("delivery.cod.day")) + u' ' + QChar(0x2066) + *row.dayDate +
                     QChar(0x2069) + u':';
      // Money stays in minor units and goes to the view as double, which holds whole numbers
      // exactly up to 2 to the power of 53.
      v.dayOwed = double(row.dayOwed);
      v.dayHandedIn = double(row.dayHandedIn);
      v.owed = double(row.totals.owed);
      v.handedIn = double(row.totals.handedIn);
      v.outstanding = double(row.totals.outstanding);
      // The same condition that handInFor() checks again, so the button and the action agree.
      v.canHandIn = row.totals.outstanding > 0;
      views.push_back(std::move(v));
    }
  }
  rows_.replace(std::move(views));
  emit changed();
}

QString CodReconciliationModel::phase() const
{
  // Passing true keeps the drivers on screen during a reload with another date or filter.
  return cubit_ ? phaseOf(cubit_->state(), true) : QStringLiteral("loading");
}

QString CodReconciliationModel::message() const
{
  const QString p = phase();
  // cubit_ can be used without a check here, because phase() answers "loading" when there is none.
  if (p == u"failure") return cubit_->state().error.value_or(QString());
  if (p == u"empty") return translate(QStringLiteral("delivery.cod.empty"));
  return {};
}

QString CodReconciliationModel::currency() const
{
  return cubit_ ? cubit_->state().currency : QStringLiteral("SAR");
}

// Empty until a day is picked or the first answer names one.
QString CodReconciliationModel::date() const { return cubit_ ? cubit_->date().value_or(QString()) : QString(); }

bool CodReconciliationModel::outstandingOnly() const { return cubit_ && cubit_->outstandingOnly(); }

// The sum comes from the server's totals, not from adding up the rows; a key the server left out
// reads as 0.
double CodReconciliationModel::owed() const { return cubit_ ? double(cubit_->state().total(QStringLiteral("owed"))) : 0; }

double CodReconciliationModel::handedIn() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("handed_in"))) : 0;
}

double CodReconciliationModel::outstanding() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("outstanding"))) : 0;
}

QDate CodReconciliationModel::pickerDay() const
{
  return codPickerDay(cubit_ ? cubit_->date() : std::nullopt, Clock::now().toLocalTime().date());
}

void CodReconciliationModel::pickDate(const QDate& day)
{
  // An invalid date from the picker is ignored, so the current day and its rows stay.
  if (cubit_ && day.isValid()) cubit_->setDate(codYmd(day));
}

void CodReconciliationModel::setOutstandingOnly(bool only)
{
  if (cubit_) cubit_->setOutstandingOnly(only);
}

void CodReconciliationModel::refresh()
{
  if (cubit_) cubit_->load();
}

void CodReconciliationModel::handInFor(int driverId)
{
  if (!cubit_ || !handIn_ || dialog()) return;
  for (const CodDriverSummary& row : cubit_->state().rows) {
    if (row.driver.id != driverId) continue;
    // The amount is checked against the current rows, since a reload may have settled the driver
    // after the button was drawn.
    if (row.totals.outstanding <= 0) return;
    // The row is passed by value, because a reload while the dialog is open replaces the list it
    // came from.
    runHandIn(QPointer<CodReconciliationModel>(this), row);
    return;
  }
}

QCoro::Task<void> CodReconciliationModel::runHandIn(QPointer<CodReconciliationModel> self, CodDriverSummary row)
{
  // Currency and day are read before the dialog opens, so the hand-in is recorded for the day the
  // user was looking at even if the list moves on.
  const QString currency = self->currency();
  const std::optional<QString> date = self->cubit_->date();
  const std::optional<HandInResult> result =
      co_await self->showHandIn(*self->handIn_, row.driver, row.totals.outstanding, currency, date);
  // A cancelled or refused dialog gives no result and leaves the list as it is; a recorded one
  // loads it again, so the sums come from the server.
  if (!self || !result || !self->cubit_) co_return;
  co_await self->cubit_->load();
}

// ---- one driver's ledger ----

CodLedgerModel::CodLedgerModel(QObject* parent)
    : ReportPageModel(parent),
      rows_([](const CodLedgerRowView& r) { return r.key; },
            {{"first", [](const CodLedgerRowView& r) { return QVariant(r.first); }},
             {"codDeliveries", [](const CodLedgerRowView& r) { return QVariant(r.codDeliveries); }},
             {"owed", [](const CodLedgerRowView& r) { return QVariant(r.owed); }},
             {"handedIn", [](const CodLedgerRowView& r) { return QVariant(r.handedIn); }},
             {"difference", [](const CodLedgerRowView& r) { return QVariant(r.difference); }},
             {"settlements", [](const CodLedgerRowView& r) { return QVariant(r.settlements); }},
             {"endOfDay", [](const CodLedgerRowView& r) { return QVariant(r.endOfDay); }}})
{
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] { follow(); });
}

CodLedgerModel::~CodLedgerModel()
{
  if (cubit_) cubit_->close();
  // Just the holder made here is closed. One handed in through setHandIn() belongs to another
  // page, which may still need its pending attempts.
  if (own_) own_->close();
}

void CodLedgerModel::setDriverId(int id)
{
  if (driverId_ == id) return;
  // Has to be set before the page starts, because started() passes the id to the cubit once.
  driverId_ = id;
  emit tillChanged();
}

void CodLedgerModel::setDriverName(const QString& name)
{
  if (driverName_ == name) return;
  driverName_ = name;
  emit tillChanged();
}

void CodLedgerModel::setHandIn(QObject* holder)
{
  // An object of another type casts to null, and the page then falls back to a holder of its own.
  auto* given = qobject_cast<CodHandInCubit*>(holder);
  if (given_ == given) return;
  given_ = given;
  emit tillChanged();
}

CodHandInCubit* CodLedgerModel::handInHolder()
{
  // A given holder comes first, so an attempt left pending on the cash report is found here as
  // well. Otherwise one is made on first use; before the page has started there is no repository
  // and the result is null.
  if (given_) return given_;
  if (!own_ && repository_) own_ = std::make_unique<CodHandInCubit>(repository_);
  return own_.get();
}

QString CodLedgerModel::title() const
{
  DriverRef driver;
  driver.id = driverId_;
  if (!driverName_.isEmpty()) driver.name = driverName_;
  return translate(QStringLiteral("delivery.cod.ledger")) + QStringLiteral(" — ") + codDriverTitle(driver);
}

void CodLedgerModel::started(DeliveryScreenPorts& ports)
{
  // Kept beyond this call because handInHolder() may need it later.
  repository_ = ports.repository();
  cubit_ = std::make_unique<CodDriverLedgerCubit>(repository_, driverId_);
  connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { follow(); });
  cubit_->load();
}

QString CodLedgerModel::shiftLabel(const CodLedgerRow& row)
{
  // The parts are joined as "#12 · opening time · status". A missing id becomes a dash, a missing
  // time leaves its place empty, and any status other than "open" is labelled closed.
  const QString id = row.shiftId ? QString::number(*row.shiftId) : QStringLiteral("—");
  const QString opened = row.shiftOpenedAt ? localTimeText(*row.shiftOpenedAt, QStringLiteral("d MMM HH:mm")) : QString();
  const QString status = translate(row.shiftStatus == u"open" ? QStringLiteral("delivery.cod.shiftOpen")
                                                              : QStringLiteral("delivery.cod.shiftClosed"));
  return u'#' + id + QStringLiteral(" · ") + opened + QStringLiteral(" · ") + status;
}

void CodLedgerModel::follow()
{
  std::vector<CodLedgerRowView> views;
  if (cubit_) {
    const bool byShift = cubit_->groupBy() == CodGroupBy::shift;
    int i = 0;
    for (const CodLedgerRow& row : cubit_->state().rows) {
      CodLedgerRowView v;
      // Rows are keyed by position: the first is "0", the next "1". After a reload the same key
      // can therefore stand for another day or shift.
      v.key = QString::number(i++);
      v.first = byShift ? shiftLabel(row) : QChar(0x2066) + codDash(row.date) + QChar(0x2069);
      v.codDeliveries = row.codDeliveries;
      v.owed = double(row.owed);
      v.handedIn = double(row.handedIn);
      v.difference = double(row.difference);
      v.settlements = row.settlements;
      // A row without an end-of-day figure shows 0.
      v.endOfDay = double(row.outstandingEndOfDay.value_or(0));
      views.push_back(std::move(v));
    }
  }
  rows_.replace(std::move(views));
  emit changed();
}

// Passing false shows "loading" instead of the old rows during a reload, since those may have been
// grouped the other way.
QString CodLedgerModel::phase() const { return cubit_ ? phaseOf(cubit_->state(), false) : QStringLiteral("loading"); }

QString CodLedgerModel::message() const
{
  const QString p = phase();
  if (p == u"failure") return cubit_->state().error.value_or(QString());
  if (p == u"empty") return translate(QStringLiteral("delivery.cod.empty"));
  return {};
}

QString CodLedgerModel::currency() const { return cubit_ ? cubit_->state().currency : QStringLiteral("SAR"); }

bool CodLedgerModel::byShift() const { return cubit_ && cubit_->groupBy() == CodGroupBy::shift; }

double CodLedgerModel::owed() const { return cubit_ ? double(cubit_->state().total(QStringLiteral("owed"))) : 0; }

double CodLedgerModel::handedIn() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("handed_in"))) : 0;
}

double CodLedgerModel::outstanding() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("outstanding"))) : 0;
}

bool CodLedgerModel::canHandIn() const { return cubit_ && cubit_->state().total(QStringLiteral("outstanding")) > 0; }

void CodLedgerModel::chooseByShift(bool byShift)
{
  if (!cubit_) return;
  // Choosing the grouping already in use sends no request.
  cubit_->setGroupBy(byShift ? CodGroupBy::shift : CodGroupBy::day);
  // The columns follow the grouping at once, before its lines come.
  follow();
}

void CodLedgerModel::refresh()
{
  if (cubit_) cubit_->load();
}

void CodLedgerModel::handInNow()
{
  // canHandIn() requires an outstanding total above 0, so the dialog opened from here has an upper
  // limit for the amount.
  if (!cubit_ || dialog() || !canHandIn()) return;
  runHandIn(QPointer<CodLedgerModel>(this), cubit_->state().total(QStringLiteral("outstanding")), currency());
}

QCoro::Task<void> CodLedgerModel::runHandIn(QPointer<CodLedgerModel> self, qint64 outstanding, QString currency)
{
  CodHandInCubit* holder = self->handInHolder();
  // This part runs before the first wait, directly within handInNow(), so self still exists here.
  if (!holder) co_return;
  DriverRef driver;
  driver.id = self->driverId_;
  if (!self->driverName_.isEmpty()) driver.name = self->driverName_;
  // The ledger is not tied to one day, so the dialog gets no business date. A pending attempt that
  // carries one still brings its own.
  const std::optional<QString> noDate;
  const std::optional<HandInResult> result = co_await self->showHandIn(*holder, driver, outstanding, currency, noDate);
  if (!self || !result || !self->cubit_) co_return;
  co_await self->cubit_->load();
}

// ---- the hand-in audit ----

CodAuditModel::CodAuditModel(QObject* parent)
    : ReportPageModel(parent),
      rows_([](const CodAuditRowView& r) { return r.key; },
            {{"recorder", [](const CodAuditRowView& r) { return QVariant(r.recorder); }},
             {"recordedAt", [](const CodAuditRowView& r) { return QVariant(r.recordedAt); }},
             {"businessDate", [](const CodAuditRowView& r) { return QVariant(r.businessDate); }},
             {"driver", [](const CodAuditRowView& r) { return QVariant(r.driver); }},
             {"amount", [](const CodAuditRowView& r) { return QVariant(r.amount); }},
             {"before", [](const CodAuditRowView& r) { return QVariant(r.before); }},
             {"after", [](const CodAuditRowView& r) { return QVariant(r.after); }},
             {"rowCurrency", [](const CodAuditRowView& r) { return QVariant(r.currency); }},
             {"note", [](const CodAuditRowView& r) { return QVariant(r.note); }}})
{
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] { follow(); });
}

CodAuditModel::~CodAuditModel()
{
  if (cubit_) cubit_->close();
}

void CodAuditModel::setDriverId(int id)
{
  if (driverId_ == id) return;
  driverId_ = id;
  emit tillChanged();
}

void CodAuditModel::started(DeliveryScreenPorts& ports)
{
  // An id of 0 or below means the audit covers every driver.
  const std::optional<qint64> driver = driverId_ > 0 ? std::optional<qint64>(driverId_) : std::nullopt;
  cubit_ = std::make_unique<CodAuditCubit>(ports.repository(), driver);
  connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { follow(); });
  cubit_->load();
}

void CodAuditModel::follow()
{
  std::vector<CodAuditRowView> views;
  if (cubit_) {
    int i = 0;
    for (const CodSettlement& s : cubit_->state().rows) {
      CodAuditRowView v;
      v.key = QString::number(i++);
      // The recorder's name is preferred, then recordedBy, then a dash.
      v.recorder = s.recorderName ? *s.recorderName : codDash(s.recordedBy);
      if (s.createdAt) v.recordedAt = localTimeText(*s.createdAt, QStringLiteral("d MMM yyyy HH:mm"));
      v.businessDate = QChar(0x2066) + codDash(s.businessDate) + QChar(0x2069);
      DriverRef driver = s.driver.value_or(DriverRef{});
      // Without driver details in the row the id alone is used, so the title becomes "#" and the
      // number.
      if (!s.driver) driver.id = s.driverId;
      v.driver = codDriverTitle(driver);
      v.amount = double(s.amount);
      v.before = double(s.outstandingBefore);
      v.after = double(s.outstandingAfter);
      // Each row carries its own currency, separate from the one of the whole report.
      v.currency = s.currency;
      v.note = s.note.value_or(QString());
      views.push_back(std::move(v));
    }
  }
  rows_.replace(std::move(views));
  emit changed();
}

QString CodAuditModel::phase() const { return cubit_ ? phaseOf(cubit_->state(), false) : QStringLiteral("loading"); }

QString CodAuditModel::message() const
{
  const QString p = phase();
  if (p == u"failure") return cubit_->state().error.value_or(QString());
  if (p == u"empty") return translate(QStringLiteral("delivery.cod.noSettlements"));
  return {};
}

QString CodAuditModel::currency() const { return cubit_ ? cubit_->state().currency : QStringLiteral("SAR"); }

QString CodAuditModel::rangeText() const
{
  // Before the page has started the label is the same as for an unset range.
  return cubit_ ? codRangeText(cubit_->dateFrom(), cubit_->dateTo()) : codRangeText(std::nullopt, std::nullopt);
}

QDate CodAuditModel::pickerFrom() const
{
  // 518400 seconds are 6 times 86400, so without a chosen start the picker proposes six days ago;
  // with today as the end that spans seven days.
  return codPickerDay(cubit_ ? cubit_->dateFrom() : std::nullopt, Clock::now().toLocalTime().addSecs(-518400).date());
}

QDate CodAuditModel::pickerTo() const
{
  return codPickerDay(cubit_ ? cubit_->dateTo() : std::nullopt, Clock::now().toLocalTime().date());
}

void CodAuditModel::pickRange(const QDate& from, const QDate& to)
{
  // Both ends must be valid or nothing changes, so a half-finished choice sends no request.
  if (cubit_ && from.isValid() && to.isValid()) cubit_->setRange(codYmd(from), codYmd(to));
}

void CodAuditModel::refresh()
{
  if (cubit_) cubit_->load();
}

// ---- delivery profit ----

DeliveryProfitModel::DeliveryProfitModel(QObject* parent)
    : ReportPageModel(parent),
      rows_([](const DeliveryProfitRowView& r) { return r.key; },
            {{"date", [](const DeliveryProfitRowView& r) { return QVariant(r.date); }},
             {"deliveries", [](const DeliveryProfitRowView& r) { return QVariant(r.deliveries); }},
             {"fees", [](const DeliveryProfitRowView& r) { return QVariant(r.fees); }},
             {"earnings", [](const DeliveryProfitRowView& r) { return QVariant(r.earnings); }},
             {"paid", [](const DeliveryProfitRowView& r) { return QVariant(r.paid); }},
             {"net", [](const DeliveryProfitRowView& r) { return QVariant(r.net); }}})
{
  // The range button's "Date range" follows the language.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] { follow(); });
}

DeliveryProfitModel::~DeliveryProfitModel()
{
  if (cubit_) cubit_->close();
}

void DeliveryProfitModel::started(DeliveryScreenPorts& ports)
{
  // Made without a range: the first answer supplies it, and rangeText() and the pickers then show
  // the back end's dates.
  cubit_ = std::make_unique<DeliveryProfitCubit>(ports.repository());
  connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { follow(); });
  cubit_->load();
}

void DeliveryProfitModel::follow()
{
  std::vector<DeliveryProfitRowView> views;
  if (cubit_) {
    int i = 0;
    for (const DeliveryProfitDay& day : cubit_->state().rows) {
      DeliveryProfitRowView v;
      v.key = QString::number(i++);
      // A day without a date shows a dash, inside the same left-to-right marks as a real date.
      v.date = QChar(0x2066) + codDash(day.date) + QChar(0x2069);
      v.deliveries = day.deliveries;
      v.fees = double(day.deliveryFees);
      v.earnings = double(day.driverEarnings);
      v.paid = double(day.driverEarningsPaid);
      v.net = double(day.net);
      views.push_back(std::move(v));
    }
  }
  rows_.replace(std::move(views));
  emit changed();
}

QString DeliveryProfitModel::phase() const
{
  if (!cubit_) return QStringLiteral("loading");
  const QString p = phaseOf(cubit_->state(), false);
  if (p != u"list") return p;
  // Days without a delivery alone say nothing was delivered.
  const auto& rows = cubit_->state().rows;
  // Seven rows with 0 deliveries each give "empty"; one row with a single delivery is enough for
  // "list". Money on a day without deliveries does not count here.
  const bool any = std::any_of(rows.begin(), rows.end(), [](const DeliveryProfitDay& d) { return d.deliveries != 0; });
  return any ? p : QStringLiteral("empty");
}

QString DeliveryProfitModel::message() const
{
  // Goes through phase() and not the row count, so days without deliveries get the empty text too.
  const QString p = phase();
  if (p == u"failure") return cubit_->state().error.value_or(QString());
  if (p == u"empty") return translate(QStringLiteral("delivery.profit.empty"));
  return {};
}

QString DeliveryProfitModel::currency() const { return cubit_ ? cubit_->state().currency : QStringLiteral("SAR"); }

QString DeliveryProfitModel::rangeText() const
{
  return cubit_ ? codRangeText(cubit_->dateFrom(), cubit_->dateTo()) : codRangeText(std::nullopt, std::nullopt);
}

int DeliveryProfitModel::deliveries() const
{
  // This total is a count, not money, and so is given as an int.
  return cubit_ ? int(cubit_->state().total(QStringLiteral("deliveries"))) : 0;
}

double DeliveryProfitModel::fees() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("delivery_fees"))) : 0;
}

double DeliveryProfitModel::earnings() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("driver_earnings"))) : 0;
}

double DeliveryProfitModel::paid() const
{
  return cubit_ ? double(cubit_->state().total(QStringLiteral("driver_earnings_paid"))) : 0;
}

double DeliveryProfitModel::net() const { return cubit_ ? double(cubit_->state().total(QStringLiteral("net"))) : 0; }

QDate DeliveryProfitModel::pickerFrom() const
{
  return codPickerDay(cubit_ ? cubit_->dateFrom() : std::nullopt, Clock::now().toLocalTime().addSecs(-518400).date());
}

QDate DeliveryProfitModel::pickerTo() const
{
  // Today is the fallback end until the user or the first answer supplies one.
  return codPickerDay(cubit_ ? cubit_->dateTo() : std::nullopt, Clock::now().toLocalTime().date());
}

void DeliveryProfitModel::pickRange(const QDate& from, const QDate& to)
{
  if (cubit_ && from.isValid() && to.isValid()) cubit_->setRange(codYmd(from), codYmd(to));
}

void DeliveryProfitModel::refresh()
{
  // Loads the same range again, including one taken over from the back end.
  if (cubit_) cubit_->load();
}

}  // namespace vel
