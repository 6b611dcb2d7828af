// The manual discount's audit event of a placed sale carries the one figure
// the invoice and the place-order line shares carry: measured against what
// the applied offers left, a typed amount as typed, a percent of the rest.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/model_fields.h"
#include "core/network/http_helper.h"
#include "core/tax/pos_tax_rules.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/cart/data/cart_repos.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/menu/data/till_catalogs.h"
#include "features/home/presentation/placement_report.h"
#include "features/offline_sync/data/offline_order_store.h"
#include "features/offline_sync/data/risk_event_queue.h"
#include "features/orders/data/order_model_repo.h"
#include "features/shift/domain/shift_guard.h"
#include "features/orders/data/order_remote_data_source.h"
#include "features/orders/domain/order_placement.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "test_support.h"

#include <QTemporaryDir>

namespace vel {
namespace {

using AuditJson = nlohmann::ordered_json;

// One unit at 100 under its own product id; two of these with different ids make the 200 that the
// offers answer gives as its subtotal.
SelectOrderProductModel auditLine(const char* id)
{
  SelectOrderProductModel l;
  l.productId = QString::fromLatin1(id);
  l.name = l.productId;
  l.initialPrice = QStringLiteral("100");
  l.quantity = 1;
  l.price = OrderDetailsCubit::priceText(Decimal(100));
  return l;
}

// Members are built in the order they are declared and destroyed in reverse, and later ones take
// earlier ones: prefs before http, shift before the order repo and the risk queue, repos before
// the cart. Keep that order when adding one.
class LayoutAuditTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    // The audit upload is kept waiting, so the events stay readable here.
    backend.reply("POST", "/api/store/risk-events", 503, AuditJson{{"message", "later"}});
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Each write is waited for, so the session is stored before the layout is built on these
    // prefs.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11")).waitForFinished();
    I18n::instance().setCurrentLanguage("en");
    // Store "1", exclusive VAT of 15 %; the cashier may give discounts.
    AuditJson store = {{"id", "1"}, {"vat", "0.15"}, {"currency", "SAR"}};
    AuditJson user = {{"id", "101"}, {"store_id", "1"}, {"branch_id", "11"}, {"store", store},
                      {"permission_names", AuditJson::array({"order_discount"})}};
    prefs.putString(QStringLiteral("userdata"),
                           QString::fromStdString(AuditJson{{"user", user}, {"branches", AuditJson::array()}}.dump()))
        .waitForFinished();

    // An aliasing pointer with an empty owner: it points at the fixture's repo but counts and
    // deletes nothing, so repoImpl has to outlive its holders.
    auto repo = std::shared_ptr<OrderModelRepo>(std::shared_ptr<OrderModelRepo>(), &repoImpl);
    auto orders = std::make_shared<OrderRemoteDataSourceImpl>(prefs, HttpClientHandle(&http.client()));
    LayoutServices services;
    services.placement = std::make_shared<OrderPlacement>(repo, orders);
    services.offlineStore = std::make_shared<OfflineOrderStore>(dir.filePath(QStringLiteral("q.sqlite")));
    services.riskEvents = &risk;
    services.cart = &cart;
    layout = std::make_unique<LayoutCubit>(http, prefs, std::move(services), TillCatalogs{http, prefs});
  }
  void TearDown() override
  {
    // The layout goes first because its services were given plain pointers to the risk queue and
    // the cart; events are then drained while the fixture's members still exist.
    layout.reset();
    cart.close();
    vtest::drainEvents();
  }
  ::testing::AssertionResult answered(int requests)
  {
    // Moving the fake clock on by the debounce time lets the pending offers request go out without
    // a real wait. The count passed in is a running total, and loading must have ended too before
    // the invoice is read.
    clock.advance(CartPricing::kOffersDebounceMs);
    if (!backend.waitForRequestsTo(kEvaluate, requests)) return ::testing::AssertionFailure() << "no offers request";
    if (!vtest::waitUntil([this] { return !cart.offersLoading(); }))
      return ::testing::AssertionFailure() << "the offers answer was not handled";
    return ::testing::AssertionSuccess();
  }

