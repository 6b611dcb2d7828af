/*
 * Holds the typed credentials and carries a sign-in from the button to the stored session. login()
 * checks for a remembered refusal, collects the device facts, calls the repository and passes the
 * outcome to succeed() or handleFailure(). A phone-code sign-in enters at completePhoneLogin() and
 * shares succeed(), so both paths write the same preferences. After a suspension the holder may be
 * gone, so login() checks its guarded pointer before going on.
 */
#include "features/auth/presentation/login_cubit.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QPointer>

#include "core/env/app_info.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/env/device_identity.h"
#include "core/time/clock.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "core/observability/report_caught.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {
const QString kModeKey = QStringLiteral("login_mode_v1");

// Blank text becomes no value, while other text is kept untrimmed.
std::optional<QString> loginCubitPresent(const QString& v)
{
  return v.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(v);
}

// Starts a task and lets it run to its end on its own.
}  // namespace

LoginCubit::LoginCubit(HttpHelper& http, CacheHelper& prefs, QObject* parent)
    : LoginCubit(http, prefs, AppInfo{}, parent)
{
}

// ownRepo_ is declared before repo_ and so is built first; with the members swapped, repo_ would
// take its pointer from an owner not yet constructed.
LoginCubit::LoginCubit(HttpHelper& http, CacheHelper& prefs, AppInfo appInfo, QObject* parent)
    : Cubit(LoginState{}, parent),
      ownRepo_(std::make_unique<LoginRepoImpl>(http)),
      repo_(ownRepo_.get()),
      prefs_(&prefs),
      appInfo_(std::move(appInfo))
{
  loadRemembered();
}

LoginCubit::LoginCubit(LoginRepo& repo, CacheHelper* prefs, QObject* parent) : LoginCubit(repo, prefs, AppInfo{}, parent)
{
}

LoginCubit::LoginCubit(LoginRepo& repo, CacheHelper* prefs, AppInfo appInfo, QObject* parent)
    : Cubit(LoginState{}, parent), repo_(&repo), prefs_(prefs), appInfo_(std::move(appInfo))
{
  loadRemembered();
}

// Setting the same store again returns early, so a store code typed in the meantime is not
// overwritten by the remembered one.
void LoginCubit::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  loadRemembered();
}

void LoginCubit::loadRemembered()
{
  if (!prefs_) return;
  storeCode = prefs_->getDataString(QStringLiteral("last_store_code_v1")).value_or(QString());
  // A missing key differs from "email" too, so a till with nothing remembered starts in employee
  // mode.
  employeeMode_ = prefs_->getDataString(kModeKey) != QStringLiteral("email");
}

void LoginCubit::setEmployeeMode(bool employee)
{
  employeeMode_ = employee;
  if (prefs_) prefs_->putString(kModeKey, employee ? QStringLiteral("employee") : QStringLiteral("email"));
  emitKind(LoginState::Kind::initial);
}

void LoginCubit::emitKind(LoginState::Kind kind, AuthError error, QString e, QString p)
{
  LoginState s;
  s.kind = kind;
  s.error = std::move(error);
  s.email = std::move(e);
  s.password = std::move(p);
  s.serial = ++serial_;
  emitState(std::move(s));
}

// The zero character keeps neighbouring fields apart: code "12" with PIN "3" and code "1" with PIN
// "23" give different keys. Store code and e-mail are normalised for case, so retyping them in
// another case still matches a remembered refusal. The password and PIN count exactly as typed.
QString LoginCubit::attemptKey() const
{
  const QChar sep(u'\0');
  if (employeeMode_)
    return QStringLiteral("emp") + sep + storeCode.trimmed().toUpper() + sep + employeeCode.trimmed() + sep + pin;
  return email.trimmed().toLower() + sep + password;
}

