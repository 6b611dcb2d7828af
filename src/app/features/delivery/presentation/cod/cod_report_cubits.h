#pragma once
// The four delivery report pages' state holders over one frame: the rows of
// the last good answer with the server's totals, currency and meta, and one
// load cycle (loading keeps rows and figures; a failure keeps them too and
// says why). Loads are never queued or cancelled: each is numbered, and an
// answer that a newer load has overtaken is dropped, so an earlier day's
// rows never land under a date picked since.
#include <QtCore/QMap>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/state/cubit.h"
#include "features/delivery/data/delivery_sources.h"
#include "features/delivery/domain/entities/cod_report_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

template <class Row>
struct ReportState {
  std::vector<Row> rows;
  LoadStatus status = LoadStatus::initial;
  QString currency = QStringLiteral("SAR");
  // By the server's key, minor units (a count for a count's key).
  QMap<QString, qint64> totals;
  nlohmann::ordered_json meta = nlohmann::ordered_json::object();
  std::optional<QString> errorCode;
  std::optional<QString> error;
  bool operator==(const ReportState&) const = default;

  ReportState loading() const
  {
    ReportState s = *this;
    s.status = LoadStatus::loading;
    s.errorCode.reset();
    s.error.reset();
    return s;
  }
  // "totals" that is no map gives no figures; a "currency" absent or empty
  // is SAR.
  static ReportState loaded(const Paged<Row>& page)
  {
    ReportState s;
    s.rows = page.items;
    s.status = LoadStatus::success;
    s.meta = page.rawMeta;
    s.currency = JsonRead::string(JsonRead::at(page.rawMeta, "currency")).value_or(QStringLiteral("SAR"));
    const nlohmann::ordered_json totals = JsonRead::map(JsonRead::at(page.rawMeta, "totals"));
    for (auto it = totals.begin(); it != totals.end(); ++it)
      s.totals.insert(QString::fromStdString(it.key()), JsonRead::readMinor(it.value()));
    return s;
  }
  ReportState failed(const Failures& failure) const
  {
    ReportState s = *this;
    s.status = LoadStatus::failure;
    s.errorCode = failure.code;
    s.error = failure.message;
    return s;
  }
  qint64 total(const QString& key) const { return totals.value(key, 0); }
};

// A page of rows read from the maps the report answered with.
template <class Row>
Paged<Row> reportRows(const DeliveryReportPage& page)
{
  Paged<Row> out;
  out.meta = page.meta;
  out.rawMeta = page.rawMeta;
  out.items.reserve(page.items.size());
  for (const nlohmann::ordered_json& row : page.items) out.items.push_back(Row::fromJson(row));
  return out;
}

template <class Row>
class ReportCubit : public Cubit<ReportState<Row>> {
 protected:
  explicit ReportCubit(QObject* parent) : Cubit<ReportState<Row>>(ReportState<Row>{}, parent) {}
  // The number of the load that starts, its loading state emitted.
  quint64 beginLoad()
  {
    ++loads_;
    this->emitState(this->state().loading());
    return loads_;
  }
  // Still open and not overtaken by a later load.
  bool stillCurrent(quint64 load) const { return !this->isClosed() && loads_ == load; }
  void applyPage(const Paged<Row>& page) { this->emitState(ReportState<Row>::loaded(page)); }
  void applyFailure(const Failures& failure) { this->emitState(this->state().failed(failure)); }

 private:
  quint64 loads_ = 0;
};

// Drivers' cash of one business day.
class CodDriversCubit : public ReportCubit<CodDriverSummary> {
  Q_OBJECT

 public:
  explicit CodDriversCubit(std::shared_ptr<DeliveryRepository> repository, QObject* parent = nullptr);
  const std::optional<QString>& date() const { return date_; }
  bool outstandingOnly() const { return outstandingOnly_; }

  // Without a date the back end chooses the day, and its meta "date" is
  // kept for every later load.
  QCoro::Task<void> load();
  QCoro::Task<void> setDate(QString date);
  QCoro::Task<void> setOutstandingOnly(bool only);

 private:
  static QCoro::Task<void> run(QPointer<CodDriversCubit> self, std::shared_ptr<DeliveryRepository> repo);
  std::shared_ptr<DeliveryRepository> repository_;
  std::optional<QString> date_;
  bool outstandingOnly_ = false;
};

// One driver's ledger, by business day or by shift; the back end chooses
// the period.
class CodDriverLedgerCubit : public ReportCubit<CodLedgerRow> {
  Q_OBJECT

 public:
  CodDriverLedgerCubit(std::shared_ptr<DeliveryRepository> repository, qint64 driverId, QObject* parent = nullptr);
  qint64 driverId() const { return driverId_; }
  CodGroupBy groupBy() const { return groupBy_; }

  QCoro::Task<void> load();
  // The grouping in use again sends nothing.
  QCoro::Task<void> setGroupBy(CodGroupBy groupBy);

 private:
  static QCoro::Task<void> run(QPointer<CodDriverLedgerCubit> self, std::shared_ptr<DeliveryRepository> repo);
  std::shared_ptr<DeliveryRepository> repository_;
  qint64 driverId_ = 0;
  CodGroupBy groupBy_ = CodGroupBy::day;
};

// The recorded hand-ins of a range, of every driver or of one.
class CodAuditCubit : public ReportCubit<CodSettlement> {
  Q_OBJECT

 public:
  CodAuditCubit(std::shared_ptr<DeliveryRepository> repository, std::optional<qint64> driverId,
                QObject* parent = nullptr);
  std::optional<qint64> driverId() const { return driverId_; }
  const std::optional<QString>& dateFrom() const { return dateFrom_; }
  const std::optional<QString>& dateTo() const { return dateTo_; }

  QCoro::Task<void> load();
  QCoro::Task<void> setRange(QString from, QString to);

 private:
  static QCoro::Task<void> run(QPointer<CodAuditCubit> self, std::shared_ptr<DeliveryRepository> repo);
  std::shared_ptr<DeliveryRepository> repository_;
  std::optional<qint64> driverId_;
  std::optional<QString> dateFrom_;
  std::optional<QString> dateTo_;
};

// Delivery profit by day over a range; the back end's range is kept once
// it names it, each end on its own.
class DeliveryProfitCubit : public ReportCubit<DeliveryProfitDay> {
  Q_OBJECT

 public:
  explicit DeliveryProfitCubit(std::shared_ptr<DeliveryRepository> repository, QObject* parent = nullptr);
  const std::optional<QString>& dateFrom() const { return dateFrom_; }
  const std::optional<QString>& dateTo() const { return dateTo_; }

  QCoro::Task<void> load();
  QCoro::Task<void> setRange(QString from, QString to);

 private:
  static QCoro::Task<void> run(QPointer<DeliveryProfitCubit> self, std::shared_ptr<DeliveryRepository> repo);
  std::shared_ptr<DeliveryRepository> repository_;
  std::optional<QString> dateFrom_;
  std::optional<QString> dateTo_;
};

}  // namespace vel
