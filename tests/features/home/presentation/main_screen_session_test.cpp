// The main screen's live machinery over parts that record what it asks: the
// delayed start, the realtime events with their debounce, deltas, pulses,
// rights and capability changes, the desktop lifecycle, the back gesture
// and the close. Time is a fake clock.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/home/presentation/adaptive_navigation.h"
#include "features/home/presentation/main_screen_session.h"
#include "recording_navigation_host.h"
#include "test_support.h"

namespace vel {
namespace {

// Every call the session makes, in order, as "name" or "name:argument".
class RecordingParts final : public MainScreenPorts {
 public:
  // Tests compare this list whole or through count() and since(), so the order of calls is part of
  // what they check, not just their presence.
  QStringList calls;
  // The session reads this through syncListenerActive(). While false, order events lead to a
  // debounced refreshOrders. While true, they leave the list reload to the listener's deltas.
  // Tests may flip it after open().
  bool syncActive = false;
  bool realtimeUp = false;
  // Empty means the list shows no pending count yet, which is different from a shown count of 0.
  std::optional<int> listedPending;
  bool hasLines = false;
  // Holds the dialog's answer until the test calls it, so a test can press back again while the
  // question is still open.
  std::function<void(bool)> leaveAnswer;
  QStringList added;

  // Matches whole entries, so "refreshRights" does not count "refreshRights:forced", and
  // "offer:o1" does not count "offer:o1,o2,o3".
  int count(const QString& call) const { return int(calls.count(call)); }
  // Skips the calls before the given index. A start past the end gives an empty list, not an
  // error.
  QStringList since(qsizetype from) const { return calls.mid(from); }

