/*
 * Drives the sign-in screen on top of a LoginCubit, which holds the typed values and the sign-in
 * state, while this class keeps the screen's own decisions. Input methods write straight into the
 * cubit's fields and then call refresh(), which publishes the properties that changed. E-mail mode
 * signs in from submit(); employee mode first opens a PIN step, and the fourth digit signs in.
 * Cubit state changes arrive in onState(), which updates the approval re-try and the PIN step
 * before publishing, then leaves the screen from a later event loop turn. A device awaiting
 * approval in e-mail mode is retried by a single-shot timer until the state changes.
 */
#include "features/auth/presentation/signin_views/login_view_model.h"

#include <QCoroTask>
#include <QPointer>
#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <stdexcept>

#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "core/state/property_changes.h"
#include "core/time/clock.h"
#include "core/utils/validators.h"
#include "features/auth/domain/login_input_rules.h"
#include "features/auth/presentation/complete_login.h"
#include "core/routes/forced_password_change_args.h"
#include "features/auth/presentation/login_cubit.h"
#include "features/auth/presentation/pin_views/view_presenter.h"
#include "features/auth/presentation/signin_views/session_end_banner_model.h"
#include "features/auth/presentation/signin_views/signin_links.h"

namespace vel {

namespace {
// Lets a sign-in run without being awaited. A QCoro task starts at once and goes on after its
// handle is destroyed; the outcome comes back through the cubit's stateChanged signal.
void loginViewModelDetach(QCoro::Task<void> task) { (void)task; }

// The change-password page takes the refused e-mail and password as the
// route's extra value; it replaces the sign-in screen.
void goToForcedPasswordChange(Navigation* nav, const LoginState& state)
{
  const QString location = QStringLiteral("/change-password?forced=true");
  ForcedPasswordChangeArgs args{state.email.trimmed(), state.password};
  if (nav) nav->replace(location, QVariant::fromValue(args));
}
}  // namespace

LoginViewModel::LoginViewModel(QObject* parent)
    : QObject(parent),
      cubit_(std::make_unique<LoginCubit>(loginRepo_)),
      approvalTimer_(std::make_unique<ClockTimer>())
{
  // The banner keeps a pointer to keptOrders_, which is declared before it and therefore destroyed
  // after it. Keep that member order.
  banner_ = std::make_unique<SessionEndBannerModel>(reason_, &keptOrders_);
  connect(banner_.get(), &SessionEndBannerModel::changed, this, &LoginViewModel::refresh);
  approvalTimer_->setSingleShot(true);
  connect(approvalTimer_.get(), &ClockTimer::timeout, this, &LoginViewModel::onApprovalTimer);
  connect(cubit_.get(), &CubitBase::stateChanged, this, &LoginViewModel::onState);
  connect(&I18n::instance(), &I18n::revisionChanged, this, &LoginViewModel::refresh);
  settleActiveField();
  // Created last: until it exists refresh() does nothing, so the set-up above publishes no
  // property changes.
  changes_ = std::make_unique<PropertyChanges>(this);
}

void LoginViewModel::refresh()
{
  if (changes_) changes_->notify();
}

LoginViewModel::~LoginViewModel()
{
  // Stopped first, so no approval re-try can start on a cubit that is being closed.
  approvalTimer_->stop();
  // A sign-in still in flight sees its holder gone and stops.
  cubit_->close();
}

QObject* LoginViewModel::bannerObject() const { return banner_.get(); }

void LoginViewModel::setPorts(SignInPorts* ports)
{
  // Set before anything else, because the login repository and the banner's counter look at this
  // same member when they run.
  ports_ = ports;
  // The remembered mode and store code are the ports' store's, read as it
  // comes.
  if (CacheHelper* prefs = ports ? &ports->prefs() : nullptr; prefs != cubit_->prefs()) {
    cubit_->setPrefs(prefs);
    settleActiveField();
    refresh();
  }
  const std::shared_ptr<SessionEnd> sessionEnd = ports && !reasonTaken_ ? ports->sessionEnd() : nullptr;
  if (sessionEnd) {
    // Marked even when no reason turns out to be stored, so ports given later are not asked again.
    reasonTaken_ = true;
    reason_ = sessionEnd->takeReason();
    if (reason_) {
      banner_->setReason(reason_);
      refresh();
    }
  }
  // Outside the block above on purpose: a reason taken from earlier ports is still held, and
  // replacement ports must count for it too.
  if (ports && reason_) banner_->startCounting();
}

QCoro::Task<int> LoginViewModel::PortsKeptOrders::keptOrderCount()
{
  // Copied: the view model may go while the count is on its way.
  const QPointer<SignInPorts> ports = ports_;
  // Inside a coroutine this reaches the awaiting code as an exception, which keeps "could not
  // count" apart from a count of 0.
  if (!ports) throw std::runtime_error("the sign-in view has no ports");
  co_return co_await ports->keptOrderCount();
}

bool LoginViewModel::employeeMode() const { return cubit_->isEmployeeMode(); }
QString LoginViewModel::storeCode() const { return cubit_->storeCode; }
QString LoginViewModel::employeeCode() const { return cubit_->employeeCode; }
QString LoginViewModel::email() const { return cubit_->email; }
QString LoginViewModel::password() const { return cubit_->password; }
QString LoginViewModel::pin() const { return cubit_->pin; }

void LoginViewModel::setEmail(const QString& v)
{
  if (v == cubit_->email) return;
  cubit_->email = v;
  markEdited();
  refresh();
}

void LoginViewModel::setPassword(const QString& v)
{
  if (v == cubit_->password) return;
  cubit_->password = v;
  markEdited();
  refresh();
}

bool LoginViewModel::busy() const { return cubit_->state().kind == LoginState::Kind::loading; }
bool LoginViewModel::succeeded() const { return cubit_->state().kind == LoginState::Kind::success; }

QString LoginViewModel::stateKind() const
{
  switch (cubit_->state().kind) {
    case LoginState::Kind::initial: return QStringLiteral("initial");
    case LoginState::Kind::loading: return QStringLiteral("loading");
    case LoginState::Kind::success: return QStringLiteral("success");
    case LoginState::Kind::error: return QStringLiteral("error");
    case LoginState::Kind::passwordMustChange: return QStringLiteral("passwordMustChange");
  }
  return QString();
}

// Spaces at the ends do not count: " AB12 " is complete with 4 characters, "AB1 " is not with 3.
bool LoginViewModel::storeCodeComplete(const QString& code) { return code.trimmed().size() >= 4; }
bool LoginViewModel::employeeCodeComplete(const QString& code) { return !code.trimmed().isEmpty(); }

QString LoginViewModel::storeCodeError() const
{
  // Field errors stay empty until the first submit. submitted_ is never reset, so from then on
  // each error follows the typing and goes away once its field is valid.
  if (!submitted_ || !employeeMode() || storeCodeComplete(storeCode())) return QString();
  return translate(QStringLiteral("auth.storeCodeRequired"));
}

QString LoginViewModel::employeeCodeError() const
{
  if (!submitted_ || !employeeMode() || employeeCodeComplete(employeeCode())) return QString();
  return translate(QStringLiteral("auth.employeeCodeRequired"));
}

QString LoginViewModel::emailError() const
{
  if (!submitted_ || employeeMode()) return QString();
  const QString e = email().trimmed();
  if (e.isEmpty()) return translate(QStringLiteral("email is required"));
  if (!isValidEmail(e)) return translate(QStringLiteral("email is invalid"));
  return QString();
}

QString LoginViewModel::passwordError() const
{
  if (!submitted_ || employeeMode() || !password().isEmpty()) return QString();
  return translate(QStringLiteral("password is required"));
}

bool LoginViewModel::fieldsOk() const
{
  if (employeeMode()) return storeCodeComplete(storeCode()) && employeeCodeComplete(employeeCode());
  const QString e = email().trimmed();
  return !e.isEmpty() && isValidEmail(e) && !password().isEmpty();
}

QString LoginViewModel::inlineError() const
{
  const LoginState& s = cubit_->state();
  // An error is shown until the user edits a field; markEdited() then records its serial. The next
  // error carries the message again only if its serial differs. In employee mode the PIN step
  // shows errors instead.
  if (employeeMode() || s.kind != LoginState::Kind::error || s.serial == seenErrorSerial_) return QString();
  return AuthErrorText::localized(s.error);
}

// True for a device that may still be approved. A denied device has the same error kind and is
// told apart by its message key alone, so it starts no re-try.
bool LoginViewModel::isPendingDevice() const
{
  const LoginState& s = cubit_->state();
  return s.kind == LoginState::Kind::error && s.error.kind == AuthErrorKind::deviceNotAuthorized &&
         s.error.messageKey != QLatin1String("auth_err_device_denied");
}

QString LoginViewModel::pendingHint() const
{
  if (inlineError().isEmpty() || !isPendingDevice()) return QString();
  return !I18n::instance().isArabic() ? QStringLiteral("This screen opens by itself once the owner approves.")
                                      : QStringLiteral("الشاشة هتفتح لوحدها أول ما صاحب المحل يوافق.");
}

QString LoginViewModel::nextLabel() const
{
  // The label names what next() will do. On the store field with no employee number it names the
  // employee field; with both codes complete it names the PIN step.
  if (!employeeActive_ && !employeeCodeComplete(employeeCode())) return translate(QStringLiteral("auth.modeEmployee"));
  if (employeeActive_ && !storeCodeComplete(storeCode())) return translate(QStringLiteral("auth.storeCode"));
  return translate(QStringLiteral("auth.nextPin"));
}

bool LoginViewModel::nextEnabled() const
{
  // Looks at the active field only, while next() checks the other one to choose between moving on
  // and submitting.
  return employeeActive_ ? employeeCodeComplete(employeeCode()) : storeCodeComplete(storeCode());
}

bool LoginViewModel::showDeviceScreen() const
{
  // Dismissing hides the screen only; the reason is kept, so hasBanner() and deviceKind() do not
  // change.
  return reason_ && reason_->deviceState && !deviceDismissed_;
}

QString LoginViewModel::deviceKind() const
{
  return reason_ && reason_->deviceState ? deviceStateKindName(*reason_->deviceState) : QString();
}

bool LoginViewModel::approvalScheduled() const { return approvalTimer_->isActive(); }

// Puts the keypad beside the form only if at least 300 remain for the fields after the keypad and
// a gap of 24. At width 700 the keypad gets 356 and leaves 320, so it goes beside. At 623 it would
// get 300 and leave 299, so it goes below with width 440.
QVariantMap LoginViewModel::keypadPlacement(double formWidth)
{
  const double k = std::clamp(formWidth - 344, 300.0, 440.0);
  if (formWidth - 24 - k >= 300) return {{"beside", true}, {"width", k}, {"height", 384.0}};
  return {{"beside", false}, {"width", std::clamp(formWidth, 0.0, 440.0)}, {"height", 336.0}};
}

void LoginViewModel::settleActiveField()
{
  // Starts on the employee number only when the store code is already there, as with a remembered
  // one, and no number has been typed. Otherwise, and in e-mail mode, the flag is false.
  employeeActive_ = employeeMode() && storeCodeComplete(storeCode()) && employeeCode().isEmpty();
  emit focusActiveField();
}

void LoginViewModel::setEmployeeMode(bool employee)
{
  // The approval re-try belongs to e-mail mode; stopping it also sets the try count back to 0.
  stopApprovalPoll();
  cubit_->setEmployeeMode(employee);
  settleActiveField();
  refresh();
}

void LoginViewModel::markEdited()
{
  const LoginState& s = cubit_->state();
  // Keeps the cubit's error state and only marks it as seen, which hides the inline text.
  if (s.kind == LoginState::Kind::error && s.serial != seenErrorSerial_) seenErrorSerial_ = s.serial;
}

bool LoginViewModel::typeChar(const QString& ch)
{
  if (!employeeMode() || busy() || ch.size() != 1) return false;
  const QChar c = ch.at(0);
  // A reference into the cubit, so the append below changes the value that will be sent. The cubit
  // is not told, hence the refresh() afterwards.
  QString& field = employeeActive_ ? cubit_->employeeCode : cubit_->storeCode;
  const bool fits = employeeActive_ ? LoginInputRules::isEmployeeNumberChar(c) : LoginInputRules::isStoreCodeChar(c);
  const int most = employeeActive_ ? LoginInputRules::kEmployeeNumberMax : LoginInputRules::kStoreCodeMax;
  if (!fits || field.size() >= most) return false;
  field.append(c);
  markEdited();
  refresh();
  return true;
}

void LoginViewModel::deleteChar()
{
  if (!employeeMode() || busy()) return;
  QString& field = employeeActive_ ? cubit_->employeeCode : cubit_->storeCode;
  if (field.isEmpty()) return;
  field.chop(1);
  markEdited();
  refresh();
}

void LoginViewModel::activate(bool employee)
{
  employeeActive_ = employee;
  refresh();
  emit focusActiveField();
}

// Moves to the other code field while that one is incomplete, otherwise submits. The active field
// is not checked here: with store code "AB" active and employee number "7", Enter reaches
// submit(), whose check fails and brings up the store code error.
void LoginViewModel::next()
{
  if (!employeeMode() || busy()) return;
  const bool storeOk = storeCodeComplete(storeCode());
  const bool employeeOk = employeeCodeComplete(employeeCode());
  if (!employeeActive_) {
    if (employeeOk)
      submit();
    else
      activate(true);
  } else {
    if (storeOk)
      submit();
    else
      activate(false);
  }
}

bool LoginViewModel::handleKey(int key, const QString& text)
{
  if (!employeeMode()) return false;
  switch (key) {
    case Qt::Key_Backspace:
      deleteChar();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      next();
      return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      activateOther();
      return true;
    default:
      break;
  }
  // Upper-cased before the checks, so "a" is judged and typed as "A". Text that is not exactly one
  // character afterwards is refused, such as "ß", which becomes "SS".
  const QString upper = text.toUpper();
  if (upper.size() != 1) return false;
  const QChar c = upper.at(0);
  const bool accepted =
      employeeActive_ ? LoginInputRules::isEmployeeNumberChar(c) : LoginInputRules::isStoreCodeChar(c);
  if (!accepted) return false;
  // The result is ignored: a fitting key counts as consumed even when the field is full or a
  // sign-in is running.
  typeChar(upper);
  return true;
}

void LoginViewModel::login() { loginViewModelDetach(cubit_->login()); }

void LoginViewModel::submit()
{
  if (busy()) return;
  // Set before the check, so a failed first attempt makes the field errors visible.
  submitted_ = true;
  if (!fieldsOk()) {
    refresh();
    return;
  }
  // Employee mode does not sign in yet. It opens the PIN step with an empty PIN and no leftover
  // error or pending mark, and pinDigit() signs in later.
  if (employeeMode()) {
    cubit_->pin.clear();
    pinStepOpen_ = true;
    pinError_.clear();
    pinPending_ = false;
    refresh();
    return;
  }
  refresh();
  login();
}

void LoginViewModel::dismissDeviceScreen()
{
  deviceDismissed_ = true;
  refresh();
}

void LoginViewModel::forgotPassword() { emit forgotPasswordRequested(email().trimmed()); }

void LoginViewModel::openPrintStation()
{
  if (Navigation* nav = navigation()) nav->pushOnce(QStringLiteral("/print-station"));
}

// False without links as well as when opening fails; the && keeps a missing links object from
// being used.
bool LoginViewModel::openSignup() { return links_ && links_->open(SigninLinks::signupUrl()); }

void LoginViewModel::onState()
{
  // The re-try and the PIN step are settled before refresh(), so their new values are published
  // together with the new state.
  syncApprovalPoll();
  const LoginState& s = cubit_->state();
  if (pinStepOpen_ && s.kind == LoginState::Kind::error) handlePinStepState();
  refresh();
  // Leaving replaces this screen: do it after the holder has finished
  // emitting, never from inside its signal.
  if (s.kind == LoginState::Kind::success) {
    QTimer::singleShot(0, this, [this] {
      // Checked again because the state may have moved on before this runs. With this object as
      // the timer's context, nothing runs once it is destroyed.
      if (succeeded()) completeLogin(*cubit_, ports_.data());
    });
  } else if (s.kind == LoginState::Kind::passwordMustChange) {
    // Copied because s refers to the cubit's own state, which may be replaced before the delayed
    // call reads the e-mail and password.
    const LoginState copy = s;
    QTimer::singleShot(0, this, [this, copy] { goToForcedPasswordChange(navigation(), copy); });
  }
}

void LoginViewModel::syncApprovalPoll()
{
  const LoginState& s = cubit_->state();
  // A re-try passes through loading itself. Stopping here would clear approvalTries_ each time,
  // and the slower interval would never be reached.
  if (s.kind == LoginState::Kind::loading) return;
  if (!employeeMode() && isPendingDevice()) {
    if (!approvalTimer_->isActive()) scheduleApprovalPoll();
    return;
  }
  stopApprovalPoll();
}

void LoginViewModel::scheduleApprovalPoll()
{
  // The first 20 waits last 30 seconds, about 10 minutes of waiting; from a count of 20 on, each
  // wait lasts 60 seconds.
  approvalTimer_->start(approvalTries_ < kApprovalFastTries ? kApprovalFastMs : kApprovalSlowMs);
}

void LoginViewModel::stopApprovalPoll()
{
  approvalTimer_->stop();
  approvalTries_ = 0;
}

void LoginViewModel::onApprovalTimer()
{
  if (cubit_->isClosed()) return;
  // The state may have changed since the timer was started, so the reason for trying is checked
  // again.
  if (employeeMode() || !isPendingDevice()) {
    approvalTries_ = 0;
    refresh();
    return;
  }
  // Counted even if the attempt is skipped below, so time spent under another page also leads to
  // the slower interval.
  ++approvalTries_;
  // Never while another page covers the sign-in screen or a sign-in runs.
  const Navigation* nav = navigation();
  // With no navigation, or one that is not mounted, no covering page can be known, and the screen
  // counts as on top.
  const bool onTop = !nav || !nav->isMounted() || nav->currentPath() == QLatin1String("/LoginScreen");
  // After login() the timer is not started here: onState() does that if the answer is pending
  // again. A skipped attempt changes no state, so it must schedule the next one itself.
  if (onTop && !busy())
    login();
  else
    scheduleApprovalPoll();
  refresh();
}

void LoginViewModel::handlePinStepState()
{
  const AuthError& e = cubit_->state().error;
  // Two message keys of this error kind, denied and not authorized, are treated as ordinary errors
  // below; the others put the step into its pending state.
  if (e.kind == AuthErrorKind::deviceNotAuthorized && e.messageKey != QLatin1String("auth_err_device_denied") &&
      e.messageKey != QLatin1String("auth_err_device_not_authorized")) {
    pinPending_ = true;
    // Kept for pinRetry(), since the entry itself is emptied right after.
    if (cubit_->pin.size() == 4) rememberedPin_ = cubit_->pin;
    cubit_->pin.clear();
    return;
  }
  pinError_ = e.kind == AuthErrorKind::invalidCredentials ? translate(QStringLiteral("auth.employeeInvalid"))
                                                          : AuthErrorText::localized(e);
  // Rises with each error, so a repeat with the same text still shows up as a changed property.
  ++pinErrorCount_;
  cubit_->pin.clear();
}

void LoginViewModel::pinDigit(const QString& digit)
{
  if (!pinStepOpen_ || pinPending_ || busy() || succeeded()) return;
  // isDigit() also accepts digits of other scripts, such as the Arabic-Indic ones; the upper bound
  // leaves only 0 to 9.
  if (digit.size() != 1 || !digit.at(0).isDigit() || digit.at(0).unicode() > '9') return;
  if (cubit_->pin.size() >= 4) return;
  cubit_->pin.append(digit);
  pinError_.clear();
  refresh();
  // The fourth digit signs in by itself. While that runs, busy() turns further digits away.
  if (cubit_->pin.size() == 4) login();
}

void LoginViewModel::pinDelete()
{
  if (!pinStepOpen_ || cubit_->pin.isEmpty()) return;
  cubit_->pin.chop(1);
  refresh();
}

bool LoginViewModel::pinHandleKey(int key, const QString& text)
{
  if (key == Qt::Key_Backspace) {
    pinDelete();
    return true;
  }
  if (text.size() == 1 && text.at(0).unicode() >= '0' && text.at(0).unicode() <= '9') {
    pinDigit(text);
    // Consumed even when pinDigit() ignores the digit, for example while a sign-in is running.
    return true;
  }
  return false;
}

void LoginViewModel::pinBack()
{
  pinStepOpen_ = false;
  pinPending_ = false;
  pinError_.clear();
  // Only the PIN is dropped; the store code and employee number stay for correction.
  cubit_->pin.clear();
  refresh();
  emit focusActiveField();
}

void LoginViewModel::pinRetry()
{
  pinPending_ = false;
  pinError_.clear();
  refresh();
  // With a remembered PIN the sign-in is repeated without typing. Without one, the step just
  // returns to an empty entry.
  if (rememberedPin_.size() == 4) {
    cubit_->pin = rememberedPin_;
    refresh();
    login();
  }
}

void LoginViewModel::pinForgot()
{
  if (busy() || succeeded() || forgotPinOpen_) return;
  // Set before the dialog starts, so a second tap cannot open another; runForgotPin() clears it
  // when the dialog returns.
  forgotPinOpen_ = true;
  runForgotPin();
}

namespace {
// An empty JSON object as a task, so that the device body callback returns the same type when the
// cubit is gone.
QCoro::Task<nlohmann::ordered_json> noDeviceBody() { co_return nlohmann::ordered_json::object(); }
}  // namespace

QCoro::Task<void> LoginViewModel::runForgotPin()
{
  // Guarded pointers, because the dialog can stay open longer than this screen and its cubit live.
  QPointer<LoginViewModel> self(this);
  QPointer<LoginCubit> cubit(cubit_.get());
  // The code signs the employee in with this till's device fields.
  // The task made apart from the co_await: g++ 12 destroys the captures of
  // a temporary in the awaited expression twice.
  auto deviceBody = [cubit]() { return cubit ? cubit->phoneLoginDeviceBody() : noDeviceBody(); };
  auto dialog = showEmployeeForgotPin(std::move(deviceBody));
  const std::optional<LoginModel> model = co_await std::move(dialog);
  // Must come before any member is touched: after the wait, this object may no longer exist.
  if (!self) co_return;
  forgotPinOpen_ = false;
  // No model means the dialog ended without a sign-in, and nothing more happens.
  if (model && cubit) co_await cubit->completePhoneLogin(*model);
}

}  // namespace vel
