/*
 * Builds the footer's texts from the cached sign-in and the kept shift, and runs the hand-over to
 * another employee. PosAccountModel gathers its sources in refresh(), which a language change, a
 * new source or a shift change triggers, and announces the result with one signal.
 * EmployeeSwitchFlow parks the cart first, then stores the sign-in mode, then navigates. Its
 * coroutine can outlive the flow and the view, so it checks them again after it has waited.
 */
#include "features/home/presentation/account_sheet.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QDateTime>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/models/user_model.h"
#include "core/observability/report_caught.h"
#include "core/routes/navigation.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {

namespace {

// Gives the first value that has text, trimmed. Blanks count as missing: "  " followed by " Omar "
// gives "Omar".
QString accountFirstOf(std::initializer_list<const std::optional<QString>*> values)
{
  for (const auto* v : values)
    if (*v && !(*v)->trimmed().isEmpty()) return (*v)->trimmed();
  return {};
}

}  // namespace

QString PosShiftFooter::two(qint64 n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

QString PosShiftFooter::nameOf(const User& user, bool arabic)
{
  return arabic ? accountFirstOf({&user.nameAr, &user.nameEn}) : accountFirstOf({&user.nameEn, &user.nameAr});
}

QString PosShiftFooter::roleOf(const User& user, bool arabic)
{
  if (!user.role) return {};
  const Role& r = *user.role;
  return arabic ? accountFirstOf({&r.nameAr, &r.name}) : accountFirstOf({&r.nameEn, &r.nameAr, &r.name});
}

QString PosShiftFooter::storeNameOf(const User& user, bool arabic)
{
  if (!user.store) return {};
  const Store& s = *user.store;
  return arabic ? accountFirstOf({&s.nameAr, &s.name}) : accountFirstOf({&s.nameEn, &s.name});
}

QString PosShiftFooter::titleLine(const User* user, bool arabic)
{
  if (!user) return {};
  QStringList parts;
  // Empty parts are dropped before the join, so a user without a role gives just the name, with no
  // separator left hanging.
  for (const QString& part : {nameOf(*user, arabic), roleOf(*user, arabic)})
    if (!part.isEmpty()) parts << part;
  return parts.join(QStringLiteral(" · "));
}

QString PosShiftFooter::shiftLine(const std::optional<ShiftEntity>& shift)
{
  if (!shift || !shift->isActive()) return translate(QStringLiteral("nav.noShift"));
  // An active shift whose opening time is missing or invalid still reads as open, only without the
  // time.
  if (!shift->openedAt || !shift->openedAt->isValid()) return translate(QStringLiteral("nav.shiftOpen"));
  // The hour is the till's local one: opened at 05:05 UTC on a till two hours ahead, the argument
  // is "07:05" and fills the text's {}.
  const QDateTime local = shift->openedAt->toLocalTime();
  return translate(QStringLiteral("nav.shiftSince"),
                   {two(local.time().hour()) + QLatin1Char(':') + two(local.time().minute())});
}

// ---- the employee switch ----

EmployeeSwitchFlow::EmployeeSwitchFlow(CacheHelper& prefs, std::shared_ptr<EmployeeSwitchPorts> port,
                                       Navigation& navigation, QObject* parent)
    : QObject(parent), prefs_(prefs), port_(std::move(port)), navigation_(navigation)
{
}

void EmployeeSwitchFlow::setRunning(bool running)
{
  if (running_ == running) return;
  running_ = running;
  emit runningChanged();
}

QCoro::Task<void> EmployeeSwitchFlow::run(std::function<bool()> shown)
{
  // The flag is tested here and set below with no suspension in between, so a second tap on the
  // same thread cannot slip past. An empty `shown` is caught before it is called.
  if (running_ || !shown || !shown()) co_return;
  // Members must not be read after a wait unless this is still set; what the later steps need is
  // copied into locals first.
  QPointer<EmployeeSwitchFlow> self(this);
  // The shared copy keeps the port alive through the parking even if the flow is destroyed
  // meanwhile.
  const std::shared_ptr<EmployeeSwitchPorts> port = port_;
  // The router outlives the flow; the flow may go while the switch runs, and
  // the store with its root.
  Navigation* const nav = &navigation_;
  const QPointer<CacheHelper> prefs(&prefs_);
  setRunning(true);
  try {
    if (port) co_await port->parkOutgoingCart();
  } catch (...) {
    // Clearing the flag lets the cashier try again. The rethrow skips the navigation, so a cart
    // that could not be parked does not lead to the sign-in screen.
    if (self) self->setRunning(false);
    throw;
  }
  // The sign-in screen opens on the employee code and PIN; a failed write
  // only loses that.
  const QString employeeMode = QStringLiteral("employee");
  if (prefs) co_await prefs->putString(kLoginModeKey, employeeMode);
  // Asked again because the view may have gone during the waits above.
  if (shown()) nav->go(QStringLiteral("/LoginScreen"));
  if (self) self->setRunning(false);
}

namespace {

// Both pointers are taken by value as QPointers, so they live in the coroutine's frame and turn
// null when their objects go. Failures end here, since start() has no caller waiting for them.
QCoro::Task<void> accountSwitchGuarded(QPointer<EmployeeSwitchFlow> flow, QPointer<QQuickItem> context)
{
  if (!flow) co_return;
  try {
    const std::function<bool()> shown = [context] { return context && context->window(); };
    co_await flow->run(shown);
  } catch (...) {
    reportCaught(u"switching the employee");
  }
}

}  // namespace

// The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
// handle.
void EmployeeSwitchFlow::start(QQuickItem* context) { accountSwitchGuarded(this, context); }

// ---- the footer's model ----

PosAccountModel::PosAccountModel(QObject* parent) : QObject(parent)
{
  // The translated lines are stored, not computed on reading, so a new language needs a full
  // refresh.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &PosAccountModel::refresh);
  refresh();
}

void PosAccountModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
  refresh();
}

