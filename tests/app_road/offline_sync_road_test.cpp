// A cash sale taken while the back end is gone waits on the till as one
// unsynced operation shown under the main screen's top bar; once the back
// end is back, "Sync now" uploads it, the strip goes, and the back end
// holds the sale once.
#include <QQuickItem>
#include <QtCore/QUrlQuery>

#include "app_root/modules/offline_sync_module.h"
#include "catalog_routes.h"
#include "core/lan_link/lan_hub.h"
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/manual_card_entry.h"
#include "features/printing/services/cash_drawer_service.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/presentation/offline_sync_cubit.h"
#include "offline_sync_routes.h"
#include "order_items_routes.h"
#include "order_routes.h"
#include "pharmacy_routes.h"
#include "core/widgets/notices/app_notice.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class OfflineSyncRoad : public vtest::TillRoad {
 protected:
  QString bannerTitle()
  {
    QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
    QQuickItem* banner = strip ? vtest::findItem(strip, QStringLiteral("pos-unsynced-banner")) : nullptr;
    return banner ? banner->property("title").toString() : QString();
  }
  bool stripShown()
  {
    QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
    return strip && strip->isVisible() && strip->height() > 0;
  }
};

TEST_F(OfflineSyncRoad, AnOfflineCashSaleIsUploadedBySyncNowOnce)
{
  vtest::installOrderRoutes(backend);
  vtest::installOfflineSyncRoutes(backend);
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_FALSE(stripShown());

  SelectOrderProductModel line;
  line.productId = QStringLiteral("1");
  line.initialPrice = QStringLiteral("3");
  line.price = QStringLiteral("3.0");
  line.quantity = 1;
  root->core().providers().orderDetailsCubit()->selectOrder(line);
  LayoutCubit* layout = root->core().providers().layoutCubit();
  SelectedOrderModel draft = root->core().providers().orderDetailsCubit()->cart();
  draft.method = QStringLiteral("cash");
  layout->setPaidAmount(QStringLiteral("10"));
  backend.stop();
  const auto state = vtest::resultOf([&] { return layout->createOrder(draft); }, std::chrono::seconds(60));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSavedOffline) << state->message.toStdString();
  const QString clientId = state->report->model.clientOrderId.value_or(QString());

  // The main screen reloads the queue: one operation waits.
  ASSERT_TRUE(vtest::waitUntil([&] { return stripShown(); }, std::chrono::seconds(10)));
  EXPECT_EQ(bannerTitle(), QStringLiteral("1 operation not synced yet"));

  // The back end comes back. Every upload the till starts by itself meanwhile
  // is refused with a 5xx, so the cashier's tap is what uploads the sale (the
  // till's own retries wait seconds, far longer than the tap takes).
  OfflineSyncCubit& cubit = root->offlineSync().cubit();
  const bool sawItGone = !cubit.state().isOnline;
  nlohmann::ordered_json faults = nlohmann::ordered_json::array();
  for (int i = 0; i < 100; ++i) faults.push_back("5xx");
  backend.seed()["batch_sync_faults"] = faults;
  ASSERT_TRUE(backend.start());
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().isOnline; }, std::chrono::seconds(40)));
  const QString batchPath = QStringLiteral("/api/store/order/batch-sync");
  if (sawItGone) {
    ASSERT_TRUE(vtest::waitUntil(
        [&] { return !backend.requestsTo(batchPath).isEmpty() && !cubit.state().isSyncing; }, std::chrono::seconds(20)));
  }
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit.state().isSyncing; }, std::chrono::seconds(20)));
  backend.seed()["batch_sync_faults"] = nlohmann::ordered_json::array();
  ASSERT_TRUE(stripShown());

  // The orders list loads again once the run that uploads the sale ends.
  const auto listLoads = [&] {
    int n = 0;
    for (const auto& r : backend.requestsTo(QStringLiteral("/api/store/order"), "GET"))
      if (!r.query.hasQueryItem(QStringLiteral("needs_approval")) && r.query.queryItemValue(QStringLiteral("per_page")) != u"1") ++n;
    return n;
  };
  const int loadsBefore = listLoads();
  QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
  click(QStringLiteral("appNotice.action"), strip);
  ASSERT_TRUE(vtest::waitUntil([&] { return !stripShown(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(vtest::waitUntil([&] { return listLoads() > loadsBefore; }, std::chrono::seconds(10)));
  int held = 0;
  for (const auto& o : backend.seed()["orders"])
    if (o.value("client_order_id", nlohmann::ordered_json()) == clientId.toStdString()) ++held;
  EXPECT_EQ(held, 1);
  EXPECT_TRUE(vtest::resultOf([&] { return root->offlineSync().store()->readAll(); }).empty());
  EXPECT_EQ(cubit.state().pendingCount(), 0);
}

// The back-end id of an uploaded card sale reaches what the till keeps by
// the sale's client id: the card approval bound to it, the card slip typed
// for it and the LAN hub.
TEST_F(OfflineSyncRoad, AnUploadedSalesIdReachesTheCardApprovalTheSlipAndTheLanHub)
{
  vtest::installOrderRoutes(backend);
  vtest::installOfflineSyncRoutes(backend);
  signInAsCashier();
  const QString clientId = QStringLiteral("card-offline-1");
  CardPaymentLedger& ledger = root->core().cardLedger();
  auto approval = std::make_shared<CardAttempt>();
  approval->ref = QStringLiteral("cart-1-1");
  approval->orderRef = QStringLiteral("cart-1");
  approval->state = CardPaymentState::approved;
  approval->amount = Decimal(40);
  approval->clientOrderId = clientId;
  vtest::resultOf([&] { return ledger.upsert(approval); });
  const nlohmann::ordered_json slip = {{"provider", "manual"}, {"last4", "4242"}};
  vtest::resultOf([&] { return root->core().manualCards().save(slip, clientId, std::nullopt); });

  QueuedOrder sale;
  sale.clientOrderId = clientId;
  sale.payload = {{"order_type", "take_away"}, {"method", "credit"}, {"paymentStatus", "paid"},
                  {"products", nlohmann::ordered_json::array({{{"product_id", "1"}, {"price", "40"}, {"quantity", 1}}})}};
  sale.createdAt = QDateTime::currentDateTime();
  OfflineSyncCubit& cubit = root->offlineSync().cubit();
  sale.storeId = QStringLiteral("1");  // the demo cashier's store
  ASSERT_TRUE(vtest::resultOf([&] { return root->offlineSync().store()->enqueue(sale); }).accepted);
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().pendingCount() == 1 || cubit.state().quarantinedCount == 1; }));
  ASSERT_EQ(cubit.state().pendingCount(), 1) << "the signed-in store's sale";
  ASSERT_TRUE(vtest::waitUntil([&] { return !cubit.state().isSyncing; }));
  vtest::resultOf([&] { return cubit.syncNow(); }, std::chrono::seconds(30));
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().pendingCount() == 0; }, std::chrono::seconds(30)));

  std::optional<QString> serverId;
  for (const auto& o : backend.seed()["orders"])
    if (o.value("client_order_id", nlohmann::ordered_json()) == clientId.toStdString())
      serverId = QString::fromStdString(o["id"].get<std::string>());
  ASSERT_TRUE(serverId);
  EXPECT_EQ(approval->serverOrderId, serverId);
  EXPECT_EQ(ledger.forOrder(*serverId), approval);
  EXPECT_TRUE(root->core().manualCards().forOrder(*serverId));
  EXPECT_EQ(root->core().lanHub().serverOrderId(clientId), serverId);
}

