// Placing an order through the main state against the fake back end: one
// order for one sale whatever the wire does, the refusals and their states,
// and the offline queue when the back end is out of reach.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <cmath>
#include <limits>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/network/net_status.h"
#include "core/network/store_sync_only.h"
#include "core/session/training_mode.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_backend.h"
#include "features/cart/data/cart_repos.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/domain/placement_ports.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "features/home/presentation/placement_report.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "features/shift/domain/shift_guard.h"
#include "order_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;
const QString kPlaceOrder = QStringLiteral("/api/store/order/place-order");

// Records what a placed or queued sale hands the card binding.
class RecordingCardBinding final : public CardPaymentBinding {
 public:
  QCoro::Task<void> onOrderPlaced(QString clientOrderId, QString method, std::optional<QString> serverOrderId) override
  {
    // The entry is added before any suspension, so a test can read `calls` as soon as the
    // placement has finished.
    calls.push_back({clientOrderId, method, serverOrderId});
    co_return;
  }
  struct Call {
    QString clientOrderId, method;
    // Holds the back end's order id for a placed sale and stays empty for one that went to the
    // offline queue.
    std::optional<QString> serverOrderId;
  };
  std::vector<Call> calls;
};

// GoogleTest builds a new fixture for each test, so the back end, preferences, queue file and key
// counter start fresh and the first key drawn is "key-1".
class LayoutPlacementTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The routes go in before the client is started on the back end, and the session values before
    // the cubit is built, so that nothing here runs against a half-prepared till.
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
    vtest::setLanguage(prefs, QStringLiteral("en"));
    // This instance is shared by the whole process, so the language is set for each test instead
    // of being left to whatever the test before it used.
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    makeLayout();
  }
  void TearDown() override
  {
    // Pending events are run while the cubit still exists; only then is it destroyed, ahead of the
    // fixture members it holds plain pointers to.
    vtest::drainEvents();
    layout.reset();
    // An environment variable outlives the fixture, so it is removed here to keep one test's back
    // end address from reaching the next.
    qunsetenv("VELMORA_API_BASE_URL");
  }
  void makeLayout()
  {
    // The aliasing constructor with an empty owner gives a shared pointer that owns nothing.
    // `repoImpl` is a fixture member, and an owning pointer would delete it a second time.
    auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &repoImpl);
    auto orders = std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client()));
    OrderPlacement::Options options;
    // One conflict is retried once under the same key; a second conflict in a row is reported. A
    // sale that meets two conflicts therefore sends two requests.
    options.conflictRetries = 1;
    // Short, so that tests on the real clock barely wait. A test with a fake clock has to move it
    // past these 20 ms itself.
    options.conflictBackoffMs = 20;
    // After a request with no usable answer the order list is read to see whether the sale exists,
    // before anything is sent again or reported.
    options.resolveUnanswered = true;
    // Predictable keys let tests name them: the counter is raised first, so the keys run "key-1",
    // "key-2" and so on. A number that did not move on shows that a key was reused.
    options.newKey = [this] { return QStringLiteral("key-%1").arg(++keys); };
    LayoutServices services;
    services.placement = std::make_shared<OrderPlacement>(repo, orders, options);
    services.offlineStore = store;
    services.kitchenAutoTicket = std::make_shared<NoKitchenAutoTicket>();
    services.cardPayments = cards;
    services.courses = std::make_shared<NoLaterCourseHolds>();
    // The cart, training mode, store pause and shift guard are handed over as plain addresses of
    // fixture members, so they must outlive the cubit.
    services.cart = &cart;
    services.training = &training;
    services.syncOnly = &storePause;
    services.shift = &shift;
    layout = std::make_unique<LayoutCubit>(http, prefs, std::move(services), TillCatalogs{http, prefs});
  }

  // The quantity also sets the line price, so sale(1) has price "10" and sale(3) has "30". Tests
  // use a different quantity to get a different body, and with it a new key, and the same quantity
  // to repeat a sale.
  static SelectedOrderModel sale(int quantity = 1, const char* method = "cash")
  {
    SelectOrderProductModel line;
    line.productId = QStringLiteral("1");
    line.name = QStringLiteral("Latte");
    line.initialPrice = QStringLiteral("10");
    line.price = QString::number(10 * quantity);
    line.quantity = quantity;
    SelectedOrderModel draft(std::vector<SelectOrderProductModel>{line});
    draft.method = QString::fromLatin1(method);
    draft.status = QStringLiteral("completed");
    return draft;
  }
  // Runs one placement to its end and gives its state, or nothing when the press was ignored.
  // Tests that must act while a placement is under way use vtest::start instead.
  std::optional<LayoutState> place(const SelectedOrderModel& draft, bool split = false)
  {
    return vtest::resultOf([&] { return layout->createOrder(draft, split); });
  }
  // Counts requests, not orders: refused, failed and repeated ones are included. Compare with
  // `ordersHeld`, which stays at 1 when five requests carry one sale.
  QList<vtest::FakeRequest> placements() const { return backend.requestsTo(kPlaceOrder, "POST"); }
  // Reads the back end's own list, so it also sees an order whose answer never reached the till. A
  // list that does not exist yet counts as 0.
  int ordersHeld() const { return int(backend.seed().value("orders", Json::array()).size()); }
  std::vector<QueuedOrder> queued()
  {
    return vtest::resultOf([&] { return store->orders(); }).value_or(std::vector<QueuedOrder>{});
  }

  // The order of these members matters: they are built from top to bottom and destroyed from
  // bottom to top. `http` needs `prefs`, the store needs `dir`, and `layout` comes last so that it
  // goes before everything it points at.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  // The directory is deleted with this object, so it is declared ahead of the store that keeps its
  // file inside.
  QTemporaryDir dir;
  std::shared_ptr<OfflineOrderStore> store =
      std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("offline_orders.sqlite")));
  // Shared with the cubit; the fixture keeps its own reference to read the recorded calls.
  std::shared_ptr<RecordingCardBinding> cards = std::make_shared<RecordingCardBinding>();
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{prefs, shiftRepo};
  OrderModelRepoImpl repoImpl{http, shift};
  CartRepoSet repos{http, prefs};
  OrderDetailsCubit cart{repos.repos()};
  // The till's training mode, as the root hands it to the placement.
  TrainingMode training{prefs};
  StoreSyncOnly storePause;
  int keys = 0;
  // Built at the end of SetUp and not with the other members, because the client and the session
  // preferences have to be ready first.
  std::unique_ptr<LayoutCubit> layout;
};

