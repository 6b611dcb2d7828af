/*
 * Reads a voucher lookup's answer into a plain record, with defaults for what is missing: an empty
 * code and the status "active".
 */
#include "features/sale/reward_voucher_info.h"

#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Absent and null stay absent; anything else as text.
std::optional<QString> rewardVoucherText(const Json& obj, const char* key)
{
  // Both tests are needed before the lookup, since operator[] on a const JSON object requires the
  // key to exist.
  if (!obj.is_object() || !obj.contains(key)) return std::nullopt;
  return coerceString(obj[key]);
}

}  // namespace

RewardVoucherInfo RewardVoucherInfo::fromJson(const Json& body)
{
  // A body that is no object passes through and yields the defaults.
  const Json& j = body.is_object() && body.contains("data") && body["data"].is_object() ? body["data"] : body;
  RewardVoucherInfo info;
  info.code = rewardVoucherText(j, "code").value_or(QString());
  info.status = rewardVoucherText(j, "status").value_or(QStringLiteral("active"));
  info.title = rewardVoucherText(j, "title");
  if (j.is_object() && j.contains("customer") && j["customer"].is_object())
    info.customerName = rewardVoucherText(j["customer"], "name");
  return info;
}

}  // namespace vel
