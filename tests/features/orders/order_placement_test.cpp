/*
 * Checks that paying for a cart places one order however often the attempt is repeated, with the
 * repository, data source and shift guard running against a fake back end. Placing a cart takes a
 * key, sends it both as the Idempotency-Key header and as client_order_id, and keeps it until the
 * order is known to be placed. The same cart sent again reuses the key, and a changed cart takes a
 * new one. Keys are numbered key-1, key-2 and so on, so a key seen in a request tells how often a
 * new one was taken.
 */
#include "orders_backend_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/orders/data/order_model_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {
using orders_test::finish;
using Json = nlohmann::ordered_json;

namespace {

// Only the quantity varies, so two calls with the same number give carts with the same signature,
// and different numbers stand for a changed cart.
std::shared_ptr<SelectedOrderModel> cart(int quantity = 1) {
  SelectOrderProductModel line;
  line.productId = QStringLiteral("p-1");
  line.quantity = quantity;
  line.price = QStringLiteral("12.50");
  auto draft = std::make_shared<SelectedOrderModel>(std::vector<SelectOrderProductModel>{line});
  draft->method = QStringLiteral("cash");
  return draft;
}

// The members are built in the order they are declared, and each takes the ones above it: the
// guard needs shiftRepo, and the repository needs the guard. Moving them around would hand out
// references to objects not yet built.
class OrderPlacementTest : public orders_test::OrdersBackendFixture {
 protected:
  ShiftRepo shiftRepo{http};
  ShiftGuard shiftGuard{prefs, shiftRepo};
  OrderModelRepoImpl repoImpl{http, shiftGuard};
  // Built on an empty owner, this pointer refers to repoImpl without owning it, so releasing it
  // never deletes the member. It must not be used after the fixture is gone.
  std::shared_ptr<OrderModelRepo> repo{std::shared_ptr<OrderModelRepo>(), &repoImpl};
  void SetUp() override {
    OrdersBackendFixture::SetUp();
    orders = std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client()));
    placement = std::make_unique<OrderPlacement>(
        repo, orders,
        OrderPlacement::Options{.conflictRetries = 3, .conflictBackoffMs = 50, .newKey = [this] {
                                  return QStringLiteral("key-%1").arg(++keys);
                                }});
  }

  std::shared_ptr<OrderRemoteDataSource> orders;  // on the client the set-up makes
  int keys = 0;
  std::unique_ptr<OrderPlacement> placement;

  // Holds every POST to the route, also those answered with a conflict or a broken body, so its
  // size counts attempts and not orders.
  QList<vtest::FakeRequest> placed() const {
    return backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  }
};

}  // namespace

TEST(OrderIdempotency, SignatureAndRotation) {
  auto draft = cart();
  draft->clientOrderId = QStringLiteral("a");
  // The signature leaves the client order id out. If it were part of it, each new key would make
  // the same cart look changed and force yet another key.
  const QString first = orderBodySignature(*draft);
  draft->clientOrderId = QStringLiteral("b");
  EXPECT_EQ(orderBodySignature(*draft), first);
  // Taking the signature must leave the draft's own id untouched.
  EXPECT_EQ(draft->clientOrderId, QStringLiteral("b"));
  EXPECT_FALSE(first.contains(u"client_order_id"));

  // When the first argument is false a new key is due even though the signatures match. When it is
  // true, only a missing or different earlier signature asks for one.
  EXPECT_TRUE(shouldRotateIdempotencyKey(false, QStringLiteral("s"), QStringLiteral("s")));
  EXPECT_FALSE(shouldRotateIdempotencyKey(true, QStringLiteral("s"), QStringLiteral("s")));
  EXPECT_TRUE(shouldRotateIdempotencyKey(true, std::nullopt, QStringLiteral("s")));
  EXPECT_TRUE(shouldRotateIdempotencyKey(true, QStringLiteral("s"), QStringLiteral("t")));
  // The code is matched exactly, case included.
  EXPECT_TRUE(isIdempotencyConflictCode(QStringLiteral("idempotency_conflict")));
  EXPECT_FALSE(isIdempotencyConflictCode(QStringLiteral("IDEMPOTENCY_CONFLICT")));
  EXPECT_FALSE(isIdempotencyConflictCode(std::nullopt));
}