TEST_F(LayoutPlacementTest, APlacedSaleReportsItsSnapshotAndGoesBackToTheMenu)
{
  // Moves away from the menu first, so that finding "menu" after the sale shows a real change of
  // pane.
  layout->selectWidget(QStringLiteral("pay"), true);
  layout->setPaidAmount(QStringLiteral("50"));
  const auto state = place(sale(2));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSuccess) << state->message.toStdString();
  ASSERT_TRUE(state->report);
  // The id comes from the back end's answer, while the client order id checked next is the key
  // drawn by the till.
  EXPECT_EQ(state->report->details->id, QStringLiteral("ord-1"));
  EXPECT_EQ(state->report->model.clientOrderId, QStringLiteral("key-1"));
  EXPECT_EQ(state->report->paid, Decimal(50));
  EXPECT_EQ(layout->pane(), QStringLiteral("menu"));
  EXPECT_FALSE(layout->hideOrder());
  EXPECT_FALSE(layout->isPlacingOrder());
  EXPECT_EQ(layout->idempotencyKey(), std::nullopt) << "cleared after the sale";
  ASSERT_EQ(cards->calls.size(), 1u);
  EXPECT_EQ(cards->calls[0].serverOrderId, QStringLiteral("ord-1"));
  // The key travels twice, as a header and inside the body, and both must agree.
  EXPECT_EQ(placements().last().header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(placements().last().json()["client_order_id"], "key-1");
}