  void connectRealtime() override { calls << "connectRealtime"; }
  void disconnectRealtime() override { calls << "disconnectRealtime"; }
  bool realtimeConnected() const override { return realtimeUp; }
  void startSyncListener() override { calls << "startSync"; }
  void stopSyncListener() override { calls << "stopSync"; }
  void pauseSyncListener() override { calls << "pauseSync"; }
  void resumeSyncListener() override { calls << "resumeSync"; }
  void nudgeSyncListener(const QString& reason) override { calls << "nudge:" + reason; }
  bool syncListenerActive() const override { return syncActive; }
  void startKitchenPresence() override { calls << "startKitchen"; }
  void startPeripheralHeartbeat() override { calls << "startPeripherals"; }
  void startPendingPrints() override { calls << "startPendingPrints"; }
  void startDevicePublish() override { calls << "startDevicePublish"; }
  void startRemoteTestPrint() override { calls << "startRemoteTestPrint"; }
  void startEntitlements() override { calls << "startEntitlements"; }
  // Forced and unforced refreshes get different entries, because resuming must force the refresh
  // while a changed settings version must not.
  void refreshEntitlements(bool force) override { calls << (force ? "refreshRights:forced" : "refreshRights"); }
  void resumeOrdersPolling() override { calls << "resumePolling"; }
  void reloadStoreSettings() override { calls << "storeSettings"; }
  void fetchNotificationsSilently() override { calls << "notifications"; }
  void startOfflineSession() override { calls << "offlineSession"; }
  void startLanSession() override { calls << "lanSession"; }
  void endLanSession() override { calls << "endLanSession"; }
  void stopEntitlements() override { calls << "stopEntitlements"; }
  void stopKitchenPresence() override { calls << "stopKitchen"; }
  void applyKitchenPulse(bool online) override { calls << QStringLiteral("kitchenPulse:%1").arg(online); }
  void refreshOrders() override { calls << "refreshOrders"; }
  void refreshPendingApprovalCount() override { calls << "refreshPending"; }
  std::optional<int> listedPendingApprovals() const override { return listedPending; }
  void removeOrderLocally(const QString& id) override { calls << "remove:" + id; }
  // An empty status still leaves its place between the colons: a delivery-only patch of d1 reads
  // "patch:d1::delivery", a status patch of o2 reads "patch:o2:ready".
  void patchOrderLocally(const OrderPatch& p) override
  {
    calls << QStringLiteral("patch:%1:%2%3").arg(p.orderId, p.status, p.deliveryOnly ? ":delivery" : "");
  }
  // Answers true just for the id "new", standing for an arrival not marked before. The session
  // plays the arrival sound on true, so one id tests the sound and another its absence.
  bool markCustomerArrivedLocally(const QString& id) override
  {
    calls << "arrived:" + id;
    return id == u"new";
  }
  void patchItemStatusLocally(const QString& order, const QString& item, const QString& status) override
  {
    calls << QStringLiteral("item:%1:%2:%3").arg(order, item, status);
  }
  QStringList applyDelta(const OrderDelta&) override
  {
    calls << "applyDelta";
    return added;
  }
  // The ids are joined into one entry, so one offer of three orders ("offer:o1,o2,o3") can be told
  // from three separate offers.
  void offerNewOrders(const QStringList& ids) override { calls << "offer:" + ids.join(','); }
  void resolveNewOrder(const QString& id) override { calls << "resolve:" + id; }
  void printIncomingIfNew(const QString& id) override { calls << "print:" + id; }
  void bumpOrdersUnseen() override { calls << "unseen+1"; }
  void playNewOnlineOrder() override { calls << "newOrderSound"; }
  void playCustomerArrived() override { calls << "arrivedSound"; }
  void noteOrderStamp(const QString& id, const QString& at) override { calls << "stamp:" + id + "@" + at; }
  void refreshTableOrder() override { calls << "refreshTable"; }
  // A fixed answer, so each test on these parts runs with a table order open and sees the table
  // refresh that comes with its order events.
  bool tableOrderOpen() const override { return true; }
  void refreshTableOrderIfDeltaMatches(const OrderDelta&) override { calls << "tableIfTouched"; }
  void followCatalogVersion(const QString& v) override { calls << "followCatalog:" + v; }
  bool largeCatalogTier() const override { return true; }
  void syncLargeCatalog() override { calls << "syncCatalog"; }
  void applyAvailability(const std::vector<nlohmann::ordered_json>& r) override
  {
    calls << QStringLiteral("availability:%1").arg(r.size());
  }
  void commitCartAutosave() override { calls << "commitCart"; }
  void saveCartAutosave() override { calls << "saveCart"; }
  void showInfo(const QString& text) override { calls << "info:" + text; }
  bool cartHasLines() const override { return hasLines; }
  // Records whether the cart had lines as 1 or 0 and returns without answering. The dialog counts
  // as open until the test calls leaveAnswer.
  void askToLeave(bool withCart, std::function<void(bool)> answer) override
  {
    calls << QStringLiteral("askLeave:%1").arg(withCart);
    leaveAnswer = std::move(answer);
  }
  void closeTill() override { calls << "closeTill"; }
};

// Builds an event with the fixed time "t1", so a recorded stamp always reads "stamp:<id>@t1".
// Fields such as itemId or driverName are set by the test that needs them.
OrderChangedEvent orderEvent(const char* type, const char* id, const char* status = "")
{
  OrderChangedEvent e;
  e.type = QString::fromLatin1(type);
  e.orderId = QString::fromLatin1(id);
  e.status = QString::fromLatin1(status);
  e.updatedAt = QStringLiteral("t1");
  return e;
}

class MainScreenSessionTest : public ::testing::Test {
 protected:
  // The session gets plain pointers to fields of this fixture. They are set before any test calls
  // open(), which already asks the parts to connect.
  void SetUp() override
  {
    session.setParts(&parts);
    session.setNavigation(&nav);
    session.setSaleTab(&saleTab);
  }
  // Opens the screen, lets the delayed start run and then forgets those calls. Counts in the tests
  // that use it therefore begin at zero and leave out the forced rights refresh and the polling of
  // the start itself.
  void open()
  {
    session.open();
    clock.advance(MainScreenSession::kStartDelayMs);
    parts.calls.clear();
  }

