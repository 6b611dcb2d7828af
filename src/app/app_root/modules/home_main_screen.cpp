/*
 * Connects the main screen to the rest of the till: calls from the screen's logic go out to
 * cubits, services and modules, and their signals come back as the ports' own signals. The
 * constructor makes the connections, and the methods are mostly thin forwards that do nothing, or
 * give a neutral value, when an optional service is gone. Work that has to wait runs in free
 * coroutines that own or guard what they use, catch their own errors and report them. Order
 * matters in two places: the outbox replay is set before the sync listener starts, and the shift
 * gate is set before the first-run gates.
 */
#include "app_root/modules/home_main_screen.h"

#include "core/lan_link/lan_hub.h"
#include "core/helpers/cache_helper.h"
#include "app_root/modules/auth_module.h"
#include "app_root/modules/offline_sync_module.h"
#include "app_root/modules/orders_module.h"

#include <QCoroTask>
#include <QtQuick/QQuickWindow>

#include "app_root/app_providers.h"
#include "app_root/modules/home_kitchen_paper.h"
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
#include "features/home/domain/nav_badges.h"
#include "features/onboarding/domain/first_run_gates.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/presentation/gate/shift_payment_gate.h"
#include "features/menu/data/large/large_catalog.h"
#include "features/menu/data/till_catalogs.h"
#include "features/offline_sync/domain/order_stamps.h"
#include "features/offline_sync/presentation/offline_outbox_replay.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "features/orders/domain/cart_autosaver.h"
#include "features/orders/domain/order_filters.h"
#include "features/orders/presentation/cart_autosave_start.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/printing/scan/device_heartbeat.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/scan/kitchen_presence_service.h"

