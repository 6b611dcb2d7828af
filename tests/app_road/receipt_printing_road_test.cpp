// Receipt printing in the till as the program puts it together: a sale is
// placed through the till's own order placement and its receipt printed by
// the root's receipt print service to a fake printer on 127.0.0.1; with the
// printer switched off the receipt waits in the root's queue and prints once
// the printer is back. A sale the main state places prints its kitchen
// ticket by itself once, reported to the back end as printed on paper.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "app_root/composition_root.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/network/http_client.h"
#include "core/network/http_helper.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "fake_printer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/print_job_ledger.h"
#include "features/printing/services/receipt_settings_store.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/home/presentation/placement_report.h"
#include "features/printing/services/kitchen_auto_ticket_service.h"
#include "features/orders/presentation/new_order_alert_controller.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/orders/presentation/orders_list_cubit.h"
#include "features/printing/receipts/incoming_order_print_service.h"
#include "features/orders/data/models/orders_record.h"
#include "features/printing/receipts/receipt_print_service.h"
#include "kitchen_routes.h"
#include "memory_prefs.h"
#include "features/sounds/pos_sound_service.h"
#include "order_routes.h"
#include "fake_realtime.h"
#include "sync_feed_routes.h"
#include "printer_settings_routes.h"
#include "test_support.h"
#include "features/printing/scan/kitchen_presence_service.h"
#include "kitchen_presence_routes.h"
#include "till_road_fixture.h"
#include "app_root/modules/home_kitchen_paper.h"

namespace vel {
namespace {

class ReceiptPrintingRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installOrderRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installKitchenPresenceRoute(backend);
    TillRoad::SetUp();
    ASSERT_TRUE(printer.start());
    // The cashier signs in and a manager connects the till's printer, whose
    // sample slip is left out of what each case counts.
    signInAsCashier();
    ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
    slipCuts_ = vtest::escPosCuts(printer.allBytes());
    // Whether the branch has kitchen screens is known before anything is
    // sold: while it is not, no kitchen ticket goes on paper by itself.
    ASSERT_TRUE(vtest::waitUntil(
        [&] { return root->printing().kitchenPresence().current() != KitchenPresenceState::unknown; },
        std::chrono::seconds(10)));
  }
  // Two teas in the till's cart, placed as a cash sale through the till's
  // order placement.
  Data sellTwoTeas()
  {
    SelectOrderProductModel line;
    line.productId = QStringLiteral("1");
    line.initialPrice = QStringLiteral("3");
    line.price = QStringLiteral("6.0");
    line.quantity = 2;
    OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    cart->selectOrder(line);
    const OrderDetailsCubit& held = *cart;
    auto draft = std::make_shared<SelectedOrderModel>(held.cart());
    draft->method = QStringLiteral("cash");
    auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &root->core().providers().orderModelRepo());
    auto orders = std::make_shared<OrderRemoteDataSourceImpl>(root->core().prefs(), HttpClientHandle(&root->core().http().client()),
                                                              root->core().providers().paymentOutcome());
    OrderPlacement placement(repo, orders);
    const PlacementResult result = vtest::resultOf([&] { return placement.place(draft); });
    EXPECT_TRUE(result.ok());
    return result.placed.value_or(Data{});
  }
  // A tea in the till's cart, its draft paid cash 10 in the main state.
  SelectedOrderModel teaPaidInCash()
  {
    SelectOrderProductModel line;
    line.productId = QStringLiteral("1");
    line.name = QStringLiteral("Tea");
    line.initialPrice = QStringLiteral("3");
    line.price = QStringLiteral("3.0");
    root->core().providers().orderDetailsCubit()->selectOrder(line);
    SelectedOrderModel draft = root->core().providers().orderDetailsCubit()->cart();
    draft.method = QStringLiteral("cash");
    root->core().providers().layoutCubit()->setPaidAmount(QStringLiteral("10"));
    return draft;
  }
  int cuts() const { return vtest::escPosCuts(printer.allBytes()) - slipCuts_; }

  vtest::FakePrinter printer;
  int slipCuts_ = 0;
};

TEST_F(ReceiptPrintingRoad, ACashSalePrintsOneReceiptAtTheTillsPrinter)
{
  const Data sale = sellTwoTeas();
  ASSERT_TRUE(sale.id.has_value());
  const int ticks = root->core().sounds().invoicePrintedPlayed();
  vtest::resultOf([&] {
    return root->printing().receiptPrints().printSale(nullptr, sale, Decimal(10), Decimal(4), QStringLiteral("Cash"));
  });
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(20)));
  // The last connection that sent anything: the devices' health check
  // connects and sends nothing.
  int job = printer.connections() - 1;
  while (job > 0 && printer.bytes(job).isEmpty()) --job;
  EXPECT_FALSE(printer.rasters(job).isEmpty());
  EXPECT_EQ(root->printing().printJobLedger().stateOf(*sale.id), PrintJobState::printed);
  EXPECT_EQ(root->core().sounds().invoicePrintedPlayed(), ticks + 1);
  // The sale is known now: an automatic print of it again prints nothing.
  vtest::resultOf([&] {
    return root->printing().receiptPrints().printSale(nullptr, sale, Decimal(10), Decimal(4), QStringLiteral("Cash"));
  });
  EXPECT_EQ(cuts(), 1);
}

