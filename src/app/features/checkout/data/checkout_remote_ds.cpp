/*
 * Sends checkout's requests to the back end as coroutines and turns each reply into a value or a
 * failure. The order calls build their path with orderPath and stop with a local failure, before
 * any request, when it gives none. They then send with the token of the moment and narrow the
 * reply to a JSON object. Adding a tender, settling and refunding also carry an Idempotency-Key
 * header. settle is the one call that writes to outcomes_, the state the data source shares with
 * its users.
 */
#include "features/checkout/data/checkout_remote_ds.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/api_path.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/utils/uuid_v4.h"
#include "features/checkout/domain/settle_key.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Strings come back unchanged, integers as decimal digits and other numbers as their JSON text, so
// an id sent as 42 or as "42" reads the same. Booleans, nulls, arrays, objects and missing keys
// all count as absent.
std::optional<QString> checkoutDsText(const Json& j, const char* key)
{
  if (!j.is_object() || !j.contains(key)) return std::nullopt;
  const auto& v = j[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<long long>());
  if (v.is_number()) return QString::fromStdString(v.dump());
  return std::nullopt;
}

// Text of spaces only counts as absent, which lets displayName go on to its next candidate.
std::optional<QString> checkoutDsNonBlank(const std::optional<QString>& s)
{
  if (!s || s->trimmed().isEmpty()) return std::nullopt;
  return s->trimmed();
}

LocalFailures checkoutDsLocal(const char* key) { return LocalFailures(translate(QString::fromLatin1(key))); }

// A path with the order id (and more) as encoded segments; none for a blank id.
std::optional<QString> orderPath(const QString& orderId, std::initializer_list<QString> rest)
{
  // Has to come first: the next line dereferences the result of withId without a check of its own.
  if (!ApiPath::segment(orderId)) return std::nullopt;
  QString path = *ApiPath::withId(QStringLiteral("/store/order"), orderId);
  for (const QString& s : rest) {
    const auto seg = ApiPath::segment(s);
    // One unusable segment voids the whole path instead of being skipped. Otherwise a removal with
    // a blank tender id would become a DELETE on the order's whole "tenders" path.
    if (!seg) return std::nullopt;
    path += QLatin1Char('/') + *seg;
  }
  return path;
}

// For the calls that go straight to the client and so set their own Authorization header.
QByteArray checkoutDsBearer(const HttpHelper& http) { return "Bearer " + http.token().toUtf8(); }

// A missing code reads as empty text, which equals none of the codes settle looks for.
QString checkoutDsCode(const Json& body) { return checkoutDsText(body, "code").value_or(QString()).trimmed(); }

}  // namespace

QString refundTypeWire(RefundType type) { return type == RefundType::full ? QStringLiteral("full") : QStringLiteral("partial"); }

// The switch has no default, so a compiler with switch warnings on can point out a new reason that
// has no text yet. The return after it serves only a value outside the enumerators.
QString refundReasonWire(RefundReason code)
{
  switch (code) {
    case RefundReason::wrongItem: return QStringLiteral("wrong_item");
    case RefundReason::customerCancel: return QStringLiteral("customer_cancel");
    case RefundReason::equipmentFail: return QStringLiteral("equipment_fail");
    case RefundReason::freeKey: return QStringLiteral("free_key");
  }
  return QStringLiteral("customer_cancel");
}

RefundRequest RefundRequest::make(QString orderId, RefundType type, Decimal amount, RefundReason reason,
                                  QDateTime requestedAt, QString idempotencyKey, std::optional<QString> lineItemId,
                                  std::optional<QString> tenderMethod, std::optional<QString> supervisorPin,
                                  std::optional<QString> approverId)
{
  RefundRequest r;
  r.orderId = std::move(orderId);
  r.refundType = type;
  r.amount = amount;
  r.reasonCode = reason;
  r.requestedAt = std::move(requestedAt);
  // The key is fixed when the request is made, not when it is sent. Sending the same RefundRequest
  // again therefore repeats its key, while a second make without a key gets a new one and counts
  // as another refund.
  r.idempotencyKey = idempotencyKey.isEmpty() ? generateUuidV4() : std::move(idempotencyKey);
  r.lineItemId = std::move(lineItemId);
  r.tenderMethod = std::move(tenderMethod);
  r.supervisorPin = std::move(supervisorPin);
  r.approverId = std::move(approverId);
  return r;
}

