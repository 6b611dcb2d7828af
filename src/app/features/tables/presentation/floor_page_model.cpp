/*
 * Turns the state of a TablesCubit into what the floor screen shows: cards, zone pills, status
 * chips and management rows, and passes taps and edits back to the cubit or the till ports.
 * Setting a till creates the cubit; each state change and each minute tick then leads to a
 * rebuild, which refreshes the cards first and the rest of the page when its shape has changed or
 * the rebuild is forced. Edits run as coroutines that hold guarded pointers, raise a busy flag
 * before they start and report back through signals. The ports half decides whether a branch has
 * tables and drives the picker.
 */
#include "features/tables/presentation/floor_page_model.h"

#include <QCoroTask>

#include <algorithm>
#include <cmath>

#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

// Some callers pass a whole English sentence as the key, so a key is not always a dotted name. It
// must be Latin-1 text.
QString floorWords(const char* key) { return translate(QString::fromLatin1(key)); }

// Available leaves the switch by break, so the final return gives its word and also covers a value
// outside the three cases.
QString floorStatusWord(TableStatus status)
{
  switch (status) {
    case TableStatus::reserved: return floorWords("floor.reserved");
    case TableStatus::occupied: return floorWords("floor.busy");
    case TableStatus::available: break;
  }
  return floorWords("floor.free");
}

QString floorAmount(const Decimal& amount, int decimals) { return amount.toFixed(decimals); }

}  // namespace

FloorPorts::~FloorPorts() = default;

// Answers from the remembered state alone and starts no load. It is false with no branch chosen,
// with nothing remembered yet, and with a remembered floor that holds no tables.
bool FloorPorts::branchHasTables()
{
  const QString branch = prefs().getDataString(QStringLiteral("branchId")).value_or(QString());
  if (branch.isEmpty()) return false;
  const std::optional<TablesState> kept = memory().remembered(branch);
  return kept && !kept->tables.empty();
}

void FloorPorts::knowBranchTables()
{
  // A non-null firstLoad_ means a load is still running, so repeated calls do not start a second
  // one.
  if (firstLoad_ || !VerticalGate::tablesEnabled(prefs())) return;
  const QString branch = prefs().getDataString(QStringLiteral("branchId")).value_or(QString());
  // A remembered floor stops the load even when it has no tables; the test is for presence, not
  // content.
  if (branch.isEmpty() || memory().remembered(branch)) return;
  // The holder remembers what it loads; after a failure the chip stays away,
  // as without a floor, until the Tables pane or the next appearance loads one.
  firstLoad_ = std::make_unique<TablesCubit>(repo(), memory(), prefs(), *this);
  QCoro::connect(firstLoad_->loadZones(), this, [this] {
    // The cubit whose coroutine has just finished may still be on the call stack, so it is
    // released and deleted from the event loop instead of at once. Releasing also nulls
    // firstLoad_, which lets a later call try again after a failure.
    if (firstLoad_) firstLoad_.release()->deleteLater();
  });
}

void FloorPorts::openPicker()
{
  if (pickerShown_) return;
  pickerShown_ = true;
  emit pickerChanged();
}

void FloorPorts::closePicker()
{
  if (!pickerShown_) return;
  pickerShown_ = false;
  emit pickerChanged();
}

// The picker is closed before the table opens, so pickerChanged has gone out by the time openTable
// runs.
void FloorPorts::pick(const TableEntity& table, const std::optional<ZoneEntity>& zone)
{
  closePicker();
  openTable(table, zone);
}

// Gives one column per 180 units after taking off 20, held between 1 and 10. A width of 920 gives
// 900 / 180 = 5; a width of 199 gives 0 and so becomes 1.
int floorColumnsFor(double width)
{
  const double n = std::floor((width - 20.0) / 180.0);
  // Written as a negated comparison so that NaN also ends up as 1. The cap on the next line is
  // applied before the cast, which keeps the conversion to int in range for huge widths.
  if (!(n >= 1)) return 1;
  return n > 10 ? 10 : int(n);
}

// Folds case and whitespace for comparing names: "  Table   1 " becomes "table 1".
QString floorNormalName(const QString& name) { return name.simplified().toLower(); }

