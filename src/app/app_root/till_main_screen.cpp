/*
 * Joins the main screen to the till's services: service signals are re-emitted as the screen's
 * own, and the screen's calls are handed to the service that does the work. The state behind them
 * stays in the services and in the holders that AppProviders gives out, so the getters read it
 * afresh at the call. Work that waits for a dialog or the network runs in free coroutines that are
 * started and not awaited; they take their arguments by value and report their own exceptions.
 * Services kept as pointers are tested before use, while the realtime, sync and offline holders
 * are used directly and must outlive these parts.
 */
#include "app_root/till_main_screen.h"
#include "core/helpers/cache_helper.h"
#include "app_root/till_offline_sync.h"

#include <QCoroTask>
#include <QtQuick/QQuickWindow>

#include "app_root/app_providers.h"
#include "app_root/till_kitchen_printing.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/realtime/realtime_service.h"
#include "core/realtime/sync_listener.h"
#include "core/session/entitlements_refresher.h"
#include "core/session/store_capabilities.h"
#include "core/startup/startup_sequence.h"
#include "core/theme/pos_theme_controller.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/ui/app_window.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/auth/presentation/pin_views/view_presenter.h"
#include "features/home/domain/nav_badges.h"
#include "features/onboarding/domain/first_run_gates.h"
#include "features/shift/domain/shift_guard.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/till_catalogs.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "features/offline_sync/presentation/offline_outbox_replay.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/domain/order_filters.h"
#include "features/orders/presentation/cart_autosave_start.h"
#include "features/orders/presentation/new_order_alerts.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/kitchen_presence_service.h"