// The same cart pressed again after a refusal goes out under the same key;
// a changed line makes it another sale with a new key.
TEST_F(LayoutPlacementTest, TheKeyFollowsTheBodyAcrossRetries)
{
  // Each placement takes one fault from the front of this list. Two entries refuse the first two
  // presses, and the third finds the list empty and succeeds.
  backend.seed()["place_order_faults"] = Json::array({"shift_required", "shift_required"});
  // A refusal is a clear answer, so it is neither read back nor sent again by itself: three
  // presses make exactly three requests.
  EXPECT_EQ(place(sale(1))->kind, LayoutStateKind::createOrderShiftRequired);
  EXPECT_EQ(place(sale(1))->kind, LayoutStateKind::createOrderShiftRequired);
  // Quantity 3 changes the line, so the kept key no longer fits the body and "key-2" is drawn.
  EXPECT_EQ(place(sale(3))->kind, LayoutStateKind::createOrderSuccess);
  const auto sent = placements();
  ASSERT_EQ(sent.size(), 3);
  EXPECT_EQ(sent[0].header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(sent[1].header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(sent[1].json()["client_order_id"], "key-1");
  EXPECT_EQ(sent[2].header("Idempotency-Key"), QByteArray("key-2"));
}

// A manual card block is written anew on every press of pay, its capture
// time with it: the retry keeps the key and sends the first time, so the
// back end sees the same body under the same key.
TEST_F(LayoutPlacementTest, ACardsCaptureTimeDoesNotMakeTheRetryAnotherSale)
{
  backend.seed()["place_order_faults"] = Json::array({"shift_required"});
  // Only the capture time differs between two drafts made here, which leaves it as the sole
  // possible reason for a new key.
  const auto card = [](const char* at) {
    SelectedOrderModel draft = sale(1, "credit");
    draft.cardPayment = Json{{"provider", "manual"}, {"last4", "4242"}, {"captured_at", at}};
    return draft;
  };
  EXPECT_EQ(place(card("2026-12-16T09:00:00Z"))->kind, LayoutStateKind::createOrderShiftRequired);
  const auto placed = place(card("2026-12-16T09:00:07Z"));
  ASSERT_EQ(placed->kind, LayoutStateKind::createOrderSuccess) << placed->message.toStdString();
  const auto sent = placements();
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  // The second draft said 09:00:07, but the time from the first press is what goes out.
  EXPECT_EQ(sent[1].json()["card_payment"]["captured_at"], "2026-12-16T09:00:00Z");
  // The report carries the body as it was sent, not the draft of the last press.
  EXPECT_EQ(placed->report->model.cardPayment->value("captured_at", Json()), "2026-12-16T09:00:00Z");
  // Another card line is another sale.
  SelectedOrderModel other = card("2026-12-16T09:01:00Z");
  // The capture time is the only card field left out of the comparison in this test: a changed
  // "last4" still gives a new key, and the new sale then keeps its own time of 09:01:00.
  other.cardPayment->operator[]("last4") = "1111";
  ASSERT_EQ(place(other)->kind, LayoutStateKind::createOrderSuccess);
  EXPECT_NE(placements().last().header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
  EXPECT_EQ(placements().last().json()["card_payment"]["captured_at"], "2026-12-16T09:01:00Z");
}

// Five place-order requests for one sale, through a 5xx, a time-out whose
// read-back fails, and a conflict: one order on the back end, and every
// request under the one key.
TEST_F(LayoutPlacementTest, OneSaleThroughFiveFaultsIsOneOrder)
{
  FakeClock clock;  // the client's receive timer runs on it
  // The first press uses up both "5xx" entries, the second press takes "slow", and the third takes
  // the conflict and then succeeds with no fault left: 2 + 1 + 2 = 5 requests.
  backend.seed()["place_order_faults"] = Json::array({"5xx", "5xx", "slow", "idempotency_conflict"});

  // 5xx, read back (not there), the same key again: 5xx, read back again.
  const auto first = place(sale(2));
  ASSERT_TRUE(first);
  // The read-back could be made and did not find the order, so this is a plain error and the back
  // end holds nothing.
  EXPECT_EQ(first->kind, LayoutStateKind::createOrderError);
  EXPECT_EQ(ordersHeld(), 0);

  // Taken but answered too late; the read-back cannot reach the list.
  backend.enqueue("GET", "/api/store/order", vtest::FakeResponse::json(503, {{"message", "busy"}}));
  // Started without waiting, because the placement can only end once this test has moved the
  // clock.
  auto second = vtest::start([&] { return layout->createOrder(sale(2)); });
  // The third request overall: the first press already sent two.
  ASSERT_TRUE(backend.waitForRequestsTo(kPlaceOrder, 3));
  // The clock may move only when the client has the request in flight; a jump made earlier could
  // be over before the receive timer was running.
  ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() > 0; }));
  clock.advance(61'000);
  ASSERT_TRUE(vtest::finish(second, std::chrono::seconds(20)));
  // Two levels are checked: that the task gave a result, and that the result holds a state and is
  // not the empty answer of an ignored press.
  ASSERT_TRUE(second->value && *second->value);
  EXPECT_EQ((*second->value)->kind, LayoutStateKind::createOrderError);
  EXPECT_EQ((*second->value)->message, translate(QStringLiteral("place.outcomeUnknown")));
  EXPECT_EQ(layout->idempotencyKey(), QStringLiteral("key-1")) << "kept: the order may exist";
  // The back end took the order although its answer came too late, which is why sending under a
  // new key would sell it twice.
  EXPECT_EQ(ordersHeld(), 1);

  // A conflict, then the same key after the back-off: the first answer.
  auto third = vtest::start([&] { return layout->createOrder(sale(2)); });
  ASSERT_TRUE(backend.waitForRequestsTo(kPlaceOrder, 4));
  // The back-off runs on the fake clock: moved on until the retry is sent.
  ASSERT_TRUE(vtest::waitUntil([&] {
    // Moves in steps of 50 ms, each longer than the 20 ms back-off. Repeating the step covers the
    // case where the timer was not yet set when the clock first moved.
    clock.advance(50);
    return placements().size() >= 5;
  }));
  ASSERT_TRUE(vtest::finish(third, std::chrono::seconds(20)));
  ASSERT_TRUE(third->value && *third->value);
  const LayoutState& placed = **third->value;
  EXPECT_EQ(placed.kind, LayoutStateKind::createOrderSuccess) << placed.message.toStdString();
  // This is the order taken during the time-out, handed back for the repeated key, not a second
  // one.
  EXPECT_EQ(placed.report->details->id, QStringLiteral("ord-1"));

  const auto sent = placements();
  EXPECT_EQ(sent.size(), 5);
  for (const auto& r : sent) EXPECT_EQ(r.header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(ordersHeld(), 1);
  EXPECT_TRUE(queued().empty()) << "a sale that may exist is never queued";
}

// A lost answer is found again by its client order id.
TEST_F(LayoutPlacementTest, ALostAnswerIsReadBackNotQueued)
{
  // With "lose" the back end stores the order and its answer never arrives.
  backend.seed()["place_order_faults"] = Json::array({"lose"});
  const auto state = place(sale(1));
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSuccess) << state->message.toStdString();
  EXPECT_EQ(state->report->details->id, QStringLiteral("ord-1"));
  // The read-back found the order, so nothing was sent again; after a "5xx", where it finds
  // nothing, the till does send a second request.
  EXPECT_EQ(placements().size(), 1);
  EXPECT_TRUE(queued().empty());
}

// The answer cut by a closed connection after the sale went out, and the
// read-back lost too: the back end holds the sale, so the till says the
// outcome is unknown, keeps the key and queues nothing.
TEST_F(LayoutPlacementTest, ACutAnswerWithTheReadBackLostIsAnUnknownOutcome)
{
  cart.selectOrder(sale(1).products.front());
  backend.seed()["place_order_faults"] = Json::array({"lose"});
  // Takes the place of the read-back's answer, and is the decisive difference from the test above:
  // the order exists, but the till cannot learn that.
  backend.enqueue("GET", "/api/store/order", vtest::FakeResponse::json(503, {{"message", "busy"}}));
  const auto state = place(sale(1));
  ASSERT_TRUE(state);
  EXPECT_EQ(state->kind, LayoutStateKind::createOrderError);
  EXPECT_EQ(state->message, translate(QStringLiteral("place.outcomeUnknown")));
  EXPECT_TRUE(queued().empty()) << "a sale the back end holds is never queued";
  EXPECT_EQ(ordersHeld(), 1);
  EXPECT_EQ(layout->idempotencyKey(), QStringLiteral("key-1"));
}

// The first conflict uses up the single retry that the fixture allows, and the second is shown to
// the cashier. The key stays, so another press of the same sale is still the same sale.
TEST_F(LayoutPlacementTest, ASecondConflictSaysSo)
{
  backend.seed()["place_order_faults"] = Json::array({"idempotency_conflict", "idempotency_conflict"});
  const auto state = place(sale(1));
  EXPECT_EQ(state->kind, LayoutStateKind::createOrderError);
  EXPECT_EQ(state->message, translate(QStringLiteral("A conflict occurred, please try again")));
  EXPECT_EQ(placements().size(), 2);
  EXPECT_EQ(layout->idempotencyKey(), QStringLiteral("key-1"));
}

TEST_F(LayoutPlacementTest, RefusalCodesBecomeTheirStates)
{
  struct Case {
    const char* code;
    // True gives the draft a server order id, so it adds to an order the back end already has. The
    // same code can then mean something else: "round_added_payment_failed" is a state of its own
    // when continuing and a plain error otherwise.
    bool continuing;
    LayoutStateKind kind;
  };
  const Case cases[] = {
      {"shift_required", false, LayoutStateKind::createOrderShiftRequired},
      {"shift_in_count", false, LayoutStateKind::createOrderShiftInCount},
      {"table_has_open_order", false, LayoutStateKind::createOrderTableHasOpenOrder},
      {"branch_not_selected", false, LayoutStateKind::createOrderBranchRequired},
      {"round_added_payment_failed", true, LayoutStateKind::createOrderRoundPaymentFailed},
      {"round_added_payment_failed", false, LayoutStateKind::createOrderError},
      {"table_closed", true, LayoutStateKind::createOrderTableClosed},
      {"out_of_stock", false, LayoutStateKind::createOrderError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Assigning replaces the whole list, so each case meets its own code and nothing left over
    // from the one before.
    backend.seed()["place_order_faults"] = Json::array({c.code});
    SelectedOrderModel draft = sale(1);
    if (c.continuing) draft.serverOrderId = QStringLiteral("ord-9");
    const auto state = place(draft);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->kind, c.kind);
    // Both shift states count as needing a shift, the one with a shift in count included.
    EXPECT_EQ(state->isShiftRequired(), c.kind == LayoutStateKind::createOrderShiftRequired ||
                                            c.kind == LayoutStateKind::createOrderShiftInCount);
    // The shift and table states are errors as well; among these cases only the missing branch is
    // not.
    EXPECT_EQ(state->isCreateOrderError(), c.kind != LayoutStateKind::createOrderBranchRequired);
    // A flag left set would make the next case's press an ignored one.
    EXPECT_FALSE(layout->isPlacingOrder());
  }
  EXPECT_EQ(ordersHeld(), 0);
  EXPECT_TRUE(queued().empty());
}

// Coordinates are checked before the range: NaN and the infinities are no
// place; the bounds themselves are.
TEST_F(LayoutPlacementTest, ADeliveryNeedsAnAddressAndRealCoordinates)
{
  // Every comparison with NaN is false, so a check that only asks whether a value is below -90 or
  // above 90 would let it pass.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* address;
    std::optional<double> lat, lng;
    bool accepted;
  };
  const Case cases[] = {
      {"Main St 1", 90.0, -180.0, true},
      {"Main St 1", -90.0, 180.0, true},
      {"Main St 1", 90.0001, 10.0, false},
      {"Main St 1", 10.0, -180.0001, false},
      {"Main St 1", nan, 10.0, false},
      {"Main St 1", 10.0, inf, false},
      {"Main St 1", -inf, 10.0, false},
      {"Main St 1", std::nullopt, 10.0, false},
      {"   ", 10.0, 10.0, false},
  };
  int placedSoFar = 0;
  for (const Case& c : cases) {
    // -999 stands for a missing coordinate in the trace text only; it lies outside both ranges and
    // cannot be mistaken for a case's value.
    SCOPED_TRACE(std::string(c.address) + " " + std::to_string(c.lat.value_or(-999)) + " " +
                 std::to_string(c.lng.value_or(-999)));
    // The number goes up for refused cases too, so each case has its own quantity and is a sale of
    // its own, never a repeat of the one before.
    SelectedOrderModel draft = sale(++placedSoFar);
    draft.orderType = QStringLiteral("delivery");
    draft.deliveryAddress = QString::fromLatin1(c.address);
    draft.deliveryLat = c.lat;
    draft.deliveryLng = c.lng;
    // Accepted cases have already sent requests, so a refusal is checked by the count not rising
    // and not by its being zero.
    const int before = int(placements().size());
    const auto state = place(draft);
    ASSERT_TRUE(state);
    if (c.accepted) {
      EXPECT_EQ(state->kind, LayoutStateKind::createOrderSuccess) << state->message.toStdString();
    } else {
      EXPECT_EQ(state->kind, LayoutStateKind::createOrderError);
      EXPECT_EQ(state->message, translate(QStringLiteral("place.deliveryRequired")));
      EXPECT_EQ(int(placements().size()), before) << "nothing sent";
    }
  }
}