// Owners pass, and so does a role whose name contains "manager" in any letter case. A missing
// login, user or role is a refusal, and so is an exception while reading the cached user.
bool floorManagementAllowed(const CacheHelper& prefs)
{
  try {
    const auto login = CachingData::getCachedUserData(prefs);
    if (!login || !login->user) return false;
    if (login->user->isOwner()) return true;
    const auto& role = login->user->role;
    if (!role) return false;
    // nameEn is consulted only when name is absent; a name that is present decides alone.
    const QString name = role->name ? *role->name : role->nameEn.value_or(QString());
    return name.toLower().contains(u"manager");
  } catch (...) {
    reportCaught(u"floor: the cached user");
  }
  return false;
}

// Builds a card from its arguments and the translations, with the time passed in as now. Tables
// that are not occupied return early with name, status and subtitle, so kitchen, time, payment and
// total stay at their defaults. FloorCards::show relies on this when it reuses such cards across
// minutes.
FloorCard floorCardOf(const TableEntity& t, const std::optional<QString>& zoneName, bool arabic, bool manual,
                      const QString& code, int decimals, const QDateTime& now)
{
  FloorCard c;
  c.tableId = t.id;
  c.name = t.displayName(arabic);
  c.status = tableStatusName(t.status);
  c.statusWord = floorStatusWord(t.status);
  QStringList sub;
  const QString seats = t.seats.trimmed();
  // Blank seats and "0" both mean there is nothing to show, so the subtitle gets no seats part and
  // no stray separator.
  if (!seats.isEmpty() && seats != u"0") sub << seats + floorWords("floor.seatsSuffix");
  if (zoneName && !zoneName->trimmed().isEmpty()) sub << zoneName->trimmed();
  c.subtitle = sub.join(QStringLiteral(" · "));
  c.semantics = c.name + QStringLiteral(" · ") + c.statusWord;
  if (t.status != TableStatus::occupied) return c;

  // In manual kitchen mode an occupied table with an order id counts as sent even without
  // kitchenFired, unless it is on hold. The hold is tested first below, so a table that is both
  // held and fired shows as held.
  const bool sent = t.kitchenFired || (manual && !t.kitchenHold && t.activeOrderId && !t.activeOrderId->isEmpty());
  if (t.kitchenHold) {
    c.chef = QStringLiteral("held");
    c.chefWord = floorWords("floor.held");
    c.chefTip = floorWords("floor.heldTip");
  } else if (sent) {
    c.chef = QStringLiteral("sent");
    c.chefWord = floorWords("floor.sent");
    c.chefTip = floorWords("floor.sentTip");
  }
  if (const std::optional<qint64> m = t.minutesSeated(now)) {
    // Minutes are shown up to 599, then whole hours with the remainder dropped: 600 and 659 both
    // give 10 hours. The warning starts at 61, as 60 itself does not pass the test below.
    c.minutes = *m < 600 ? QString::number(*m) + floorWords("floor.minutes")
                         : QString::number(*m / 60) + floorWords("floor.hours");
    c.minutesWarn = *m > 60;
  }
  if (t.isPaid()) {
    c.paid = QStringLiteral("paid");
    c.paidWord = floorWords("floor.paid");
    c.paidTip = floorWords("floor.paidTip");
  } else if (t.isPartiallyPaid()) {
    c.paid = QStringLiteral("partial");
    c.paidWord = floorWords("floor.partPaid");
    const Decimal zero;
    // The "paid of total" tip needs both amounts present and above zero; otherwise the general
    // part-paid tip is used.
    if (t.paidAmount && *t.paidAmount > zero && t.currentTotal && *t.currentTotal > zero)
      c.paidTip = translate(QStringLiteral("floor.partPaidOf"),
                            {floorAmount(*t.paidAmount, decimals), floorAmount(*t.currentTotal, decimals)});
    else
      c.paidTip = floorWords("floor.partPaidTip");
  }
  if (t.currentTotal) {
    c.hasTotal = true;
    c.total = floorAmount(*t.currentTotal, decimals);
    c.currency = currencyLabel(code, arabic);
  }
  return c;
}

// Rows are keyed by table id, which lets the model match a table's old row with its new one.
FloorCards::FloorCards(QObject* parent)
    : model_([](const FloorCard& c) { return c.tableId; },
             // A card takes its row whole.
             {{"card", [](const FloorCard& c) { return QVariant::fromValue(c); }}},
             parent)
{
}