TEST_F(ReceiptPrintingRoad, ThePrinterSettingsEventRefreshesTheReceiptSettings)
{
  backend.seed()["printer_settings"]["receipt"]["copies"] = 3;
  backend.seed()["printer_settings"].erase("receipt_version");
  const int before = int(backend.requestsTo(QStringLiteral("/api/store/printer-settings")).size());
  root->core().realtime().publishPrinterSettingsUpdated();
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/printer-settings"), before + 1));
  EXPECT_TRUE(vtest::waitUntil([&] { return root->printing().receiptSettings().load(false).copies == 3; }));
}

TEST_F(ReceiptPrintingRoad, WithThePrinterOffTheReceiptWaitsAndPrintsWhenThePrinterIsBack)
{
  const Data sale = sellTwoTeas();
  ASSERT_TRUE(sale.id.has_value());
  printer.goDown();
  FakeClock clock;
  auto printing = vtest::start([&] {
    return root->printing().receiptPrints().printSale(nullptr, sale, Decimal(10), Decimal(4), QStringLiteral("Cash"));
  });
  // Every connect is refused at once; the connect back-off runs on the clock.
  for (int i = 0; i < 40 && !printing->done; ++i)
    if (!vtest::waitUntil([&] { return printing->done; }, std::chrono::milliseconds(100))) clock.advance(1000);
  ASSERT_TRUE(printing->done);
  ASSERT_EQ(root->printing().pendingPrints().jobs().size(), 1);
  EXPECT_EQ(root->printing().pendingPrints().jobs().front().id, *sale.id);
  EXPECT_EQ(cuts(), 0);

  ASSERT_TRUE(printer.comeUp());
  clock.advance(PendingPrintQueue::kRetryMs[0]);
  ASSERT_TRUE(vtest::waitUntil([&] { return root->printing().pendingPrints().jobs().isEmpty(); }, std::chrono::seconds(20)));
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }));
  EXPECT_TRUE(vtest::waitUntil([&] { return root->printing().printJobLedger().stateOf(*sale.id) == PrintJobState::printed; }));
}

TEST_F(ReceiptPrintingRoad, APlacedSalePrintsItsKitchenTicketOnce)
{
  vtest::installKitchenRoutes(backend);
  LayoutCubit* layout = root->core().providers().layoutCubit();
  const SelectedOrderModel draft = teaPaidInCash();
  const auto state = vtest::resultOf([&] { return layout->createOrder(draft); }, std::chrono::seconds(60));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSuccess) << state->message.toStdString();
  // No kitchen printer: the ticket prints on the till's printer.
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(30)));
  ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/kitchen/order/") + state->report->details->id.value_or(QString()) +
                                            QStringLiteral("/paper-printed"),
                                        1));
  const QString clientId = state->report->model.clientOrderId.value_or(QString());
  ASSERT_FALSE(clientId.isEmpty());
  EXPECT_TRUE(root->printing().kitchenAutoTicket()->claimed().contains(clientId));

  // The same sale again (a retry under the same client id): no second ticket.
  KitchenAutoOrder again;
  again.clientOrderId = clientId;
  KitchenAutoLine tea;
  tea.name = QStringLiteral("Tea");
  again.lines = {tea};
  vtest::resultOf([&] { return root->printing().kitchenAutoTicket()->afterPlaced(again); });
  vtest::drainEvents();
  EXPECT_EQ(cuts(), 1);
}

// A line the placement kept off the kitchen (unticked, held by the back
// end) is on neither the automatic ticket nor the offline paper ticket.
TEST_F(ReceiptPrintingRoad, ALineKeptOffTheKitchenPrintsOnNoKitchenTicket)
{
  SelectedOrderModel placed = teaPaidInCash();
  placed.clientOrderId = QStringLiteral("c0ffee00-77");
  SelectOrderProductModel held = placed.products.front();
  held.name = QStringLiteral("Cake");
  held.offKitchenTicket = true;
  placed.products.push_back(held);
  const KitchenAutoOrder order = root->printing().kitchenOrderFor(placed, std::nullopt, std::nullopt, nullptr, false);
  ASSERT_EQ(order.lines.size(), placed.products.size() - 1);
  for (const KitchenAutoLine& l : order.lines) EXPECT_NE(l.name, QStringLiteral("Cake"));
  const std::optional<KitchenTicketOrder> paper =
      TillScreenPaper::kitchenTicketFor(placed, false);
  ASSERT_TRUE(paper);
  ASSERT_EQ(paper->lines.size(), placed.products.size() - 1);
  for (const KitchenTicketLine& l : paper->lines) EXPECT_NE(l.name, QStringLiteral("Cake"));
}

