// Order receipt links from the fake back end: where the link may sit in the
// answer, which links are refused, the memory of 300, the id as one path
// segment, and a back end that does not answer.
#include "features/printing/services/receipt_link_resolver.h"
#include "memory_prefs.h"

#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "receipt_routes.h"
#include "test_support.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// Runs the real resolver and HTTP helper against a fake back end. The members depend on each other
// in declaration order: http is built from prefs and resolver from http, so keep that order.
class ReceiptLinks : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installReceiptRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // The first test looks for this token in the Authorization header, which shows that the link
    // request is sent as the signed-in user.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
  }
  void TearDown() override
  {
    // Environment variables outlive the fixture, and a base address left set would reach later
    // tests in the same process.
    qunsetenv("VELMORA_API_BASE_URL");
  }
  // Takes whatever JSON a test wants to serve for this id, including malformed shapes. The plain
  // string "no_answer" leaves the request hanging.
  void answerFor(const char* id, Json answer) { backend.seed()["receipt_links"][id] = std::move(answer); }
  std::optional<QString> resolveNow(const QString& id)
  {
    return vtest::resultOf([this, id] { return resolver.resolve(id); });
  }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  ReceiptLinkResolver resolver{http};
};

TEST_F(ReceiptLinks, TakesTheLinkAtTheTopOrInData)
{
  // The spaces around the link are expected to be trimmed off.
  answerFor("o-top", {{"public_receipt_url", " https://shop.example/r/1 "}});
  answerFor("o-data", {{"data", {{"public_receipt_url", "https://shop.example/r/2"}}}});
  // A null at the top does not end the search: the link in "data" is still taken.
  answerFor("o-null", {{"public_receipt_url", nullptr}, {"data", {{"public_receipt_url", "https://shop.example/r/3"}}}});
  answerFor("o-http", {{"public_receipt_url", "http://shop.example/r/4"}});
  // Three slashes leave the host empty, so this is refused although the scheme is https.
  answerFor("o-nohost", {{"public_receipt_url", "https:///r/5"}});
  answerFor("o-number", {{"public_receipt_url", 5}});
  answerFor("o-list", Json::array({"https://shop.example/r/6"}));
  const struct {
    const char* id;
    std::optional<QString> link;
  } cases[] = {
      {"o-top", QString("https://shop.example/r/1")}, {"o-data", QString("https://shop.example/r/2")},
      {"o-null", QString("https://shop.example/r/3")}, {"o-http", std::nullopt},
      {"o-nohost", std::nullopt},                      {"o-number", std::nullopt},
      {"o-list", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resolveNow(c.id), c.link) << c.id;
    // The memory must agree with the answer: accepted links are kept, and refused ones leave no
    // entry behind.
    EXPECT_EQ(resolver.cached(QString(c.id)), c.link) << c.id;
  }
  EXPECT_EQ(backend.requestsTo("/api/store/receipt/o-top").at(0).header("Authorization"), "Bearer demo-token-102");
  // The id is trimmed before the lookup, so " o-top " finds the entry of "o-top" and the request
  // count stays at 1.
  EXPECT_EQ(resolveNow(" o-top "), "https://shop.example/r/1");
  EXPECT_EQ(backend.requestsTo("/api/store/receipt/o-top").size(), 1);  // from memory
  // A blank id and a missing id both give no link.
  EXPECT_FALSE(resolveNow("  "));
  EXPECT_FALSE(vtest::resultOf([this] { return resolver.resolve(std::nullopt); }));
}

// An answer without a link is not remembered, so two calls make two requests. A link that appears
// later can therefore still be found.
TEST_F(ReceiptLinks, NothingKeptAsksAgain)
{
  answerFor("o-empty", Json::object());
  EXPECT_FALSE(resolveNow("o-empty"));
  EXPECT_FALSE(resolveNow("o-empty"));
  EXPECT_EQ(backend.requestsTo("/api/store/receipt/o-empty").size(), 2);

  // The body holds a link that would otherwise be accepted, so it is the status 500 that makes the
  // resolver refuse it.
  backend.reply("GET", "/api/store/receipt/o-fail", 500, Json{{"public_receipt_url", "https://shop.example/r/x"}});
  EXPECT_FALSE(resolveNow("o-fail"));
  EXPECT_FALSE(resolver.cached(QString("o-fail")));
  EXPECT_EQ(resolver.size(), 0);
}