// Builds the rows in the order of listed, reusing the kept card of a table whose inputs are
// unchanged. made_ counts the cards that had to be built anew.
void FloorCards::show(const std::vector<const TableEntity*>& listed, const TablesState& state, bool showZone,
                      const FloorCardContext& context, const QDateTime& now)
{
  // Language, currency and kitchen mode affect cards without changing the table, so a different
  // context drops every kept card. After clear() the context is empty, which also counts as
  // different.
  if (context_ != context) {
    kept_.clear();
    context_ = context;
  }
  std::vector<FloorCard> rows;
  rows.reserve(listed.size());
  QHash<QString, Kept> next;
  next.reserve(qsizetype(listed.size()));
  for (const TableEntity* t : listed) {
    std::optional<QString> zone = showZone ? state.zoneNameFor(t->zoneId, context.arabic) : std::nullopt;
    const auto it = kept_.find(t->id);
    // The minute matters for occupied tables alone, since theirs are the cards that show seated
    // time. A free table keeps its card through any number of ticks.
    if (it != kept_.end() && it->table == *t && it->zone == zone &&
        (t->status != TableStatus::occupied || it->minute == minute_)) {
      // The card is copied into the rows before the entry is moved on to next; the other way round
      // would push an emptied card.
      rows.push_back(it->card);
      next.insert(t->id, std::move(*it));
      continue;
    }
    ++made_;
    FloorCard card = floorCardOf(*t, zone, context.arabic, context.kitchenManual, context.currencyCode,
                                 context.decimals, now);
    rows.push_back(card);
    next.insert(t->id, Kept{*t, std::move(zone), minute_, std::move(card)});
  }
  // Replacing the map forgets tables that were not listed this time, so a card filtered out and
  // shown again is built afresh.
  kept_ = std::move(next);
  model_.replace(std::move(rows));
}

void FloorCards::clear()
{
  kept_.clear();
  context_.reset();
  model_.replace({});
}

FloorPageModel::FloorPageModel(QObject* parent)
    : QObject(parent),
      cards_(this),
      pills_([](const FloorPill& p) { return p.key; },
             {{"key", [](const FloorPill& p) { return QVariant(p.key); }},
              {"label", [](const FloorPill& p) { return QVariant(p.label); }},
              {"selected", [](const FloorPill& p) { return QVariant(p.selected); }}},
             this),
      chips_([](const FloorChip& c) { return c.key; },
             {{"key", [](const FloorChip& c) { return QVariant(c.key); }},
              {"label", [](const FloorChip& c) { return QVariant(c.label); }},
              {"count", [](const FloorChip& c) { return QVariant(c.count); }},
              {"marked", [](const FloorChip& c) { return QVariant(c.marked); }}},
             this),
      manageRows_([](const FloorManageRow& r) { return r.key; },
                  {{"rowKey", [](const FloorManageRow& r) { return QVariant(r.key); }},
                   {"kind", [](const FloorManageRow& r) { return QVariant(r.kind); }},
                   {"label", [](const FloorManageRow& r) { return QVariant(r.label); }},
                   {"seats", [](const FloorManageRow& r) { return QVariant(r.seats); }},
                   {"tableId", [](const FloorManageRow& r) { return QVariant(r.tableId); }},
                   {"busy", [](const FloorManageRow& r) { return QVariant(r.busy); }}},
                  this),
      zoneChoices_([](const FloorZoneChoice& z) { return z.zoneId; },
                   {{"zoneId", [](const FloorZoneChoice& z) { return QVariant(z.zoneId); }},
                    {"label", [](const FloorZoneChoice& z) { return QVariant(z.label); }}},
                   this)
{
  minutes_.setInterval(kMinutesMs);
  // The minute advances before the rebuild; otherwise occupied cards would still match their kept
  // minute and the seated time would stand still. The rebuild is unforced, so the pills, chips and
  // rows stay put unless the shape changed.
  connect(&minutes_, &ClockTimer::timeout, this, [this] {
    cards_.nextMinute();
    rebuild(false);
  });
}

FloorPageModel::~FloorPageModel()
{
  if (cubit_) cubit_->closeFloor();
}

void FloorPageModel::setTill(FloorPorts* till)
{
  if (till_ == till) return;
  till_ = till;
  emit tillChanged();
  start();
}

void FloorPageModel::setPicker(bool picker)
{
  if (picker_ == picker) return;
  picker_ = picker;
  rebuild(true);
}

