/*
 * Turns the taps and edits of the forgot-password page into calls on a ForgotPasswordCubit, and
 * the cubit's states back into the flags and texts the page shows. start() must run first: it
 * builds both cubits, and until then the edit methods return at once and the getters give empty
 * values. Input methods write into the cubit, clear the error it makes stale and end in refresh(),
 * which signals the changed properties. Answers arrive in onState(); a finished reset with an
 * e-mail hands over to the LoginCubit, whose outcome arrives in onLoginState().
 */
#include "features/auth/presentation/pin_views/forgot_password_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/state/property_changes.h"
#include "features/auth/data/errors/auth_error.h"
#include "features/auth/presentation/complete_login.h"
#include "core/routes/forced_password_change_args.h"

namespace vel {

namespace {
using ForgotPasswordModelKind = ForgotPasswordState::Kind;

QString forgotPasswordModelTextOf(const QString& key) { return I18n::instance().text(key); }
}  // namespace

ForgotPasswordModel::ForgotPasswordModel(QObject* parent)
    : QObject(parent),
      countries_([](const ResetCountryRow& r) { return r.code; },
                 {{"code", [](const ResetCountryRow& r) { return QVariant(r.code); }},
                  {"countryLabel", [](const ResetCountryRow& r) { return QVariant(r.countryLabel); }}},
                 this),
      rules_([](const ResetRuleRow& r) { return r.key; },
             {{"key", [](const ResetRuleRow& r) { return QVariant(r.key); }},
              {"text", [](const ResetRuleRow& r) { return QVariant(r.text); }},
              {"met", [](const ResetRuleRow& r) { return QVariant(r.met); }}},
             this)
{
  // The rows hold translated text, so a language change has to rebuild them as well as the plain
  // properties.
  connect(&I18n::instance(), &I18n::localeChanged, this, &ForgotPasswordModel::refresh);
  changes_ = std::make_unique<PropertyChanges>(this);
  showLists();
}

void ForgotPasswordModel::refresh()
{
  // The two lists are CONSTANT properties: QML keeps the same model objects, so their rows are
  // replaced in place here and notify() covers the rest.
  showLists();
  if (changes_) changes_->notify();
}

void ForgotPasswordModel::showLists()
{
  static const std::pair<const char*, const char*> kCountries[] = {
      {"+20", "auth.reset.countryEg"},
      {"+966", "auth.reset.countrySa"},
      {"+971", "auth.reset.countryAe"},
      {"+965", "auth.reset.countryKw"},
  };
  std::vector<ResetCountryRow> countries;
  for (const auto& [code, key] : kCountries)
    countries.push_back({QString::fromLatin1(code), forgotPasswordModelTextOf(QString::fromLatin1(key))});
  countries_.replace(std::move(countries));
  std::vector<ResetRuleRow> rules;
  // The rules are checked against the password typed so far; before start() that is the empty
  // string. The rule's key is both the row's identity and its translation key.
  for (const auto& r : ForgotPasswordCubit::passwordChecks(password()))
    rules.push_back({r.key, forgotPasswordModelTextOf(r.key), r.met});
  rules_.replace(std::move(rules));
}

ForgotPasswordModel::~ForgotPasswordModel() { stop(); }

void ForgotPasswordModel::start(const QString& account)
{
  // The old pair of cubits is disconnected and closed before it is replaced, so none of its late
  // states reach the new page.
  stop();
  cubit_ = std::make_unique<ForgotPasswordCubit>(std::make_shared<PortsForgotPasswordRepo>(ports_));
  // The preferences pointer is taken once, here, so the ports have to be set before start() for
  // the login to have it.
  login_ = std::make_unique<LoginCubit>(loginRepo_, ports_ ? &ports_->prefs() : nullptr);
  connect(cubit_.get(), &CubitBase::stateChanged, this, &ForgotPasswordModel::onState);
  connect(login_.get(), &CubitBase::stateChanged, this, &ForgotPasswordModel::onLoginState);
  codeStep_ = false;
  passwordsHidden_ = true;
  busy_ = signingIn_ = false;
  fieldError_.clear();
  inlineError_.clear();
  // The text goes in before onAccountChanged(), which takes no argument and works from the cubit's
  // own fields.
  cubit_->accountText = account;
  cubit_->onAccountChanged();
  refresh();
}

void ForgotPasswordModel::stop()
{
  // The cubits are closed but kept, so getters still read their last values. Disconnecting comes
  // first, so a state emitted while closing does not reach onState() or onLoginState(). Calling it
  // twice is expected: start() and the destructor both do.
  if (cubit_) {
    cubit_->disconnect(this);
    cubit_->closeCubit();
  }
  if (login_) {
    login_->disconnect(this);
    login_->close();
  }
}

void ForgotPasswordModel::editAccount(const QString& text)
{
  if (!cubit_) return;
  cubit_->accountText = text;
  fieldError_.clear();
  cubit_->onAccountChanged();
  refresh();
}

void ForgotPasswordModel::send()
{
  // busy() covers the sign-in after a reset too, so no second request starts during either.
  if (!cubit_ || busy()) return;
  const auto problem = cubit_->validateAccount();
  // A problem with the account goes to the field itself, while a failed request is shown through
  // inlineError_. The refresh below shows or clears both before any request starts.
  fieldError_ = problem ? forgotPasswordModelTextOf(*problem) : QString();
  inlineError_.clear();
  refresh();
  if (!problem) cubit_->requestCode();
}

QString ForgotPasswordModel::channel() const { return cubit_ ? resetChannelName(cubit_->channel()) : QString(); }

void ForgotPasswordModel::chooseChannel(const QString& name)
{
  if (!cubit_) return;
  // For a phone account "email" is refused here; for an e-mail account every other name is. An
  // unknown name on a phone account passes this test but matches nothing in the loop, so the
  // channel stays as it was.
  const bool email = name == resetChannelName(ResetChannel::email);
  // The e-mail chip only for an e-mail account, the others only for a phone.
  if (email != cubit_->accountIsEmail()) return;
  for (ResetChannel c : {ResetChannel::whatsapp, ResetChannel::sms, ResetChannel::email})
    if (resetChannelName(c) == name) cubit_->setChannel(c);
}

void ForgotPasswordModel::chooseCountry(const QString& code)
{
  if (cubit_) cubit_->setCountryCode(code);
}

void ForgotPasswordModel::editCode(const QString& text)
{
  if (!cubit_) return;
  QString digits;
  // Only ASCII digits are kept, and at most six: "12 34-5678" becomes "123456". Spaces and dashes
  // from a pasted code drop out, as do digits of other scripts.
  for (QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 6) digits.append(c);
  cubit_->code = digits;
  inlineError_.clear();
  refresh();
}

void ForgotPasswordModel::editPassword(const QString& text)
{
  if (!cubit_) return;
  cubit_->password = text;
  inlineError_.clear();
  refresh();
}

void ForgotPasswordModel::editConfirmation(const QString& text)
{
  if (!cubit_) return;
  cubit_->confirmation = text;
  inlineError_.clear();
  refresh();
}

void ForgotPasswordModel::togglePasswords()
{
  passwordsHidden_ = !passwordsHidden_;
  refresh();
}

QString ForgotPasswordModel::resendLabel() const
{
  // The label and canResend() read the same countdown, so the plain "resend" text appears when the
  // wait is over, though the button can still be disabled by busy().
  if (secondsLeft() == 0) return forgotPasswordModelTextOf(QStringLiteral("auth.reset.resend"));
  return I18n::instance().t(QStringLiteral("auth.reset.resendIn"), QVariantList{secondsLeft()});
}

void ForgotPasswordModel::resend()
{
  if (cubit_ && canResend()) cubit_->resendCode();
}

QString ForgotPasswordModel::codeSubtitle() const
{
  return I18n::instance().t(QStringLiteral("auth.reset.codeSub"), QVariantList{account().trimmed()});
}

void ForgotPasswordModel::save()
{
  if (!cubit_ || busy()) return;
  // A problem found locally ends the step without a request; the old error is cleared only once
  // the input passes.
  if (const auto problem = cubit_->validateCodeStep()) {
    inlineError_ = forgotPasswordModelTextOf(*problem);
    refresh();
    return;
  }
  inlineError_.clear();
  refresh();
  cubit_->resetPassword();
}

void ForgotPasswordModel::changeAccount()
{
  if (busy()) return;
  // Only the step changes: the cubit keeps the account, code and passwords already typed.
  codeStep_ = false;
  inlineError_.clear();
  refresh();
}

void ForgotPasswordModel::back()
{
  if (codeStep_) {
    codeStep_ = false;
    inlineError_.clear();
    refresh();
    return;
  }
  emit closeRequested();
}

QString ForgotPasswordModel::errorText(const ForgotPasswordState& s)
{
  // The detailed text needs its number. With retryAfter = 30 the wait message names 30 seconds;
  // without a value the general text for the same key is used. The wrong-code message treats
  // attemptsLeft the same way.
  if (s.message == QLatin1String("auth.reset.errorWait") && s.retryAfter)
    return I18n::instance().t(QStringLiteral("auth.reset.errorWaitSeconds"), QVariantList{*s.retryAfter});
  if (s.message == QLatin1String("auth.reset.errorCode") && s.attemptsLeft)
    return I18n::instance().t(QStringLiteral("auth.reset.errorCodeLeft"), QVariantMap{{QStringLiteral("n"), *s.attemptsLeft}});
  return forgotPasswordModelTextOf(s.message);
}

void ForgotPasswordModel::onState()
{
  const ForgotPasswordState& s = cubit_->state();
  switch (s.kind) {
    // Only the flag changes here; the refresh after the switch publishes it, together with
    // resendLabel and canResend, which depend on it or on the countdown.
    case ForgotPasswordModelKind::loading: busy_ = true; break;
    case ForgotPasswordModelKind::codeSent:
      busy_ = false;
      codeStep_ = true;
      inlineError_.clear();
      break;
    case ForgotPasswordModelKind::error:
      busy_ = false;
      inlineError_ = errorText(s);
      break;
    case ForgotPasswordModelKind::resetDone:
      busy_ = false;
      if (s.email && !s.email->isEmpty()) {
        // Set before login() so that an error state emitted during the call can clear it again. As
        // busy_ was dropped without a refresh in between, the page does not look idle between
        // reset and sign-in.
        signingIn_ = true;
        login_->setEmployeeMode(false);
        login_->email = *s.email;
        login_->password = cubit_->password;
        login_->login();
      } else {
        // Without an e-mail there is nothing to sign in with, so the page closes and the user
        // signs in by hand.
        refresh();
        emit closeRequested();
        return;
      }
      break;
    case ForgotPasswordModelKind::initial:
    // A tick changes no field here, but the refresh below still carries the new countdown to
    // secondsLeft and the resend label.
    case ForgotPasswordModelKind::tick: break;
  }
  refresh();
}

void ForgotPasswordModel::onLoginState()
{
  const LoginState& s = login_->state();
  switch (s.kind) {
    case LoginState::Kind::success:
      // signingIn_ stays set on success and on a forced password change, so the page remains busy
      // while it is being left; start() resets it.
      completeLogin(*login_, ports_.data());
      break;
    case LoginState::Kind::passwordMustChange:
      if (Navigation* nav = ports_ ? ports_->navigation() : nullptr)
        nav->goWith(QStringLiteral("/change-password?forced=true"),
                    QVariant::fromValue(ForcedPasswordChangeArgs{s.email, s.password}));
      break;
    case LoginState::Kind::error:
      // The password is already changed at this point; only the sign-in failed. Clearing the flag
      // makes the page usable again, still on the code step.
      signingIn_ = false;
      inlineError_ = AuthErrorText::localized(s.error);
      refresh();
      break;
    default: break;
  }
}

}  // namespace vel