// Tried as a new user would: a cash sale taken while the back end is gone,
// the till closed and opened again, the back end back: the sale is on the
// back end once and nothing waits on the till.
class OfflineRestartRoad : public OfflineSyncRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installOfflineSyncRoutes(backend);
    OfflineSyncRoad::SetUp();
  }
  // The program closed and started again over the same folders.
  void restartTill()
  {
    view.reset();
    root.reset();
    setAppWindow(nullptr);
    root = std::make_unique<CompositionRoot>(nullptr, platform());
    root->core().appRoot().setAnimationsDisabled(true);
    showTill();
    vtest::start([this] { return vel::main(*root, {}); });
  }
  int offlineSalesOnTheBackEnd()
  {
    int n = 0;
    for (const auto& o : backend.seed()["orders"])
      if (o.value("offline", false) == true) ++n;
    return n;
  }
};

TEST_F(OfflineRestartRoad, ACashSaleTakenOfflineIsThereOnceAfterARestart)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  // The menu came while the back end was there; then it goes.
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  backend.stop();
  tapProductAndPay();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return stripShown(); }, std::chrono::seconds(60)));
  EXPECT_EQ(bannerTitle(), QStringLiteral("1 operation not synced yet"));
  // The till closes once its try at the cash drawer is over (it has no
  // printer, and says so in the drawer log).
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().prefs().getDataString(CashDrawerPrefKeys::log).has_value(); },
                               std::chrono::seconds(30)));

  restartTill();
  ASSERT_TRUE(waitFor("page.PinCodeScreen")) << root->core().router().location().toStdString();
  ASSERT_TRUE(backend.start());
  pin("pin.pad", "4321");
  ASSERT_TRUE(vtest::waitUntil([this] { return root->core().router().currentPageName() == "LayoutScreen"; },
                               std::chrono::seconds(15)));
  ASSERT_TRUE(vtest::waitUntil([&] { return offlineSalesOnTheBackEnd() == 1 && !stripShown(); },
                               std::chrono::seconds(90)));
  // Whatever else the till tries after, the sale stays there once.
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->offlineSync().cubit().state().isSyncing; }));
  EXPECT_EQ(offlineSalesOnTheBackEnd(), 1);
}

