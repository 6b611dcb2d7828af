/*
 * Fetches the users who may approve a permission and turns the JSON into Approver records with a
 * name to display. The reader tolerates ids and names of mixed types and skips list items that are
 * not objects. Network and server failures come back as a failed Result, whereas a body without a
 * list gives an empty one.
 */
#include "features/orders/data/approvers_remote.h"

#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "features/orders/domain/order_status_labels.h"

namespace vel {
namespace {

// Numbers become text, so an id of 7 reads "7". A missing key, null, boolean, array or object
// gives no value.
std::optional<QString> approverText(const nlohmann::ordered_json& j, const char* key) {
  if (!j.contains(key)) return std::nullopt;
  const auto& v = j[key];
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_number_integer()) return QString::number(v.get<long long>());
  if (v.is_number()) return QString::fromStdString(v.dump());
  return std::nullopt;
}

std::optional<QString> approverNonBlank(const std::optional<QString>& s) {
  if (!s || s->trimmed().isEmpty()) return std::nullopt;
  return s->trimmed();
}

}  // namespace

approval::Approver approval::Approver::fromJson(const nlohmann::ordered_json& j) {
  approval::Approver a;
  if (!j.is_object()) return a;
  a.id = approverText(j, "id").value_or(QString());
  a.name = approverText(j, "name");
  a.nameAr = approverText(j, "name_ar");
  a.nameEn = approverText(j, "name_en");
  // Owner means true or the integer 1; a missing key or the string "1" does not count.
  const auto owner = j.value("is_owner", nlohmann::ordered_json());
  a.isOwner = (owner.is_boolean() && owner.get<bool>()) || (owner.is_number_integer() && owner.get<long long>() == 1);
  return a;
}

// Tries the name in the asked language, then the general, Arabic and English names, skipping blank
// ones. If none is left, position 2 gives "Manager 2", or the Arabic word with the number.
QString approval::Approver::displayName(const QString& language, int position) const {
  const auto own = language == QStringLiteral("ar") ? nameAr : nameEn;
  for (const auto& candidate : {own, name, nameAr, nameEn})
    if (const auto n = approverNonBlank(candidate)) return *n;
  const QString word = language == QStringLiteral("ar") ? QStringLiteral("مدير") : QStringLiteral("Manager");
  return word + QLatin1Char(' ') + QString::number(position);
}

QCoro::Task<Result<std::vector<approval::Approver>>> fetchApprovers(HttpHelper& http, QString permission) {
  const QString path = QStringLiteral("/store/users/approvers");
  HttpQuery query{{QStringLiteral("permission"), permission}};
  HttpResult r = co_await http.get(path, query);
  const bool askAgain = permission == QStringLiteral("controlled_dispense") ||
                        permission == QStringLiteral("store_settings_manage") ||
                        permission == QStringLiteral("branch_edit");
  // Only these three permissions, and only a 422, lead to the second request; its result replaces
  // the first, so the checks below judge whichever came last.
  if (!r && askAgain && r.error().status() == 422) {
    HttpQuery fallback{{QStringLiteral("permission"), QStringLiteral("order_void")}};
    r = co_await http.get(path, fallback);
  }
  if (!r) {
    // A failure that carries a status is passed on as it is; one without is shown as a
    // connectivity problem.
    if (r.error().status()) co_return r.failure();
    co_return LocalFailures(friendlyFailureMessage(FailureKind::connectivity));
  }
  const auto& body = r.data();
  // Accepts a bare array or an object with the array under "data".
  const nlohmann::ordered_json list = body.is_array() ? body : (body.is_object() ? body.value("data", nlohmann::ordered_json()) : nlohmann::ordered_json());
  std::vector<approval::Approver> out;
  if (list.is_array())
    for (const auto& item : list)
      if (item.is_object()) out.push_back(approval::Approver::fromJson(item));
  co_return out;
}

}  // namespace vel
