/*
 * Feeds the performance page: it owns the chosen range, runs a PerformanceCubit for a permitted
 * user and turns its state into tiles and bars. setTill, pickRange and retry lead to fetchRange,
 * and the cubit's state changes lead back to rebuild, which recomputes both lists from scratch.
 * Texts are translated and formatted during rebuild, so a language change runs it too.
 */
#include "features/performance/presentation/performance_page_model.h"

#include <QCoroTask>

#include <algorithm>
#include <cmath>

#include "core/currency/app_currency.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

QString performanceDay(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString performanceAmount(const Decimal& amount, int decimals, const QString& code)
{
  const QString label = currencyLabel(code, isArabicUi());
  const QString number = amount.toFixed(decimals);
  return label.isEmpty() ? number : number + QLatin1Char(' ') + label;
}

}  // namespace

// With a largest day of 200, sales of 50 give 220 * 0.25 = 55. Days without sales, and ranges
// where no day has any, get the minimum of 4 so that a bar still shows.
double performanceBarHeight(const Decimal& sales, const Decimal& largest)
{
  const double ratio = largest > Decimal() ? sales.toDouble() / largest.toDouble() : 0.0;
  return std::clamp(220.0 * ratio, 4.0, 220.0);
}

QString performanceChangeText(const std::optional<double>& pct)
{
  if (!pct) return QStringLiteral("—");
  // The arrow carries the sign and the number is the rounded magnitude: -12.5 gives "↓ 13%" and 0
  // gives "↑ 0%". The arrow is chosen before rounding, so -0.3 reads "↓ 0%".
  const QString arrow = *pct >= 0 ? QStringLiteral("↑") : QStringLiteral("↓");
  return arrow + QLatin1Char(' ') + QString::number(qint64(std::llround(std::fabs(*pct)))) + QLatin1Char('%');
}

PerformancePageModel::PerformancePageModel(QObject* parent)
    : QObject(parent),
      tiles_(std::make_unique<ListModel<PerformanceTile>>(
          [](const PerformanceTile& t) { return t.key; },
          std::vector<ListModel<PerformanceTile>::Role>{
              {"tileKey", [](const PerformanceTile& t) { return QVariant(t.key); }},
              {"label", [](const PerformanceTile& t) { return QVariant(t.label); }},
              {"value", [](const PerformanceTile& t) { return QVariant(t.value); }},
              {"tone", [](const PerformanceTile& t) { return QVariant(t.tone); }}})),
      bars_(std::make_unique<ListModel<PerformanceBar>>(
          [](const PerformanceBar& b) { return b.day; },
          std::vector<ListModel<PerformanceBar>::Role>{
              {"day", [](const PerformanceBar& b) { return QVariant(b.day); }},
              {"label", [](const PerformanceBar& b) { return QVariant(b.label); }},
              {"barHeight", [](const PerformanceBar& b) { return QVariant(b.height); }},
              {"tip", [](const PerformanceBar& b) { return QVariant(b.tip); }}}))
{
  // Today and the six days before.
  const QDateTime now = Clock::now().toLocalTime();
  to_ = now.date();
  from_ = now.addSecs(-518'400).date();
  connect(&I18n::instance(), &I18n::revisionChanged, this, &PerformancePageModel::rebuild);
}

PerformancePageModel::~PerformancePageModel() = default;

void PerformancePageModel::setTill(PerformancePorts* till)
{
  // Setting the same till again must not throw away a running cubit and its figures.
  if (till_ == till) return;
  till_ = till;
  // The old cubit holds a reference to the previous till, so it goes before anything else happens.
  // A fetch it still has running finds its QPointer null and ends without publishing.
  cubit_.reset();
  if (allowed()) {
    cubit_ = std::make_unique<PerformanceCubit>(*till_);
    // Connected before fetchRange because fetch publishes its first state, remembered or loading,
    // before it waits for any reply.
    connect(cubit_.get(), &CubitBase::stateChanged, this, &PerformancePageModel::rebuild);
    fetchRange();
  }
  rebuild();
}

// Fails closed: no till, no cached login or user, or an exception while reading them all count as
// not permitted, and setTill then creates no cubit and sends no request.
bool PerformancePageModel::allowed() const
{
  if (!till_) return false;
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(till_->prefs());
    return login && login->user && login->user->holds(QStringLiteral("report_sales"));
  } catch (...) {
    return false;
  }
}

