#pragma once
// The REST client of the floor: the tables under "/store/v2/tables" and the
// zones under "/store/v2/zones", through the shared client with the
// headers of the preference store (token, language, branch). It keeps no
// state. Ids go into paths as one encoded segment each.
//
// Failures: the reads and most writes throw TablesRequestFailed with the
// status and body the back end answered (none when no answer came), so a
// caller can read a refused close's 409 "table_unpaid"; createTable,
// updateTable and mergeTables throw TableApiException with the failure's
// message for the cashier. An answer of another shape than expected throws
// TablesShapeError.
#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/network/http_types.h"
#include "di/http_client_handle.h"
#include "features/tables/domain/entities/floor_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

struct TablesRequestFailed {
  // None when the back end gave no answer at all.
  std::optional<int> status;
  nlohmann::ordered_json body;
  FailurePtr failure;
  // The body's "code" as text; empty when it has none.
  QString code() const;
};

struct TableApiException {
  QString message;
};

struct TablesShapeError {
  QString what;
};

struct SuggestedTableName {
  QString nameAr;
  QString nameEn;
  qint64 number = 0;
  bool operator==(const SuggestedTableName&) const = default;
};

struct ClosedTableOrder {
  TableEntity table;
  std::optional<QString> closedOrderId;
};

class TablesRepo {
 public:
  // `prefs` (the headers' token, language and branch) lives as long as
  // `client`: once the client has gone, no call reads it.
  TablesRepo(CacheHelper& prefs, HttpClientHandle client) : prefs_(prefs), client_(client) {}
  virtual ~TablesRepo() = default;

  virtual QCoro::Task<std::vector<TableEntity>> listTables();
  QCoro::Task<std::vector<ZoneEntity>> listZones();
  QCoro::Task<TableEntity> createTable(QString nameAr, QString nameEn, QString seats, QString zoneId);
  QCoro::Task<TableEntity> updateTable(QString id, QString nameAr, QString nameEn, QString seats,
                                       std::optional<QString> zoneId);
  QCoro::Task<void> deleteTable(QString id);
  QCoro::Task<TableEntity> updateTableStatus(QString id, QString status);
  QCoro::Task<ClosedTableOrder> closeTableOrder(QString id);
  // The answer's "data" object, or an empty object for any other shape.
  QCoro::Task<nlohmann::ordered_json> mergeTables(QString sourceId, QString idempotencyKey, QString targetId);
  QCoro::Task<void> moveTableOrder(QString id, QString targetId);
  QCoro::Task<ZoneEntity> createZone(QString nameAr, QString nameEn);
  QCoro::Task<std::optional<SuggestedTableName>> suggestedTableName(std::optional<QString> branchId);

  // How a "suggested-name" answer reads (the "data" object).
  static std::optional<SuggestedTableName> readSuggestedName(const nlohmann::ordered_json& body);

 private:
  HttpClient& client() const;
  HttpHeaders requestHeaders() const;
  CacheHelper& prefs_;
  HttpClientHandle client_;
};

}  // namespace vel