// Starts the reads first and awaits them afterwards. The device id, MAC value and app version are
// required, and an empty one yields no facts at all; blank names, models and OS versions are
// merely left out.
QCoro::Task<std::optional<DeviceFacts>> LoginCubit::collectDeviceFacts(CacheHelper& prefs, AppInfo appInfo)
{
  DeviceFacts d;
  d.formFactor = DeviceIdentity::formFactor();
  d.screenSwDp = DeviceIdentity::shortestSideDp();
  // Both asked before the first suspension, while `prefs` surely lives.
  auto id = DeviceIdentity::id(prefs);
  auto mac = DeviceIdentity::pseudoMac(prefs);
  auto model = DeviceIdentity::model();
  auto bare = DeviceIdentity::modelOnly();
  auto maker = DeviceIdentity::manufacturer();
  auto os = DeviceIdentity::osVersion();
  auto version = appInfo.versionWithBuild();
  d.deviceId = co_await id;
  d.macAddress = co_await mac;
  d.deviceName = loginCubitPresent(co_await model);
  d.deviceModel = loginCubitPresent(co_await bare);
  d.deviceManufacturer = loginCubitPresent(co_await maker);
  d.osVersion = loginCubitPresent(co_await os);
  d.appVersion = co_await version;
  if (d.deviceId.isEmpty() || d.macAddress.isEmpty() || d.appVersion.isEmpty()) co_return std::nullopt;
  co_return d;
}

QCoro::Task<void> LoginCubit::login()
{
  // The loading state is the lock: a second press during a running attempt does nothing.
  if (state().kind == LoginState::Kind::loading) co_return;
  const QString key = attemptKey();
  // Identical credentials inside the refusal period get the stored error back without a request.
  // Changing any part of the key lets the attempt through, and an expired refusal is forgotten
  // here.
  if (key == refusedKey_ && refusedUntil_) {
    if (Clock::now() < *refusedUntil_) {
      emitKind(LoginState::Kind::error, refusedError_);
      co_return;
    }
    refusedKey_.clear();
    refusedUntil_.reset();
  }
  // Kept for handleFailure(), because the fields may be edited while the request runs and the
  // refusal belongs to what was sent.
  currentKey_ = key;
  emitKind(LoginState::Kind::loading);
  // The screen may go, and take this holder with it, while a call runs.
  QPointer<LoginCubit> self(this);

  std::optional<DeviceFacts> facts;
  // A failing source counts the same as missing facts: the attempt ends in the unknown error below
  // instead of leaving the state at loading, which would block further attempts.
  try {
    // Two statements: g++ 12 mishandles co_await inside a conditional operator.
    if (deviceFacts_) facts = co_await deviceFacts_();
    else if (prefs_) facts = co_await collectDeviceFacts(*prefs_, appInfo_);
  } catch (...) {
    facts.reset();
  }
  if (!self || isClosed()) co_return;
  if (!facts) {
    emitKind(LoginState::Kind::error, AuthError::unknownError());
    co_return;
  }

  LoginRequest request;
  request.email = email.trimmed();
  request.password = password;
  if (employeeMode_) request.employee = EmployeeCredentials{storeCode.trimmed(), employeeCode.trimmed(), pin};
  request.device = *facts;
  // The PIN as sent: the back end accepting it is what the offline check
  // may later stand in for.
  std::optional<AcceptedPin> accepted;
  // Copied before the call, so a PIN edited during the request is not the one saved for offline
  // use.
  if (employeeMode_) accepted = AcceptedPin{facts->deviceId, pin};
  LoginOutcome outcome = co_await repo_->login(std::move(request));
  if (!self || isClosed()) co_return;
  if (auto* m = std::get_if<LoginModel>(&outcome)) co_await succeed(std::move(*m), std::move(accepted));
  else co_await handleFailure(std::get<LoginFailure>(outcome).error);
}

