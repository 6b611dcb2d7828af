#pragma once
// "Forgot password": request a 6-digit code, then reset with it; the resend
// count-down runs on the till's clock.
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/cubit.h"
#include "core/time/clock.h"
#include "features/auth/data/repos/forgot_password_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct ForgotPasswordState {
  enum class Kind { initial, loading, codeSent, tick, error, resetDone };
  Kind kind = Kind::initial;
  QString message;  // error: a translation key
  std::optional<int> attemptsLeft;
  std::optional<int> retryAfter;
  std::optional<QString> email;  // resetDone
  int secondsLeft = 0;
  quint64 serial = 0;  // every emission is a new state
  bool operator==(const ForgotPasswordState&) const = default;
};

struct PasswordRuleCheck {
  QString key;
  bool met = false;
  bool operator==(const PasswordRuleCheck&) const = default;
};

class ForgotPasswordCubit : public Cubit<ForgotPasswordState> {
  Q_OBJECT

 public:
  static constexpr int kDefaultResendSeconds = 60;

  // Resets through a repository of its own over `http`, which outlives it.
  explicit ForgotPasswordCubit(HttpHelper& http, QObject* parent = nullptr);
  explicit ForgotPasswordCubit(std::shared_ptr<ForgotPasswordRepo> repo, QObject* parent = nullptr);
  ~ForgotPasswordCubit() override;

  QString accountText, code, password, confirmation;
  ResetChannel channel() const { return channel_; }
  QString countryCode() const { return countryCode_; }
  int secondsLeft() const { return secondsLeft_; }

  ResetAccount account() const;
  bool accountIsEmail() const { return accountText.contains(QLatin1Char('@')); }
  std::optional<QString> validateAccount() const;
  void onAccountChanged();
  void setChannel(ResetChannel channel);
  void setCountryCode(const QString& code);

  static std::vector<PasswordRuleCheck> passwordChecks(const QString& password);
  static bool passwordOk(const QString& password);
  // The code-step check: "auth.reset.codeRequired", "auth.reset.errorPolicy",
  // "Passwords do not match", or none.
  std::optional<QString> validateCodeStep() const;

  QCoro::Task<void> requestCode();
  QCoro::Task<void> resendCode();
  QCoro::Task<void> resetPassword();

  void closeCubit();

 private:
  void startCountdown(int seconds);
  void onTick();
  void emitKind(ForgotPasswordState::Kind kind, QString message = {}, std::optional<int> attempts = {},
                std::optional<int> retry = {}, std::optional<QString> email = {});

  std::shared_ptr<ForgotPasswordRepo> repo_;
  ResetChannel channel_ = ResetChannel::whatsapp;
  QString countryCode_ = QStringLiteral("+20");
  int secondsLeft_ = 0;
  ClockTimer timer_;
  quint64 serial_ = 0;
};

}  // namespace vel
