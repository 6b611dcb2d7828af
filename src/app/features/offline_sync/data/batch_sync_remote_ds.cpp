/*
 * Uploads queued sales as one request and turns the reply into counts and one result for each
 * order the server reports. syncBatch builds the body, posts it and parses the answer at once,
 * unless the status is 202; then it takes the batch id and pollAsync asks for the results.
 * Malformed JSON shapes throw inside the parsers, and the coroutines turn that into a failure or
 * an empty optional. fetchOrder is a separate read of one uploaded order.
 */
#include "features/offline_sync/data/batch_sync_remote_ds.h"

#include <QtCore/QUrl>

#include <QCoroTask>

#include <stdexcept>

#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"

namespace vel {
namespace {

using SyncJson = nlohmann::ordered_json;

// Reads a field as text whatever JSON type it has, so an id sent as 42 or "42" gives the same
// string. An absent key and a null both give none. The key is tested first because indexing a
// const object by a missing key is undefined.
std::optional<QString> batchSyncText(const SyncJson& j, const char* key)
{
  if (!j.is_object() || !j.contains(key)) return std::nullopt;
  const SyncJson& v = j[key];
  if (v.is_null()) return std::nullopt;
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<long long>());
  if (v.is_number_unsigned()) return QString::number(v.get<unsigned long long>());
  return QString::fromStdString(v.dump());
}

// Absent or null counts as 0 and a fraction is cut off, so 2.0 gives 2. Other types throw, even
// the string "3".
int batchSyncCount(const SyncJson& summary, const char* key)
{
  if (!summary.contains(key) || summary[key].is_null()) return 0;
  const SyncJson& v = summary[key];
  if (v.is_number_integer() || v.is_number_unsigned()) return int(v.get<long long>());
  if (v.is_number_float()) return int(v.get<double>());
  throw std::runtime_error(std::string("summary.") + key + " is not a number");
}

// When the server sends no flag, only the error "server_error" counts as retryable. A flag that is
// not a boolean goes through its text: 1, "1" and "true" mean yes, while 0 or "True" mean no.
bool batchSyncRetryable(const SyncJson& j)
{
  if (!j.contains("retryable") || j["retryable"].is_null())
    return batchSyncText(j, "error") == QStringLiteral("server_error");
  const SyncJson& v = j["retryable"];
  if (v.is_boolean()) return v.get<bool>();
  const QString text = batchSyncText(j, "retryable").value_or(QString());
  return text == u"1" || text == u"true";
}

SyncJson batchSyncBodyObject(const HttpResponse& r) { return r.data.is_object() ? r.data : SyncJson::object(); }

}  // namespace

// True only for a server failure with status 400, 413 or 422. A failure without a status, or with
// another such as 500, gives false.
bool isWholeChunkRefusal(const Failures& failure)
{
  const auto* server = dynamic_cast<const ServerFailure*>(&failure);
  if (!server || !server->statusCode) return false;
  const int status = *server->statusCode;
  return status == 400 || status == 413 || status == 422;
}

OrderSyncResult OrderSyncResult::fromJson(const SyncJson& j)
{
  OrderSyncResult r;
  r.clientOrderId = batchSyncText(j, "client_order_id").value_or(QString());
  r.status = batchSyncText(j, "status").value_or(QStringLiteral("failed"));
  r.serverOrderId = batchSyncText(j, "server_order_id");
  r.error = batchSyncText(j, "error");
  // A blank display text falls through to the plain number, which is padded to three digits: 7
  // becomes "007" and 1234 stays "1234". A number that does not parse leaves displayNumber
  // untouched.
  if (const auto display = batchSyncText(j, "order_number_display"); display && !display->trimmed().isEmpty()) {
    r.displayNumber = display->trimmed();
  } else if (const auto number = batchSyncText(j, "order_number")) {
    bool ok = false;
    const qlonglong n = number->trimmed().toLongLong(&ok);
    if (ok) r.displayNumber = QString::number(n).rightJustified(3, QLatin1Char('0'));
  }
  if (const auto slip = batchSyncText(j, "offline_slip_no"); slip && !slip->trimmed().isEmpty())
    r.offlineSlipNo = slip->trimmed();
  r.retryable = batchSyncRetryable(j);
  return r;
}

// An absent or null part reads as empty, but one of the wrong type throws. Entries that are not
// objects are skipped. The counts come from the summary alone and are not worked out from the
// results.
BatchSyncResponse BatchSyncResponse::fromJson(const SyncJson& j)
{
  BatchSyncResponse out;
  SyncJson summary = SyncJson::object();
  if (j.contains("summary") && !j["summary"].is_null()) {
    if (!j["summary"].is_object()) throw std::runtime_error("summary is not an object");
    summary = j["summary"];
  }
  if (j.contains("results") && !j["results"].is_null()) {
    if (!j["results"].is_array()) throw std::runtime_error("results is not an array");
    for (const auto& e : j["results"])
      if (e.is_object()) out.results.push_back(OrderSyncResult::fromJson(e));
  }
  out.synced = batchSyncCount(summary, "synced");
  out.duplicate = batchSyncCount(summary, "duplicate");
  out.failed = batchSyncCount(summary, "failed");
  return out;
}

