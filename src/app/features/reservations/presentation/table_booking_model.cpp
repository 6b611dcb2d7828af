/*
 * Keeps the choices for one booking and turns them into chip rows and a request body. Opening the
 * sheet, or changing its party or day, asks the repo for slots, and choosing a start asks for the
 * tables at that start. Both loads are coroutines that write their reply back only if the model is
 * alive, not closed and still on the same turn number. Changes to the slots, the start or the
 * table end in rebuild(), which refills both chip lists and emits changed(). The controller has to
 * be set before startNew() or startEditing(), because the loads return at once without one.
 */
#include "features/reservations/presentation/table_booking_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/reservations/data/reservations_repo.h"
#include "features/reservations/presentation/kit/booking_ui.h"
#include "features/reservations/presentation/reservations_controller.h"

namespace vel {

namespace {

// Text of nothing but spaces counts as none, so body() sends null for it and not an empty string.
std::optional<QString> bookingTrimmedOrNone(const QString& text)
{
  const QString t = text.trimmed();
  return t.isEmpty() ? std::nullopt : std::optional<QString>(t);
}

}  // namespace

// Each list gets a key function and its named roles. A slot's key joins index and time, for
// example "3|19:30", so two slots with the same time still have different keys; a table's key is
// its id.
TableBookingModel::TableBookingModel(QObject* parent)
    : QObject(parent),
      slotChips_([](const BookingSlotChip& c) { return QString::number(c.index) + u'|' + c.time; },
                 {{"slotIndex", [](const BookingSlotChip& c) { return QVariant(c.index); }},
                  {"time", [](const BookingSlotChip& c) { return QVariant(c.time); }},
                  {"label", [](const BookingSlotChip& c) { return QVariant(c.label); }},
                  {"available", [](const BookingSlotChip& c) { return QVariant(c.available); }},
                  {"selected", [](const BookingSlotChip& c) { return QVariant(c.selected); }}},
                 this),
      tableChips_([](const BookingTableChip& c) { return c.tableId; },
                  {{"tableId", [](const BookingTableChip& c) { return QVariant(c.tableId); }},
                   {"label", [](const BookingTableChip& c) { return QVariant(c.label); }},
                   {"free", [](const BookingTableChip& c) { return QVariant(c.free); }},
                   {"selected", [](const BookingTableChip& c) { return QVariant(c.selected); }}},
                  this)
{
  day_ = BookingUi::dayStart(0, Clock::now());
}

TableBookingModel::~TableBookingModel() = default;

// Only stores the pointer and signals; it starts no load.
void TableBookingModel::setController(ReservationsController* controller)
{
  if (controller == controller_) return;
  controller_ = controller;
  emit changed();
}

void TableBookingModel::startNew()
{
  editing_ = false;
  edited_.reset();
  party_ = 2;
  day_ = BookingUi::dayStart(0, Clock::now());
  start_.reset();
  tableId_.reset();
  rebuild();
  // No loadTables() here: without a start there is nothing to ask tables for.
  loadSlots();
}

// All fields are copied in before the loads start, because runSlots() reads day_ and party_, and
// runTables() reads edited_, start_ and party_, before their first suspension.
void TableBookingModel::startEditing(const PosReservation& r)
{
  editing_ = true;
  edited_ = r;
  party_ = r.partySize;
  start_ = r.start;
  // The day is local midnight of the reservation's start, so 19:30 local gives 00:00 of that same
  // local date. A reservation without a start opens on today.
  day_ = r.start ? QDateTime(r.start->toLocalTime().date(), QTime(0, 0)) : BookingUi::dayStart(0, Clock::now());
  tableId_ = r.tableId;
  name_ = r.customerName.value_or(QString());
  phone_ = r.customerPhone.value_or(QString());
  notes_ = r.notes.value_or(QString());
  rebuild();
  loadSlots();
  if (start_) loadTables();
}

QString TableBookingModel::title() const
{
  return translate(editing_ ? QStringLiteral("booking.table.edit_title") : QStringLiteral("booking.table.new_title"));
}

QString TableBookingModel::partyLabel() const
{
  return translateNamed(QStringLiteral("booking.table.party_n"), {{QStringLiteral("n"), QString::number(party_)}});
}

// A start that matches none of the offered slots gets a chip of its own. With slots at 18:00 and
// 18:30, a picked 18:10 is shown here, while 18:30 gives an empty string because its slot chip is
// already the selected one. While no slots have come, a chosen start is shown here too.
QString TableBookingModel::extraChip() const
{
  if (!start_) return QString();
  if (slots_)
    for (const TableSlot& s : *slots_)
      if (s.start == *start_) return QString();
  return BookingUi::hm(*start_);
}

// True only when there is really nothing to show: not during the first load, not beside an error,
// and not when the chosen start has its extra chip.
bool TableBookingModel::noSlots() const
{
  if (slotsSpinner() || slotsError_) return false;
  return (!slots_ || slots_->empty()) && extraChip().isEmpty();
}

QString TableBookingModel::autoLabel() const
{
  return translate(editing_ ? QStringLiteral("booking.table.keep_none") : QStringLiteral("booking.table.auto"));
}

// An empty table list gives false, so a failed table load, which leaves an empty list, does not
// read as "nothing fits". One fitting table is enough for false, whether or not it is free.
bool TableBookingModel::noFit() const
{
  if (editing_ || tableId_ || !tables_ || tables_->empty()) return false;
  for (const TableChoice& t : *tables_)
    if (t.fits) return false;
  return true;
}

void TableBookingModel::setName(const QString& v)
{
  if (v == name_) return;
  name_ = v;
  emit changed();
}

void TableBookingModel::setPhone(const QString& v)
{
  if (v == phone_) return;
  phone_ = v;
  emit changed();
}

void TableBookingModel::setNotes(const QString& v)
{
  // The cut is made before the comparison and counts UTF-16 units: a pasted text of 600 is kept as
  // its first 500.
  const QString kept = v.left(kNotesMax);
  if (kept == notes_) return;
  notes_ = kept;
  emit changed();
}

QString TableBookingModel::saveLabel() const
{
  if (!start_)
    return translate(editing_ ? QStringLiteral("booking.table.save_edit") : QStringLiteral("booking.table.confirm"));
  const QString when = BookingUi::dayLabel(*start_) + u' ' + BookingUi::hm(*start_);
  return translateNamed(editing_ ? QStringLiteral("booking.table.save_edit_at") : QStringLiteral("booking.table.confirm_at"),
                        {{QStringLiteral("when"), when}, {QStringLiteral("n"), QString::number(party_)}});
}

// Builds both chip lists from scratch out of slots_, tables_, start_ and tableId_. Run it after
// changing any of these, or the chips show the old state.
void TableBookingModel::rebuild()
{
  const bool arabic = isArabicUi();
  std::vector<BookingSlotChip> slotRows;
  if (slots_)
    for (std::size_t i = 0; i < slots_->size(); ++i) {
      const TableSlot& s = (*slots_)[i];
      BookingSlotChip c;
      // The chip carries its position in slots_, which pickSlot() uses to find the slot again, so
      // the rows must keep the order of slots_.
      c.index = int(i);
      c.time = s.time;
      c.available = s.available;
      c.selected = start_ && s.start == *start_;
      c.label = s.available ? s.time : s.time + QStringLiteral(" · ") + translate(QStringLiteral("booking.table.full"));
      slotRows.push_back(c);
    }
  slotChips_.replace(std::move(slotRows));
  std::vector<BookingTableChip> tableRows;
  // Tables belong to a start; with none chosen the list is empty even if tables_ still holds a
  // reply.
  if (start_ && tables_)
    for (const TableChoice& t : *tables_) {
      BookingTableChip c;
      c.tableId = t.id;
      c.free = t.free;
      c.selected = tableId_ == t.id;
      c.label = t.name(arabic) + QStringLiteral(" · ") +
                translateNamed(QStringLiteral("booking.table.seats_n"), {{QStringLiteral("n"), QString::number(t.seats)}});
      if (!t.free) c.label += QStringLiteral(" · ") + translate(QStringLiteral("booking.table.taken"));
      tableRows.push_back(c);
    }
  tableChips_.replace(std::move(tableRows));
  emit changed();
}

void TableBookingModel::relabel() { rebuild(); }

void TableBookingModel::setParty(int party)
{
  // A refused value changes nothing: 0 and 51 are ignored, 1 and 50 are taken.
  if (party < 1 || party > kMaxParty || closed_) return;
  party_ = party;
  rebuild();
  // The party is an input of both requests, so both are asked again. The chosen start stays, and
  // loadTables() does nothing if there is none.
  loadSlots();
  loadTables();
}

void TableBookingModel::setDay(const QDateTime& day)
{
  if (closed_ || !day.isValid()) return;
  day_ = QDateTime(day.toLocalTime().date(), QTime(0, 0));
  // The old start lies on the day being left, so it goes, together with the tables offered for it.
  // tableId_ stays and is checked against the next table reply.
  start_.reset();
  tables_.reset();
  // No table load follows here to move the turn on, so it is moved by hand; otherwise a reply
  // still on its way for the old start would fill tables_ again. That dropped reply can't clear
  // the loading flag either, so the next line does.
  ++tablesTurn_;
  tablesLoading_ = false;
  rebuild();
  loadSlots();
}

void TableBookingModel::pickSlot(int index)
{
  if (closed_ || !slots_ || index < 0 || index >= int(slots_->size())) return;
  // After a day change the previous day's chips stay shown until the new
  // day's come; one of them tapped then would book the day the cashier left.
  if (slotsDay_ != day_) return;
  const TableSlot& s = (*slots_)[std::size_t(index)];
  if (!s.available) return;
  chooseStart(s.start);
}

// Any valid time of the day is taken, also one that is not among the slots; extraChip() then shows
// it.
void TableBookingModel::pickTime(int hour, int minute)
{
  if (closed_ || hour < 0 || hour > 23 || minute < 0 || minute > 59) return;
  chooseStart(QDateTime(day_.toLocalTime().date(), QTime(hour, minute)));
}

int TableBookingModel::pickerHour() const
{
  // Without a start, hour and minute both come from now plus 30 minutes, so the hour carries over:
  // at 18:45 the picker opens at 19 and 15.
  return start_ ? start_->toLocalTime().time().hour() : Clock::now().addSecs(30 * 60).toLocalTime().time().hour();
}

int TableBookingModel::pickerMinute() const
{
  return start_ ? start_->toLocalTime().time().minute() : Clock::now().addSecs(30 * 60).toLocalTime().time().minute();
}

void TableBookingModel::chooseStart(const QDateTime& start)
{
  start_ = start;
  rebuild();
  loadTables();
}

// An id that is not in the current list, or whose table is taken, leaves the choice as it was.
void TableBookingModel::pickTable(const QString& tableId)
{
  if (closed_ || !tables_) return;
  for (const TableChoice& t : *tables_)
    if (t.id == tableId && t.free) {
      tableId_ = tableId;
      rebuild();
      return;
    }
}

void TableBookingModel::pickAuto()
{
  // When an existing reservation has a table, showAuto() is false, so an edit can move it to
  // another table but can't clear it here.
  if (closed_ || !showAuto()) return;
  tableId_.reset();
  rebuild();
}

// Nothing sets closed_ back to false, so a closed model stays closed. Requests under way are not
// cancelled; their replies are dropped.
void TableBookingModel::close()
{
  closed_ = true;
}

void TableBookingModel::loadSlots()
{
  if (closed_ || !controller_) return;
  slotsLoading_ = true;
  slotsError_.reset();
  rebuild();
  // Each load takes a new turn number. If the party goes from 4 to 5 quickly, the loads run as
  // turns 7 and 8, and the reply for 7 is dropped even when it comes last.
  runSlots(QPointer(this), ++slotsTurn_);
}

// self is used unchecked up to the co_await, as loadSlots() calls this on a live model with a
// controller. After it the model may be gone, so the QPointer is tested first. The local
// shared_ptr keeps the repo alive through the wait.
QCoro::Task<void> TableBookingModel::runSlots(QPointer<TableBookingModel> self, quint64 turn)
{
  std::shared_ptr<ReservationsRepo> repo = self->controller_->repo();
  if (!repo) co_return;
  const QDateTime day = self->day_;
  const int party = self->party_;
  std::exception_ptr failure;
  std::vector<TableSlot> offered;
  try {
    offered = co_await repo->availability(day, party);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || self->closed_ || turn != self->slotsTurn_) co_return;
  // After a failure the earlier slots_ and slotsDay_ stay, so chips of another day remain
  // unpickable.
  if (failure) self->slotsError_ = BookingUi::friendlyError(failure, isArabicUi());
  else {
    self->slots_ = std::move(offered);
    // The day that was asked for is stored with its slots, which is what pickSlot() compares.
    self->slotsDay_ = day;
  }
  self->slotsLoading_ = false;
  self->rebuild();
}

void TableBookingModel::loadTables()
{
  if (closed_ || !controller_ || !start_) return;
  tablesLoading_ = true;
  rebuild();
  runTables(QPointer(this), ++tablesTurn_);
}

QCoro::Task<void> TableBookingModel::runTables(QPointer<TableBookingModel> self, quint64 turn)
{
  std::shared_ptr<ReservationsRepo> repo = self->controller_->repo();
  if (!repo || !self->start_) co_return;
  // When editing, the reservation's own id goes along as the one to exclude; a new booking passes
  // none.
  const std::optional<QString> exclude = self->edited_ ? std::optional<QString>(self->edited_->id) : std::nullopt;
  const int party = self->party_;
  const QDateTime start = *self->start_;
  bool failed = false;
  std::vector<TableChoice> offered;
  try {
    offered = co_await repo->freeTables(exclude, party, start);
  } catch (...) {
    failed = true;
  }
  if (!self || self->closed_ || turn != self->tablesTurn_) co_return;
  if (failed) {
    // Only the automatic chip is left, with no message; the choice stays.
    self->tables_ = std::vector<TableChoice>();
  } else {
    bool stillFree = false;
    for (const TableChoice& t : offered)
      if (self->tableId_ && t.id == *self->tableId_ && t.free) stillFree = true;
    // A chosen table that the new reply lacks or marks as taken is dropped, and the choice falls
    // back to the automatic chip.
    if (self->tableId_ && !stillFree) self->tableId_.reset();
    self->tables_ = std::move(offered);
  }
  self->tablesLoading_ = false;
  self->rebuild();
}

// The table has three outcomes: a chosen one sends "table_id", a new booking without one sends
// "auto_assign_table", and an edit without one sends neither key. An empty "start_at" can't come
// from save(), which refuses to go on without a start.
nlohmann::ordered_json TableBookingModel::body() const
{
  nlohmann::ordered_json b;
  b["party_size"] = party_;
  b["start_at"] = start_ ? BookingUi::utcIso(*start_).toStdString() : std::string();
  b["customer_name"] = name_.trimmed().toStdString();
  const auto phone = bookingTrimmedOrNone(phone_);
  b["customer_phone"] = phone ? nlohmann::ordered_json(phone->toStdString()) : nlohmann::ordered_json(nullptr);
  const auto notes = bookingTrimmedOrNone(notes_);
  b["notes"] = notes ? nlohmann::ordered_json(notes->toStdString()) : nlohmann::ordered_json(nullptr);
  if (tableId_) b["table_id"] = tableId_->toStdString();
  else if (!editing_) b["auto_assign_table"] = true;
  return b;
}

void TableBookingModel::save()
{
  // saving_ blocks a second tap while the first request runs, so one booking is not sent twice.
  if (closed_ || saving_) return;
  if (!start_ || name_.trimmed().isEmpty() || party_ <= 0) {
    error_ = translate(!start_ ? QStringLiteral("booking.table.err_time") : QStringLiteral("booking.table.err_name"));
    emit changed();
    return;
  }
  // runSave() uses the controller and its repo without testing them, so this check has to come
  // before it.
  if (!controller_ || !controller_->repo()) return;
  saving_ = true;
  error_.reset();
  emit changed();
  runSave(QPointer(this));
}

QCoro::Task<void> TableBookingModel::runSave(QPointer<TableBookingModel> self)
{
  std::shared_ptr<ReservationsRepo> repo = self->controller_->repo();
  // The body is taken before the wait; what is typed during the request is not part of it.
  const nlohmann::ordered_json body = self->body();
  const bool editing = self->editing_;
  const QString id = self->edited_ ? self->edited_->id : QString();
  std::exception_ptr failure;
  std::optional<PosReservation> made;
  try {
    if (editing) made = co_await repo->update(id, body);
    else made = co_await repo->create(body);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self || self->closed_) co_return;
  if (failure) {
    // Only a failure turns saving off, so that the user can try again with the fields still
    // filled.
    self->saving_ = false;
    self->error_ = BookingUi::friendlyError(failure, isArabicUi());
    emit self->changed();
    co_return;
  }
  // Saving stays on until the sheet has gone.
  self->saved_ = made;
  emit self->done();
}

}  // namespace vel