TEST(PlacedOrder, AnswerReader) {
  EXPECT_EQ(OrderDetails::fromJson(Json::parse(R"({"data": null})")).data, std::nullopt);
  const Data d = *OrderDetails::fromJson(Json::parse(R"({"data": {"order_number": 42,
      "customer": {"name": null, "id": 9}, "delivery": {"uuid": "u"}, "delivery_status": "pending",
      "items": [{"discount": 2.75, "product": {"price_unit": "kg"}}]}})")).data;
  // Order numbers are padded with zeros to three digits, so 42 reads as 042.
  EXPECT_EQ(d.orderNo(), QStringLiteral("042"));
  // With a null name the customer's id stands in for it. A customer given as plain text, as in the
  // last check, is taken as the name itself.
  EXPECT_EQ(d.customerName, QStringLiteral("9"));
  // The delivery object has no status of its own here, so the one beside it is used.
  EXPECT_EQ(d.deliveryStatus, QStringLiteral("pending"));
  ASSERT_EQ(d.items->size(), 1u);
  EXPECT_EQ(d.items->front().discount->toString(), "2.75");  // exact, not cut to 2
  EXPECT_EQ(d.items->front().weightUnit, QStringLiteral("kg"));
  EXPECT_EQ(Data::fromJson(Json::parse(R"({"customer": "Walk-in"})")).customerName, QStringLiteral("Walk-in"));
}