// Tried as a new user would: two cash sales taken while the back end is
// gone; "Sync now", still offline, shows the queue sheet with both slips and
// their ages; once the back end is back the till tells "Synced 2 orders ✓"
// with both numbers.
class OfflineQueueSheetRoad : public OfflineRestartRoad {
 protected:
  // The back end comes back; once the till sees it, the cashier taps the
  // strip's "Sync now" unless a sync already runs.
  void backOnlineAndSyncNow()
  {
    ASSERT_TRUE(backend.start());
    const OfflineSyncCubit& cubit = root->offlineSync().cubit();
    ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().isOnline; }, std::chrono::seconds(40)));
    if (stripShown() && !cubit.state().isSyncing) click(QStringLiteral("appNotice.action"), find(QStringLiteral("pos-unsynced-strip")));
  }
  void cashSale()
  {
    tapProductAndPay();
    click("pay-method-1");
    ASSERT_TRUE(waitFor("pay-page-cash"));
    for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
    click("cash-confirm");
    // The sale is done: on to the next one.
    ASSERT_TRUE(waitFor("paid-new-order"));
    click("paid-new-order");
    ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("paid-new-order")) == nullptr; }));
  }
  static std::optional<NoticeData> noticeStartingWith(const QString& text)
  {
    std::optional<NoticeData> hit;
    vtest::waitUntil([&] {
      AppNoticeHostState* host = AppNoticeHostState::globalHost();
      if (!host) return false;
      for (const auto& n : host->shown())
        if (n.text.startsWith(text)) hit = n;
      return hit.has_value();
    }, std::chrono::seconds(60));
    return hit;
  }
  QStringList sheetRows()
  {
    QStringList out;
    QQuickItem* list = find(QStringLiteral("offline-queue-list"));
    auto* view = list ? qobject_cast<QQuickItem*>(list->property("contentItem").value<QObject*>()) : nullptr;
    if (!view) return out;
    for (QQuickItem* row : view->childItems())
      if (QQuickItem* slip = vtest::findItem(row, QStringLiteral("offline-queue-row-slip")))
        out << slip->property("text").toString();
    return out;
  }
};

