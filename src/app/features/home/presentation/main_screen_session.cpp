/*
 * Turns realtime events, sync deltas, pulses and window changes into calls on the ports, which do
 * the actual work. open() subscribes and joins the channel, a delayed step then starts the
 * background services, and close() ends the session for good: it can't be opened again. Handlers
 * check isShown() and their guarded pointers before acting, as the ports or the navigation may be
 * gone. Order changes come by two routes: events patch single orders at once, while anything they
 * can't patch waits for a delta or, with the sync listener inactive, for a debounced reload.
 */
#include "features/home/presentation/main_screen_session.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QWindow>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

#include <memory>

#include "core/i18n/app_i18n.h"
#include "features/home/domain/side_bar.h"

namespace vel {

MainScreenSession::MainScreenSession(QObject* parent) : QObject(parent), startTimer_(this), debounce_(this)
{
  startTimer_.setSingleShot(true);
  startTimer_.setInterval(kStartDelayMs);
  connect(&startTimer_, &ClockTimer::timeout, this, &MainScreenSession::startBackgroundWork);
  debounce_.setSingleShot(true);
  debounce_.setInterval(kDebounceMs);
  connect(&debounce_, &ClockTimer::timeout, this, &MainScreenSession::onDebounce);
}

// Does nothing after an explicit close(), or when the session never opened.
MainScreenSession::~MainScreenSession() { close(); }

void MainScreenSession::open()
{
  // Without ports opened_ stays false, so a later call can still open the session.
  if (opened_ || !parts_) return;
  opened_ = true;
  MainScreenPorts* p = parts_;
  // Connected before the channel is joined, so an event emitted during connectRealtime() is not
  // lost.
  subscriptions_ << connect(p, &MainScreenPorts::orderEvent, this, &MainScreenSession::onOrderEvent)
                 << connect(p, &MainScreenPorts::inventoryEvent, this, &MainScreenSession::onInventory);
  p->connectRealtime();
  subscriptions_ << connect(p, &MainScreenPorts::orderDelta, this, &MainScreenSession::onOrderDelta)
                 << connect(p, &MainScreenPorts::pulse, this, &MainScreenSession::onPulse)
                 << connect(p, &MainScreenPorts::pushReceived, this, [this] {
                      if (isShown() && parts_) parts_->nudgeSyncListener(QStringLiteral("fcm"));
                    })
                 << connect(p, &MainScreenPorts::rightsChanged, this, &MainScreenSession::onRightsChanged)
                 << connect(p, &MainScreenPorts::capabilitiesChanged, this, &MainScreenSession::onCapabilitiesChanged);
  // The baseline onCapabilitiesChanged() compares with to see whether the visible list really
  // changed.
  if (navigation_) visibleIds_ = navigation_->visibleIds();
  // Closing the till ends the process: the open cart is on disk first.
  subscriptions_ << connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                            [this] { lifecycle(AppLifecycle::detached); });
  startTimer_.start();
  afterFirstFrame();
}

void MainScreenSession::afterFirstFrame()
{
  // The zero timer in the frame handler below has no context object, so the callback can outlive
  // the session and must check for it.
  QPointer<MainScreenSession> self(this);
  const auto run = [self] {
    if (!self || self->closed_ || !self->parts_) return;
    // Keeps the shared count of drawn screens paired: one step up here, one step down in close().
    if (!self->drawn_) {
      self->drawn_ = true;
      self->parts_->noteScreenDrawn(true);
    }
    // noteScreenDrawn() may emit screenDrawnChanged, and a slot on it could close or destroy this
    // session, so everything is checked again.
    if (!self || self->closed_ || !self->parts_) return;
    self->parts_->startFirstRunGates(qobject_cast<QQuickItem*>(self->parent()));
  };
  auto* quick = qobject_cast<QQuickWindow*>(window_.data());
  // Without a Quick window there is no frame to wait for; the next turn of the event loop stands
  // in for it.
  if (!quick) {
    QTimer::singleShot(0, this, run);
    return;
  }
  // frameSwapped comes with every frame, so the handler holds its own connection to drop it at the
  // first one. The signal can be emitted on the render thread; the queued connection brings the
  // handler to this object's thread.
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(quick, &QQuickWindow::frameSwapped, this, [once, run] {
    QObject::disconnect(*once);
    // Out of the render signal: the gates open dialogs.
    QTimer::singleShot(0, run);
  }, Qt::QueuedConnection);
  // Lets close() drop the handler when no frame was ever drawn.
  subscriptions_ << *once;
}

