/*
 * Rates password strength for a meter and adapts a change-password cubit to QML properties. The
 * cubit holds the typed texts and is created once the component is complete; setters write into
 * it, and its state changes return through onState, which refreshes the properties and then acts
 * on a new outcome with a notice, navigation or the completed sign-in. Detaching ends those
 * reactions for good.
 */
#include "features/auth/presentation/pin_views/change_password_model.h"

#include <QCoroTask>
#include <QtQml/QJSValue>

#include "core/errors/error_texts.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "core/state/property_changes.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/presentation/complete_login.h"
#include "features/auth/presentation/forgot_password_cubit.h"

namespace vel {

PasswordStrength passwordStrength(const QString& p)
{
  if (p.size() < 8) return PasswordStrength::weak;
  // The full policy is tested before any points are counted, so the points only separate fair from
  // weak.
  if (ForgotPasswordCubit::passwordOk(p)) return PasswordStrength::strong;
  static const QString kSymbols = QStringLiteral("!@#$%^&*(),.?\":{}|<>");
  bool upper = false, lower = false, digit = false, symbol = false;
  for (QChar c : p) {
    // Only ASCII letters and digits score; an accented or Arabic letter adds to the length but
    // earns no point of its own.
    if (c >= u'A' && c <= u'Z') upper = true;
    else if (c >= u'a' && c <= u'z') lower = true;
    else if (c >= u'0' && c <= u'9') digit = true;
    if (kSymbols.contains(c)) symbol = true;
  }
  // For passwords that miss the policy, "abcdefgh" gets 1 point (lower case) and is weak, while
  // "abcdefghij" gets 2 (length and lower case) and is fair.
  const int points = int(p.size() >= 10) + int(upper) + int(lower) + int(digit) + int(symbol);
  return points >= 2 ? PasswordStrength::fair : PasswordStrength::weak;
}

QString PasswordStrengthRules::level(const QString& password) const
{
  switch (passwordStrength(password)) {
    case PasswordStrength::weak: return QStringLiteral("weak");
    case PasswordStrength::fair: return QStringLiteral("fair");
    case PasswordStrength::strong: return QStringLiteral("strong");
  }
  return QStringLiteral("weak");
}

double PasswordStrengthRules::fill(const QString& password) const
{
  switch (passwordStrength(password)) {
    case PasswordStrength::weak: return 0.33;
    case PasswordStrength::fair: return 0.66;
    case PasswordStrength::strong: return 1.0;
  }
  return 0.33;
}

ChangePasswordModel::ChangePasswordModel(QObject* parent) : QObject(parent)
{
  // Error texts are translated when read, so a language change has to announce them again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &ChangePasswordModel::refresh);
  changes_ = std::make_unique<PropertyChanges>(this);
}

void ChangePasswordModel::refresh()
{
  // The constructor connects the locale signal before it creates changes_, hence the check.
  if (changes_) changes_->notify();
}

ChangePasswordModel::~ChangePasswordModel() { detach(); }

void ChangePasswordModel::componentComplete()
{
  // QML calls this after the initial property values are assigned, so forced and forcedArgs are
  // known here. Before it, their setters only store the value.
  completed_ = true;
  create();
}

void ChangePasswordModel::create()
{
  // Only the sign-in's hand-over counts; any other value is ignored.
  std::optional<ForcedPasswordChangeArgs> args;
  QVariant v = args_;
  // A value coming from JavaScript can arrive wrapped in a QJSValue; it is unwrapped first, as the
  // exact type test below would otherwise reject it.
  if (v.userType() == qMetaTypeId<QJSValue>()) v = v.value<QJSValue>().toVariant();
  if (v.metaType() == QMetaType::fromType<ForcedPasswordChangeArgs>()) args = v.value<ForcedPasswordChangeArgs>();
  // The store is the ports' when the page is built.
  cubit_ = std::make_unique<ChangePasswordCubit>(forced_, args, std::make_shared<PortsAuthRepo>(ports_), loginRepo_,
                                                 ports_ ? &ports_->prefs() : nullptr);
  connect(cubit_.get(), &CubitBase::stateChanged, this, &ChangePasswordModel::onState);
  refresh();
}

void ChangePasswordModel::setForced(bool v)
{
  // Setting the same value must not rebuild the cubit, because the typed passwords live in it and
  // would go with the old one.
  if (forced_ == v) return;
  forced_ = v;
  // The mode is fixed when the page is built.
  if (completed_) create();
  refresh();
}

void ChangePasswordModel::setForcedArgs(const QVariant& v)
{
  args_ = v;
  if (completed_) create();
  refresh();
}

void ChangePasswordModel::setCurrentPassword(const QString& v)
{
  // Text set before the cubit exists is dropped. The equality test also stops a two-way binding
  // from echoing the same text back.
  if (!cubit_ || cubit_->currentPassword == v) return;
  cubit_->currentPassword = v;
  refresh();
}

void ChangePasswordModel::setNewPassword(const QString& v)
{
  if (!cubit_ || cubit_->newPassword == v) return;
  cubit_->newPassword = v;
  // Typing clears the field's error until the next check.
  newErrorHidden_ = true;
  refresh();
}

void ChangePasswordModel::setConfirmation(const QString& v)
{
  if (!cubit_ || cubit_->confirmation == v) return;
  cubit_->confirmation = v;
  confirmErrorHidden_ = true;
  refresh();
}

namespace {
QString shown(const std::optional<QString>& e) { return e ? ErrorTexts::text(*e) : QString(); }
}  // namespace

QString ChangePasswordModel::currentError() const { return cubit_ ? shown(cubit_->state().currentError) : QString(); }
QString ChangePasswordModel::newError() const
{
  // The flag hides the error from the view only; the cubit's state still carries it.
  return cubit_ && !newErrorHidden_ ? shown(cubit_->state().newError) : QString();
}
QString ChangePasswordModel::confirmError() const
{
  return cubit_ && !confirmErrorHidden_ ? shown(cubit_->state().confirmError) : QString();
}

QString ChangePasswordModel::generalError() const
{
  if (!cubit_ || !cubit_->state().generalError) return {};
  return AppNotice::messageForText(ErrorTexts::text(*cubit_->state().generalError));
}

void ChangePasswordModel::submit()
{
  if (cubit_ && !busy()) cubit_->submit();
}

void ChangePasswordModel::backToLogin()
{
  if (!cubit_ || busy()) return;
  // Set before the call, so that onState already sees it if the outcome arrives during the call.
  backRequested_ = true;
  cubit_->backToLogin();
}

void ChangePasswordModel::detach()
{
  // Runs from QML and again from the destructor. The cubit is disconnected before it is closed, so
  // nothing emitted while closing reaches onState.
  attached_ = false;
  if (cubit_) {
    cubit_->disconnect(this);
    cubit_->loginCubit().close();
    cubit_->close();
  }
}

void ChangePasswordModel::onState()
{
  using Outcome = ChangePasswordState::Outcome;
  const Outcome outcome = cubit_->state().outcome;
  // An outcome is acted on only when it differs from the last one, so further states carrying
  // signedIn do not complete the login twice.
  const bool fresh = outcome != lastOutcome_;
  // Every state from the cubit lifts the hiding done by typing, so the errors it carries show
  // again.
  newErrorHidden_ = confirmErrorHidden_ = false;
  lastOutcome_ = outcome;
  refresh();
  if (!fresh || !attached_) return;
  auto tr = [](const char* key) { return I18n::instance().text(QString::fromLatin1(key)); };
  switch (outcome) {
    case Outcome::closedAfterSuccess:
      AppNotice::success(noticeContext_, tr("Password changed successfully"));
      if (Navigation* nav = ports_ ? ports_->navigation() : nullptr) nav->pop();
      break;
    case Outcome::signingIn: AppNotice::info(noticeContext_, tr("auth_pw_changed_signing_in")); break;
    case Outcome::signedIn: completeLogin(cubit_->loginCubit(), ports_.data()); break;
    case Outcome::toLogin:
      // This outcome also follows the user's own request to go back, where no password success may
      // be announced.
      if (!backRequested_) AppNotice::success(noticeContext_, tr("Password changed successfully"));
      if (Navigation* nav = ports_ ? ports_->navigation() : nullptr) nav->go(QStringLiteral("/LoginScreen"));
      break;
    case Outcome::none: break;
  }
}

}  // namespace vel
