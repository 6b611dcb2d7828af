/*
 * Runs the order and customer repositories against the fake back end and checks both sides of each
 * call: the request that went out and the value or failure that came back. An order call goes from
 * a use case or the repository through the remote data source and the fixture's HTTP client. The
 * finish helper waits for the coroutine, so its outer optional says whether the call ended and the
 * inner result says whether it succeeded. A status change also leaves a payment outcome in an
 * object that the data source and the test share.
 */
#include "orders_backend_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include "core/i18n/app_i18n.h"
#include "features/orders/data/customer_repo.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_use_cases.h"

namespace vel {
using orders_test::finish;
using Json = nlohmann::ordered_json;

namespace {

// Adds an order repository and two seeded orders to the shared fixture. The repository's client
// handle points into the base class's http member, which outlives it because derived members are
// destroyed first.
class OrdersDataSources : public orders_test::OrdersBackendFixture {
 protected:
  // The base set-up must run first: it starts the client on the fake back end and stores the token
  // and branch that the data source reads.
  void SetUp() override {
    OrdersBackendFixture::SetUp();
    repo = std::make_shared<OrdersRepositoryImpl>(
        std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client()), outcome));
    // One order is placed and one completed, so a status filter has something to leave out. Only
    // the first has lines, which lets the list test show that the slim form drops them.
    backend.seed()["orders"] = Json::parse(R"([
      {"id": "ord-1", "order_number": 1, "status": "placed", "payment_status": "paid", "total_price": "20.00",
       "items": [{"id": 101, "quantity": 2}]},
      {"id": "ord-2", "order_number": 2, "status": "completed", "payment_status": "paid", "total_price": 5}])");
  }

  // The data source gets this same object, so what it notes during a call can be read here with
  // take.
  std::shared_ptr<OrderPaymentOutcome> outcome = std::make_shared<OrderPaymentOutcome>();
  std::shared_ptr<OrdersRepository> repo;  // on the client the set-up makes
};

}  // namespace

TEST_F(OrdersDataSources, ListSendsTheQueryAndReadsThePage) {
  GetOrdersUseCase getOrders(repo);
  GetOrdersParams params;
  params.status = QStringLiteral("placed,ready");
  params.slim = true;
  // False is a real filter value and must be sent as such, while the empty start date below stands
  // for no filter.
  params.needsApproval = false;
  params.startDate = QString();
  const auto page = finish(getOrders(params));
  // The first check is that the call ended in time, the second that it succeeded; reading the
  // value without both would be invalid.
  ASSERT_TRUE(page && *page) << (page && !*page ? page->failure().message : QString()).toStdString();
  ASSERT_TRUE(page->value().orders);
  // Of the two seeded orders only ord-1 matches placed,ready.
  ASSERT_EQ(page->value().orders->size(), 1u);
  EXPECT_TRUE(page->value().orders->front().isSlim);
  EXPECT_EQ(page->value().orders->front().items, std::nullopt);  // the slim row carries no lines

  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order"), "GET").last();
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("view")), QStringLiteral("list"));
  EXPECT_EQ(sent.query.queryItemValue(QStringLiteral("needs_approval")), QStringLiteral("false"));
  // One parameter was set to empty text and the other was never set; both stay out of the query.
  EXPECT_FALSE(sent.query.hasQueryItem(QStringLiteral("start_date")));
  EXPECT_FALSE(sent.query.hasQueryItem(QStringLiteral("search")));
  EXPECT_EQ(sent.header("Authorization"), QByteArray("Bearer demo-token-102"));
  // Neither this test nor the fixture's SetUp writes a lang preference, and Arabic is what goes
  // out.
  EXPECT_EQ(sent.header("Accept-Language"), QByteArray("ar"));
  EXPECT_EQ(sent.header("X-Branch-Id"), QByteArray("11"));
}

TEST_F(OrdersDataSources, HeadersFollowThePreferences) {
  prefs.removeData(QStringLiteral("token"));
  prefs.removeData(QStringLiteral("branchId"));
  prefs.putString(QStringLiteral("lang"), QStringLiteral("en"));
  // The headers are built from the preferences alone, with no request. A removed token or branch
  // leaves its header out instead of sending it empty.
  const HttpHeaders h = OrderRemoteDataSourceImpl::orderHeaders(prefs);
  EXPECT_FALSE(h.has("Authorization"));
  EXPECT_FALSE(h.has("X-Branch-Id"));
  EXPECT_EQ(h.value("Accept-Language"), QByteArray("en"));
}

