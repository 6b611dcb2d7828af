/*
 * Feeds the reservations list: it turns records into display rows, runs the cashier's actions on
 * them and keeps the notice shown with the list. The model holds the records in items_ and derives
 * the rows from them, so a change of language needs no request. An action marks its reservation
 * busy, calls the client, refreshes the list and then sets the notice. Cancelling asks the cashier
 * first and then joins the same path, while a save from the booking sheet goes straight to the
 * refresh. After each wait the coroutines check that the model still exists.
 */
#include "features/reservations/presentation/reservations_list_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/reservations/presentation/reservations_controller.h"
#include "features/reservations/presentation/table_booking_model.h"

namespace vel {

namespace {

QString resvListName(const PosReservation& r)
{
  // An empty name is treated like a missing one and shown as the guest text.
  return r.customerName && !r.customerName->isEmpty() ? *r.customerName : translate(QStringLiteral("resv.guest"));
}

// A failure's text for the cashier, without a leading "Exception: ".
QString resvListFailureText(const QString& message)
{
  QString text = message;
  // The prefix is 11 characters long with its blank, hence mid(11).
  if (text.startsWith(QStringLiteral("Exception: "))) text = text.mid(11);
  return AppNotice::messageForText(text);
}

}  // namespace

ReservationRow reservationRowOf(const PosReservation& r, bool arabic)
{
  ReservationRow row;
  row.resvId = r.id;
  row.time = r.localTime;
  row.day = r.isToday ? translate(QStringLiteral("resv.today")) : r.localDate;
  row.name = resvListName(r);
  // The detail line starts with party size and status; table and phone join it only when they have
  // text, so no empty part leaves a stray separator.
  QStringList detail{translateNamed(QStringLiteral("resv.party_n"), {{QStringLiteral("n"), QString::number(r.partySize)}}),
                     translate(QStringLiteral("resv.status_") + r.status)};
  const std::optional<QString>& first = arabic ? r.tableNameAr : r.tableNameEn;
  const std::optional<QString>& other = arabic ? r.tableNameEn : r.tableNameAr;
  // Takes the UI language's name, else the other one. In an Arabic UI an empty Arabic name with
  // the English name "Window" shows "Window".
  const QString table = first && !first->isEmpty() ? *first : other.value_or(QString());
  if (!table.isEmpty()) detail << table;
  if (r.customerPhone && !r.customerPhone->isEmpty()) detail << *r.customerPhone;
  row.detail = detail.join(QStringLiteral(" · "));
  row.notes = r.notes.value_or(QString());
  row.canEdit = r.canEdit();
  row.canCancel = r.canCancel();
  // A row offers one main action, and confirm goes before seat: actions of "seat" and "confirm"
  // give "confirm". Cancelling has its own flag, canCancel, and is not offered here.
  if (r.actions.contains(QStringLiteral("confirm"))) row.action = QStringLiteral("confirm");
  else if (r.actions.contains(QStringLiteral("seat"))) row.action = QStringLiteral("seat");
  if (!row.action.isEmpty()) row.actionLabel = translate(QStringLiteral("resv.action_") + row.action);
  return row;
}

ReservationsListModel::ReservationsListModel(QObject* parent)
    : QObject(parent),
      rows_([](const ReservationRow& r) { return r.resvId; },
            {{"resvId", [](const ReservationRow& r) { return QVariant(r.resvId); }},
             {"time", [](const ReservationRow& r) { return QVariant(r.time); }},
             {"day", [](const ReservationRow& r) { return QVariant(r.day); }},
             {"name", [](const ReservationRow& r) { return QVariant(r.name); }},
             {"detail", [](const ReservationRow& r) { return QVariant(r.detail); }},
             {"notes", [](const ReservationRow& r) { return QVariant(r.notes); }},
             {"canEdit", [](const ReservationRow& r) { return QVariant(r.canEdit); }},
             {"canCancel", [](const ReservationRow& r) { return QVariant(r.canCancel); }},
             {"action", [](const ReservationRow& r) { return QVariant(r.action); }},
             {"actionLabel", [](const ReservationRow& r) { return QVariant(r.actionLabel); }}},
            this)
{
}

ReservationsListModel::~ReservationsListModel() = default;

void ReservationsListModel::setController(ReservationsController* controller)
{
  if (controller == controller_) return;
  controller_ = controller;
  // A page the controller already holds fills the list at once. Without a page, or with a null
  // controller, the rows stay as they are.
  if (controller && controller->page()) show(controller->page()->items);
  emit changed();
}

QString ReservationsListModel::noticeTone() const
{
  switch (noticeTone_) {
    case NoticeTone::info: return QStringLiteral("info");
    case NoticeTone::error: return QStringLiteral("error");
    // Success leaves the switch for the return below, which also gives the function a value on
    // every path.
    case NoticeTone::success: break;
  }
  return QStringLiteral("success");
}

void ReservationsListModel::show(std::vector<PosReservation> items)
{
  // The records are kept beside the rows because relabel(), find() and the cancel question need
  // fields the rows have already turned into text.
  items_ = std::move(items);
  relabel();
}

void ReservationsListModel::relabel()
{
  const bool arabic = isArabicUi();
  std::vector<ReservationRow> rows;
  rows.reserve(items_.size());
  for (const PosReservation& r : items_) rows.push_back(reservationRowOf(r, arabic));
  rows_.replace(std::move(rows));
}

const PosReservation* ReservationsListModel::find(const QString& id) const
{
  // The returned pointer looks into items_ and is valid until show() next replaces the list, so
  // callers must not hold it across a wait.
  for (const PosReservation& r : items_)
    if (r.id == id) return &r;
  return nullptr;
}

void ReservationsListModel::say(const QString& text, NoticeTone tone, std::optional<QString> resv)
{
  noticeText_ = text;
  noticeTone_ = tone;
  // The id ties the notice to one reservation, so that refresh() can withdraw it when that
  // reservation is no longer live.
  noticeResv_ = std::move(resv);
  emit changed();
}

void ReservationsListModel::closeNotice()
{
  noticeText_.reset();
  emit changed();
}

void ReservationsListModel::act(const QString& id, const QString& action)
{
  // While one reservation is busy, act() is refused for every row, not just for that one.
  if (busyId_ || !controller_) return;
  runAct(QPointer(this), id, action, false);
}

void ReservationsListModel::cancel(const QString& id)
{
  if (!controller_ || busyId_ == id) return;
  runCancel(QPointer(this), id);
}

// Gives false when the model, its controller or the client is gone, which tells the caller to show
// no notice. A failed request throws to the caller instead.
QCoro::Task<bool> ReservationsListModel::refresh(QPointer<ReservationsListModel> self)
{
  if (!self || !self->controller_ || !self->controller_->repo()) co_return false;
  std::shared_ptr<ReservationsRepo> repo = self->controller_->repo();
  // The list makes its own request because load() swallows failures and would not tell the caller
  // that the refresh failed.
  PosReservationsPage page = co_await repo->upcoming();
  if (!self || !self->controller_) co_return false;
  // Brings the controller's page, and with it the floor's count, up to date as well.
  co_await self->controller_->load();
  if (!self) co_return false;
  self->show(page.items);
  // A tied notice ends once its reservation is cancelled, a no-show or absent from the page. If
  // "saved" was said for 12 and 12 comes back as "cancelled", the text goes. A notice of another
  // tone keeps its text and loses just the tie.
  if (self->noticeResv_) {
    bool live = false;
    for (const PosReservation& r : page.items)
      if (r.id == *self->noticeResv_ && r.live()) live = true;
    if (!live) {
      self->noticeResv_.reset();
      if (self->noticeTone_ == NoticeTone::success) self->noticeText_.reset();
      emit self->changed();
    }
  }
  co_return true;
}

QCoro::Task<void> ReservationsListModel::runAct(QPointer<ReservationsListModel> self, QString id, QString action,
                                                bool cancelling)
{
  if (!self || !self->controller_) co_return;
  std::shared_ptr<ReservationsRepo> repo = self->controller_->repo();
  if (!repo) co_return;
  // Set before the first wait, so a second tap that arrives during the request already finds the
  // row busy.
  self->busyId_ = id;
  emit self->changed();
  try {
    if (cancelling) co_await repo->cancel(id);
    else co_await repo->act(id, action);
    // The refresh comes before the notice, so the cashier reads it beside the updated rows and the
    // check in refresh() cannot remove it at once.
    const bool shown = co_await refresh(self);
    if (shown && self)
      self->say(cancelling ? translate(QStringLiteral("booking.table.cancelled"))
                           : translate(QStringLiteral("resv.done_") + action));
  } catch (const ReservationsFailure& e) {
    if (self) self->say(resvListFailureText(e.message), NoticeTone::error);
  } catch (...) {
    reportCaught(u"reservation action");
    if (self) self->say(resvListFailureText(QString()), NoticeTone::error);
  }
  // Reached after success and after a caught failure alike; without it the busy mark would stay
  // and act() would refuse from then on.
  if (self) {
    self->busyId_.reset();
    emit self->changed();
  }
}

QCoro::Task<void> ReservationsListModel::runCancel(QPointer<ReservationsListModel> self, QString id)
{
  const PosReservation* r = self->find(id);
  ReservationsPorts* till = self->controller_ ? self->controller_->till() : nullptr;
  if (!r || !till) co_return;
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("booking.table.cancel_title"));
  // Name and time are copied into the question here, before the wait, because a refresh during the
  // dialog can replace items_ and leave r dangling. After the wait just the id is used.
  ask.message = translateNamed(QStringLiteral("booking.table.cancel_body"),
                               {{QStringLiteral("name"), resvListName(*r)}, {QStringLiteral("time"), r->localTime}});
  ask.confirmLabel = translate(QStringLiteral("booking.table.cancel_yes"));
  ask.cancelLabel = translate(QStringLiteral("booking.keep"));
  ask.icon = QStringLiteral("event_busy");
  ask.tone = VoTone::danger;
  ask.confirmKey = QStringLiteral("resv.cancel.confirm");
  VoDialogPresenter& dialogs = till->dialogs();
  const bool yes = co_await dialogs.confirm(std::move(ask));
  // The row is marked busy only after a yes, in runAct(), so declining leaves nothing to undo.
  if (!yes || !self) co_return;
  co_await runAct(self, id, QStringLiteral("cancel"), true);
}

