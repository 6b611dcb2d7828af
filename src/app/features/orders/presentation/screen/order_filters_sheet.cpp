/*
 * Edits a draft of the orders list's filters and counts what the draft would find before it is
 * applied. setTill() copies the list's current filters into draft_, each accepted choice passes
 * through set(), and apply() hands the draft back to the list. A change restarts a single-shot
 * timer, and its timeout launches an asynchronous count that feeds the apply button's label. A
 * generation number and the open_ flag decide whether an answer that arrives late still counts.
 */
#include "features/orders/presentation/screen/order_filters_sheet.h"

#include <QCoroTask>
#include <QtCore/QLocale>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {

// Arabic has separate forms for one and two, a plural from 3 to 10, and the singular noun after
// larger numbers: 3 takes the plural, 11 the singular. Zero also ends in the last form, but
// applyLabel() words that case itself.
QString ordersCountAr(int n)
{
  if (n == 1) return QStringLiteral("طلب واحد");
  if (n == 2) return QStringLiteral("طلبين");
  if (n >= 3 && n <= 10) return QString::number(n) + QStringLiteral(" طلبات");
  return QString::number(n) + QStringLiteral(" طلب");
}

OrderFiltersSheetModel::OrderFiltersSheetModel(QObject* parent) : QObject(parent)
{
  // Single-shot, so a burst of choices ends in one count rather than one per choice.
  recountTimer_.setSingleShot(true);
  recountTimer_.setInterval(kRecountMs);
  connect(&recountTimer_, &ClockTimer::timeout, this, [this] { startRecount(); });
}

OrderFiltersSheetModel::~OrderFiltersSheetModel() { recountTimer_.stop(); }

void OrderFiltersSheetModel::setTill(OrdersScreenTill* till)
{
  if (till_ == till) return;
  till_ = till;
  open_ = till_ != nullptr;
  // Drops the count made for the former till, so the button shows its general label until a new
  // answer comes.
  count_.reset();
  if (till_) draft_ = till_->list().state().filters;
  emit changed();
  // The first count skips the timer, as there is no burst of choices to wait out.
  if (till_) startRecount();
}

QString OrderFiltersSheetModel::datePreset() const
{
  switch (draft_.datePreset) {
    case OrderDatePreset::today: return QStringLiteral("today");
    case OrderDatePreset::yesterday: return QStringLiteral("yesterday");
    case OrderDatePreset::last7: return QStringLiteral("last7");
    case OrderDatePreset::custom: return QStringLiteral("custom");
    case OrderDatePreset::older: return QStringLiteral("older");
  }
  return QString();
}

QString OrderFiltersSheetModel::orderType() const
{
  switch (draft_.orderType) {
    case OrderTypeFilter::all: return QStringLiteral("all");
    case OrderTypeFilter::dineIn: return QStringLiteral("dineIn");
    case OrderTypeFilter::takeAway: return QStringLiteral("takeAway");
    case OrderTypeFilter::delivery: return QStringLiteral("delivery");
    // These two can be in the draft but have no choice of their own here, so they read as "other",
    // a name chooseType() does not accept back.
    case OrderTypeFilter::qrCode:
    case OrderTypeFilter::scheduled: break;
  }
  return QStringLiteral("other");
}

QString OrderFiltersSheetModel::payment() const
{
  switch (draft_.payment) {
    case OrderPaymentFilter::all: return QStringLiteral("all");
    case OrderPaymentFilter::paid: return QStringLiteral("paid");
    case OrderPaymentFilter::unpaid: return QStringLiteral("unpaid");
  }
  return QString();
}

QString OrderFiltersSheetModel::sort() const
{
  // Sorting by amount reads as "highest" in either direction; the direction matters only for
  // dates.
  if (draft_.sortField == OrderSortField::amount) return QStringLiteral("highest");
  return draft_.sortDirection == OrderSortDirection::asc ? QStringLiteral("oldest") : QStringLiteral("newest");
}

QString OrderFiltersSheetModel::customLabel() const
{
  if (draft_.datePreset == OrderDatePreset::custom) {
    if (const auto range = draft_.dateRange()) {
      // A range of a single day shows that day once instead of the same date on both sides of the
      // arrow.
      if (range->first == range->second) return range->first;
      return range->first + QStringLiteral(" → ") + range->second;
    }
  }
  return translate(QStringLiteral("ordersScreen.scope.custom"));
}

bool OrderFiltersSheetModel::scoped() const { return till_ && till_->ports().historyScoped(); }

QString OrderFiltersSheetModel::applyLabel() const
{
  if (!count_) return translate(QStringLiteral("ordersScreen.sheet.showResults"));
  if (*count_ == 0) return translate(QStringLiteral("ordersScreen.sheet.noOrders"));
  if (isArabicUi()) return QStringLiteral("اعرض ") + ordersCountAr(*count_);
  return translate(QStringLiteral("ordersScreen.sheet.showN"), {QString::number(*count_)});
}

QString OrderFiltersSheetModel::lastDay() { return Clock::now().toLocalTime().date().toString(Qt::ISODate); }

QString OrderFiltersSheetModel::monthTitle(int month, int year)
{
  const QLocale locale(isArabicUi() ? QLocale::Arabic : QLocale::English);
  // The month comes in counted from 0 while QLocale counts from 1, so 0 gives January.
  return locale.standaloneMonthName(month + 1) + QLatin1Char(' ') + QString::number(year);
}