ShiftGuard* PosAccountModel::shift() const { return qobject_cast<ShiftGuard*>(shift_.data()); }

void PosAccountModel::setShift(ShiftGuard* shift)
{
  if (shift_ == shift) return;
  // Without this a replaced guard would go on triggering refreshes.
  if (shift_) disconnect(shift_, nullptr, this, nullptr);
  shift_ = shift;
  if (shift) connect(shift, &ShiftGuard::changed, this, &PosAccountModel::refresh);
  emit shiftChanged();
  refresh();
}

void PosAccountModel::refresh()
{
  const bool arabic = isArabicUi();
  std::shared_ptr<const LoginModel> login;
  try {
    if (prefs_) login = CachingData::getCachedUserData(*prefs_);
  } catch (...) {
    // A cached sign-in that cannot be read is shown like no sign-in at all.
    login.reset();
  }
  // Points into `login`, which has to stay in scope until the last field below is filled.
  const User* user = login && login->user ? &*login->user : nullptr;
  titleLine_ = PosShiftFooter::titleLine(user, arabic);
  // current() reads a damaged kept shift as none.
  ShiftGuard* guard = shift();
  shiftLine_ = PosShiftFooter::shiftLine(guard ? guard->current() : std::nullopt);
  avatarUrl_ = user ? user->avatar.value_or(QString()) : QString();
  // Three outcomes: true, false, or an invalid QVariant when there is no user or the flag is
  // absent.
  avatarIsDefault_ = user && user->avatarIsDefault ? QVariant(*user->avatarIsDefault) : QVariant();
  initials_ = user ? user->initials.value_or(QString()) : QString();
  avatarColor_ = user ? user->color.value_or(QString()) : QString();
  avatarTextColor_ = user ? user->textColor.value_or(QString()) : QString();
  name_ = user ? PosShiftFooter::nameOf(*user, arabic) : QString();
  storeLogo_ = user && user->store ? user->store->logo.value_or(QString()) : QString();
  storeName_ = user ? PosShiftFooter::storeNameOf(*user, arabic) : QString();
  canSignOut_ = prefs_ && canSignOutDevice(*prefs_);
  // Sent once, after every field is set, so a view never mixes the old user's name with the new
  // one's store.
  emit changed();
}

}  // namespace vel
