/*
 * Holds one floor's state and runs the requests that change it. Public calls hand over to static
 * coroutines that share ownership of the repo and only watch the cubit through a QPointer, so an
 * answer may arrive after the page is gone. Loads carry rising numbers, which keep an older answer
 * from replacing newer tables. Later states pass through set(), which also feeds the branch
 * memory. Timer ticks, feed signals and successful writes lead to a reload while the cubit is
 * open; the timer and feed do so only after startAutoRefresh().
 */
#include "features/tables/presentation/tables_cubit.h"

#include <QCoroTask>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <exception>
#include <set>

#include "core/helpers/cache_helper.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

// The cashier's words for a failed floor call, whatever it threw.
QString floorErrorText(const std::exception_ptr& error)
{
  // Rethrowing is the way to reach the typed handlers from a stored exception. A
  // TablesRequestFailed without a failure leaves the try block and gets the general text at the
  // end, like an unknown exception.
  try {
    std::rethrow_exception(error);
  } catch (const TablesRequestFailed& e) {
    if (e.failure) return AppNotice::messageFor(*e.failure);
  } catch (const TableApiException& e) {
    return AppNotice::messageForText(e.message);
  } catch (...) {
  }
  return AppNotice::messageForText(std::nullopt);
}

// Passed as plain ints: runWrite() takes the first three, runFloorWrite() the last two. In each,
// the final else stands for delete or move, so a new kind needs its own branch before it.
enum FloorWriteKind { floorCreate = 0, floorUpdate = 1, floorDelete = 2, floorStatus = 3, floorMove = 4 };

}  // namespace

std::vector<TableEntity> TablesState::filteredTables() const
{
  if (!selectedZoneId) return tables;
  std::vector<TableEntity> out;
  for (const TableEntity& t : tables)
    if (t.zoneId == *selectedZoneId) out.push_back(t);
  return out;
}

const TableEntity* TablesState::tableById(const QString& id) const
{
  // The pointer leads into this state's own list, so it must not be kept past a change to that
  // list or the end of the state.
  for (const TableEntity& t : tables)
    if (t.id == id) return &t;
  return nullptr;
}

const ZoneEntity* TablesState::zoneById(const QString& id) const
{
  for (const ZoneEntity& z : zones)
    if (z.id == id) return &z;
  return nullptr;
}

std::optional<QString> TablesState::zoneNameFor(const QString& zoneId, bool arabic) const
{
  if (zoneId.isEmpty()) return std::nullopt;
  for (const ZoneEntity& z : zones) {
    if (z.id != zoneId) continue;
    const QString name = (arabic ? z.nameAr : z.nameEn).trimmed();
    if (!name.isEmpty()) return name;
  }
  return std::nullopt;
}

std::optional<TablesState> TablesMemory::remembered(const QString& branchId) const
{
  const auto it = byBranch_.constFind(branchId);
  if (it == byBranch_.constEnd()) return std::nullopt;
  return *it;
}

TablesMemory::~TablesMemory() = default;

void TablesMemory::remember(const QString& branchId, const TablesState& state)
{
  const auto it = byBranch_.constFind(branchId);
  // An equal floor is not stored again, so changed() fires only for a real difference. The
  // comparison covers the whole state, including the refresh time and the selected zone.
  if (it != byBranch_.constEnd() && *it == state) return;
  byBranch_.insert(branchId, state);
  emit changed();
}

TablesFeed::~TablesFeed() = default;

TablesCubit::TablesCubit(std::shared_ptr<TablesRepo> repo, TablesMemory& memory, const CacheHelper& prefs,
                         TablesFeed& feed, QObject* parent)
    : Cubit(TablesState{}, parent), repo_(std::move(repo)), memory_(memory), prefs_(prefs), feed_(&feed)
{
  // The remembered floor is emitted directly, as it came from memory and need not be written back.
  // Without a branch, or with nothing remembered, the state stays initial.
  const QString b = branch();
  if (!b.isEmpty())
    if (std::optional<TablesState> kept = memory_.remembered(b)) emitState(std::move(*kept));
  poll_.setInterval(kPollMs);
  connect(&poll_, &ClockTimer::timeout, this, &TablesCubit::onTick);
  debounce_.setSingleShot(true);
  debounce_.setInterval(kDeltaPauseMs);
  connect(&debounce_, &ClockTimer::timeout, this, [this] {
    if (!isClosed()) loadTables();
  });
}