// The common end of both sign-in paths. The model is set and the preferences are written before
// success is emitted, so a listener that reacts at once, such as one calling completeLogin(),
// finds them ready. A phone-code sign-in passes no accepted PIN and leaves no offline record.
QCoro::Task<void> LoginCubit::succeed(LoginModel model, std::optional<AcceptedPin> accepted)
{
  model_ = model;
  refusedKey_.clear();
  refusedUntil_.reset();
  if (prefs_) {
    remember(*prefs_, model);
    // A PIN the back end still wants replaced is a temporary one: the PIN
    // screen keeps the offline record once the new PIN is set.
    if (accepted && !model.posPinMustChange) keepOfflinePin(*prefs_, *accepted);
  }

  // The push token is registered by the sign-in's hand-over to the main
  // screen, which every sign-in path goes through.
  emitKind(LoginState::Kind::success);
  co_return;
}

// Has to run after remember(), which caches the user whose id is read here; earlier, the id would
// be that of whoever was cached before.
void LoginCubit::keepOfflinePin(CacheHelper& prefs, const AcceptedPin& accepted)
{
  // The same user id the PIN screen checks an offline PIN against: the one
  // just cached.
  if (accepted.deviceId.isEmpty()) return;
  OfflinePinVerifier::saveInBackground(prefs, accepted.deviceId, accepted.pin, CachingData::cachedUserId(prefs));
}

void LoginCubit::remember(CacheHelper& prefs, const LoginModel& model) const
{
  prefs.putString(kModeKey, employeeMode_ ? QStringLiteral("employee") : QStringLiteral("email"));
  CachingData::cacheUserDataInfo(prefs, model);

  const User user = model.user.value_or(User{});
  const auto store = user.store;
  // The server's own store code replaces the remembered one; without it the previous code stays
  // for the next sign-in.
  if (store && store->posCode && !store->posCode->isEmpty())
    prefs.putString(QStringLiteral("last_store_code_v1"), *store->posCode);
  if (model.accessToken) prefs.putString(QStringLiteral("token"), *model.accessToken);
  // A completed sign-in ends any forced password change, so its pending token must not stay
  // behind.
  prefs.removeData(QStringLiteral("pending_password_change_token"));
  // Removed when absent, so that the previous user's store does not carry over to this session.
  if (user.storeId) prefs.putString(QStringLiteral("storeId"), *user.storeId);
  else prefs.removeData(QStringLiteral("storeId"));
  prefs.putBool(QStringLiteral("is_onboarding_completed"), user.isOnboardingCompleted);
  // An absent branch removes the key rather than storing the text of nothing,
  // so the branch check after sign-in still asks for a choice.
  if (user.branchId && !user.branchId->trimmed().isEmpty()) prefs.putString(QStringLiteral("branchId"), *user.branchId);
  else prefs.removeData(QStringLiteral("branchId"));
  if (model.branches) {
    prefs.putString(QStringLiteral("branches"), model.branchesJson());
    // With a single branch there is nothing to choose, so its id replaces the one written above. A
    // text id is used as it is and a number as its JSON text: 7 is stored as "7". An entry without
    // an id changes nothing.
    if (model.branches->size() == 1) {
      const Json& only = model.branches->front();
      const auto it = only.is_object() ? only.find("id") : only.end();
      if (it != only.end() && !it->is_null()) {
        const QString id = it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString::fromStdString(it->dump());
        if (!id.isEmpty()) prefs.putString(QStringLiteral("branchId"), id);
      }
    }
  }
  // A right is held by its exact name only: "manage_availability_view" must
  // not grant "manage_availability".
  const bool manage = user.permissionNames.contains(QStringLiteral("manage_availability"));
  // Managing availability includes the busy toggle, while the toggle right alone does not grant
  // managing.
  const bool busy = manage || user.permissionNames.contains(QStringLiteral("branch_busy_toggle"));
  prefs.putBool(QStringLiteral("can_manage_availability"), manage);
  prefs.putBool(QStringLiteral("can_branch_busy_toggle"), busy);
}

