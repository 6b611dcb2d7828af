/*
 * Reads the discount policy and trades a manager's PIN for an approval token. Both calls await the
 * HTTP helper, then reach the reply's "data" object through a shared check before reading fields.
 * They differ in how failure shows: the policy call folds it into an absent value, the approval
 * call into a text beside an empty approval. Exceptions are reported and take the same two forms.
 */
#include "features/offers/data/discount_approval_repo.h"

#include <QCoroTask>

#include <algorithm>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/utils/json_readers.h"
#include "core/utils/digits.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

std::optional<QString> approvalRepoText(const Json& obj, const char* key)
{
  // The key must be known to exist first: operator[] on a const JSON object may not be used with a
  // missing key.
  if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
  return coerceString(obj[key]);
}

// The pointer leads into the given body, so the HttpResult that owns it has to stay alive while
// the fields are read; both callers hold it in a local.
const Json* approvalRepoData(const Json& body)
{
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return nullptr;
  return &body["data"];
}

}  // namespace

QCoro::Task<std::optional<DiscountPolicy>> DiscountApprovalRepoImpl::policy()
{
  try {
    const QString path = QStringLiteral("/store/discount-policy");
    const HttpResult r = co_await http_.getDataWithToken(http_.token(), path);
    if (!r) co_return std::nullopt;
    const Json* data = approvalRepoData(r.data());
    if (!data) co_return std::nullopt;
    DiscountPolicy p;
    // The limit may come as a number or as text, so 15 and "15" are both read. Without the key the
    // policy is still returned, its limit left at the default.
    if (data->contains("threshold_pct")) {
      const Json& v = (*data)["threshold_pct"];
      if (v.is_number()) p.limitPct = coerceDecimal(v);
      else if (const auto t = coerceString(v)) p.limitPct = Decimal::parse(t->trimmed());
    }
    co_return p;
  } catch (...) {
    reportCaught(u"discount policy");
    co_return std::nullopt;
  }
}

QCoro::Task<DiscountApprovalAnswer> DiscountApprovalRepoImpl::approve(QString approverId, QString pin, QString reason,
                                                                      Decimal percent)
{
  // Fetched outside the try block so that the catch below can return it too.
  const QString failed = translate(QStringLiteral("discountSheet.approvalFailed"));
  try {
    Json body = Json::object();
    body["supervisor_pin"] = normalizePinDigits(pin).toStdString();
    body["approver_id"] = approverId.toStdString();
    // Clamped to 0 to 100, then rounded to two places: 120 is sent as 100, and 33.335 as 33.34.
    body["percent"] = std::clamp(percent, Decimal(), Decimal(100)).roundHalfAwayFromZero(2).toJson();
    body["reason"] = reason.toStdString();
    const QString path = QStringLiteral("/store/discount-approvals");
    const HttpResult r = co_await http_.postDataWithToken(http_.token(), path, HttpBody(body));
    if (!r) co_return DiscountApprovalAnswer{std::nullopt, r.failure().message};
    const Json* data = approvalRepoData(r.data());
    if (!data || !data->contains("approval_token") || (*data)["approval_token"].is_null())
      co_return DiscountApprovalAnswer{std::nullopt, failed};
    ManagerDiscountApproval a;
    a.token = approvalRepoText(*data, "approval_token").value_or(QString());
    a.approverId = approvalRepoText(*data, "approver_id").value_or(QString());
    a.approverName = approvalRepoText(*data, "approver_name");
    co_return DiscountApprovalAnswer{std::move(a), std::nullopt};
  } catch (...) {
    reportCaught(u"discount approval");
    co_return DiscountApprovalAnswer{std::nullopt, failed};
  }
}

}  // namespace vel
