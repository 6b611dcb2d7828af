// Signed product QR codes: which links carry a token, and what the back
// end's answer to the verify makes of one, over the wire.
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "client_start.h"
#include "core/network/http_helper.h"
#include "core/scanner/product_qr.h"
#include "fake_backend.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace {

using QrJson = nlohmann::ordered_json;

TEST(ProductQrTokenTest, OnlyPrLinksOfTheSiteOrTheAppCarryAToken)
{
  const QString site = QStringLiteral("velmora.app");
  const struct {
    const char* text;
    // An empty pair of braces in a row means nullopt, so a link with a missing token is told apart
    // from one whose token is an empty text.
    std::optional<QString> token;
  } cases[] = {
      {"https://velmora.app/pr/AbC123", "AbC123"},
      {" https://velmora.app/PR/AbC123 ", "AbC123"},
      {"http://WWW.Velmora.app/pr/AbC123/more", "AbC123"},
      {"https://velmora.app/pr/", {}},
      {"https://velmora.app/pr", {}},
      {"https://velmora.app/p/AbC123", {}},
      {"https://shop.example.com/pr/AbC123", {}},
      {"https://velmora.app.example.com/pr/AbC123", {}},
      {"https://www2.velmora.app/pr/AbC123", {}},
      {"velmora://pr/XYZ", "XYZ"},
      {"velmora:/pr/XYZ", "XYZ"},
      {"ftp://velmora.app/pr/XYZ", {}},
      {"mailto:x", {}},
      {"6281234567892", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(vel::ProductQrResolver::tokenOf(c.text, site), c.token) << c.text;
  // The domain is the deployment's: another site, other links.
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("https://shop.example.com/pr/T1", "shop.example.com"), "T1");
  // The same link that gives a token for its own site gives none here, so the answer depends on
  // the site passed in and not on a built-in host.
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("https://velmora.app/pr/T1", "shop.example.com"), std::nullopt);
  EXPECT_EQ(vel::ProductQrResolver::tokenOf("https://velmora.app/pr/T1", ""), std::nullopt);
}

TEST(ProductQrResolveTest, TheAnswerSaysWhetherItIsAProductOfThisStore)
{
  vtest::FakeBackend backend;
  // Declared before the helper that is built on it, so it is also destroyed after it. The test
  // later changes the token and store id through this same object.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vtest::installAuthRoutes(backend);
  ASSERT_TRUE(vtest::startClientOn(backend, http));
  prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
  const QString path = QStringLiteral("/api/customer/qr/verify");
  // The id is a JSON number here while the expected product id is the text "42", so the resolver
  // has to turn a scalar id into a string.
  const QrJson ofStore7 = {{"data", {{"type", "product"}, {"id", 42}, {"store_id", 7}}}};
  const struct {
    const char* what;
    const char* storeId;
    int status;
    // In nlohmann's brace syntax a list of pairs that each start with a string becomes an object,
    // so {{"data", "product"}} is an object with one key. A real empty array therefore has to be
    // spelled QrJson::array().
    QrJson body;
    // Only a 503 or no reply at all counts as offline here. Other statuses and malformed bodies
    // count as notFound, and so does a 201 carrying a body that would be accepted with a 200.
    vel::ProductQrOutcome outcome;
    const char* id;
  } cases[] = {
      {"this store's product", "7", 200, ofStore7, vel::ProductQrOutcome::product, "42"},
      {"another store's", "8", 200, ofStore7, vel::ProductQrOutcome::notFound, ""},
      {"no store of our own to compare", "", 200, ofStore7, vel::ProductQrOutcome::product, "42"},
      {"no store in the answer", " 7 ", 200, {{"data", {{"type", "product"}, {"id", " p-9 "}}}},
       vel::ProductQrOutcome::product, "p-9"},
      {"a customer's code", "7", 200, {{"data", {{"type", "customer"}, {"id", 5}}}}, vel::ProductQrOutcome::notFound,
       ""},
      {"a blank id", "7", 200, {{"data", {{"type", "product"}, {"id", "  "}}}}, vel::ProductQrOutcome::notFound, ""},
      {"an id that is no scalar", "7", 200, {{"data", {{"type", "product"}, {"id", {{"v", 1}}}}}},
       vel::ProductQrOutcome::notFound, ""},
      {"data not an object", "7", 200, {{"data", "product"}}, vel::ProductQrOutcome::notFound, ""},
      {"a body that is no object", "7", 200, QrJson::array(), vel::ProductQrOutcome::notFound, ""},
      {"201 is not the answer", "7", 201, ofStore7, vel::ProductQrOutcome::notFound, ""},
      {"404", "7", 404, {{"code", "product_not_found"}}, vel::ProductQrOutcome::notFound, ""},
      {"422", "7", 422, {{"code", "invalid_signature"}}, vel::ProductQrOutcome::notFound, ""},
      {"503: no answer yet", "7", 503, {{"message", "down"}}, vel::ProductQrOutcome::offline, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Stored before the call, because the resolver gets the store to compare with from the
    // preferences. The row with " 7 " names no store in its answer, so there is nothing to compare
    // and the product is accepted.
    prefs.putString(QStringLiteral("storeId"), QString::fromLatin1(c.storeId));
    backend.enqueue("POST", path, vtest::FakeResponse::json(c.status, c.body));
    const vel::ProductQrResult r = vtest::resultOf(
        [&] { return vel::ProductQrResolver::resolve(http, prefs, QStringLiteral("  https://velmora.app/pr/T1 ")); });
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.productId, QString::fromLatin1(c.id));
  }
  // The last request belongs to the 503 row. Its body holds the whole link with the outer spaces
  // gone, not just the token "T1", and its bearer token is the one put into the preferences above.
  const vtest::FakeRequest sent = backend.requestsTo(path).back();
  EXPECT_EQ(sent.json(), QrJson({{"code", "https://velmora.app/pr/T1"}}));
  EXPECT_EQ(sent.header("Authorization"), "Bearer demo-token-102");

  // Nobody answers: offline, never an exception.
  backend.stop();
  const vel::ProductQrResult gone =
      vtest::resultOf([&] { return vel::ProductQrResolver::resolve(http, prefs, QStringLiteral("velmora://pr/T1")); });
  EXPECT_EQ(gone.outcome, vel::ProductQrOutcome::offline);
  vtest::drainEvents();
}

}  // namespace
