/*
 * Signs a user in with one POST and turns whatever comes back into a LoginOutcome. Both bodyFor
 * and login branch on whether the request holds employee credentials, so the body and the path
 * belong together. A refused call, a reply of the wrong shape and an exception each end as a
 * LoginFailure.
 */
#include "features/auth/data/repos/login_repo.h"

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "core/models/model_parse_error.h"

namespace vel {

using Json = nlohmann::ordered_json;

Json LoginRepoImpl::bodyFor(const LoginRequest& r)
{
  Json body = Json::object();
  // Employee credentials win: when they are set, email and password are not sent even if filled
  // in.
  if (r.employee) {
    body["store_code"] = r.employee->storeCode.trimmed().toStdString();
    body["employee_code"] = r.employee->employeeCode.trimmed().toStdString();
    // The codes around it are trimmed, but the PIN, like the password below, goes out exactly as
    // typed.
    body["pin"] = r.employee->pin.toStdString();
  } else {
    body["email"] = r.email.trimmed().toStdString();
    body["password"] = r.password.toStdString();
  }
  const auto& d = r.device;
  body["mac_address"] = d.macAddress.toStdString();
  body["app"] = "pos";
  body["device_id"] = d.deviceId.toStdString();
  body["platform"] = r.platform.toStdString();
  // An unset optional fact leaves its key out instead of sending null.
  if (d.deviceName) body["device_name"] = d.deviceName->toStdString();
  body["form_factor"] = d.formFactor.toStdString();
  body["screen_sw_dp"] = d.screenSwDp;
  if (d.deviceModel) body["device_model"] = d.deviceModel->toStdString();
  if (d.deviceManufacturer) body["device_manufacturer"] = d.deviceManufacturer->toStdString();
  if (d.osVersion) body["os_version"] = d.osVersion->toStdString();
  body["app_version"] = d.appVersion.toStdString();
  return body;
}

QCoro::Task<LoginOutcome> LoginRepoImpl::login(LoginRequest request)
{
  const QString path = request.employee ? QStringLiteral("/auth/user/employee-login") : QStringLiteral("/auth/user/login");
  // Building the body is inside the try too, so a throw there also becomes a failure value.
  try {
    const HttpResult r = co_await http_.postData(bodyFor(request), path);
    if (!r.ok()) co_return LoginFailure(AuthErrorMapper::fromLoginException(r.error()));
    if (!r.data().is_object()) co_return LoginFailure(AuthError::unknownError());
    auto model = LoginModel::tryFromJson(r.data());
    if (!model) co_return LoginFailure(AuthError::unknownError());
    co_return *model;
  } catch (...) {
    co_return LoginFailure(AuthError::unknownError());
  }
}

}  // namespace vel
