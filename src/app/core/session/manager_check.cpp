#include "core/session/manager_check.h"

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "core/network/http_helper.h"
#include "core/utils/digits.h"

namespace vel {

QCoro::Task<HttpResult> postManagerCheck(HttpHelper& http, QString permission, QString approverId, QString pin)
{
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["supervisor_pin"] = normalizePinDigits(pin).toStdString();
  body["approver_id"] = approverId.toStdString();
  body["permission"] = permission.toStdString();
  const QString token = http.token();
  const QString path = QStringLiteral("/store/kitchen/manager-check");
  co_return co_await http.postDataWithToken(token, path, HttpBody(body));
}

}  // namespace vel
