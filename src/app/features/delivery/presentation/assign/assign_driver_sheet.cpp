/*
 * Drives the sheet in which a delivery is given to a driver, offered to the platform's drivers or
 * switched to cash on delivery. The constructor starts loading the drivers; every later change of
 * the cubit's state passes through `follow`, which rebuilds the lines and then either finishes the
 * sheet, raises the payment block or shows an error notice. The switch to cash runs beside the
 * cubit as a coroutine and writes its outcome to the sheet's own members. All ways out meet in
 * `finish`, after which the other actions do nothing.
 */
#include "features/delivery/presentation/assign/assign_driver_sheet.h"

#include <QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QStringList>

#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/notices/app_notice.h"
#include "features/delivery/presentation/delivery_till.h"

namespace vel {

QString codSwitchAmountText(const DeliveryOrder& d)
{
  // A cash amount below 1 means none is set, so the order's total is shown: with codAmount 0 and a
  // total of 4500, 4500 minor units are formatted.
  const qint64 amount = d.codAmount >= 1 ? d.codAmount : d.order.totalMinor;
  // The two characters are Unicode's left-to-right isolate and its end. They keep the amount's
  // digits and currency in order inside a right-to-left sentence.
  return QChar(0x2066) + MinorUnits::format(amount, d.currency) + QChar(0x2069);
}

namespace {

QString driverAvailabilityText(const std::optional<QString>& availability)
{
  const QString a = availability.value_or(QString());
  if (a == u"online") return translate(QStringLiteral("delivery.availability.online"));
  if (a == u"on_delivery") return translate(QStringLiteral("delivery.availability.on_delivery"));
  return translate(QStringLiteral("delivery.availability.offline"));
}

DriverListRow driverRowOf(const DeliveryDriver& d, const DriverAssignmentState& s, const QString& currency)
{
  DriverListRow row;
  // Identifies the line in the list model, so it is built from the id and not from the name, which
  // may be blank or shared.
  row.key = QStringLiteral("driver-") + QString::number(d.id);
  row.driverId = d.id;
  const QString name = d.name.value_or(QString()).trimmed();
  row.title = name.isEmpty() ? QStringLiteral("#") + QString::number(d.id) : name;
  // The load reads as running over allowed: 2 deliveries of at most 5 show as "2/5".
  QStringList parts{driverAvailabilityText(d.availability),
                    translate(QStringLiteral("delivery.activeDeliveries")) + QStringLiteral(": ") +
                        QString::number(d.activeDeliveries) + u'/' + QString::number(d.maxConcurrentDeliveries)};
  if (d.vehicleType && !d.vehicleType->isEmpty()) parts << *d.vehicleType;
  row.details = parts.join(QStringLiteral(" · "));
  if (d.codOutstanding > 0)
    row.owes = translate(QStringLiteral("delivery.owesStore")) + QStringLiteral(": ") +
               MinorUnits::format(d.codOutstanding, currency);
  row.atCapacity = !d.hasCapacity;
  row.direct = driverCanAssignDirectly(d);
  // `busy` belongs to the whole sheet, so one running assignment disables every line, while only
  // the line with the matching id shows as assigning.
  row.assignEnabled = row.direct && !s.busy && d.hasCapacity;
  row.assigning = s.busy && s.assigningDriverId == d.id;
  return row;
}

}  // namespace

// The cubit reads the delivery id from `args_`, since `args` has been moved from by then. Members
// are initialised in the order they are declared, so `args_` has to be declared before `cubit_`.
AssignDriverSheet::AssignDriverSheet(DeliveryScreenPorts& ports, AssignSheetArgs args, QObject* parent)
    : QObject(parent),
      ports_(ports),
      args_(std::move(args)),
      cubit_(std::make_unique<DriverAssignmentCubit>(ports.repository(), args_.deliveryId)),
      rows_([](const DriverListRow& r) { return r.key; },
            {{"section", [](const DriverListRow& r) { return QVariant(r.section); }},
             {"title", [](const DriverListRow& r) { return QVariant(r.title); }},
             {"details", [](const DriverListRow& r) { return QVariant(r.details); }},
             {"owes", [](const DriverListRow& r) { return QVariant(r.owes); }},
             {"atCapacity", [](const DriverListRow& r) { return QVariant(r.atCapacity); }},
             {"direct", [](const DriverListRow& r) { return QVariant(r.direct); }},
             {"assignEnabled", [](const DriverListRow& r) { return QVariant(r.assignEnabled); }},
             {"assigning", [](const DriverListRow& r) { return QVariant(r.assigning); }},
             {"driverId", [](const DriverListRow& r) { return QVariant(r.driverId); }}})
{
  row_ = args_.row;
  // A delivery the caller knows to await its payment shows the block before
  // any request is refused for it.
  if (row_ && deliveryAwaitsPayment(*row_)) paymentCode_ = QStringLiteral("payment_not_settled");
  // Connected before loadDrivers is called below, so that the first change of state is followed
  // too.
  connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { follow(); });
  // The lines hold text that is already translated, so a change of language has to rebuild them;
  // `changed` makes the other texts be read again.
  connect(&I18n::instance(), &I18n::revisionChanged, this, [this] {
    showRows();
    emit changed();
  });
  cubit_->loadDrivers();
}

