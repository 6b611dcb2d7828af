/*
 * Turns the digits typed on the PIN pad into server calls and published states. addNumber fills
 * s_.input and the fourth digit starts savePaseCode, which verifies the PIN, takes the first entry
 * of a new one, or passes the second entry to handleConfirmNewPin. The steps edit the working copy
 * s_ and publish it whole through emitKind, so flags and texts have to be set before the emission
 * that should show them. A QPointer is checked after a co_await before members are touched again,
 * because the cubit may be destroyed while a call is out.
 */
#include "features/auth/presentation/pin_code_cubit.h"

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_types.h"
#include "core/routes/navigation.h"
#include "core/env/device_identity.h"
#include "core/session/session_end.h"
#include "core/time/clock.h"
#include "features/auth/data/offline_pin_verifier.h"
#include "features/auth/data/pin_handover.h"
#include "features/auth/data/pos_pin_repo.h"
#include "features/auth/domain/pin_rules.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {
using PinCodeCubitKind = PinCodeState::Kind;

// These texts are message keys as well: toast looks them up through ErrorTexts, and the table
// below lists them under the same words, so both places have to change together.
const QString kIncorrect = QStringLiteral("Incorrect PIN code");
const QString kMismatch = QStringLiteral("PINs do not match");

// The lambda runs once during static initialization. Each row holds the key, the English text and
// the Arabic text.
const bool kPinCodeCubitTexts = [] {
  ErrorTexts::addFallbacks({
      {"Incorrect PIN code", "Incorrect PIN code", "الرقم السري غلط"},
      {"PINs do not match", "PINs do not match", "الرقمين مش متطابقين"},
      {"pos_pin_offline_mode", "Signed in offline mode", "تم الدخول بدون إنترنت"},
      {"pos_pin_offline_locked", "Too many wrong tries offline. Connect to the internet to unlock.",
       "محاولات كتير غلط بدون نت. اتصل بالإنترنت علشان تفتح."},
      {"auth.pinNewFormat", "The PIN must be exactly 4 digits.", "الرقم السري لازم يكون 4 أرقام."},
      {"auth.pinNewTooEasy", "This PIN is too easy to guess. Choose another.", "الرقم ده سهل قوي. اختار رقم تاني."},
      {"auth.pinNewSameAsOld", "The new PIN must differ from the old one.", "الرقم الجديد لازم يختلف عن القديم."},
      {"auth.pinLockSignInRequired", "No PIN is set for this account. Sign in again to unlock the till.",
       "مفيش رقم سري للحساب ده. سجّل دخول تاني علشان تفتح الجهاز."},
  });
  return true;
}();
}  // namespace

// There is no default case, so a compiler that checks enum switches can point out a new kind; a
// value outside the enum gives a null string.
QString pinCodeStateName(PinCodeCubitKind kind)
{
  switch (kind) {
    case PinCodeCubitKind::initial: return QStringLiteral("PinCodeInitial");
    case PinCodeCubitKind::loading: return QStringLiteral("PinCodeLoadingState");
    case PinCodeCubitKind::addNumber: return QStringLiteral("PinCodeAddNumberState");
    case PinCodeCubitKind::deleted: return QStringLiteral("PinCodeDeleteState");
    case PinCodeCubitKind::error: return QStringLiteral("PinCodeErrorState");
    case PinCodeCubitKind::save: return QStringLiteral("PinCodeSaveState");
    case PinCodeCubitKind::confirmNewPin: return QStringLiteral("PinCodeConfirmNewPinState");
  }
  return {};
}

// The raw pointers are captured as they are, so their objects must outlive the view context, while
// sessionEnd is kept alive by the lambda's own copy. Without a navigation mounted() is false, so
// addNumber still collects digits but never submits them.
PinViewContext PinViewContext::over(HttpHelper* http, CacheHelper* prefs, Navigation* navigation,
                                    std::shared_ptr<SessionEnd> sessionEnd, PinHandover* handover)
{
  PinViewContext v;
  v.http = [http] { return http; };
  v.prefs = [prefs] { return prefs; };
  v.handover = [handover] { return handover; };
  v.navigation = [navigation] { return navigation; };
  v.sessionEnd = [sessionEnd] { return sessionEnd; };
  v.mounted = [navigation] { return navigation && navigation->isMounted(); };
  v.canGoBack = [navigation] { return navigation && navigation->canPop(); };
  v.goBack = [navigation] {
    if (navigation) navigation->pop();
  };
  v.go = [navigation](const QString& location) {
    if (navigation) navigation->go(location);
  };
  return v;
}