TEST_F(ReceiptLinks, TheIdIsOnePathSegment)
{
  answerFor("a/b c?d", {{"public_receipt_url", "https://shop.example/r/odd"}});
  EXPECT_EQ(resolveNow("a/b c?d"), "https://shop.example/r/odd");
  ASSERT_EQ(backend.requests().size(), 1);
  // Slash, space and question mark arrive as %2F, %20 and %3F. Unescaped, the slash would split
  // the path and the question mark would start a query.
  EXPECT_EQ(backend.requests().at(0).encodedPath, "/api/store/receipt/a%2Fb%20c%3Fd");
  EXPECT_TRUE(backend.requests().at(0).query.isEmpty());
}

TEST_F(ReceiptLinks, GivesNoneAfterTwoAndAHalfSecondsWithoutAnAnswer)
{
  FakeClock clock;
  answerFor("o-silent", "no_answer");
  auto resolving = vtest::start([this] { return resolver.resolve(QString("o-silent")); });
  // Waits until the request has reached the back end before moving the clock, so the time-out is
  // measured on a request under way.
  ASSERT_TRUE(backend.waitForRequestsTo("/api/store/receipt/o-silent", 1));
  // One millisecond short of the limit it must still be waiting, and the next millisecond ends it.
  clock.advance(ReceiptLinkResolver::kTimeoutMs - 1);
  EXPECT_FALSE(resolving->done);
  clock.advance(1);
  ASSERT_TRUE(vtest::finish(resolving));
  EXPECT_FALSE(resolving->error);
  // The outer optional says that the task returned a value, the inner empty one that there is no
  // link. A time-out is thus a normal result and not an error.
  EXPECT_EQ(resolving->value, std::optional<std::optional<QString>>(std::optional<QString>()));
  EXPECT_EQ(resolver.size(), 0);
}

}  // namespace

TEST(ReceiptLinkMemory, KeepsThreeHundredOldestOutFirst)
{
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};  // never started: nothing is asked of the back end here
  ReceiptLinkResolver r{http};
  // Fills the memory exactly, with o0 to o299. Adding o300 then pushes out o0, while o1 stays and
  // the size remains 300.
  for (int i = 0; i < ReceiptLinkResolver::kMaxEntries; ++i)
    r.remember(QString("o%1").arg(i), "https://shop.example/r/" + std::to_string(i));
  EXPECT_EQ(r.size(), 300);
  EXPECT_EQ(r.cached(QString("o0")), "https://shop.example/r/0");
  r.remember(QString("o300"), "https://shop.example/r/300");
  EXPECT_FALSE(r.cached(QString("o0")));
  EXPECT_EQ(r.cached(QString("o1")), "https://shop.example/r/1");
  EXPECT_EQ(r.cached(QString("o300")), "https://shop.example/r/300");
  EXPECT_EQ(r.size(), 300);
  // Remembering a known id replaces its link, with the spaces trimmed from the link here and from
  // the id in the lookup below.
  r.remember(QString("o7"), " https://shop.example/r/seven ");
  EXPECT_EQ(r.cached(QString(" o7 ")), "https://shop.example/r/seven");

  r.remember(QString(" "), "https://shop.example/r/blank");
  r.remember(QString("o-http"), "http://shop.example/r/1");
  // Values that are not text are refused, just like the http link above.
  r.remember(QString("o-num"), 7);
  EXPECT_FALSE(r.cached(QString("o-http")));
  EXPECT_FALSE(r.cached(QString("o-num")));
  EXPECT_FALSE(r.cached(std::nullopt));
}

}  // namespace vel