void MainScreenSession::close()
{
  if (!opened_ || closed_) return;
  // Set before the teardown, so handlers reached by the calls below see isShown() as false and
  // return.
  closed_ = true;
  startTimer_.stop();
  debounce_.stop();
  pendingCreated_.clear();
  for (const auto& c : subscriptions_) disconnect(c);
  subscriptions_.clear();
  for (const auto& c : windowSubscriptions_) disconnect(c);
  windowSubscriptions_.clear();
  if (window_) window_->removeEventFilter(this);
  disconnect(layoutSubscription_);
  delete catalogFallback_;
  catalogFallback_ = nullptr;
  if (MainScreenPorts* p = parts_) {
    // Only a session that counted itself as drawn takes its count back; one closed before its
    // first frame leaves the count alone.
    if (drawn_) p->noteScreenDrawn(false);
    drawn_ = false;
    p->endLanSession();
    p->stopEntitlements();
    p->stopSyncListener();
    p->disconnectRealtime();
    p->stopKitchenPresence();
  }
  if (saleTab_) saleTab_->setOnScreen(true);
}

void MainScreenSession::setWindow(QWindow* window)
{
  if (window == window_) return;
  for (const auto& c : windowSubscriptions_) disconnect(c);
  windowSubscriptions_.clear();
  if (window_) window_->removeEventFilter(this);
  window_ = window;
  emit partsChanged();
  if (!window) return;
  // The starting state for the transitions below: a window handed over minimised gives resumed
  // when it is restored.
  minimized_ = window->visibility() == QWindow::Minimized;
  windowSubscriptions_ << connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility v) {
    const bool minimized = v == QWindow::Minimized;
    const auto state = lifecycleForVisibility(minimized_, minimized);
    minimized_ = minimized;
    if (state) lifecycle(*state);
  });
  window->installEventFilter(this);
}

bool MainScreenSession::eventFilter(QObject* watched, QEvent* event)
{
  // Only watches: the base filter returns false, so the close event still reaches the window.
  if (watched == window_ && event->type() == QEvent::Close) lifecycle(AppLifecycle::detached);
  return QObject::eventFilter(watched, event);
}

void MainScreenSession::setLayout(LayoutCubit* layout)
{
  if (layout == layout_) return;
  disconnect(layoutSubscription_);
  layout_ = layout;
  emit partsChanged();
  if (!layout) return;
  // The report already in the state counts as seen, so attaching a layout does not replay it.
  lastEmission_ = layout->state().emission;
  layoutSubscription_ = connect(layout, &CubitBase::stateChanged, this, [this] {
    if (!layout_ || !parts_ || !isShown()) return;
    const LayoutCubitState& s = layout_->state();
    // Each report once, however many other changes follow it.
    if (s.emission == lastEmission_) return;
    lastEmission_ = s.emission;
    reactToMainState(s.last, *parts_);
  });
}

void MainScreenSession::reactToMainState(const LayoutState& state, MainScreenPorts& parts)
{
  switch (state.kind) {
    case LayoutStateKind::createOrderSavedOffline:
      parts.reloadOfflineSync();
      // The queue view reloads either way; printing needs the report's data.
      if (state.report) {
        parts.printOfflineReceipt(*state.report);
        parts.printOfflineKitchenTicket(*state.report);
      }
      break;
    case LayoutStateKind::createOrderBranchRequired:
      parts.askForBranch();
      break;
    case LayoutStateKind::createOrderShiftRequired:
      parts.promptPayNeedsShift();
      break;
    case LayoutStateKind::createOrderShiftInCount:
      parts.promptShiftInCount(state.message);
      break;
    default:
      break;
  }
}

// Only crossing the minimised state counts: maximised to full screen is false to false and gives
// nothing, while true to false gives resumed.
std::optional<AppLifecycle> MainScreenSession::lifecycleForVisibility(bool wasMinimized, bool minimized)
{
  if (minimized && !wasMinimized) return AppLifecycle::paused;
  if (!minimized && wasMinimized) return AppLifecycle::resumed;
  return std::nullopt;
}

void MainScreenSession::lifecycle(AppLifecycle state)
{
  MainScreenPorts* p = parts_;
  if (!p || !isShown()) return;
  switch (state) {
    case AppLifecycle::resumed:
      foreground_ = true;
      p->connectRealtime();
      p->refreshEntitlements(true);
      p->resumeSyncListener();
      // When resuming left the listener inactive, no delta will bring what was missed in the
      // background, so the list is reloaded.
      if (!p->syncListenerActive()) p->refreshOrders();
      break;
    case AppLifecycle::paused:
      // Also holds back the catalog sync in onCatalogTick() until the till is resumed.
      foreground_ = false;
      p->saveCartAutosave();
      p->pauseSyncListener();
      p->disconnectRealtime();
      break;
    case AppLifecycle::detached:
      foreground_ = false;
      // The process may end right after a close: the cart is written now.
      p->commitCartAutosave();
      p->pauseSyncListener();
      p->disconnectRealtime();
      break;
    case AppLifecycle::inactive:
      break;
  }
}