// Two ways for a sale to stop before the wire, tried in turn. Neither sends a request or leaves
// anything in the offline queue.
TEST_F(LayoutPlacementTest, TrainingModeAndAPausedStoreSendNothing)
{
  training.set(true).waitForFinished();
  // With the back end gone, a sale that went past the training check would end up queued offline
  // instead.
  backend.stop();  // even offline
  EXPECT_EQ(place(sale())->kind, LayoutStateKind::createOrderTrainingDone);
  EXPECT_EQ(training.practiceCount(), 1);
  training.set(false).waitForFinished();
  // Back in reach before the second half, so that the refusal can only come from the paused store.
  ASSERT_TRUE(backend.start());
  // The pause is taken from an error body of the back end, and the result tells whether the body
  // was recognised as one.
  ASSERT_TRUE(storePause.markFrom(Json{{"code", "store_sync_only"}}));
  const auto paused = place(sale());
  EXPECT_EQ(paused->kind, LayoutStateKind::createOrderError);
  EXPECT_EQ(paused->message, StoreSyncOnly::saleBlockedMessage());
  EXPECT_TRUE(placements().isEmpty());
  EXPECT_TRUE(queued().empty());
}

TEST_F(LayoutPlacementTest, ASecondPressWhilePlacingDoesNothing)
{
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"data", {{"id", "ord-slow"}}}});
  // Keeps the first placement open long enough for the second press to fall inside it.
  slow.delayMs = 300;
  backend.enqueue("POST", kPlaceOrder, slow);
  int emissions = 0;
  QObject::connect(layout.get(), &CubitBase::stateChanged, [&] { ++emissions; });
  auto first = vtest::start([&] { return layout->createOrder(sale()); });
  ASSERT_TRUE(backend.waitForRequestsTo(kPlaceOrder, 1));
  EXPECT_TRUE(layout->isPlacingOrder());
  // Taken after the first request has arrived, so the first placement's own emissions up to then
  // are not charged to the second press.
  const int before = emissions;
  const auto second = vtest::resultOf([&] { return layout->createOrder(sale()); });
  EXPECT_FALSE(second);
  EXPECT_EQ(emissions, before) << "nothing emitted";
  // The first placement is brought to its end before the request count is read, so a late second
  // request would still show.
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(placements().size(), 1);
}