// An absent line item or tender method is left out, whereas an absent PIN or approver is sent as
// an explicit null. The idempotency key is not part of the body; refundOrder sends it as a header.
Json RefundRequest::toJson() const
{
  Json j = Json::object();
  j["order_id"] = orderId.toStdString();
  j["refund_type"] = refundTypeWire(refundType).toStdString();
  if (lineItemId) j["line_item_id"] = lineItemId->toStdString();
  j["amount"] = amount.toJson();
  if (tenderMethod) j["tender_method"] = tenderMethod->toStdString();
  j["reason_code"] = refundReasonWire(reasonCode).toStdString();
  j["supervisor_pin"] = supervisorPin ? Json(supervisorPin->toStdString()) : Json();
  j["approver_id"] = approverId ? Json(approverId->toStdString()) : Json();
  // Sent as local wall-clock time with milliseconds and no offset: 12:30:05.25 UTC on a till two
  // hours ahead ends in "T14:30:05.250".
  j["requested_at"] = requestedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
  return j;
}

// A value that is not an object gives an approver with an empty id, the same mark listFromResponse
// uses to drop an element.
checkout::Approver checkout::Approver::fromJson(const Json& j)
{
  Approver a;
  if (!j.is_object()) return a;
  a.id = checkoutDsText(j, "id").value_or(QString());
  a.name = checkoutDsText(j, "name");
  a.nameAr = checkoutDsText(j, "name_ar");
  a.nameEn = checkoutDsText(j, "name_en");
  const Json owner = j.value("is_owner", Json());
  // Accepts true or the number 1 for an owner; anything else, the string "1" included, reads as
  // not an owner.
  a.isOwner = (owner.is_boolean() && owner.get<bool>()) || (owner.is_number() && owner == 1);
  return a;
}

// Takes both {"data": [...]} and a bare array. Any other shape gives an empty list rather than a
// failure, so callers see "no approvers" in that case.
std::vector<checkout::Approver> checkout::Approver::listFromResponse(const Json& body)
{
  const Json list = body.is_object() ? body.value("data", Json()) : body;
  std::vector<Approver> out;
  if (!list.is_array()) return out;
  for (const auto& item : list) {
    if (!item.is_object()) continue;
    Approver a = fromJson(item);
    if (!a.id.isEmpty()) out.push_back(std::move(a));
  }
  return out;
}

QString checkout::Approver::displayName(const QString& language, int position) const
{
  const bool arabic = language == QStringLiteral("ar");
  // The name in the interface language is tried first, then the neutral, Arabic and English ones;
  // meeting the first one again later does no harm. Any language but "ar" prefers the English
  // name.
  for (const auto& candidate : {arabic ? nameAr : nameEn, name, nameAr, nameEn})
    if (const auto n = checkoutDsNonBlank(candidate)) return *n;
  return (arabic ? QStringLiteral("مدير") : QStringLiteral("Manager")) + QLatin1Char(' ') + QString::number(position);
}

// Arguments are taken by value because the coroutine can still be waiting after the caller's own
// objects are gone. The key comes from the caller, so a retry of the same tender has to pass the
// same key again.
QCoro::Task<Result<Json>> CheckoutRemoteDs::addTender(QString idempotencyKey, QString orderId, Json body)
{
  const auto path = orderPath(orderId, {QStringLiteral("tenders")});
  if (!path) co_return checkoutDsLocal("checkout.noOrder");
  HttpHeaders extra{{"Idempotency-Key", idempotencyKey.toUtf8()}};
  const QString token = http_.token();
  const HttpBody sent = body;
  const HttpResult r = co_await http_.postDataWithToken(token, *path, sent, extra);
  if (!r) co_return r.failure();
  // Here a successful reply that is not an object is a failure, unlike in removeTender and settle,
  // which read it as {}.
  if (!r.data().is_object()) co_return checkoutDsLocal("checkout.badReply");
  co_return Json(r.data());
}