TEST_F(OfflineQueueSheetRoad, SyncNowOfflineShowsBothSlipsAndTheLinkBackTellsTheirNumbers)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  backend.stop();
  cashSale();
  ASSERT_TRUE(vtest::waitUntil([&] { return stripShown(); }, std::chrono::seconds(60)));
  cashSale();
  ASSERT_TRUE(vtest::waitUntil([&] { return bannerTitle() == QStringLiteral("2 operations not synced yet"); },
                               std::chrono::seconds(60)))
      << bannerTitle().toStdString();

  QQuickItem* strip = find(QStringLiteral("pos-unsynced-strip"));
  click(QStringLiteral("appNotice.action"), strip);
  ASSERT_TRUE(waitFor("offline-queue-sheet"));
  ASSERT_TRUE(vtest::waitUntil([&] { return sheetRows().size() == 2; })) << sheetRows().join(u'\n').toStdString();
  for (const QString& row : sheetRows()) {
    EXPECT_TRUE(row.startsWith(QStringLiteral("Offline slip "))) << row.toStdString();
    EXPECT_TRUE(row.endsWith(QStringLiteral(" · just now"))) << row.toStdString();
  }
  QQuickItem* title = find(QStringLiteral("offline-queue-title"));
  ASSERT_TRUE(title);
  EXPECT_EQ(title->property("text").toString(), QStringLiteral("Orders waiting to sync (2)"));
  QQuickItem* subtitle = find(QStringLiteral("offline-queue-subtitle"));
  ASSERT_TRUE(subtitle);
  EXPECT_TRUE(subtitle->property("text").toString().endsWith(QStringLiteral("Offline — they sync when the internet returns")))
      << subtitle->property("text").toString().toStdString();

  // Dismissed with a tap above it; the back end comes back.
  vtest::waitForPolish(view.get());
  vtest::sendTap(view.get(), QPointF(640, 20), stamp_ += 1000, 5);
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("offline-queue-sheet")) == nullptr; }));
  ASSERT_NO_FATAL_FAILURE(backOnlineAndSyncNow());
  const std::optional<NoticeData> synced = noticeStartingWith(QStringLiteral("Synced "));
  ASSERT_TRUE(synced);
  EXPECT_EQ(synced->text, QStringLiteral("Synced 2 orders ✓"));
  const QString numbers = synced->detail.value_or(QString());
  EXPECT_TRUE(numbers.startsWith(QStringLiteral("Numbers: #"))) << numbers.toStdString();
  EXPECT_EQ(numbers.count(u'#'), 2) << numbers.toStdString();
  EXPECT_EQ(offlineSalesOnTheBackEnd(), 2);
}

// Tried as a new user would: the back end refuses every sale of the first
// menu product. A cash sale of it taken offline comes back refused; the
// notice's "View" opens the queue sheet; discarding the paid sale asks a
// manager's PIN and leaves one audit event on the back end.
TEST_F(OfflineQueueSheetRoad, ARefusedPaidSaleIsDiscardedWithAManagersPinAndOneAuditEvent)
{
  vtest::installPharmacyRoutes(backend);
  vtest::installOrderItemsRoutes(backend);
  backend.seed()["batch_sync_refuse_products"] = {{"m1", {{"error", "product_unavailable"}, {"retryable", false}}}};
  backend.seed()["pharmacists"] = {{"101", {{"pin", "2468"}}}};
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  backend.stop();
  cashSale();
  ASSERT_TRUE(vtest::waitUntil([&] { return stripShown(); }, std::chrono::seconds(60)));

  ASSERT_NO_FATAL_FAILURE(backOnlineAndSyncNow());
  const std::optional<NoticeData> refused = noticeStartingWith(QStringLiteral("One order needs a look"));
  ASSERT_TRUE(refused);
  EXPECT_EQ(offlineSalesOnTheBackEnd(), 0);
  QQuickItem* notice = waitFor(QStringLiteral("notice-%1").arg(refused->id));
  ASSERT_TRUE(notice);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // Another notice arriving meanwhile moves this one under the finger: the
  // cashier taps View again.
  ASSERT_TRUE(tapUntil(QStringLiteral("appNotice.action"),
                       [&] { return find(QStringLiteral("offline-queue-sheet")) != nullptr; }, notice));
  ASSERT_TRUE(vtest::waitUntil([&] { return sheetRows().size() == 1; })) << sheetRows().join(u'\n').toStdString();
  QQuickItem* discard = waitFor("offline-queue-row-discard");
  ASSERT_TRUE(discard);
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("offline-queue-row-discard"));

  // Paid: the manager is picked and gives the PIN, the first digit on the
  // dialog's keypad, the rest on the keyboard.
  ASSERT_TRUE(waitFor(QStringLiteral("approval.dialog")));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.approver.101")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("approval.approver.101"));
  click(QStringLiteral("approval.key.2"));
  vtest::typeAsAPerson(view.get(), QStringLiteral("468"));
  click(QStringLiteral("approval.approve"));
  const OfflineSyncCubit& cubit = root->offlineSync().cubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().pendingCount() == 0 && cubit.state().failedCount() == 0; },
                               std::chrono::seconds(20)));
  const QString riskPath = QStringLiteral("/api/store/risk-events");
  ASSERT_TRUE(vtest::waitUntil([&] { return !backend.requestsTo(riskPath, "POST").isEmpty(); }, std::chrono::seconds(30)));
  const auto checks = backend.requestsTo(QStringLiteral("/api/store/kitchen/manager-check"));
  ASSERT_FALSE(checks.isEmpty());
  EXPECT_EQ(checks.last().json()["supervisor_pin"], "2468");
  const nlohmann::ordered_json events = backend.seed().value("risk_events", nlohmann::ordered_json::array());
  ASSERT_EQ(events.size(), 1u) << events.dump();
  EXPECT_EQ(events[0].value("approver_id", nlohmann::ordered_json()).dump(), "\"101\"") << events[0].dump();
  EXPECT_EQ(offlineSalesOnTheBackEnd(), 0);
}

