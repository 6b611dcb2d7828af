/*
 * Turns a Z-report map into three row lists for QML and runs its printing. A new till, a new
 * report or a language change goes through reread(), which checks the right, parses the map into
 * figures_, rebuilds the panels from it and emits changed(). Printing hands a copy of figures_ to
 * a coroutine that gathers its texts first, waits for the till, then shows the outcome as a notice
 * on the screen item. printing_ stays true for that whole run and holds back a second print.
 */
#include "features/shift/presentation/zreport/zreport_view.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <QCoroTask>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/routes/json_route_arg.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/domain/shift_rights.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

std::unique_ptr<ListModel<ZReportScreenRow>> zreportRowModel()
{
  using R = ZReportScreenRow;
  return std::make_unique<ListModel<ZReportScreenRow>>(
      [](const R& r) { return r.key; },
      std::vector<ListModel<R>::Role>{{"rowKey", [](const R& r) { return QVariant(r.key); }},
                                      {"label", [](const R& r) { return QVariant(r.label); }},
                                      {"value", [](const R& r) { return QVariant(r.value); }},
                                      {"emphasised", [](const R& r) { return QVariant(r.emphasised); }},
                                      {"heading", [](const R& r) { return QVariant(r.heading); }}});
}

// The order of the list is the order of preference. Absent and blank names are skipped, and the
// chosen one is returned untrimmed: " ", "Main", "Shop" gives "Main".
std::optional<QString> zreportFirstName(std::initializer_list<const std::optional<QString>*> names)
{
  for (const auto* n : names)
    if (*n && !(*n)->trimmed().isEmpty()) return **n;
  return std::nullopt;
}

}  // namespace

QString shiftZTitle() { return translateOnScreen(isArabicUi(), QStringLiteral("zreport.title")); }

// Any failure here counts as having no name. runPrint calls this outside its own try with
// printing_ already true, so an exception let through would leave the model printing for good.
std::optional<QString> zreportStoreName(const CacheHelper& prefs, bool arabic)
{
  try {
    const std::shared_ptr<const LoginModel> login = CachingData::getCachedUserData(prefs);
    if (!login || !login->user || !login->user->store) return std::nullopt;
    // Refers into the object `login` holds, so `login` has to live until the name has been copied
    // out.
    const Store& s = *login->user->store;
    return arabic ? zreportFirstName({&s.nameAr, &s.name, &s.nameEn}) : zreportFirstName({&s.nameEn, &s.name, &s.nameAr});
  } catch (...) {
    return std::nullopt;
  }
}

Json zreportMapFrom(const QVariant& value)
{
  // Taken before the other forms because this one is already ordered JSON; the map branches below
  // pass through QJsonObject, which sorts the keys.
  if (value.metaType() == QMetaType::fromType<JsonRouteArg>()) {
    const Json& j = value.value<JsonRouteArg>().value;
    return j.is_object() ? j : Json::object();
  }
  QByteArray text;
  if (value.typeId() == QMetaType::QVariantMap) {
    text = QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact);
  } else if (value.typeId() == QMetaType::QString || value.typeId() == QMetaType::QByteArray) {
    text = value.toByteArray();
  } else if (value.canConvert<QVariantMap>()) {
    text = QJsonDocument(QJsonObject::fromVariantMap(value.toMap())).toJson(QJsonDocument::Compact);
  }
  if (text.isEmpty()) return Json::object();
  // With exceptions off, malformed text gives a discarded value. That is no object, so it ends as
  // the empty map, as does valid JSON such as "[1]" or "5".
  Json j = Json::parse(text.constData(), text.constData() + text.size(), nullptr, false);
  return j.is_object() ? j : Json::object();
}

ZReportViewModel::ZReportViewModel(QObject* parent)
    : QObject(parent), summary_(zreportRowModel()), drawer_(zreportRowModel()), payments_(zreportRowModel())
{
  // Labels follow the language.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &ZReportViewModel::reread);
  reread();
}

ZReportViewModel::~ZReportViewModel() = default;

void ZReportViewModel::setTill(ZReportPorts* till)
{
  if (till_ == till) return;
  till_ = till;
  reread();
}

// The value is not compared with the old one: setting the same report again reads it again.
void ZReportViewModel::setReport(const QVariant& report)
{
  report_ = report;
  reread();
}

void ZReportViewModel::setScreen(QQuickItem* screen)
{
  if (screen_ == screen) return;
  screen_ = screen;
  emit changed();
}

bool ZReportViewModel::allowed() const { return till_ && ShiftRights::canViewShiftZ(till_->prefs()); }

int ZReportViewModel::decimals() const { return till_ ? till_->currencyDecimals() : 2; }