TablesCubit::~TablesCubit() = default;

QString TablesCubit::branch() const { return prefs_.getDataString(QStringLiteral("branchId")).value_or(QString()); }

void TablesCubit::set(TablesState next)
{
  if (isClosed()) return;
  // Only successful states are remembered, so a loading or failed state never replaces a branch's
  // last good floor. A zone picked while the status is success is remembered with it.
  if (next.status == TablesStatus::success) {
    const QString b = branch();
    if (!b.isEmpty()) memory_.remember(b, next);
  }
  emitState(std::move(next));
}

quint64 TablesCubit::nextLoad()
{
  ++loadsStarted_;
  return ++seq_;
}

QCoro::Task<void> TablesCubit::loadZones()
{
  // The loading state is for a floor with no zones yet; one already on screen keeps its status
  // while fresh data is fetched.
  if (state().zones.empty()) {
    TablesState s = state();
    s.status = TablesStatus::loading;
    set(std::move(s));
  }
  co_await runLoadZones(QPointer<TablesCubit>(this), repo_, nextLoad());
}

QCoro::Task<void> TablesCubit::runLoadZones(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, quint64 seq)
{
  std::vector<ZoneEntity> zones;
  std::vector<TableEntity> tables;
  std::exception_ptr failed;
  try {
    // Both calls are made before either is awaited, so the tables request need not wait for the
    // zones' answer. If either throws, neither result is used.
    auto zonesCall = repo->listZones();
    auto tablesCall = repo->listTables();
    zones = co_await zonesCall;
    tables = co_await tablesCall;
  } catch (...) {
    failed = std::current_exception();
  }
  // The cubit may have been destroyed or closed during the wait, so this check must come before
  // any use of `self`.
  if (!self || self->isClosed()) co_return;
  // Read after the wait rather than before it, so a zone picked in the meantime is not undone.
  TablesState s = self->state();
  if (failed) {
    // A floor on screen stays as it is; only a first load shows its failure.
    if (!s.zones.empty()) co_return;
    s.status = TablesStatus::failure;
    s.errorMessage = floorErrorText(failed);
    self->set(std::move(s));
    co_return;
  }
  std::vector<ZoneEntity> kept;
  for (const ZoneEntity& z : zones)
    if (z.isActive()) kept.push_back(z);
  // When no zone is active, all of them are shown rather than an empty floor.
  if (kept.empty()) kept = zones;
  s.zones = std::move(kept);
  // A selected zone that is no longer listed would filter out every table under it; clearing the
  // selection shows all tables instead.
  if (s.selectedZoneId && !s.zoneById(*s.selectedZoneId)) s.selectedZoneId.reset();
  // Tables a later load already showed are newer than these.
  if (self->current(seq)) {
    // Suppose this is load 1 and table load 2 has already shown: 1 >= 2 is false, so load 2's
    // tables stay while the zones are still taken from here.
    s.tables = std::move(tables);
    self->shown_ = seq;
  }
  s.status = TablesStatus::success;
  s.lastRefresh = Clock::now();
  self->set(std::move(s));
}

QCoro::Task<void> TablesCubit::loadTables()
{
  co_await runLoadTables(QPointer<TablesCubit>(this), repo_, nextLoad());
}

QCoro::Task<void> TablesCubit::runLoadTables(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, quint64 seq)
{
  std::vector<TableEntity> tables;
  std::exception_ptr failed;
  try {
    tables = co_await repo->listTables();
  } catch (...) {
    failed = std::current_exception();
  }
  // An overtaken load is dropped whole, its failure included, so a late error cannot cover a newer
  // good floor.
  if (!self || self->isClosed() || !self->current(seq)) co_return;
  // Marked before looking at the outcome, so a failure counts as shown too: if load 5 fails, a
  // late success from load 4 is dropped and the error stays. The tables already on screen remain
  // beneath it.
  self->shown_ = seq;
  TablesState s = self->state();
  if (failed) {
    s.status = TablesStatus::failure;
    s.errorMessage = floorErrorText(failed);
  } else {
    s.status = TablesStatus::success;
    s.tables = std::move(tables);
    s.lastRefresh = Clock::now();
  }
  self->set(std::move(s));
}

