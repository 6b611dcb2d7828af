/*
 * Runs the sign-out conversation as a coroutine, from the tap to the port call that ends it. run()
 * chooses between two dialogs by the rights read from the cached user, and logoutPrompt supplies
 * the warnings for the sign-out one. The item, and even the flow, can vanish while a dialog is
 * awaited. That is why run() works on its own copies of the shared pointers and checks the item
 * again after each wait before it acts.
 */
#include "core/widgets/logout/confirm_and_logout.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <nlohmann/json.hpp>

#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {

namespace {

QString confirmAndLogoutPick(bool arabic, const char* ar, const char* en) { return QString::fromUtf8(arabic ? ar : en); }

// A context still shown in a window.
bool mounted(const QPointer<QQuickItem>& item) { return !item.isNull() && item->window(); }

// The flag stays set while the flow runs; a flow that went with its root
// leaves nothing to clear.
struct RunningGuard {
  explicit RunningGuard(LogoutFlow* flow, bool& flag) : flow_(flow), flag_(flag) { flag_ = true; }
  ~RunningGuard() {
    if (flow_) flag_ = false;
  }
  QPointer<LogoutFlow> flow_;
  // Refers to a member of the flow, so it may be written only while flow_ is set; QPointer turns
  // null when the flow is destroyed.
  bool& flag_;
};

}  // namespace

LogoutFlow::LogoutFlow(std::shared_ptr<LogoutPorts> services, std::shared_ptr<VoDialogPresenter> dialogs,
                       QObject* parent)
    : QObject(parent), services_(std::move(services)), dialogs_(std::move(dialogs)) {}

LogoutFlow::~LogoutFlow() = default;

bool LogoutFlow::canSignOutDevice() const {
  const CacheHelper* prefs = services_ ? services_->prefs() : nullptr;
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  return prefs && vel::canSignOutDevice(*prefs);
}

// Everything unclear means no: no cached user, no role or an exception while reading. The cashier
// is then offered the screen lock instead of the sign-out.
bool canSignOutDevice(const CacheHelper& prefs) {
  try {
    const auto model = CachingData::getCachedUserData(prefs);
    if (!model || !model->user) return false;
    const User& u = *model->user;
    if (u.isOwner()) return true;
    if (!u.role) return false;
    // name wins whenever it is set, even if empty; nameEn is read only when name is missing.
    // Spaces around the word do not matter, so " Manager " passes.
    const QString name = u.role->name ? *u.role->name : u.role->nameEn.value_or(QString());
    return name.trimmed().compare(QLatin1String("manager"), Qt::CaseInsensitive) == 0;
  } catch (...) {
    return false;
  }
}

// Joins the warnings on one line and puts the consequence below. An open shift and 3 items give
// "The shift is still open · 3 items in the cart", then the line about signing out. Without
// warnings the result is empty and run() uses the translated texts.
LogoutPrompt logoutPrompt(bool shiftOpen, int cartCount, bool arabic) {
  QStringList warnings;
  if (shiftOpen) warnings << confirmAndLogoutPick(arabic, "الوردية لسه مفتوحة", "The shift is still open");
  if (cartCount > 0) {
    if (arabic)
      warnings << (cartCount == 1 ? QStringLiteral("في السلة صنف واحد")
                                  : QStringLiteral("في السلة ") + QString::number(cartCount) + QStringLiteral(" أصناف"));
    else
      warnings << QString::number(cartCount) + QStringLiteral(" items in the cart");
  }
  if (warnings.isEmpty()) return {};
  return {warnings.join(QStringLiteral(" · ")) + QLatin1Char('\n') +
              confirmAndLogoutPick(arabic, "الخروج بيطلّع الجهاز من المحل. ممكن تقفل الوردية الأول من «الوردية».",
                   "Signing out takes this device out of the store. You can close the shift first from «Shift»."),
          confirmAndLogoutPick(arabic, "خروج برضه", "Sign out anyway"), true};
}

QCoro::Task<void> LogoutFlow::run(QQuickItem* context) {
  QPointer<QQuickItem> ctx(context);
  // Kept for the whole flow: the flow may go with its root mid-way.
  const std::shared_ptr<LogoutPorts> services = services_;
  const std::shared_ptr<VoDialogPresenter> dialogs = dialogs_;
  // There is no wait between this test and the guard that sets running_, so a second tap during an
  // open dialog ends here.
  if (running_ || !mounted(ctx) || !services || !dialogs) co_return;
  const bool arabic = isArabicUi();
  RunningGuard running(this, running_);
  if (canSignOutDevice()) {
    // From the first co_await on, the flow may be gone: the code below uses only locals and ports,
    // never members, and additions must do the same.
    if (!co_await services->mayLeaveUnsyncedData(context) || !mounted(ctx)) co_return;
    // Shift and cart are read after the unsynced-data question, so the warnings describe the state
    // at the time the dialog opens.
    const bool shiftOpen = services->shiftOpen();
    const LogoutPrompt prompt = logoutPrompt(shiftOpen, services->liveCartItemCount(), arabic);
    ConfirmRequest req;
    req.title = translate(QStringLiteral("logoutConfirm.title"));
    req.message = prompt.hasWarnings ? prompt.message : translate(QStringLiteral("settings.logoutBody"));
    req.confirmLabel = prompt.hasWarnings ? prompt.confirmLabel : translate(QStringLiteral("logoutConfirm.yes"));
    req.cancelLabel = translate(QStringLiteral("logoutConfirm.no"));
    req.icon = QStringLiteral("logout");
    req.confirmKey = QStringLiteral("settings-logout-confirm");
    const bool ok = co_await dialogs->confirm(req);
    // A "yes" that arrives after the item has left its window does nothing.
    if (ok && mounted(ctx)) services->signOut();
    co_return;
  }
  // Users without the right to sign out get here. Confirming leads to lockNow, and the device
  // stays signed in.
  ConfirmRequest req;
  req.title = confirmAndLogoutPick(arabic, "تسليم الكاشير لزميلك؟", "Handing over the till?");
  req.confirmLabel = confirmAndLogoutPick(arabic, "اقفل الشاشة", "Lock screen");
  req.message = confirmAndLogoutPick(arabic,
                     "تسجيل خروج الجهاز لصاحب المحل أو المدير. اقفل الشاشة واختار «مستخدم تاني» — السلة بتتحفظ باسمك.",
                     "Signing the device out is for the owner or a manager. Lock the screen and pick «Another user» — "
                     "your cart is kept under your name.");
  req.icon = QStringLiteral("lock");
  req.cancelLabel = translate(QStringLiteral("logoutConfirm.no"));
  const bool ok = co_await dialogs->confirm(req);
  if (ok && mounted(ctx)) services->lockNow(ctx.data());
}

// A QCoro task starts at once and keeps running after its handle is dropped, so the QML caller
// gets control back at the first wait.
void LogoutFlow::confirmAndLogout(QQuickItem* context) { run(context); }

}  // namespace vel