QString ZReportViewModel::varianceText() const { return zreportMoney(figures_.variance, decimals()); }

std::vector<ZReportPrintRow> ZReportViewModel::printRows(bool arabic) const
{
  return zreportPrintRows(figures_, decimals(), arabic);
}

// Rebuilds figures_ first, since the three panels and the variance properties all come from it,
// and emits changed() last so that bindings find the new state.
void ZReportViewModel::reread()
{
  // Without the right the map is not read.
  const bool arabic = isArabicUi();
  figures_ = allowed() ? ZReportFigures::read(zreportMapFrom(report_), decimals()) : ZReportFigures{};
  const int d = decimals();
  // Emptied explicitly without the right, while the two lists below are then built from default
  // figures, with no payments in them.
  summary_->replace(allowed() ? zreportSummaryRows(figures_, d, arabic) : std::vector<ZReportScreenRow>{});
  drawer_->replace(zreportDrawerRows(figures_, d));
  payments_->replace(zreportPaymentRows(figures_, d, arabic));
  emit changed();
}

void ZReportViewModel::print()
{
  if (printing_ || !allowed()) return;
  startPrint(figures_);
}

void ZReportViewModel::startPrint(const ZReportFigures& figures)
{
  if (printing_) return;
  // Set before the call because a QCoro task runs at once up to its first suspension and may even
  // finish there, clearing the flag again. The returned task is dropped; the coroutine runs on
  // without it.
  printing_ = true;
  emit printingChanged();
  runPrint(QPointer<ZReportViewModel>(this), figures);
}

// Static, with its arguments by value, so that the guarded pointer and the figures live in the
// coroutine's frame. The model can be destroyed during the wait, so what is needed from it is read
// before the co_await and `self` is tested again after it.
QCoro::Task<void> ZReportViewModel::runPrint(QPointer<ZReportViewModel> self, ZReportFigures figures)
{
  QPointer<ZReportPorts> till = self->till_;
  const QPointer<QQuickItem> screen = self->screen_;
  // Read once, so that the rows, the store name, the title and the later notices share one
  // language even if the UI switches during the print.
  const bool arabic = isArabicUi();
  const int d = self->decimals();
  std::vector<ZReportPrintRow> rows = zreportPrintRows(figures, d, arabic);
  const std::optional<QString> store = zreportStoreName(till->prefs(), arabic);
  const QString title = translateArabicOrEnglish(arabic, QStringLiteral("zreport.title"));
  // The local time this print started, not a time from the report; a retry gets a new one.
  const QString subtitle = Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  ZReportPrintOutcome outcome;
  try {
    outcome = co_await till->printReport(arabic, std::move(rows), store, title, subtitle);
  } catch (...) {
    reportCaught(u"printing the Z report");
    // A default outcome has kind `failure`, so an exception ends in the general error notice
    // below.
    outcome = {};
  }
  // Left while printing: the print ends without a word.
  if (!self || !screen) {
    // Only the screen item is gone here: the model lives on and must be able to print again.
    if (self) {
      self->printing_ = false;
      emit self->printingChanged();
    }
    co_return;
  }
  switch (outcome.kind) {
    case ZReportPrintOutcome::Kind::printed:
      AppNotice::success(screen, translateOnScreen(arabic, QStringLiteral("zreport.printed")));
      break;
    case ZReportPrintOutcome::Kind::noPrinter:
      AppNotice::warning(screen, translateOnScreen(arabic, QStringLiteral("zreport.noPrinter")),
                         translateOnScreen(arabic, QStringLiteral("zreport.noPrinter.detail")));
      break;
    case ZReportPrintOutcome::Kind::printerFailure:
    case ZReportPrintOutcome::Kind::failure: {
      // The printer's own words when it failed; either way the same figures
      // can go again once this print has ended.
      const bool printer = outcome.kind == ZReportPrintOutcome::Kind::printerFailure;
      NoticeOptions options;
      options.kind = NoticeKind::error;
      if (!printer) options.detail = translateOnScreen(arabic, QStringLiteral("zreport.failed.detail"));
      options.actionLabel = translateOnScreen(arabic, QStringLiteral("zreport.tryAgain"));
      options.sticky = true;
      // Keeps its own copy of the figures, so a retry prints the report that failed even if
      // another has been set since. The notice can outlast the model and the screen, hence the
      // checks when it is pressed.
      options.onAction = [self, figures]() {
        if (self && self->screen_ && !self->printing_) self->startPrint(figures);
      };
      AppNotice::show(screen, printer ? outcome.message : translateOnScreen(arabic, QStringLiteral("zreport.failed")),
                      options);
      break;
    }
  }
  self->printing_ = false;
  emit self->printingChanged();
}

}  // namespace vel
