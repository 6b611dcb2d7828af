/*
 * Builds and sends the shift requests and sorts each outcome into a value or a ShiftCallError. A
 * call that takes a shift id first forms its path and stops there on a bad id; then it reads the
 * token, awaits the HTTP helper and hands the result to a small converter. shiftObjectOf() insists
 * on a JSON object, while shiftMapOf() lets any 2xx answer count as success. Errors travel as
 * return values, so callers test the ShiftCall before reading it.
 */
#include "features/shift/data/shift_repo.h"

#include <QCoroTask>

#include <chrono>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

ShiftCallError ShiftCallError::fromHttp(TransportError error)
{
  ShiftCallError e;
  e.kind = Kind::http;
  // Must come before the move below, which takes the error's contents.
  e.detail = error.describe();
  e.transport = std::move(error);
  return e;
}

ShiftCallError ShiftCallError::of(Kind kind, QString detail)
{
  ShiftCallError e;
  e.kind = kind;
  e.detail = std::move(detail);
  return e;
}

std::optional<int> ShiftCallError::status() const { return transport ? transport->status() : std::nullopt; }

const Json& ShiftCallError::replyBody() const
{
  // Static, because the caller gets a reference that has to outlive this call.
  static const Json none;
  return transport && transport->response ? transport->body() : none;
}

ServerFailure ShiftCallError::httpFailure() const
{
  if (transport) return ServerFailure::fromTransportError(*transport);
  return ServerFailure(detail, std::nullopt, FailureKind::local, false, std::nullopt);
}

QString ShiftCallError::text() const
{
  // A refusal's text is its own fixed sentence; the back end's wording stays in the refusal's
  // body.
  if (refusal) return QString::fromUtf8(refusal->what());
  return detail;
}

Json ShiftCloseRequest::body() const
{
  // ordered_json keeps insertion order, so the order of these assignments is the order of the keys
  // sent.
  Json j = Json::object();
  j["closing_cash"] = closingCash.toJson();
  if (cardReconciliation) j["card_reconciliation"] = *cardReconciliation;
  if (carryOpenOrders) j["carry_open_orders"] = true;
  if (supervisorPin) j["supervisor_pin"] = supervisorPin->toStdString();
  if (approverId) j["approver_id"] = approverId->toStdString();
  return j;
}

std::optional<QString> ShiftRepo::shiftPath(const QString& shiftId, const QString& ending)
{
  return ApiPath::join(QStringLiteral("/store/shift"), {shiftId, ending});
}

namespace {

// The key of a write without a form to hold one: the prefix, "-" and the
// time in microseconds since the epoch.
QString shiftFallbackKey(const char* prefix)
{
  // Taken from the clock on each call, so a repeated resumeShift() goes out under a new key, such
  // as "shift-resume-1700000000000000", and is not tied to the earlier attempt.
  const auto micros =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  return QString::fromLatin1(prefix) + u'-' + QString::number(qint64(micros));
}

HttpHeaders shiftKeyHeader(const QString& key)
{
  HttpHeaders h;
  h.set("Idempotency-Key", key.toUtf8());
  return h;
}

ShiftCallError shiftBadId(const QString& shiftId)
{
  return ShiftCallError::of(ShiftCallError::Kind::badId,
                            QStringLiteral("the shift id \"%1\" is not one path segment").arg(shiftId));
}

// The answer, which must be a JSON object.
ShiftCall<Json> shiftObjectOf(const HttpResult& r)
{
  // The error is tested first: data() is for a successful result only.
  if (!r) return ShiftCallError::fromHttp(r.error());
  if (!r.data().is_object())
    return ShiftCallError::of(ShiftCallError::Kind::notAnObject, QStringLiteral("the shift answer is not an object"));
  return r.data();
}

// The answer as a map: an empty one when it is not an object.
ShiftCall<Json> shiftMapOf(const HttpResult& r)
{
  if (!r) return ShiftCallError::fromHttp(r.error());
  return r.data().is_object() ? r.data() : Json::object();
}

// Recognises the refusal by status and wording together. A 422 with "A shift is ALREADY OPEN"
// matches; a 422 about the opening cash does not, nor does the same sentence under a 409. A
// missing message reads as empty text and so never matches.
bool saysAlreadyOpen(const TransportError& e)
{
  if (e.status() != 422) return false;
  const Json& body = e.body();
  if (!body.is_object()) return false;
  return coerceString(jsonField(body, "message")).value_or(QString()).toLower().contains(u"already open");
}

}  // namespace

QCoro::Task<ShiftCall<std::optional<Json>>> ShiftRepo::fetchCurrent()
{
  const QString token = http_.token();
  const HttpResult r = co_await http_.getDataWithToken(token, QStringLiteral("/store/shift/current"));
  if (!r) co_return ShiftCallError::fromHttp(r.error());
  // A reference into `r`, which lives in the coroutine's frame; the record is copied out on
  // return.
  const Json& shift = jsonField(r.data(), "shift");
  // Wrapped as an optional so that "no current shift" is a successful call holding none, distinct
  // from a failed one. A "shift" that is null or not an object also counts as none.
  if (shift.is_object()) co_return std::optional<Json>(shift);
  co_return std::optional<Json>();
}