  // The field order matters. Fields are destroyed in reverse, so the session goes first, while the
  // clock, parts, navigation and sale tab it points to still exist. Moving it up would leave it
  // with dangling pointers during teardown.
  FakeClock clock;
  RecordingParts parts;
  std::shared_ptr<RecordingNavigationHost> host = std::make_shared<RecordingNavigationHost>();
  AdaptiveNavigation nav{host};
  SaleTabVisibility saleTab;
  MainScreenSession session;
};

TEST_F(MainScreenSessionTest, StartsTheBackgroundWorkTwoSecondsAfterOpeningInItsOrder)
{
  session.open();
  // The realtime connection is the one thing open() asks for at once. The rest waits for the
  // delay.
  EXPECT_EQ(parts.calls, QStringList{"connectRealtime"});
  clock.advance(MainScreenSession::kStartDelayMs - 1);
  EXPECT_EQ(parts.calls.size(), 1) << "the first frame stays free of network work";
  clock.advance(1);
  // since(1) leaves out the connectRealtime from open(). The list is compared in order, so a
  // reordered start fails here even if each part is started.
  EXPECT_EQ(parts.since(1), (QStringList{"startSync", "startKitchen", "startPeripherals", "startPendingPrints",
                                          "startDevicePublish", "startRemoteTestPrint", "startEntitlements",
                                          "refreshRights:forced", "resumePolling", "storeSettings", "notifications",
                                          "offlineSession", "lanSession"}));
  EXPECT_TRUE(session.started());
  // Another minute passes to show that the delayed start fires once and does not repeat.
  clock.advance(60'000);
  EXPECT_EQ(parts.count("startSync"), 1);
}

TEST_F(MainScreenSessionTest, ClosedBeforeTheDelayStartsNothingAndStopsItsMachinery)
{
  session.open();
  // Hidden by hand first, so that close() putting it back to true can be seen. With the tab left
  // on screen the check below would pass even if close() did nothing to it.
  saleTab.setOnScreen(false);
  session.close();
  // Twice the delay, so a start timer that survived close() would have fired by now.
  clock.advance(MainScreenSession::kStartDelayMs * 2);
  EXPECT_EQ(parts.count("startSync"), 0);
  EXPECT_EQ(parts.since(1),
            (QStringList{"endLanSession", "stopEntitlements", "stopSync", "disconnectRealtime", "stopKitchen"}));
  EXPECT_TRUE(saleTab.onScreen()) << "the sale tab counts as shown once the screen is gone";
  // Nothing reaches a closed screen.
  emit parts.orderEvent(orderEvent("created", "o1"));
  emit parts.pulse(SyncPulse{.settingsVersion = QStringLiteral("2")});
  clock.advance(MainScreenSession::kDebounceMs);
  // Six is the connectRealtime of open() plus the five stops of close(). The order event and the
  // pulse added nothing, neither at once nor after the debounce time.
  EXPECT_EQ(parts.calls.size(), 6);
}

// Three new orders in one window, the sync listener off: one refresh, and
// every one of them reaches the alert and the incoming-order print.
TEST_F(MainScreenSessionTest, EveryOrderCreatedInTheDebounceWindowIsOffered)
{
  // Each event restarts the window. o1 comes at 0 ms, o2 at 200, o9 and o3 at 400, so the refresh
  // is due at 400 + kDebounceMs. A window counted from o1 would have fired before the check one
  // millisecond short of that.
  open();
  emit parts.orderEvent(orderEvent("created", "o1"));
  clock.advance(200);
  emit parts.orderEvent(orderEvent("created", "o2"));
  clock.advance(200);
  // An items_changed event shares the window and its refresh but is no new order, so o9 is missing
  // from the offer, the prints and the sounds.
  emit parts.orderEvent(orderEvent("items_changed", "o9"));
  emit parts.orderEvent(orderEvent("created", "o3"));
  clock.advance(MainScreenSession::kDebounceMs - 1);
  EXPECT_EQ(parts.count("refreshOrders"), 0);
  clock.advance(1);
  EXPECT_EQ(parts.count("refreshOrders"), 1);
  EXPECT_EQ(parts.count("offer:o1,o2,o3"), 1);
  for (const char* id : {"print:o1", "print:o2", "print:o3"}) EXPECT_EQ(parts.count(id), 1) << id;
  // Sound, unseen mark and pending count run once for each created order. They are not merged by
  // the debounce as the list refresh is.
  EXPECT_EQ(parts.count("newOrderSound"), 3);
  EXPECT_EQ(parts.count("unseen+1"), 3);
  EXPECT_EQ(parts.count("refreshPending"), 3);
  // Three created events and one items_changed: the table order is refreshed for each event, not
  // once for the window.
  EXPECT_EQ(parts.count("refreshTable"), 4);
  EXPECT_EQ(parts.count("stamp:o9@t1"), 0) << "created and items_changed carry no stamp";
  // A later window offers only its own.
  emit parts.orderEvent(orderEvent("created", "o4"));
  clock.advance(MainScreenSession::kDebounceMs);
  EXPECT_EQ(parts.count("offer:o4"), 1);
  EXPECT_EQ(parts.count("refreshOrders"), 2);
}

TEST_F(MainScreenSessionTest, ACreatedOrderOnTheOrdersPaneRingsButAddsNothingUnseen)
{
  open();
  // The unseen mark is for orders arriving while another pane is shown. With the orders pane
  // selected the cashier already sees them, but the sound still plays.
  nav.selectId(QStringLiteral("orders"));
  emit parts.orderEvent(orderEvent("created", "o1"));
  EXPECT_EQ(parts.count("newOrderSound"), 1);
  EXPECT_EQ(parts.count("unseen+1"), 0);
  // Position 0 is the sale pane. The count was still 0 after o1, so the 1 below comes from o2
  // alone.
  nav.selectIndex(0);
  emit parts.orderEvent(orderEvent("created", "o2"));
  EXPECT_EQ(parts.count("unseen+1"), 1);
}

TEST_F(MainScreenSessionTest, WithTheSyncListenerActiveEventsOnlyPatchSingleOrders)
{
  open();
  parts.syncActive = true;
  emit parts.orderEvent(orderEvent("created", "o1"));
  emit parts.orderEvent(orderEvent("status_changed", "o2", "ready"));
  // Two windows pass, so a refresh that was merely delayed would show up here as well.
  clock.advance(MainScreenSession::kDebounceMs * 2);
  EXPECT_EQ(parts.count("refreshOrders"), 0);
  EXPECT_EQ(parts.count("refreshTable"), 0);
  EXPECT_EQ(parts.count("offer:o1"), 0) << "the feed's delta brings it";
  // The status event names the order and its new state, so it is applied to that one row even
  // while the listener is active.
  EXPECT_EQ(parts.count("patch:o2:ready"), 1);
}

TEST_F(MainScreenSessionTest, EachOrderEventTypeReachesItsUpdate)
{
  open();
  struct Case {
    OrderChangedEvent event;
    // The table refresh is left out because it ends each case. It is appended once, in the
    // comparison.
    QStringList want;  // the calls before the table refresh
  };
  // This event has no status, so the patch must be marked delivery-only. Taking its empty status
  // as a new one would blank the order's state.
  OrderChangedEvent delivery = orderEvent("delivery_updated", "d1");
  delivery.driverName = QStringLiteral("Sami");
  OrderChangedEvent item = orderEvent("item_status_changed", "o5");
  item.itemId = QStringLiteral("i1");
  item.itemStatus = QStringLiteral("ready");
  // The event's type picks the update, and the status then decides the rest. Canceled removes the
  // row and resolves the alert. Ready resolves the alert and patches. pos_review patches but
  // leaves the alert unresolved, since the order still waits for a decision. Approved carries no
  // status here, so the patch uses "placed".
  const Case cases[] = {
      {orderEvent("status_changed", "o1", "canceled"), {"stamp:o1@t1", "remove:o1", "resolve:o1"}},
      {delivery, {"stamp:d1@t1", "patch:d1::delivery"}},
      {orderEvent("customer_arrived", "new"), {"stamp:new@t1", "arrived:new", "arrivedSound"}},
      {orderEvent("customer_arrived", "seen"), {"stamp:seen@t1", "arrived:seen"}},
      {orderEvent("approved", "o2"), {"stamp:o2@t1", "resolve:o2", "patch:o2:placed", "refreshPending"}},
      {orderEvent("status_changed", "o3", "pos_review"), {"stamp:o3@t1", "patch:o3:pos_review"}},
      {orderEvent("status_changed", "o4", "ready"), {"stamp:o4@t1", "resolve:o4", "patch:o4:ready"}},
      {item, {"stamp:o5@t1", "item:o5:i1:ready"}},
  };
  for (const auto& c : cases) {
    // One session serves the whole table, so the record is emptied to keep a case from seeing the
    // calls of the one before.
    parts.calls.clear();
    emit parts.orderEvent(c.event);
    // The clock is not moved, so these updates happen while the event is handled. The debounced
    // refreshOrders has not run yet and is rightly absent from the lists.
    EXPECT_EQ(parts.calls, c.want + QStringList{"refreshTable"}) << c.event.type.toStdString();
  }
}

TEST_F(MainScreenSessionTest, DeltasUpdateTheListAndPrintWhatTheyAdded)
{
  open();
  // These are the ids applyDelta will report as newly added. The session prints from that answer,
  // not from the delta's own content.
  parts.added = {QStringLiteral("n1"), QStringLiteral("n2")};
  emit parts.orderDelta(OrderDelta{});
  // The list is updated before printing, because the ids to print come out of that update.
  EXPECT_EQ(parts.calls, (QStringList{"applyDelta", "tableIfTouched", "print:n1", "print:n2"}));
  parts.calls.clear();
  // A full load holds no single changes to apply, so the list and the table are reloaded instead.
  // The parts would still report n1 and n2 as added, but applyDelta is not called and nothing
  // prints.
  emit parts.orderDelta(OrderDelta{.fullLoad = true});
  EXPECT_EQ(parts.calls, (QStringList{"refreshOrders", "refreshTable"}));
}

TEST_F(MainScreenSessionTest, PulsesRefreshRightsPendingCountsAndTheCatalogOnlyOnAChange)
{
  open();
  // The first settings version is only remembered; the same one again
  // does nothing; a new one refreshes the rights, unforced.
  emit parts.pulse(SyncPulse{.settingsVersion = QStringLiteral("7")});
  emit parts.pulse(SyncPulse{.settingsVersion = QStringLiteral("7")});
  EXPECT_EQ(parts.count("refreshRights"), 0);
  emit parts.pulse(SyncPulse{.settingsVersion = QStringLiteral("8")});
  EXPECT_EQ(parts.count("refreshRights"), 1);

  // The first pending count refreshes only when the list shows another.
  parts.listedPending = 4;
  emit parts.pulse(SyncPulse{.pendingApprovalCount = 4});
  EXPECT_EQ(parts.count("refreshPending"), 0);
  // From the second pulse on, the count is compared with the last pulse: 4 after 4 does nothing, 5
  // after 4 refreshes once.
  emit parts.pulse(SyncPulse{.pendingApprovalCount = 4});
  EXPECT_EQ(parts.count("refreshPending"), 0);
  emit parts.pulse(SyncPulse{.pendingApprovalCount = 5});
  EXPECT_EQ(parts.count("refreshPending"), 1);

  // Kitchen presence from pulses only while the live channel is down.
  emit parts.pulse(SyncPulse{.kitchenOnline = true});
  // The first pulse came with the channel down and was applied. With it up, the pulse's false is
  // ignored, so a slower pulse cannot overwrite what the live channel reports.
  parts.realtimeUp = true;
  emit parts.pulse(SyncPulse{.kitchenOnline = false});
  EXPECT_EQ(parts.count("kitchenPulse:1"), 1);
  EXPECT_EQ(parts.count("kitchenPulse:0"), 0);

  // The catalog version is followed; its fallback tick runs every 600 s.
  emit parts.pulse(SyncPulse{.catalogVersion = QStringLiteral("c1")});
  EXPECT_EQ(parts.count("followCatalog:c1"), 1);
  clock.advance(MainScreenSession::kCatalogFallbackMs);
  EXPECT_EQ(parts.count("syncCatalog"), 1);
  // The count stays at 1 through another full interval, so pausing must hold back the repeating
  // tick and not just delay it.
  session.lifecycle(AppLifecycle::paused);
  clock.advance(MainScreenSession::kCatalogFallbackMs);
  EXPECT_EQ(parts.count("syncCatalog"), 1) << "not while in the background";
}

TEST_F(MainScreenSessionTest, AvailabilityEventsReachTheMenuAndPushesNudgeTheListener)
{
  open();
  // The type is left at its default, which the session takes as an availability change.
  InventoryEvent inventory;
  inventory.products = {nlohmann::ordered_json{{"id", 1}}, nlohmann::ordered_json{{"id", 2}}};
  emit parts.inventoryEvent(inventory);
  // The two products stay in the event, so the type alone decides that it is dropped. One
  // availability entry for two events shows this.
  inventory.type = QStringLiteral("something.else");
  emit parts.inventoryEvent(inventory);
  emit parts.pushReceived();
  EXPECT_EQ(parts.calls, (QStringList{"availability:2", "nudge:fcm"}));
}

TEST_F(MainScreenSessionTest, RightsAndCapabilityChangesMoveTheSelection)
{
  open();
  // Losing the tables module through a rights refresh while tables is
  // selected: the menu, with the notice.
  nav.selectId(QStringLiteral("tables"));
  // Taken before the facts change, because rightsChanged carries the earlier list and the session
  // compares it with what is visible now. Taken afterwards, both lists would be equal and the loss
  // would go unnoticed.
  QStringList before = nav.visibleIds();
  host->facts.tablesModule = false;
  emit parts.rightsChanged(before);
  EXPECT_EQ(nav.selectedId(), "menu");
  EXPECT_EQ(parts.count("info:" + translate(QStringLiteral("session.pageLocked"))), 1);

  // Losing the devices capability while devices is selected: the menu,
  // without a notice.
  nav.selectId(QStringLiteral("devices"));
  host->facts.devicesCapability = false;
  emit parts.capabilitiesChanged();
  EXPECT_EQ(nav.selectedId(), "menu");
  // Still the one notice from the rights change above. The filter matches any text, so a notice
  // with other words would be caught too.
  EXPECT_EQ(parts.calls.filter(QStringLiteral("info:")).size(), 1);

  // The same list again does nothing; an entry before the selection going
  // keeps the selection at its new position.
  host->facts.devicesCapability = true;
  emit parts.capabilitiesChanged();
  nav.selectId(QStringLiteral("shift"));
  // The number of selections made on the host shows whether a repeated signal really does nothing.
  // Checking the selected id alone would miss a needless second selection of the same pane.
  const int selects = int(host->selected.size());
  emit parts.capabilitiesChanged();
  EXPECT_EQ(int(host->selected.size()), selects);
  before = nav.visibleIds();
  // The tables entry comes back, so positions in the list can move. The selection follows the id
  // "shift", and the stored position must end at 3.
  host->facts.tablesModule = true;
  emit parts.rightsChanged(before);
  EXPECT_EQ(nav.selectedId(), "shift");
  EXPECT_EQ(host->stored, 3);
}

TEST_F(MainScreenSessionTest, TheDesktopLifecycleSavesPausesAndResumes)
{
  using V = std::optional<AppLifecycle>;
  // The two values are compared with each other: false to true pauses, true to false resumes, and
  // equal values give an empty result.
  EXPECT_EQ(MainScreenSession::lifecycleForVisibility(false, true), V(AppLifecycle::paused));
  EXPECT_EQ(MainScreenSession::lifecycleForVisibility(true, false), V(AppLifecycle::resumed));
  EXPECT_EQ(MainScreenSession::lifecycleForVisibility(false, false), V()) << "a focus change is no lifecycle";
  EXPECT_EQ(MainScreenSession::lifecycleForVisibility(true, true), V());

  open();
  session.lifecycle(AppLifecycle::inactive);
  EXPECT_TRUE(parts.calls.isEmpty());
  session.lifecycle(AppLifecycle::paused);
  // The cart is saved before the connections are dropped, so the sale is kept even if the process
  // ends while in the background.
  EXPECT_EQ(parts.calls, (QStringList{"saveCart", "pauseSync", "disconnectRealtime"}));
  parts.calls.clear();
  session.lifecycle(AppLifecycle::resumed);
  // The orders are reloaded because the sync listener is not active here. Changes missed while
  // paused would otherwise stay out of the list.
  EXPECT_EQ(parts.calls, (QStringList{"connectRealtime", "refreshRights:forced", "resumeSync", "refreshOrders"}));
  parts.calls.clear();
  parts.syncActive = true;
  session.lifecycle(AppLifecycle::resumed);
  EXPECT_EQ(parts.count("refreshOrders"), 0);
  parts.calls.clear();
  session.lifecycle(AppLifecycle::detached);
  // Only the first call is pinned. value(0) gives an empty string if nothing was recorded, so the
  // check fails without reading past the list.
  EXPECT_EQ(parts.calls.value(0), "commitCart") << "the cart is on disk before the window goes";
}

TEST_F(MainScreenSessionTest, TheBackGestureReturnsToTheSalePaneThenAsksToLeaveOnce)
{
  open();
  nav.selectId(QStringLiteral("orders"));
  session.back();
  EXPECT_EQ(host->pane, "menu");
  EXPECT_EQ(nav.selectedIndex(), 0);

  // Shown by the pay screen's return with the position already at 0.
  host->pane = QStringLiteral("pay");
  session.back();
  EXPECT_EQ(host->pane, "menu");

  session.back();
  EXPECT_EQ(parts.count("askLeave:0"), 1) << "an empty cart: no message about it";
  session.back();
  EXPECT_EQ(parts.calls.filter(QStringLiteral("askLeave")).size(), 1) << "one dialog at a time";
  // Declining closes nothing but ends the open question, so the next back may ask again. Without
  // that release the till could not be left by this gesture any more.
  parts.leaveAnswer(false);
  EXPECT_EQ(parts.count("closeTill"), 0);

  parts.hasLines = true;
  session.back();
  EXPECT_EQ(parts.count("askLeave:1"), 1);
  parts.leaveAnswer(true);
  // The cart is committed before the till closes. In the other order the last changes could be
  // lost with the window.
  EXPECT_EQ(parts.since(parts.calls.size() - 2), (QStringList{"commitCart", "closeTill"}));
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// What the screen does on each of the main state's placement reports.
class ReportRecordingParts final : public MainScreenPorts {
 public:
  // This class and RecordingParts override different methods of MainScreenPorts, so the base gives
  // each a default body. A new port method without one would keep both from compiling.
  QStringList calls;
  void reloadOfflineSync() override { calls << "reloadOffline"; }
  void printOfflineReceipt(const PlacementReport& r) override { calls << "receipt:" + r.model.clientOrderId.value_or(""); }
  void printOfflineKitchenTicket(const PlacementReport&) override { calls << "kitchen"; }
  void askForBranch() override { calls << "branch"; }
  void promptPayNeedsShift() override { calls << "shift"; }
  void promptShiftInCount(const QString& m) override { calls << "inCount:" + m; }
};

TEST(MainScreenReactions, EachPlacementReportReachesItsPrompt)
{
  auto report = std::make_shared<PlacementReport>();
  report->model.clientOrderId = QStringLiteral("c-1");
  struct Case {
    LayoutState state;
    QStringList want;
  };
  // A sale saved offline reloads the offline queue, then prints the receipt and the kitchen
  // ticket. The success case carries the same report yet wants nothing, so the kind of state
  // decides and not the presence of a report.
  const Case cases[] = {
      {LayoutState{LayoutStateKind::createOrderSavedOffline, {}, report}, {"reloadOffline", "receipt:c-1", "kitchen"}},
      {LayoutState{LayoutStateKind::createOrderBranchRequired}, {"branch"}},
      {LayoutState{LayoutStateKind::createOrderShiftRequired}, {"shift"}},
      {LayoutState{LayoutStateKind::createOrderShiftInCount, QStringLiteral("counting")}, {"inCount:counting"}},
      {LayoutState{LayoutStateKind::createOrderError, QStringLiteral("x")}, {}},
      {LayoutState{LayoutStateKind::createOrderSuccess, {}, report}, {}},
  };
  for (const auto& c : cases) {
    ReportRecordingParts parts;
    // Called on the class without a session, so the reaction depends on just the state and the
    // parts passed in. Fresh parts for each case keep the records apart.
    MainScreenSession::reactToMainState(c.state, parts);
    EXPECT_EQ(parts.calls, c.want) << int(c.state.kind);
  }
}

}  // namespace
}  // namespace vel
