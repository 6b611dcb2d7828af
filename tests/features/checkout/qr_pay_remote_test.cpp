// The QR wait's calls over the wire against the fake back end: the pay
// token (GET the current one, POST a new one) read as the dialog reads it,
// each failure the back end can be told to give, and the order read before
// and after the customer's phone paid it.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/network/http_types.h"
#include "core/network/net_status.h"
#include "fake_backend.h"
#include "features/checkout/data/qr_pay_remote.h"
#include "pay_token_routes.h"
#include "test_support.h"

namespace vel {
namespace {

// Judges links with the real PayLinkRule, for store 1, the same store_id that SetUp gives ord-1.
// setQr does nothing, since no test here looks at what the customer sees.
class QrRemoteDisplay final : public CustomerDisplayPusher {
 public:
  bool isPayLinkFor(const QString& link, const QString& orderId, std::optional<qint64> amountMinor) override
  {
    return PayLinkRule{QStringLiteral("pay.velmora.app"), QStringLiteral("1")}.accepts(link, orderId, amountMinor);
  }
  void setQr(std::optional<QString>, Decimal, QString) override {}
};

// gtest builds a new fixture for each test, so orders marked paid and faults set in one test do
// not reach the next.
class QrPayRemoteTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installPayTokenRoutes(backend);
    backend.seed()["orders"] = nlohmann::ordered_json::array(
        {{{"id", "ord-1"}, {"store_id", 1}, {"payment_status", "pending"}, {"total_price", "80.50"}}});
    // The order read is the order routes' own; the fake's orders list is
    // enough for it here.
    backend.on("GET", "/api/store/order/:id", [this](const vtest::FakeRequest& req) {
      // The seed is searched at each request, not when the route is added, so a change to the
      // seeded orders shows in the next read.
      for (const auto& o : backend.seed()["orders"])
        if (o["id"] == req.params.value(QStringLiteral("id")).toStdString())
          return vtest::FakeResponse::json(200, {{"order", o}});
      return vtest::FakeResponse::json(404, {{"code", "not_found"}});
    });
    // A failure here ends SetUp, and gtest then skips the test body but still runs TearDown.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
  }
  void TearDown() override
  {
    // The environment belongs to the whole process, unlike the fixture's members, so a value left
    // in it would carry over into later tests.
    qunsetenv("VELMORA_API_BASE_URL");
  }
  // Fetches and reads in one step. The clock is taken after the fetch has ended, so a lifetime in
  // seconds counts from the reading of the answer, not from the request.
  PayTokenAnswer ask(bool forced)
  {
    const HttpResult r = vtest::resultOf([&] { return ports.fetchPayToken(QStringLiteral("ord-1"), forced); });
    return readPayTokenAnswer(r, QStringLiteral("ord-1"), QDateTime::currentDateTime(), display);
  }

  vtest::FakeBackend backend;
  // Declared before what it is given, so it outlives them.
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  NetStatus net{http};
  std::shared_ptr<QrRemoteDisplay> display_ = std::make_shared<QrRemoteDisplay>();
  // Must stay below display_, which it dereferences when the fixture is built. ask() and the ports
  // thus use one and the same display.
  QrRemoteDisplay& display = *display_;
  HttpQrWaitPorts ports{http, net, display_};
};

TEST_F(QrPayRemoteTest, TheOrdersCodeIsKeptUntilANewOneIsAskedFor)
{
  const PayTokenAnswer first = ask(false);
  // The streamed text is evaluated only when the check fails, so on a good answer
  // std::get<PayTokenError> is not reached and cannot throw.
  ASSERT_TRUE(std::holds_alternative<PayToken>(first)) << std::get<PayTokenError>(first).code.toStdString();
  const PayToken& token = std::get<PayToken>(first);
  EXPECT_TRUE(token.link.startsWith(QStringLiteral("https://pay.velmora.app/p/")));
  EXPECT_EQ(token.amount, Decimal::parse("80.50"));
  // ask() read its own clock a moment earlier, so the time left is slightly under 600 seconds; 5
  // seconds of slack covers a slow run.
  EXPECT_NEAR(double(QDateTime::currentDateTime().secsTo(token.expiry)), 600.0, 5.0);

  const PayTokenAnswer again = ask(false);
  ASSERT_TRUE(std::holds_alternative<PayToken>(again));
  EXPECT_EQ(std::get<PayToken>(again).link, token.link) << "a GET answers the current code";
  const PayTokenAnswer fresh = ask(true);
  ASSERT_TRUE(std::holds_alternative<PayToken>(fresh));
  EXPECT_NE(std::get<PayToken>(fresh).link, token.link) << "a POST makes a new one";
  // Three asks were made but only the forced one may post; a count of 1 also proves that the two
  // plain asks did not.
  const auto posts = backend.requestsTo(QStringLiteral("/api/store/order/ord-1/pay-token"), "POST");
  ASSERT_EQ(posts.size(), 1);
  EXPECT_TRUE(posts[0].body.isEmpty()) << "the POST has no body";
}