// The change told is the one of the amount confirmed: a tendered field
// touched while the answer is on its way changes neither.
TEST_F(LayoutPlacementTest, TheReportTellsTheAmountTenderedAtConfirm)
{
  cart.selectOrder(sale(1).products.front());
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"data", {{"id", "ord-slow"}}}});
  slow.delayMs = 300;
  backend.enqueue("POST", kPlaceOrder, slow);
  layout->setPaidAmount(QStringLiteral("50"));
  layout->changeResult();
  // Kept as a value now, because the figure in the cubit changes further down while the answer is
  // awaited.
  const Decimal change = layout->change();
  auto placing = vtest::start([&] { return layout->createOrder(sale()); });
  ASSERT_TRUE(backend.waitForRequestsTo(kPlaceOrder, 1));
  // The request has already reached the back end, so this change falls between confirming and the
  // answer.
  layout->setPaidAmount(QStringLiteral("500"));
  layout->changeResult();
  // Makes sure the figure really moved; if both amounts gave the same change, the last check would
  // prove nothing.
  ASSERT_NE(layout->change(), change);
  ASSERT_TRUE(vtest::finish(placing));
  ASSERT_TRUE(placing->value);
  const std::optional<LayoutState> state = *placing->value;
  ASSERT_TRUE(state && state->report);
  EXPECT_EQ(state->report->paid, Decimal(50));
  EXPECT_EQ(state->report->change, change);
}

