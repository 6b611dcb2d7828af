#include "core/session/session_end.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/errors/error_texts.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/navigation.h"

namespace vel {

namespace {

const bool kSessionEndTexts = [] {
  ErrorTexts::addFallbacks({
      {"session.ended.deviceRevoked",
       "The store owner disconnected this device — ask them to approve it again under Devices.",
       "الجهاز ده اتفصل من صاحب المحل — اطلب منه يوافق عليه تاني من «الأجهزة»."},
      {"session.ended.devicePending", "This device is waiting for the manager's approval.",
       "الجهاز مستني موافقة المدير"},
      {"session.ended.expired", "Your session ended — sign in again.", "الجلسة خلصت — سجّل دخول تاني"},
      {"session.ended.credentialsChanged",
       "Your sign-in details changed or your account was deactivated — sign in again or contact your manager.",
       "بيانات دخولك اتغيّرت أو حسابك اتوقف — سجّل الدخول تاني أو كلّم المدير."},
      {"session.ended.employeeRemoved", "The store owner deactivated your account — contact your manager.",
       "حسابك اتوقف من صاحب المحل — كلّم المدير."},
      {"session.ended.passwordChanged", "Your password changed — sign in with the new one.",
       "كلمة السر اتغيّرت — سجّل الدخول بالجديدة."},
      {"session.ended.posAccess", "Cashier access was removed from your account — contact your manager.",
       "صلاحية الكاشير اتشالت من حسابك — كلّم المدير."},
      {"session.ended.storeClosed", "The store is currently paused — contact the store owner.",
       "المحل متوقف حاليًا — كلّم صاحب المحل."},
      {"session.ended.generic", "Your session ended — please sign in again.", "الجلسة انتهت — سجّل الدخول تاني."},
  });
  return true;
}();

QString norm(const std::optional<QString>& s) { return s ? s->trimmed().toLower() : QString(); }

bool isAnyOf(const QString& s, std::initializer_list<const char*> values)
{
  for (const char* v : values)
    if (s == QLatin1String(v)) return true;
  return false;
}

}  // namespace

QString deviceStateKindName(DeviceStateKind kind)
{
  switch (kind) {
    case DeviceStateKind::revoked: return QStringLiteral("revoked");
    case DeviceStateKind::pending: return QStringLiteral("pending");
    case DeviceStateKind::session: return QStringLiteral("session");
  }
  return QString();
}

SessionEndReason SessionEndReason::from(const std::optional<QString>& code, const std::optional<QString>& reason,
                                        const std::optional<QString>& serverMessage)
{
  const QString c = norm(code);
  const QString r = norm(reason);
  SessionEndReason out;
  out.serverMessage = serverMessage;
  const auto set = [&](const char* key, std::optional<DeviceStateKind> device = std::nullopt) {
    out.messageKey = QString::fromLatin1(key);
    out.deviceState = device;
  };
  if (isAnyOf(c, {"device_revoked", "device_denied", "device_not_allowed", "device_not_authorized"})) {
    set("session.ended.deviceRevoked", DeviceStateKind::revoked);
  } else if (c == QLatin1String("device_pending")) {
    set("session.ended.devicePending", DeviceStateKind::pending);
  } else if (isAnyOf(c, {"session_expired", "unauthenticated"})) {
    set("session.ended.expired");
  } else if (c == QLatin1String("session_revoked")) {
    set("session.ended.credentialsChanged", DeviceStateKind::session);
  } else if (isAnyOf(c, {"employee_terminated", "user_inactive", "account_disabled", "user_removed"})) {
    set("session.ended.employeeRemoved");
  } else if (isAnyOf(c, {"password_changed", "password_must_change"})) {
    set("session.ended.passwordChanged");
  } else if (c == QLatin1String("pos_access_revoked")) {
    set("session.ended.posAccess");
  } else if (isAnyOf(c, {"country_closed", "store_inactive", "store_suspended"})) {
    set("session.ended.storeClosed");
  } else if (c == QLatin1String("token_revoked")) {
    if (r == QLatin1String("store_inactive"))
      set("session.ended.storeClosed");
    else if (r == QLatin1String("device_revoked"))
      set("session.ended.deviceRevoked", DeviceStateKind::revoked);
    else if (isAnyOf(r, {"user_inactive", "employee_terminated"}))
      set("session.ended.employeeRemoved");
    else
      set("session.ended.credentialsChanged");
  } else {
    set("session.ended.generic");
  }
  return out;
}

QString SessionEndReason::text() const
{
  (void)kSessionEndTexts;
  return ErrorTexts::text(messageKey);
}

void AccountReset::addStep(Stage stage, Step step)
{
  if (step) steps_[stage].push_back(std::move(step));
}

bool AccountReset::hasSteps(Stage stage) const
{
  const auto it = steps_.find(stage);
  return it != steps_.end() && !it->second.empty();
}

QList<AccountReset::Stage> AccountReset::stages()
{
  return {Stage::newOrderAlerts, Stage::accountState, Stage::storeTheme, Stage::offlinePin,
          Stage::parkedCarts,    Stage::availabilityQueue, Stage::trainingMode, Stage::firstRunGates};
}

QString AccountReset::stageName(Stage stage)
{
  switch (stage) {
    case Stage::newOrderAlerts: return QStringLiteral("newOrderAlerts");
    case Stage::accountState: return QStringLiteral("accountState");
    case Stage::storeTheme: return QStringLiteral("storeTheme");
    case Stage::offlinePin: return QStringLiteral("offlinePin");
    case Stage::parkedCarts: return QStringLiteral("parkedCarts");
    case Stage::availabilityQueue: return QStringLiteral("availabilityQueue");
    case Stage::trainingMode: return QStringLiteral("trainingMode");
    case Stage::firstRunGates: return QStringLiteral("firstRunGates");
  }
  return QString();
}

QCoro::Task<void> AccountReset::runStage(Stage stage, bool isolated)
{
  // Copied: a step may register another.
  const auto list = steps_[stage];
  for (const auto& step : list) {
    if (!step) continue;
    if (!isolated) {
      co_await step();
      continue;
    }
    try {
      co_await step();
    } catch (...) {
      // Isolated: the sign-out goes on.
    }
  }
}

QCoro::Task<bool> AccountReset::resetAccount(Navigation* nav)
{
  try {
    co_await runStage(Stage::newOrderAlerts, false);
  } catch (...) {
    co_return false;
  }
  if (nav && nav->isMounted()) co_await runStage(Stage::accountState, true);
  co_await runStage(Stage::storeTheme, true);
  co_await runStage(Stage::offlinePin, true);
  co_await runStage(Stage::parkedCarts, true);
  co_await runStage(Stage::availabilityQueue, true);
  co_await runStage(Stage::trainingMode, true);
  co_await runStage(Stage::firstRunGates, true);
  co_return true;
}

QCoro::Task<bool> AccountReset::run(QPointer<CacheHelper> prefs, Navigation* nav)
{
  if (!co_await resetAccount(nav)) co_return false;
  if (!prefs) co_return false;
  // The token, the user and every other account value go; the offline
  // queues, ledgers and the device id stay (CacheHelper::keptKeys).
  const bool cleared = co_await prefs->clearDataExcept();
  co_return cleared;
}

SessionEnd::SessionEnd(CacheHelper& prefs) : prefs_(&prefs) {}

QCoro::Task<SessionEnd::Outcome> SessionEnd::endSession(Navigation* nav, std::optional<SessionEndReason> reason)
{
  if (running_) co_return Outcome::alreadyRunning;
  running_ = true;
  try {
    reason_ = std::move(reason);
    const bool cleared = co_await reset_.run(prefs_, nav);
    if (!cleared) {
      running_ = false;
      co_return Outcome::failed;
    }
    if (nav && nav->isMounted()) nav->go(QStringLiteral("/LoginScreen"));
  } catch (...) {
    running_ = false;
    co_return Outcome::failed;
  }
  running_ = false;
  co_return Outcome::done;
}

QCoro::Task<SessionEnd::Outcome> SessionEnd::forceSignOut(Navigation* nav, std::optional<QString> code,
                                                          std::optional<QString> reason,
                                                          std::optional<QString> serverMessage)
{
  if (running_) co_return Outcome::alreadyRunning;
  co_return co_await endSession(nav, SessionEndReason::from(code, reason, serverMessage));
}

QCoro::Task<SessionEnd::Outcome> SessionEnd::signOut(Navigation* nav) { co_return co_await endSession(nav, std::nullopt); }

std::optional<SessionEndReason> SessionEnd::takeReason()
{
  auto r = std::move(reason_);
  reason_.reset();
  return r;
}

QCoro::Task<void> SessionEndPort::forceSignOut(std::optional<QString> code, std::optional<QString> reason,
                                              std::optional<QString> message)
{
  // Held for the whole sign-out: the port may be replaced meanwhile.
  const std::shared_ptr<SessionEnd> sessionEnd = sessionEnd_;
  const std::shared_ptr<Navigation> navigation = navigation_;
  if (!sessionEnd) co_return;
  co_await sessionEnd->forceSignOut(navigation.get(), std::move(code), std::move(reason), std::move(message));
}

std::optional<QString> SessionEndPort::currentPath()
{
  if (!navigation_ || !navigation_->isMounted()) return std::nullopt;
  return navigation_->currentPath();
}

void SessionEndPort::go(const QString& path)
{
  if (navigation_) navigation_->go(path);
}

SessionEndBanner::SessionEndBanner(std::optional<SessionEndReason> reason, KeptOrderCounter* counter,
                                   QObject* parent)
    : Cubit<SessionEndBannerState>(SessionEndBannerState{std::move(reason), 0, false}, parent), counter_(counter)
{
}

QString SessionEndBanner::message() const { return state().reason ? state().reason->text() : QString(); }

QCoro::Task<void> SessionEndBanner::refreshCount()
{
  if (!visible() || !counter_) co_return;
  QPointer<SessionEndBanner> self(this);
  int count = 0;
  try {
    count = co_await counter_->keptOrderCount();
  } catch (...) {
    co_return;
  }
  if (!self || !self->visible() || self->state().keptCount == count) co_return;
  auto next = self->state();
  next.keptCount = count;
  self->emitState(std::move(next));
}

void SessionEndBanner::dismiss()
{
  auto next = state();
  next.dismissed = true;
  emitState(std::move(next));
}

}  // namespace vel