// A cash sale kept on the till while the back end is away prints its
// receipt all the same, under the sale's own offline key, and once: the
// same report again prints nothing more.
TEST_F(ReceiptPrintingRoad, ACashSaleKeptOfflinePrintsItsReceiptOnce)
{
  LayoutCubit* layout = root->core().providers().layoutCubit();
  const SelectedOrderModel draft = teaPaidInCash();
  backend.stop();
  const auto state = vtest::resultOf([&] { return layout->createOrder(draft); }, std::chrono::seconds(60));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSavedOffline) << state->message.toStdString();
  const QString key = QStringLiteral("offline:") + state->report->model.clientOrderId.value_or(QString());
  ASSERT_TRUE(vtest::waitUntil([&] { return root->printing().printJobLedger().stateOf(key) == PrintJobState::printed; },
                               std::chrono::seconds(30)));
  // The café's automatic kitchen ticket, kept offline too, prints beside it.
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 2; }, std::chrono::seconds(30))) << cuts();
  const int printed = cuts();
  const OfflineCartReceipt again = TillScreenPaper::receiptFor(*state->report, false);
  vtest::resultOf([&] { return root->printing().receiptPrints().printOfflineSale(nullptr, again); });
  vtest::drainEvents();
  EXPECT_EQ(cuts(), printed) << "the same offline sale prints its receipt once";
}


// An order the main screen hears of from outside prints its receipt once,
// when the store's receipt settings ask for it.
TEST_F(ReceiptPrintingRoad, AnIncomingOrderTheMainScreenHearsOfPrintsOnce)
{
  backend.seed()["orders"].push_back(nlohmann::ordered_json{{"id", "on-7"}, {"order_number", 21}, {"order_type", "delivery"},
                                                            {"status", "placed"}, {"total_price", "3"},
                                                            {"items", nlohmann::ordered_json::array()}});
  ReceiptSettings s = root->printing().receiptSettings().load(false);
  s.autoPrintIncomingOrders = true;
  root->printing().receiptSettings().save(s);
  root->home().mainScreenParts().printIncomingIfNew(QStringLiteral("on-7"));
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(30)));
  root->home().mainScreenParts().printIncomingIfNew(QStringLiteral("on-7"));
  vtest::drainEvents();
  EXPECT_EQ(cuts(), 1);
}

// A slim row of the orders list prints from the list as its whole order,
// fetched once; a row whose whole order cannot be had prints nothing.
TEST_F(ReceiptPrintingRoad, AListedSlimOrderPrintsItsFullCopyFromTheList)
{
  backend.seed()["orders"].push_back(nlohmann::ordered_json{
      {"id", "li-1"}, {"order_number", 31}, {"order_type", "take_away"}, {"status", "placed"}, {"total_price", "3"},
      {"items", nlohmann::ordered_json::array({{{"id", "li-1-a"}, {"name", "Tea"}, {"quantity", 1}, {"price", "3"}}})}});
  OrdersListCubit& list = root->orders().ordersList();
  vtest::resultOf([&]() -> QCoro::Task<bool> {
    co_await list.refresh();
    co_return true;
  });
  const Orders* row = list.state().orderById(QStringLiteral("li-1"));
  ASSERT_TRUE(row);
  ASSERT_TRUE(row->isSlim);
  const auto ports = root->printing().orderDetailsPorts();
  vtest::resultOf([&]() -> QCoro::Task<bool> {
    co_await printOrderReceiptFromList(&list, ports, nullptr, *row);
    co_return true;
  });
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(30)));
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/li-1"), "GET").size(), 1);
  EXPECT_FALSE(list.state().orderById(QStringLiteral("li-1"))->isSlim) << "the list keeps the whole copy";

  Orders gone = Orders::fromJson(nlohmann::ordered_json{{"id", "li-404"}, {"status", "placed"}, {"view", "list"}});
  ASSERT_TRUE(gone.isSlim);
  vtest::resultOf([&]() -> QCoro::Task<bool> {
    co_await printOrderReceiptFromList(&list, ports, nullptr, gone);
    co_return true;
  });
  vtest::drainEvents();
  EXPECT_EQ(cuts(), 1);
}

