/*
 * Posts cart bodies for offer evaluation and looks up voucher codes, folding each result into an
 * outcome struct. Each request runs under a time limit; a usable reply is parsed, a 4xx reply with
 * a readable body may become a refusal code, and the rest ends as an empty outcome. The two calls
 * judge refusals differently: evaluation needs a code from the server, the lookup supplies one
 * when it is absent.
 */
#include "features/offers/data/offers_repo.h"

#include <QCoroTask>

#include "core/async/async.h"
#include "core/observability/report_caught.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Absent and null stay absent; anything else as text.
std::optional<QString> offersRepoText(const Json& obj, const char* key)
{
  if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
  return coerceString(obj[key]);
}

// Send and receive get 6000 ms each, so together they could outlast the limit; the callers
// therefore also wrap the request in withTimeout.
HttpCallOptions offersRepoOptions()
{
  HttpCallOptions o;
  o.sendTimeoutMs = OffersRepo::kTimeoutMs;
  o.receiveTimeoutMs = OffersRepo::kTimeoutMs;
  return o;
}

// A coroutine of its own so that the path and the moved body live in its frame until the post has
// finished.
QCoro::Task<HttpResult> offersRepoPost(HttpHelper& http, Json body)
{
  const QString path = QStringLiteral("/store/offers/evaluate");
  co_return co_await http.postDataWithToken(http.token(), path, HttpBody(std::move(body)), {},
                                            offersRepoOptions());
}

}  // namespace

OfferEvaluateOutcome OffersRepoImpl::classifyEvaluateError(std::optional<int> status, const Json& body)
{
  // A 409 with the code "offers_disabled" becomes a refusal, while a 503 with the same body gives
  // the empty outcome, as does a 4xx whose code is missing or empty.
  if (!status || *status < 400 || *status >= 500) return {};
  if (!body.is_object()) return {};
  const auto code = offersRepoText(body, "code");
  if (!code || code->isEmpty()) return {};
  OfferEvaluateOutcome out;
  out.code = code;
  out.message = offersRepoText(body, "message");
  return out;
}

QCoro::Task<OfferEvaluateOutcome> OffersRepoImpl::evaluate(Json body)
{
  try {
    // The client's own time-outs guard the wire; this bounds the whole wait
    // on the till's clock, so a reply that never comes frees the cart.
    auto request = offersRepoPost(http_, std::move(body));
    const std::optional<HttpResult> r = co_await withTimeout(std::move(request), kTimeoutMs);
    // No value means the time limit passed first; the cart sees the same empty outcome as for a
    // lost connection.
    if (!r) co_return OfferEvaluateOutcome{};
    if (r->ok()) {
      const Json& data = r->data();
      if (!data.is_object()) co_return OfferEvaluateOutcome{};
      OfferEvaluateOutcome out;
      out.evaluation = OfferEvaluation::fromJson(data);
      co_return out;
    }
    const TransportError& e = r->error();
    if (!e.response) co_return OfferEvaluateOutcome{};
    co_return classifyEvaluateError(e.status(), e.body());
  } catch (...) {
    reportCaught(u"offers evaluation");
    co_return OfferEvaluateOutcome{};
  }
}

QCoro::Task<VoucherLookupOutcome> OffersRepoImpl::lookupVoucher(QString code)
{
  try {
    const auto path = ApiPath::withId(QStringLiteral("/store/vouchers"), code);
    // A code that cannot form a path segment ends here, before a request is made.
    if (!path) co_return VoucherLookupOutcome{};
    auto request = http_.getDataWithToken(http_.token(), *path, {}, offersRepoOptions());
    const std::optional<HttpResult> r = co_await withTimeout(std::move(request), kTimeoutMs);
    if (!r) co_return VoucherLookupOutcome{};
    if (r->ok()) {
      if (!r->data().is_object()) co_return VoucherLookupOutcome{};
      VoucherLookupOutcome out;
      out.info = RewardVoucherInfo::fromJson(r->data());
      co_return out;
    }
    const TransportError& e = r->error();
    const auto status = e.status();
    if (!status || *status < 400 || *status >= 500 || !e.body().is_object()) co_return VoucherLookupOutcome{};
    VoucherLookupOutcome out;
    out.code = offersRepoText(e.body(), "code");
    // A refusal without a code still gets one, from the status: 404 gives "voucher_invalid", 410
    // gives "error".
    if (!out.code) out.code = *status == 404 ? QStringLiteral("voucher_invalid") : QStringLiteral("error");
    out.message = offersRepoText(e.body(), "message");
    co_return out;
  } catch (...) {
    reportCaught(u"voucher lookup");
    co_return VoucherLookupOutcome{};
  }
}

}  // namespace vel