// Sorts a refusal three ways: a forced password change that has a token gets its own state, a 403
// or 423 is remembered against the sent credentials, and the rest is simply shown. A forced change
// without a token ends as a plain error.
QCoro::Task<void> LoginCubit::handleFailure(AuthError error)
{
  if (error.kind == AuthErrorKind::passwordMustChange && error.pendingToken && !error.pendingToken->isEmpty()) {
    QPointer<LoginCubit> self(this);
    // Awaited before the state goes out, because the page that opens next looks for the token in
    // the store.
    if (prefs_) co_await prefs_->putString(QStringLiteral("pending_password_change_token"), *error.pendingToken);
    if (!self) co_return;
    emitKind(LoginState::Kind::passwordMustChange, {}, email.trimmed(), password);
    co_return;
  }
  // A device conflict is not remembered, so the same credentials can be sent again straight away.
  if (!currentKey_.isEmpty() && error.status && (*error.status == 403 || *error.status == 423) &&
      error.kind != AuthErrorKind::passwordMustChange && error.kind != AuthErrorKind::deviceConflict) {
    refusedKey_ = currentKey_;
    refusedError_ = error;
    bool ok = false;
    const qint64 minutes = error.args.value(QStringLiteral("minutes")).toLongLong(&ok);
    // Bounded so that an absurd value from the wire cannot overflow the date.
    refusedUntil_ = ok && minutes > 0 ? Clock::now().addSecs(qMin<qint64>(minutes, 7 * 24 * 60) * 60)
                                      : Clock::now().addSecs(30);
  }
  emitKind(LoginState::Kind::error, std::move(error));
}

// The mark is set before success is emitted, since the hand-over reads it to choose the screen.
// The PIN is cleared because this sign-in did not use one.
QCoro::Task<void> LoginCubit::completePhoneLogin(LoginModel model)
{
  phoneCodeSignIn_ = true;
  pin.clear();
  co_await succeed(std::move(model), std::nullopt);
}

QCoro::Task<Json> LoginCubit::phoneLoginDeviceBody() const
{
  if (!prefs_) co_return Json::object();
  co_return co_await phoneLoginDeviceBody(*prefs_, appInfo_);
}

// Unlike collectDeviceFacts(), this does not refuse on an empty value: the required fields go out
// as read, and the optional ones are left out when blank.
QCoro::Task<Json> LoginCubit::phoneLoginDeviceBody(CacheHelper& prefs, AppInfo appInfo)
{
  Json b = Json::object();
  try {
    b["app"] = "pos";
    b["platform"] = kTillPlatform;
    // Both asked before the first suspension, while `prefs` surely lives.
    auto id = DeviceIdentity::id(prefs);
    auto mac = DeviceIdentity::pseudoMac(prefs);
    b["device_id"] = (co_await id).toStdString();
    b["mac_address"] = (co_await mac).toStdString();
    b["form_factor"] = DeviceIdentity::formFactor().toStdString();
    b["screen_sw_dp"] = DeviceIdentity::shortestSideDp();
    if (auto v = loginCubitPresent(co_await DeviceIdentity::model())) b["device_name"] = v->toStdString();
    // The same value goes out under two names, as does the manufacturer below.
    if (auto v = loginCubitPresent(co_await DeviceIdentity::modelOnly())) {
      b["model"] = v->toStdString();
      b["device_model"] = v->toStdString();
    }
    if (auto v = loginCubitPresent(co_await DeviceIdentity::manufacturer())) {
      b["manufacturer"] = v->toStdString();
      b["device_manufacturer"] = v->toStdString();
    }
    if (auto v = loginCubitPresent(co_await DeviceIdentity::osVersion())) b["os_version"] = v->toStdString();
    b["app_version"] = (co_await appInfo.versionWithBuild()).toStdString();
  } catch (...) {
    // The object lives outside the try block, so fields read before the failure are still returned
    // and the sign-in can go on with a partial body.
    reportCaught(u"reading the device details for sign-in");
  }
  co_return b;
}

}  // namespace vel