QString PerformancePageModel::status() const
{
  // Without a cubit the page reports "loading", the same as for the cubit's initial state.
  if (!cubit_) return QStringLiteral("loading");
  switch (cubit_->state().kind) {
    case PerformanceState::Kind::loaded: return QStringLiteral("loaded");
    case PerformanceState::Kind::error: return QStringLiteral("error");
    default: return QStringLiteral("loading");
  }
}

QString PerformancePageModel::message() const { return cubit_ ? cubit_->state().message : QString(); }

QString PerformancePageModel::rangeLabel() const
{
  return performanceDay(from_) + QStringLiteral("  ←  ") + performanceDay(to_);
}

QDate PerformancePageModel::latest() const { return Clock::now().toLocalTime().date(); }

bool PerformancePageModel::hasSeries() const
{
  return cubit_ && cubit_->state().kpis && !cubit_->state().kpis->daily.empty();
}

void PerformancePageModel::retry() { fetchRange(); }

void PerformancePageModel::pickRange(const QDate& from, const QDate& to)
{
  if (!from.isValid() || !to.isValid()) return;
  from_ = from;
  to_ = to;
  fetchRange();
  // fetchRange does nothing without a cubit, so this call makes sure changed() announces the new
  // dates in any case.
  rebuild();
}

void PerformancePageModel::tapBar(int index)
{
  // The index comes from outside and the bars may have been replaced by a shorter list or none
  // since it was taken.
  if (index < 0 || index >= int(bars_->rows().size())) return;
  AppNotice::info(screen_, bars_->rows()[std::size_t(index)].tip);
}

void PerformancePageModel::fetchRange()
{
  if (!cubit_) return;
  // The returned task is dropped on purpose: a QCoro coroutine runs on without it, and results
  // arrive through stateChanged. Overlapping calls are sorted out by the cubit's generation count.
  cubit_->fetch(performanceDay(from_), performanceDay(to_));
}

void PerformancePageModel::rebuild()
{
  std::vector<PerformanceTile> tiles;
  std::vector<PerformanceBar> bars;
  // In other states both lists stay empty, and replacing them below clears the previous range's
  // figures from the page.
  if (cubit_ && cubit_->state().kind == PerformanceState::Kind::loaded && cubit_->state().kpis) {
    const PersonalKpis& k = *cubit_->state().kpis;
    const QString code = till_ ? till_->currencyCode() : QStringLiteral("SAR");
    const int d = till_ ? till_->currencyDecimals() : 2;
    // No known change gives an empty tone, while a change of exactly 0 counts as "success", in
    // line with the upward arrow.
    const QString up = k.changePct ? (*k.changePct >= 0 ? QStringLiteral("success") : QStringLiteral("danger")) : QString();
    tiles = {
        {QStringLiteral("todaySales"), translate("Today Sales"), performanceAmount(k.todaySales, d, code), {}},
        {QStringLiteral("orders"), translate("Orders"), QString::number(k.todayOrders), {}},
        {QStringLiteral("avgTicket"), translate("Avg Ticket"), performanceAmount(k.averageTicket(), d, code), {}},
        {QStringLiteral("weekSales"), translate("Week Sales"), performanceAmount(k.rangeSales, d, code), {}},
        {QStringLiteral("change"), translate("performance.vsLastWeek"), performanceChangeText(k.changePct), up},
        {QStringLiteral("voids"), translate("Voids"), QString::number(k.voids),
         k.voids >= 1 ? QStringLiteral("danger") : QString()},
    };
    const std::vector<DailyPoint> days = k.filledChart(from_, to_);
    // Starts at 0 and needs the full pass before any bar is built, since each height is relative
    // to the largest day.
    Decimal largest;
    for (const DailyPoint& p : days) largest = std::max(largest, p.sales);
    const QString label = currencyLabel(code, isArabicUi());
    for (const DailyPoint& p : days) {
      const QString whole = p.sales.roundHalfAwayFromZero(0).toFixed(0);
      // The axis label is the last two characters of the day text, its day of the month. The tip
      // rounds to whole units, so 12.5 reads 13, while the tiles keep the currency's decimals.
      bars.push_back({p.day, p.day.right(2), performanceBarHeight(p.sales, largest),
                      p.day + QStringLiteral(": ") + whole + (label.isEmpty() ? QString() : QLatin1Char(' ') + label)});
    }
  }
  tiles_->replace(tiles);
  bars_->replace(bars);
  emit changed();
}

}  // namespace vel
