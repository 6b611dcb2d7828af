/*
 * Asks the back end about coupons for a cart and turns each reply into a Result. Both calls build
 * the request, await it with the current token, map an HTTP error through one helper, then check
 * the shape of the JSON before parsing it. An exception on the way is reported and becomes the
 * local failure, so callers handle failure as a value. Nothing is kept between calls.
 */
#include "features/offers/data/coupon_repo.h"

#include <QCoroTask>

#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/models/model_fields.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// The failure of an HTTP error: the server's "message" when it sent one.
ServerFailure couponRepoFailure(const TransportError& e)
{
  // Both branches keep the mapped code and status but set the kind to unknown; only a message
  // found in the body replaces the text and forces the server-message flag on.
  const ServerFailure base = ServerFailure::fromTransportError(e);
  if (const auto m = modeljson::text(e.body(), "message"))
    return ServerFailure(*m, base.code, FailureKind::unknown, true, base.statusCode);
  return ServerFailure(base.message, base.code, FailureKind::unknown, base.hasServerMessage, base.statusCode);
}

LocalFailures couponRepoLocalFailure()
{
  return LocalFailures(AppNotice::messageFor(QVariant(QString())), FailureKind::local);
}

}  // namespace

EligibleCoupon EligibleCoupon::fromJson(const Json& j)
{
  EligibleCoupon c;
  // Read before the name, which falls back to it: {"code":"TEN"} gives the name TEN and the type
  // fixed.
  c.code = modeljson::text(j, "code").value_or(QString());
  c.name = modeljson::text(j, "name").value_or(c.code);
  c.type = modeljson::text(j, "type").value_or(QStringLiteral("fixed"));
  c.value = modeljson::amountOrZero(j, "value");
  return c;
}

QCoro::Task<Result<QList<EligibleCoupon>>> CouponRepoImpl::getEligibleCoupons(QString customerId, Decimal subtotal)
{
  try {
    const auto path = ApiPath::join(QStringLiteral("/store/customer"), {customerId, QStringLiteral("eligible-coupons")});
    if (!path) co_return couponRepoLocalFailure();
    HttpQuery query;
    query.append({QStringLiteral("subtotal"), subtotal.toString()});
    const HttpResult r = co_await http_.getDataWithToken(http_.token(), *path, query);
    if (!r) co_return couponRepoFailure(r.error());
    QList<EligibleCoupon> out;
    const Json& body = r.data();
    // A reply without a coupons array is a success with an empty list. Entries that are not
    // objects are skipped, so one of them does not cost the rest.
    if (body.is_object() && body.contains("coupons") && body["coupons"].is_array())
      for (const Json& e : body["coupons"])
        if (e.is_object()) out.append(EligibleCoupon::fromJson(e));
    co_return out;
  } catch (...) {
    reportCaught(u"eligible coupons");
    co_return couponRepoLocalFailure();
  }
}

QCoro::Task<Result<CouponQuote>> CouponRepoImpl::validateCoupon(QString code, std::optional<QString> customerId,
                                                                Decimal subtotal)
{
  try {
    Json body = Json::object();
    body["code"] = code.trimmed().toStdString();
    body["subtotal"] = subtotal.toJson();
    if (customerId && !customerId->isEmpty()) body["customer_id"] = customerId->toStdString();
    const QString path = QStringLiteral("/store/coupon/validate");
    const HttpResult r = co_await http_.postDataWithToken(http_.token(), path, HttpBody(body));
    if (!r) co_return couponRepoFailure(r.error());
    const Json& reply = r.data();
    if (!reply.is_object()) co_return couponRepoLocalFailure();
    // A missing "data" is a success with a default quote, while a present one that is not an
    // object, null included, is a local failure.
    if (!reply.contains("data")) co_return CouponQuote{};
    if (!reply["data"].is_object()) co_return couponRepoLocalFailure();
    co_return CouponQuote::fromJson(reply["data"]);
  } catch (...) {
    reportCaught(u"coupon validation");
    co_return couponRepoLocalFailure();
  }
}

}  // namespace vel
