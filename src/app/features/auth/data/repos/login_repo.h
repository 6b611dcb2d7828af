#pragma once
// Sign-in requests (e-mail and employee sign-in). The repository never throws:
// every outcome is a model or a LoginFailure.
#include <QtCore/QString>

#include <optional>
#include <variant>

#include "core/errors/failures.h"
#include "features/auth/data/errors/auth_error.h"
#include "core/models/login_model.h"
#include "core/env/app_info.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct EmployeeCredentials {
  QString storeCode;
  QString employeeCode;
  QString pin;
  bool operator==(const EmployeeCredentials&) const = default;
};

// The device facts every sign-in carries.
struct DeviceFacts {
  QString deviceId;
  QString macAddress;
  std::optional<QString> deviceName;
  std::optional<QString> deviceModel;
  std::optional<QString> deviceManufacturer;
  std::optional<QString> osVersion;
  QString formFactor;
  int screenSwDp = 0;
  QString appVersion;
  bool operator==(const DeviceFacts&) const = default;
};

struct LoginRequest {
  QString email;     // trimmed by the caller
  QString password;  // as typed
  std::optional<EmployeeCredentials> employee;
  DeviceFacts device;
  QString platform = QString::fromLatin1(kTillPlatform);
};

// message = the error's key, code = the name of its kind.
class LoginFailure : public Failures {
 public:
  explicit LoginFailure(AuthError e)
      : Failures(e.messageKey, authErrorKindName(e.kind), FailureKind::rejected), error(std::move(e)) {}
  AuthError error;
};

using LoginOutcome = std::variant<LoginModel, LoginFailure>;

class LoginRepo {
 public:
  virtual ~LoginRepo() = default;
  virtual QCoro::Task<LoginOutcome> login(LoginRequest request) = 0;
};

// Keeps nothing between calls but the helper it signs in through, which
// outlives it: the locator's registration makes one, and a sign-in holder
// given the helper rather than a repository makes its own.
class LoginRepoImpl final : public LoginRepo {
 public:
  explicit LoginRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<LoginOutcome> login(LoginRequest request) override;

  // The request body, keys in the order the back end expects.
  static nlohmann::ordered_json bodyFor(const LoginRequest& request);

 private:
  HttpHelper& http_;
};

}  // namespace vel