// ---- Offline ----

// The back end out of reach: a cash sale is queued once, with its tendered
// amount and change, under the key it would have been placed with.
TEST_F(LayoutPlacementTest, AnUnreachableBackEndQueuesTheCashSale)
{
  cart.selectOrder(sale(1).products.front());
  // No connection can be made, so the sale cannot have reached the back end and may be queued. A
  // lost answer is different: there the order may exist, and queueing it could sell it twice.
  backend.stop();
  layout->setPaidAmount(QStringLiteral("20"));
  layout->changeResult();
  const auto state = place(sale(1));
  ASSERT_TRUE(state);
  ASSERT_EQ(state->kind, LayoutStateKind::createOrderSavedOffline) << state->message.toStdString();
  EXPECT_EQ(state->report->paid, Decimal(20));
  EXPECT_EQ(state->report->change, layout->change());
  EXPECT_EQ(state->report->model.clientOrderId, QStringLiteral("key-1"));
  // No answer came, so the totals are the till's own, and the queue keeps the same figure as its
  // local total.
  ASSERT_TRUE(state->report->totals);
  const auto held = queued();
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].clientOrderId, QStringLiteral("key-1"));
  EXPECT_EQ(held[0].status, QStringLiteral("pending"));
  EXPECT_EQ(held[0].payload["method"], "cash");
  EXPECT_EQ(held[0].payload["products"][0]["product_id"], "1");
  EXPECT_EQ(held[0].localTotal, state->report->totals->total);
  EXPECT_EQ(held[0].branchId, QStringLiteral("11")) << "it goes up under the branch it was sold in";
  // The queued row carries the key from here on, so the cubit lets go of it, unlike after an
  // unknown outcome.
  EXPECT_EQ(layout->idempotencyKey(), std::nullopt) << "the next sale gets its own key";
  ASSERT_EQ(cards->calls.size(), 1u);
  EXPECT_EQ(cards->calls[0].clientOrderId, QStringLiteral("key-1"));
  // There is no server order yet, so the card binding is told the client order id alone.
  EXPECT_EQ(cards->calls[0].serverOrderId, std::nullopt);
  EXPECT_EQ(layout->pane(), QStringLiteral("menu"));
}