void MainScreenSession::startBackgroundWork()
{
  MainScreenPorts* p = parts_;
  if (!p || !isShown() || started_) return;
  started_ = true;
  p->startSyncListener();
  p->startKitchenPresence();
  p->startPeripheralHeartbeat();
  p->startPendingPrints();
  p->startDevicePublish();
  p->startRemoteTestPrint();
  p->startEntitlements();
  p->refreshEntitlements(true);
  p->resumeOrdersPolling();
  p->reloadStoreSettings();
  p->fetchNotificationsSilently();
  p->startOfflineSession();
  p->startLanSession();
  emit startedChanged();
}

void MainScreenSession::onOrderEvent(const OrderChangedEvent& e)
{
  MainScreenPorts* p = parts_;
  if (!p || !isShown()) return;
  const QString& type = e.type;
  const bool hasId = !e.orderId.isEmpty();
  if (type != u"items_changed" && type != u"created") p->noteOrderStamp(e.orderId, e.updatedAt.value_or(QString()));

  OrderPatch patch;
  patch.orderId = e.orderId;
  patch.pickupCode = e.pickupCode;
  patch.version = e.v ? QString::number(*e.v) : QString();
  // Must come before the general status_changed branch, which would patch a canceled order instead
  // of removing it.
  if (type == u"status_changed" && hasId && e.status == u"canceled") {
    p->removeOrderLocally(e.orderId);
    p->resolveNewOrder(e.orderId);
  } else if (type == u"delivery_updated" && hasId) {
    patch.status = e.status;
    patch.paymentStatus = e.paymentStatus;
    patch.deliveryUuid = e.deliveryUuid;
    patch.deliveryStatus = e.deliveryStatus;
    patch.driverName = e.driverName;
    patch.driverPhone = e.driverPhone;
    patch.deliveryOnly = true;
    p->patchOrderLocally(patch);
  } else if (type == u"customer_arrived" && hasId) {
    // The sound plays only when the order was newly marked, so a repeated event stays silent.
    if (p->markCustomerArrivedLocally(e.orderId)) p->playCustomerArrived();
  } else if (type == u"approved" && hasId) {
    p->resolveNewOrder(e.orderId);
    patch.status = e.status.isEmpty() ? QStringLiteral("placed") : e.status;
    // The approval time is taken from this till's clock, not from the event.
    patch.approvedAt = Clock::now().toUTC().toString(Qt::ISODateWithMs);
    p->patchOrderLocally(patch);
    p->refreshPendingApprovalCount();
  } else if (type == u"status_changed" && hasId && !e.status.isEmpty()) {
    if (e.status != u"pos_review") p->resolveNewOrder(e.orderId);
    patch.status = e.status;
    patch.paymentStatus = e.paymentStatus;
    patch.deliveryUuid = e.deliveryUuid;
    patch.deliveryStatus = e.deliveryStatus;
    patch.driverName = e.driverName;
    patch.driverPhone = e.driverPhone;
    p->patchOrderLocally(patch);
  } else if (type == u"item_status_changed" && hasId && !e.itemId.isEmpty() && !e.itemStatus.isEmpty()) {
    p->patchItemStatusLocally(e.orderId, e.itemId, e.itemStatus);
  } else {
    // Reached by created, by types not handled above and by events lacking a field their branch
    // needs, such as item_status_changed without an item id. Only created with an id counts as a
    // new order; the others can still cause a reload.
    const bool created = type == u"created" && hasId;
    if (created) {
      p->refreshPendingApprovalCount();
      const QString selected = navigation_ ? navigation_->selectedId() : QString();
      if (selected != u"orders") p->bumpOrdersUnseen();
      p->playNewOnlineOrder();
    }
    // An active listener brings the change as a delta, so the reload is needed only without one.
    if (!p->syncListenerActive()) {
      // Every order created in the window is offered when it ends, not
      // only the last one: a burst of new orders must each reach the alert.
      if (created && !pendingCreated_.contains(e.orderId)) pendingCreated_ << e.orderId;
      debounce_.start();
    }
  }
  if (!p->syncListenerActive()) p->refreshTableOrder();
}

void MainScreenSession::back()
{
  if (!navigation_ || !parts_ || !isShown()) return;
  NavigationPorts& host = navigation_->host();
  const SideBarModel& sale = sideBarList().front();
  // The shown pane decides, not the stored position: with position 0 stored but another pane
  // showing, the sale page is selected directly through the host.
  if (host.shownPane() != sale.page) {
    if (host.storedPosition() != 0) navigation_->selectIndex(0);
    else host.selectWidget(sale.page, sale.hideOrder);
    return;
  }
  if (leaving_) return;
  // Set before asking, because the answer may come within the call, as the base ports do, and must
  // find the flag to clear.
  leaving_ = true;
  const QPointer<MainScreenSession> self(this);
  parts_->askToLeave(parts_->cartHasLines(), [self](bool leave) {
    if (!self) return;
    self->leaving_ = false;
    // The session may have closed while the question was open; then the choice is dropped.
    if (!leave || !self->isShown() || !self->parts_) return;
    // The cart is on disk before the window goes.
    self->parts_->commitCartAutosave();
    self->parts_->closeTill();
  });
}