TEST_F(OrdersDataSources, StatusChangeNotesThePaymentOutcome) {
  UpdateOrderStatusUseCase update(repo);
  const auto ok = finish(update({.orderId = QStringLiteral("ord-1"), .status = QStringLiteral("canceled"),
                                 .reason = QStringLiteral("customer left")}));
  ASSERT_TRUE(ok && *ok);
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/order/ord-1"), "PUT");
  ASSERT_EQ(sent.size(), 1);
  // The body is compared as text, so key order counts. The order id travels in the path only, and
  // the unset restock key is not written.
  EXPECT_EQ(sent.first().json().dump(), R"({"status":"canceled","reason":"customer left"})");
  // Taking the outcome also removes it, which is why the size check at the end of the test expects
  // zero.
  EXPECT_EQ(outcome->take(QStringLiteral("ord-1")), QStringLiteral("refunded"));

  // A refused change leaves the memory alone and comes back as the server's failure.
  const auto missing = finish(update({.orderId = QStringLiteral("ord-9"), .status = QStringLiteral("canceled")}));
  // A refusal is a finished call that holds a failure, so the two checks differ: the first is
  // about the wait, the second about the answer.
  ASSERT_TRUE(missing);
  ASSERT_FALSE(*missing);
  EXPECT_NE(missing->failureAs<ServerFailure>(), nullptr);
  EXPECT_EQ(outcome->size(), 0);
}

TEST_F(OrdersDataSources, FailuresNeverThrow) {
  // The queued answer stands in for the route's usual one on the next request.
  backend.enqueue("GET", QStringLiteral("/api/store/order"), orders_test::brokenAnswer());
  const auto lost = finish(repo->getOrders({}));
  ASSERT_TRUE(lost && !*lost);
  // The answer was cut after the request went out: unknown, as a time-out.
  EXPECT_EQ(lost->failure().kind, FailureKind::timeout);
  EXPECT_NE(lost->failureAs<ServerFailure>(), nullptr);

  // The status is 200 but the body is a list where a page object is expected, so the failure is
  // local and not the server's.
  backend.enqueue("GET", QStringLiteral("/api/store/order"), vtest::FakeResponse::json(200, Json::array({1, 2})));
  const auto odd = finish(repo->getOrders({}));
  ASSERT_TRUE(odd && !*odd);
  EXPECT_EQ(odd->failure().kind, FailureKind::local);
  // The expected text goes through translate because this fixture does not choose a language.
  EXPECT_EQ(odd->failure().message, translate(QStringLiteral("Something went wrong. Please try again.")));
}

TEST_F(OrdersDataSources, CustomerSearchAndCreate) {
  CustomerRepoImpl customers{http};
  const auto found = finish(customers.getCustomerDataByPhone(QStringLiteral("50000000")));
  ASSERT_TRUE(found && *found);
  ASSERT_EQ(found->value().customers.size(), 2u);
  EXPECT_EQ(found->value().customers[0].pivot.points, Decimal(120));
  EXPECT_EQ(found->value().customers[0].pivot.balance.toString(), "15.5");
  // Without a standing in the store: zero points and the customer's own id.
  EXPECT_EQ(found->value().customers[1].pivot.points, Decimal(0));
  EXPECT_EQ(found->value().customers[1].pivot.customerId, QStringLiteral("502"));
  const auto search = backend.requestsTo(QStringLiteral("/api/store/customer"), "GET").last();
  // The search asks for 1000 customers at once, so a smaller page size would change what the
  // caller sees.
  EXPECT_EQ(search.query.queryItemValue(QStringLiteral("per_page")), QStringLiteral("1000"));

  const auto created =
      finish(customers.createCustomer(QStringLiteral("+966"), QStringLiteral("  "), QStringLiteral("Huda"),
                                      QStringLiteral("500000009")));
  ASSERT_TRUE(created && *created);
  EXPECT_EQ(created->value().name, QStringLiteral("Huda"));
  // One of the two names was blank, so the other fills both name_ar and name_en.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/customer"), "POST").last().json().dump(),
            R"({"name_ar":"Huda","name_en":"Huda","phone":"500000009","country_code":"+966"})");

  // A successful answer without customer data must be a failure, not an empty list, or the cashier
  // would be told that no customer matches.
  backend.enqueue("GET", QStringLiteral("/api/store/customer"), vtest::FakeResponse::json(200, {{"status", 200}}));
  const auto unreadable = finish(customers.getCustomerDataByName(QStringLiteral("x")));
  ASSERT_TRUE(unreadable && !*unreadable);
  EXPECT_EQ(unreadable->failure().kind, FailureKind::local);
}

}  // namespace vel