PinCodeCubit::PinCodeCubit(bool lockMode, PinViewContext view, QObject* parent)
    : Cubit<PinCodeState>(PinCodeState{}, parent), view_(std::move(view))
{
  (void)kPinCodeCubitTexts;
  s_.lockMode = lockMode;
  PinHandover* handover = view_.handover ? view_.handover() : nullptr;
  // A PIN handed over by the sign-in starts the cubit in replacement: with pinToReplace set,
  // savePaseCode treats the next four digits as a new PIN and skips verification. An empty one is
  // ignored.
  if (auto pin = handover ? handover->takePendingPin() : std::nullopt; pin && !pin->isEmpty()) {
    s_.pinToReplace = *pin;
    s_.pinSet = true;
    s_.mustChange = true;
  }
  emitKind(PinCodeCubitKind::initial);
  connect(this, &CubitBase::closedChanged, this, [this] {
    if (cooldownTimer_) cooldownTimer_->stop();
  });
}

// Defined here because the header only declares ClockTimer, and the unique_ptr needs the complete
// type to delete it.
PinCodeCubit::~PinCodeCubit() = default;


// Readers see the last emitted copy, not s_ itself: a field changed without a following emitKind
// stays unseen.
void PinCodeCubit::emitKind(PinCodeCubitKind kind)
{
  s_.kind = kind;
  ++s_.serial;
  emitState(s_);
}

void PinCodeCubit::close()
{
  if (cooldownTimer_) cooldownTimer_->stop();
  CubitBase::close();
}

// Callers evaluate this inside their try block, so a missing helper runs through the same error
// handling as a failed call.
HttpHelper& PinCodeCubit::pinHttp() const
{
  if (HttpHelper* http = view_.http ? view_.http() : nullptr) return *http;
  throw PosPinErrorMapper::fromException(HttpHelper::unsent().error());
}

QString PinCodeCubit::storedToken() const
{
  const CacheHelper* store = prefs();
  return store ? store->getDataString(QStringLiteral("token")).value_or(QString()) : QString();
}

QString PinCodeCubit::currentUserId() const
{
  const CacheHelper* store = prefs();
  return store ? CachingData::cachedUserId(*store) : QString();
}

QCoro::Task<QString> PinCodeCubit::storedDeviceId()
{
  CacheHelper* store = prefs();
  if (!store) co_return QString();
  co_return co_await DeviceIdentity::id(*store);
}

QString PinCodeCubit::postAuthRoute(const CacheHelper& prefs)
{
  const QString branchId = prefs.getDataString(QStringLiteral("branchId")).value_or(QString());
  if (branchId.isEmpty()) {
    const QString branches = prefs.getDataString(QStringLiteral("branches")).value_or(QString());
    // Parsed with exceptions off: empty or broken text gives a discarded value, which is not an
    // array and so leads to the layout screen. With no branchId, a list of two branches opens the
    // selection and a list of one does not.
    const auto list = nlohmann::ordered_json::parse(branches.toStdString(), nullptr, false);
    if (list.is_array() && list.size() > 1) return QStringLiteral("/branchSelectionScreen");
  }
  return QStringLiteral("/layoutScreen");
}

