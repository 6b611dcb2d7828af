/*
 * Asks the back end for the state of an employee's PIN, checks a PIN and sets a new one, each with
 * the caller's bearer token. The calls share one pattern: anything thrown while sending becomes an
 * unknown error, and a reply that is not ok is mapped by toPinError. Those mapped errors are
 * thrown outside the try blocks, as the catch-all would otherwise turn them into unknown errors.
 */
#include "features/auth/data/pos_pin_repo.h"

#include <QCoroTask>

#include "core/async/async.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"

namespace vel {

namespace {
using Json = nlohmann::ordered_json;

// Only for a result that is not ok, as it reads the error.
PosPinError toPinError(const HttpResult& r)
{
  return PosPinErrorMapper::fromException(r.error());
}
}  // namespace

HttpHeaders PosPinRepo::authHeaders(const QString& token)
{
  return HttpHeaders{{"Authorization", "Bearer " + token.toUtf8()},
                     {"Accept", "application/json"},
                     {"Content-Type", "application/json"}};
}

// Lenient: a missing "data" object or a flag that is not a real boolean reads as false, so 1 or
// "true" does not count as set.
PosPinStatus PosPinRepo::statusFromBody(const Json& body)
{
  PosPinStatus s;
  if (!body.is_object()) return s;
  auto it = body.find("data");
  if (it == body.end() || !it->is_object()) return s;
  auto flag = [&](const char* key) {
    auto f = it->find(key);
    return f != it->end() && f->is_boolean() && f->get<bool>();
  };
  s.mustChange = flag("pos_pin_must_change");
  s.set = flag("pos_pin_set");
  return s;
}

QCoro::Task<PosPinStatus> PosPinRepo::status(HttpHelper& http, QString token)
{
  HttpResult r;
  try {
    r = co_await http.client().get(QStringLiteral("/auth/user/pos-pin/status"), {}, authHeaders(token));
  } catch (...) {
    throw PosPinError::unknownError();
  }
  if (!r.ok()) throw toPinError(r);
  co_return statusFromBody(r.data());
}

QCoro::Task<void> PosPinRepo::verifyPin(HttpHelper& http, QString deviceId, QString pin, QString token)
{
  Json body = Json::object();
  body["pin"] = pin.toStdString();
  body["device_id"] = deviceId.toStdString();
  HttpCallOptions call;
  // The limits on the call bound sending and receiving separately; withTimeout bounds the whole
  // call, so the two phases cannot add up to 10 seconds.
  call.sendTimeoutMs = kVerifyLimitMs;
  call.receiveTimeoutMs = kVerifyLimitMs;
  std::optional<HttpResult> r;
  try {
    r = co_await withTimeout(
        http.client().post(QStringLiteral("/auth/user/pos-pin/verify"), HttpBody(body), authHeaders(token), call),
        kVerifyLimitMs);
  } catch (...) {
    throw PosPinError::unknownError();
  }
  // An empty optional means the time ran out, which callers can tell apart from a refusal.
  if (!r) throw PosPinError::timeoutError();
  if (!r->ok()) throw toPinError(*r);
}

QCoro::Task<void> PosPinRepo::setPin(HttpHelper& http, std::optional<QString> currentPin, QString newPin,
                                     QString token, std::optional<QString> password)
{
  Json body = Json::object();
  body["pin"] = newPin.toStdString();
  // The confirmation is filled from the same value, so comparing two typed entries is up to the
  // caller.
  body["pin_confirmation"] = newPin.toStdString();
  if (currentPin && !currentPin->isEmpty()) body["current_pin"] = currentPin->toStdString();
  if (password && !password->isEmpty()) body["password"] = password->toStdString();
  HttpResult r;
  try {
    r = co_await http.client().post(QStringLiteral("/auth/user/pos-pin"), HttpBody(body), authHeaders(token));
  } catch (...) {
    throw PosPinError::unknownError();
  }
  if (!r.ok()) throw toPinError(r);
}

}  // namespace vel