// Replaces the cubit whenever the till changes. The old one is closed before it is destroyed, and
// with no till the page is rebuilt empty.
void FloorPageModel::start()
{
  if (cubit_) {
    cubit_->closeFloor();
    cubit_.reset();
  }
  if (!till_) {
    rebuild(true);
    return;
  }
  cubit_ = std::make_unique<TablesCubit>(till_->repo(), till_->memory(), till_->prefs(), *till_);
  // Connected before loadZones below, so that no state change made by the load is missed. The
  // forced rebuild that follows draws the new cubit's starting state and replaces whatever the
  // previous till left.
  connect(cubit_.get(), &CubitBase::stateChanged, this, [this] { rebuild(false); });
  rebuild(true);
  cubit_->loadZones();
  cubit_->startAutoRefresh();
  minutes_.start();
}

// Skeleton and error appear only while no zones are held. Once there are zones, a reload or a
// failed refresh leaves the floor on screen; a finished load with no zones also gives "floor".
QString FloorPageModel::view() const
{
  if (!cubit_) return QStringLiteral("skeleton");
  const TablesState& s = cubit_->state();
  if (s.zones.empty() && (s.status == TablesStatus::initial || s.status == TablesStatus::loading))
    return QStringLiteral("skeleton");
  if (s.zones.empty() && s.status == TablesStatus::failure) return QStringLiteral("error");
  return QStringLiteral("floor");
}

QString FloorPageModel::errorMessage() const
{
  return cubit_ ? cubit_->state().errorMessage.value_or(QString()) : QString();
}

bool FloorPageModel::showZones() const { return cubit_ && cubit_->state().zones.size() > 1; }

// Read from the cached user on each call, and refused outright in the picker.
bool FloorPageModel::canManage() const { return !picker_ && till_ && floorManagementAllowed(till_->prefs()); }

void FloorPageModel::relabel() { rebuild(true); }

// Collects the parts of the state that the pills, chips and management rows depend on, for
// comparison in rebuild(). Any new state field shown there must be added here, or a change to it
// alone will not refresh the page.
FloorPageModel::Shape FloorPageModel::shapeOf(const TablesState& s)
{
  Shape shape;
  shape.known = true;
  shape.zones = s.zones;
  shape.selectedZoneId = s.selectedZoneId;
  shape.hasZones = !s.zones.empty();
  // With zones held, a status (a background load that failed) shows nothing.
  if (!shape.hasZones) {
    shape.status = s.status;
    shape.error = s.errorMessage;
  }
  shape.tables.reserve(s.tables.size());
  for (const TableEntity& t : s.tables) shape.tables.push_back({t.id, t.status, t.zoneId, t.nameAr, t.nameEn, t.seats});
  return shape;
}

