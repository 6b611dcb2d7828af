/*
 * Turns each parked-cart operation into one awaited request, sent with the token the HTTP helper
 * holds at that moment, and hands the result back unchanged. Claim and remove build a path from
 * the cart's id first; when none comes of it they return a locally made transport error, so a
 * caller handles it like a failed call. statusOf and refusalOf read such results afterwards.
 */
#include "features/orders/data/parked_carts_remote.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {
// A path that cannot be built (a blank id) fails before anything is sent.
HttpResult refusedBeforeSending()
{
  TransportError e;
  e.kind = TransportErrorKind::unknown;
  e.cause = TransportErrorCause::invalidRequest;
  e.message = QStringLiteral("parked cart id is not usable in a path");
  return HttpResult(std::move(e));
}
}  // namespace

QCoro::Task<HttpResult> ParkedCartsRemote::fetch()
{
  co_return co_await http_.getDataWithToken(http_.token(), kPath);
}

QCoro::Task<HttpResult> ParkedCartsRemote::store(Json wireForm)
{
  co_return co_await http_.postDataWithToken(http_.token(), kPath, HttpBody(std::move(wireForm)));
}

QCoro::Task<HttpResult> ParkedCartsRemote::claim(QString id, QString claimId)
{
  const auto path = ApiPath::join(kPath, {id, QStringLiteral("claim")});
  if (!path) co_return refusedBeforeSending();
  HttpHeaders headers;
  // The body is an empty object and the claim id travels in this header alone, so a repeated claim
  // has to pass the same id.
  headers.set(QByteArrayLiteral("Idempotency-Key"), claimId.toUtf8());
  co_return co_await http_.postDataWithToken(http_.token(), *path, HttpBody(Json::object()),
                                     std::move(headers));
}

QCoro::Task<HttpResult> ParkedCartsRemote::remove(QString id)
{
  const auto path = ApiPath::withId(kPath, id);
  if (!path) co_return refusedBeforeSending();
  co_return co_await http_.deleteDataWithToken(http_.token(), *path);
}

int ParkedCartsRemote::statusOf(const HttpResult& result)
{
  if (result.ok()) return result.response().status;
  return result.error().status().value_or(0);
}

Json ParkedCartsRemote::refusalOf(const HttpResult& result)
{
  // The response is tested before the body is read; a success, or a failure without a response,
  // gives a null value and not an empty object.
  if (result.ok() || !result.error().response) return Json();
  return result.error().body();
}

}  // namespace vel