void OrderFiltersSheetModel::set(OrderFilters next)
{
  draft_ = std::move(next);
  emit changed();
  // Stopping and starting again gives the latest change the full interval. A closed sheet keeps
  // the draft but counts nothing.
  recountTimer_.stop();
  if (open_) recountTimer_.start();
}

void OrderFiltersSheetModel::chooseDate(const QString& preset)
{
  OrderFilters::Changes c;
  if (preset == u"today") c.datePreset = OrderDatePreset::today;
  else if (scoped()) return;  // only today is offered
  else if (preset == u"yesterday") c.datePreset = OrderDatePreset::yesterday;
  else if (preset == u"last7") c.datePreset = OrderDatePreset::last7;
  else return;  // "older" cannot be chosen again; custom comes through its picker
  set(draft_.copyWith(c));
}

void OrderFiltersSheetModel::chooseType(const QString& type)
{
  OrderFilters::Changes c;
  if (type == u"all") c.orderType = OrderTypeFilter::all;
  else if (type == u"dineIn") c.orderType = OrderTypeFilter::dineIn;
  else if (type == u"takeAway") c.orderType = OrderTypeFilter::takeAway;
  else if (type == u"delivery") c.orderType = OrderTypeFilter::delivery;
  else return;
  set(draft_.copyWith(c));
}

void OrderFiltersSheetModel::choosePayment(const QString& payment)
{
  OrderFilters::Changes c;
  if (payment == u"all") c.payment = OrderPaymentFilter::all;
  else if (payment == u"paid") c.payment = OrderPaymentFilter::paid;
  else if (payment == u"unpaid") c.payment = OrderPaymentFilter::unpaid;
  else return;
  set(draft_.copyWith(c));
}

void OrderFiltersSheetModel::chooseSort(const QString& sort)
{
  OrderFilters::Changes c;
  // Each choice sets both field and direction, so going from "oldest" to "highest" does not carry
  // the ascending order over.
  if (sort == u"newest") { c.sortField = OrderSortField::date; c.sortDirection = OrderSortDirection::desc; }
  else if (sort == u"oldest") { c.sortField = OrderSortField::date; c.sortDirection = OrderSortDirection::asc; }
  else if (sort == u"highest") { c.sortField = OrderSortField::amount; c.sortDirection = OrderSortDirection::desc; }
  else return;
  set(draft_.copyWith(c));
}

bool OrderFiltersSheetModel::chooseRange(const QString& start, const QString& end)
{
  if (!open_ || scoped()) return false;
  // Keeps only the date part, so "2024-05-01T10:00" is read as 2024-05-01.
  const QDate from = QDate::fromString(start.left(10), Qt::ISODate);
  const QDate to = QDate::fromString(end.left(10), Qt::ISODate);
  const QDate first = QDate::fromString(firstDay(), Qt::ISODate);
  const QDate last = QDate::fromString(lastDay(), Qt::ISODate);
  // Both limits are inclusive and one day is a valid range. A reversed or out-of-range pair is
  // refused rather than swapped or trimmed, and the draft stays as it was.
  if (!from.isValid() || !to.isValid() || to < from || from < first || to > last) return false;
  OrderFilters::Changes c;
  c.datePreset = OrderDatePreset::custom;
  c.startDate = from.toString(Qt::ISODate);
  c.endDate = to.toString(Qt::ISODate);
  set(draft_.copyWith(c));
  return true;
}

void OrderFiltersSheetModel::clear()
{
  OrderFilters fresh;
  // The bucket is carried over from the draft, while the other filters go back to those of a fresh
  // OrderFilters.
  fresh = fresh.copyWith(OrderFilters::Changes{.bucket = draft_.bucket});
  fresh.pendingApprovalOnly = false;
  set(fresh);
}

void OrderFiltersSheetModel::apply()
{
  if (!till_ || !open_) return;
  // The list gets the draft before close() emits closed(), so a handler of that signal finds the
  // filters already applied.
  till_->list().applyFilters(draft_);
  close();
}

void OrderFiltersSheetModel::close()
{
  if (!open_) return;
  open_ = false;
  recountTimer_.stop();
  emit closed();
}

void OrderFiltersSheetModel::startRecount()
{
  if (!till_ || !open_) return;
  // Makes older counts stale: if count 4 is still running when count 5 starts, the answer to 4 is
  // dropped on arrival.
  ++generation_;
  counting_ = true;
  emit changed();
  recount(this, draft_, generation_);
}

// Takes the model as a QPointer and the draft by value, because the sheet can be destroyed or
// edited while the count is awaited.
QCoro::Task<void> OrderFiltersSheetModel::recount(QPointer<OrderFiltersSheetModel> self, OrderFilters draft,
                                                  int generation)
{
  std::optional<int> answer;
  try {
    QPointer<OrdersScreenTill> till = self ? self->till_ : nullptr;
    if (!till) co_return;
    OrdersListCubit& list = till->list();
    answer = co_await list.countFor(std::move(draft));
  } catch (...) {
    reportCaught(u"the orders filters sheet's count");
  }
  // self has to be tested first, since the model may have gone during the wait; only then can its
  // open_ and generation_ be read.
  if (!self || !self->open_ || generation != self->generation_) co_return;
  // After an exception the answer is empty, which puts the button back to its general label
  // instead of a stale number.
  self->count_ = answer;
  self->counting_ = false;
  emit self->changed();
}

}  // namespace vel