QCoro::Task<Result<Json>> CheckoutRemoteDs::removeTender(QString orderId, QString serverTenderId, bool terminalReversed,
                                                         std::optional<QString> supervisorPin,
                                                         std::optional<QString> approverId)
{
  const auto path = orderPath(orderId, {QStringLiteral("tenders"), serverTenderId});
  if (!path) co_return checkoutDsLocal("checkout.noOrder");
  Json body = Json::object();
  // The flag and the two approval fields are sent only when set, so a plain removal has the body
  // {}.
  if (terminalReversed) body["terminal_reversed"] = true;
  if (supervisorPin) body["supervisor_pin"] = supervisorPin->toStdString();
  if (approverId) body["approver_id"] = approverId->toStdString();
  HttpHeaders headers{{"Authorization", checkoutDsBearer(http_)}, {"Accept", "application/json"}};
  const HttpBody sent = body;
  const HttpResult r = co_await http_.client().deleteResource(*path, sent, headers);
  if (!r) co_return r.failure();
  co_return r.data().is_object() ? Json(r.data()) : Json::object();
}

// Ends in one of four ways: settled, already paid, a captured card in the way, or a failure. The
// first three are all successes of the Result, so a caller has to look at the "already_paid" and
// "captured_card" flags before it treats the order as settled.
QCoro::Task<Result<Json>> CheckoutRemoteDs::settle(QString idempotencyKey, QString orderId,
                                                   std::vector<QString> tenderIds)
{
  const auto path = orderPath(orderId, {QStringLiteral("settle")});
  if (!path) co_return checkoutDsLocal("checkout.noOrder");
  Json ids = Json::array();
  for (const QString& id : tenderIds) ids.push_back(id.toStdString());
  const HttpBody body = Json{{"tender_ids", ids}};
  HttpHeaders extra{{"Idempotency-Key", idempotencyKey.toUtf8()}};
  const QString token = http_.token();
  const HttpResult r = co_await http_.postDataWithToken(token, *path, body, extra);
  if (r) {
    Json reply = r.data().is_object() ? Json(r.data()) : Json::object();
    // Recorded before returning, so the outcome is in place when the caller resumes.
    outcomes_.record(orderId, reply);
    co_return reply;
  }
  const auto status = r.error().status();
  const Json& errorBody = r.error().body();
  if (status == 409 && errorBody.is_object()) {
    const QString code = checkoutDsCode(errorBody);
    if (code.compare(QStringLiteral("already_paid"), Qt::CaseInsensitive) == 0) {
      // The flag goes on a copy, which keeps the other fields of the error body for the caller.
      Json paid = errorBody;
      paid["already_paid"] = true;
      const QString payment = checkoutDsText(errorBody, "payment_status").value_or(QStringLiteral("paid"));
      // The error body need not hold an order, so one is built in the shape of a settle reply:
      // {"order": {"status": "completed", "payment_status": "paid"}}, with the back end's own
      // payment_status when it sent one.
      outcomes_.record(orderId, Json{{"order", {{"status", "completed"}, {"payment_status", payment.toStdString()}}}});
      co_return paid;
    }
    const QString tenderId = checkoutDsText(errorBody, "tender_id").value_or(QString()).trimmed();
    // Without a tender id the caller could not tell which tender is meant, so that case falls
    // through to the plain failure. This branch records no outcome, as the order is not settled.
    if (code == QStringLiteral("card_tender_captured") && !tenderId.isEmpty()) {
      const Json amount = errorBody.value("amount", Json());
      co_return Json{{"captured_card", true},
                     {"tender_id", tenderId.toStdString()},
                     {"amount", amount.is_number() ? amount : Json(0)},
                     {"message", r.failure().message.toStdString()}};
    }
  }
  co_return r.failure();
}