SyncJson BatchSyncRemoteDs::requestBody(const std::vector<QueuedOrder>& orders)
{
  SyncJson list = SyncJson::array();
  for (const auto& o : orders)
    if (!o.unreadable) list.push_back(o.toSyncBody());
  SyncJson body = SyncJson::object();
  body["async"] = false;
  body["orders"] = std::move(list);
  return body;
}

QCoro::Task<Result<BatchSyncResponse>> BatchSyncRemoteDs::syncBatch(std::vector<QueuedOrder> orders)
{
  // Held here: the poll after the first answer needs it, and the data
  // source may be gone by then.
  HttpHelper& http = http_;
  try {
    const QString token = http.token();
    const QString path = QStringLiteral("/store/order/batch-sync");
    HttpBody body = requestBody(orders);
    HttpCallOptions options;
    options.sendTimeoutMs = kUploadTimeoutMs;
    options.receiveTimeoutMs = kUploadTimeoutMs;
    HttpHeaders headers;
    // One header covers the whole request; the first order with a non-empty branch supplies it.
    // With none, no header is sent.
    for (const auto& o : orders)
      if (o.branchId && !o.branchId->isEmpty()) {
        headers.set("X-Branch-Id", o.branchId->toUtf8());
        break;
      }
    const HttpResult r = co_await http.postDataWithToken(token, path, body, headers, options);
    if (!r) co_return Result<BatchSyncResponse>(r.failure());
    const SyncJson answer = batchSyncBodyObject(r.response());
    if (r.response().status != 202) co_return Result<BatchSyncResponse>(BatchSyncResponse::fromJson(answer));
    const SyncJson& holder = answer.contains("data") && answer["data"].is_object() ? answer["data"] : answer;
    const QString batchId = batchSyncText(holder, "batch_id").value_or(QString());
    // A 202 without a batch id leaves nothing to poll. As when polling ends without results, the
    // caller gets a successful but empty response, so an order missing from the results has no
    // known outcome.
    if (batchId.isEmpty()) co_return Result<BatchSyncResponse>(BatchSyncResponse{});
    std::optional<BatchSyncResponse> polled = co_await pollAsync(http, batchId);
    co_return Result<BatchSyncResponse>(polled.value_or(BatchSyncResponse{}));
  } catch (const std::exception& e) {
    co_return Result<BatchSyncResponse>(
        LocalFailures(translate(QStringLiteral("offlineSync.unreadableAnswer")), FailureKind::local,
                      QString::fromUtf8(e.what())));
  } catch (...) {
    reportCaught(u"uploading a chunk of offline sales");
  }
  co_return Result<BatchSyncResponse>(LocalFailures(translate(QStringLiteral("offlineSync.unreadableAnswer"))));
}

// Waits before each request, including the first, and gives up after kPolls rounds. A failed
// request ends it at once, while an answer that is not an object or has no results yet costs one
// round. The helper comes in as a parameter, so no round reads http_.
QCoro::Task<std::optional<BatchSyncResponse>> BatchSyncRemoteDs::pollAsync(HttpHelper& http, QString batchId)
{
  for (int i = 0; i < kPolls; ++i) {
    const qint64 gap = kPollGapMs;
    co_await Clock::sleep(gap);
    // The back end's id stays one path segment whatever it holds.
    const QString path = QStringLiteral("/store/order/batch-sync/") + QString::fromLatin1(QUrl::toPercentEncoding(batchId));
    const QString token = http.token();
    const HttpQuery noQuery;
    const HttpCallOptions plain;
    const HttpResult r = co_await http.getDataWithToken(token, path, noQuery, plain);
    if (!r) co_return std::nullopt;
    if (!r.response().data.is_object()) continue;
    const SyncJson& body = r.response().data;
    const SyncJson& holder = body.contains("data") && body["data"].is_object() ? body["data"] : body;
    // An empty results array counts as not finished, so polling goes on.
    if (holder.contains("results") && holder["results"].is_array() && !holder["results"].empty()) {
      try {
        co_return BatchSyncResponse::fromJson(holder);
      } catch (...) {
        co_return std::nullopt;
      }
    }
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<SyncJson>> BatchSyncRemoteDs::fetchOrder(QString serverOrderId)
{
  try {
    const QString path = QStringLiteral("/store/order/") + QString::fromLatin1(QUrl::toPercentEncoding(serverOrderId));
    const QString token = http_.token();
    const HttpQuery noQuery;
    const HttpCallOptions plain;
    const HttpResult r = co_await http_.getDataWithToken(token, path, noQuery, plain);
    if (!r || !r.response().data.is_object()) co_return std::nullopt;
    const SyncJson& body = r.response().data;
    // The order may sit under "order" or "data", and either may wrap it in a further "data"
    // object. The presence of "order" decides: if it holds null, "data" is not tried and the
    // answer is none.
    SyncJson order = body.contains("order") ? body["order"] : body.value("data", SyncJson());
    if (order.is_object() && order.contains("data") && order["data"].is_object()) order = SyncJson(order["data"]);
    if (!order.is_object()) co_return std::nullopt;
    co_return order;
  } catch (...) {
    reportCaught(u"reading an uploaded order's total");
  }
  co_return std::nullopt;
}

}  // namespace vel
