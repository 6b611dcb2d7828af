/*
 * Runs a password reset in two server steps, requestCode and then resetPassword, with local
 * validators that the caller runs beforehand, since neither step calls them. Both steps build the
 * account from the typed text, emit loading, await the repository and emit one outcome. A
 * one-second timer shares secondsLeft_ with them: it blocks resendCode while above zero and is
 * copied into each emitted state.
 */
#include "features/auth/presentation/forgot_password_cubit.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>

namespace vel {

ForgotPasswordCubit::ForgotPasswordCubit(HttpHelper& http, QObject* parent)
    : ForgotPasswordCubit(std::make_shared<ForgotPasswordRepoImpl>(http), parent)
{
}

ForgotPasswordCubit::ForgotPasswordCubit(std::shared_ptr<ForgotPasswordRepo> repo, QObject* parent)
    : Cubit(ForgotPasswordState{}, parent), repo_(std::move(repo))
{
  // One tick stands for one second, which is why onTick takes off exactly 1.
  timer_.setInterval(1000);
  connect(&timer_, &ClockTimer::timeout, this, &ForgotPasswordCubit::onTick);
}

ForgotPasswordCubit::~ForgotPasswordCubit() { timer_.stop(); }

// Builds the state from scratch, so a message, attempt count or e-mail from an earlier state does
// not linger. For example, the first tick after an error carries no error text.
void ForgotPasswordCubit::emitKind(ForgotPasswordState::Kind kind, QString message, std::optional<int> attempts,
                                   std::optional<int> retry, std::optional<QString> email)
{
  ForgotPasswordState s;
  s.kind = kind;
  s.message = std::move(message);
  s.attemptsLeft = attempts;
  s.retryAfter = retry;
  s.email = std::move(email);
  s.secondsLeft = secondsLeft_;
  s.serial = ++serial_;
  emitState(std::move(s));
}

// Text with an "@" is sent as an e-mail. Otherwise separators are dropped, so "0100 123-4567"
// becomes "01001234567" and gets the chosen country code. A number starting with "+" or "00"
// already names its country and goes without one.
ResetAccount ForgotPasswordCubit::account() const
{
  const QString t = accountText.trimmed();
  ResetAccount a;
  if (t.contains(QLatin1Char('@'))) {
    a.email = t;
    return a;
  }
  QString phone;
  for (const QChar c : t)
    if ((c >= u'0' && c <= u'9') || c == u'+') phone += c;
  a.phone = phone;
  if (!phone.startsWith(QLatin1Char('+')) && !phone.startsWith(QLatin1String("00"))) a.countryCode = countryCode_;
  return a;
}

std::optional<QString> ForgotPasswordCubit::validateAccount() const
{
  const QString t = accountText.trimmed();
  if (t.isEmpty()) return QStringLiteral("auth.reset.accountRequired");
  if (t.contains(QLatin1Char('@'))) {
    static const QRegularExpression re(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!re.match(t).hasMatch()) return QStringLiteral("email is invalid");
    return std::nullopt;
  }
  // Counts digits alone, so "+20 123-456" has 8 and passes, while "+20 12345" has 7 and is
  // refused.
  int digits = 0;
  for (const QChar c : t)
    if (c >= u'0' && c <= u'9') ++digits;
  if (digits < 8) return QStringLiteral("auth.reset.phoneInvalid");
  return std::nullopt;
}

// Keeps the channel possible for what is typed: an "@" forces e-mail, and removing it falls back
// to WhatsApp. Another phone channel picked through setChannel stays. A state is emitted just when
// the channel changes, not on each keystroke.
void ForgotPasswordCubit::onAccountChanged()
{
  const ResetChannel before = channel_;
  if (accountIsEmail()) channel_ = ResetChannel::email;
  else if (channel_ == ResetChannel::email) channel_ = ResetChannel::whatsapp;
  if (channel_ != before) emitKind(ForgotPasswordState::Kind::initial);
}

void ForgotPasswordCubit::setChannel(ResetChannel channel)
{
  channel_ = channel;
  emitKind(ForgotPasswordState::Kind::initial);
}

void ForgotPasswordCubit::setCountryCode(const QString& code)
{
  countryCode_ = code;
  emitKind(ForgotPasswordState::Kind::initial);
}

// Whatever is not an ASCII letter or digit counts as a symbol, including a space or an accented
// letter. The checks come back in a fixed order, with unmet ones included, so a caller can show
// the whole list.
std::vector<PasswordRuleCheck> ForgotPasswordCubit::passwordChecks(const QString& p)
{
  bool upper = false, lower = false, digit = false, symbol = false;
  for (const QChar c : p) {
    if (c >= u'A' && c <= u'Z') upper = true;
    else if (c >= u'a' && c <= u'z') lower = true;
    else if (c >= u'0' && c <= u'9') digit = true;
    else symbol = true;
  }
  return {{QStringLiteral("auth.reset.ruleLength"), p.size() >= 10},
          {QStringLiteral("auth.reset.ruleUpper"), upper},
          {QStringLiteral("auth.reset.ruleLower"), lower},
          {QStringLiteral("auth.reset.ruleDigit"), digit},
          {QStringLiteral("auth.reset.ruleSymbol"), symbol}};
}

bool ForgotPasswordCubit::passwordOk(const QString& p)
{
  for (const auto& r : passwordChecks(p))
    if (!r.met) return false;
  return true;
}

std::optional<QString> ForgotPasswordCubit::validateCodeStep() const
{
  // The first failing check wins, so a short code hides a weak password until it is corrected.
  if (code.trimmed().size() != 6) return QStringLiteral("auth.reset.codeRequired");
  if (!passwordOk(password)) return QStringLiteral("auth.reset.errorPolicy");
  if (confirmation != password) return QStringLiteral("Passwords do not match");
  return std::nullopt;
}

void ForgotPasswordCubit::startCountdown(int seconds)
{
  // Stopping first restarts the second from now. Zero or a negative wait leaves the timer off, and
  // a resend is allowed at once.
  timer_.stop();
  secondsLeft_ = qMax(0, seconds);
  if (secondsLeft_ > 0) timer_.start();
}

void ForgotPasswordCubit::onTick()
{
  secondsLeft_ = qMax(0, secondsLeft_ - 1);
  if (secondsLeft_ == 0) timer_.stop();
  if (!isClosed()) emitKind(ForgotPasswordState::Kind::tick);
}

QCoro::Task<void> ForgotPasswordCubit::requestCode()
{
  QPointer<ForgotPasswordCubit> self(this);
  emitKind(ForgotPasswordState::Kind::loading);
  // The screen may close during the call, so `self` is checked before any member is touched again.
  const RequestCodeOutcome r = co_await repo_->requestCode(account(), channel_);
  if (!self || isClosed()) co_return;
  if (const auto* wait = std::get_if<std::optional<int>>(&r)) {
    // Started before the emission, so that the codeSent state already carries the full wait: 60
    // seconds when the server names none.
    startCountdown(wait->value_or(kDefaultResendSeconds));
    emitKind(ForgotPasswordState::Kind::codeSent);
    co_return;
  }
  const auto& f = std::get<ResetFailure>(r);
  // A refusal that names a wait restarts the count-down; one without it leaves a running
  // count-down alone.
  if (f.retryAfter) startCountdown(*f.retryAfter);
  emitKind(ForgotPasswordState::Kind::error, f.message, {}, f.retryAfter);
}

QCoro::Task<void> ForgotPasswordCubit::resendCode()
{
  if (secondsLeft_ > 0) co_return;
  co_await requestCode();
}

QCoro::Task<void> ForgotPasswordCubit::resetPassword()
{
  QPointer<ForgotPasswordCubit> self(this);
  emitKind(ForgotPasswordState::Kind::loading);
  const ResetPasswordOutcome r = co_await repo_->resetPassword(account(), password, confirmation, code.trimmed());
  if (!self || isClosed()) co_return;
  // Success is the variant's optional e-mail, which may itself be empty; holding that alternative
  // is what marks success, not having a value.
  if (const auto* email = std::get_if<std::optional<QString>>(&r)) {
    emitKind(ForgotPasswordState::Kind::resetDone, {}, {}, {}, *email);
    co_return;
  }
  const auto& f = std::get<ResetFailure>(r);
  emitKind(ForgotPasswordState::Kind::error, f.message, f.attemptsLeft, f.retryAfter);
}

void ForgotPasswordCubit::closeCubit()
{
  timer_.stop();
  close();
}

}  // namespace vel
