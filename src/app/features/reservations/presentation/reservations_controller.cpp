/*
 * Polls the upcoming reservations for a floor view and decides when its list or booking sheet may
 * open. Setting the till supplies the client and starts the timer; each tick runs a load that
 * stores the page and emits changed. The flows are static coroutines that hold the controller
 * through a QPointer and test it, with disposed_, after each wait before touching it. They report
 * to the view through signals and open no screen themselves.
 */
#include "features/reservations/presentation/reservations_controller.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

ReservationsController::ReservationsController(QObject* parent) : QObject(parent)
{
  timer_.setInterval(kPollMs);
  connect(&timer_, &ClockTimer::timeout, this, &ReservationsController::reload);
}

ReservationsController::ReservationsController(std::shared_ptr<ReservationsRepo> repo, QObject* parent)
    : ReservationsController(parent)
{
  repo_ = std::move(repo);
}

ReservationsController::~ReservationsController() { dispose(); }

void ReservationsController::setTill(ReservationsPorts* till)
{
  if (till == till_) return;
  till_ = till;
  emit tillChanged();
  // The first till that yields a client starts the polling. A later one replaces till_, which
  // serves the dialogs, but leaves the client and the timer as they are.
  if (till && !started_ && !disposed_) {
    repo_ = till->repo();
    start();
  }
}

void ReservationsController::start()
{
  if (disposed_ || !repo_) return;
  started_ = true;
  // Stopping first makes a repeated start count a full 60 s from this load.
  timer_.stop();
  reload();
  timer_.start();
}

QCoro::Task<void> ReservationsController::load() { return runLoad(QPointer(this), repo_); }

void ReservationsController::reload()
{
  if (disposed_ || !repo_) return;
  // The task is not kept: the coroutine runs on by itself, and runLoad catches its own failures.
  runLoad(QPointer(this), repo_);
}

void ReservationsController::dispose()
{
  disposed_ = true;
  timer_.stop();
}

// The client comes as a shared_ptr by value, so it outlives the request even if the controller is
// destroyed before the reply.
QCoro::Task<void> ReservationsController::runLoad(QPointer<ReservationsController> self,
                                                  std::shared_ptr<ReservationsRepo> repo)
{
  if (!self || self->disposed_ || !repo) co_return;
  try {
    PosReservationsPage page = co_await repo->upcoming();
    if (!self || self->disposed_) co_return;
    self->page_ = std::move(page);
    emit self->changed();
  } catch (const ReservationsFailure&) {
    // A failing poll keeps the last page, so the floor keeps its last count.
  } catch (...) {
    reportCaught(u"reservations poll");
  }
}

void ReservationsController::openList()
{
  if (disposed_) return;
  // A page already held opens the list at once, without a request, even if the last poll failed.
  if (page_) {
    emit listReady();
    return;
  }
  runOpenList(QPointer(this), repo_);
}

QCoro::Task<void> ReservationsController::runOpenList(QPointer<ReservationsController> self,
                                                      std::shared_ptr<ReservationsRepo> repo)
{
  if (!repo) co_return;
  try {
    PosReservationsPage page = co_await repo->upcoming();
    if (!self || self->disposed_) co_return;
    // A poll may have stored a page during the wait; that one is kept and the reply here is
    // dropped.
    if (!self->page_) {
      self->page_ = std::move(page);
      emit self->changed();
    }
    emit self->listReady();
  } catch (const ReservationsFailure&) {
    // Without a page the list opens nothing and says nothing.
  } catch (...) {
    reportCaught(u"reservations list");
  }
}

void ReservationsController::newBooking(bool hasTables)
{
  if (disposed_) return;
  if (hasTables) {
    emit bookingSheetWanted();
    return;
  }
  runNoTables(QPointer(this), till_);
}

QCoro::Task<void> ReservationsController::runNoTables(QPointer<ReservationsController> self,
                                                      QPointer<ReservationsPorts> till)
{
  if (!till) co_return;
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("booking.table.no_tables_title"));
  ask.message = translate(QStringLiteral("booking.table.no_tables_body"));
  ask.confirmLabel = translate(QStringLiteral("booking.table.create_table"));
  ask.cancelLabel = translate(QStringLiteral("Cancel"));
  ask.icon = QStringLiteral("table_restaurant");
  ask.confirmKey = QStringLiteral("pos-reservations-create-table");
  VoDialogPresenter& dialogs = till->dialogs();
  const bool yes = co_await dialogs.confirm(std::move(ask));
  // The controller may have gone while the question was open, so a yes counts only if it is still
  // there and not disposed.
  if (yes && self && !self->disposed_) emit self->createTableWanted();
}

void ReservationsController::bookingSaved()
{
  if (disposed_) return;
  runSaved(QPointer(this));
}

QCoro::Task<void> ReservationsController::runSaved(QPointer<ReservationsController> self)
{
  if (!self) co_return;
  // Waits for the load so the list opens on a page that can hold the new booking. load() swallows
  // a ReservationsFailure, so after a failed one openList() falls back on the page already held,
  // or asks again.
  co_await self->load();
  if (self && !self->disposed_) self->openList();
}

}  // namespace vel
