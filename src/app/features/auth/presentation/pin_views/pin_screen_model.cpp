/*
 * Connects the PIN page to its PinCodeCubit. componentComplete() creates the cubit, whose state
 * changes all lead to refresh(); the title, status line, links and pad are not stored but worked
 * out from the cubit's state each time they are read. The slower steps (the reset offer after a
 * code sign-in, leaving for the login screen, a PIN change by password) are coroutines. They may
 * outlive the page, so after a wait they check a QPointer to the model first, and mounted() before
 * acting on the page.
 */
#include "features/auth/presentation/pin_views/pin_screen_model.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QTimer>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/routes/app_router.h"
#include "core/routes/navigation.h"
#include "core/state/property_changes.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/data/pin_handover.h"
#include "features/auth/domain/employee_switch.h"
#include "core/observability/report_caught.h"

namespace vel {

PinScreenModel::PinScreenModel(QObject* parent) : QObject(parent)
{
  connect(&I18n::instance(), &I18n::localeChanged, this, &PinScreenModel::refresh);
  changes_ = std::make_unique<PropertyChanges>(this);
}

void PinScreenModel::refresh()
{
  if (changes_) changes_->notify();
}

PinScreenModel::~PinScreenModel()
{
  // The flag has to fall before close(): a QPointer to this object is cleared only in the QObject
  // destructor, which runs later, so until then mounted() is what tells the cubit's callbacks that
  // the page is gone. The disconnect matters because changes_ is destroyed before cubit_, and a
  // late signal would reach refresh() without it.
  attached_ = false;
  if (cubit_) {
    cubit_->close();
    // Nothing reads this half-destroyed model any more.
    disconnect(cubit_.get(), nullptr, this, nullptr);
  }
}

void PinScreenModel::setLockMode(bool v)
{
  if (lockMode_ == v) return;
  lockMode_ = v;
  // The cubit takes its mode at creation; a page is built with its mode set.
  if (completed_ && !cubit_) create();
  refresh();
}

PinViewContext PinScreenModel::viewContext()
{
  // The moves go through the router of the ports the view has then.
  QPointer<PinScreenModel> self(this);
  // Looked up at each call rather than captured, so ports set or lost later are respected. Every
  // getter gives null when the model or its ports are gone, and callers must test for that.
  const auto nav = [self]() -> Navigation* { return self && self->ports_ ? self->ports_->navigation() : nullptr; };
  PinViewContext v;
  v.navigation = nav;
  v.handover = [self]() -> PinHandover* { return self && self->ports_ ? self->ports_->pinHandover() : nullptr; };
  v.sessionEnd = [self]() -> std::shared_ptr<SessionEnd> {
    return self && self->ports_ ? self->ports_->sessionEnd() : nullptr;
  };
  v.http = [self]() -> HttpHelper* { return self && self->ports_ ? &self->ports_->http() : nullptr; };
  v.prefs = [self]() -> CacheHelper* { return self && self->ports_ ? &self->ports_->prefs() : nullptr; };
  v.mounted = [self] { return self && self->mounted(); };
  // False without a router as well as on the first page.
  v.canGoBack = [nav] { return nav() && nav()->canPop(); };
  v.goBack = [nav] {
    if (Navigation* n = nav()) n->pop();
  };
  v.go = [nav](const QString& location) {
    if (Navigation* n = nav()) n->go(location);
  };
  return v;
}

void PinScreenModel::componentComplete()
{
  // QML calls this after the initial properties are set, so lockMode has its final value when the
  // cubit is built.
  completed_ = true;
  create();
}

void PinScreenModel::create()
{
  // One cubit per model: a second call changes nothing.
  if (cubit_) return;
  cubit_ = std::make_unique<PinCodeCubit>(lockMode_, viewContext());
  connect(cubit_.get(), &CubitBase::stateChanged, this, &PinScreenModel::refresh);
  connect(cubit_.get(), &PinCodeCubit::infoNotice, this, [this](const QString& key) {
    if (ports_) ports_->showInfoNotice(key);
  });
  connect(cubit_.get(), &PinCodeCubit::leaving, this, [this] {
    if (ports_) ports_->restoreEmployeeCart();
  });
  // Started only after the connections above, so the states and notices of the load are not
  // missed.
  cubit_->startPinStatusLoad();
  refresh();
  // After the first frame: the page is on screen before a dialog opens.
  QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

QCoro::Task<void> PinScreenModel::afterFirstFrame()
{
  QPointer<PinScreenModel> self(this);
  PinHandover* handover = ports_ ? ports_->pinHandover() : nullptr;
  // The order matters: the mark is taken last, so it is not used up by a page that is gone or has
  // no handover.
  if (!mounted() || !handover || !handover->takeCodeSignInMark()) co_return;
  try {
    co_await cubit_->loadPinStatus();
  } catch (...) {
    // A failed load is reported and the step goes on with whatever the state holds.
    reportCaught(u"loading the PIN status");
  }
  // self is tested first, since the model may have been destroyed during the wait and its members
  // may not be touched then.
  if (!self || !mounted() || !cubit_) co_return;
  // The reset opens when a PIN is set and also when that is unknown, as after a failed load. Only
  // a known "no PIN" skips it, because the page then asks for a first PIN anyway.
  if (cubit_->state().pinSet != std::optional<bool>(false)) emit openPinReset();
}

void PinScreenModel::detach()
{
  // Lowered before close(), so callbacks run by the closing already see the page as unmounted.
  attached_ = false;
  if (cubit_) cubit_->close();
}

// ---- the view's decisions ----------------------------------------------------

PinHeading PinScreenModel::heading(const PinHeadingFacts& f)
{
  PinHeading h;
  // An unknown pinSet does not count as setting up; the page then asks for the existing PIN.
  const bool settingUp = f.confirming || f.pinSet == std::optional<bool>(false) || f.replacing;
  if (f.replacing) h.icon = QStringLiteral("shield");
  else if (f.lockMode && !settingUp) h.icon = QStringLiteral("lock");

  // The first match wins. Replacing a PIN shows the new-PIN texts, then the confirm texts once
  // confirming is set, with the shield icon in both. A lock screen without a PIN gets the choose
  // texts and no lock icon.
  if (f.replacing && !f.confirming) {
    h.titleKey = QStringLiteral("auth.pinNewTitle");
    h.subtitleKey = QStringLiteral("auth.pinNewSub");
  } else if (f.confirming) {
    h.titleKey = QStringLiteral("auth.pinConfirmTitle");
    h.subtitleKey = QStringLiteral("auth.pinConfirmSub");
  } else if (f.pinSet == std::optional<bool>(false)) {
    h.titleKey = QStringLiteral("auth.pinChooseTitle");
    h.subtitleKey = QStringLiteral("auth.pinChooseSub");
  } else if (f.lockMode) {
    h.titleKey = QStringLiteral("auth.lockedTitle");
    if (f.userName.isEmpty()) {
      h.subtitleKey = QStringLiteral("auth.lockedSub");
    } else {
      h.subtitleKey = QStringLiteral("auth.lockedSubName");
      h.nameArg = f.userName;
    }
  } else if (f.mustChange == std::optional<bool>(true)) {
    h.titleKey = QStringLiteral("auth.pinEnterTitle");
    h.subtitleKey = QStringLiteral("auth.pinEnterTempSub");
  } else {
    // Without a name the subtitle key stays empty, and subtitle() then returns no text.
    h.titleKey = QStringLiteral("auth.pinEnterTitle");
    if (!f.userName.isEmpty()) {
      h.subtitleKey = QStringLiteral("auth.pinHello");
      h.nameArg = f.userName;
    }
  }
  return h;
}

PinLinks PinScreenModel::links(const PinCodeState& s)
{
  const bool settingUp = s.confirming || s.pinSet == std::optional<bool>(false) || s.pinToReplace.has_value();
  PinLinks l;
  // A lock screen whose account has no PIN can only be left by a full
  // sign-in, so it offers the store sign-in as a ended session does.
  l.storeSignIn = s.sessionEnded || s.signInRequired;
  l.changePassword = s.accountLocked;
  // There is no PIN to have forgotten while one is being chosen, confirmed or replaced.
  l.forgotPin = !settingUp && !s.sessionEnded;
  l.switchUser = !s.sessionEnded;
  return l;
}

bool PinScreenModel::padEnabled(const PinCodeState& s)
{
  // Any single block is enough to disable the pad: a cooldown with one second left does so even
  // when nothing is loading.
  return s.kind != PinCodeState::Kind::loading && s.cooldownSeconds == 0 && !s.accountLocked && !s.sessionEnded &&
         !s.signInRequired;
}

QString PinScreenModel::userName(const CacheHelper* prefs, bool arabicUi)
{
  auto model = prefs ? CachingData::getCachedUserData(*prefs) : nullptr;
  if (!model || !model->user) return {};
  const QString ar = model->user->nameAr.value_or(QString()).trimmed();
  const QString en = model->user->nameEn.value_or(QString()).trimmed();
  // The fallback runs one way: an English UI shows the Arabic name when the English one is blank,
  // while an Arabic UI takes the Arabic name as it is.
  if (arabicUi) return ar;
  return en.isEmpty() ? ar : en;
}

namespace {
PinHeadingFacts factsOf(const PinCodeState& s, const CacheHelper* prefs)
{
  PinHeadingFacts f;
  // The mode comes from the cubit's state, not from lockMode_, so the heading matches the mode the
  // cubit was created with.
  f.lockMode = s.lockMode;
  f.confirming = s.confirming;
  f.replacing = s.pinToReplace.has_value();
  f.pinSet = s.pinSet;
  f.mustChange = s.mustChange;
  f.userName = PinScreenModel::userName(prefs, I18n::instance().isArabic());
  return f;
}
}  // namespace

QString PinScreenModel::title() const
{
  if (!cubit_) return {};
  return I18n::instance().text(heading(factsOf(cubit_->state(), prefs())).titleKey);
}

QString PinScreenModel::subtitle() const
{
  if (!cubit_) return {};
  const PinHeading h = heading(factsOf(cubit_->state(), prefs()));
  if (h.subtitleKey.isEmpty()) return {};
  if (h.nameArg.isEmpty()) return I18n::instance().text(h.subtitleKey);
  return I18n::instance().t(h.subtitleKey, QVariantMap{{QStringLiteral("name"), h.nameArg}});
}

QString PinScreenModel::headerIcon() const
{
  return cubit_ ? heading(factsOf(cubit_->state(), prefs())).icon : QString();
}

QString PinScreenModel::statusText() const
{
  if (!cubit_) return {};
  const auto& s = cubit_->state();
  // A running cooldown replaces the cubit's message; the message shows again when the count
  // reaches 0.
  if (s.cooldownSeconds > 0)
    return I18n::instance().t(QStringLiteral("auth.pinCooldownTimer"),
                              QVariantList{PinCodeCubit::formatCooldown(s.cooldownSeconds)});
  return s.message;
}

bool PinScreenModel::showProgress() const
{
  // The progress display gives way to any status text, so the two are not shown together.
  return cubit_ && statusText().isEmpty() && cubit_->state().kind == PinCodeState::Kind::loading;
}

bool PinScreenModel::padEnabled() const { return cubit_ && padEnabled(cubit_->state()); }
bool PinScreenModel::showStoreSignIn() const { return cubit_ && links(cubit_->state()).storeSignIn; }
bool PinScreenModel::showChangePassword() const { return cubit_ && links(cubit_->state()).changePassword; }
bool PinScreenModel::showForgotPin() const { return cubit_ && links(cubit_->state()).forgotPin; }
bool PinScreenModel::showSwitchUser() const { return cubit_ && links(cubit_->state()).switchUser; }

QString PinScreenModel::storeSignInLabel() const
{
  return translate(QStringLiteral("auth.storeSignIn"));
}

// ---- input ---------------------------------------------------------------------

bool PinScreenModel::handleKey(const QString& text, int key, bool autoRepeat)
{
  // A held key enters one digit or deletes one. False tells the caller that the key was not used.
  if (!cubit_ || autoRepeat) return false;
  if (key == Qt::Key_Backspace) {
    cubit_->deleteDigit();
    return true;
  }
  if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) {
    cubit_->addNumber(text);
    return true;
  }
  return false;
}

// ---- leaving -------------------------------------------------------------------

void PinScreenModel::switchUser() { runLeave(true); }

void PinScreenModel::storeSignIn()
{
  // A sign-in that is required while the session still lives is left to the cubit. With an ended
  // session the page leaves through runLeave(), without touching the stored login mode.
  if (cubit_ && cubit_->state().signInRequired && !cubit_->state().sessionEnded) {
    cubit_->requestSignInAgain();
    return;
  }
  runLeave(false);
}

QCoro::Task<void> PinScreenModel::runLeave(bool setEmployeeMode)
{
  // Set before the first wait, so a second tap during the switch returns here instead of starting
  // another one.
  if (leaving_) co_return;
  QPointer<PinScreenModel> self(this);
  leaving_ = true;
  refresh();
  // Without ports there is no store to hand the till over in.
  try {
    if (ports_) {
      SwitchView view = ports_->switchView();
      // The view's own check is replaced by one tied to this page, so the switch can tell when the
      // page has gone.
      view.mounted = [self] { return self && self->mounted(); };
      const auto result = co_await EmployeeSwitch::begin(ports_->prefs(), view);
      if (result == EmployeeSwitch::BeginResult::parkFailed)
        AppNotice::showGlobal(I18n::instance().text(QStringLiteral("auth.switchParkFailed")), NoticeKind::warning);
    }
  } catch (...) {
    // Neither an exception nor a failed park stops the leaving: the first is reported, the second
    // shown as a warning, and the steps below still run.
    reportCaught(u"starting the employee switch");
  }
  if (!self) co_return;
  if (setEmployeeMode && ports_) {
    // The wait ends before the move below, so the mode is written before the login screen opens.
    // The ports are tested again above because they may have gone during the switch.
    co_await ports_->prefs().putString(QStringLiteral("login_mode_v1"), QStringLiteral("employee"));
    if (!self) co_return;
  }
  // The model can still exist after detach(); in that case the page no longer navigates.
  if (mounted())
    if (Navigation* nav = ports_ ? ports_->navigation() : nullptr) nav->go(QStringLiteral("/LoginScreen"));
  // Cleared even when there was no router to move with, so the links work again.
  leaving_ = false;
  refresh();
}

void PinScreenModel::resetDialogClosed(const QVariant& newPin)
{
  if (!mounted() || !cubit_) return;
  // An invalid, null or empty value all mean that the dialog closed without a PIN, which leads to
  // the change by password.
  const QString pin = newPin.isValid() && !newPin.isNull() ? newPin.toString() : QString();
  if (!pin.isEmpty()) {
    cubit_->completeForgotPinReset(pin);
    return;
  }
  forgotPinByPassword();
}

QCoro::Task<void> PinScreenModel::forgotPinByPassword()
{
  QPointer<SignInPorts> ports = ports_;
  if (!ports) co_return;
  QPointer<PinScreenModel> self(this);
  std::optional<QString> pin;
  try {
    pin = co_await ports->changePinByPassword(I18n::instance().text(QStringLiteral("forgot_pin_question")));
  } catch (...) {
    reportCaught(u"changing the PIN by password");
  }
  // pin is unset after an exception, and an unset or empty result leaves the page as it was.
  if (!self || !mounted() || !cubit_ || !pin || pin->isEmpty()) co_return;
  co_await cubit_->completeForgotPinReset(*pin);
}

}  // namespace vel