void TablesCubit::selectZone(const std::optional<QString>& zoneId)
{
  TablesState s = state();
  s.selectedZoneId = zoneId;
  set(std::move(s));
}

QCoro::Task<bool> TablesCubit::createTable(QString nameAr, QString nameEn, QString seats, std::optional<QString> zoneId)
{
  const TablesState& s = state();
  std::optional<QString> zone = zoneId;
  // The zone is the caller's, else the selected one, else the first listed. With none at all the
  // answer is false, with no request sent and the state unchanged.
  if (!zone) zone = s.selectedZoneId;
  if (!zone && !s.zones.empty()) zone = s.zones.front().id;
  if (!zone) co_return false;
  co_return co_await runWrite(QPointer<TablesCubit>(this), repo_, floorCreate, QString(), std::move(nameAr),
                              std::move(nameEn), std::move(seats), std::move(zone));
}

QCoro::Task<bool> TablesCubit::updateTable(QString id, QString nameAr, QString nameEn, QString seats,
                                           std::optional<QString> zoneId)
{
  // Unlike creation, an update passes a missing zone on as missing and does not fall back to the
  // selected one.
  co_return co_await runWrite(QPointer<TablesCubit>(this), repo_, floorUpdate, std::move(id), std::move(nameAr),
                              std::move(nameEn), std::move(seats), std::move(zoneId));
}

QCoro::Task<bool> TablesCubit::deleteTable(QString id)
{
  const QString none;
  co_return co_await runWrite(QPointer<TablesCubit>(this), repo_, floorDelete, std::move(id), none, none, none,
                              std::nullopt);
}

QCoro::Task<bool> TablesCubit::runWrite(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, int kind,
                                        QString id, QString nameAr, QString nameEn, QString seats,
                                        std::optional<QString> zoneId)
{
  std::exception_ptr failed;
  try {
    if (kind == floorCreate) co_await repo->createTable(nameAr, nameEn, seats, zoneId.value_or(QString()));
    else if (kind == floorUpdate) co_await repo->updateTable(id, nameAr, nameEn, seats, zoneId);
    else co_await repo->deleteTable(id);
  } catch (...) {
    failed = std::current_exception();
  }
  // Here false means only that the cubit can no longer follow up; the write itself may have gone
  // through.
  if (!self || self->isClosed()) co_return false;
  if (failed) {
    TablesState s = self->state();
    s.status = TablesStatus::failure;
    s.errorMessage = floorErrorText(failed);
    self->set(std::move(s));
    co_return false;
  }
  // The result stays true even if this reload fails, because loadTables() puts its failure in the
  // state instead of throwing. Nothing touches `self` afterwards, as it may be gone by then.
  co_await self->loadTables();
  co_return true;
}

QCoro::Task<bool> TablesCubit::updateTableStatus(QString id, QString status)
{
  co_return co_await runFloorWrite(QPointer<TablesCubit>(this), repo_, floorStatus, std::move(id), std::move(status));
}

QCoro::Task<bool> TablesCubit::moveTableOrder(QString fromId, QString toId)
{
  co_return co_await runFloorWrite(QPointer<TablesCubit>(this), repo_, floorMove, std::move(fromId), std::move(toId));
}

QCoro::Task<bool> TablesCubit::runFloorWrite(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, int kind,
                                             QString id, QString value)
{
  std::exception_ptr failed;
  try {
    if (kind == floorStatus) co_await repo->updateTableStatus(id, value);
    else co_await repo->moveTableOrder(id, value);
  } catch (...) {
    failed = std::current_exception();
  }
  // As in runWrite(), a closed cubit gives false whatever the back end answered.
  if (!self || self->isClosed()) co_return false;
  if (failed) {
    TablesState s = self->state();
    s.status = TablesStatus::failure;
    s.errorMessage = floorErrorText(failed);
    self->set(std::move(s));
    co_return false;
  }
  co_await self->loadTables();
  co_return true;
}

QCoro::Task<TablesMergeResult> TablesCubit::mergeTables(QString sourceId, QString idempotencyKey, QString targetId)
{
  co_return co_await runMerge(QPointer<TablesCubit>(this), repo_, std::move(sourceId), std::move(idempotencyKey),
                              std::move(targetId));
}