// A placed line's unit: its own when it has one (even blank: then none),
// else its product's; the written line keeps the weighed fields before the
// product and only when set, and a payment keeps its gateway and status as
// they came.
TEST(PlacedOrder, LinesAndPaymentsReadAndWriteTheirOwnKeys) {
  // A null unit counts as not given and falls back to the product's, unlike a blank one. Both
  // sources are trimmed, and a product that is not an object is passed over without an error.
  const struct {
    const char* line;
    std::optional<QString> unit;
  } cases[] = {
      {R"({"weight_unit": " g ", "product": {"price_unit": "kg"}})", QStringLiteral("g")},
      {R"({"weight_unit": " ", "product": {"price_unit": "kg"}})", std::nullopt},
      {R"({"weight_unit": null, "product": {"price_unit": " kg "}})", QStringLiteral("kg")},
      {R"({"product": "not an object"})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(placed::Items::fromJson(Json::parse(c.line)).weightUnit, c.unit) << c.line;

  // The keys are out of order and the amounts are text on purpose: the written line has a fixed
  // key order and turns "0.250" into 0.25 and "2" into 2.
  const Json line = Json::parse(R"({"product": {"id": "p1", "name": "Tea"}, "weight": "0.250", "id": 7,
      "quantity": "2", "price": "4.50", "sub_total": 9})");
  EXPECT_EQ(placed::Items::fromJson(line).toJson().dump(),
            R"({"id":7,"product_id":null,"order_id":null,"quantity":2,"price":4.5,"discount":null,)"
            R"("total_price":null,"sub_total":9,"weight":0.25,"product":{"id":"p1","name":"Tea","name_ar":null,)"
            R"("name_en":null,"photo":null,"is_retail":null,"product_code":null,"pricing_method":null,"price":null,)"
            R"("tax_group":null,"cost_calculation_method":null,"cost":null,"selling_unit":null,"status":null,)"
            R"("created_at":null,"updated_at":null}})");
  const placed::Items unweighed = placed::Items::fromJson(Json::parse(R"({"id": 1})"));
  // These two keys vanish when unset, while others, such as discount, are written as null.
  EXPECT_FALSE(unweighed.toJson().contains("weight"));
  EXPECT_FALSE(unweighed.toJson().contains("product"));

  // An object as gateway and an array as status must come through unchanged, while the numeric id
  // turns into text.
  const Json payment = Json::parse(R"({"id": 3, "gateway": {"id": 1}, "status": ["odd"], "amount": "12.50"})");
  const placed::Payment p = placed::Payment::fromJson(payment);
  EXPECT_EQ(p.id, QStringLiteral("3"));
  EXPECT_EQ(p.toJson().dump(), R"({"id":"3","order_id":null,"store_id":null,"gateway":{"id":1},"status":["odd"],)"
                               R"("amount":"12.50","currency":null,"payer_email":null,"payer_name":null,)"
                               R"("created_at":null,"updated_at":null})");
}

TEST_F(OrderPlacementTest, TheKeyIsTheClientOrderIdAndNoKeyMeansNoHeader) {
  // Calls the repository directly, past the placement that would supply a key.
  const auto none = finish(repoImpl.createOrder(PlaceOrderRequest::of(*cart())));
  ASSERT_TRUE(none && *none);
  EXPECT_FALSE(placed().last().hasHeader("Idempotency-Key"));

  const auto r = finish(placement->place(cart()));
  ASSERT_TRUE(r && r->ok());
  const auto sent = placed().last();
  EXPECT_EQ(sent.header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(sent.json()["client_order_id"], "key-1");
  EXPECT_EQ(placement->key(), std::nullopt);  // cleared after the sale
}

TEST_F(OrderPlacementTest, FiveAttemptsWithLostAnswersAndTimeOutsPlaceOneOrder) {
  FakeClock clock;  // the client's receive timer runs on it
  // The first two answers are lost and the next two come too late, which leaves the fifth attempt
  // as the first to hear that the order was placed.
  backend.seed()["place_order_lose_answers"] = 2;
  backend.seed()["place_order_slow_answers"] = 2;
  const auto draft = cart(2);
  std::vector<std::optional<PlacementResult>> results;
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The same cart, built again for each press of pay.
    auto out = std::make_shared<std::optional<PlacementResult>>();
    // A fresh copy is a different object with the same content, so keeping the key has to rest on
    // the content and not on the pointer.
    auto running = orders_test::driveInto(placement->place(std::make_shared<SelectedOrderModel>(draft->copy())), out);
    // Waits until the back end has the request; otherwise the attempt could end before any order
    // had been made, and the later ones would prove nothing about duplicates.
    ASSERT_TRUE(backend.waitForRequestsTo(QStringLiteral("/api/store/order/place-order"), attempt + 1));
    if (attempt == 2 || attempt == 3) {
      // The clock is moved only while a request is in flight, so that its receive timer is the one
      // that runs out.
      ASSERT_TRUE(vtest::waitUntil([this] { return http.client().inFlight() > 0; }));
      clock.advance(21000);
    }
    ASSERT_TRUE(vtest::waitUntil([out] { return out->has_value(); }, std::chrono::seconds(10))) << attempt;
    results.push_back(*out);
  }
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(results[i]->ok()) << i;
  // A lost answer is a cut answer, as unknown as a time-out.
  EXPECT_EQ(results[0]->failure->kind, FailureKind::timeout);
  EXPECT_EQ(results[2]->failure->kind, FailureKind::timeout);
  ASSERT_TRUE(results[4]->ok());
  EXPECT_EQ(results[4]->placed->id, QStringLiteral("ord-1"));
  EXPECT_EQ(ordersHeld(), 1);
  // All five requests carry one key, which is how the back end can tell them for a single sale.
  for (const auto& req : placed()) EXPECT_EQ(req.header("Idempotency-Key"), QByteArray("key-1"));
}

TEST_F(OrderPlacementTest, ARetryAfterARequestThatNeverArrivedPlacesItOnce) {
  // The queued answer takes the place of the route, so this attempt makes no order and the one
  // held at the end comes from the second.
  backend.enqueue("POST", QStringLiteral("/api/store/order/place-order"), orders_test::brokenAnswer());
  auto draft = cart(3);
  const auto lost = finish(placement->place(draft));
  ASSERT_TRUE(lost && !lost->ok());
  EXPECT_EQ(lost->failure->kind, FailureKind::timeout);
  const auto r = finish(placement->place(std::make_shared<SelectedOrderModel>(draft->copy())));
  ASSERT_TRUE(r && r->ok());
  EXPECT_EQ(ordersHeld(), 1);
  for (const auto& req : placed()) EXPECT_EQ(req.header("Idempotency-Key"), QByteArray("key-1"));
}

TEST_F(OrderPlacementTest, AChangedCartGetsANewKeyAndTheOldKeyIsRefusedForIt) {
  const QString path = QStringLiteral("/api/store/order/place-order");
  auto draft = cart(1);
  // The first attempt ends without an order but leaves key-1 in use for a quantity of 1. The
  // quantity of 4 changes the signature, so key-2 is taken.
  backend.enqueue("POST", path, orders_test::brokenAnswer());
  ASSERT_FALSE(finish(placement->place(draft))->ok());
  auto changed = cart(4);
  const auto r = finish(placement->place(changed));
  ASSERT_TRUE(r && r->ok());
  EXPECT_EQ(placed().last().header("Idempotency-Key"), QByteArray("key-2"));
  EXPECT_EQ(ordersHeld(), 1);
}

TEST_F(OrderPlacementTest, AConflictWhileTheFirstAttemptRunsRetriesTheSameKey) {
  const QString path = QStringLiteral("/api/store/order/place-order");
  const auto conflict = vtest::FakeResponse::json(409, {{"code", "idempotency_conflict"}, {"message", "in progress"}});
  // Two conflicts are used up before the route itself answers, which makes three requests: the
  // first and two retries.
  backend.enqueue("POST", path, conflict);
  backend.enqueue("POST", path, conflict);
  const auto r = finish(placement->place(cart()));
  ASSERT_TRUE(r && r->ok());
  const auto sent = placed();
  ASSERT_EQ(sent.size(), 3);
  for (const auto& req : sent) EXPECT_EQ(req.header("Idempotency-Key"), QByteArray("key-1"));
  EXPECT_EQ(ordersHeld(), 1);

  // Four conflicts use up the first send and all three retries, so the placement gives up and
  // reports the conflict.
  for (int i = 0; i < 4; ++i) backend.enqueue("POST", path, conflict);
  const auto stuck = finish(placement->place(cart(2)));
  ASSERT_TRUE(stuck && !stuck->ok());
  EXPECT_EQ(stuck->failure->message, translate(QStringLiteral("A conflict occurred, please try again")));
  EXPECT_EQ(placement->key(), QStringLiteral("key-2"));  // kept: the same cart retries under it
}

TEST_F(OrderPlacementTest, AnUnreadableSuccessIsReadBackNotReportedAsFailed) {
  const QString path = QStringLiteral("/api/store/order/place-order");
  // The route takes the order, but the answer's body is broken.
  backend.enqueue("POST", path, [this](const vtest::FakeRequest& req) {
    // The order is stored under the client_order_id that was sent, because the read-back finds it
    // by searching for that key.
    backend.seed()["orders"].push_back(
        {{"id", "ord-77"}, {"order_number", 77}, {"status", "placed"},
         {"client_order_id", req.json()["client_order_id"]}, {"payment_notes", "paid at door"},
         {"zatca_phase2", {{"uuid", "z-1"}}}, {"buyer", {{"name", "Acme"}}}, {"qr_url", "https://r.example/q/77"},
         {"delivery", {{"uuid", "d-1"}, {"status", "assigned"}}}});
    return vtest::FakeResponse::raw(200, "<html>oops", "text/html");
  });
  const auto r = finish(placement->place(cart()));
  ASSERT_TRUE(r && r->ok());
  EXPECT_EQ(r->placed->orderNo(), QStringLiteral("077"));
  // The read-back keeps what a receipt prints from the placed order.
  EXPECT_EQ(r->placed->paymentNotes, QStringLiteral("paid at door"));
  EXPECT_EQ(r->placed->zatcaPhase2, Json({{"uuid", "z-1"}}));
  EXPECT_EQ(r->placed->buyer, Json({{"name", "Acme"}}));
  EXPECT_EQ(r->placed->qrUrl, QStringLiteral("https://r.example/q/77"));
  EXPECT_EQ(r->placed->deliveryUuid, QStringLiteral("d-1"));
  EXPECT_EQ(r->placed->deliveryStatus, QStringLiteral("assigned"));
  // The order is looked up with a GET and not posted a second time.
  EXPECT_EQ(placed().size(), 1);
  const auto lookup = backend.requestsTo(QStringLiteral("/api/store/order"), "GET").last();
  EXPECT_EQ(lookup.query.queryItemValue(QStringLiteral("search")), QStringLiteral("key-1"));

  // Not found either: the outcome stays unknown and the key is kept.
  backend.enqueue("POST", path, vtest::FakeResponse::json(200, {{"data", "weird"}}));
  const auto unknown = finish(placement->place(cart(5)));
  ASSERT_TRUE(unknown && !unknown->ok());
  // The flag sets this case apart from a refusal: the order may or may not exist.
  EXPECT_TRUE(unknown->outcomeUnknown);
  EXPECT_EQ(placement->key(), QStringLiteral("key-2"));
}

TEST_F(OrderPlacementTest, ACorruptShiftSendsNothing) {
  // The text is valid JSON and says the shift is open, but that alone does not make it a usable
  // shift.
  prefs.putString(ShiftGuard::kShiftKey, QStringLiteral("{\"status\": \"open\"}"));
  const auto r = finish(repoImpl.createOrder(PlaceOrderRequest::of(*cart())));
  ASSERT_TRUE(r && !*r);
  // The failure is local because the check stops the order before any request. The bad record is
  // also gone from the preferences afterwards.
  EXPECT_EQ(r->failure().kind, FailureKind::local);
  EXPECT_TRUE(placed().isEmpty());
  EXPECT_EQ(prefs.getDataString(ShiftGuard::kShiftKey), std::nullopt);
}

}  // namespace vel
