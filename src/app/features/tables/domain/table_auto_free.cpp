/*
 * Waits until a paid order has nothing held for the kitchen, then closes the table's order, in one
 * background coroutine per table and order. afterPaid records the pair in inFlight_ and starts
 * run, which keeps its own references to both repositories and reaches the object only through a
 * QPointer, tested after each wait. While the object lives, each return from run first calls
 * finish, so the same pair can be started again later.
 */
#include "features/tables/domain/table_auto_free.h"

#include <QCoroTask>

#include "core/async/async.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

QString autoFreeKey(const QString& tableId, const QString& orderId) { return tableId + u':' + orderId; }

// An order without an item list counts as holding nothing, so the close goes ahead.
bool holdsKitchenLines(const Orders& order)
{
  if (!order.items) return false;
  for (const auto& item : *order.items)
    if (item.kitchenState == u"held") return true;
  return false;
}

// Reading the order; none when it fails, times out or finds nothing.
QCoro::Task<std::optional<Orders>> autoFreeRead(std::shared_ptr<TableOrderRepository> orders, QString orderId)
{
  try {
    QCoro::Task<std::optional<Orders>> read = orders->getOrderById(orderId);
    // Two levels of optional: the outer one is empty on a time-out, the inner one is the
    // repository's own answer.
    const std::optional<std::optional<Orders>> got = co_await withTimeout(std::move(read), TableAutoFree::kReadLimitMs);
    if (!got) co_return std::nullopt;
    co_return std::optional<Orders>(*got);
  } catch (...) {
    co_return std::nullopt;
  }
}

}  // namespace

TableAutoFree::TableAutoFree(std::shared_ptr<TableOrderRepository> orders, std::shared_ptr<TablesRepo> tables,
                             QObject* parent)
    : QObject(parent), orders_(std::move(orders)), tables_(std::move(tables))
{
}

QString TableAutoFree::kitchenText(bool arabic)
{
  return arabic ? QStringLiteral("الترابيزة لسه مشغولة — فيه أصناف مستنية المطبخ 👨🍳")
                : QStringLiteral("Table stays open — lines still wait for the kitchen 👨🍳");
}

QString TableAutoFree::partlyPaidText(bool arabic)
{
  return arabic ? QStringLiteral("الترابيزة لسه مشغولة — مدفوعة جزئيًا") : QStringLiteral("Table stays open — partly paid");
}

bool TableAutoFree::running(const QString& tableId, const QString& orderId) const
{
  return inFlight_.contains(autoFreeKey(tableId.trimmed(), orderId.trimmed()));
}

void TableAutoFree::afterPaid(bool arabic, const std::optional<QString>& orderId, const std::optional<QString>& tableId)
{
  const QString table = tableId.value_or(QString()).trimmed();
  const QString order = orderId.value_or(QString()).trimmed();
  if (table.isEmpty() || order.isEmpty()) return;
  const QString key = autoFreeKey(table, order);
  if (inFlight_.contains(key)) return;
  // Recorded before run starts, so a second call for the same pair stops at the check above.
  inFlight_.insert(key);
  run(QPointer<TableAutoFree>(this), orders_, tables_, arabic, table, order);
}

void TableAutoFree::finish(const QString& key) { inFlight_.remove(key); }

void TableAutoFree::notice(const QString& text)
{
  AppNotice::showGlobal(text, NoticeKind::info);
  emit noticeShown(text);
}

// Static, with its parameters by value: the coroutine outlives the caller's arguments and possibly
// the object.
QCoro::Task<void> TableAutoFree::run(QPointer<TableAutoFree> self, std::shared_ptr<TableOrderRepository> orders,
                                     std::shared_ptr<TablesRepo> tables, bool arabic, QString tableId, QString orderId)
{
  const QString key = autoFreeKey(tableId, orderId);
  std::optional<Orders> order;
  bool held = true;
  // The waits add up: with instant reads they fall 2, 5 and 10 s after the start. A failed read
  // ends the run, with no further try.
  for (const qint64 wait : kWaitsMs) {
    co_await Clock::sleep(wait);
    if (!self) co_return;
    order = co_await autoFreeRead(orders, orderId);
    if (!self) co_return;
    if (!order) {
      self->finish(key);
      co_return;
    }
    held = holdsKitchenLines(*order);
    if (!held) break;
  }
  const QString status = order->status.value_or(QString()).toLower();
  // Tested before the held lines, so a canceled order ends without a kitchen notice.
  if (status == u"canceled" || status == u"cancelled") {
    self->finish(key);
    co_return;
  }
  if (held) {
    self->notice(kitchenText(arabic));
    self->finish(key);
    co_return;
  }
  bool closed = false;
  bool partlyPaid = false;
  try {
    QCoro::Task<ClosedTableOrder> close = tables->closeTableOrder(tableId);
    const std::optional<ClosedTableOrder> done = co_await withTimeout(std::move(close), kCloseLimitMs);
    // A time-out leaves both flags false, so neither a signal nor a notice follows.
    closed = done.has_value();
  } catch (const TablesRequestFailed& e) {
    partlyPaid = e.status == 409 && e.code() == u"table_unpaid";
  } catch (...) {
    reportCaught(u"freeing a paid table");
  }
  if (!self) co_return;
  if (closed) emit self->freed(tableId);
  else if (partlyPaid) self->notice(partlyPaidText(arabic));
  self->finish(key);
}

}  // namespace vel
