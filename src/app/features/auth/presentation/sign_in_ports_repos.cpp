/*
 * Runs each sign-in call on a concrete repository built for that call alone, from the ports found
 * at its start. Without ports, the error of HttpHelper::unsent() is mapped to the failure type of
 * the method's own outcome, so callers handle it like another failed request.
 */
#include "features/auth/presentation/sign_in_ports_repos.h"

#include <QCoroTask>

#include "core/errors/failures.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "features/auth/data/errors/auth_error.h"

namespace vel {

// The ports are read before the first suspension: the view may go while the
// call runs, and the call goes on through the helper it started with.

QCoro::Task<LoginOutcome> PortsLoginRepo::login(LoginRequest request)
{
  // The QPointer is null both when no ports were given and when they have been destroyed, so one
  // test covers the two cases.
  SignInPorts* ports = ports_.data();
  if (!ports) co_return LoginFailure(AuthErrorMapper::fromLoginException(HttpHelper::unsent().error()));
  // The repository lives in this coroutine's frame. Awaiting the call, rather than returning its
  // task, keeps the repository alive until the call is done.
  LoginRepoImpl repo(ports->http());
  co_return co_await repo.login(std::move(request));
}

QCoro::Task<ChangePasswordOutcome> PortsAuthRepo::changePassword(QString current, QString next, QString confirmation,
                                                                 QString token)
{
  SignInPorts* ports = ports_.data();
  if (!ports) co_return AuthErrorMapper::fromChangePasswordException(HttpHelper::unsent().error());
  AuthRepoImpl repo(ports->http());
  co_return co_await repo.changePassword(std::move(current), std::move(next), std::move(confirmation), std::move(token));
}

QCoro::Task<Result<QString>> PortsBranchSelectionRepo::selectBranch(QString branchId)
{
  SignInPorts* ports = ports_.data();
  if (!ports) co_return Result<QString>(ServerFailure::fromTransportError(HttpHelper::unsent().error()));
  // This call needs the store as well as the helper, and both are taken from the ports before
  // anything suspends.
  BranchSelectionRepoImpl repo(ports->http(), ports->prefs());
  co_return co_await repo.selectBranch(std::move(branchId));
}

QCoro::Task<RequestCodeOutcome> PortsForgotPasswordRepo::requestCode(ResetAccount account, ResetChannel channel)
{
  SignInPorts* ports = ports_.data();
  if (!ports) co_return ResetFailure::fromTransport(HttpHelper::unsent().error());
  ForgotPasswordRepoImpl repo(ports->http());
  co_return co_await repo.requestCode(std::move(account), channel);
}

QCoro::Task<ResetPasswordOutcome> PortsForgotPasswordRepo::resetPassword(ResetAccount account, QString password,
                                                                          QString confirmation, QString code)
{
  SignInPorts* ports = ports_.data();
  if (!ports) co_return ResetFailure::fromTransport(HttpHelper::unsent().error());
  // Nothing is kept from requestCode(): this is a new repository, which is why the account is
  // passed again together with the code.
  ForgotPasswordRepoImpl repo(ports->http());
  co_return co_await repo.resetPassword(std::move(account), std::move(password), std::move(confirmation),
                                        std::move(code));
}

}  // namespace vel