// The parameters are taken by value because the coroutine suspends at the await, when a caller's
// temporaries may already be gone.
QCoro::Task<ShiftCall<Json>> ShiftRepo::openShift(QString idempotencyKey, Decimal openingCash, std::optional<QString> note)
{
  Json body = Json::object();
  body["opening_cash"] = openingCash.toJson();
  if (note) body["note"] = note->toStdString();
  const QString token = http_.token();
  const QString path = QStringLiteral("/store/shift/open");
  const HttpResult r = co_await http_.postDataWithToken(token, path, std::move(body), shiftKeyHeader(idempotencyKey));
  // Has to run before shiftObjectOf(), which would report this refusal as a plain http error.
  if (!r && saysAlreadyOpen(r.error())) {
    // `transport` stays empty on this error, so status() gives none and httpFailure() a local
    // failure; the reply is reached through `refusal` alone.
    ShiftCallError e = ShiftCallError::of(ShiftCallError::Kind::alreadyOpen, QStringLiteral("A shift is already open"));
    e.refusal.emplace(r.error().body());
    co_return e;
  }
  co_return shiftObjectOf(r);
}

QCoro::Task<ShiftCall<Json>> ShiftRepo::reconcileShift(QString shiftId, QString idempotencyKey, Decimal countedCash)
{
  const auto path = shiftPath(shiftId, QStringLiteral("count"));
  // Leaves before the token is read or anything is sent.
  if (!path) co_return shiftBadId(shiftId);
  const Json body{{"counted_cash", countedCash.toJson()}};
  const QString token = http_.token();
  const HttpResult r = co_await http_.postDataWithToken(token, *path, body, shiftKeyHeader(idempotencyKey));
  co_return shiftObjectOf(r);
}

QCoro::Task<ShiftCall<Json>> ShiftRepo::closeShift(ShiftCloseRequest request)
{
  const auto path = shiftPath(request.shiftId, QStringLiteral("close"));
  if (!path) co_return shiftBadId(request.shiftId);
  const Json body = request.body();
  const QString token = http_.token();
  // The key comes from the request, so sending an equal request again repeats both body and key.
  const HttpResult r = co_await http_.postDataWithToken(token, *path, body, shiftKeyHeader(request.idempotencyKey));
  co_return shiftObjectOf(r);
}

QCoro::Task<ShiftCall<Json>> ShiftRepo::resumeShift(QString shiftId)
{
  const auto path = shiftPath(shiftId, QStringLiteral("resume"));
  if (!path) co_return shiftBadId(shiftId);
  const QString token = http_.token();
  const HttpHeaders key = shiftKeyHeader(shiftFallbackKey("shift-resume"));
  const HttpResult r = co_await http_.postDataWithToken(token, *path, Json::object(), key);
  // The resume has succeeded once the status is 2xx, so an answer without an object is not turned
  // into an error here.
  co_return shiftMapOf(r);
}

QCoro::Task<ShiftCall<CashMovementList>> ShiftRepo::fetchCashMovements(QString shiftId)
{
  const auto path = shiftPath(shiftId, QStringLiteral("cash-movements"));
  if (!path) co_return shiftBadId(shiftId);
  const QString token = http_.token();
  const HttpResult r = co_await http_.getDataWithToken(token, *path);
  // A failed fetch stays an error rather than an empty list, which would look like a shift without
  // movements.
  if (!r) co_return ShiftCallError::fromHttp(r.error());
  co_return CashMovementList::fromResponse(r.data());
}

QCoro::Task<ShiftCall<Json>> ShiftRepo::addCashMovement(QString shiftId, CashMovementRequest request,
                                                        std::optional<QString> idempotencyKey)
{
  const auto path = shiftPath(shiftId, QStringLiteral("cash-movements"));
  if (!path) co_return shiftBadId(shiftId);
  const Json body = request.toJson();
  const QString token = http_.token();
  // Only a key given by the caller can be the same on a retry; the fallback differs from call to
  // call.
  const HttpHeaders key = shiftKeyHeader(idempotencyKey ? *idempotencyKey : shiftFallbackKey("shift-cash"));
  const HttpResult r = co_await http_.postDataWithToken(token, *path, body, key);
  co_return shiftMapOf(r);
}

QCoro::Task<ShiftCall<Json>> ShiftRepo::fetchZreport(QString shiftId)
{
  const auto path = shiftPath(shiftId, QStringLiteral("zreport"));
  if (!path) co_return shiftBadId(shiftId);
  const QString token = http_.token();
  const HttpResult r = co_await http_.getDataWithToken(token, *path);
  co_return shiftObjectOf(r);
}

}  // namespace vel