void MainScreenSession::onDebounce()
{
  MainScreenPorts* p = parts_;
  // Taken out before any call, so ids that arrive later belong to the next window. Two orders
  // created in one window give one reload, one offer with both ids and two print checks.
  const QStringList created = std::exchange(pendingCreated_, {});
  if (!p || !isShown()) return;
  p->refreshOrders();
  if (created.isEmpty()) return;
  p->offerNewOrders(created);
  for (const QString& id : created) p->printIncomingIfNew(id);
}

void MainScreenSession::onOrderDelta(const OrderDelta& delta)
{
  MainScreenPorts* p = parts_;
  if (!p || !isShown()) return;
  // A full load names no newly added orders, so nothing is printed on this path.
  if (delta.fullLoad) {
    p->refreshOrders();
    if (p->tableOrderOpen()) p->refreshTableOrder();
    return;
  }
  const QStringList added = p->applyDelta(delta);
  p->refreshTableOrderIfDeltaMatches(delta);
  for (const QString& id : added) p->printIncomingIfNew(id);
}

void MainScreenSession::onPulse(const SyncPulse& pulse)
{
  MainScreenPorts* p = parts_;
  if (!p || !isShown()) return;
  // The first count is compared with the list's own: a pulse of 3 against a listed 3 asks for
  // nothing, against 2 or none it refreshes. After that each change refreshes, such as 3 to 4, and
  // a repeated 4 does nothing.
  if (pulse.pendingApprovalCount && pulse.pendingApprovalCount != lastPendingApprovals_) {
    const bool first = !lastPendingApprovals_;
    lastPendingApprovals_ = pulse.pendingApprovalCount;
    if (!first || p->listedPendingApprovals() != pulse.pendingApprovalCount) p->refreshPendingApprovalCount();
  }
  // A connected realtime channel takes precedence; the pulse's kitchen state is used only without
  // it.
  if (pulse.kitchenOnline && !p->realtimeConnected()) p->applyKitchenPulse(*pulse.kitchenOnline);
  if (pulse.settingsVersion) {
    // The first version seen is only remembered. A later, different one refreshes the entitlements
    // without force.
    const auto before = std::exchange(lastSettingsVersion_, pulse.settingsVersion);
    if (before && *before != *pulse.settingsVersion) p->refreshEntitlements(false);
  }
  if (pulse.catalogVersion) {
    // Created by the first pulse that carries a catalog version, so the fallback does not run
    // before one arrives. Its interval is 600,000 ms, ten minutes.
    if (!catalogFallback_) {
      catalogFallback_ = new ClockTimer(this);
      catalogFallback_->setInterval(kCatalogFallbackMs);
      connect(catalogFallback_, &ClockTimer::timeout, this, &MainScreenSession::onCatalogTick);
      catalogFallback_->start();
    }
    p->followCatalogVersion(*pulse.catalogVersion);
  }
}

void MainScreenSession::onCatalogTick()
{
  MainScreenPorts* p = parts_;
  if (!p || !isShown() || !foreground_ || !p->largeCatalogTier()) return;
  p->syncLargeCatalog();
}

void MainScreenSession::onInventory(const InventoryEvent& event)
{
  if (!parts_ || !isShown() || event.type != u"product.availability_changed") return;
  parts_->applyAvailability(event.products);
}

void MainScreenSession::onCapabilitiesChanged()
{
  if (!navigation_ || !isShown()) return;
  const QStringList now = navigation_->visibleIds();
  // A capability change that leaves the visible list as it was does not touch the navigation.
  if (now == visibleIds_) return;
  const QStringList before = std::exchange(visibleIds_, now);
  navigation_->followListChange(before, AdaptiveNavigation::ListChange::capabilities);
}

void MainScreenSession::onRightsChanged(const QStringList& before)
{
  if (!navigation_ || !isShown()) return;
  // Moves the baseline too, so a later capability change is not compared with the list from before
  // the rights changed.
  visibleIds_ = navigation_->visibleIds();
  // The navigation follows the change even without ports; only the notice needs them.
  if (navigation_->followListChange(before, AdaptiveNavigation::ListChange::rights) && parts_)
    parts_->showInfo(translate(QStringLiteral("session.pageLocked")));
}

}  // namespace vel
