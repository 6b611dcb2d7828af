/*
 * Builds the action rows for one floor table and carries out the one that is tapped. The setters
 * store an input and call relist(), which rebuilds the rows from the table snapshot and the busy
 * and error fields, then emits changed(). activate() maps a row's key to its step: move and merge
 * first fill the targets and wait for choose(), while merge, close and delete run as coroutines
 * that ask through the ports. Those coroutines can outlive the sheet, so after their waits they
 * test their QPointers and shown_ before going on. dismissed() clears shown_ and nothing here sets
 * it again, so one model serves one showing of the sheet.
 */
#include "features/tables/presentation/actions/table_actions_model.h"

#include <QCoroTask>

#include <exception>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/utils/uuid_v4.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/tables/presentation/floor_page_model.h"
#include "features/tables/presentation/tables_cubit.h"

namespace vel {

namespace {

QString tableActionsText(const char* key, const QStringList& args = {})
{
  return translate(QString::fromLatin1(key), args);
}

// Rethrows the stored exception just to sort it by type: Failures get their own wording, anything
// else the general text. The pointer must not be null, since rethrowing a null one is undefined;
// the callers pass what std::current_exception() gave them inside a handler.
QString tableFailureText(const std::exception_ptr& error)
{
  try {
    std::rethrow_exception(error);
  } catch (const Failures& f) {
    return AppNotice::messageFor(f);
  } catch (...) {
  }
  return AppNotice::messageForText(std::nullopt);
}

// The question before a close that still owes: asked before the first
// close and again when the back end answers with a new amount due.
ConfirmRequest tableOwesQuestion(const QString& due)
{
  ConfirmRequest ask;
  ask.title = tableActionsText("tableActions.owes", {due});
  ask.message = tableActionsText("tableActions.owesMessage");
  ask.confirmLabel = tableActionsText("tableActions.collectClose");
  ask.cancelLabel = tableActionsText("voDialog.back");
  ask.icon = QStringLiteral("point_of_sale");
  ask.tone = VoTone::warning;
  ask.confirmKey = QStringLiteral("table.collectConfirm");
  return ask;
}

}  // namespace

TableActionsPorts::~TableActionsPorts() = default;

// The match is exact and case-sensitive, so "Restaurant" or an empty vertical offers no split.
bool tableSplitOffered(const QString& vertical)
{
  return vertical == u"restaurant" || vertical == u"cafe" || vertical == u"coffee_shop" || vertical == u"bakery";
}

// For both lists the first function picks the field that identifies a row, and the map names the
// fields that can be read by role. A field added to a row struct needs an entry here as well to be
// reachable by name.
TableActionsModel::TableActionsModel(QObject* parent)
    : QObject(parent),
      rows_([](const TableActionRow& r) { return r.key; },
            {{"key", [](const TableActionRow& r) { return QVariant(r.key); }},
             {"label", [](const TableActionRow& r) { return QVariant(r.label); }},
             {"detail", [](const TableActionRow& r) { return QVariant(r.detail); }},
             {"tone", [](const TableActionRow& r) { return QVariant(r.tone); }},
             {"enabled", [](const TableActionRow& r) { return QVariant(r.enabled); }},
             {"busy", [](const TableActionRow& r) { return QVariant(r.busy); }},
             {"error", [](const TableActionRow& r) { return QVariant(r.error); }},
             {"needsNetwork", [](const TableActionRow& r) { return QVariant(r.needsNetwork); }},
             {"gapAbove", [](const TableActionRow& r) { return QVariant(r.gapAbove); }},
             {"dividerAbove", [](const TableActionRow& r) { return QVariant(r.dividerAbove); }}}),
      targets_([](const TableTargetRow& r) { return r.tableId; },
               {{"tableId", [](const TableTargetRow& r) { return QVariant(r.tableId); }},
                {"name", [](const TableTargetRow& r) { return QVariant(r.name); }}})
{
}

TableActionsModel::~TableActionsModel() = default;

void TableActionsModel::setFloor(FloorPageModel* floor)
{
  if (floor_ == floor) return;
  floor_ = floor;
  // The id may have been set before the floor, when there was nothing to look it up in; this
  // repeats the lookup. If a snapshot was already taken, the call returns early and the snapshot
  // stays, which is why relist() follows on its own.
  setTableId(tableId_);
  relist();
}

void TableActionsModel::setPorts(TableActionsPorts* ports)
{
  if (ports_ == ports) return;
  ports_ = ports;
  // The split row depends on the ports' vertical and the close row's total on their currency, so
  // both must be built again.
  relist();
}

// Taken once: the sheet shows the table it was opened for.
void TableActionsModel::setTableId(const QString& id)
{
  // The same id passes through again while no snapshot exists, so a table that was not found
  // earlier can still be picked up.
  if (tableId_ == id && table_) return;
  tableId_ = id;
  // Cleared before the lookup: an id the floor does not know then gives an empty sheet rather than
  // the former table's rows.
  table_.reset();
  // The entity is copied, not pointed to, so a reload of the floor cannot change or free what the
  // rows are built from.
  if (TablesCubit* c = cubit())
    if (const TableEntity* t = c->state().tableById(id)) table_ = *t;
  relist();
}

void TableActionsModel::setOnline(bool online)
{
  if (online_ == online) return;
  online_ = online;
  relist();
}

void TableActionsModel::setManage(bool manage)
{
  if (manage_ == manage) return;
  manage_ = manage;
  relist();
}

// Null while no floor page is set or after it was destroyed, so callers test the result first.
TablesCubit* TableActionsModel::cubit() const { return floor_ ? floor_->floor() : nullptr; }

bool TableActionsModel::arabic() const { return isArabicUi(); }

// Rounds before printing, so 12.345 at two decimals reads 12.35, with the currency label after a
// space. Without ports it uses two decimals and an empty code; an empty label leaves the bare
// number.
QString TableActionsModel::money(const Decimal& amount) const
{
  const QString code = ports_ ? ports_->currencyCode() : QString();
  const int decimals = ports_ ? ports_->currencyDecimals() : 2;
  const QString label = currencyLabel(code, arabic());
  const QString value = amount.roundHalfAwayFromZero(decimals).toFixed(decimals);
  return label.isEmpty() ? value : value + u' ' + label;
}

QString TableActionsModel::title() const { return table_ ? table_->displayName(arabic()) : QString(); }

// Unlike title(), this reads the name fields directly: the Arabic name in an Arabic UI, else the
// English one, falling back to Arabic when that is empty. The close flow hands it to the payment
// request as the target hint.
QString TableActionsModel::plainName() const
{
  if (!table_) return {};
  if (arabic()) return table_->nameAr;
  return table_->nameEn.isEmpty() ? table_->nameAr : table_->nameEn;
}

// These words are fixed identifiers for the UI to compare with, so they are not translated;
// subtitle() gives the readable form.
QString TableActionsModel::status() const
{
  if (!table_) return {};
  switch (table_->status) {
    case TableStatus::available: return QStringLiteral("available");
    case TableStatus::reserved: return QStringLiteral("reserved");
    case TableStatus::occupied: return QStringLiteral("occupied");
  }
  return {};
}

QString TableActionsModel::subtitle() const
{
  if (!table_) return {};
  const char* word = table_->status == TableStatus::available  ? "tablesMap.free"
                     : table_->status == TableStatus::reserved ? "tablesMap.reserved"
                                                               : "tablesMap.busy";
  const QString w = tableActionsText(word);
  // Seats made up of blanks count as missing, and the subtitle is then the status word alone.
  const QString seats = table_->seats.trimmed();
  if (seats.isEmpty()) return w;
  return tableActionsText("tableActions.seatsStatus", {seats, w});
}

// A missing id and an empty one both come out as an empty string, so isEmpty() is the one test
// callers need.
QString TableActionsModel::activeOrderId() const
{
  return table_ && table_->activeOrderId ? *table_->activeOrderId : QString();
}

// Starts from an empty list each time, so the order of the add() calls is the order on screen, and
// having no table means having no rows. State that must survive a rebuild belongs in the model's
// fields, not in a row.
void TableActionsModel::relist()
{
  std::vector<TableActionRow> rows;
  if (table_) {
    const TableEntity& t = *table_;
    const bool busy = t.status == TableStatus::occupied;
    const bool hasOrder = !activeOrderId().isEmpty();
    // The returned reference points into the vector and may dangle after the next add(), so a
    // row's extra fields are set straight away.
    const auto add = [&](const char* key, const char* label, const char* tone, bool enabled = true) -> TableActionRow& {
      TableActionRow r;
      r.key = QString::fromLatin1(key);
      r.label = tableActionsText(label);
      r.tone = QString::fromLatin1(tone);
      r.enabled = enabled;
      rows.push_back(r);
      return rows.back();
    };
    // Both labels share one key, so activate() needs a single branch for a new and a running
    // order.
    if (!busy) add("table.open", "tableActions.openNew", "success");
    else add("table.open", "tableActions.openOrder", "success");
    if (busy) add("table.move", "tableActions.move", "ink");
    if (busy && hasOrder) {
      // Offline the row stays visible but muted and disabled, and its last error is held back;
      // mergeError_ itself is kept and shows again once online.
      TableActionRow& m = add("table.merge", "tableActions.merge", online_ ? "ink" : "muted", online_ && !mergeBusy_);
      m.busy = mergeBusy_;
      m.needsNetwork = !online_;
      if (online_) m.error = mergeError_;
    }
    // The vertical comes from the ports, so the row is missing until they are set.
    if (busy && hasOrder && ports_ && tableSplitOffered(ports_->businessVertical())) {
      TableActionRow& s = add("table.split", "tableActions.split", "ink", online_);
      s.needsNetwork = !online_;
    }
    if (busy) {
      TableActionRow& c = add("table.closeOrder", "tableActions.close", "success", !closeBusy_);
      c.busy = closeBusy_;
      c.error = closeError_;
      if (t.currentTotal && *t.currentTotal > Decimal()) c.detail = money(*t.currentTotal);
    }
    // Remembers where the status rows would begin. For a free table "table.open" is row 0, gap is
    // 1, and "table.markReserved" lands at 1 and gets the space above it. An occupied table with
    // an order adds nothing here, the size still equals gap, and no row is marked.
    const std::size_t gap = rows.size();
    if (t.status == TableStatus::available) add("table.markReserved", "tableActions.markReserved", "reserved");
    if (t.status == TableStatus::reserved) add("table.markFree", "tableActions.markFree", "success");
    // An occupied table without an order can be released by a plain status change; one with an
    // order is not offered this row and goes through the close flow.
    if (busy && !hasOrder) add("table.free", "tableActions.free", "success");
    if (rows.size() > gap) rows[gap].gapAbove = true;
    if (manage_) {
      add("table.edit", "tableActions.edit", "ink").dividerAbove = true;
      add("table.delete", "tableActions.delete", "danger", !busy);
    }
  }
  rows_.replace(std::move(rows));
  emit changed();
}

// Every key other than "table.closeOrder" writes the merge pair, so a third tile with its own busy
// state would need its own fields and branch here.
void TableActionsModel::setTile(const QString& key, bool busy, const QString& error)
{
  if (key == u"table.closeOrder") {
    closeBusy_ = busy;
    closeError_ = error;
  } else {
    mergeBusy_ = busy;
    mergeError_ = error;
  }
  relist();
}

void TableActionsModel::openOrder(const TableEntity& table)
{
  // Asks for the sheet to close before the floor opens the table, so directly connected handlers
  // have run by then.
  emit closeRequested();
  if (floor_) floor_->open(table);
}

void TableActionsModel::activate(const QString& key)
{
  // After dismissal a late tap does nothing. Keys that match no branch below are ignored too.
  if (!table_ || !shown_) return;
  // A copy, because handlers of the signals emitted below may change table_ while this call is
  // still running.
  const TableEntity t = *table_;
  TablesCubit* c = cubit();
  // The sheet closes without waiting for the outcome, so a failed status change is not reported
  // from here.
  const auto setStatus = [&](const char* status) {
    emit closeRequested();
    if (c) c->updateTableStatus(t.id, QString::fromLatin1(status));
  };
  if (key == u"table.open") {
    openOrder(t);
  } else if (key == u"table.move") {
    std::vector<TableTargetRow> targets;
    // Candidates come from the floor's present state, not the snapshot. Reserved tables are left
    // out along with occupied ones.
    if (c)
      for (const TableEntity& other : c->state().tables)
        if (other.id != t.id && other.status == TableStatus::available)
          targets.push_back({other.id, other.displayName(arabic())});
    if (targets.empty()) {
      emit notice(tableActionsText("tableActions.noFreeTable"), true);
      return;
    }
    // The targets and picking_ must be in place before pickerRequested(), or the picker would open
    // over the former list.
    targets_.replace(std::move(targets));
    picking_ = QStringLiteral("move");
    emit changed();
    emit pickerRequested();
  } else if (key == u"table.merge") {
    if (mergeBusy_ || !online_) return;
    mergeError_.clear();
    std::vector<TableTargetRow> targets;
    // Tables on this same order are excluded, as there is nothing to merge. With this table on
    // order A and others on A, B and none, only the one on B is offered.
    const QString mine = activeOrderId();
    if (c)
      for (const TableEntity& other : c->state().tables)
        if (other.id != t.id && other.status == TableStatus::occupied && other.activeOrderId &&
            !other.activeOrderId->isEmpty() && *other.activeOrderId != mine)
          targets.push_back({other.id, other.displayName(arabic())});
    if (targets.empty()) {
      setTile(key, false, tableActionsText("tableActions.noMergeTarget"));
      return;
    }
    // Puts the cleared error on screen; until this call the row still shows the old text.
    relist();
    targets_.replace(std::move(targets));
    picking_ = QStringLiteral("merge");
    emit changed();
    emit pickerRequested();
  } else if (key == u"table.split") {
    // Repeats the row's own conditions, since activate() can be invoked with a key whose row is
    // disabled or absent.
    if (!online_ || activeOrderId().isEmpty()) return;
    emit splitRequested(activeOrderId(), title());
  } else if (key == u"table.closeOrder") {
    closeFlow();
  } else if (key == u"table.markReserved") {
    setStatus("reserved");
  } else if (key == u"table.markFree" || key == u"table.free") {
    setStatus("available");
  } else if (key == u"table.edit") {
    emit closeRequested();
    emit editRequested(t.id);
  } else if (key == u"table.delete") {
    if (t.status != TableStatus::occupied) deleteFlow();
  }
}

void TableActionsModel::choose(const QString& tableId)
{
  // Taken and cleared before anything else, so a cancelled pick leaves no mode behind and a second
  // choice finds nothing to do.
  const QString what = picking_;
  picking_.clear();
  emit changed();
  if (tableId.isEmpty() || !shown_) return;
  if (what == u"move") move(tableId);
  else if (what == u"merge") mergeFlow(tableId);
}

void TableActionsModel::dismissed()
{
  // Requests already sent are not recalled; the flows notice the flag when they resume and leave
  // the sheet alone.
  shown_ = false;
}

void TableActionsModel::splitDone(bool settled)
{
  // Reloads whether or not the bill was settled, and even after dismissal, because the split may
  // have changed the order anyway.
  if (TablesCubit* c = cubit()) c->loadTables();
  if (settled && shown_) emit closeRequested();
}

void TableActionsModel::move(const QString& targetId)
{
  TablesCubit* c = cubit();
  if (!c || !table_) return;
  const QPointer<TableActionsModel> self(this);
  const QPointer<TablesCubit> floor(c);
  // This lambda is a coroutine without captures on purpose. Parameters are copied into the
  // coroutine's frame, while captures would live in the temporary lambda, which is gone by the
  // time the wait ends.
  [](QPointer<TableActionsModel> self, QPointer<TablesCubit> floor, QString from, QString to) -> QCoro::Task<void> {
    const bool ok = co_await floor->moveTableOrder(from, to);
    if (!self || !self->shown_) co_return;
    if (ok) {
      emit self->closeRequested();
      emit self->notice(tableActionsText("Updated"), false);
      co_return;
    }
    // The floor can vanish during the wait even if the sheet is still there; then, or with an
    // empty message, the general text is used.
    const std::optional<QString> message = floor ? floor->state().errorMessage : std::nullopt;
    emit self->notice(message && !message->isEmpty() ? *message : tableActionsText("Failed"), true);
  }(self, floor, table_->id, targetId);
}

// The id is taken by value, as a reference could outlive the caller's string once the coroutine
// suspends.
QCoro::Task<void> TableActionsModel::mergeFlow(QString targetId)
{
  const QPointer<TableActionsModel> self(this);
  if (mergeBusy_ || !table_ || !ports_ || !cubit()) co_return;
  const TableEntity mine = *table_;
  // Looked up again because the floor may have reloaded while the picker was open; a target that
  // has gone ends the flow quietly.
  std::optional<TableEntity> picked;
  for (const TableEntity& t : cubit()->state().tables)
    if (t.id == targetId) picked = t;
  if (!picked) co_return;
  ConfirmRequest ask;
  ask.title = tableActionsText("tableActions.mergeTitle");
  ask.message = tableActionsText("tableActions.mergeMessage", {picked->displayName(arabic()), title()});
  ask.confirmLabel = tableActionsText("tableActions.mergeConfirm");
  ask.cancelLabel = tableActionsText("voDialog.back");
  ask.icon = QStringLiteral("table_restaurant");
  ask.tone = VoTone::warning;
  ask.confirmKey = QStringLiteral("table.mergeConfirm");
  const bool yes = co_await ports_->dialogs().confirm(ask);
  if (!self || !self->shown_ || !yes) co_return;
  // Marked busy only after the yes, so a declined question leaves the tile as it was.
  self->setTile(QStringLiteral("table.merge"), true, QString());
  // One key per confirmed merge: a retry is a new tap and a new key.
  const QString key = generateUuidV4();
  const QPointer<TablesCubit> floor(self->cubit());
  if (!floor) co_return;
  const TablesMergeResult r = co_await floor->mergeTables(mine.id, key, picked->id);
  if (!self || !self->shown_) co_return;
  // A blank error from the back end would leave the tile with no visible reason, so it is replaced
  // by the general text.
  if (!r.ok) {
    const QString e = r.error.value_or(QString()).trimmed();
    self->setTile(QStringLiteral("table.merge"), false,
                  e.isEmpty() ? tableActionsText("tableActions.mergeFailed") : e);
    co_return;
  }
  self->setTile(QStringLiteral("table.merge"), false, QString());
  // Starts from the entry as picked and prefers the floor's present one, so that the table opens
  // with the order it holds after the merge.
  TableEntity target = *picked;
  if (floor)
    if (const TableEntity* fresh = floor->state().tableById(picked->id)) target = *fresh;
  self->openOrder(target);
}

// Reads the order, then either collects what is owed or asks a plain confirmation, then closes. If
// the back end refuses with an amount due, it collects that and closes once more; there is no
// third round. A declined question or an unsettled payment resets the tile without an error.
QCoro::Task<void> TableActionsModel::closeFlow()
{
  const QPointer<TableActionsModel> self(this);
  if (closeBusy_ || !table_ || !ports_ || !cubit()) co_return;
  const QString key = QStringLiteral("table.closeOrder");
  // Set before the first wait, so a second tap meets closeBusy_ and returns.
  setTile(key, true, QString());
  const TableEntity t = *table_;
  const QPointer<TableActionsPorts> ports(ports_);
  const QPointer<TablesCubit> floor(cubit());
  // Capturing by reference works across the waits because these locals live in the coroutine's
  // frame. Both helpers also clear the busy mark.
  const auto fail = [&](const QString& text) {
    if (self) self->setTile(key, false, text.trimmed().isEmpty() ? tableActionsText("tableActions.closeFailed") : text);
  };
  const auto idle = [&] {
    if (self) self->setTile(key, false, QString());
  };
  std::exception_ptr thrown;
  try {
    std::optional<Orders> order;
    const QString activeId = t.activeOrderId.value_or(QString());
    if (!activeId.isEmpty()) {
      // The failure is held until after the check that the sheet still exists, so a dismissed
      // sheet gets no error text.
      std::exception_ptr readFailed;
      try {
        order = co_await ports->orderById(activeId);
      } catch (...) {
        readFailed = std::current_exception();
      }
      if (!self || !self->shown_ || !ports || !floor) co_return;
      if (readFailed) {
        fail(tableFailureText(readFailed));
        co_return;
      }
    }
    // What the split checks paid already is not asked for again.
    const Decimal due = order ? order->remainingDue() : Decimal();
    const QString tableName = self->plainName();
    // With 60 due on an order that needs payment, 60 is asked for and collected. With nothing due,
    // no order id, or no order found, the plain confirmation below runs instead.
    if (order && orderNeedsPayment(order->paymentStatus) && due > Decimal()) {
      const bool yes = co_await ports->dialogs().confirm(tableOwesQuestion(self->money(due)));
      if (!self || !self->shown_ || !ports || !floor) co_return;
      if (!yes) {
        idle();
        co_return;
      }
      SplitTenderRequest pay;
      pay.orderId = order->id.value_or(activeId);
      // The tender sheet must work from the remaining amount, not the order's full total, or
      // earlier payments would be collected twice.
      pay.orderTotalOverride = due;
      pay.paidTenderIds = order->liveTenderIds();
      if (order->orderNumberDisplay) pay.orderNoHint = order->orderNumberDisplay;
      else if (order->orderNumber) pay.orderNoHint = QString::number(*order->orderNumber);
      pay.targetHint = order->tableName && !order->tableName->isEmpty() ? *order->tableName : tableName;
      const bool settled = co_await ports->collect(pay);
      if (!self || !self->shown_ || !ports || !floor) co_return;
      if (!settled) {
        idle();
        co_return;
      }
    } else {
      ConfirmRequest ask;
      ask.title = tableActionsText("tableActions.closeTitle");
      ask.message = tableActionsText("tableActions.closeMessage");
      ask.confirmLabel = tableActionsText("tableActions.closeConfirm");
      ask.cancelLabel = tableActionsText("tableActions.no");
      ask.icon = QStringLiteral("table_restaurant");
      ask.confirmKey = QStringLiteral("table.closeConfirm");
      const bool yes = co_await ports->dialogs().confirm(ask);
      if (!self || !self->shown_ || !ports || !floor) co_return;
      if (!yes) {
        idle();
        co_return;
      }
    }
    TablesCloseResult r = co_await floor->closeTableOrderChecked(t.id);
    if (!self || !self->shown_ || !ports || !floor) co_return;
    // Only a refusal that names an amount leads to another collection; other failures drop through
    // to the general error below.
    if (!r.ok && r.amountDue) {
      // Prefers the order the back end names as unpaid, then the id of the order read above, then
      // the table's own active id.
      QString collectId = r.unpaidOrderId.value_or(QString());
      if (collectId.isEmpty() && order && order->id) collectId = *order->id;
      if (collectId.isEmpty()) collectId = activeId;
      // With no positive amount or no order to charge there is nothing to collect, so the tile
      // says the bill is still unpaid.
      if (!(*r.amountDue > Decimal()) || collectId.isEmpty()) {
        fail(tableActionsText("tableActions.stillUnpaid"));
        co_return;
      }
      const bool yes = co_await ports->dialogs().confirm(tableOwesQuestion(self->money(*r.amountDue)));
      if (!self || !self->shown_ || !ports || !floor) co_return;
      if (!yes) {
        idle();
        co_return;
      }
      // Built from the refusal rather than the earlier read. The paid tender ids go along only if
      // the order to collect is the one that was read, since they would not belong to another
      // order.
      SplitTenderRequest pay;
      pay.orderId = collectId;
      pay.orderTotalOverride = *r.amountDue;
      // The back end's due is what its live tenders leave: they settle too.
      if (order && order->id.value_or(activeId) == collectId) pay.paidTenderIds = order->liveTenderIds();
      pay.targetHint = tableName;
      const bool settled = co_await ports->collect(pay);
      if (!self || !self->shown_ || !ports || !floor) co_return;
      if (!settled) {
        idle();
        co_return;
      }
      r = co_await floor->closeTableOrderChecked(t.id);
      if (!self || !self->shown_ || !floor) co_return;
      // A second amount due ends the flow with that amount on the tile; another tap starts again
      // from a fresh read.
      if (!r.ok && r.amountDue) {
        fail(tableActionsText("tableActions.stillDue", {self->money(*r.amountDue)}));
        co_return;
      }
    }
    if (!r.ok) {
      fail(r.error.value_or(QString()));
      co_return;
    }
    idle();
    emit self->closeRequested();
    emit self->notice(tableActionsText("Updated"), false);
  } catch (...) {
    thrown = std::current_exception();
  }
  // Catches what the confirmations, payments and closes throw, so the tile does not stay busy
  // after a failure.
  if (thrown && self) fail(tableFailureText(thrown));
}

QCoro::Task<void> TableActionsModel::deleteFlow()
{
  const QPointer<TableActionsModel> self(this);
  if (!table_ || !ports_ || !cubit()) co_return;
  // Copied before the question, as table_ may be replaced while the answer is awaited.
  const QString id = table_->id;
  ConfirmRequest ask;
  ask.title = tableActionsText("Delete Table");
  ask.message = tableActionsText("This action cannot be undone");
  ask.confirmLabel = tableActionsText("Confirm");
  ask.cancelLabel = tableActionsText("Cancel");
  ask.icon = QStringLiteral("delete");
  ask.tone = VoTone::danger;
  ask.confirmKey = QStringLiteral("table.deleteConfirm");
  const bool yes = co_await ports_->dialogs().confirm(ask);
  if (!self || !self->shown_ || !yes) co_return;
  const QPointer<TablesCubit> floor(self->cubit());
  if (!floor) co_return;
  const bool ok = co_await floor->deleteTable(id);
  if (!self || !self->shown_) co_return;
  // Closes on success and failure alike: unlike merge and close, this row has no error field to
  // fill, so the outcome goes out as a notice.
  emit self->closeRequested();
  emit self->notice(tableActionsText(ok ? "Deleted" : "Failed"), !ok);
}

}  // namespace vel
