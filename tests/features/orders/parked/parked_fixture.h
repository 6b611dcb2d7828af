#pragma once
// The parked-cart tests' set-up: an in-memory preference store with the demo
// cashier's token, a signed-in user of store "1", the fake back end with its
// parked-cart routes, and the fixture's own HTTP helper pointed at it.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "client_start.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/orders/data/parked_cart_store.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "parked_cart_routes.h"
#include "test_support.h"

namespace parked_test {

using Json = nlohmann::ordered_json;

inline vel::SelectOrderProductModel line(const char* name, qint64 quantity = 1, const char* id = "7")
{
  vel::SelectOrderProductModel l;
  l.productId = QString::fromLatin1(id);
  l.name = QString::fromUtf8(name);
  l.price = QStringLiteral("10");
  l.initialPrice = QStringLiteral("10");
  l.quantity = quantity;
  return l;
}

inline vel::SelectedOrderModel draftOf(std::initializer_list<const char*> names)
{
  vel::SelectedOrderModel d;
  for (const char* n : names) d.products.push_back(line(n));
  return d;
}

// A whole cart as a test sets it up.
struct CartSeed {
  vel::SelectedOrderModel draft;
  std::optional<vel::Customer> customer;
  double couponDiscount = 0;
  QString kitchenNote;
  QString badgerNumber;
};

// Offers get no reply: the cart keeps its local totals.
struct NoOffersSource final : vel::OffersRepo {
  QCoro::Task<vel::OfferEvaluateOutcome> evaluate(nlohmann::ordered_json) override
  {
    co_return vel::OfferEvaluateOutcome{};
  }
  QCoro::Task<vel::VoucherLookupOutcome> lookupVoucher(QString) override { co_return vel::VoucherLookupOutcome{}; }
};

// The repositories of one test cart, on the helper and the store the test
// hands it. A base of the cart, so they are made before the cart's holder and
// outlive it.
struct TestCartRepos {
  TestCartRepos(vel::HttpHelper& http, vel::CacheHelper& prefs) : repoSet(http, prefs) {}
  vel::CartRepoSet repoSet;
  NoOffersSource offersSource;
};

// The live cart holder, set up whole by a test: the lines are written
// straight into the draft (as the cart's other operations write it), so
// lines of one product stay apart as the test lists them. `http` and `prefs`
// outlive it.
class TestCart : private TestCartRepos, public vel::OrderDetailsCubit {
 public:
  TestCart(vel::HttpHelper& http, vel::CacheHelper& prefs)
      : TestCartRepos(http, prefs), vel::OrderDetailsCubit(repoSet.reposWith(offersSource)) {}
  operator vel::LiveCart&() { return liveCart(); }
  const vel::SelectedOrderModel& draft() const { return cart(); }
  bool hasLines() const { return !cart().products.empty(); }
  void setState(const CartSeed& s)
  {
    resetForSession();
    cart() = s.draft;
    if (s.customer) attachCustomer(*s.customer);
    if (s.couponDiscount != 0) applyCoupon(s.draft.couponCode.value_or(QStringLiteral("SEED")),
                                         vel::Decimal::fromDouble(s.couponDiscount).value_or(vel::Decimal()));
    setOrderNoteField(s.kitchenNote);
    setBadgerField(s.badgerNumber);
    // Any emission tells the listeners; the seat count stays as it is.
    selectNumUser(seats());
  }
};

// The main screen and tables as a test sets them.
struct TestSell final : vel::SellScreen {
  int mode = 1;
  QString orderType;
  bool placing = false;
  int paymentResets = 0;
  int sellMode() const override { return mode; }
  void setSellMode(int m) override { mode = m; }
  void setOrderType(const QString& t) override { orderType = t; }
  QString retailOrderType() const override { return QStringLiteral("take_away"); }
  bool isPlacingOrder() const override { return placing; }
  void resetPaymentFields() override { ++paymentResets; }
};
struct TestTables final : vel::TableService {
  bool serving = false;
  bool isServingTable() const override { return serving; }
};

class ParkedFixture : public ::testing::Test {
 public:
  void SetUp() override
  {
    prefs.initInMemory();
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("11"));
    signInStore("1");
    vtest::installAuthRoutes(backend);
    vtest::installParkedCartRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
  }
  void TearDown() override
  {
    qunsetenv("VELMORA_API_BASE_URL");
  }

  void signInStore(const char* storeId)
  {
    Json j = {{"access_token", "t"},
              {"user", {{"id", "101"}, {"store_id", storeId}, {"store", {{"id", storeId}, {"pos_order_types", Json::array()}}}}}};
    QFuture<bool> f = vel::CachingData::cacheUserDataInfo(prefs, vel::LoginModel::fromJson(j));
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
  }

  Json& serverCarts() { return backend.seed()["parked_carts"]; }
  int serverCount()
  {
    const Json& l = backend.seed().value("parked_carts", Json::array());
    return l.is_array() ? int(l.size()) : 0;
  }
  // A cart already on the back end, as another till parked it.
  vel::ParkedCart putOnServer(const QString& id, std::initializer_list<const char*> names, int mode = 1)
  {
    vel::ParkedCart c;
    c.id = id;
    c.storeId = QStringLiteral("1");
    c.createdAt = QDateTime(QDate(2026, 1, 1), QTime(8, 0));
    c.mode = mode;
    c.order = draftOf(names);
    if (!serverCarts().is_array()) serverCarts() = Json::array();
    serverCarts().push_back(c.wireForm());
    return c.asRemote();
  }
  int localCount() { return int(localList().size()); }
  Json localList()
  {
    const auto t = prefs.getDataString(vel::ParkedCartStore::kLocalKey);
    if (!t) return Json::array();
    return Json::parse(t->toStdString());
  }

  template <typename F>
  static auto run(F call)
  {
    auto r = vtest::start(std::move(call));
    EXPECT_TRUE(vtest::finish(r, std::chrono::seconds(20)));
    return r;
  }

  vtest::FakeBackend backend;
  // Before what the tests hand it to, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
};

}  // namespace parked_test