// The link check says offline before anything is sent.
TEST_F(LayoutPlacementTest, OfflineBeforeSendingQueuesWithoutARequest)
{
  NetStatus net{http};
  // The check always answers offline while the back end is in fact running, so an empty request
  // list shows that the till chose not to send.
  net.setGeneralCheck([]() -> QCoro::Task<bool> { co_return false; });
  LayoutServices services;
  auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &repoImpl);
  // No order source is given: nothing is sent, so there is nothing to read back.
  services.placement = std::make_shared<OrderPlacement>(repo, nullptr);
  services.offlineStore = store;
  services.net = &net;
  // A cubit of its own, because the one from the fixture has no link check.
  LayoutCubit offline{http, prefs, services, TillCatalogs{http, prefs}};
  const auto state = vtest::resultOf([&] { return offline.createOrder(sale()); });
  ASSERT_TRUE(state);
  EXPECT_EQ(state->kind, LayoutStateKind::createOrderSavedOffline);
  EXPECT_TRUE(placements().isEmpty());
  EXPECT_EQ(queued().size(), 1u);
}

// A plain cash sale is queued when the back end is out of reach; each case here adds one thing
// that needs it, and is refused with a text that fits.
TEST_F(LayoutPlacementTest, OfflineRefusalsLeaveTheSaleInTheCart)
{
  backend.stop();
  struct Case {
    const char* name;
    const char* method;
    const char* coupon;
    bool held;
    bool split;
    const char* text;
  };
  const Case cases[] = {
      {"qr", "qr", nullptr, false, false, "place.offlineNeedsInternet"},
      {"points", "points", nullptr, false, false, "place.offlineNeedsInternet"},
      {"coupon", "cash", "SAVE5", false, false, "place.offlineNeedsInternet"},
      {"held", "cash", nullptr, true, false, "holdApproval.needsInternet"},
      {"split", "cash", nullptr, false, true, "splitPay.needsInternet"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectedOrderModel draft = sale(1, c.method);
    if (c.coupon) draft.couponCode = QString::fromLatin1(c.coupon);
    if (c.held) {
      // A held sale is marked in two places, by the flag and by a status of "pending" in place of
      // "completed".
      draft.holdForApproval = true;
      draft.status = QStringLiteral("pending");
    }
    const auto state = place(draft, c.split);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->kind, LayoutStateKind::createOrderError);
    EXPECT_EQ(state->message, translate(QString::fromLatin1(c.text)));
  }
  EXPECT_TRUE(queued().empty());
  // The binding hears of placed and queued sales, and these are neither.
  EXPECT_TRUE(cards->calls.empty());
}

// Held for approval and the first step of a split: a time-out is "no
// reply", never queued.
TEST_F(LayoutPlacementTest, ATimeOutOfAHeldOrSplitSaleIsNoReply)
{
  FakeClock clock;
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held ? "held" : "split");
    backend.seed()["place_order_faults"] = Json::array({"slow"});
    // The read-back fails as well. If it found the order, the placement would succeed and the text
    // under test would not appear.
    backend.enqueue("GET", "/api/store/order", vtest::FakeResponse::json(503, {{"message", "busy"}}));
    // Quantities 1 and 2 make the two passes different sales, so the second does not go out under
    // the key kept from the first.
    SelectedOrderModel draft = sale(held ? 1 : 2);
    draft.status = QStringLiteral("pending");
    draft.holdForApproval = held;
    // The first pass leaves a request behind, so the wait below asks for one more than the count
    // so far: 1, then 2.
    const int before = int(placements().size());
    // The split argument is the opposite of `held`, so each pass tries exactly one of the two.
    auto running = vtest::start([&, draft] { return layout->createOrder(draft, !held); });
    ASSERT_TRUE(backend.waitForRequestsTo(kPlaceOrder, before + 1));
    ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() > 0; }));
    clock.advance(61'000);
    ASSERT_TRUE(vtest::finish(running, std::chrono::seconds(20)));
    ASSERT_TRUE(running->value && *running->value);
    EXPECT_EQ((*running->value)->message,
              translate(QString::fromLatin1(held ? "holdApproval.noReply" : "splitPay.noReply")));
  }
  EXPECT_TRUE(queued().empty());
}

