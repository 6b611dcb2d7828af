#pragma once
// The sign-in repositories a view made by QML hands its state holders. QML
// gives the view its ports after the view (and its holders) exist, so each
// call goes through the helper of the ports the view holds when the call
// starts; a view without ports sends nothing, and the call fails as with no
// connection.
#include <QtCore/QPointer>

#include "features/auth/data/repos/auth_repo.h"
#include "features/auth/data/repos/branch_selection_repo.h"
#include "features/auth/data/repos/forgot_password_repo.h"
#include "features/auth/data/repos/login_repo.h"
#include "features/auth/domain/sign_in_ports.h"

namespace vel {

// Each holds a reference to the view's own pointer to its ports: the view
// owns the holders that call the repository, so the pointer is there
// whenever a call starts.
class PortsLoginRepo final : public LoginRepo {
 public:
  explicit PortsLoginRepo(const QPointer<SignInPorts>& ports) : ports_(ports) {}
  QCoro::Task<LoginOutcome> login(LoginRequest request) override;

 private:
  const QPointer<SignInPorts>& ports_;
};

class PortsAuthRepo final : public AuthRepo {
 public:
  explicit PortsAuthRepo(const QPointer<SignInPorts>& ports) : ports_(ports) {}
  QCoro::Task<ChangePasswordOutcome> changePassword(QString current, QString next, QString confirmation,
                                                    QString token) override;

 private:
  const QPointer<SignInPorts>& ports_;
};

class PortsBranchSelectionRepo final : public BranchSelectionRepo {
 public:
  explicit PortsBranchSelectionRepo(const QPointer<SignInPorts>& ports) : ports_(ports) {}
  QCoro::Task<Result<QString>> selectBranch(QString branchId) override;

 private:
  const QPointer<SignInPorts>& ports_;
};

class PortsForgotPasswordRepo final : public ForgotPasswordRepo {
 public:
  explicit PortsForgotPasswordRepo(const QPointer<SignInPorts>& ports) : ports_(ports) {}
  QCoro::Task<RequestCodeOutcome> requestCode(ResetAccount account, ResetChannel channel) override;
  QCoro::Task<ResetPasswordOutcome> resetPassword(ResetAccount account, QString password, QString confirmation,
                                                  QString code) override;

 private:
  const QPointer<SignInPorts>& ports_;
};

}  // namespace vel