  const QString kEvaluate = QStringLiteral("/api/store/offers/evaluate");
  vtest::FakeBackend backend;
  FakeClock clock;
  QTemporaryDir dir;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{prefs, shiftRepo};
  OrderModelRepoImpl repoImpl{http, shift};
  RiskEventQueue risk{http, prefs, shift};
  CartRepoSet repos{http, prefs};
  OrderDetailsCubit cart{repos.repos()};
  std::unique_ptr<LayoutCubit> layout;
};

// 200 of lines, offers taking 20 of them: "20 off" stays 20, "10 %" is 18.
TEST_F(LayoutAuditTest, TheAuditEventTheInvoiceAndTheLineSharesAgree)
{
  struct Case {
    const char* mode;
    const char* value;
    const char* figure;
    int requests;  // a percent moves with the answer, so it is asked once more
  };
  // Ten percent of the full 200 would be 20, the same as the typed amount; 18 is 10 % of the 180
  // left, so the second case tells the two bases apart.
  const Case cases[] = {{"amount", "20", "20", 1}, {"percent", "10", "18", 2}};
  // Both counters run on across the cases: asked goes to 2 for the amount, then to 5 for the
  // percent.
  int asked = 0;
  int events = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Without this, lines left from the case before could push the subtotal past 200.
    cart.deleteAllOrder();
    // The figures fit together: 15 % of 200 - 20 is 27, and 180 + 27 is 207.
    vtest::setOffersAnswer(backend, AuditJson::parse(R"({"enabled": true, "subtotal": 200,
      "lines": [{"source": "promotion", "id": 5, "title": "Weekend deal", "amount": 20}],
      "discount_total": 20, "tax": {"amount": 27, "lines": []}, "total": 207})"));
    // The fake clock isn't advanced between the two picks, so one debounce covers both and one
    // answer is awaited.
    cart.selectOrder(auditLine("1"));
    cart.selectOrder(auditLine("2"));
    ASSERT_TRUE(answered(++asked));
    ASSERT_FALSE(cart.applyManualDiscount(std::nullopt, QString::fromLatin1(c.mode), QStringLiteral("regular"),
                                          *Decimal::parse(c.value)));
    for (int r = 0; r < c.requests; ++r) ASSERT_TRUE(answered(++asked));
    const Decimal figure = *Decimal::parse(c.figure);
    ASSERT_EQ(cart.invoice().manualDiscount, figure);

    const auto state = vtest::resultOf([&] { return layout->createOrder(cart.cart()); });
    ASSERT_TRUE(state);
    ASSERT_EQ(state->kind, LayoutStateKind::createOrderSuccess) << state->message.toStdString();
    const AuditJson body = backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").last().json();
    Decimal shares;
    // A line without a readable share counts as zero, so a lost share shows up as a sum below the
    // figure.
    for (const auto& p : body["products"]) shares += coerceDecimal(p["manual_discount"]).value_or(Decimal());
    EXPECT_EQ(shares, figure);

    ++events;
    // The 503 keeps the first case's event queued, so the second case waits for two of this type,
    // not one.
    ASSERT_TRUE(vtest::waitUntil([&] {
      int n = 0;
      for (const auto& e : risk.readAll()) n += e.type == u"manual_discount";
      return n == events;
    }));
    // Keeps the last match, which relies on readAll listing the newest event last; the order id
    // below ties it to this sale.
    std::optional<QueuedRiskEvent> last;
    for (const auto& e : risk.readAll())
      if (e.type == u"manual_discount") last = e;
    ASSERT_TRUE(last && last->amount);
    // The queued amount is a double, so it is turned back into a Decimal for an exact comparison.
    EXPECT_EQ(Decimal::fromDouble(*last->amount), figure);
    EXPECT_EQ(last->orderId, state->report->details->id);
  }
}

}  // namespace
}  // namespace vel