namespace vel {

// Built again on every call from the preferences and the capabilities, so an index taken from an
// earlier list may name another entry once either has changed.
std::vector<SideBarModel> TillNavigationHost::visibleList()
{
  return visibleSideBarList(providers_.prefs(), capabilities_);
}

// The position lives in the order details cubit and not in this host, so a host made anew reads
// the position the last one stored.
int TillNavigationHost::storedPosition() { return providers_.orderDetailsCubit()->navIndex; }

void TillNavigationHost::storePosition(int position)
{
  providers_.orderDetailsCubit()->navIndex = position;
}

QString TillNavigationHost::shownPane() { return providers_.layoutCubit()->pane(); }

bool TillNavigationHost::shownHideOrder() { return providers_.layoutCubit()->hideOrder(); }

void TillNavigationHost::selectWidget(const QString& pane, bool hideOrder)
{
  providers_.layoutCubit()->selectWidget(pane, hideOrder);
}

void TillNavigationHost::clearOrdersUnseen()
{
  if (unseen_) unseen_->clear();
}

// The two tests are independent: a till in order mode 0 with no table selected is still reset to
// takeaway. The mode is read after the table was left, so the second test sees whatever
// leaveTable() made of it.
void TillNavigationHost::clearTableOrderForMenuTab()
{
  AppProviders& p = providers_;
  if (p.orderDetailsCubit()->selectedTable()) p.orderDetailsCubit()->leaveTable();
  if (p.layoutCubit()->orderMode() == 0) p.layoutCubit()->resetToTakeawayMode();
}

// The shared helpers (paper, stamps, dialogs, gates) are moved out of `services`, so the body must
// not read those four from it again; what it does read there was not moved. The outbox replay is
// made once here over the offline holder's cubit and reused by each start of the sync listener.
TillMainScreenParts::TillMainScreenParts(TillMainScreenServices services, QObject* parent)
    : MainScreenParts(parent), providers_(services.providers), entitlements_(&services.entitlements), newOrders_(&services.newOrders),
      kitchens_(&services.kitchens), unseen_(&services.unseen), screenPaper_(std::move(services.screenPaper)),
      heartbeat_(&services.heartbeat), offlineSync_(services.offlineSync), realtime_(services.realtime),
      sync_(services.sync), stamps_(std::move(services.stamps)),
      outboxReplay_(std::make_shared<OfflineOutboxReplay>(services.offlineSync.cubit())), theme_(&services.theme), dialogs_(std::move(services.dialogs)),
      firstRunGates_(std::move(services.firstRunGates))
{
  RealtimeService& realtime = services.realtime;
  // Signal joined to signal: the arguments pass through unchanged and no slot of this class runs.
  // Qt drops the connection when either end is destroyed, so nothing has to be disconnected by
  // hand.
  connect(&realtime, &RealtimeService::orderEvent, this, &MainScreenParts::orderEvent);
  connect(&realtime, &RealtimeService::inventoryEvent, this, &MainScreenParts::inventoryEvent);
  SyncListener& sync = services.sync;
  connect(&sync, &SyncListener::orderDelta, this, &MainScreenParts::orderDelta);
  connect(&sync, &SyncListener::pulse, this, &MainScreenParts::pulse);
  connect(&services.capabilities, &StoreCapabilities::capsChanged, this, &MainScreenParts::capabilitiesChanged);
  // The change carries the ids that were visible before it, which the screen could not work out
  // afterwards. With no last change nothing is emitted here. Qt calls slots in the order they were
  // connected, so rightsChanged goes out before the statusChanged that the same signal raises
  // further down.
  connect(&services.entitlements, &EntitlementsRefresher::lastChangeChanged, this, [this] {
    if (entitlements_ && entitlements_->lastChange()) emit rightsChanged(entitlements_->lastChange()->previousVisibleIds);
  });
  connect(&services.unseen, &OrdersUnseen::countChanged, this, &MainScreenParts::badgesChanged);
  // Both devicesDot() and kitchenPresence() read the presence, so one change raises the badge
  // signal and the status signal.
  connect(&services.kitchens, &KitchenPresenceService::presenceChanged, this, &MainScreenParts::badgesChanged);
  connect(&services.kitchens, &KitchenPresenceService::presenceChanged, this, &MainScreenParts::statusChanged);
  connect(&sync, &SyncListener::healthChanged, this, &MainScreenParts::statusChanged);
  connect(&I18n::instance(), &I18n::localeChanged, this, &MainScreenParts::statusChanged);
  // The busy toggle's right comes with the signed-in account's rights.
  connect(&services.entitlements, &EntitlementsRefresher::lastChangeChanged, this, &MainScreenParts::statusChanged);
  // storeName() asks this theme whether the header shows a name at all, so its result can change
  // with the theme.
  connect(&services.theme, &PosThemeController::changed, this, &MainScreenParts::badgesChanged);
}

void TillMainScreenParts::connectRealtime() { realtime_.connectChannel(); }
void TillMainScreenParts::disconnectRealtime() { realtime_.disconnectChannel(); }
bool TillMainScreenParts::realtimeConnected() const { return realtime_.isConnected(); }
void TillMainScreenParts::startSyncListener()
{
  // The replay is set before the start, so the listener has it from its first run.
  sync_.setOutboxReplay(outboxReplay_);
  sync_.start();
}
void TillMainScreenParts::stopSyncListener()
{
  // The reverse order of the start: the listener is stopped while it still holds the replay, and
  // the replay is taken away afterwards. The shared pointer kept here lets a later start hand over
  // the same one.
  sync_.stop();
  sync_.setOutboxReplay(nullptr);
}
void TillMainScreenParts::noteOrderStamp(const QString& orderId, const QString& stamp)
{
  // Without a stamp keeper the stamp is dropped and the order is otherwise unaffected.
  if (stamps_) stamps_->note(orderId, stamp);
}
void TillMainScreenParts::pauseSyncListener() { sync_.pause(); }
void TillMainScreenParts::resumeSyncListener() { sync_.resume(); }
void TillMainScreenParts::nudgeSyncListener(const QString& reason) { sync_.nudge(reason); }
bool TillMainScreenParts::syncListenerActive() const { return sync_.active(); }

void TillMainScreenParts::startPeripheralHeartbeat()
{
  if (heartbeat_) heartbeat_->start();
}

void TillMainScreenParts::startKitchenPresence()
{
  // The task gets its own guarded pointer and not `this`, so it does not depend on these parts
  // still being there; a service that is gone by then makes it end without a refresh.
  QPointer<KitchenPresenceService> kitchens = kitchens_;
  runGuarded(
      [kitchens]() -> QCoro::Task<void> {
        if (kitchens) co_await kitchens->refresh();
      },
      QStringLiteral("kitchen presence"));
}

void TillMainScreenParts::startEntitlements()
{
  if (entitlements_) entitlements_->start();
}

void TillMainScreenParts::refreshEntitlements(bool force)
{
  if (entitlements_) entitlements_->requestRefresh(force);
}

void TillMainScreenParts::stopEntitlements()
{
  if (entitlements_) entitlements_->stop();
}

void TillMainScreenParts::reloadStoreSettings() { providers_.settingCubit()->getMyStoreData(); }

void TillMainScreenParts::offerNewOrders(const QStringList& ids)
{
  // The whole list is handed over in one call; resolveNewOrder() later takes the ids back one at a
  // time.
  if (newOrders_) newOrders_->offerAll(ids);
}

void TillMainScreenParts::resolveNewOrder(const QString& id)
{
  if (newOrders_) newOrders_->resolve(id);
}

void TillMainScreenParts::bumpOrdersUnseen()
{
  if (unseen_) unseen_->bump();
}

namespace {

// A new version pulled in is shown at once; a failed pull is left to the
// next pulse or tick.
QCoro::Task<void> tillFollowCatalog(std::shared_ptr<LargeCatalog> large, QPointer<AppProviders> providers,
                                    QString version)
{
  try {
    // `large` is a shared pointer held by the coroutine, so the catalog stays alive through the
    // wait. The providers are held weakly and may go meanwhile, hence the test after the await. No
    // result and a result of false both leave the screen as it is; a result of true repaints.
    const auto applied = co_await large->followVersion(std::move(version));
    if (applied && *applied && providers) providers->layoutCubit()->repaintLargeCatalog();
  } catch (...) {
    reportCaught(u"following the catalog version");
  }
}

QCoro::Task<void> tillSyncCatalog(std::shared_ptr<LargeCatalog> large, QPointer<AppProviders> providers)
{
  try {
    const LargeCatalog::SyncOptions options;
    const auto applied = co_await large->sync(options);
    // Three things must hold before a repaint: a result came, it is a success, and its value is
    // true. A sync that succeeded with false, for example, passes the first two tests and paints
    // nothing.
    if (applied && applied->ok() && applied->value() && providers) providers->layoutCubit()->repaintLargeCatalog();
  } catch (...) {
    reportCaught(u"the catalog fallback sync");
  }
}

}  // namespace

void TillMainScreenParts::followCatalogVersion(const QString& version)
{
  // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
  // handle. The version is copied into the coroutine, so the caller's string may go as soon as
  // this returns.
  tillFollowCatalog(providers_.catalogs().large, &providers_, version);
}

bool TillMainScreenParts::largeCatalogTier() const
{
  // Before a scope is loaded there is no tier to look up, and the answer is false.
  const auto& scope = providers_.layoutCubit()->loadedScope();
  return scope && LargeCatalog::tierFor(providers_.prefs(), *scope) == u"large";
}

void TillMainScreenParts::syncLargeCatalog() { tillSyncCatalog(providers_.catalogs().large, &providers_); }

void TillMainScreenParts::applyAvailability(const std::vector<nlohmann::ordered_json>& records)
{
  providers_.layoutCubit()->applyAvailability(records);
}

namespace {

QCoro::Task<void> tillAskForBranch()
{
  try {
    const std::optional<bool> chosen = co_await showBranchSelectionSheet();
    // The sheet has three outcomes: none, false and true. The first two say nothing to the
    // cashier; true shows the notice.
    if (chosen && *chosen)
      AppNotice::showGlobal(translate(QStringLiteral("main.branchChosen")), NoticeKind::info);
  } catch (...) {
    reportCaught(u"the branch sheet after a placement");
  }
}

// The shift screen is not part of this build: the prompt tells the cashier
// what the sale waits for.
QCoro::Task<void> tillShiftPrompt(std::shared_ptr<VoDialogPresenter> dialogs, QString message)
{
  const bool arabic = I18n::instance().isArabic();
  ConfirmRequest r;
  r.title = translateArabicOrEnglish(arabic, QStringLiteral("cart.pay.shiftNeededTitle"));
  // An empty message selects the standard text, which is how promptPayNeedsShift() calls it;
  // promptShiftInCount() passes its own wording, and that is shown as it came.
  r.message = message.isEmpty() ? translateArabicOrEnglish(arabic, QStringLiteral("cart.pay.shiftNeededMessage"))
                                : message;
  r.confirmLabel = translateArabicOrEnglish(arabic, QStringLiteral("cart.pay.shiftNeededOk"));
  r.icon = QStringLiteral("lock");
  try {
    // The answer is not used: the prompt informs, and closing it either way changes nothing here.
    co_await dialogs->confirm(std::move(r));
  } catch (...) {
    reportCaught(u"the shift prompt after a placement");
  }
}

}  // namespace

void TillMainScreenParts::askForBranch() { tillAskForBranch(); }
void TillMainScreenParts::promptPayNeedsShift() { tillShiftPrompt(dialogs_, QString()); }
void TillMainScreenParts::promptShiftInCount(const QString& message) { tillShiftPrompt(dialogs_, message); }

// About 2 s after the screen opened: the queue read again and, online, its
// upload started.
void TillMainScreenParts::startOfflineSession() { offlineSync_.onSessionStarted(); }

void TillMainScreenParts::reloadOfflineSync() { offlineSync_.reload(); }

void TillMainScreenParts::printOfflineReceipt(const PlacementReport& report)
{
  // No paper helper means no print; the kitchen ticket and the incoming receipt below follow the
  // same rule.
  if (screenPaper_) screenPaper_->printReceipt(report);
}

void TillMainScreenParts::printOfflineKitchenTicket(const PlacementReport& report)
{
  if (screenPaper_) screenPaper_->printKitchenTicket(report);
}

void TillMainScreenParts::printIncomingIfNew(const QString& orderId)
{
  if (screenPaper_) screenPaper_->printIncomingIfNew(orderId);
}

namespace {
// The root's autosaver, once wire() made the parked carts.
CartAutosaver* tillCartAutosaver(const AppProviders& providers)
{
  return providers.parkedCarts() ? providers.parkedCarts()->autosaver() : nullptr;
}
}  // namespace

void TillMainScreenParts::commitCartAutosave() { commitOpenCartAutosave(tillCartAutosaver(providers_)); }

void TillMainScreenParts::saveCartAutosave()
{
  // Until the parked carts exist there is no autosaver, and the call saves nothing.
  if (CartAutosaver* autosaver = tillCartAutosaver(providers_)) autosaver->saveNow();
}

void TillMainScreenParts::showInfo(const QString& text) { AppNotice::showGlobal(text, NoticeKind::info); }

bool TillMainScreenParts::cartHasLines() const { return providers_.orderDetailsCubit()->itemCount() > 0; }

namespace {

QCoro::Task<void> tillAskToLeave(std::shared_ptr<VoDialogPresenter> dialogs, bool cartHasLines,
                                 std::function<void(bool)> answer)
{
  const bool arabic = I18n::instance().isArabic();
  ConfirmRequest request;
  request.title = translateArabicOrEnglish(arabic, QStringLiteral("main.leaveTitle"));
  request.confirmLabel = translateArabicOrEnglish(arabic, QStringLiteral("main.leaveConfirm"));
  request.cancelLabel = translateArabicOrEnglish(arabic, QStringLiteral("main.leaveCancel"));
  request.icon = QStringLiteral("logout");
  // The message is set for a cart with lines only; with an empty cart the dialog keeps the
  // request's default message.
  if (cartHasLines) request.message = translateArabicOrEnglish(arabic, QStringLiteral("main.leaveCartKept"));
  // Staying is the default. If the dialog throws, the failure is reported and this value stands,
  // so the till is not left because of an error.
  bool leave = false;
  try {
    leave = co_await dialogs->confirm(std::move(request));
  } catch (...) {
    reportCaught(u"the leave dialog");
  }
  // Placed after the try block so that it runs on both paths: the caller gets one answer per
  // question, and an exception from the callback is not reported as a dialog failure.
  answer(leave);
}

}  // namespace

void TillMainScreenParts::askToLeave(bool cartHasLines, std::function<void(bool)> answer)
{
  // The answer may come long after this call has returned, so whatever the callback captures must
  // still be valid when the dialog closes.
  tillAskToLeave(dialogs_, cartHasLines, std::move(answer));
}

void TillMainScreenParts::closeTill()
{
  if (QQuickWindow* window = appWindow()) window->close();
}

int TillMainScreenParts::ordersUnseen() const { return unseen_ ? unseen_->count() : 0; }

QString TillMainScreenParts::devicesDot() const
{
  // The peripheral heartbeat is not in this build: its list is empty, so
  // only a kitchen screen's presence could count, and none is listed.
  const KitchenPresenceState presence = kitchens_ ? kitchens_->current() : KitchenPresenceState::unknown;
  // The qualifier is needed: inside this method the plain name would find the method itself and
  // not the free function.
  return devicesDotName(vel::devicesDot({}, presence));
}

// The gates' dialogs sit over the main screen; each gate stops once it is
// gone. The stale-shift warning and the notification pre-prompt belong to
// the shift and push subsystems, which this till does not have: the first
// does nothing and the second is never due (no push permission to ask for
// on the desktop).
void TillMainScreenParts::startFirstRunGates(QQuickItem* screen)
{
  QPointer<QQuickItem> where(screen);
  FirstRunHost host;
  // A deleted screen and a hidden one both count as not shown, since the guarded pointer turns
  // null when the item is destroyed.
  host.mainScreenShown = [where] { return where && where->isVisible(); };
  // The gates may still run when the root's store is gone: then no shift is
  // known.
  const QPointer<CacheHelper> prefs(&providers_.prefs());
  host.storeRequiresShift = [prefs] { return prefs && ShiftGuard::storeRequiresShift(*prefs); };
  host.hasActiveShift = [prefs] { return prefs && ShiftGuard::hasActiveShift(*prefs); };
  // The gates may still run when the root's helper is gone: then no answer
  // comes, and the locally known shift stands.
  host.syncShiftFromBackend = [http = QPointer<HttpHelper>(&providers_.http()), prefs]()
      -> QCoro::Task<std::optional<nlohmann::ordered_json>> {
    // The preferences are tested first because both later paths read them. Gone preferences give
    // no answer, a gone helper gives the stored shift, and with both present the back end is
    // asked.
    if (!prefs) co_return std::nullopt;
    if (!http) co_return ShiftGuard::loadValidated(*prefs).shift;
    co_return co_await ShiftGuard::syncFromBackend(*http, *prefs);
  };
  // The wrapper drops the result of the dialog, as the host's callback returns nothing.
  host.showOpenShiftFirst = []() -> QCoro::Task<void> { (void)co_await showOpenShiftFirst(); };
  host.warnStaleShift = []() -> QCoro::Task<void> { co_return; };
  host.shouldShowPrePrompt = []() -> QCoro::Task<bool> { co_return false; };
  host.showPrePrompt = []() -> QCoro::Task<bool> { co_return false; };
  host.requestPermission = []() -> QCoro::Task<void> { co_return; };
  host.snoozePrePrompt = []() -> QCoro::Task<void> { co_return; };
  // None of the callbacks captures `this`; they hold guarded pointers of their own, so the gates
  // may run on after these parts are gone.
  if (firstRunGates_) firstRunGates_->run(std::move(host));
}

bool TillMainScreenParts::busyToggleAllowed() const { return BusyToggleChipState::busyAllowed(providers_.prefs()); }

KitchenPresenceState TillMainScreenParts::kitchenPresence() const
{
  // A service that is gone reads as unknown, the same fallback devicesDot() uses.
  return kitchens_ ? kitchens_->current() : KitchenPresenceState::unknown;
}

SyncHealth TillMainScreenParts::syncHealth() const { return sync_.health(); }

// The notification badge's poll is not in this build: nothing is unread.
bool TillMainScreenParts::unreadNotifications() const { return false; }

QString TillMainScreenParts::storeName() const
{
  // An empty name is the answer whenever a link is absent: no theme, a theme that hides the name,
  // no cached user, no account in it, or no store on the account.
  if (!theme_ || !theme_->headerShowsStoreName()) return {};
  const auto user = CachingData::getCachedUserData(providers_.prefs());
  if (!user || !user->user || !user->user->store) return {};
  // This refers into the local `user`, which has to stay in scope until the name is built.
  const auto& store = *user->user->store;
  return navStoreName(I18n::instance().isArabic(), store.nameAr, store.nameEn);
}

}  // namespace vel