bool ReservationsListModel::prepareEdit(TableBookingModel* sheet, const QString& id) const
{
  const PosReservation* r = find(id);
  // The sheet is left untouched unless the reservation is still in the list, is pending or
  // confirmed and has no action running. The caller learns from the result whether to open it.
  if (!sheet || !r || !r->canEdit() || busyId_ == id) return false;
  sheet->setController(controller_);
  sheet->startEditing(*r);
  return true;
}

void ReservationsListModel::prepareNew(TableBookingModel* sheet) const
{
  if (!sheet) return;
  sheet->setController(controller_);
  sheet->startNew();
}

void ReservationsListModel::saved(TableBookingModel* sheet)
{
  if (!sheet || !sheet->savedReservation()) return;
  // The sheet's flag and reservation are passed by value, so the flow does not depend on the sheet
  // during the refresh.
  runSaved(QPointer(this), sheet->editing(), *sheet->savedReservation());
}

QCoro::Task<void> ReservationsListModel::runSaved(QPointer<ReservationsListModel> self, bool editing,
                                                  PosReservation made)
{
  try {
    const bool shown = co_await refresh(self);
    if (!shown || !self) co_return;
  } catch (...) {
    // A failed refresh ends the flow quietly; the list stays as it was.
    co_return;
  }
  // An edit gets a plain notice, without the name, the time or a tie to the reservation.
  if (editing) {
    self->say(translate(QStringLiteral("booking.table.updated")));
    co_return;
  }
  // A booking for today at 19:30 reads as the word for today and "19:30"; for another day its
  // local date takes the place of that word.
  const QString when = (made.isToday ? translate(QStringLiteral("booking.today")) : made.localDate) + u' ' + made.localTime;
  // Passing made.id ties the notice to the new booking, so a later refresh withdraws it if the
  // booking has been cancelled.
  self->say(translateNamed(QStringLiteral("booking.table.saved"),
                           {{QStringLiteral("name"), made.customerName.value_or(QString())}, {QStringLiteral("when"), when}}),
            NoticeTone::success, made.id);
}

}  // namespace vel