// Works in two stages: cards are refreshed on every call, while the remaining models and the
// changed signal wait for a new shape or force. A language switch forces the second stage, because
// labels are not part of the shape.
void FloorPageModel::rebuild(bool force)
{
  const bool arabic = isArabicUi();
  if (arabic != arabic_) force = true;
  arabic_ = arabic;
  if (!cubit_) {
    cards_.clear();
    shape_ = {};
    emit changed();
    return;
  }
  const TablesState& s = cubit_->state();
  std::vector<const TableEntity*> zoneTables;
  zoneTables.reserve(s.tables.size());
  for (const TableEntity& t : s.tables)
    if (!s.selectedZoneId || t.zoneId == *s.selectedZoneId) zoneTables.push_back(&t);
  // The chosen filter takes effect only while some table in the zone has that status. If the last
  // reserved table is freed, the page lists all tables instead of none; filter_ itself is kept, so
  // the filter applies again when a table is next reserved.
  std::optional<TableStatus> effective;
  if (filter_)
    for (const TableEntity* t : zoneTables)
      if (t->status == *filter_) {
        effective = filter_;
        break;
      }
  std::vector<const TableEntity*> listed;
  listed.reserve(zoneTables.size());
  // Counted over the whole zone, not the filtered list, so the other chips keep their numbers
  // while one is selected.
  int free = 0, busy = 0, reserved = 0;
  for (const TableEntity* t : zoneTables) {
    if (t->status == TableStatus::available) ++free;
    else if (t->status == TableStatus::occupied) ++busy;
    else ++reserved;
    if (!effective || t->status == *effective) listed.push_back(t);
  }
  // Zone names go on cards only when tables of several zones are mixed in one list.
  const bool showZone = !s.selectedZoneId && s.zones.size() > 1;
  FloorCardContext context;
  context.textRevision = I18n::instance().revision();
  context.arabic = arabic_;
  context.kitchenManual = till_ && till_->kitchenManual();
  context.currencyCode = till_ ? till_->currencyCode() : QStringLiteral("SAR");
  context.decimals = till_ ? till_->currencyDecimals() : 2;
  cards_.show(listed, s, showZone, context, Clock::now());

  // The rest of the page follows the floor's shape only: a refresh that
  // moves totals, kitchen marks or payments leaves it alone.
  Shape shape = shapeOf(s);
  // filter_ and picker_ are not part of the shape, so a change to either gets past this line only
  // with force. The cards are already current here.
  if (!force && shape == shape_) return;
  shape_ = std::move(shape);
  // "yet" means the floor has no tables at all, "here" that the selected zone has none. A filter
  // cannot empty the list, since it is ignored when nothing matches.
  empty_ = !listed.empty() ? QString() : s.tables.empty() ? QStringLiteral("yet") : QStringLiteral("here");

  std::vector<FloorPill> pills;
  if (s.zones.size() > 1) {
    pills.push_back({QStringLiteral("all"), floorWords("floor.all"), !s.selectedZoneId});
    for (const ZoneEntity& z : s.zones) {
      // The name in the interface language is preferred, with the other language standing in when
      // it is blank.
      QString label = (arabic_ ? z.nameAr : z.nameEn).trimmed();
      if (label.isEmpty()) label = (arabic_ ? z.nameEn : z.nameAr).trimmed();
      pills.push_back({z.id, label, s.selectedZoneId == z.id});
    }
  }
  pills_.replace(std::move(pills));

  std::vector<FloorChip> chips;
  // The "all" chip is present even at zero; the status chips appear only with at least one table.
  chips.push_back({QStringLiteral("all"), floorWords("floor.all"), int(zoneTables.size()), !effective});
  if (free > 0)
    chips.push_back({QStringLiteral("free"), floorWords("floor.free"), free, effective == TableStatus::available});
  if (busy > 0)
    chips.push_back({QStringLiteral("busy"), floorWords("floor.busy"), busy, effective == TableStatus::occupied});
  if (reserved > 0)
    chips.push_back(
        {QStringLiteral("reserved"), floorWords("floor.reserved"), reserved, effective == TableStatus::reserved});
  chips_.replace(std::move(chips));

  // Lists every zone followed by its tables, whatever zone or filter is selected. Keys carry a
  // "zone:", "table:" or "empty:" prefix, so a zone and a table sharing an id still get separate
  // rows.
  std::vector<FloorManageRow> rows;
  std::vector<FloorZoneChoice> choices;
  for (const ZoneEntity& z : s.zones) {
    QString title = (arabic_ ? z.nameAr : z.nameEn).trimmed();
    if (title.isEmpty()) title = (arabic_ ? z.nameEn : z.nameAr).trimmed();
    rows.push_back({QStringLiteral("zone:") + z.id, QStringLiteral("zone"), title, {}, {}, false});
    choices.push_back({z.id, arabic_ ? z.nameAr : z.nameEn});
    bool any = false;
    for (const TableEntity& t : s.tables) {
      if (t.zoneId != z.id) continue;
      any = true;
      const QString seats = t.seats.trimmed();
      rows.push_back({QStringLiteral("table:") + t.id, QStringLiteral("table"), t.displayName(arabic_),
                      seats.isEmpty() ? QString() : seats + floorWords("floor.seatsSuffix"), t.id,
                      t.status == TableStatus::occupied});
    }
    if (!any)
      rows.push_back({QStringLiteral("empty:") + z.id, QStringLiteral("empty"), floorWords("floor.noTablesHereYet"),
                      {}, {}, false});
  }
  manageRows_.replace(std::move(rows));
  zoneChoices_.replace(std::move(choices));
  emit changed();
}

void FloorPageModel::selectZone(const QString& key)
{
  if (!cubit_) return;
  // The filter is dropped first, because a state change from the cubit leads straight to a
  // rebuild, which would otherwise apply the old filter to the new zone.
  filter_.reset();
  if (key.isEmpty() || key == u"all") cubit_->selectZone(std::nullopt);
  else cubit_->selectZone(key);
  relist();
}