TEST_F(QrPayRemoteTest, EachFailureTheBackEndGivesReadsAsItsRow)
{
  struct Case {
    const char* fault;
    const char* code;
    bool dropped;
  };
  // The fault's name is not always the code expected: "429" reads as throttled, "lose" as http,
  // and "not_object" gives the same code as signing being off.
  const Case cases[] = {
      {"429", "throttled", false},
      {"lose", "http", false},
      {"ALREADY_PAID", "ALREADY_PAID", false},
      {"qr_signing_disabled", "qr_signing_disabled", true},
      {"QR_PAY_DISABLED", "QR_PAY_DISABLED", true},
      {"ORDER_NOT_AWAITING_QR", "ORDER_NOT_AWAITING_QR", true},
      {"NOTHING_TO_PAY", "NOTHING_TO_PAY", true},
      {"mismatch", "QR_MISMATCH", false},
      {"not_object", "qr_signing_disabled", true},
      {"arabic_message", "bad_state", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // The list is replaced on every round, so a row meets its own fault alone, whether or not the
    // one before was used up.
    backend.seed()["pay_token_faults"] = nlohmann::ordered_json::array({c.fault});
    const PayTokenAnswer answer = ask(true);
    ASSERT_TRUE(std::holds_alternative<PayTokenError>(answer));
    const PayTokenError& e = std::get<PayTokenError>(answer);
    EXPECT_EQ(e.code, QString::fromLatin1(c.code));
    EXPECT_EQ(e.dropsCode, c.dropped);
    // Wrapped in QByteArray to compare the text; == on two const char* would compare addresses.
    if (QByteArray(c.fault) == "arabic_message") {
      EXPECT_EQ(e.message(true), QStringLiteral("الفاتورة مقفولة"));
    }
  }
}

TEST_F(QrPayRemoteTest, TheOrderReadsPaidOnceThePhonePaidIt)
{
  std::optional<nlohmann::ordered_json> order =
      vtest::resultOf([&] { return ports.readOrder(QStringLiteral("ord-1")); });
  ASSERT_TRUE(order);
  EXPECT_FALSE(QrOrderReading::fromJson(*order).paid());
  // This changes the back end directly and not through the ports, so the till learns of it only by
  // reading the order again.
  ASSERT_TRUE(vtest::markOrderPaid(backend, QStringLiteral("ord-1"), QStringLiteral("apple_pay")));
  order = vtest::resultOf([&] { return ports.readOrder(QStringLiteral("ord-1")); });
  ASSERT_TRUE(order);
  const QrOrderReading paid = QrOrderReading::fromJson(*order);
  EXPECT_TRUE(paid.paid());
  EXPECT_EQ(paid.paymentMethod, QStringLiteral("apple_pay"));
  EXPECT_EQ(paid.paymentAmount, QStringLiteral("80.50"));
  const PayTokenAnswer after = ask(false);
  ASSERT_TRUE(std::holds_alternative<PayTokenError>(after));
  EXPECT_EQ(std::get<PayTokenError>(after).code, QStringLiteral("ALREADY_PAID")) << "a paid order has no code to pay";
  // The route answers 404 for this id and the port turns that into an empty optional, which is
  // what is tested here.
  EXPECT_FALSE(vtest::resultOf([&] { return ports.readOrder(QStringLiteral("ord-9")); }))
      << "an order the back end does not know reads as none";
}

}  // namespace
}  // namespace vel