namespace vel {

std::vector<SideBarModel> TillNavigationPorts::visibleList()
{
  return visibleSideBarList(providers_.prefs(), capabilities_);
}

// The position lives in the order details cubit, not here, so it lasts as long as that cubit and
// not just as long as these ports.
int TillNavigationPorts::storedPosition() { return providers_.orderDetailsCubit()->navIndex; }

void TillNavigationPorts::storePosition(int position)
{
  providers_.orderDetailsCubit()->navIndex = position;
}

QString TillNavigationPorts::shownPane() { return providers_.layoutCubit()->pane(); }

bool TillNavigationPorts::shownHideOrder() { return providers_.layoutCubit()->hideOrder(); }

void TillNavigationPorts::selectWidget(const QString& pane, bool hideOrder)
{
  providers_.layoutCubit()->selectWidget(pane, hideOrder);
}

void TillNavigationPorts::clearOrdersUnseen()
{
  if (unseen_) unseen_->clear();
}

void TillNavigationPorts::resetOrdersPagination()
{
  if (ordersList_) ordersList_->resetPagination();
}

void TillNavigationPorts::clearTableOrderForMenuTab()
{
  AppProviders& p = providers_;
  // Table mode ends: the table order goes, then the main state and the
  // cart's table.
  if (p.tableOrderCubit()->isTableOrder()) {
    p.tableOrderCubit()->clear();
    p.layoutCubit()->resetToTakeawayMode();
    p.orderDetailsCubit()->clearTableOrderContext();
    return;
  }
  // Without a table order, two leftovers are cleared separately: a table chosen for the cart, and
  // a layout still in order mode 0. Either can be there without the other.
  if (p.orderDetailsCubit()->selectedTable()) p.orderDetailsCubit()->leaveTable();
  if (p.layoutCubit()->orderMode() == 0) p.layoutCubit()->resetToTakeawayMode();
}

// Services kept as pointers are tested before use and may go first. Those used directly
// (providers, realtime, sync, offline sync and orders) must outlive this object. The body must not
// read screenPaper, stamps, dialogs or firstRunGates from services, because the initializers have
// already moved them out.
TillMainScreenPorts::TillMainScreenPorts(TillMainScreenServices services, QObject* parent)
    : MainScreenPorts(parent), providers_(services.providers), entitlements_(&services.entitlements),
      ordersList_(&services.orders.ordersList()), newOrders_(&services.orders.newOrderAlerts()),
      kitchens_(&services.kitchens), unseen_(&services.unseen), screenPaper_(std::move(services.screenPaper)),
      heartbeat_(&services.heartbeat), peripherals_(&services.peripherals), lanHub_(&services.lanHub),
      sounds_(&services.sounds), notifications_(&services.notifications), fcm_(&services.fcm), offlineSync_(services.offlineSync), orders_(services.orders), realtime_(services.realtime),
      sync_(services.sync), stamps_(std::move(services.stamps)),
      outboxReplay_(std::make_shared<OfflineOutboxReplay>(services.offlineSync.cubit())), theme_(&services.theme),
      dialogs_(std::move(services.dialogs)),
      firstRunGates_(std::move(services.firstRunGates))
{
  RealtimeService& realtime = services.realtime;
  // Each connection names this object as its receiver, so Qt drops them all when it is destroyed.
  connect(&realtime, &RealtimeService::orderEvent, this, &MainScreenPorts::orderEvent);
  connect(&realtime, &RealtimeService::inventoryEvent, this, &MainScreenPorts::inventoryEvent);
  SyncListener& sync = services.sync;
  connect(&sync, &SyncListener::orderDelta, this, &MainScreenPorts::orderDelta);
  connect(&sync, &SyncListener::pulse, this, &MainScreenPorts::pulse);
  connect(&services.capabilities, &StoreCapabilities::capsChanged, this, &MainScreenPorts::capabilitiesChanged);
  // Emitted only when a change is recorded, and carries the ids visible before it so that the
  // receiver can compare. The same signal is connected to statusChanged further down; Qt calls
  // slots in the order they were connected, so rightsChanged goes out first.
  connect(&services.entitlements, &EntitlementsRefresher::lastChangeChanged, this, [this] {
    if (entitlements_ && entitlements_->lastChange()) emit rightsChanged(entitlements_->lastChange()->previousVisibleIds);
  });
  connect(&services.unseen, &OrdersUnseen::countChanged, this, &MainScreenPorts::badgesChanged);
  connect(&services.notifications, &NotificationsCubit::hasUnreadChanged, this, &MainScreenPorts::badgesChanged);
  connect(&services.fcm, &FcmService::foregroundMessage, this, &MainScreenPorts::pushReceived);
  // Kitchen presence is connected twice, here and to statusChanged below, because both
  // devicesDot() and kitchenPresence() read it.
  connect(&services.kitchens, &KitchenPresenceService::presenceChanged, this, &MainScreenPorts::badgesChanged);
  connect(&services.peripherals, &LivePeripheralStatus::statusesChanged, this, &MainScreenPorts::badgesChanged);
  connect(&services.kitchens, &KitchenPresenceService::presenceChanged, this, &MainScreenPorts::statusChanged);
  connect(&sync, &SyncListener::healthChanged, this, &MainScreenPorts::statusChanged);
  connect(&I18n::instance(), &I18n::localeChanged, this, &MainScreenPorts::statusChanged);
  // The busy toggle's right comes with the signed-in account's rights.
  connect(&services.entitlements, &EntitlementsRefresher::lastChangeChanged, this, &MainScreenPorts::statusChanged);
  connect(&services.theme, &PosThemeController::changed, this, &MainScreenPorts::badgesChanged);
  connect(&services.orders.ordersList(), &CubitBase::stateChanged, this, &MainScreenPorts::badgesChanged);
  // A run of the offline queue that uploaded sales ends: the list shows them.
  OfflineSyncCubit* queue = &services.offlineSync.cubit();
  // wasSyncing starts from the queue's state at this moment, so a run already under way is still
  // seen to end. The lambda is mutable because it keeps the last seen value between calls: a
  // change from true to false counts as an end once, and later changes while idle do not.
  connect(queue, &CubitBase::stateChanged, this, [this, queue, wasSyncing = queue->state().isSyncing]() mutable {
    const OfflineSyncState& s = queue->state();
    const bool ended = wasSyncing && !s.isSyncing;
    wasSyncing = s.isSyncing;
    // Duplicates count as well as fresh uploads: 0 synced and 1 duplicate refreshes the list,
    // while 0 and 0 leaves it alone.
    if (ended && s.lastOutcome && s.lastOutcome->synced + s.lastOutcome->duplicates > 0 && ordersList_)
      ordersList_->refresh();
  });
}

void TillMainScreenPorts::connectRealtime() { realtime_.connectChannel(); }
void TillMainScreenPorts::refreshTableOrder() { providers_.tableOrderCubit()->refresh(); }
bool TillMainScreenPorts::tableOrderOpen() const { return providers_.tableOrderCubit()->hasSelectedTable(); }
void TillMainScreenPorts::refreshTableOrderIfDeltaMatches(const OrderDelta& delta)
{
  providers_.tableOrderCubit()->refreshIfDeltaMatches(delta.changed, delta.removed);
}
void TillMainScreenPorts::disconnectRealtime() { realtime_.disconnectChannel(); }
bool TillMainScreenPorts::realtimeConnected() const { return realtime_.isConnected(); }
void TillMainScreenPorts::startSyncListener()
{
  // Set before start(), so that the listener has the replay from its very first run.
  sync_.setOutboxReplay(outboxReplay_);
  sync_.start();
}
void TillMainScreenPorts::stopSyncListener()
{
  // The reverse of the start: the listener stops first, so it does not run without its replay.
  sync_.stop();
  sync_.setOutboxReplay(nullptr);
}
void TillMainScreenPorts::noteOrderStamp(const QString& orderId, const QString& stamp)
{
  if (stamps_) stamps_->note(orderId, stamp);
}
void TillMainScreenPorts::pauseSyncListener() { sync_.pause(); }
void TillMainScreenPorts::resumeSyncListener() { sync_.resume(); }
void TillMainScreenPorts::nudgeSyncListener(const QString& reason) { sync_.nudge(reason); }
bool TillMainScreenPorts::syncListenerActive() const { return sync_.active(); }

void TillMainScreenPorts::startPeripheralHeartbeat()
{
  if (heartbeat_) heartbeat_->start();
}

void TillMainScreenPorts::startKitchenPresence()
{
  if (kitchens_) kitchens_->start();
}

void TillMainScreenPorts::stopKitchenPresence()
{
  if (kitchens_) kitchens_->stop();
}

void TillMainScreenPorts::applyKitchenPulse(bool online)
{
  // applyPulse() takes a JSON value, so the plain bool is wrapped in one.
  if (kitchens_) kitchens_->applyPulse(nlohmann::ordered_json(online));
}

void TillMainScreenPorts::startEntitlements()
{
  if (entitlements_) entitlements_->start();
}

void TillMainScreenPorts::refreshEntitlements(bool force)
{
  if (entitlements_) entitlements_->requestRefresh(force);
}

void TillMainScreenPorts::stopEntitlements()
{
  if (entitlements_) entitlements_->stop();
}

void TillMainScreenPorts::reloadStoreSettings() { providers_.settingCubit()->getMyStoreData(); }

void TillMainScreenPorts::resumeOrdersPolling()
{
  if (ordersList_) ordersList_->resumeBackgroundPolling();
}

void TillMainScreenPorts::refreshOrders()
{
  if (ordersList_) ordersList_->refresh();
}

void TillMainScreenPorts::refreshPendingApprovalCount()
{
  if (ordersList_) ordersList_->refreshPendingApprovalCount();
}

std::optional<int> TillMainScreenPorts::listedPendingApprovals() const
{
  // Until the list has loaded once, its count means nothing, so nullopt is returned instead of 0.
  // pendingApprovals() below makes no such difference and gives the count as it stands.
  if (!ordersList_ || !ordersList_->state().lastLoadedAt) return std::nullopt;
  return ordersList_->state().pendingApprovalCount;
}

void TillMainScreenPorts::removeOrderLocally(const QString& orderId)
{
  if (ordersList_) ordersList_->removeOrderLocally(orderId);
}

void TillMainScreenPorts::patchOrderLocally(const OrderPatch& patch)
{
  if (!ordersList_) return;
  // An empty text becomes nullopt, so the list gets "no value" and not an empty string. The
  // payment status and the approval time are passed on unchanged.
  const auto text = [](const QString& v) { return v.isEmpty() ? std::nullopt : std::optional<QString>(v); };
  OrderLocalPatch local;
  local.paymentStatus = patch.paymentStatus;
  local.deliveryUuid = text(patch.deliveryUuid);
  local.deliveryStatus = text(patch.deliveryStatus);
  local.deliveryDriverName = text(patch.driverName);
  local.deliveryDriverPhone = text(patch.driverPhone);
  local.pickupCode = text(patch.pickupCode);
  local.approvedAt = patch.approvedAt;
  // The version arrives as text and is used only if all of it is a number: "17" sets v to 17,
  // while "" or "17a" makes toLongLong() report failure and leaves v unset.
  bool counter = false;
  const qint64 v = patch.version.toLongLong(&counter);
  if (counter) local.v = v;
  local.patchDeliveryOnly = patch.deliveryOnly;
  ordersList_->patchOrderLocally(patch.orderId, patch.status, local);
}

bool TillMainScreenPorts::markCustomerArrivedLocally(const QString& orderId)
{
  // False also when the orders list is gone, so true means that the list itself accepted the
  // change.
  return ordersList_ && ordersList_->markCustomerArrivedLocally(orderId);
}

void TillMainScreenPorts::patchItemStatusLocally(const QString& orderId, const QString& itemId,
                                                 const QString& itemStatus)
{
  if (ordersList_) ordersList_->patchItemStatusLocally(orderId, itemId, itemStatus);
}

namespace {

// The delta is taken by value because the caller's reference may be gone once the coroutine has
// waited, and because its lists are moved out below. The list and the ports are guarded pointers,
// since either can be destroyed in the meantime.
QCoro::Task<void> tillApplyDelta(QPointer<OrdersListCubit> list, QPointer<TillMainScreenPorts> parts, OrderDelta delta)
{
  if (!list) co_return;
  try {
    // Only the orders that the list reports as new are offered for printing, so a change to an
    // order it already holds prints nothing. An order without an id is skipped.
    const OrderDeltaApplyResult result = co_await list->applyDelta(std::move(delta.changed), std::move(delta.removed));
    for (const Orders& o : result.newOrders)
      if (parts && o.id) parts->printIncomingIfNew(*o.id);
  } catch (...) {
    reportCaught(u"an order delta");
  }
}

}  // namespace

QStringList TillMainScreenPorts::applyDelta(const OrderDelta& delta)
{
  // The delta is applied in the coroutine, which may still be running when this returns. The empty
  // list therefore says nothing about which orders were new; those are printed from the coroutine.
  tillApplyDelta(ordersList_, this, delta);
  return {};
}

void TillMainScreenPorts::offerNewOrders(const QStringList& ids)
{
  // A listed order is offered as it stands; any other reaches the alert
  // with the pending-approval scan the new order started.
  if (!newOrders_ || !ordersList_) return;
  // An id the list does not hold is skipped without an error. The pointer leads into the list's
  // state, so it is used at once and not kept.
  for (const QString& id : ids)
    if (const Orders* listed = ordersList_->state().orderById(id)) newOrders_->offer(*listed);
}

void TillMainScreenPorts::resolveNewOrder(const QString& id)
{
  if (newOrders_) newOrders_->resolve(id);
}

void TillMainScreenPorts::bumpOrdersUnseen()
{
  if (unseen_) unseen_->bump();
}

void TillMainScreenPorts::playNewOnlineOrder()
{
  if (sounds_) sounds_->notifyNewOnlineOrder();
}

void TillMainScreenPorts::playCustomerArrived()
{
  if (sounds_) sounds_->playCustomerArrived();
}

namespace {

// A new version pulled in is shown at once; a failed pull is left to the
// next pulse or tick.
QCoro::Task<void> tillFollowCatalog(std::shared_ptr<LargeCatalog> large, QPointer<AppProviders> providers,
                                    QString version)
{
  try {
    // The coroutine shares ownership of the catalog, so the catalog lasts through the pull even if
    // the providers are destroyed. The providers are only guarded, and are tested again before the
    // repaint.
    const auto applied = co_await large->followVersion(std::move(version));
    // Both the optional and the bool inside it must be true: no result and a result of false each
    // leave the screen as it is.
    if (applied && *applied && providers) providers->layoutCubit()->repaintLargeCatalog();
  } catch (...) {
    reportCaught(u"following the catalog version");
  }
}

// Works like the version follower above, but runs a sync with the default options and no version
// to aim for.
QCoro::Task<void> tillSyncCatalog(std::shared_ptr<LargeCatalog> large, QPointer<AppProviders> providers)
{
  try {
    const LargeCatalog::SyncOptions options;
    const auto applied = co_await large->sync(options);
    // Three conditions come before a repaint: there is a result, it is not an error, and its value
    // is true. They must be tested in this order, since value() is meant for a result that is ok.
    if (applied && applied->ok() && applied->value() && providers) providers->layoutCubit()->repaintLargeCatalog();
  } catch (...) {
    reportCaught(u"the catalog fallback sync");
  }
}

}  // namespace

void TillMainScreenPorts::followCatalogVersion(const QString& version)
{
  tillFollowCatalog(providers_.catalogs().large, &providers_, version);
}

bool TillMainScreenPorts::largeCatalogTier() const
{
  // Before a catalog scope is loaded there is no tier to look up, and the answer is false.
  const auto& scope = providers_.layoutCubit()->loadedScope();
  return scope && LargeCatalog::tierFor(providers_.prefs(), *scope) == u"large";
}

void TillMainScreenPorts::syncLargeCatalog() { tillSyncCatalog(providers_.catalogs().large, &providers_); }

void TillMainScreenPorts::applyAvailability(const std::vector<nlohmann::ordered_json>& records)
{
  providers_.layoutCubit()->applyAvailability(records);
}

namespace {

QCoro::Task<void> tillAskForBranch()
{
  try {
    const std::optional<bool> chosen = co_await AuthModule::branchSheet();
    // A sheet that gives no answer and one that answers false are treated alike: no notice is
    // shown.
    if (chosen && *chosen)
      AppNotice::showGlobal(translate(QStringLiteral("main.branchChosen")), NoticeKind::info);
  } catch (...) {
    reportCaught(u"the branch sheet after a placement");
  }
}

// The shift's prompts after a placement refused for want of a shift.
QCoro::Task<void> tillShiftPrompt(std::shared_ptr<ShiftPaymentGate> gate, std::optional<QString> inCountMessage,
                                  bool inCount)
{
  // The gate is empty until setShiftGate() has been called; a prompt asked for before that is
  // dropped.
  if (!gate) co_return;
  try {
    // The message belongs to the in-count prompt only; the other prompt has a text of its own, so
    // its caller passes nullopt.
    if (inCount) co_await gate->showShiftInCountPrompt(std::move(inCountMessage));
    else co_await gate->showPayNeedsShiftPrompt();
  } catch (...) {
    reportCaught(u"the shift prompt after a placement");
  }
}

}  // namespace

void TillMainScreenPorts::askForBranch() { tillAskForBranch(); }
void TillMainScreenPorts::promptPayNeedsShift() { tillShiftPrompt(shiftGate_, std::nullopt, false); }
void TillMainScreenPorts::promptShiftInCount(const QString& message) { tillShiftPrompt(shiftGate_, message, true); }
// Call this before startFirstRunGates(), which takes the gate as it is at that moment: a gate set
// later is not seen by the stale-shift check of a host already built.
void TillMainScreenPorts::setShiftGate(std::shared_ptr<ShiftPaymentGate> gate) { shiftGate_ = std::move(gate); }

// About 2 s after the screen opened: the queue read again and, online, its
// upload started.
void TillMainScreenPorts::startOfflineSession() { offlineSync_.onSessionStarted(); }

void TillMainScreenPorts::startLanSession()
{
  if (lanHub_) lanHub_->startSession();
}

void TillMainScreenPorts::endLanSession()
{
  if (lanHub_) lanHub_->endSession();
}

void TillMainScreenPorts::reloadOfflineSync() { offlineSync_.reload(); }

void TillMainScreenPorts::printOfflineReceipt(const PlacementReport& report)
{
  if (screenPaper_) screenPaper_->printReceipt(report);
}

void TillMainScreenPorts::printOfflineKitchenTicket(const PlacementReport& report)
{
  if (screenPaper_) screenPaper_->printKitchenTicket(report);
}

void TillMainScreenPorts::printIncomingIfNew(const QString& orderId)
{
  if (screenPaper_) screenPaper_->printIncomingIfNew(orderId);
}

namespace {
// The till's autosaver, once every module is made.
CartAutosaver* tillCartAutosaver(OrdersModule& orders)
{
  // Looked up on every call and not stored, so an autosaver made after these ports is still found.
  // It is null as long as the orders module has no parked-carts context.
  return orders.hasParkedCartsContext() ? orders.parkedCartsContext().autosaver() : nullptr;
}
}  // namespace

void TillMainScreenPorts::commitCartAutosave() { commitOpenCartAutosave(tillCartAutosaver(orders_)); }

void TillMainScreenPorts::saveCartAutosave()
{
  if (CartAutosaver* autosaver = tillCartAutosaver(orders_)) autosaver->saveNow();
}

void TillMainScreenPorts::showInfo(const QString& text) { AppNotice::showGlobal(text, NoticeKind::info); }

bool TillMainScreenPorts::cartHasLines() const { return providers_.orderDetailsCubit()->itemCount() > 0; }

namespace {

// The presenter and the callback are taken by value, so both live until the dialog closes. The
// callback must stay valid for that long too, as it is called only at the end.
QCoro::Task<void> tillAskToLeave(std::shared_ptr<VoDialogPresenter> dialogs, bool cartHasLines,
                                 std::function<void(bool)> answer)
{
  // The language is read once, so the title, the message and the buttons agree even if the locale
  // changes while the request is being built.
  const bool arabic = I18n::instance().isArabic();
  ConfirmRequest request;
  request.title = translateOnScreen(arabic, QStringLiteral("main.leaveTitle"));
  request.confirmLabel = translateOnScreen(arabic, QStringLiteral("main.leaveConfirm"));
  request.cancelLabel = translateOnScreen(arabic, QStringLiteral("main.leaveCancel"));
  request.icon = QStringLiteral("logout");
  if (cartHasLines) request.message = translateOnScreen(arabic, QStringLiteral("main.leaveCartKept"));
  // Starts as false, so a dialog that throws counts as "stay". The answer is given after the try
  // block, so the caller hears back on failure as well.
  bool leave = false;
  try {
    leave = co_await dialogs->confirm(std::move(request));
  } catch (...) {
    reportCaught(u"the leave dialog");
  }
  answer(leave);
}

}  // namespace

void TillMainScreenPorts::askToLeave(bool cartHasLines, std::function<void(bool)> answer)
{
  tillAskToLeave(dialogs_, cartHasLines, std::move(answer));
}

void TillMainScreenPorts::closeTill()
{
  // Without a window there is nothing to close, and the call does nothing.
  if (QQuickWindow* window = appWindow()) window->close();
}

// With the counter gone the badge reads 0, the same as when nothing is unseen.
int TillMainScreenPorts::ordersUnseen() const { return unseen_ ? unseen_->count() : 0; }
int TillMainScreenPorts::pendingApprovals() const
{
  return ordersList_ ? ordersList_->state().pendingApprovalCount : 0;
}

QString TillMainScreenPorts::devicesDot() const
{
  const KitchenPresenceState presence = kitchens_ ? kitchens_->current() : KitchenPresenceState::unknown;
  // The vel:: prefix is needed: inside this method the plain name finds the member, which hides
  // the free function. A missing peripheral service counts as an empty list, and a missing kitchen
  // service as an unknown presence.
  return devicesDotName(vel::devicesDot(peripherals_ ? peripherals_->statuses() : std::vector<PeripheralStatus>{},
                                        presence));
}

// The gates' dialogs sit over the main screen; each gate stops once it is
// gone. The stale-shift warning is the shift's; the notification pre-prompt
// belongs to the push subsystem, which this till does not have: it is never
// due (no push permission to ask for on the desktop).
void TillMainScreenPorts::startFirstRunGates(QQuickItem* screen)
{
  // The gates may still call the host after these ports are gone, so its callbacks capture guarded
  // or weak pointers and never this. Keep to that when adding a callback.
  QPointer<QQuickItem> where(screen);
  FirstRunHost host;
  host.mainScreenShown = [where] { return where && where->isVisible(); };
  // The gates may still run when the root's shift guard is gone: then no
  // shift is known and none is asked for.
  const QPointer<ShiftGuard> shift(&providers_.shiftGuard());
  host.storeRequiresShift = [shift] { return shift && shift->storeRequiresShift(); };
  host.hasActiveShift = [shift] { return shift && shift->hasActiveShift(); };
  // Gives nullopt both when the guard is gone and when the back end reports no shift, so the gates
  // cannot tell the two apart. The capture belongs to the lambda and not to the coroutine's frame,
  // so the host must be kept while one of its tasks is waiting.
  host.syncShiftFromBackend = [shift]() -> QCoro::Task<std::optional<nlohmann::ordered_json>> {
    if (!shift) co_return std::nullopt;
    const std::optional<ShiftEntity> synced = co_await shift->syncFromBackend();
    if (!synced) co_return std::nullopt;
    co_return synced->toJson();
  };
  host.showOpenShiftFirst = []() -> QCoro::Task<void> { co_await AuthModule::openShiftFirstSheet(); };
  // Held weakly so that the host does not keep the gate alive. Each call locks it, and the locked
  // pointer then holds the gate until the warning is done.
  const std::weak_ptr<ShiftPaymentGate> gate = shiftGate_;
  host.warnStaleShift = [gate]() -> QCoro::Task<void> {
    if (const std::shared_ptr<ShiftPaymentGate> held = gate.lock()) co_await held->maybeWarnStaleShift();
  };
  // The push service decides whether to invite; this till has no invite
  // dialog of its own, so an invite that is due is put off as "Later".
  const QPointer<FcmService> fcm(fcm_);
  host.shouldShowPrePrompt = [fcm]() -> QCoro::Task<bool> {
    // Without the push service no invite is due, so the gates have nothing to show or to put off.
    if (!fcm) co_return false;
    co_return co_await fcm->shouldShowPrePrompt();
  };
  host.showPrePrompt = []() -> QCoro::Task<bool> { co_return false; };
  host.requestPermission = [fcm]() -> QCoro::Task<void> {
    if (fcm) co_await fcm->requestFromPrePrompt();
  };
  host.snoozePrePrompt = [fcm]() -> QCoro::Task<void> {
    if (fcm) co_await fcm->snoozePrePrompt();
  };
  // The host is moved into the gates, which own its callbacks from here on.
  if (firstRunGates_) firstRunGates_->run(std::move(host));
}

// Read from the stored preferences on each call, so a change of rights shows at the next
// statusChanged without anything cached here.
bool TillMainScreenPorts::busyToggleAllowed() const { return BusyToggleChipState::busyAllowed(providers_.prefs()); }

KitchenPresenceState TillMainScreenPorts::kitchenPresence() const
{
  return kitchens_ ? kitchens_->current() : KitchenPresenceState::unknown;
}

SyncHealth TillMainScreenPorts::syncHealth() const { return sync_.health(); }

bool TillMainScreenPorts::unreadNotifications() const { return notifications_ && notifications_->hasUnread(); }

void TillMainScreenPorts::fetchNotificationsSilently()
{
  // The result is dropped, as nobody waits for it: a change in the unread state reaches the screen
  // through the hasUnreadChanged connection made in the constructor.
  if (notifications_) (void)notifications_->fetchList(true);
}

QString TillMainScreenPorts::storeName() const
{
  // The theme is asked first, so the cached user is not read at all when the header shows no store
  // name.
  if (!theme_ || !theme_->headerShowsStoreName()) return {};
  const auto user = CachingData::getCachedUserData(providers_.prefs());
  // The user and the store inside it are both optional, so each level is tested before the next is
  // read. With any of them missing the name is empty.
  if (!user || !user->user || !user->user->store) return {};
  const auto& store = *user->user->store;
  return navStoreName(I18n::instance().isArabic(), store.nameAr, store.nameEn);
}

}  // namespace vel