void FloorPageModel::selectStatus(const QString& key)
{
  if (key == u"free") filter_ = TableStatus::available;
  else if (key == u"busy") filter_ = TableStatus::occupied;
  else if (key == u"reserved") filter_ = TableStatus::reserved;
  else filter_.reset();
  relist();
}

void FloorPageModel::tap(const QString& tableId)
{
  if (!cubit_ || !till_) return;
  const TablesState& s = cubit_->state();
  // The id comes from a card that may be older than the state, so a table that is gone is ignored.
  const TableEntity* table = s.tableById(tableId);
  if (!table) return;
  open(*table);
}

void FloorPageModel::open(const TableEntity& table)
{
  if (!cubit_ || !till_) return;
  till_->playTableSelect();
  std::optional<ZoneEntity> zone;
  if (const ZoneEntity* z = cubit_->state().zoneById(table.zoneId)) zone = *z;
  // The table may be a reference into the cubit's state, which can be replaced while the till
  // handles the call. Table and zone are therefore passed on as local copies.
  const TableEntity chosen = table;
  if (picker_) till_->pick(chosen, zone);
  else till_->openTable(chosen, zone);
}

// refreshing_ blocks a second refresh until runRefresh() clears it.
void FloorPageModel::refresh()
{
  if (!cubit_ || refreshing_) return;
  refreshing_ = true;
  emit changed();
  runRefresh(QPointer<FloorPageModel>(this), QPointer<TablesCubit>(cubit_.get()));
}

// Takes its pointers by value so that they live in the coroutine frame. The page can be destroyed
// during the await, hence the check of self before anything is touched; the other run coroutines
// follow the same pattern.
QCoro::Task<void> FloorPageModel::runRefresh(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor)
{
  if (floor) co_await floor->loadZones();
  if (!self) co_return;
  self->refreshing_ = false;
  emit self->changed();
}

// Shares manageBusy_ with deleteTable(), so one management action runs at a time. A blank name
// sets an error without raising the flag.
void FloorPageModel::saveZone(const QString& name)
{
  if (!cubit_ || manageBusy_) return;
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) {
    manageError_ = floorWords("floor.typeAreaName");
    emit changed();
    return;
  }
  manageBusy_ = true;
  manageError_.clear();
  emit changed();
  runSaveZone(QPointer<FloorPageModel>(this), QPointer<TablesCubit>(cubit_.get()), trimmed);
}

// createZone() yields an error text, and no value means success. The flag and error are settled
// and announced before zoneSaved, so its listeners see the finished state.
QCoro::Task<void> FloorPageModel::runSaveZone(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor,
                                              QString name)
{
  std::optional<QString> error;
  if (floor) error = co_await floor->createZone(name);
  if (!self) co_return;
  self->manageBusy_ = false;
  self->manageError_ = error.value_or(QString());
  emit self->changed();
  if (!error) emit self->zoneSaved();
}

void FloorPageModel::deleteTable(const QString& tableId)
{
  if (!cubit_ || manageBusy_) return;
  const TableEntity* t = cubit_->state().tableById(tableId);
  // A busy table keeps its order: its delete button is never enabled.
  if (!t || t->status == TableStatus::occupied) return;
  manageBusy_ = true;
  manageError_.clear();
  emit changed();
  runDelete(QPointer<FloorPageModel>(this), QPointer<TablesCubit>(cubit_.get()), tableId);
}

QCoro::Task<void> FloorPageModel::runDelete(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor, QString id)
{
  bool ok = false;
  if (floor) ok = co_await floor->deleteTable(id);
  if (!self) co_return;
  self->manageBusy_ = false;
  if (!ok) {
    // The cubit is checked again because it may have gone during the await. Without a message from
    // it, the general "not deleted" text is shown.
    const std::optional<QString> message = floor ? floor->state().errorMessage : std::nullopt;
    self->manageError_ = message && !message->isEmpty() ? *message : floorWords("floor.notDeleted");
  }
  emit self->changed();
}

// An unknown table or field gives an empty string, the same as a field that is blank.
QString FloorPageModel::tableField(const QString& tableId, const QString& field) const
{
  const TableEntity* t = cubit_ ? cubit_->state().tableById(tableId) : nullptr;
  if (!t) return {};
  if (field == u"nameEn") return t->nameEn;
  if (field == u"nameAr") return t->nameAr;
  if (field == u"seats") return t->seats;
  if (field == u"zoneId") return t->zoneId;
  if (field == u"displayName") return t->displayName(arabic_);
  return {};
}

