#pragma once
// The managers who may approve a guarded action: GET "/store/users/approvers".
#include <QtCore/QString>
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/errors/failures.h"

namespace vel {

class HttpHelper;

// Its own namespace: the PIN reset sheets of sign-in have an Approver of
// their own (a different record of the same back end list).
namespace approval {

struct Approver {
  QString id;  // empty when missing
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  bool isOwner = false;

  static Approver fromJson(const nlohmann::ordered_json& j);
  // The name in `language` ("ar": name_ar, else name_en), then name, name_ar,
  // name_en; "Manager <position>" (Arabic "مدير") when all are blank.
  QString displayName(const QString& language, int position) const;
  bool operator==(const Approver&) const = default;
};

}  // namespace approval

// With the query "permission". The permissions of a few actions the back
// end may not know yet (422) are asked again as "order_void". `http`
// outlives the call.
QCoro::Task<Result<std::vector<approval::Approver>>> fetchApprovers(HttpHelper& http, QString permission);

}  // namespace vel