QCoro::Task<TablesMergeResult> TablesCubit::runMerge(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo,
                                                     QString sourceId, QString key, QString targetId)
{
  TablesMergeResult out;
  nlohmann::ordered_json data;
  try {
    data = co_await repo->mergeTables(sourceId, key, targetId);
  } catch (...) {
    // The error goes back only in the result, so the caller has to show it.
    out.error = floorErrorText(std::current_exception());
    co_return out;
  }
  out.ok = true;
  out.orderId = coerceString(jsonField(data, "order_id"));
  // The order id is taken from the top-level "order_id" first, then from "id" inside an "order"
  // object. With neither, the merge still counts as ok, just without an id.
  if (!out.orderId && jsonField(data, "order").is_object()) out.orderId = coerceString(jsonField(jsonField(data, "order"), "id"));
  // Only the reload depends on the cubit: a merge that succeeded is reported as ok even after the
  // page has closed.
  if (self && !self->isClosed()) co_await self->loadTables();
  co_return out;
}

QCoro::Task<TablesCloseResult> TablesCubit::closeTableOrderChecked(QString id)
{
  co_return co_await runClose(QPointer<TablesCubit>(this), repo_, std::move(id));
}

QCoro::Task<TablesCloseResult> TablesCubit::runClose(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo,
                                                     QString id)
{
  TablesCloseResult out;
  std::exception_ptr failed;
  try {
    const ClosedTableOrder closed = co_await repo->closeTableOrder(id);
    out.ok = true;
    out.closedOrderId = closed.closedOrderId;
  } catch (const TablesRequestFailed& e) {
    if (e.status == 409 && e.body.is_object()) {
      QString code = e.code();
      // The code may come from the exception or, when that is empty, from the body's "error"
      // field.
      if (code.isEmpty() && e.body.contains("error")) code = coerceString(jsonField(e.body, "error")).value_or(QString());
      if (code == u"table_unpaid") {
        // amountDue is always set on this path, even when the body lacks the figure, and on no
        // other. With ok false and no error text, it is how a caller recognises an unpaid table.
        out.amountDue = coerceDecimal(jsonField(e.body, "amount_due")).value_or(Decimal());
        out.unpaidOrderId = coerceString(jsonField(e.body, "order_id"));
        co_return out;
      }
    }
    // A 409 with another code, or any other status, is treated as an ordinary failure.
    failed = std::current_exception();
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) {
    // The text is returned in any case and also put in the state if the cubit is still open.
    out.error = floorErrorText(failed);
    if (self && !self->isClosed()) {
      TablesState s = self->state();
      s.status = TablesStatus::failure;
      s.errorMessage = out.error;
      self->set(std::move(s));
    }
    co_return out;
  }
  if (self && !self->isClosed()) co_await self->loadTables();
  co_return out;
}

QCoro::Task<std::optional<QString>> TablesCubit::createZone(QString name)
{
  co_return co_await runCreateZone(QPointer<TablesCubit>(this), repo_, std::move(name));
}

QCoro::Task<std::optional<QString>> TablesCubit::runCreateZone(QPointer<TablesCubit> self,
                                                               std::shared_ptr<TablesRepo> repo, QString name)
{
  std::exception_ptr failed;
  try {
    co_await repo->createZone(name.trimmed(), name);
  } catch (...) {
    failed = std::current_exception();
  }
  if (failed) co_return floorErrorText(failed);
  // A new zone needs loadZones(), since loadTables() does not fetch the zone list.
  if (self && !self->isClosed()) co_await self->loadZones();
  co_return std::nullopt;
}

qint64 TablesCubit::numberInName(const QString& nameEn)
{
  static const QRegularExpression digits(QStringLiteral("[0-9]+"));
  // Only the first run of digits counts: "T12-3" gives 12.
  const QRegularExpressionMatch m = digits.match(nameEn);
  if (!m.hasMatch()) return 0;
  bool ok = false;
  const qint64 n = m.captured(0).toLongLong(&ok);
  // A run too long for 64 bits fails to convert and counts as 0, the same as a name without
  // digits.
  return ok ? n : 0;
}

QCoro::Task<SuggestedTableName> TablesCubit::suggestNextTableName()
{
  const QString b = branch();
  std::optional<QString> branchId;
  if (!b.isEmpty()) branchId = b;
  // The zones are handed over as a copy, so the count does not depend on the cubit living on.
  co_return co_await runSuggest(repo_, branchId, state().zones);
}