// A paid sale queued offline needs an open shift once the shift state is
// known (the back end's answer was heard: a kept closed shift alone does not
// block); while it is not known it is queued and marked "no_shift".
TEST_F(LayoutPlacementTest, APaidOfflineSaleAndTheShift)
{
  backend.stop();
  const auto unknown = place(sale(1));
  ASSERT_EQ(unknown->kind, LayoutStateKind::createOrderSavedOffline);
  ASSERT_EQ(queued().size(), 1u);
  EXPECT_EQ(queued()[0].payload["no_shift"], true);

  // The back end's answer was heard once: the shift it gave is closed.
  vtest::resultOf([&] { return shift.persist(ShiftEntity::fromJson({{"status", "closed"}, {"id", 4}})); });
  // Whether the state is known is stored apart from the shift itself. Without this flag the closed
  // shift saved above would not block the sale.
  prefs.putBool(ShiftGuard::kStateKnownKey, true).waitForFinished();
  const auto closed = place(sale(2));
  EXPECT_EQ(closed->kind, LayoutStateKind::createOrderShiftRequired);
  EXPECT_EQ(closed->message, translate(QStringLiteral("place.shiftFirst")));
  // The refused sale was not added; the one entry is still the sale queued while the state was
  // unknown.
  EXPECT_EQ(queued().size(), 1u);

  vtest::resultOf([&] { return shift.persist(ShiftEntity::fromJson({{"status", "open"}, {"id", 4}})); });
  // The very sale refused a moment ago goes through once the shift is open.
  const auto open = place(sale(2));
  ASSERT_EQ(open->kind, LayoutStateKind::createOrderSavedOffline);
  ASSERT_EQ(queued().size(), 2u);
  // The shift's id was the number 4 and is written to the payload as text.
  EXPECT_EQ(queued()[1].payload["shift_id"], "4");
  EXPECT_FALSE(queued()[1].payload.contains("no_shift"));
}

// Puts `n` waiting sales straight into the queue's file, in one
// transaction, as a long day offline would have left it.
void placementSeedQueue(OfflineOrderStore& store, int n)
{
  // Starting from zero keeps the totals exact. ASSERT macros leave the function without a value,
  // so this helper has to return void.
  ASSERT_EQ(vtest::resultOf([&] { return store.keptOrderCount(); }), 0);  // makes the table
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.path().toUtf8().constData(), &db), SQLITE_OK);
  // Outside a transaction SQLite would commit every insert by itself, which is slow for thousands
  // of rows.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO queued_orders (client_order_id, payload, created_at, status) VALUES (?, '{}', "
                     "'2026-12-16T09:00:00.000Z', 'pending')",
                     -1, &st, nullptr);
  for (int i = 0; i < n; ++i) {
    const QByteArray id = "old-" + QByteArray::number(i);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text; `id` is gone at the end of each
    // pass.
    sqlite3_bind_text(st, 1, id.constData(), int(id.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    // A statement that has been stepped must be reset before it takes a new value and runs again.
    sqlite3_reset(st);
  }
  // Comes before the close, because sqlite3_close refuses to close a connection that still has an
  // open statement.
  sqlite3_finalize(st);
  ASSERT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

// The 4,000th queued sale tells the count in its notice; at 20,000 waiting
// the next sale is refused and stays in the cart with its key.
TEST_F(LayoutPlacementTest, TheQueuesWarningAndLimit)
{
  // A host with no window takes Arabic notices only.
  vtest::setLanguage(prefs, QStringLiteral("ar"));
  AppNoticeHostState host;
  host.setGlobal(true);
  backend.stop();
  // One short of the mark: the sale placed next is number 4,000.
  placementSeedQueue(*store, 3'999);
  ASSERT_EQ(place(sale(1))->kind, LayoutStateKind::createOrderSavedOffline);
  // Looked up by its title, so other notices shown along the way do not matter.
  const auto saved = std::find_if(host.shown().begin(), host.shown().end(), [](const auto& n) {
    return n.text == translateArabicOrEnglish(true, QStringLiteral("place.offlineSavedTitle"));
  });
  ASSERT_NE(saved, host.shown().end());
  EXPECT_EQ(saved->kind, NoticeKind::offline);
  EXPECT_EQ(saved->detail, translateArabicOrEnglish(true, QStringLiteral("place.offlineWaiting"), {QStringLiteral("4000")}));

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store->path().toUtf8().constData(), &db), SQLITE_OK);
  // 16,000 more: 20,000 waiting.
  ASSERT_EQ(sqlite3_exec(db,
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000) "
                         "INSERT INTO queued_orders (client_order_id, payload, created_at, status) "
                         "SELECT 'more-' || i, '{}', '2026-12-16T09:00:00.000Z', 'pending' FROM n",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // The test's own connection is closed before the store is used again, so it cannot stand in the
  // way of the next sale.
  sqlite3_close(db);
  // A different quantity from the sale just queued, so this is a new sale with "key-2".
  const auto full = place(sale(2));
  EXPECT_EQ(full->kind, LayoutStateKind::createOrderError);
  EXPECT_EQ(full->message,
            translateArabicOrEnglish(true, QStringLiteral("place.offlineQueueFull"), {QStringLiteral("20000")}));
  EXPECT_EQ(layout->idempotencyKey(), QStringLiteral("key-2")) << "kept for the next try";
  // 3,999 seeded, 1 sold and 16,000 added make 20,000, and the refused sale did not raise it.
  EXPECT_EQ(vtest::resultOf([&] { return store->keptOrderCount(); }), 20'000);
}

}  // namespace
}  // namespace vel