// Tried as a new user would: a cashier the back end books to no store sells
// offline, so the sale is queued under no store and never uploaded by
// itself. The till opened again, the store's own cashier takes it over and
// sees the review; the paid sale is assigned after two confirmations and a
// manager's PIN, leaves one audit event, and is uploaded.
TEST_F(OfflineQueueSheetRoad, AStoreLessPaidSaleIsAssignedAfterTwoConfirmationsAndAPin)
{
  vtest::installPharmacyRoutes(backend);
  vtest::installOrderItemsRoutes(backend);
  backend.seed()["pharmacists"] = {{"101", {{"pin", "2468"}}}};
  for (auto& u : backend.seed()["users"])
    if (u.value("employee_number", "") == "1001") u["store_id"] = nullptr;
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-m1"));
  backend.stop();
  cashSale();
  const OfflineSyncCubit& cubit = root->offlineSync().cubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cubit.state().quarantinedCount == 1; }, std::chrono::seconds(60)));
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().prefs().getDataString(CashDrawerPrefKeys::log).has_value(); },
                               std::chrono::seconds(30)));

  restartTill();
  ASSERT_TRUE(waitFor("page.PinCodeScreen")) << root->core().router().location().toStdString();
  ASSERT_TRUE(backend.start());
  // The store's own cashier takes the till over.
  click("pin.switchUser");
  for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
    if (find("login.mode.employee")) click("login.mode.employee");
    vtest::waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
  }
  ASSERT_TRUE(find("login.storeCode")) << root->core().router().location().toStdString();
  // The till remembers the store's code: only the employee's is typed.
  click("login.storeCode");
  click("codeKeypad.next");
  keypad("1003");
  click("codeKeypad.next");
  pin("employeePin.pad", "8642");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  const OfflineSyncCubit& again = root->offlineSync().cubit();
  ASSERT_TRUE(waitFor("sync-review-banner"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(offlineSalesOnTheBackEnd(), 0) << "a store-less sale is never uploaded by itself";
  click("sync-review-banner");
  click("offline-review-assign");
  ASSERT_TRUE(vtest::waitUntil([&] { return find(QStringLiteral("offline-review-assign")) == nullptr; }));
  click("offline-review-assign-final");
  ASSERT_TRUE(waitFor(QStringLiteral("approval.dialog")));
  ASSERT_TRUE(waitFor(QStringLiteral("approval.approver.101")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("approval.approver.101"));
  click(QStringLiteral("approval.key.2"));
  vtest::typeAsAPerson(view.get(), QStringLiteral("468"));
  click(QStringLiteral("approval.approve"));
  ASSERT_TRUE(vtest::waitUntil([&] { return again.state().quarantinedCount == 0; }, std::chrono::seconds(20)));
  if (stripShown() && !again.state().isSyncing) click(QStringLiteral("appNotice.action"), find(QStringLiteral("pos-unsynced-strip")));
  ASSERT_TRUE(vtest::waitUntil([&] { return offlineSalesOnTheBackEnd() == 1; }, std::chrono::seconds(60)));
  ASSERT_TRUE(vtest::waitUntil([&] { return !backend.seed().value("risk_events", nlohmann::ordered_json::array()).empty(); },
                               std::chrono::seconds(30)));
  const nlohmann::ordered_json events = backend.seed()["risk_events"];
  ASSERT_EQ(events.size(), 1u) << events.dump();
  EXPECT_EQ(events[0].value("approver_id", nlohmann::ordered_json()).dump(), "\"101\"") << events[0].dump();
}

}  // namespace
}  // namespace vel
