/*
 * Gives a settle request a key that stays the same while its set of tenders does, and keeps what
 * settle replies said about each order until it is read. keyFor hands out the key before a
 * request, and afterFailure decides whether the next try may reuse it. SettleOutcomes is a small
 * bounded table: record fills it from a reply, and take empties the entry it returns.
 */
#include "features/checkout/domain/settle_key.h"

#include <algorithm>
#include <list>
#include <utility>

#include <QtCore/QStringList>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/utils/uuid_v4.h"

namespace vel {

namespace {

// Strings come back untrimmed and other values as their JSON text; an absent key, null or a
// non-object gives an empty string.
QString settleKeyText(const nlohmann::ordered_json& j, const char* key)
{
  if (!j.is_object() || !j.contains(key)) return {};
  const auto& v = j[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return {};
  return QString::fromStdString(v.dump());
}

}  // namespace

std::vector<QString> SettleKey::sorted(std::vector<QString> ids)
{
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Sorting makes the order of the tenders irrelevant: {"b", "a"} and {"a", "b"} both give "a,b".
// Duplicates are kept and change the signature.
QString SettleKey::signatureOf(const std::vector<QString>& ids)
{
  QStringList parts;
  for (const QString& id : sorted(ids)) parts << id;
  return parts.join(QLatin1Char(','));
}

// Only the latest set is remembered. Tenders a and b get one key in either order; asking for a
// alone replaces it, and going back to a and b then makes a third key.
QString SettleKey::keyFor(const std::vector<QString>& tenderIds)
{
  const QString signature = signatureOf(tenderIds);
  if (key_ && signature_ == signature) return *key_;
  signature_ = signature;
  key_ = generateUuidV4();
  return *key_;
}

void SettleKey::afterFailure(const Failures& failure)
{
  // A refusal is an answer: nothing was settled, and the back end would
  // answer the same key with the same refusal after the cause is mended.
  // Every other failure may hide a settle the back end took: the same set
  // goes out with the same key and body, answered instead of made twice.
  if (failure.kind == FailureKind::rejected) afterRefusal();
}

// With both cleared, the next keyFor makes a new key even for the same tenders.
void SettleKey::afterRefusal()
{
  key_.reset();
  signature_.reset();
}

std::optional<QString> SettleKey::capturedCardMessage(const nlohmann::ordered_json& reply, bool isArabic)
{
  // Only the JSON value true counts; the text "true", a 1 or an absent field gives none.
  if (!reply.is_object() || reply.value("captured_card", nlohmann::ordered_json()) != true) return std::nullopt;
  const QString message = settleKeyText(reply, "message").trimmed();
  if (!message.isEmpty()) return message;
  return isArabic ? QStringLiteral("فيه دفعة كارت اتخصمت على الماكينة ومش في الحساب ده. اعمل لها إلغاء على الماكينة "
                                   "واحذفها برقم المدير الأول.")
                  : QStringLiteral("A card already charged on the terminal is not in this bill. Reverse it on the "
                                   "terminal and remove it with a manager PIN first.");
}

SettleOutcome SettleOutcome::fromResponse(const nlohmann::ordered_json& reply)
{
  // A reply without an order object, or below with a blank status, gives the default outcome, the
  // same one takeOrLegacy gives for an unknown order.
  if (!reply.is_object() || !reply.contains("order") || !reply["order"].is_object()) return {};
  const auto& order = reply["order"];
  SettleOutcome out;
  out.status = settleKeyText(order, "status").trimmed();
  if (out.status.isEmpty()) return {};
  out.paymentStatus = settleKeyText(order, "payment_status").trimmed();
  // An order that has a status but names no payment status is read as paid.
  if (out.paymentStatus.isEmpty()) out.paymentStatus = QStringLiteral("paid");
  if (order.contains("updated_at") && !order["updated_at"].is_null()) out.updatedAt = settleKeyText(order, "updated_at");
  return out;
}

void SettleOutcomes::record(const QString& orderId, const nlohmann::ordered_json& reply)
{
  if (orderId.isEmpty()) return;
  const SettleOutcome outcome = SettleOutcome::fromResponse(reply);
  for (auto& entry : table_)
    if (entry.first == orderId) {
      // Replaced in place, so the entry keeps its age and is dropped as early as if it had not
      // been renewed.
      entry.second = outcome;
      return;
    }
  // New entries go to the back, so the trimming below drops the oldest first.
  table_.emplace_back(orderId, outcome);
  while (table_.size() > std::size_t(kCapacity)) table_.pop_front();
}

std::optional<SettleOutcome> SettleOutcomes::take(const QString& orderId)
{
  for (auto it = table_.begin(); it != table_.end(); ++it)
    if (it->first == orderId) {
      // Copied before the erase, which destroys the entry. A second take for the same order gives
      // none.
      SettleOutcome out = it->second;
      table_.erase(it);
      return out;
    }
  return std::nullopt;
}

SettleOutcome SettleOutcomes::takeOrLegacy(const QString& orderId) { return take(orderId).value_or(SettleOutcome{}); }

}  // namespace vel
