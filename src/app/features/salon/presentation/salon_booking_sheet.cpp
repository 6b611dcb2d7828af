/*
 * Drives a booking from client to services, to time, to confirmation, and sends it to the salon
 * client as one request. Setters and choices change plain state; rebuild() then turns that state
 * into the four list models and emits changed(), so the view does not patch rows itself. Requests
 * run as coroutines that hold a QPointer to the sheet and their own share of the repo, and an
 * answer is dropped once the sheet is gone or finished. Searches and time loads also carry a
 * ticket number, so that just the latest one may write its result. finish() ends the sheet, with
 * the made appointments or with nothing.
 */
#include "features/salon/presentation/salon_booking_sheet.h"

#include <QCoroTask>
#include <QtCore/QUuid>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/salon/presentation/salon_failure_text.h"

namespace vel {

namespace {

QString bookingSheetServiceName(const SalonServiceModel& s, bool arabic) { return arabic ? s.nameAr : s.nameEn; }

// The bare number goes into the translated pattern as n, so word order and unit come from the
// language.
QString bookingSheetMinutes(int minutes)
{
  return translateNamed(QStringLiteral("booking.minutes_n"), {{QStringLiteral("n"), QString::number(minutes)}});
}

// The cashier's text for a failed request of the sheet.
QString bookingSheetFailure(const std::exception_ptr& error)
{
  // Rethrown just to sort it by type: the three request errors named here are expected and pass
  // silently, while anything else is reported from inside the handler, where it is still the
  // current exception. The cashier gets a text in every case. The pointer must not be null, since
  // rethrowing a null one is undefined.
  try {
    std::rethrow_exception(error);
  } catch (const BookingRequestError&) {
  } catch (const SalonShapeError&) {
  } catch (const SalonPathError&) {
  } catch (...) {
    reportCaught(u"salon booking sheet");
  }
  return BookingUi::friendlyError(error, isArabicUi());
}

}  // namespace

// Gives the same key as long as the body equals the one from the call before, so a repeated
// confirm after a failure goes out under its first key. Only the last body is remembered: with
// bodies A, A, B, A the keys are k1, k1, k2, k3.
QString SalonBodyKey::keyFor(const nlohmann::ordered_json& body)
{
  if (!body_ || *body_ != body) {
    body_ = body;
    key_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
  }
  return key_;
}

QString salonSlotLabel(const QDateTime& start, const QDateTime& end)
{
  // The mark keeps the earlier time on the left in a right-to-left line.
  return QStringLiteral("\u200E") + BookingUi::hm(start) + QStringLiteral(" – ") + BookingUi::hm(end);
}

// Each list model gets a function for the row's identity and a table of role names for QML. Both
// first loads start here, before any input: the services, and a client search with empty text so
// that the first step has rows to show.
SalonBookingSheetState::SalonBookingSheetState(std::shared_ptr<SalonRepo> repo, std::optional<BookingCurrency> currency,
                                               QObject* parent)
    : QObject(parent),
      repo_(std::move(repo)),
      currency_(std::move(currency)),
      debounce_(this),
      clientRows_([](const SalonClientRow& r) { return r.clientKey; },
                  {{"clientKey", [](const SalonClientRow& r) { return QVariant(r.clientKey); }},
                   {"name", [](const SalonClientRow& r) { return QVariant(r.name); }},
                   {"phone", [](const SalonClientRow& r) { return QVariant(r.phone); }},
                   {"visits", [](const SalonClientRow& r) { return QVariant(r.visits); }},
                   {"noShows", [](const SalonClientRow& r) { return QVariant(r.noShows); }},
                   {"selected", [](const SalonClientRow& r) { return QVariant(r.selected); }}},
                  this),
      serviceRows_([](const SalonServiceRow& r) { return r.serviceId; },
                   {{"serviceId", [](const SalonServiceRow& r) { return QVariant(r.serviceId); }},
                    {"name", [](const SalonServiceRow& r) { return QVariant(r.name); }},
                    {"subtitle", [](const SalonServiceRow& r) { return QVariant(r.subtitle); }},
                    {"tickable", [](const SalonServiceRow& r) { return QVariant(r.tickable); }},
                    {"chosen", [](const SalonServiceRow& r) { return QVariant(r.chosen); }},
                    {"staffIds", [](const SalonServiceRow& r) { return QVariant(r.staffIds); }},
                    {"staffNames", [](const SalonServiceRow& r) { return QVariant(r.staffNames); }},
                    {"staffChosen", [](const SalonServiceRow& r) { return QVariant(r.staffChosen); }}},
                   this),
      optionRows_([](const SalonSlotRow& r) { return QString::number(r.index); },
                  {{"slotIndex", [](const SalonSlotRow& r) { return QVariant(r.index); }},
                   {"label", [](const SalonSlotRow& r) { return QVariant(r.label); }},
                   {"selected", [](const SalonSlotRow& r) { return QVariant(r.selected); }}},
                  this),
      lineRows_([](const SalonConfirmLine& r) { return r.key; },
                {{"lineKey", [](const SalonConfirmLine& r) { return QVariant(r.key); }},
                 {"name", [](const SalonConfirmLine& r) { return QVariant(r.name); }},
                 {"detail", [](const SalonConfirmLine& r) { return QVariant(r.detail); }},
                 {"price", [](const SalonConfirmLine& r) { return QVariant(r.price); }}},
                this)
{
  day_ = BookingUi::dayStart(0, Clock::now());
  debounce_.setSingleShot(true);
  debounce_.setInterval(kSearchDelayMs);
  connect(&debounce_, &ClockTimer::timeout, this, &SalonBookingSheetState::searchNow);
  // QCoro tasks start at once and keep running when the returned task is dropped. The coroutine
  // therefore runs inside this call up to its first wait, which is why it may use self there
  // without a check.
  runServices(QPointer(this), repo_);
  runSearch(QPointer(this), repo_, QString(), ++searches_);
}

SalonBookingSheetState::~SalonBookingSheetState() = default;

// ---------------------------------------------------------------- loads

QCoro::Task<void> SalonBookingSheetState::runServices(QPointer<SalonBookingSheetState> self,
                                                      std::shared_ptr<SalonRepo> repo)
{
  self->servicesError_.reset();
  QCoro::Task<std::vector<SalonServiceModel>> request = repo->listServices();
  SalonAnswer<std::vector<SalonServiceModel>> got = co_await salonAnswerOf(std::move(request), bookingSheetFailure);
  // The sheet may have been deleted or finished during the wait, so self must be tested before any
  // member is touched.
  if (!self || self->finished_) co_return;
  if (got.value) self->services_ = std::move(got.value);
  self->servicesError_ = std::move(got.error);
  self->rebuild();
}

// Restarts the delay on each change, so that a search goes out once typing has paused for
// kSearchDelayMs rather than per letter.
void SalonBookingSheetState::setSearch(const QString& text)
{
  if (text == search_) return;
  search_ = text;
  debounce_.stop();
  debounce_.start();
  emit changed();
}

void SalonBookingSheetState::searchNow()
{
  if (finished_) return;
  // The ticket is taken when the search starts. If search 1 is still waiting when search 2 starts,
  // searches_ is 2 and the answer to 1 no longer matches. It then leaves searching_ on as well,
  // because search 2 is still under way.
  runSearch(QPointer(this), repo_, search_, ++searches_);
}

QCoro::Task<void> SalonBookingSheetState::runSearch(QPointer<SalonBookingSheetState> self,
                                                    std::shared_ptr<SalonRepo> repo, QString text, int ticket)
{
  self->searching_ = true;
  emit self->changed();
  std::vector<SalonClient> found;
  try {
    // The answer is awaited into a local, not into the sheet, because the sheet may no longer
    // exist when it comes.
    std::vector<SalonClient> list = co_await repo->searchClients(text);
    found = std::move(list);
  } catch (...) {
    // A failed search shows an empty list, which says no client was found.
    found.clear();
  }
  // A later search owns the list: this answer came too late.
  if (!self || self->finished_ || ticket != self->searches_) co_return;
  self->clientsFound_ = std::move(found);
  self->searching_ = false;
  self->rebuild();
}

// Called on entering the time step and on each day picked. The old times go at once, and option_
// with them: it is an index into options_, and whenText() and book() use it without a range check.
// While the load runs options_ is empty, so chooseOption() refuses every index.
void SalonBookingSheetState::loadOptions()
{
  std::vector<BookingSegmentPlan> plans = SalonBookingPlanner::plan(chosen_, staffBy_);
  loadingOptions_ = true;
  optionsError_.reset();
  options_.clear();
  option_.reset();
  rebuild();
  runOptions(QPointer(this), repo_, std::move(plans), BookingUi::ymd(day_), ++optionLoads_);
}

// Asks for each staff member's free slots in turn, then combines them into times for the whole
// basket. One failed request discards the lot: options_ stays empty and optionsError_ holds the
// text.
QCoro::Task<void> SalonBookingSheetState::runOptions(QPointer<SalonBookingSheetState> self,
                                                     std::shared_ptr<SalonRepo> repo,
                                                     std::vector<BookingSegmentPlan> plans, QString day, int ticket)
{
  std::vector<std::vector<AvailabilitySlot>> slotLists;
  std::optional<QString> error;
  try {
    // One staff member after the other, not all at once.
    for (const BookingSegmentPlan& plan : plans) {
      // The answer may hold rows of other staff, so just the slots of the plan's own staff member
      // are gathered. The list is added even when it is empty, which keeps slotLists[i] belonging
      // to plans[i].
      std::vector<AvailabilitySlot> found;
      for (StaffAvailability& row : co_await repo->basketAvailability(day, plan.serviceIds(), plan.staffUserId))
        if (row.staffUserId == plan.staffUserId)
          found.insert(found.end(), row.freeSlots.begin(), row.freeSlots.end());
      slotLists.push_back(std::move(found));
      // Checked after each answer too, so that a superseded load stops asking for the remaining
      // staff.
      if (!self || self->finished_ || ticket != self->optionLoads_) co_return;
    }
  } catch (...) {
    error = bookingSheetFailure(std::current_exception());
  }
  // A later day or basket owns the times: this answer came too late.
  if (!self || self->finished_ || ticket != self->optionLoads_) co_return;
  self->options_.clear();
  if (!error) {
    // A time that began a little while ago can still be booked. The comparison is strict: one that
    // started exactly kLateStartSeconds ago is left out. The clock is read after the answers came,
    // so time spent waiting counts.
    const QDateTime earliest = Clock::now().addSecs(-kLateStartSeconds);
    for (BookingSlotOption& o : SalonBookingPlanner::combine(plans, slotLists))
      if (o.startsAt > earliest) self->options_.push_back(std::move(o));
  }
  self->optionsError_ = error;
  self->loadingOptions_ = false;
  self->rebuild();
}

// ---------------------------------------------------------------- choices

void SalonBookingSheetState::setNewClient(bool fresh)
{
  // Switching between a new and a known client keeps what was typed and what was picked;
  // newClient_ decides which of the two is used.
  if (fresh == newClient_ || saving_) return;
  newClient_ = fresh;
  rebuild();
}

void SalonBookingSheetState::setName(const QString& name)
{
  if (name == name_) return;
  name_ = name;
  rebuild();
}

void SalonBookingSheetState::setPhone(const QString& phone)
{
  if (phone == phone_) return;
  phone_ = phone;
  rebuild();
}

void SalonBookingSheetState::setNotes(const QString& notes)
{
  // Cuts to kNotesMax UTF-16 units. When the cut text equals what is already kept, changed() is
  // still emitted if the field holds more, so that the view can fall back to the kept text.
  const QString cut = notes.left(kNotesMax);
  if (cut == notes_) {
    // The field holds more than is kept: it is told again.
    if (cut != notes) emit changed();
    return;
  }
  notes_ = cut;
  emit changed();
}

void SalonBookingSheetState::selectClient(const QString& clientKey)
{
  if (saving_) return;
  for (const SalonClient& c : clientsFound_)
    if (c.clientKey == clientKey) {
      // A copy, not a pointer into clientsFound_: the choice outlives a later search whose list no
      // longer has this client.
      selected_ = c;
      rebuild();
      return;
    }
}

const SalonClient* SalonBookingSheetState::selectedClient() const { return selected_ ? &*selected_ : nullptr; }

// Ticks or unticks a service and tries to settle its staff member. Does nothing while saving,
// before the services have come, for an unknown id, or for a service nobody can do.
void SalonBookingSheetState::toggle(const QString& serviceId)
{
  if (!services_ || saving_) return;
  const auto it = std::find_if(services_->begin(), services_->end(),
                               [&](const SalonServiceModel& s) { return s.id == serviceId; });
  if (it == services_->end() || it->eligibleStaff.empty()) return;
  const auto chosen = std::find_if(chosen_.begin(), chosen_.end(),
                                   [&](const SalonServiceModel& s) { return s.id == serviceId; });
  if (chosen != chosen_.end()) {
    chosen_.erase(chosen);
    // Goes together with the erase, so that staffBy_ has no entry for a service that is not
    // chosen; ticking it again starts afresh.
    staffBy_.remove(serviceId);
    rebuild();
    return;
  }
  chosen_.push_back(*it);
  bool given = false;
  // The staff member of the service ticked just before is carried over if they can do this one
  // too. With cut given to s1 and colour open to s1 and s2, ticking colour gives it to s1. If cut
  // has no one yet, or someone who cannot do colour, nothing is carried over.
  if (chosen_.size() >= 2) {
    const auto before = staffBy_.constFind(chosen_[chosen_.size() - 2].id);
    if (before != staffBy_.cend() &&
        std::any_of(it->eligibleStaff.begin(), it->eligibleStaff.end(),
                    [&](const SalonStaffModel& st) { return st.id == *before; })) {
      staffBy_.insert(serviceId, *before);
      given = true;
    }
  }
  // With a single eligible person there is nothing to ask. With several, the service stays without
  // staff, and canNext() holds the step until chooseStaff() is called.
  if (!given && it->eligibleStaff.size() == 1) staffBy_.insert(serviceId, it->eligibleStaff.front().id);
  rebuild();
}

// Accepts just a chosen service and a person eligible for it, so the pairs in staffBy_ can be
// relied on when the plan is made.
void SalonBookingSheetState::chooseStaff(const QString& serviceId, const QString& staffId)
{
  if (saving_) return;
  const auto chosen = std::find_if(chosen_.begin(), chosen_.end(),
                                   [&](const SalonServiceModel& s) { return s.id == serviceId; });
  if (chosen == chosen_.end()) return;
  if (std::none_of(chosen->eligibleStaff.begin(), chosen->eligibleStaff.end(),
                   [&](const SalonStaffModel& st) { return st.id == staffId; }))
    return;
  staffBy_.insert(serviceId, staffId);
  rebuild();
}

void SalonBookingSheetState::pickDay(const QDateTime& day)
{
  if (saving_ || !day.isValid()) return;
  // Reduced to midnight of the local date. At UTC+3, 22:30 UTC on the 4th is 01:30 on the 5th, so
  // the 5th is taken. The same day may be picked again, which loads its times anew.
  day_ = QDateTime(day.toLocalTime().date(), QTime(0, 0));
  loadOptions();
}

void SalonBookingSheetState::chooseOption(int index)
{
  if (saving_ || index < 0 || index >= int(options_.size())) return;
  option_ = index;
  rebuild();
}

// The gate for each step, which next() asks before it moves. The name and phone of a new client
// are measured without surrounding spaces, as book() sends them. The services step needs a staff
// member for every chosen service.
bool SalonBookingSheetState::canNext() const
{
  if (finished_) return false;
  switch (step_) {
    case client:
      if (newClient_) return !name_.trimmed().isEmpty() && phone_.trimmed().size() >= kMinPhone;
      return selected_.has_value();
    case servicesStep:
      return !chosen_.empty() && std::all_of(chosen_.begin(), chosen_.end(), [&](const SalonServiceModel& s) {
        return staffBy_.contains(s.id);
      });
    case time: return option_.has_value();
    case confirm: return !saving_;
  }
  return false;
}

// Moves one step on, or books from the last one. The two cases that return early do so because
// loadOptions() and book() rebuild by themselves.
void SalonBookingSheetState::next()
{
  if (!canNext()) return;
  bookError_.reset();
  switch (step_) {
    case client: step_ = servicesStep; break;
    case servicesStep:
      step_ = time;
      // Loaded on every entry, since the basket may have changed after a step back; a time chosen
      // earlier is lost with it.
      loadOptions();
      return;
    case time: step_ = confirm; break;
    case confirm: book(); return;
  }
  rebuild();
}

// Counts on the step values being consecutive, in the order next() walks them. Going from confirm
// to time loads nothing, so the chosen time is still marked.
void SalonBookingSheetState::back()
{
  if (saving_ || step_ == client || finished_) return;
  bookError_.reset();
  --step_;
  rebuild();
}

// ---------------------------------------------------------------- booking

QString SalonBookingSheetState::clientName() const
{
  if (newClient_) return name_.trimmed();
  return selected_ ? selected_->name : QString();
}

QString SalonBookingSheetState::clientPhone() const
{
  if (newClient_) return phone_.trimmed();
  return selected_ ? selected_->phone.value_or(QString()) : QString();
}

// Builds the request from the current choices. A new client goes without a customer id, a known
// one with whatever id, name and phone the search returned.
void SalonBookingSheetState::book()
{
  if (!option_ || saving_) return;
  const std::vector<BookingSegmentPlan> plans = SalonBookingPlanner::plan(chosen_, staffBy_);
  std::optional<QString> customerId;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  if (newClient_) {
    customerName = name_.trimmed();
    customerPhone = phone_.trimmed();
  } else if (selected_) {
    customerId = selected_->customerId;
    customerName = selected_->name;
    customerPhone = selected_->phone;
  }
  nlohmann::ordered_json body =
      SalonBookingPlanner::body(customerId, customerName, customerPhone, notes_, options_[std::size_t(*option_)], plans);
  // Taken before the body is moved into the request below. An unchanged body after a failed
  // attempt gets that attempt's key again; a changed note or time gets a new one.
  const QString key = bookKey_.keyFor(body);
  // Set before the request starts. From here book(), back(), canNext() and the choice methods
  // refuse, so a second tap cannot send another booking.
  saving_ = true;
  bookError_.reset();
  rebuild();
  runBook(QPointer(this), repo_, std::move(body), key);
}

QCoro::Task<void> SalonBookingSheetState::runBook(QPointer<SalonBookingSheetState> self,
                                                  std::shared_ptr<SalonRepo> repo, nlohmann::ordered_json body,
                                                  QString key)
{
  QCoro::Task<std::vector<AppointmentModel>> request = repo->createBooking(std::move(body), key);
  SalonAnswer<std::vector<AppointmentModel>> made = co_await salonAnswerOf(std::move(request), bookingSheetFailure);
  if (!self || self->finished_) co_return;
  if (made.value) {
    // Saving stays on: the sheet goes.
    self->finish(std::move(made.value));
    co_return;
  }
  // Just a failure frees the sheet again, with the choices untouched, so the cashier can confirm
  // once more or step back.
  self->saving_ = false;
  self->bookError_ = std::move(made.error);
  self->rebuild();
}

void SalonBookingSheetState::dismiss()
{
  if (finished_) return;
  finish(std::nullopt);
}

// result_ is stored before finished() is emitted, so a slot on that signal can already read it.
// Setting finished_ first makes waiting requests drop their answers, and stopping the timer keeps
// a pending search from going out.
void SalonBookingSheetState::finish(std::optional<std::vector<AppointmentModel>> result)
{
  finished_ = true;
  result_ = std::move(result);
  debounce_.stop();
  emit changed();
  emit finished();
}

// ---------------------------------------------------------------- texts

QString SalonBookingSheetState::servicesPhase() const
{
  if (servicesError_) return QStringLiteral("error");
  if (!services_) return QStringLiteral("loading");
  return services_->empty() ? QStringLiteral("empty") : QStringLiteral("ready");
}

QString SalonBookingSheetState::whenText() const
{
  // Empty until a time is chosen. The index is valid whenever it is set, because loadOptions()
  // clears it together with the list.
  if (!option_) return {};
  const BookingSlotOption& o = options_[std::size_t(*option_)];
  return BookingUi::dayLabel(o.startsAt) + QStringLiteral(" · ") + salonSlotLabel(o.startsAt, o.endsAt);
}

QString SalonBookingSheetState::totalLabel() const
{
  return translateNamed(QStringLiteral("booking.salon.total_line"),
                        {{QStringLiteral("min"), QString::number(SalonBookingPlanner::minutes(chosen_))}});
}

QString SalonBookingSheetState::totalPrice() const
{
  return BookingUi::price(SalonBookingPlanner::total(chosen_), currency_);
}

QString SalonBookingSheetState::nextLabel() const
{
  // With two services chosen the button names n as 2 and their minutes; with none it falls back to
  // the plain text for next.
  switch (step_) {
    case servicesStep:
      if (chosen_.empty()) break;
      return translateNamed(QStringLiteral("booking.salon.next_services"),
                            {{QStringLiteral("n"), QString::number(chosen_.size())},
                             {QStringLiteral("min"), QString::number(SalonBookingPlanner::minutes(chosen_))}});
    case confirm: return translate(QStringLiteral("booking.salon.confirm"));
    default: break;
  }
  return translate(QStringLiteral("booking.next"));
}

// The rows hold finished text in the UI language, so a language change needs them made again.
void SalonBookingSheetState::relabel() { rebuild(); }

// Makes all four lists anew from the state and then emits changed(). A method that alters
// something a row shows must end here; setNotes() can emit changed() alone because no row shows
// the notes.
void SalonBookingSheetState::rebuild()
{
  const bool arabic = isArabicUi();
  std::vector<SalonClientRow> clients;
  clients.reserve(clientsFound_.size());
  for (const SalonClient& c : clientsFound_) {
    SalonClientRow row;
    row.clientKey = c.clientKey;
    row.name = c.name.isEmpty() ? translate(QStringLiteral("resv.guest")) : c.name;
    row.phone = c.phone.value_or(QString());
    row.visits = translateNamed(QStringLiteral("booking.salon.visits_n"), {{QStringLiteral("n"), QString::number(c.visits)}});
    if (c.noShows > 0)
      row.noShows = translateNamed(QStringLiteral("booking.salon.no_shows_n"),
                                   {{QStringLiteral("n"), QString::number(c.noShows)}});
    // Compared by key, since selected_ is a copy that may come from an earlier search.
    row.selected = selected_ && selected_->clientKey == c.clientKey;
    clients.push_back(std::move(row));
  }
  clientRows_.replace(std::move(clients));

  std::vector<SalonServiceRow> services;
  if (services_)
    for (const SalonServiceModel& s : *services_) {
      SalonServiceRow row;
      row.serviceId = s.id;
      row.name = bookingSheetServiceName(s, arabic);
      // The same condition under which toggle() accepts a tick; a service without staff says so in
      // place of its length and price.
      row.tickable = !s.eligibleStaff.empty();
      row.subtitle = row.tickable ? bookingSheetMinutes(s.durationMinutes) + QStringLiteral(" · ") +
                                        BookingUi::price(s.price, currency_)
                                  : translate(QStringLiteral("booking.salon.no_staff_for_service"));
      row.chosen = std::any_of(chosen_.begin(), chosen_.end(), [&](const SalonServiceModel& c) { return c.id == s.id; });
      // Filled side by side: staffNames[i] is the name of staffIds[i]. staffChosen below is empty
      // while nobody is chosen.
      for (const SalonStaffModel& st : s.eligibleStaff) {
        row.staffIds << st.id;
        row.staffNames << st.name;
      }
      row.staffChosen = staffBy_.value(s.id);
      services.push_back(std::move(row));
    }
  serviceRows_.replace(std::move(services));

  std::vector<SalonSlotRow> options;
  options.reserve(options_.size());
  // The row's index is the position in options_, the very number chooseOption() takes back.
  for (std::size_t i = 0; i < options_.size(); ++i)
    options.push_back(SalonSlotRow{int(i), salonSlotLabel(options_[i].startsAt, options_[i].endsAt),
                                   option_ && std::size_t(*option_) == i});
  optionRows_.replace(std::move(options));

  std::vector<SalonConfirmLine> lines;
  // One line per service, grouped by the staff member who does it. The key joins both ids: service
  // a7 done by s1 is "s1:a7".
  for (const BookingSegmentPlan& plan : SalonBookingPlanner::plan(chosen_, staffBy_))
    for (const SalonServiceModel& s : plan.services)
      lines.push_back(SalonConfirmLine{plan.staffUserId + u':' + s.id, bookingSheetServiceName(s, arabic),
                                       // A Latin name first would turn the Arabic line left to right.
                                       (arabic ? QStringLiteral("\u200F") : QString()) + plan.staffName +
                                           QStringLiteral(" · ") + bookingSheetMinutes(s.durationMinutes),
                                       BookingUi::price(s.price, currency_)});
  lineRows_.replace(std::move(lines));
  emit changed();
}

}  // namespace vel
