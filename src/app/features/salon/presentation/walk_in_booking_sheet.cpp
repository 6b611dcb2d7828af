/*
 * Runs the walk-in booking from the service list to the saved appointment. The steps only go
 * forward: ticks lead to a staff member, and she leads to the free starts. Services, times and the
 * booking each go through a static coroutine that holds a weak pointer to the sheet and drops its
 * answer when the sheet is gone or finished. The two loads also carry a counter, so an older
 * answer can't replace a newer one. Changes of state end in rebuild, which refills the three lists
 * and emits changed, until finish closes the sheet.
 */
#include "features/salon/presentation/walk_in_booking_sheet.h"

#include <QCoroTask>

#include <algorithm>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/salon/presentation/salon_failure_text.h"

namespace vel {

namespace {

QString walkInFailure(const std::exception_ptr& error) { return salonFailureText(error, u"salon walk-in"); }

}  // namespace

std::vector<SalonStaffModel> walkInEligibleStaff(const std::vector<SalonServiceModel>& services,
                                                 const QStringList& ticked)
{
  // Pointers into services, taken in the list's order and not in the order ticked; they are used
  // only within this call.
  std::vector<const SalonServiceModel*> chosen;
  for (const SalonServiceModel& s : services)
    if (ticked.contains(s.id)) chosen.push_back(&s);
  std::vector<SalonStaffModel> out;
  if (chosen.empty()) return out;
  // The first chosen service leads and the others can only drop people: with A and B on one and B
  // and C on the next, B alone remains.
  for (const SalonStaffModel& first : chosen.front()->eligibleStaff) {
    if (std::any_of(out.begin(), out.end(), [&](const SalonStaffModel& o) { return o.id == first.id; })) continue;
    std::optional<SalonStaffModel> last;
    bool everywhere = true;
    for (const SalonServiceModel* s : chosen) {
      // Searched from the back, so a person listed twice by one service is taken from the later
      // entry.
      const auto it = std::find_if(s->eligibleStaff.rbegin(), s->eligibleStaff.rend(),
                                   [&](const SalonStaffModel& st) { return st.id == first.id; });
      if (it == s->eligibleStaff.rend()) {
        everywhere = false;
        break;
      }
      last = *it;
    }
    if (everywhere && last) out.push_back(*last);
  }
  return out;
}

std::vector<AvailabilitySlot> walkInSlotsOf(const std::vector<StaffAvailability>& rows, const QString& staffId)
{
  std::vector<AvailabilitySlot> out;
  for (const StaffAvailability& row : rows)
    if (staffId.isEmpty() || row.staffUserId == staffId)
      out.insert(out.end(), row.freeSlots.begin(), row.freeSlots.end());
  // Starts that fall together keep the order of their rows, and both stay in the list.
  std::stable_sort(out.begin(), out.end(),
                   [](const AvailabilitySlot& a, const AvailabilitySlot& b) { return a.startsAt < b.startsAt; });
  return out;
}

WalkInBookingSheetState::WalkInBookingSheetState(std::shared_ptr<SalonRepo> repo,
                                                 std::optional<BookingCurrency> currency, QObject* parent)
    : QObject(parent),
      repo_(std::move(repo)),
      currency_(std::move(currency)),
      serviceRows_([](const WalkInServiceRow& r) { return r.serviceId; },
                   {{"serviceId", [](const WalkInServiceRow& r) { return QVariant(r.serviceId); }},
                    {"name", [](const WalkInServiceRow& r) { return QVariant(r.name); }},
                    {"subtitle", [](const WalkInServiceRow& r) { return QVariant(r.subtitle); }},
                    {"ticked", [](const WalkInServiceRow& r) { return QVariant(r.ticked); }}},
                   this),
      staffRows_([](const WalkInStaffRow& r) { return r.staffId; },
                 {{"staffId", [](const WalkInStaffRow& r) { return QVariant(r.staffId); }},
                  {"name", [](const WalkInStaffRow& r) { return QVariant(r.name); }},
                  {"selected", [](const WalkInStaffRow& r) { return QVariant(r.selected); }}},
                 this),
      slotRows_([](const SalonSlotRow& r) { return QString::number(r.index); },
                {{"slotIndex", [](const SalonSlotRow& r) { return QVariant(r.index); }},
                 {"label", [](const SalonSlotRow& r) { return QVariant(r.label); }},
                 {"selected", [](const SalonSlotRow& r) { return QVariant(r.selected); }}},
                this)
{
  loadServices();
}

WalkInBookingSheetState::~WalkInBookingSheetState() = default;

QString WalkInBookingSheetState::servicesPhase() const
{
  // The error is asked first; with neither an error nor an answer the request is still out.
  if (servicesError_) return QStringLiteral("error");
  return services_ ? QStringLiteral("ready") : QStringLiteral("loading");
}

QString WalkInBookingSheetState::slotsPhase() const
{
  if (availabilityError_) return QStringLiteral("error");
  return availability_ ? QStringLiteral("ready") : QStringLiteral("loading");
}

void WalkInBookingSheetState::loadServices()
{
  // Clearing both puts the phase back to loading. The ticks stay, and the answer drops those it no
  // longer lists.
  services_.reset();
  servicesError_.reset();
  rebuild();
  runServices(QPointer(this), repo_, ++serviceLoads_);
}

QCoro::Task<void> WalkInBookingSheetState::runServices(QPointer<WalkInBookingSheetState> self,
                                                       std::shared_ptr<SalonRepo> repo, int ticket)
{
  QCoro::Task<std::vector<SalonServiceModel>> request = repo->listServices();
  SalonAnswer<std::vector<SalonServiceModel>> got = co_await salonAnswerOf(std::move(request), walkInFailure);
  // The sheet may have been destroyed during the wait, so self is tested before any member is
  // read. The repo is held by the coroutine's own parameter and doesn't depend on the sheet.
  if (!self || self->finished_ || ticket != self->serviceLoads_) co_return;
  self->services_ = std::move(got.value);
  self->servicesError_ = std::move(got.error);
  // A service the list no longer holds is no longer ticked.
  if (self->services_) {
    QStringList kept;
    for (const QString& id : self->ticked_)
      if (std::any_of(self->services_->begin(), self->services_->end(),
                      [&](const SalonServiceModel& s) { return s.id == id; }))
        kept << id;
    self->ticked_ = kept;
  }
  self->rebuild();
}

void WalkInBookingSheetState::retryServices()
{
  if (step_ != serviceStep || finished_) return;
  loadServices();
}

void WalkInBookingSheetState::toggle(const QString& serviceId)
{
  if (step_ != serviceStep || !services_ || finished_) return;
  if (std::none_of(services_->begin(), services_->end(), [&](const SalonServiceModel& s) { return s.id == serviceId; }))
    return;
  // The order of the ticks matters, as the first one is used to ask for times. Ticking A and B,
  // then A off and on again, leaves B, A, so the times are asked for B.
  if (ticked_.contains(serviceId)) ticked_.removeAll(serviceId);
  else ticked_ << serviceId;
  rebuild();
}

void WalkInBookingSheetState::toStaff()
{
  if (!canToStaff()) return;
  step_ = staffStep;
  rebuild();
}

void WalkInBookingSheetState::chooseStaff(const QString& staffId)
{
  if (step_ != staffStep || !services_) return;
  // Looked up among those who do every ticked service; an id outside that list leaves the earlier
  // choice as it was.
  for (const SalonStaffModel& st : walkInEligibleStaff(*services_, ticked_))
    if (st.id == staffId) {
      staff_ = st;
      rebuild();
      return;
    }
}

void WalkInBookingSheetState::toSlot()
{
  if (!canToSlot()) return;
  step_ = slotStep;
  loadSlots();
}

void WalkInBookingSheetState::retrySlots()
{
  if (step_ != slotStep || saving_ || finished_) return;
  loadSlots();
}

void WalkInBookingSheetState::loadSlots()
{
  availability_.reset();
  availabilityError_.reset();
  // slot_ is a place in shownSlots_, so the two are emptied together; a kept index would point at
  // another start or past the end.
  shownSlots_.clear();
  slot_.reset();
  rebuild();
  const QString today = BookingUi::ymd(Clock::now());
  runSlots(QPointer(this), repo_, today, ticked_.value(0), staff_ ? staff_->id : QString(), ++slotLoads_);
}

QCoro::Task<void> WalkInBookingSheetState::runSlots(QPointer<WalkInBookingSheetState> self,
                                                    std::shared_ptr<SalonRepo> repo, QString day, QString serviceId,
                                                    QString staffId, int ticket)
{
  std::optional<QString> staff;
  if (!staffId.isEmpty()) staff = staffId;
  QCoro::Task<std::vector<StaffAvailability>> request = repo->availability(day, serviceId, staff);
  SalonAnswer<std::vector<StaffAvailability>> got = co_await salonAnswerOf(std::move(request), walkInFailure);
  // A later load (a retry) owns the times: this answer came too late.
  if (!self || self->finished_ || ticket != self->slotLoads_) co_return;
  self->availability_ = std::move(got.value);
  self->availabilityError_ = std::move(got.error);
  // After a failed load the list is empty, yet noSlots stays false because there is no
  // availability, so the view can tell an error from a full day.
  self->shownSlots_ = self->availability_ ? walkInSlotsOf(*self->availability_, staffId) : std::vector<AvailabilitySlot>{};
  self->rebuild();
}

void WalkInBookingSheetState::chooseSlot(int index)
{
  if (step_ != slotStep || saving_ || index < 0 || index >= int(shownSlots_.size())) return;
  slot_ = index;
  rebuild();
}

void WalkInBookingSheetState::book()
{
  if (!staff_ || !slot_ || saving_ || finished_) return;
  nlohmann::ordered_json ids = nlohmann::ordered_json::array();
  for (const QString& id : ticked_) ids.push_back(id.toStdString());
  nlohmann::ordered_json body = {{"staff_user_id", staff_->id.toStdString()},
                                 {"service_ids", std::move(ids)},
                                 {"starts_at", salonUtcIso(shownSlots_[std::size_t(*slot_)].startsAt).toStdString()},
                                 {"location_type", "salon"}};
  // Taken before body is moved into runBook. The same staff, services and start make the same
  // body, so a second press after a failure goes with the same key, while another start gets a new
  // one.
  const QString key = bookKey_.keyFor(body);
  // Set before the request leaves, so a second press returns at the check on top.
  saving_ = true;
  bookFailed_ = false;
  rebuild();
  runBook(QPointer(this), repo_, std::move(body), key);
}

QCoro::Task<void> WalkInBookingSheetState::runBook(QPointer<WalkInBookingSheetState> self,
                                                   std::shared_ptr<SalonRepo> repo, nlohmann::ordered_json body,
                                                   QString key)
{
  bool made = false;
  // Every exception ends as a failed booking, but the two named kinds are expected and go
  // unreported.
  try {
    co_await repo->createAppointment(std::move(body), key);
    made = true;
  } catch (const BookingRequestError&) {
  } catch (const SalonShapeError&) {
  } catch (...) {
    reportCaught(u"salon walk-in booking");
  }
  // A sheet dismissed while the request ran has already ended; returning here keeps finished from
  // being emitted a second time.
  if (!self || self->finished_) co_return;
  if (made) {
    self->finish(true);
    co_return;
  }
  // Staff, services and start are kept, so Book can be pressed again at once.
  self->saving_ = false;
  self->bookFailed_ = true;
  self->rebuild();
}

void WalkInBookingSheetState::dismiss()
{
  if (finished_) return;
  finish(false);
}

void WalkInBookingSheetState::finish(bool booked)
{
  // Both flags are set before the signals, so a listener to finished can already read booked().
  finished_ = true;
  booked_ = booked;
  emit changed();
  emit finished();
}

// Names, units and prices are put into text by rebuild, so a change of language needs this call
// and no new request.
void WalkInBookingSheetState::relabel() { rebuild(); }

void WalkInBookingSheetState::rebuild()
{
  const bool arabic = isArabicUi();
  std::vector<WalkInServiceRow> services;
  if (services_)
    for (const SalonServiceModel& s : *services_)
      services.push_back(WalkInServiceRow{
          s.id, arabic ? s.nameAr : s.nameEn,
          QString::number(s.durationMinutes) + u' ' + translate(QStringLiteral("salon.minutes_unit")) +
              QStringLiteral(" — ") + BookingUi::price(s.price, currency_),
          ticked_.contains(s.id)});
  serviceRows_.replace(std::move(services));

  // Worked out afresh from the ticks each time, so this list follows every toggle, even before the
  // staff step.
  std::vector<WalkInStaffRow> staff;
  if (services_)
    for (const SalonStaffModel& st : walkInEligibleStaff(*services_, ticked_))
      staff.push_back(WalkInStaffRow{st.id, st.name, staff_ && staff_->id == st.id});
  staffRows_.replace(std::move(staff));

  std::vector<SalonSlotRow> rows;
  rows.reserve(shownSlots_.size());
  for (std::size_t i = 0; i < shownSlots_.size(); ++i)
    rows.push_back(SalonSlotRow{int(i), BookingUi::hm(shownSlots_[i].startsAt), slot_ && std::size_t(*slot_) == i});
  slotRows_.replace(std::move(rows));
  // Sent after the three lists are filled, so whoever reacts to it finds lists and properties in
  // agreement.
  emit changed();
}

}  // namespace vel
