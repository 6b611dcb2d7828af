#pragma once
// The sign-in state holder: the typed credentials, the mode, one attempt at a
// time, everything a success writes, and the refusals remembered for a while
// so that pressing the button again shows the same message without a request.
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/state/cubit.h"
#include "features/auth/data/errors/auth_error.h"
#include "core/models/login_model.h"
#include "features/auth/data/repos/login_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct LoginState {
  enum class Kind { initial, loading, success, error, passwordMustChange };
  Kind kind = Kind::initial;
  AuthError error;           // error
  QString email, password;  // passwordMustChange: trimmed e-mail, password as typed
  // Every emission is a new state, also when it repeats the last one.
  quint64 serial = 0;
  bool operator==(const LoginState&) const = default;
};

class LoginCubit : public Cubit<LoginState> {
  Q_OBJECT

 public:
  using DeviceFactsSource = std::function<QCoro::Task<std::optional<DeviceFacts>>()>;

  // Signs in through a repository of its own over `http`, which outlives it,
  // and remembers the sign-in (the mode, the store code, the signed-in user)
  // in `prefs`. The version it sends is `appInfo`'s: the built-in package
  // information, as the till's, unless a test gives its own.
  LoginCubit(HttpHelper& http, CacheHelper& prefs, QObject* parent = nullptr);
  LoginCubit(HttpHelper& http, CacheHelper& prefs, AppInfo appInfo, QObject* parent = nullptr);
  // Signs in through `repo`, which outlives it. Without a store (none, or
  // one gone) it reads and writes no preference and collects no device
  // facts, so a sign-in fails.
  explicit LoginCubit(LoginRepo& repo, CacheHelper* prefs = nullptr, QObject* parent = nullptr);
  LoginCubit(LoginRepo& repo, CacheHelper* prefs, AppInfo appInfo, QObject* parent = nullptr);

  CacheHelper* prefs() const { return prefs_; }
  // A view made by QML is given the store after it made this holder: the
  // remembered mode and store code are read again from the new store.
  void setPrefs(CacheHelper* prefs);

  QString email, password, storeCode, employeeCode, pin;
  bool isEmployeeMode() const { return employeeMode_; }
  bool phoneCodeSignIn() const { return phoneCodeSignIn_; }
  const std::optional<LoginModel>& model() const { return model_; }

  // Writes "login_mode_v1" and emits the initial state.
  void setEmployeeMode(bool employee);

  QCoro::Task<void> login();
  QCoro::Task<void> completePhoneLogin(LoginModel model);
  // The device fields of a sign-in by phone code: read from the device and
  // the device id in `prefs`, with the version of `appInfo` (this cubit's
  // store and version, for the first; an empty object without a store).
  QCoro::Task<nlohmann::ordered_json> phoneLoginDeviceBody() const;
  static QCoro::Task<nlohmann::ordered_json> phoneLoginDeviceBody(CacheHelper& prefs, AppInfo appInfo);

  // The key that identifies the typed credentials, in memory only.
  QString attemptKey() const;

  // Replaces how the device facts are collected; nothing as the result means
  // one was missing.
  void setDeviceFactsSource(DeviceFactsSource source) { deviceFacts_ = std::move(source); }
  static QCoro::Task<std::optional<DeviceFacts>> collectDeviceFacts(CacheHelper& prefs, AppInfo appInfo);

 private:
  // The last store code and the sign-in mode, from the preferences.
  void loadRemembered();
  // An employee sign-in's PIN, which the back end accepted with the rest.
  struct AcceptedPin {
    QString deviceId;
    QString pin;
  };
  QCoro::Task<void> succeed(LoginModel model, std::optional<AcceptedPin> accepted);
  // Keeps the offline check of an accepted PIN for the user just cached.
  static void keepOfflinePin(CacheHelper& prefs, const AcceptedPin& accepted);
  // Everything a success writes.
  void remember(CacheHelper& prefs, const LoginModel& model) const;
  QCoro::Task<void> handleFailure(AuthError error);
  void emitKind(LoginState::Kind kind, AuthError error = {}, QString e = {}, QString p = {});

  std::unique_ptr<LoginRepo> ownRepo_;
  LoginRepo* repo_ = nullptr;
  QPointer<CacheHelper> prefs_;
  bool employeeMode_ = true;
  bool phoneCodeSignIn_ = false;
  std::optional<LoginModel> model_;
  QString currentKey_;
  QString refusedKey_;
  std::optional<QDateTime> refusedUntil_;
  AuthError refusedError_;
  DeviceFactsSource deviceFacts_;
  AppInfo appInfo_;
  quint64 serial_ = 0;
};

}  // namespace vel
