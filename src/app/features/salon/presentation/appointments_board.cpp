#include "features/salon/presentation/appointments_board.h"

#include <QCoroTask>

#include <algorithm>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/salon/presentation/salon_failure_text.h"

namespace vel {

namespace {

std::unique_ptr<ListModel<SalonCardRow>> boardCardModel()
{
  return std::make_unique<ListModel<SalonCardRow>>(
      [](const SalonCardRow& r) { return r.apptId; },
      std::vector<ListModel<SalonCardRow>::Role>{
          {"apptId", [](const SalonCardRow& r) { return QVariant(r.apptId); }},
          {"timeRange", [](const SalonCardRow& r) { return QVariant(r.timeRange); }},
          {"customer", [](const SalonCardRow& r) { return QVariant(r.customer); }},
          {"services", [](const SalonCardRow& r) { return QVariant(r.services); }},
          {"statusLabel", [](const SalonCardRow& r) { return QVariant(r.statusLabel); }},
          {"badge", [](const SalonCardRow& r) { return QVariant(r.badge); }},
          {"homeVisit", [](const SalonCardRow& r) { return QVariant(r.homeVisit); }},
          {"homeText", [](const SalonCardRow& r) { return QVariant(r.homeText); }},
          {"canCheckIn", [](const SalonCardRow& r) { return QVariant(r.canCheckIn); }},
          {"canNoShow", [](const SalonCardRow& r) { return QVariant(r.canNoShow); }},
          {"canCheckout", [](const SalonCardRow& r) { return QVariant(r.canCheckout); }},
          {"canCancel", [](const SalonCardRow& r) { return QVariant(r.canCancel); }}});
}

}  // namespace

std::vector<std::pair<QString, std::vector<AppointmentModel>>> appointmentsByStaff(
    const std::vector<AppointmentModel>& appointments)
{
  std::vector<std::pair<QString, std::vector<AppointmentModel>>> groups;
  QHash<QString, std::size_t> at;
  for (const AppointmentModel& a : appointments) {
    auto it = at.constFind(a.staffUserId);
    if (it == at.cend()) {
      it = at.insert(a.staffUserId, groups.size());
      groups.push_back({a.staffUserId, {}});
    }
    groups[*it].second.push_back(a);
  }
  for (auto& [staff, list] : groups)
    std::stable_sort(list.begin(), list.end(),
                     [](const AppointmentModel& x, const AppointmentModel& y) { return x.startsAt < y.startsAt; });
  return groups;
}

std::vector<std::pair<QString, QString>> salonStaffNames(const std::vector<SalonStaffEntry>& staff)
{
  std::vector<std::pair<QString, QString>> names;
  for (const SalonStaffEntry& s : staff) {
    if (!s.isBookable && s.serviceIds.isEmpty()) continue;
    auto same = std::find_if(names.begin(), names.end(), [&](const auto& n) { return n.first == s.id; });
    if (same != names.end()) same->second = s.name;
    else names.push_back({s.id, s.name});
  }
  return names;
}

bool salonNoticeStale(const QSet<QString>& ids, QSet<QString>& seen, const std::vector<AppointmentModel>& loaded)
{
  if (ids.isEmpty()) return false;
  QHash<QString, const AppointmentModel*> byId;
  for (const AppointmentModel& a : loaded) byId.insert(a.id, &a);
  bool stale = false;
  for (const QString& id : ids) {
    const auto it = byId.constFind(id);
    if (it != byId.cend()) {
      seen.insert(id);
      if ((*it)->status == AppointmentStatus::cancelled || (*it)->status == AppointmentStatus::noShow) stale = true;
    } else if (seen.contains(id)) {
      stale = true;
    }
  }
  return stale;
}

// ---------------------------------------------------------------- the cubit

AppointmentsCubit::AppointmentsCubit(std::shared_ptr<SalonRepo> repo, std::shared_ptr<SalonWriteKeys> keys,
                                     QObject* parent)
    : Cubit<AppointmentsState>(AppointmentsState{}, parent), repo_(std::move(repo)), keys_(std::move(keys))
{
}

AppointmentsCubit::~AppointmentsCubit() = default;

QCoro::Task<void> AppointmentsCubit::load() { return runLoad(QPointer(this), repo_, ++loads_); }

QCoro::Task<void> AppointmentsCubit::runLoad(QPointer<AppointmentsCubit> self, std::shared_ptr<SalonRepo> repo,
                                             int ticket)
{
  if (!self || !repo) co_return;
  self->emitState(AppointmentsState{});
  AppointmentsState next;
  try {
    next.appointments = co_await repo->todayAppointments();
    next.phase = AppointmentsState::Phase::loaded;
  } catch (...) {
    next.phase = AppointmentsState::Phase::error;
    next.message = salonFailureText(std::current_exception(), u"salon day load");
  }
  // A load asked later owns the board: this answer came too late.
  if (!self || ticket != self->loads_) co_return;
  self->emitState(std::move(next));
}

QCoro::Task<bool> AppointmentsCubit::cancel(QString id)
{
  return runAction(QPointer(this), repo_, keys_, std::move(id), QStringLiteral("cancel"));
}

QCoro::Task<bool> AppointmentsCubit::noShow(QString id)
{
  return runAction(QPointer(this), repo_, keys_, std::move(id), QStringLiteral("no_show"));
}

QCoro::Task<bool> AppointmentsCubit::checkIn(QString id)
{
  return runAction(QPointer(this), repo_, keys_, std::move(id), QStringLiteral("check_in"));
}

QCoro::Task<bool> AppointmentsCubit::runAction(QPointer<AppointmentsCubit> self, std::shared_ptr<SalonRepo> repo,
                                               std::shared_ptr<SalonWriteKeys> keys, QString id, QString action)
{
  if (!self || !repo) co_return false;
  const QString slot = action + u':' + id;
  const QString key = keys->keyFor(slot);
  bool acted = false;
  bool answered = true;
  try {
    if (action == u"check_in") co_await repo->checkIn(id, key);
    else co_await repo->appointmentAction(id, action, key);
    acted = true;
  } catch (const BookingRequestError& e) {
    // Without an answer the write may have happened: the key stays for the
    // next try, which the back end then answers as the first.
    answered = e.error.status().has_value();
  } catch (const SalonShapeError&) {
    // Taken, but the answer did not read: the reload shows what it did.
    acted = true;
  } catch (const SalonPathError&) {
  } catch (...) {
    reportCaught(u"salon appointment action");
  }
  if (answered) keys->forget(slot);
  if (!self) co_return acted;
  if (!acted) co_return false;
  co_await self->load();
  co_return true;
}

// ---------------------------------------------------------------- the cards

SalonCardRow salonCardRowOf(const AppointmentModel& a, bool arabic)
{
  SalonCardRow row;
  row.apptId = a.id;
  row.timeRange = BookingUi::hm(a.startsAt) + QStringLiteral(" - ") + BookingUi::hm(a.endsAt);
  row.customer = a.customerName && !a.customerName->isEmpty() ? *a.customerName : QStringLiteral("—");
  QStringList names;
  for (const AppointmentServiceLine& line : a.services) names << (arabic ? line.nameAr : line.nameEn);
  row.services = names.join(QStringLiteral("، "));
  row.statusLabel = salonStatusLabel(a.status);
  row.badge = appBadgeVariantName(salonStatusBadge(a.status));
  row.homeVisit = a.isHomeVisit();
  if (row.homeVisit) {
    row.homeText = translate(QStringLiteral("salon.home_visit"));
    if (a.customerAddress && !a.customerAddress->isEmpty()) row.homeText += QStringLiteral(" — ") + *a.customerAddress;
  }
  const bool waiting = a.status == AppointmentStatus::booked || a.status == AppointmentStatus::confirmed;
  row.canCheckIn = waiting;
  row.canNoShow = waiting;
  row.canCheckout = a.status == AppointmentStatus::checkedIn;
  row.canCancel = waiting || a.status == AppointmentStatus::checkedIn;
  return row;
}

// ---------------------------------------------------------------- the board

AppointmentsBoard::AppointmentsBoard(QObject* parent)
    : QObject(parent),
      strip_(this),
      columns_([](const SalonColumnRow& r) { return r.staffId; },
               {{"staffId", [](const SalonColumnRow& r) { return QVariant(r.staffId); }},
                {"header", [](const SalonColumnRow& r) { return QVariant(r.header); }},
                {"cards", [](const SalonColumnRow& r) { return QVariant::fromValue(r.cards); }}},
               this)
{
  connect(&strip_, &StaffDayStrip::opened, this, &AppointmentsBoard::openTicket);
}

AppointmentsBoard::~AppointmentsBoard() = default;

void AppointmentsBoard::setTill(SalonPorts* till)
{
  if (till == till_) return;
  till_ = till;
  emit tillChanged();
  if (!till || cubit_) return;
  std::shared_ptr<SalonRepo> repo = till->newRepo();
  repo_ = repo;
  cubit_ = std::make_unique<AppointmentsCubit>(repo, keys_);
  connect(cubit_.get(), &CubitBase::stateChanged, this, &AppointmentsBoard::stateCame);
  cubit_->load();
  runStaff(QPointer(this), std::move(repo));
}

QCoro::Task<void> AppointmentsBoard::runStaff(QPointer<AppointmentsBoard> self, std::shared_ptr<SalonRepo> repo)
{
  std::vector<SalonStaffEntry> staff;
  try {
    staff = co_await repo->salonStaff();
  } catch (...) {
    // Without the staff list the columns keep the appointments' own names.
    co_return;
  }
  if (!self) co_return;
  self->staffNames_ = salonStaffNames(staff);
  self->rebuild();
}

QString AppointmentsBoard::phase() const
{
  if (!cubit_) return QStringLiteral("loading");
  switch (cubit_->state().phase) {
    case AppointmentsState::Phase::loaded: return QStringLiteral("loaded");
    case AppointmentsState::Phase::error: return QStringLiteral("error");
    case AppointmentsState::Phase::loading: break;
  }
  return QStringLiteral("loading");
}

QString AppointmentsBoard::errorText() const { return cubit_ ? cubit_->state().message : QString(); }

bool AppointmentsBoard::empty() const
{
  return cubit_ && cubit_->state().phase == AppointmentsState::Phase::loaded && cubit_->state().appointments.empty();
}

const ListModel<SalonCardRow>* AppointmentsBoard::cardsOf(const QString& staffId) const
{
  const auto it = cards_.find(staffId);
  return it == cards_.end() ? nullptr : it->second.get();
}

QString AppointmentsBoard::noticeTone() const
{
  switch (noticeTone_) {
    case NoticeTone::info: return QStringLiteral("info");
    case NoticeTone::error: return QStringLiteral("error");
    case NoticeTone::success: break;
  }
  return QStringLiteral("success");
}

void AppointmentsBoard::stateCame()
{
  if (cubit_ && cubit_->state().phase == AppointmentsState::Phase::loaded && notice_ &&
      salonNoticeStale(noticeIds_, noticeSeen_, cubit_->state().appointments)) {
    notice_.reset();
    noticeIds_.clear();
    noticeSeen_.clear();
  }
  rebuild();
}

QString AppointmentsBoard::headerOf(const QString& staffId, const std::vector<AppointmentModel>& column) const
{
  for (const auto& [id, name] : staffNames_)
    if (id == staffId) return name;
  if (!column.empty() && column.front().staffName && !column.front().staffName->isEmpty())
    return *column.front().staffName;
  return staffId;
}

void AppointmentsBoard::rebuild()
{
  const bool arabic = isArabicUi();
  std::vector<SalonColumnRow> columns;
  if (cubit_ && cubit_->state().phase == AppointmentsState::Phase::loaded) {
    for (const auto& [staffId, list] : appointmentsByStaff(cubit_->state().appointments)) {
      std::unique_ptr<ListModel<SalonCardRow>>& model = cards_[staffId];
      if (!model) model = boardCardModel();
      std::vector<SalonCardRow> rows;
      rows.reserve(list.size());
      for (const AppointmentModel& a : list) rows.push_back(salonCardRowOf(a, arabic));
      model->replace(std::move(rows));
      columns.push_back(SalonColumnRow{staffId, headerOf(staffId, list), model.get()});
    }
  }
  columns_.replace(std::move(columns));
  if (cubit_ && cubit_->state().phase == AppointmentsState::Phase::loaded)
    strip_.show(cubit_->state().appointments, staffNames_, I18n::instance().isRtl());
  else
    strip_.show({}, {}, I18n::instance().isRtl());
  emit changed();
}

void AppointmentsBoard::relabel() { rebuild(); }

void AppointmentsBoard::say(const QString& text, NoticeTone tone, QSet<QString> ids)
{
  notice_ = text;
  noticeTone_ = tone;
  noticeIds_ = std::move(ids);
  noticeSeen_.clear();
  emit changed();
}

void AppointmentsBoard::closeNotice()
{
  notice_.reset();
  noticeIds_.clear();
  emit changed();
}

void AppointmentsBoard::refresh()
{
  if (cubit_) cubit_->load();
}

void AppointmentsBoard::checkIn(const QString& id)
{
  if (!cubit_ || busyId_) return;
  runQuick(QPointer(this), id, QStringLiteral("check_in"));
}

void AppointmentsBoard::noShow(const QString& id)
{
  if (!cubit_ || busyId_) return;
  runQuick(QPointer(this), id, QStringLiteral("no_show"));
}

QCoro::Task<void> AppointmentsBoard::runQuick(QPointer<AppointmentsBoard> self, QString id, QString action)
{
  self->busyId_ = id;
  emit self->changed();
  AppointmentsCubit* cubit = self->cubit_.get();
  // A failed check-in or no-show leaves the board as it was.
  if (action == u"check_in") co_await cubit->checkIn(id);
  else co_await cubit->noShow(id);
  if (!self) co_return;
  self->busyId_.reset();
  emit self->changed();
}

void AppointmentsBoard::cancel(const QString& id)
{
  if (!cubit_ || !till_ || busyId_) return;
  runCancel(QPointer(this), till_, id);
}

QCoro::Task<void> AppointmentsBoard::runCancel(QPointer<AppointmentsBoard> self, QPointer<SalonPorts> till, QString id)
{
  ConfirmRequest ask;
  ask.title = translate(QStringLiteral("salon.cancel_action"));
  ask.message = translate(QStringLiteral("salon.cancel_confirm"));
  ask.confirmLabel = translate(QStringLiteral("booking.table.cancel_yes"));
  ask.cancelLabel = translate(QStringLiteral("booking.keep"));
  ask.icon = QStringLiteral("event_busy");
  ask.tone = VoTone::danger;
  ask.confirmKey = QStringLiteral("appointments.cancel.confirm");
  VoDialogPresenter& dialogs = till->dialogs();
  const bool yes = co_await dialogs.confirm(std::move(ask));
  if (!yes || !self || !self->cubit_ || self->busyId_) co_return;
  self->busyId_ = id;
  emit self->changed();
  AppointmentsCubit* cubit = self->cubit_.get();
  const bool done = co_await cubit->cancel(id);
  if (!self) co_return;
  self->busyId_.reset();
  if (!done) self->say(translate(QStringLiteral("salon.action_failed")), NoticeTone::error);
  emit self->changed();
}

std::optional<AppointmentModel> AppointmentsBoard::loaded(const QString& id) const
{
  if (!cubit_ || cubit_->state().phase != AppointmentsState::Phase::loaded) return std::nullopt;
  for (const AppointmentModel& a : cubit_->state().appointments)
    if (a.id == id) return a;
  return std::nullopt;
}

void AppointmentsBoard::openTicket(const QString& id)
{
  if (std::optional<AppointmentModel> a = loaded(id)) openTicketOf(std::move(*a));
}

void AppointmentsBoard::openTicketOf(AppointmentModel appointment)
{
  if (!till_ || !repo_ || sheetOpen()) return;
  ticket_ = new AppointmentTicket(std::move(appointment), repo_, keys_, till_->dialogs(), till_->currency(), this);
  connect(ticket_, &AppointmentTicket::finished, this, &AppointmentsBoard::ticketEnded);
  emit sheetsChanged();
}

void AppointmentsBoard::ticketEnded()
{
  if (!ticket_) return;
  const AppointmentModel shown = ticket_->appointment();
  const std::optional<TicketResult> result = ticket_->result();
  ticket_->deleteLater();
  ticket_.clear();
  emit sheetsChanged();
  runTicketEnd(QPointer(this), shown, result);
}

QCoro::Task<void> AppointmentsBoard::runTicketEnd(QPointer<AppointmentsBoard> self, AppointmentModel shown,
                                                  std::optional<TicketResult> result)
{
  if (!result) co_return;
  if (*result == TicketResult::changed) {
    if (self->cubit_) co_await self->cubit_->load();
    co_return;
  }
  // The checkout charges what the back end holds now; without a fresh copy
  // it charges what the ticket showed.
  std::optional<AppointmentModel> fresh;
  const std::shared_ptr<SalonRepo> repo = self->repo_;
  try {
    for (AppointmentModel& a : co_await repo->todayAppointments())
      if (a.id == shown.id) {
        fresh = std::move(a);
        break;
      }
  } catch (...) {
    // The ticket's copy is charged.
  }
  if (!self) co_return;
  self->openCheckout(fresh ? std::move(*fresh) : std::move(shown));
}

void AppointmentsBoard::checkout(const QString& id)
{
  if (!till_ || !repo_ || sheetOpen()) return;
  if (std::optional<AppointmentModel> a = loaded(id)) openCheckout(std::move(*a));
}

void AppointmentsBoard::openCheckout(AppointmentModel appointment)
{
  if (!till_ || !repo_ || checkout_) return;
  QPointer<SalonPorts> till = till_;
  AppointmentCheckout::PayGate gate = [till]() -> QCoro::Task<bool> {
    if (!till) co_return false;
    co_return co_await till->paymentAllowed();
  };
  checkout_ = new AppointmentCheckout(repo_, keys_, std::move(appointment), till_->currency().code, std::move(gate),
                                      this);
  connect(checkout_, &AppointmentCheckout::orderReady, this, &AppointmentsBoard::checkoutOrderReady);
  connect(checkout_, &AppointmentCheckout::closed, this, &AppointmentsBoard::checkoutClosed);
  emit sheetsChanged();
}

void AppointmentsBoard::checkoutOrderReady()
{
  if (!checkout_ || !till_) return;
  const AppointmentCheckoutState& made = checkout_->cubit().state();
  SplitTenderRequest request;
  request.orderId = made.orderId;
  request.orderTotalOverride = made.total;
  // The checkout sheet goes first (and the board reloads); the payment is
  // not waited for.
  checkout_->dismiss();
  runPay(QPointer(this), till_, std::move(request));
}

QCoro::Task<void> AppointmentsBoard::runPay(QPointer<AppointmentsBoard> self, QPointer<SalonPorts> till,
                                            SplitTenderRequest request)
{
  ++self->paying_;
  const bool settled = co_await till->pay(std::move(request));
  if (!self) co_return;
  --self->paying_;
  // Paid: the board shows the appointment as the back end now holds it.
  if (settled && self->cubit_) self->cubit_->load();
  emit self->changed();
}

void AppointmentsBoard::checkoutClosed()
{
  if (!checkout_) return;
  checkout_->deleteLater();
  checkout_.clear();
  emit sheetsChanged();
  if (cubit_) cubit_->load();
}

void AppointmentsBoard::walkIn()
{
  if (!till_ || !repo_ || sheetOpen()) return;
  walkIn_ = new WalkInBookingSheetState(repo_, till_->currency(), this);
  connect(walkIn_, &WalkInBookingSheetState::finished, this, &AppointmentsBoard::walkInEnded);
  emit sheetsChanged();
}

void AppointmentsBoard::walkInEnded()
{
  if (!walkIn_) return;
  const bool booked = walkIn_->booked();
  walkIn_->deleteLater();
  walkIn_.clear();
  emit sheetsChanged();
  runWalkInEnd(QPointer(this), booked);
}

QCoro::Task<void> AppointmentsBoard::runWalkInEnd(QPointer<AppointmentsBoard> self, bool booked)
{
  if (booked) self->say(translate(QStringLiteral("salon.booking_created")));
  // Dismissed or not, the day is loaded again.
  if (self->cubit_) co_await self->cubit_->load();
}

void AppointmentsBoard::newBooking()
{
  if (!till_ || !repo_ || sheetOpen()) return;
  booking_ = new SalonBookingSheetState(repo_, till_->currency(), this);
  connect(booking_, &SalonBookingSheetState::finished, this, &AppointmentsBoard::bookingEnded);
  emit sheetsChanged();
}

void AppointmentsBoard::bookingEnded()
{
  if (!booking_) return;
  std::optional<std::vector<AppointmentModel>> made = booking_->result();
  booking_->deleteLater();
  booking_.clear();
  emit sheetsChanged();
  if (made && !made->empty()) runBooked(QPointer(this), std::move(*made));
}

QCoro::Task<void> AppointmentsBoard::runBooked(QPointer<AppointmentsBoard> self, std::vector<AppointmentModel> made)
{
  const AppointmentModel& first = made.front();
  QSet<QString> ids;
  for (const AppointmentModel& a : made) ids.insert(a.id);
  const QString when = BookingUi::dayLabel(first.startsAt) + u' ' + BookingUi::hm(first.startsAt);
  self->say(translateNamed(QStringLiteral("booking.salon.saved"),
                           {{QStringLiteral("name"), first.customerName.value_or(QString())},
                            {QStringLiteral("when"), when}}),
            NoticeTone::success, std::move(ids));
  if (self->cubit_) co_await self->cubit_->load();
  if (!self) co_return;
  self->openTicketOf(made.front());
}

}  // namespace vel