// 75 gives "1:15", 65 gives "1:05" and -3 gives "0:00". Hours are not split off: 3600 gives
// "60:00".
QString PinCodeCubit::formatCooldown(int seconds)
{
  seconds = std::max(0, seconds);
  return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Clearing the input also reopens the pad, since addNumber refuses digits while four are held.
// errorCount grows each time, so a repeated message can still be told from the one before.
void PinCodeCubit::toast(const QString& key, const TrArgs& args)
{
  s_.messageKey = key;
  s_.message = ErrorTexts::text(key, args);
  ++s_.errorCount;
  s_.input.clear();
  emitKind(PinCodeCubitKind::error);
}

void PinCodeCubit::toastInfo(const QString& key)
{
  emit infoNotice(key);
}

void PinCodeCubit::addNumber(const QString& digit)
{
  // Only the length of the text is tested here; whether it is a digit is checked by
  // PinRules::isFourDigits on submit.
  if (digit.size() != 1 || s_.input.size() >= kPinLength || s_.busy || s_.cooldownSeconds > 0 || s_.accountLocked ||
      s_.sessionEnded || s_.signInRequired)
    return;
  s_.input.append(digit);
  s_.messageKey.reset();
  s_.message.clear();
  emitKind(PinCodeCubitKind::addNumber);
  // The task is not awaited. A QCoro task starts at once and runs to its first suspension, so on
  // the verify path busy is already up when this call returns.
  if (s_.input.size() == kPinLength && mounted()) savePaseCode();
}

void PinCodeCubit::deleteDigit()
{
  // On an empty input the message is left alone, so an error that toast has just shown, having
  // cleared the digits, stays on the screen.
  if (s_.input.isEmpty()) return;
  s_.input.chop(1);
  s_.messageKey.reset();
  s_.message.clear();
  emitKind(PinCodeCubitKind::deleted);
}

void PinCodeCubit::saveOfflineInBackground(CacheHelper* prefs, QString userId, QString deviceId, QString pin)
{
  if (prefs) OfflinePinVerifier::saveInBackground(*prefs, std::move(deviceId), std::move(pin), std::move(userId));
}

void PinCodeCubit::leave()
{
  if (!mounted()) return;
  // Emitted before any navigation, so listeners run while the screen is still in place.
  emit leaving();
  // An unlock goes back to the screen below the lock. If there is none to go back to, it takes the
  // same route as a sign-in.
  if (s_.lockMode && view_.canGoBack && view_.canGoBack()) {
    if (view_.goBack) view_.goBack();
    return;
  }
  if (!view_.go) return;
  const CacheHelper* store = prefs();
  view_.go(store ? postAuthRoute(*store) : QStringLiteral("/layoutScreen"));
}

QString PinCodeCubit::beginCall()
{
  // Raised before the emission, so a digit sent in answer to the loading state is already refused.
  s_.busy = true;
  emitKind(PinCodeCubitKind::loading);
  const QString token = storedToken();
  if (token.isEmpty()) {
    // Nothing to prove the PIN with: no call at all.
    s_.busy = false;
    toast(QStringLiteral("pos_pin_err_unknown"));
  }
  return token;
}

QCoro::Task<void> PinCodeCubit::savePaseCode()
{
  QPointer<PinCodeCubit> self(this);
  if (!PinRules::isFourDigits(s_.input)) {
    toast(kIncorrect);
    co_return;
  }
  if (s_.busy) co_return;
  // Has to come before the pinToReplace test, as both are set during the second entry of a
  // replacement. With old PIN 4821, the first 7395 lands in firstNewPin and the second must go to
  // the comparison, not be taken as another first entry.
  if (s_.confirming) {
    co_await handleConfirmNewPin(s_.input);
    co_return;
  }
  if (s_.pinToReplace) {
    // A problem comes back as a message key. confirming stays false, so the next four digits count
    // as a first entry again.
    if (auto problem = PinRules::newPinProblem(s_.input, s_.pinToReplace)) {
      toast(*problem);
      co_return;
    }
    s_.confirming = true;
    s_.firstNewPin = s_.input;
    s_.input.clear();
    s_.messageKey.reset();
    s_.message.clear();
    emitKind(PinCodeCubitKind::confirmNewPin);
    co_return;
  }

  const QString token = beginCall();
  if (token.isEmpty()) co_return;
  // Copied because s_.input can change while the call is out, and the PIN that was sent is needed
  // afterwards for the replacement, the first entry or the offline check and record.
  const QString pin = s_.input;
  const QString deviceId = co_await storedDeviceId();
  if (!self) co_return;
  // Read before the call, so the offline check and record belong to the user who was signed in
  // when the PIN was sent.
  const QString userId = currentUserId();
  std::optional<PosPinError> failure;
  // C++ allows no co_await inside a catch handler, and ending the session or checking offline
  // needs one, so the error is kept and handled after the block.
  try {
    co_await PosPinRepo::verifyPin(pinHttp(), deviceId, pin, token);
  } catch (const PosPinError& e) {
    failure = e;
  } catch (...) {
    failure = PosPinError::unknownError();
  }
  if (!self) co_return;

  if (!failure) {
    s_.busy = false;
    // A correct PIN may still be one that must change, so this is settled before the screen is
    // left.
    const bool replace = co_await needsReplacement();
    if (!self) co_return;
    if (replace) {
      startReplacement(pin);
      co_return;
    }
    if (!mounted()) {
      // No navigation for a view that is gone, but whoever still reads the
      // state must not see a call running for ever.
      emitKind(PinCodeCubitKind::initial);
      co_return;
    }
    leave();
    emitKind(PinCodeCubitKind::save);
    // Recorded only after the server has accepted the PIN, and not awaited, so leaving does not
    // depend on it.
    saveOfflineInBackground(prefs(), userId, deviceId, pin);
    co_return;
  }

  switch (failure->kind) {
    case PosPinErrorKind::sessionExpired: co_await endSession(*failure); co_return;
    case PosPinErrorKind::notSet:
      // The server holds no PIN for this user, so an offline record of an earlier one must not
      // unlock the till later.
      if (CacheHelper* store = prefs()) OfflinePinVerifier::clear(*store);
      s_.pinSet = false;
      s_.busy = false;
      if (s_.lockMode) {
        // A lock screen must not be opened by choosing a new PIN: whoever
        // stands at a locked till would own the account.
        s_.signInRequired = true;
        toast(QStringLiteral("auth.pinLockSignInRequired"));
        co_return;
      }
      // Outside lock mode the PIN just typed counts as the first entry: after 4821 the user types
      // 4821 once more and it is set. pinToReplace is empty on this path, so no old PIN is sent.
      s_.confirming = true;
      s_.firstNewPin = pin;
      s_.input.clear();
      emitKind(PinCodeCubitKind::confirmNewPin);
      co_return;
    case PosPinErrorKind::network:
    case PosPinErrorKind::timeout:
      if (!userId.isEmpty()) {
        const bool ok = co_await tryOfflineFallback(deviceId, pin, userId);
        if (!self) co_return;
        // On a refusal tryOfflineFallback has already emitted its message, but with busy still up.
        // The emission below publishes the lowered flag without raising errorCount a second time.
        s_.busy = false;
        if (ok) {
          leave();
          emitKind(PinCodeCubitKind::save);
        } else {
          emitKind(PinCodeCubitKind::error);
        }
        co_return;
      }
      // Without a cached user id there is no one to check offline against, so the network error
      // itself is shown.
      break;
    default: break;
  }
  s_.busy = false;
  showPosPinError(*failure);
}

QCoro::Task<bool> PinCodeCubit::tryOfflineFallback(QString deviceId, QString pin, QString userId)
{
  QPointer<PinCodeCubit> self(this);
  // Starts as unavailable, so a missing store and a thrown error both end with the network
  // message, which is what brought the user here.
  OfflineVerifyResult r = OfflineVerifyResult::unavailable;
  try {
    if (CacheHelper* store = prefs()) r = co_await OfflinePinVerifier::verify(*store, deviceId, pin, userId);
  } catch (...) {
    r = OfflineVerifyResult::unavailable;
  }
  if (!self) co_return false;
  switch (r) {
    case OfflineVerifyResult::success: toastInfo(QStringLiteral("pos_pin_offline_mode")); co_return true;
    case OfflineVerifyResult::wrongPin: toast(kIncorrect); break;
    case OfflineVerifyResult::locked: toast(QStringLiteral("pos_pin_offline_locked")); break;
    case OfflineVerifyResult::unavailable: toast(QStringLiteral("pos_pin_err_network")); break;
  }
  co_return false;
}

void PinCodeCubit::showPosPinError(const PosPinError& e)
{
  // The cool-down and the account lock are set before toast emits, so the message and the blocked
  // pad arrive in one state. A retryAfter of 30 shows as "0:30".
  if (e.kind == PosPinErrorKind::locked && e.retryAfter && *e.retryAfter > 0) startCooldown(*e.retryAfter);
  if (e.kind == PosPinErrorKind::accountLocked) s_.accountLocked = true;
  // When the server gives no number of tries left the fixed text is used; otherwise the error's
  // own key and arguments are.
  if (e.kind == PosPinErrorKind::invalidPin && !e.attemptsLeft) {
    toast(kIncorrect);
    return;
  }
  toast(e.messageKey.isEmpty() ? QStringLiteral("pos_pin_err_unknown") : e.messageKey, e.args);
}

void PinCodeCubit::startCooldown(int seconds)
{
  if (!cooldownTimer_) {
    cooldownTimer_ = std::make_unique<ClockTimer>();
    connect(cooldownTimer_.get(), &ClockTimer::timeout, this, &PinCodeCubit::onCooldownTick);
  }
  // A running countdown is restarted with the new value, with a full second before its first tick.
  // Nothing is emitted here; the toast that follows does that.
  cooldownTimer_->stop();
  s_.cooldownSeconds = seconds;
  cooldownTimer_->setSingleShot(false);
  cooldownTimer_->start(1000);
}

void PinCodeCubit::onCooldownTick()
{
  // From 3 the ticks give 2, 1 and 0. The message stays up until zero, when the pad opens again
  // and the timer stops.
  s_.cooldownSeconds = std::max(0, s_.cooldownSeconds - 1);
  if (s_.cooldownSeconds == 0) {
    cooldownTimer_->stop();
    s_.messageKey.reset();
    s_.message.clear();
  }
  emitKind(PinCodeCubitKind::initial);
}

QCoro::Task<bool> PinCodeCubit::needsReplacement()
{
  QPointer<PinCodeCubit> self(this);
  // Waits only when the answer is unknown and a load was started. A load that failed leaves
  // mustChange empty, which counts as no replacement, so a status error does not hold up an
  // unlock.
  if (!s_.mustChange && statusLoad_) {
    try {
      co_await loadPinStatus();
    } catch (...) {
      reportCaught(u"loading the PIN status");
    }
    if (!self) co_return false;
  }
  co_return s_.mustChange.value_or(false);
}

// The PIN just verified becomes the old one, sent along when the new one is set. Emptying the
// input and lowering busy make the pad accept the first entry.
void PinCodeCubit::startReplacement(const QString& verifiedPin)
{
  s_.pinToReplace = verifiedPin;
  s_.mustChange = true;
  s_.confirming = false;
  s_.firstNewPin.reset();
  s_.messageKey.reset();
  s_.message.clear();
  s_.input.clear();
  s_.busy = false;
  emitKind(PinCodeCubitKind::initial);
}

QCoro::Task<void> PinCodeCubit::handleConfirmNewPin(QString pin)
{
  QPointer<PinCodeCubit> self(this);
  // firstNewPin and confirming stay as they are: after 7395 and a mistyped 7359, typing 7395 once
  // more is enough.
  if (!s_.firstNewPin || pin != *s_.firstNewPin) {
    s_.input.clear();
    toast(kMismatch);
    co_return;
  }
  const QString token = beginCall();
  if (token.isEmpty()) co_return;
  std::optional<PosPinError> failure;
  try {
    co_await PosPinRepo::setPin(pinHttp(), s_.pinToReplace, pin, token);
  } catch (const PosPinError& e) {
    failure = e;
  } catch (...) {
    failure = PosPinError::unknownError();
  }
  if (!self) co_return;
  if (!failure) {
    s_.busy = false;
    s_.confirming = false;
    s_.firstNewPin.reset();
    // Left set, this would make the next four digits count as a new PIN instead of being verified.
    s_.pinToReplace.reset();
    s_.mustChange = false;
    s_.pinSet = true;
    const QString deviceId = co_await storedDeviceId();
    if (!self) co_return;
    const QString userId = currentUserId();
    leave();
    emitKind(PinCodeCubitKind::save);
    saveOfflineInBackground(prefs(), userId, deviceId, pin);
    co_return;
  }
  if (failure->kind == PosPinErrorKind::sessionExpired) {
    co_await endSession(*failure);
    co_return;
  }
  // confirming and firstNewPin are kept here too, so the same PIN can be typed again to repeat the
  // call.
  s_.busy = false;
  s_.input.clear();
  showPosPinError(*failure);
}

QCoro::Task<void> PinCodeCubit::endSession(PosPinError e)
{
  QPointer<PinCodeCubit> self(this);
  // Set before the sign-out is awaited, so addNumber refuses digits from here on.
  s_.sessionEnded = true;
  s_.busy = false;
  s_.input.clear();
  s_.messageKey.reset();
  s_.message.clear();
  // Held for the whole sign-out: the screen may go meanwhile.
  const std::shared_ptr<SessionEnd> sessionEnd = view_.sessionEnd ? view_.sessionEnd() : nullptr;
  // With no token stored there is no session left to sign out, and only the message is shown.
  if (sessionEnd && !storedToken().isEmpty()) {
    co_await sessionEnd->forceSignOut(view_.navigation ? view_.navigation() : nullptr,
                                      e.code.value_or(QStringLiteral("session_expired")), e.reason);
    if (!self) co_return;
  }
  if (isClosed()) co_return;
  // Only the code "device_pending" gets its own text; another code, or none, reads as expired.
  const QString key = e.code == QStringLiteral("device_pending") ? QStringLiteral("session.ended.devicePending")
                                                                  : QStringLiteral("session.ended.expired");
  s_.messageKey = key;
  s_.message = ErrorTexts::text(key);
  emitKind(PinCodeCubitKind::error);
}

QCoro::Task<bool> PinCodeCubit::runStatusLoad()
{
  QPointer<PinCodeCubit> self(this);
  const QString token = storedToken();
  if (token.isEmpty()) co_return false;
  std::optional<PosPinError> failure;
  PosPinStatus status;
  try {
    status = co_await PosPinRepo::status(pinHttp(), token);
  } catch (const PosPinError& e) {
    failure = e;
  } catch (...) {
    failure = PosPinError::unknownError();
  }
  if (!self) co_return false;
  if (!failure) {
    s_.pinSet = status.set;
    // A true that is already known survives the answer: a hand-over that demands a change is not
    // undone by a status of false. Otherwise the server's value is taken.
    s_.mustChange = s_.mustChange.value_or(false) ? true : status.mustChange;
  } else if (failure->kind == PosPinErrorKind::sessionExpired) {
    co_await endSession(*failure);
    co_return false;
  }
  if (self && !isClosed()) emitKind(PinCodeCubitKind::initial);
  co_return !failure;
}

QCoro::Task<void> PinCodeCubit::loadPinStatus()
{
  auto load = statusLoad_;
  if (!load) {
    load = std::make_shared<detail::SharedOutcome<bool>>();
    // Stored before runStatusLoad is called, since that starts running at once and a call made
    // meanwhile must find the load. It is kept after it settles, so the status is asked for once
    // per cubit.
    statusLoad_ = load;
    detail::settleInto(runStatusLoad(), load);
  }
  co_await load->wait();
}

void PinCodeCubit::startPinStatusLoad() { loadPinStatus(); }

QCoro::Task<void> PinCodeCubit::completeForgotPinReset(QString newPin)
{
  QPointer<PinCodeCubit> self(this);
  s_.pinToReplace.reset();
  // False rather than empty, so needsReplacement no longer waits for the status load.
  s_.mustChange = false;
  const QString deviceId = co_await storedDeviceId();
  if (!self) co_return;
  const QString userId = currentUserId();
  if (!mounted()) co_return;
  s_.accountLocked = false;
  leave();
  emitKind(PinCodeCubitKind::save);
  saveOfflineInBackground(prefs(), userId, deviceId, newPin);
}

QCoro::Task<void> PinCodeCubit::signInAgain()
{
  if (!s_.signInRequired) co_return;
  const std::shared_ptr<SessionEnd> sessionEnd = view_.sessionEnd ? view_.sessionEnd() : nullptr;
  // The local pointer keeps the SessionEnd alive through the sign-out. No member is used after the
  // co_await, so no QPointer check is needed.
  if (sessionEnd) co_await sessionEnd->signOut(view_.navigation ? view_.navigation() : nullptr);
}

void PinCodeCubit::requestSignInAgain() { signInAgain(); }

}  // namespace vel
