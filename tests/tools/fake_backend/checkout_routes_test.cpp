// The fake back end's checkout paths on their own: a card charged on the
// terminal blocks the settle and leaves the order only reversed and
// approved.
#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "auth_routes.h"
#include "checkout_routes.h"
#include "fake_backend.h"
#include "test_support.h"

namespace {

using CheckoutJson = nlohmann::ordered_json;

// Each test gets its own server whose only order is o-1, pending with 30 to pay, so tender ids and
// faults never carry over from another test.
class CheckoutRoutesTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installAuthRoutes(backend);
    vtest::installCheckoutRoutes(backend);
    ASSERT_TRUE(backend.start());
    backend.seed()["orders"] = CheckoutJson::array({{{"id", "o-1"}, {"total_price", 30}, {"payment_status", "pending"}}});
  }
  // Blocks until the reply ends, so calls run strictly in the order written. An empty key leaves
  // the Idempotency-Key header out, as the DELETE calls below do.
  std::pair<int, CheckoutJson> send(const QByteArray& method, const QString& path, const CheckoutJson& body,
                                    const QByteArray& key = {})
  {
    QNetworkRequest r(QUrl(backend.apiUrl() + path));
    r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    r.setRawHeader("Authorization", "Bearer demo-token-102");
    if (!key.isEmpty()) r.setRawHeader("Idempotency-Key", key);
    QNetworkReply* reply = nam.sendCustomRequest(r, method, QByteArray::fromStdString(body.dump()));
    EXPECT_TRUE(vtest::waitUntil([&] { return reply->isFinished(); }));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = reply->readAll();
    reply->deleteLater();
    CheckoutJson parsed = CheckoutJson::parse(bytes.toStdString(), nullptr, false);
    // Parsing does not throw here; a body that is not JSON comes back as a JSON string, so its
    // text is kept for the caller.
    if (parsed.is_discarded()) parsed = CheckoutJson(bytes.toStdString());
    return {status, parsed};
  }

  vtest::FakeBackend backend;
  QNetworkAccessManager nam;
};

TEST_F(CheckoutRoutesTest, ACapturedCardBlocksTheSettleUntilReversedWithApproval)
{
  // The fault makes the settle find a captured card: the test posts one cash tender, yet the
  // refusal names tnd-2.
  backend.seed()["settle_faults"] = CheckoutJson::array({"card_tender_captured"});
  send("POST", QStringLiteral("/store/order/o-1/tenders"), {{"method", "cash"}, {"amount", 30}}, "k-1");
  const auto refused = send("POST", QStringLiteral("/store/order/o-1/settle"), {{"tender_ids", CheckoutJson::array({"tnd-1"})}}, "s-1");
  EXPECT_EQ(refused.first, 409);
  EXPECT_EQ(refused.second["code"], "card_tender_captured");
  EXPECT_EQ(refused.second["tender_id"], "tnd-2");
  const QString card = QStringLiteral("/store/order/o-1/tenders/tnd-2");
  // Without terminal_reversed the card cannot be removed either, and the code is the one the
  // settle gave.
  EXPECT_EQ(send("DELETE", card, CheckoutJson::object()).second["code"], "card_tender_captured");
  EXPECT_EQ(send("DELETE", card, {{"terminal_reversed", true}, {"supervisor_pin", "1234"}}).first, 422) << "no approver";
  EXPECT_EQ(send("DELETE", card, {{"terminal_reversed", true}, {"supervisor_pin", "1234"}, {"approver_id", "101"}}).first,
            200);
  // A new key, s-2, marks this as a fresh settle rather than a repeat of s-1; with tnd-2 gone the
  // same tender list is accepted.
  EXPECT_EQ(send("POST", QStringLiteral("/store/order/o-1/settle"), {{"tender_ids", CheckoutJson::array({"tnd-1"})}}, "s-2").first, 200);
}

}  // namespace
