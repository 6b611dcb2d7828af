#pragma once
// The change-password page's logic: local checks, the change call, each
// server error under the field it concerns, and in forced mode the sign-in
// with the new password.
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/state/cubit.h"
#include "features/auth/data/repos/auth_repo.h"
#include "core/routes/forced_password_change_args.h"
#include "features/auth/presentation/login_cubit.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct ChangePasswordState {
  enum class Outcome {
    none,
    closedAfterSuccess,  // normal mode: "Password changed successfully", page closed
    signingIn,           // forced mode: "auth_pw_changed_signing_in", sign-in running
    signedIn,            // forced mode: hand over to completeLogin
    toLogin,             // go to "/LoginScreen"
  };
  bool busy = false;
  std::optional<QString> currentError, newError, confirmError, generalError;
  Outcome outcome = Outcome::none;
  bool operator==(const ChangePasswordState&) const = default;
};

class ChangePasswordCubit : public Cubit<ChangePasswordState> {
  Q_OBJECT

 public:
  // Changes the password and signs in through repositories of its own over
  // `http`, which outlives it; the token and the pending token are in
  // `prefs`, where the sign-in is remembered too.
  ChangePasswordCubit(HttpHelper& http, CacheHelper& prefs, bool forced, std::optional<ForcedPasswordChangeArgs> args,
                      QObject* parent = nullptr);
  // Through `repo`, and signs in through `loginRepo`, which outlives it.
  // Without a store (none, or one gone) there is no token to change with,
  // and nothing is written.
  ChangePasswordCubit(bool forced, std::optional<ForcedPasswordChangeArgs> args, std::shared_ptr<AuthRepo> repo,
                      LoginRepo& loginRepo, CacheHelper* prefs, QObject* parent = nullptr);

  QString currentPassword, newPassword, confirmation;
  bool forced() const { return forced_; }
  LoginCubit& loginCubit() { return *login_; }

  // All three field errors at once; true when none.
  bool localCheck();
  QCoro::Task<void> submit();
  QCoro::Task<void> backToLogin();

 private:
  ChangePasswordCubit(bool forced, std::optional<ForcedPasswordChangeArgs> args, std::shared_ptr<AuthRepo> repo,
                      std::unique_ptr<LoginCubit> login, CacheHelper* prefs, QObject* parent);
  void onLoginState();
  std::shared_ptr<AuthRepo> repo_;
  bool forced_;
  std::optional<ForcedPasswordChangeArgs> args_;
  std::unique_ptr<LoginCubit> login_;
  QPointer<CacheHelper> prefs_;
};

}  // namespace vel
