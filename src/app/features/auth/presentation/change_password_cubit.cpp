/*
 * Runs the change-password form, both for a signed-in user and for a change forced at sign-in. A
 * submit goes through the local checks, the token lookup and the repository call, and the result
 * lands in the state as field errors or an outcome. After a forced change with a known e-mail, an
 * inner LoginCubit signs in with the new password, and its state changes finish the work in
 * onLoginState. The two modes read different token keys.
 */
#include "features/auth/presentation/change_password_cubit.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/helpers/cache_helper.h"
#include "core/utils/validators.h"

namespace vel {

namespace {
// Holds the token for a forced change; it is removed after the change succeeds or when the user
// goes back.
const QString kPendingKey = QStringLiteral("pending_password_change_token");
}

ChangePasswordCubit::ChangePasswordCubit(HttpHelper& http, CacheHelper& prefs, bool forced,
                                         std::optional<ForcedPasswordChangeArgs> args, QObject* parent)
    : ChangePasswordCubit(forced, std::move(args), std::make_shared<AuthRepoImpl>(http),
                          std::make_unique<LoginCubit>(http, prefs), &prefs, parent)
{
}

ChangePasswordCubit::ChangePasswordCubit(bool forced, std::optional<ForcedPasswordChangeArgs> args,
                                         std::shared_ptr<AuthRepo> repo, LoginRepo& loginRepo, CacheHelper* prefs,
                                         QObject* parent)
    : ChangePasswordCubit(forced, std::move(args), std::move(repo), std::make_unique<LoginCubit>(loginRepo, prefs),
                          prefs, parent)
{
}

// The other two constructors end here, so the prefill and the connection to the inner sign-in are
// set up in one place.
ChangePasswordCubit::ChangePasswordCubit(bool forced, std::optional<ForcedPasswordChangeArgs> args,
                                         std::shared_ptr<AuthRepo> repo, std::unique_ptr<LoginCubit> login,
                                         CacheHelper* prefs, QObject* parent)
    : Cubit(ChangePasswordState{}, parent),
      repo_(std::move(repo)),
      forced_(forced),
      args_(std::move(args)),
      login_(std::move(login)),
      prefs_(prefs)
{
  // Only a forced change fills in the current password from the arguments.
  if (forced_ && args_ && !args_->password.isEmpty()) currentPassword = args_->password;
  connect(login_.get(), &CubitBase::stateChanged, this, &ChangePasswordCubit::onLoginState);
}

// Sets all three field errors in one emission, so the user sees every problem at once and errors
// from an earlier attempt are cleared where they no longer apply.
bool ChangePasswordCubit::localCheck()
{
  auto s = state();
  s.currentError = currentPassword.isEmpty() ? std::optional<QString>(QStringLiteral("password is required")) : std::nullopt;
  s.newError = PasswordPolicy::isSatisfiedBy(newPassword) ? std::nullopt : std::optional<QString>(QStringLiteral("auth_pw_policy"));
  s.confirmError = newPassword == confirmation ? std::nullopt : std::optional<QString>(QStringLiteral("auth_pw_mismatch"));
  s.generalError.reset();
  emitState(s);
  return !s.currentError && !s.newError && !s.confirmError;
}

QCoro::Task<void> ChangePasswordCubit::submit()
{
  // Busy is set before the first co_await, so a second submit during the call returns here.
  if (state().busy) co_return;
  if (!localCheck()) co_return;
  const auto token =
      prefs_ ? prefs_->getDataString(forced_ ? kPendingKey : QStringLiteral("token")) : std::optional<QString>();
  // Without a token no request is sent. The same message covers a holder that was given no
  // preference store.
  if (!token || token->isEmpty()) {
    auto s = state();
    s.generalError = QStringLiteral("auth_err_session_expired");
    emitState(s);
    co_return;
  }
  auto busy = state();
  busy.busy = true;
  emitState(busy);
  QPointer<ChangePasswordCubit> self(this);
  const ChangePasswordOutcome r = co_await repo_->changePassword(currentPassword, newPassword, confirmation, *token);
  // The holder may be destroyed or closed during the call, so neither state nor members may be
  // used before this check.
  if (!self || isClosed()) co_return;

  if (const auto* error = std::get_if<AuthError>(&r)) {
    auto s = state();
    s.busy = false;
    const QString text = AuthErrorText::localized(*error);
    // Errors that concern one field are shown at that field; the rest go to the general message.
    switch (error->kind) {
      case AuthErrorKind::currentPasswordIncorrect: s.currentError = text; break;
      case AuthErrorKind::passwordPolicy: s.newError = text; break;
      case AuthErrorKind::passwordMismatch: s.confirmError = text; break;
      default: s.generalError = text; break;
    }
    emitState(s);
    co_return;
  }
  const auto& newToken = std::get<std::optional<QString>>(r);
  if (!forced_) {
    // The stored token is replaced only by a non-empty new one; otherwise the present token stays
    // in use.
    if (newToken && !newToken->isEmpty() && prefs_) co_await prefs_->putString(QStringLiteral("token"), *newToken);
    if (!self) co_return;
    auto s = state();
    s.busy = false;
    s.outcome = ChangePasswordState::Outcome::closedAfterSuccess;
    emitState(s);
    co_return;
  }
  if (prefs_) co_await prefs_->removeData(kPendingKey);
  if (!self || isClosed()) co_return;
  if (args_ && !args_->email.isEmpty()) {
    auto s = state();
    // Must be emitted before login() starts, because onLoginState ignores the inner cubit under
    // any other outcome. Busy stays true until the sign-in ends.
    s.outcome = ChangePasswordState::Outcome::signingIn;
    emitState(s);
    // The arguments carry an e-mail, so the inner cubit has to be in e-mail mode.
    login_->setEmployeeMode(false);
    login_->email = args_->email;
    // The password from the arguments is the old one by now, so the new one is used.
    login_->password = newPassword;
    co_await login_->login();
    co_return;
  }
  // With no e-mail to sign in with, the user is sent to the sign-in screen instead.
  auto s = state();
  s.busy = false;
  s.outcome = ChangePasswordState::Outcome::toLogin;
  emitState(s);
}

void ChangePasswordCubit::onLoginState()
{
  // Ignores changes of the inner cubit outside the automatic sign-in, such as those made while its
  // fields are being set up.
  if (state().outcome != ChangePasswordState::Outcome::signingIn) return;
  const auto& ls = login_->state();
  auto s = state();
  switch (ls.kind) {
    case LoginState::Kind::success:
      s.busy = false;
      s.outcome = ChangePasswordState::Outcome::signedIn;
      break;
    case LoginState::Kind::error:
      s.busy = false;
      s.outcome = ChangePasswordState::Outcome::none;
      s.generalError = AuthErrorText::localized(ls.error);
      break;
    case LoginState::Kind::passwordMustChange:
      s.busy = false;
      s.outcome = ChangePasswordState::Outcome::none;
      s.generalError = QStringLiteral("auth_err_password_change_required");
      break;
    // Intermediate states, such as a sign-in still running, change nothing here.
    default: return;
  }
  emitState(s);
}

QCoro::Task<void> ChangePasswordCubit::backToLogin()
{
  QPointer<ChangePasswordCubit> self(this);
  // The token is removed before the outcome is emitted, so whoever reacts to toLogin finds it gone
  // from the store.
  if (prefs_) co_await prefs_->removeData(kPendingKey);
  if (!self || isClosed()) co_return;
  auto s = state();
  s.outcome = ChangePasswordState::Outcome::toLogin;
  emitState(s);
}

}  // namespace vel