AssignDriverSheet::~AssignDriverSheet() { cubit_->close(); }

void AssignDriverSheet::setNoticeContext(QQuickItem* item)
{
  if (noticeContext_ == item) return;
  noticeContext_ = item;
  emit noticeContextChanged();
}

QString AssignDriverSheet::listPhase() const
{
  const DriverAssignmentState& s = cubit_->state();
  // Drivers already listed stay on show while a new search loads or fails. The initial state
  // counts as loading, so the sheet does not claim there are no drivers before the first answer.
  if (s.drivers.empty()) {
    if (s.status == LoadStatus::loading || s.status == LoadStatus::initial) return QStringLiteral("loading");
    if (s.status == LoadStatus::failure) return QStringLiteral("failure");
    return QStringLiteral("empty");
  }
  return QStringLiteral("list");
}

QString AssignDriverSheet::listMessage() const
{
  const QString phase = listPhase();
  if (phase == u"failure") return cubit_->state().errorMessage.value_or(QString());
  if (phase == u"empty") return translate(QStringLiteral("delivery.noDrivers"));
  return {};
}

QString AssignDriverSheet::paymentBox() const
{
  // The block wins over the success text, so a successful switch has to clear `paymentCode_`
  // before "done" can appear.
  if (paymentCode_) return QStringLiteral("blocked");
  if (convertDone_) return QStringLiteral("done");
  return {};
}

QString AssignDriverSheet::paymentText() const
{
  if (paymentCode_)
    return translate(*paymentCode_ == u"payment_pending" ? QStringLiteral("delivery.payPending")
                                                         : QStringLiteral("delivery.payNotSettled"));
  return convertDone_.value_or(QString());
}

bool AssignDriverSheet::showSwitch() const
{
  // A payment that is still pending offers no switch. The order id is required because runConvert
  // sends it and gives up without one.
  return paymentCode_ == u"payment_not_settled" && row_ && !row_->order.id.value_or(QString()).isEmpty();
}

QString AssignDriverSheet::switchReason() const
{
  // Missing permission is named before a missing connection, as going online would not help then.
  // An empty text means that neither stands in the way.
  if (!ports_.canConvertToCod()) return translate(QStringLiteral("delivery.convertNoPermission"));
  if (!ports_.online()) return translate(QStringLiteral("delivery.convertOffline"));
  return {};
}

void AssignDriverSheet::showRows()
{
  const DriverAssignmentState& s = cubit_->state();
  std::vector<DriverListRow> rows;
  const auto section = [&rows](const char* key) {
    DriverListRow r;
    r.key = QStringLiteral("section-") + QLatin1String(key);
    r.section = true;
    r.title = translate(QStringLiteral("delivery.") + QLatin1String(key));
    rows.push_back(std::move(r));
  };
  // The two groups are fetched apart so that each gets its heading only when it has drivers; an
  // empty group leaves no trace.
  const std::vector<DeliveryDriver> own = s.ownDrivers();
  const std::vector<DeliveryDriver> pool = s.poolDrivers();
  if (!own.empty()) section("ownDrivers");
  for (const DeliveryDriver& d : own) rows.push_back(driverRowOf(d, s, args_.currency));
  if (!pool.empty()) section("platformDrivers");
  for (const DeliveryDriver& d : pool) rows.push_back(driverRowOf(d, s, args_.currency));
  // The server may list a driver twice: each line keeps a key of its own.
  QHash<QString, int> seen;
  // The count before the increment is the suffix: driver 7 listed twice gives "driver-7" and
  // "driver-7#1". The loop runs over both groups, so a driver found in each is told apart as well.
  for (DriverListRow& r : rows)
    if (const int n = seen[r.key]++; n > 0) r.key += u'#' + QString::number(n);
  rows_.replace(std::move(rows));
}

void AssignDriverSheet::follow()
{
  showRows();
  const DriverAssignmentState& s = cubit_->state();
  // A result ends the sheet, so it is handled before any error. The notice is a global one because
  // the sheet is about to finish.
  if (s.result) {
    AppNotice::showGlobal(translate(s.offer ? QStringLiteral("delivery.offerSent")
                                            : QStringLiteral("delivery.driverAssigned")),
                          NoticeKind::success);
    emit changed();
    finish(s.result);
    return;
  }
  // Errors are taken up only once the request is over. A failed load is left out, since
  // listMessage gives its text while the list is empty.
  if (!s.busy && (s.errorCode || s.errorMessage) && s.status != LoadStatus::failure) {
    if (s.errorCode == u"payment_not_settled" || s.errorCode == u"payment_pending") {
      // A refusal for payment goes into the block inside the sheet instead of a notice, and the
      // success text of an earlier switch is dropped because it no longer holds.
      paymentCode_ = s.errorCode;
      convertDone_.reset();
    } else {
      QString text = s.errorMessage.value_or(QString());
      // The server's own message comes first; the translated one only fills in when none was sent.
      if (s.errorCode == u"platform_driver_requires_offer" && !s.errorMessage)
        text = translate(QStringLiteral("delivery.error.platform_driver_requires_offer"));
      NoticeOptions options;
      options.kind = NoticeKind::error;
      AppNotice::show(noticeContext_, AppNotice::messageForText(text), options);
    }
  }
  emit changed();
}