QCoro::Task<Result<Json>> CheckoutRemoteDs::fetchOrder(QString orderId)
{
  const auto path = orderPath(orderId, {});
  if (!path) co_return checkoutDsLocal("checkout.noOrder");
  const QString token = http_.token();
  const HttpResult r = co_await http_.getDataWithToken(token, *path);
  if (!r) co_return r.failure();
  const Json& body = r.data();
  // Looks at the body itself, then at its "data", and in each prefers an "order" object over the
  // object's own "id". So {"data": {"order": {...}}} gives the inner order and {"id": 7} gives
  // itself. The contains check is needed because operator[] on a const object must not be given a
  // missing key.
  for (const Json* candidate : {&body, body.is_object() && body.contains("data") ? &body["data"] : nullptr}) {
    if (!candidate || !candidate->is_object()) continue;
    if (candidate->contains("order") && (*candidate)["order"].is_object()) co_return Json((*candidate)["order"]);
    if (candidate->contains("id")) co_return Json(*candidate);
  }
  co_return checkoutDsLocal("checkout.badReply");
}

// The request carries its own key, so a retry should pass the same request, not a newly made one.
QCoro::Task<Result<Json>> CheckoutRemoteDs::refundOrder(RefundRequest request)
{
  const auto path = orderPath(request.orderId, {QStringLiteral("refund")});
  if (!path) co_return checkoutDsLocal("checkout.noOrder");
  HttpHeaders extra{{"Idempotency-Key", request.idempotencyKey.toUtf8()}};
  const QString token = http_.token();
  const HttpBody body = request.toJson();
  const HttpResult r = co_await http_.postDataWithToken(token, *path, body, extra);
  if (!r) co_return r.failure();
  if (!r.data().is_object()) co_return checkoutDsLocal("checkout.badReply");
  co_return Json(r.data());
}

// The helper is held by reference across the waits, so it has to outlive the task.
QCoro::Task<Result<std::vector<checkout::Approver>>> checkoutApproversFor(HttpHelper& http, QString permission)
{
  const QString path = QStringLiteral("/store/users/approvers");
  const QString token = http.token();
  const HttpQuery asked{{QStringLiteral("permission"), permission}};
  HttpResult r = co_await http.getDataWithToken(token, path, asked);
  const bool askAgain = permission == QStringLiteral("controlled_dispense") ||
                        permission == QStringLiteral("store_settings_manage") ||
                        permission == QStringLiteral("branch_edit");
  // Only a 422 for one of these three permissions leads to a second request; other failures are
  // returned as they are. The second result replaces the first, so if both fail the caller gets
  // the later failure.
  if (!r && askAgain && r.error().status() == 422) {
    const HttpQuery fallback{{QStringLiteral("permission"), QStringLiteral("order_void")}};
    r = co_await http.getDataWithToken(token, path, fallback);
  }
  if (!r) co_return r.failure();
  co_return checkout::Approver::listFromResponse(r.data());
}

QCoro::Task<std::optional<QString>> CheckoutRemoteDs::setOwnSupervisorPin(QString pin, QString employeeId)
{
  const auto seg = ApiPath::segment(employeeId);
  if (!seg) co_return translate(QStringLiteral("checkout.noEmployee"));
  const QString path = QStringLiteral("/store/employees/") + *seg + QStringLiteral("/supervisor-pin");
  HttpHeaders headers{{"Authorization", checkoutDsBearer(http_)}, {"Accept", "application/json"}, {"Content-Type", "application/json"}};
  // The PIN is sent as its own confirmation, so the back end cannot catch a typing slip. Any
  // comparison of two entries has to happen before this call.
  const HttpBody body = Json{{"pin", pin.toStdString()}, {"pin_confirmation", pin.toStdString()}};
  const HttpResult r = co_await http_.client().put(path, body, headers);
  if (r) co_return std::nullopt;
  co_return r.failure().message;
}

}  // namespace vel