// Suggests the selected zone, or the first one when all zones are shown; empty when there is none.
QString FloorPageModel::newTableZone() const
{
  if (!cubit_) return {};
  const TablesState& s = cubit_->state();
  if (s.selectedZoneId) return *s.selectedZoneId;
  return s.zones.empty() ? QString() : s.zones.front().id;
}

// Returns an empty string when the name is acceptable. It is compared with both names of every
// table in all zones, so "table  1" clashes with an existing "Table 1" in either language. The
// table being edited is skipped, or saving it unchanged would clash with itself.
QString FloorPageModel::nameError(const QString& text, const QString& editingId) const
{
  if (text.trimmed().isEmpty()) return floorWords("Required");
  const QString wanted = floorNormalName(text);
  if (!cubit_) return {};
  for (const TableEntity& t : cubit_->state().tables) {
    if (!editingId.isEmpty() && t.id == editingId) continue;
    if (floorNormalName(t.nameEn) == wanted || floorNormalName(t.nameAr) == wanted)
      return floorWords("A table with this name already exists in this store.");
  }
  return {};
}

QString FloorPageModel::seatsError(const QString& text) const
{
  return text.trimmed().isEmpty() ? floorWords("Required") : QString();
}

void FloorPageModel::askSuggestion()
{
  if (cubit_) runSuggest(QPointer<FloorPageModel>(this), QPointer<TablesCubit>(cubit_.get()));
}

// The suggestion is optional: a failure is reported and ends here, with no signal and no dialog
// error.
QCoro::Task<void> FloorPageModel::runSuggest(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor)
{
  if (!floor) co_return;
  SuggestedTableName name;
  try {
    name = co_await floor->suggestNextTableName();
  } catch (...) {
    // The cashier types a name instead.
    reportCaught(u"floor: the suggested table name");
    co_return;
  }
  if (self) emit self->suggested(name.nameEn, name.nameAr);
}

void FloorPageModel::saveTable(const QString& editingId, const QString& nameEn, const QString& nameAr,
                               const QString& seats, const QString& zoneId)
{
  // Runs the field checks again before saving, and returns silently if one fails. dialogBusy_ is
  // separate from manageBusy_, so a table save and a management action do not block each other.
  if (!cubit_ || dialogBusy_ || zoneId.isEmpty()) return;
  if (!nameError(nameEn, editingId).isEmpty() || !nameError(nameAr, editingId).isEmpty() ||
      !seatsError(seats).isEmpty())
    return;
  dialogBusy_ = true;
  dialogError_.clear();
  emit changed();
  runSave(QPointer<FloorPageModel>(this), QPointer<TablesCubit>(cubit_.get()), editingId, nameEn.trimmed(),
          nameAr.trimmed(), seats.trimmed(), zoneId);
}

// An empty id means create, any other id means update. The cubit takes the Arabic name before the
// English one, the reverse of the order here; both are strings, so a swap would compile unnoticed.
QCoro::Task<void> FloorPageModel::runSave(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor, QString id,
                                          QString nameEn, QString nameAr, QString seats, QString zoneId)
{
  if (!floor) co_return;
  const bool editing = !id.isEmpty();
  bool ok = false;
  if (editing) ok = co_await floor->updateTable(id, nameAr, nameEn, seats, zoneId);
  else ok = co_await floor->createTable(nameAr, nameEn, seats, zoneId);
  if (!self) co_return;
  self->dialogBusy_ = false;
  if (!ok) {
    const std::optional<QString> message = floor ? floor->state().errorMessage : std::nullopt;
    // A blank message is turned into no value, leaving messageForText() to choose the wording.
    self->dialogError_ = AppNotice::messageForText(message && !message->trimmed().isEmpty() ? message : std::nullopt);
  }
  emit self->changed();
  // Sent after the busy flag is cleared and changed has gone out; the argument tells an edit from
  // a new table.
  if (ok) emit self->tableSaved(editing);
}

void FloorPageModel::clearDialogError()
{
  // With no error to clear, no signal is sent, which spares the page a needless update.
  if (dialogError_.isEmpty()) return;
  dialogError_.clear();
  emit changed();
}

}  // namespace vel