void AssignDriverSheet::search(const QString& text)
{
  if (finished_) return;
  cubit_->loadDrivers(text);
}

void AssignDriverSheet::retry()
{
  if (finished_) return;
  cubit_->loadDrivers();
}

void AssignDriverSheet::assign(qint64 driverId)
{
  if (finished_) return;
  // The id is looked up in the drivers held now, so one that a newer search has removed is
  // ignored. Returning right after the call keeps the loop from going on over a list that `assign`
  // may have changed.
  for (const DeliveryDriver& d : cubit_->state().drivers)
    if (d.id == driverId) {
      cubit_->assign(d);
      return;
    }
}

void AssignDriverSheet::sendOffer()
{
  if (finished_ || !args_.allowOffer) return;
  cubit_->sendOffer();
}

// Closes the sheet without a delivery, which listeners can tell from a result that is none.
void AssignDriverSheet::later() { finish(std::nullopt); }

void AssignDriverSheet::finish(std::optional<DeliveryOrder> result)
{
  // The first outcome stands and `finished` is emitted at most once. The result is stored before
  // the signal, so a listener can already read it.
  if (finished_) return;
  finished_ = true;
  result_ = std::move(result);
  emit finished();
}

void AssignDriverSheet::convertToCod() { runConvert(QPointer<AssignDriverSheet>(this), &ports_); }

// Runs on by itself after convertToCod drops the task, so the sheet may be destroyed while it
// waits. The QPointer then turns null, which is why `self` is tested after each co_await before
// anything else of the sheet is used.
QCoro::Task<void> AssignDriverSheet::runConvert(QPointer<AssignDriverSheet> self, DeliveryScreenPorts* ports)
{
  if (!self || self->converting_ || self->finished_ || !self->row_) co_return;
  const QString orderId = self->row_->order.id.value_or(QString());
  if (orderId.isEmpty()) co_return;
  ConfirmRequest ask;
  ask.tone = VoTone::warning;
  ask.icon = QStringLiteral("payments");
  ask.title = translate(QStringLiteral("delivery.convertConfirmTitle"));
  ask.message = translateNamed(QStringLiteral("delivery.convertConfirmBody"),
                               {{QStringLiteral("amount"), codSwitchAmountText(*self->row_)}});
  ask.confirmLabel = translate(QStringLiteral("delivery.convertToCod"));
  const bool yes = co_await ports->confirm(ask);
  // The sheet may have gone, or a switch started, while the question was up.
  if (!yes || !self || self->finished_ || self->converting_) co_return;
  // Tested after the question and not before it, since the connection may drop while the question
  // is open.
  if (!ports->online()) {
    self->convertError_ = translate(QStringLiteral("delivery.convertOffline"));
    emit self->changed();
    co_return;
  }
  // Set only once the request is certain to go out, so declining the question or being offline
  // leaves nothing to undo.
  self->converting_ = true;
  self->convertError_.reset();
  emit self->changed();
  // Held by the coroutine itself, so the repository stays alive until the answer is in, even if
  // the sheet does not.
  std::shared_ptr<DeliveryRepository> repo = ports->repository();
  const Result<DeliveryOrder> answer = co_await repo->convertToCod(orderId);
  if (!self || self->finished_) co_return;
  // Cleared before the outcome is looked at, so that success and failure both allow another try.
  self->converting_ = false;
  if (answer) {
    const DeliveryOrder converted = answer.value();
    // The converted order replaces the old row, so later amounts come from it. Clearing the
    // payment code turns the block into "done" and hides the switch; the sheet stays open for
    // choosing a driver.
    self->row_ = converted;
    self->paymentCode_.reset();
    self->convertDone_ = translateNamed(QStringLiteral("delivery.convertDone"),
                                        {{QStringLiteral("amount"), codSwitchAmountText(converted)}});
    emit self->changed();
    // Called last, when the sheet's own state is already up to date.
    if (self->args_.onConverted) self->args_.onConverted(converted);
    co_return;
  }
  const ConvertFailureText text = convertFailureText(answer.failure());
  // A failure with a key of its own is translated; otherwise its message is shown as it came.
  self->convertError_ = text.key.isEmpty() ? text.message : translate(text.key);
  emit self->changed();
}

}  // namespace vel