QCoro::Task<SuggestedTableName> TablesCubit::runSuggest(std::shared_ptr<TablesRepo> repo,
                                                        std::optional<QString> branch, std::vector<ZoneEntity> zones)
{
  std::optional<SuggestedTableName> served;
  try {
    served = co_await repo->suggestedTableName(branch);
  } catch (...) {
    // Counted here instead.
  }
  if (served) co_return SuggestedTableName(*served);
  // Reached when the suggestion failed or was empty. A failure of this call is not caught and
  // reaches the caller.
  const std::vector<TableEntity> tables = co_await repo->listTables();
  std::set<QString> ids;
  // A zone without a branch counts for every branch, and without a current branch all zones count.
  // If no zone qualifies, the loop below counts every table.
  for (const ZoneEntity& z : zones)
    if (!branch || !z.branchId || *z.branchId == *branch) ids.insert(z.id);
  qint64 largest = 0;
  for (const TableEntity& t : tables)
    if (ids.empty() || ids.count(t.zoneId)) largest = std::max(largest, numberInName(t.nameEn));
  SuggestedTableName next;
  // Names "T3", "T12" and "Bar" give 3, 12 and 0, so the next number is 13. With no numbered table
  // it is 1.
  next.number = largest + 1;
  next.nameEn = next.nameAr = QString::number(next.number);
  co_return next;
}

void TablesCubit::startAutoRefresh()
{
  // Calling this again restarts the full interval and the tick count, while the handle checks
  // below keep each feed signal connected once.
  poll_.stop();
  ticks_ = 0;
  poll_.start();
  if (!deltas_ && feed_) deltas_ = connect(feed_, &TablesFeed::orderDelta, this, &TablesCubit::onDelta);
  if (!freedTables_ && feed_) freedTables_ = connect(feed_, &TablesFeed::freed, this, &TablesCubit::onFreed);
}

void TablesCubit::stopAutoRefresh()
{
  poll_.stop();
  // Also drops a reload still waiting after an order delta, which would otherwise run after
  // refreshing was stopped.
  debounce_.stop();
  disconnect(deltas_);
  disconnect(freedTables_);
  // Cleared so that the checks in startAutoRefresh() connect afresh next time.
  deltas_ = {};
  freedTables_ = {};
}

void TablesCubit::closeFloor()
{
  stopAutoRefresh();
  close();
}

void TablesCubit::onTick()
{
  if (isClosed()) return;
  // With a live feed, nine ticks are skipped and the tenth loads: 10 x 30 s is a safety refresh
  // every five minutes. Without it every tick loads, and the count restarts from zero.
  if (feed_ && feed_->live()) {
    ++ticks_;
    if (ticks_ < kLiveTicksPerRefresh) return;
  }
  ticks_ = 0;
  loadTables();
}

void TablesCubit::onFreed(const QString&)
{
  // Loads at once, without the pause used for order deltas.
  if (!isClosed()) loadTables();
}

void TablesCubit::onDelta(const OrderDelta& delta)
{
  if (isClosed()) return;
  // A full load matches without looking at its rows.
  bool matches = delta.fullLoad;
  if (!matches) {
    QSet<QString> tableIds;
    QSet<QString> orderIds;
    for (const TableEntity& t : state().tables) {
      tableIds.insert(t.id);
      // An order is tracked by id as well as by table, so a row that names no table, or another
      // one, still matches an order shown here.
      if (t.activeOrderId && !t.activeOrderId->isEmpty()) orderIds.insert(*t.activeOrderId);
    }
    for (const nlohmann::ordered_json& row : delta.changed) {
      const std::optional<QString> table = SyncListener::tableIdOf(row);
      const std::optional<QString> id = coerceString(jsonField(row, "id"));
      if ((table && tableIds.contains(*table)) || (id && orderIds.contains(*id))) {
        matches = true;
        break;
      }
    }
    // Removed entries are bare order ids, so they can match only through the orders on shown
    // tables.
    for (const QString& id : delta.removed)
      if (!matches && orderIds.contains(id)) matches = true;
  }
  if (!matches) return;
  // Each matching delta restarts the pause, so a burst ends in one load: deltas at 0, 300 and 500
  // ms lead to a single load at about 900 ms.
  debounce_.stop();
  debounce_.start();
}

}  // namespace vel