// A burst of "created" events on the branch's live channel for one new online
// order: the orders list loads it, the alert holds it, its receipt prints
// once.
class CreatedOrderRoad : public ReceiptPrintingRoad {
 protected:
  void SetUp() override
  {
    vtest::installSyncFeedRoutes(backend);
    ASSERT_TRUE(server.start());
    qputenv("VELMORA_REALTIME_URL", server.url().toUtf8());
    qputenv("VELMORA_REALTIME_KEY", server.key().toUtf8());
    ReceiptPrintingRoad::SetUp();
  }
  void TearDown() override
  {
    ReceiptPrintingRoad::TearDown();
    qunsetenv("VELMORA_REALTIME_URL");
    qunsetenv("VELMORA_REALTIME_KEY");
  }
  vtest::FakeRealtimeServer server;
};

TEST_F(CreatedOrderRoad, ACreatedOrderEventListsTheOrderAlertsAndPrintsItOnce)
{
  backend.seed()["orders"].push_back(nlohmann::ordered_json{{"id", "on-8"}, {"order_number", 22}, {"order_type", "delivery"},
                                                            {"status", "placed"}, {"total_price", "3"},
                                                            {"created_at", "2026-01-01T09:00:00Z"},
                                                            {"items", nlohmann::ordered_json::array()}});
  ReceiptSettings s = root->printing().receiptSettings().load(false);
  s.autoPrintIncomingOrders = true;
  root->printing().receiptSettings().save(s);
  // The branch's channel is live on the fake realtime server.
  const QString channel = QStringLiteral("private-branch.") + root->core().prefs().getDataString("branchId").value_or(QString());
  ASSERT_TRUE(server.waitForSubscriptions(channel, 1, 20000));
  const nlohmann::ordered_json created{{"type", "created"}, {"order_id", "on-8"}};
  server.push(channel, QStringLiteral("order.changed"), created);
  server.push(channel, QStringLiteral("order.changed"), created);
  ASSERT_TRUE(vtest::waitUntil([&] { return cuts() == 1; }, std::chrono::seconds(30)));
  const OrdersListCubit& list = root->orders().ordersList();
  ASSERT_TRUE(vtest::waitUntil([&] { return list.state().orderById(QStringLiteral("on-8")) != nullptr; }));
  EXPECT_TRUE(vtest::waitUntil([&] { return root->orders().newOrderAlerts().currentId() == u"on-8"; }));
  server.push(channel, QStringLiteral("order.changed"), created);
  vtest::drainEvents();
  EXPECT_EQ(cuts(), 1);
}

struct OfflineTicketCase {
  const char* name;
  const char* status;
  int lines;
  const char* badge;     // none when null
  const char* clientId;  // none when null
  const char* label;     // none: no ticket
  const char* key;
};

TEST(TillScreenPaperTicket, LabelKeyAndWhenNothingPrints)
{
  // Sent automatically: every line belongs on the ticket.
  const OfflineTicketCase cases[] = {
      {"badge first", "pending", 1, " 17 ", "c0ffee00-1234", "17", "offline:c0ffee00-1234"},
      {"else the client id's start", "pending", 2, "  ", "c0ffee00-1234", "c0ffee00", "offline:c0ffee00-1234"},
      {"else a dash, and no key", "pending", 1, nullptr, nullptr, "—", nullptr},
      {"a completed sale", "completed", 1, "5", "abc", nullptr, nullptr},
      {"no lines", "pending", 0, "5", "abc", nullptr, nullptr},
  };
  for (const OfflineTicketCase& c : cases) {
    SelectedOrderModel draft;
    draft.status = QString::fromLatin1(c.status);
    draft.orderType = QStringLiteral("take_away");
    if (c.badge) draft.badger = QString::fromLatin1(c.badge);
    if (c.clientId) draft.clientOrderId = QString::fromLatin1(c.clientId);
    for (int i = 0; i < c.lines; ++i) {
      SelectOrderProductModel l;
      l.productId = QString::number(i + 1);
      l.name = QStringLiteral("Tea %1").arg(i + 1);
      l.quantity = i + 1;
      draft.products.push_back(l);
    }
    const std::optional<KitchenTicketOrder> t = TillScreenPaper::kitchenTicketFor(draft, false);
    if (!c.label) {
      EXPECT_FALSE(t) << c.name;
      continue;
    }
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->label, QString::fromUtf8(c.label)) << c.name;
    EXPECT_EQ(t->key, c.key ? std::optional<QString>(QString::fromLatin1(c.key)) : std::nullopt) << c.name;
    ASSERT_EQ(int(t->lines.size()), c.lines) << c.name;
    EXPECT_EQ(t->lines.back().quantity, c.lines) << c.name;
    EXPECT_EQ(t->header, std::optional<QString>(QStringLiteral("Kitchen ticket · offline sale"))) << c.name;
  }
}

}  // namespace
}  // namespace vel
