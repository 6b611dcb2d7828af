/*
 * Carries the floor's table and zone calls to the back end and turns the answers into records.
 * Each request takes its headers from requestHeaders(), awaits the client, and unwraps the result
 * through one of two helpers that decide how a failure looks: floorBody() throws
 * TablesRequestFailed with status and body, floorFriendlyBody() throws TableApiException with only
 * a message. An answer that succeeds but has the wrong shape mostly ends in TablesShapeError.
 * These exceptions reach the caller when it awaits the task.
 */
#include "features/tables/data/tables_repo.h"

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_types.h"
#include "core/utils/json_readers.h"
#include "features/orders/data/order_remote_data_source.h"

namespace vel {

namespace {

using TablesJson = nlohmann::ordered_json;

const QString kFloorTablesPath = QStringLiteral("/store/v2/tables");
const QString kFloorZonesPath = QStringLiteral("/store/v2/zones");

// Status and body are filled only when the back end answered; without a response they keep their
// defaults, while `failure` is set either way.
TablesRequestFailed floorFailure(const HttpResult& r)
{
  TablesRequestFailed f;
  const TransportError& e = r.error();
  if (e.response) {
    f.status = e.response->status;
    f.body = e.body();
  }
  f.failure = std::make_shared<const ServerFailure>(r.failure());
  return f;
}

// Throws the failure of a request that did not succeed.
const TablesJson& floorBody(const HttpResult& r)
{
  // The returned reference points into `r`, so callers keep the HttpResult in a local while they
  // read the body.
  if (!r) throw floorFailure(r);
  return r.data();
}

// For the writes that tell the cashier what went wrong.
const TablesJson& floorFriendlyBody(const HttpResult& r)
{
  // Only the message survives here; a caller that needs the status or the code has to go through
  // floorBody().
  if (!r) throw TableApiException{r.failure().message};
  return r.data();
}

const TablesJson& floorDataObject(const TablesJson& body)
{
  const auto& data = jsonField(body, "data");
  if (!data.is_object()) throw TablesShapeError{QStringLiteral("\"data\" is not an object")};
  return data;
}

// Reads "data" as a list of records. An empty list gives an empty vector, but a single row that is
// not an object fails the whole call, so a partial list is not returned.
template <class Record>
std::vector<Record> floorDataList(const TablesJson& body)
{
  const auto& data = jsonField(body, "data");
  if (!data.is_array()) throw TablesShapeError{QStringLiteral("\"data\" is not a list")};
  std::vector<Record> out;
  out.reserve(data.size());
  for (const TablesJson& row : data) {
    if (!row.is_object()) throw TablesShapeError{QStringLiteral("a row of \"data\" is not an object")};
    out.push_back(Record::fromJson(row));
  }
  return out;
}

// Id "7" gives "/store/v2/tables/7", and with the tail "merge" it gives
// "/store/v2/tables/7/merge". An id that cannot form a path throws before a request is sent.
QString floorTablePath(const QString& id, const QString& tail = QString())
{
  const auto path = tail.isEmpty() ? ApiPath::withId(kFloorTablesPath, id) : ApiPath::join(kFloorTablesPath, {id, tail});
  if (!path) throw TablesShapeError{QStringLiteral("no table id")};
  return *path;
}

}  // namespace

// A code that cannot be read as text comes back as an empty string, so callers can compare it
// without a null check.
QString TablesRequestFailed::code() const { return coerceString(jsonField(body, "code")).value_or(QString()); }

HttpClient& TablesRepo::client() const
{
  // The handle is empty once the shared client is gone. That case is thrown as the same type as a
  // refused request, so one handler covers both.
  HttpClient* c = client_.data();
  if (!c) {
    TablesRequestFailed gone;
    gone.failure = std::make_shared<const ServerFailure>(QStringLiteral("client closed"), std::nullopt,
                                                         FailureKind::unknown, false, std::nullopt);
    throw gone;
  }
  return *c;
}

// The client is checked first: a call that comes after the till was taken
// down (a floor's name suggestion resumes on a later turn of the event loop)
// fails as a closed client instead of reading the preferences that went.
HttpHeaders TablesRepo::requestHeaders() const
{
  client();
  return OrderRemoteDataSourceImpl::orderHeaders(prefs_);
}

QCoro::Task<std::vector<TableEntity>> TablesRepo::listTables()
{
  const HttpHeaders headers = requestHeaders();
  const HttpResult r = co_await client().get(kFloorTablesPath, {}, headers);
  co_return floorDataList<TableEntity>(floorBody(r));
}

QCoro::Task<std::vector<ZoneEntity>> TablesRepo::listZones()
{
  const HttpHeaders headers = requestHeaders();
  const HttpResult r = co_await client().get(kFloorZonesPath, {}, headers);
  co_return floorDataList<ZoneEntity>(floorBody(r));
}

QCoro::Task<TableEntity> TablesRepo::createTable(QString nameAr, QString nameEn, QString seats, QString zoneId)
{
  // The seat count travels as text, and a new table is created with the status "available".
  TablesJson body{{"name_en", nameEn.toStdString()},
                  {"name_ar", nameAr.toStdString()},
                  {"seats", seats.toStdString()},
                  {"zone_id", zoneId.toStdString()},
                  {"status", "available"}};
  const HttpHeaders headers = requestHeaders();
  const HttpResult r = co_await client().post(kFloorTablesPath, std::move(body), headers);
  co_return TableEntity::fromJson(floorDataObject(floorFriendlyBody(r)));
}

QCoro::Task<TableEntity> TablesRepo::updateTable(QString id, QString nameAr, QString nameEn, QString seats,
                                                 std::optional<QString> zoneId)
{
  TablesJson body{{"name_en", nameEn.toStdString()}, {"name_ar", nameAr.toStdString()}, {"seats", seats.toStdString()}};
  // Without a zone the field is left out, so the request says nothing about the zone; an empty
  // string that is set is still sent.
  if (zoneId) body["zone_id"] = zoneId->toStdString();
  HttpRequestOptions request;
  request.method = "PATCH";
  request.path = floorTablePath(id);
  request.headers = requestHeaders();
  request.body = std::move(body);
  const HttpResult r = co_await client().send(std::move(request));
  co_return TableEntity::fromJson(floorDataObject(floorFriendlyBody(r)));
}

QCoro::Task<void> TablesRepo::deleteTable(QString id)
{
  const QString path = floorTablePath(id);
  const HttpHeaders headers = requestHeaders();
  const HttpResult r = co_await client().deleteResource(path, {}, headers);
  // Called for its throw alone; the answer's body is not used.
  floorBody(r);
}

QCoro::Task<TableEntity> TablesRepo::updateTableStatus(QString id, QString status)
{
  const QString path = floorTablePath(id, QStringLiteral("status"));
  const HttpHeaders headers = requestHeaders();
  TablesJson body{{"status", status.toStdString()}};
  const HttpResult r = co_await client().post(path, std::move(body), headers);
  co_return TableEntity::fromJson(floorDataObject(floorBody(r)));
}

QCoro::Task<ClosedTableOrder> TablesRepo::closeTableOrder(QString id)
{
  const QString path = floorTablePath(id, QStringLiteral("close-order"));
  const HttpHeaders headers = requestHeaders();
  const HttpResult r = co_await client().post(path, {}, headers);
  const TablesJson& body = floorBody(r);
  ClosedTableOrder out;
  out.table = TableEntity::fromJson(floorDataObject(body));
  // Read from beside "data", not inside it. A null leaves closedOrderId unset, text fills it, and
  // another type such as the number 7 throws.
  const TablesJson& closed = jsonField(body, "closed_order_id");
  if (closed.is_string()) out.closedOrderId = QString::fromStdString(closed.get<std::string>());
  else if (!closed.is_null()) throw TablesShapeError{QStringLiteral("\"closed_order_id\" is neither text nor null")};
  co_return out;
}

QCoro::Task<TablesJson> TablesRepo::mergeTables(QString sourceId, QString idempotencyKey, QString targetId)
{
  const QString path = floorTablePath(sourceId, QStringLiteral("merge"));
  HttpHeaders headers = requestHeaders();
  // The key comes from the caller, who can repeat the same merge under the same key.
  headers.set("Idempotency-Key", idempotencyKey.toUtf8());
  TablesJson body{{"target_table_id", targetId.toStdString()}};
  const HttpResult r = co_await client().post(path, std::move(body), std::move(headers));
  const TablesJson& data = jsonField(floorFriendlyBody(r), "data");
  // An answer without a "data" object gives an empty object instead of a shape error, since the
  // merge itself has succeeded by then. The result is a copy, so it outlives `r`.
  co_return data.is_object() ? data : TablesJson::object();
}

QCoro::Task<void> TablesRepo::moveTableOrder(QString id, QString targetId)
{
  const QString path = floorTablePath(id, QStringLiteral("move-order"));
  const HttpHeaders headers = requestHeaders();
  TablesJson body{{"target_table_id", targetId.toStdString()}};
  const HttpResult r = co_await client().post(path, std::move(body), headers);
  // As in deleteTable(), only a failure matters here.
  floorBody(r);
}

QCoro::Task<ZoneEntity> TablesRepo::createZone(QString nameAr, QString nameEn)
{
  TablesJson body{{"name_en", nameEn.toStdString()}, {"name_ar", nameAr.toStdString()}};
  const HttpHeaders headers = requestHeaders();
  const HttpResult r = co_await client().post(kFloorZonesPath, std::move(body), headers);
  co_return ZoneEntity::fromJson(floorDataObject(floorBody(r)));
}

QCoro::Task<std::optional<SuggestedTableName>> TablesRepo::suggestedTableName(std::optional<QString> branchId)
{
  HttpQuery query;
  // An empty branch id is treated like none, and the query goes without it.
  if (branchId && !branchId->isEmpty()) query.append({QStringLiteral("branch_id"), *branchId});
  const HttpHeaders headers = requestHeaders();
  const QString path = kFloorTablesPath + QStringLiteral("/suggested-name");
  const HttpResult r = co_await client().get(path, std::move(query), headers);
  co_return readSuggestedName(floorBody(r));
}

std::optional<SuggestedTableName> TablesRepo::readSuggestedName(const TablesJson& body)
{
  const TablesJson& data = jsonField(body, "data");
  // A suggestion is optional, so a body without one gives none where the other readers throw.
  if (!data.is_object()) return std::nullopt;
  const TablesJson& n = jsonField(data, "number");
  qint64 number = 0;
  if (n.is_number_integer()) {
    number = n.get<qint64>();
  } else {
    bool ok = false;
    // The number may come as text: "12" parses to 12, while "T12" fails, becomes 0 and ends as no
    // suggestion below.
    const qint64 parsed = coerceString(n).value_or(QString()).toLongLong(&ok, 10);
    number = ok ? parsed : 0;
  }
  if (number <= 0) return std::nullopt;
  SuggestedTableName out;
  out.number = number;
  // A missing name falls back to the number: {"number": 12, "name_en": "T12"} gives "T12" in
  // English and "12" in Arabic. A name that is present but unreadable as text stays empty.
  const auto named = [&](std::string_view key) {
    return data.contains(key) ? coerceString(jsonField(data, key)).value_or(QString()) : QString::number(number);
  };
  out.nameEn = named("name_en");
  out.nameAr = named("name_ar");
  return out;
}

}  // namespace vel
