/*
 * Loads the rows of four delivery reports: drivers' cash, one driver's ledger, recorded hand-ins
 * and profit by day. Each holder keeps its own query values, and each setter stores the new value
 * and then calls load(). The run() coroutines share one path: beginLoad() numbers the load and
 * emits loading, the query values are copied, the repository is awaited, and stillCurrent()
 * decides whether the answer may reach applyPage() or applyFailure(). They take the holder as a
 * QPointer because it can be destroyed while a request is out.
 */
#include "features/delivery/presentation/cod/cod_report_cubits.h"

#include <QCoroTask>

namespace vel {

CodDriversCubit::CodDriversCubit(std::shared_ptr<DeliveryRepository> repository, QObject* parent)
    : ReportCubit<CodDriverSummary>(parent), repository_(std::move(repository))
{
}

QCoro::Task<void> CodDriversCubit::load() { return run(QPointer<CodDriversCubit>(this), repository_); }

QCoro::Task<void> CodDriversCubit::setDate(QString date)
{
  // The date is stored before load(), which reads it at once as the coroutine starts. Picking the
  // same day again asks the server again.
  date_ = std::move(date);
  return load();
}

QCoro::Task<void> CodDriversCubit::setOutstandingOnly(bool only)
{
  outstandingOnly_ = only;
  return load();
}

QCoro::Task<void> CodDriversCubit::run(QPointer<CodDriversCubit> self, std::shared_ptr<DeliveryRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  const quint64 load = self->beginLoad();
  // Copies taken before the wait, so the request keeps the values it started with even if a setter
  // runs meanwhile.
  const std::optional<QString> date = self->date_;
  const bool only = self->outstandingOnly_;
  const Result<DeliveryReportPage> answer = co_await repo->getCodDrivers(date, only);
  // self is tested first because stillCurrent() reads its members. It turns false when the holder
  // is closed or another load has begun, and then success and failure are both dropped.
  if (!self || !self->stillCurrent(load)) co_return;
  if (!answer.ok()) {
    self->applyFailure(answer.failure());
    co_return;
  }
  // Adopts the day the back end chose, unless one is already set. It comes before applyPage() so
  // that listeners woken by the new state already read the right date().
  if (!self->date_) self->date_ = JsonRead::string(JsonRead::at(answer.value().rawMeta, "date"));
  self->applyPage(reportRows<CodDriverSummary>(answer.value()));
}

CodDriverLedgerCubit::CodDriverLedgerCubit(std::shared_ptr<DeliveryRepository> repository, qint64 driverId,
                                           QObject* parent)
    : ReportCubit<CodLedgerRow>(parent), repository_(std::move(repository)), driverId_(driverId)
{
}

QCoro::Task<void> CodDriverLedgerCubit::load() { return run(QPointer<CodDriverLedgerCubit>(this), repository_); }

QCoro::Task<void> CodDriverLedgerCubit::setGroupBy(CodGroupBy groupBy)
{
  // An empty coroutine gives the caller a finished task it can await like any other.
  if (groupBy == groupBy_) return []() -> QCoro::Task<void> { co_return; }();
  groupBy_ = groupBy;
  return load();
}

QCoro::Task<void> CodDriverLedgerCubit::run(QPointer<CodDriverLedgerCubit> self,
                                            std::shared_ptr<DeliveryRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  const quint64 load = self->beginLoad();
  const qint64 driver = self->driverId_;
  // Turned into its wire text before the wait, so the answer belongs to the grouping that was in
  // use when the load began.
  const QString groupBy = codGroupByWire(self->groupBy_);
  const Result<DeliveryReportPage> answer = co_await repo->getCodDriverLedger(driver, groupBy);
  if (!self || !self->stillCurrent(load)) co_return;
  if (!answer.ok()) {
    self->applyFailure(answer.failure());
    co_return;
  }
  self->applyPage(reportRows<CodLedgerRow>(answer.value()));
}

CodAuditCubit::CodAuditCubit(std::shared_ptr<DeliveryRepository> repository, std::optional<qint64> driverId,
                             QObject* parent)
    : ReportCubit<CodSettlement>(parent), repository_(std::move(repository)), driverId_(driverId)
{
}

QCoro::Task<void> CodAuditCubit::load() { return run(QPointer<CodAuditCubit>(this), repository_); }

QCoro::Task<void> CodAuditCubit::setRange(QString from, QString to)
{
  // Both ends are replaced together and followed by a single load, so no request goes out with a
  // new start and an old end.
  dateFrom_ = std::move(from);
  dateTo_ = std::move(to);
  return load();
}

QCoro::Task<void> CodAuditCubit::run(QPointer<CodAuditCubit> self, std::shared_ptr<DeliveryRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  const quint64 load = self->beginLoad();
  // Both ends are unset until setRange() is called, and an unset driver is passed on as such.
  // Unlike the profit report, no range is taken over from the answer.
  const std::optional<QString> from = self->dateFrom_;
  const std::optional<QString> to = self->dateTo_;
  const std::optional<qint64> driver = self->driverId_;
  const Result<Paged<CodSettlement>> answer = co_await repo->getSettlements(from, to, driver);
  if (!self || !self->stillCurrent(load)) co_return;
  if (!answer.ok()) {
    self->applyFailure(answer.failure());
    co_return;
  }
  // These rows arrive already typed, so they skip the reportRows() conversion the other three
  // reports need.
  self->applyPage(answer.value());
}

DeliveryProfitCubit::DeliveryProfitCubit(std::shared_ptr<DeliveryRepository> repository, QObject* parent)
    : ReportCubit<DeliveryProfitDay>(parent), repository_(std::move(repository))
{
}

QCoro::Task<void> DeliveryProfitCubit::load() { return run(QPointer<DeliveryProfitCubit>(this), repository_); }

QCoro::Task<void> DeliveryProfitCubit::setRange(QString from, QString to)
{
  dateFrom_ = std::move(from);
  dateTo_ = std::move(to);
  return load();
}

QCoro::Task<void> DeliveryProfitCubit::run(QPointer<DeliveryProfitCubit> self,
                                           std::shared_ptr<DeliveryRepository> repo)
{
  if (!self || self->isClosed() || !repo) co_return;
  const quint64 load = self->beginLoad();
  const std::optional<QString> from = self->dateFrom_;
  const std::optional<QString> to = self->dateTo_;
  const Result<DeliveryReportPage> answer = co_await repo->getProfit(from, to);
  if (!self || !self->stillCurrent(load)) co_return;
  if (!answer.ok()) {
    self->applyFailure(answer.failure());
    co_return;
  }
  const nlohmann::ordered_json& meta = answer.value().rawMeta;
  // Each end is filled in on its own and just when still unset, so a range the user picked is not
  // overwritten by the server's. Both are set before the state goes out, because listeners read
  // them along with the rows.
  if (!self->dateFrom_) self->dateFrom_ = JsonRead::string(JsonRead::at(meta, "date_from"));
  if (!self->dateTo_) self->dateTo_ = JsonRead::string(JsonRead::at(meta, "date_to"));
  self->applyPage(reportRows<DeliveryProfitDay>(answer.value()));
}

}  // namespace vel
