// The store display client against the fake back end: the branch's list and
// what is dropped from it, and a pairing code with each of its refusals.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "client_start.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "display_routes.h"
#include "fake_backend.h"
#include "features/printing/scan/store_display_service.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using DisplaysJson = nlohmann::ordered_json;

class StoreDisplayServiceTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::installDisplayRoutes(backend);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
    // client that did not start.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Token and branch are stored before any test body runs, since the service needs both before
    // it sends a request.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    prefs.putString(QStringLiteral("branchId"), QStringLiteral("7")).waitForFinished();
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // The reason of a refused code request, or "" when a code came.
  QString refusal(const QString& type = QStringLiteral("cfd"))
  {
    auto run = vtest::start([&] { return displays.pairCode(type); });
    // EXPECT and not ASSERT, because ASSERT macros return without a value and so do not compile in
    // a function that returns one.
    EXPECT_TRUE(vtest::waitUntil([&] { return run->done; }));
    if (const auto e = run->errorAs<DisplayPairError>()) return e->reason();
    return QString();
  }

  // Declaration order matters: http is built on prefs, and displays on both, so the members they
  // use must be constructed earlier and destroyed later.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  StoreDisplayService displays{http, prefs};
};

TEST_F(StoreDisplayServiceTest, TheBranchsDisplaysAreReadLeniently)
{
  // Two of five entries survive. " d1 " is trimmed; the number 42 becomes text, its branch "7"
  // matches as text, the string "true" does not count as online, and the missing type becomes cfd.
  // The blank id, the non-object and branch 8 are dropped.
  backend.seed()["displays"] = DisplaysJson::parse(R"([
    {"id": " d1 ", "type": "board", "name": " Hall TV ", "online": true, "branch_id": 7},
    {"id": 42, "branch_id": "7", "online": "true"},
    {"id": "  ", "branch_id": 7},
    "not an object",
    {"id": "other", "branch_id": 8}])");
  const QList<PairedDisplay> got = vtest::resultOf([&] { return displays.list(); });
  EXPECT_EQ(got, (QList<PairedDisplay>{{"d1", "board", "Hall TV", true}, {"42", "cfd", "", false}}));
  EXPECT_EQ(backend.requestsTo("/api/store/displays").value(0).query.queryItemValue("branch_id"), "7");

  // A failure or a body of another shape reads as no display.
  backend.enqueue("GET", "/api/store/displays", vtest::FakeResponse::json(500, {{"message", "down"}}));
  EXPECT_TRUE(vtest::resultOf([&] { return displays.list(); }).isEmpty());
  backend.enqueue("GET", "/api/store/displays", vtest::FakeResponse::json(200, {{"data", {{"id", "x"}}}}));
  EXPECT_TRUE(vtest::resultOf([&] { return displays.list(); }).isEmpty());
  prefs.removeData(QStringLiteral("token")).waitForFinished();
  // Signed out, the list is empty without a request, which the unchanged count proves.
  const qsizetype asked = backend.requests().size();
  EXPECT_TRUE(vtest::resultOf([&] { return displays.list(); }).isEmpty());
  EXPECT_EQ(backend.requests().size(), asked);
}

TEST_F(StoreDisplayServiceTest, ACodeAndItsLifetime)
{
  // The clock stands still unless advanced, so expiry can be compared exactly: 12:00:00 plus the
  // 90 seconds, sent as text, is 12:01:30.
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  backend.seed()["display_pair_code"] = "042917";
  backend.seed()["display_pair_ttl"] = "90";
  auto run = vtest::start([&] { return displays.pairCode("board"); });
  ASSERT_TRUE(vtest::waitUntil([&] { return run->done; }));
  ASSERT_TRUE(run->value);
  EXPECT_EQ(run->value->code, "042917");
  EXPECT_EQ(run->value->expiresAt, Clock::now().addSecs(90));
  EXPECT_EQ(backend.requestsTo("/api/store/displays/pair-code", "POST").value(0).json(),
            DisplaysJson::parse(R"({"type": "board", "branch_id": "7"})"));
  EXPECT_TRUE(vtest::pairDisplayWithCode(backend, "042917", "Hall TV"));
  const QList<PairedDisplay> listed = vtest::resultOf([&] { return displays.list(); });
  ASSERT_EQ(listed.size(), 1);
  // The type given when the code was requested is the one the paired display is listed with.
  EXPECT_EQ(listed[0].type, "board");

  backend.seed()["display_pair_ttl"] = "soon";
  auto defaulted = vtest::start([&] { return displays.pairCode("cfd"); });
  ASSERT_TRUE(vtest::waitUntil([&] { return defaulted->done; }));
  ASSERT_TRUE(defaulted->value);
  // A lifetime that is not a number falls back to 600 seconds, here 12:10:00.
  EXPECT_EQ(defaulted->value->expiresAt, Clock::now().addSecs(600));
}

// An empty reason means that a code came. The status decides before the body does: 403 stays
// "denied" although its body names a limit, while 422 with a limit word gives "limit".
TEST_F(StoreDisplayServiceTest, EachRefusalHasItsReason)
{
  const struct {
    const char* what;
    DisplaysJson code;
    std::optional<DisplaysJson> refusal;
    const char* reason;
  } cases[] = {
      {"five digits", "12345", std::nullopt, "failed"},
      {"seven digits", "1234567", std::nullopt, "failed"},
      {"digits of another script", "١٢٣٤٥٦", std::nullopt, "failed"},
      {"a leading zero is kept", "012345", std::nullopt, ""},
      {"403 saying limit", "123456", DisplaysJson{{"status", 403}, {"body", {{"code", "display_limit"}}}}, "denied"},
      {"422 saying limit", "123456", DisplaysJson{{"status", 422}, {"body", {{"error", "screen_limit_reached"}}}}, "limit"},
      {"401", "123456", DisplaysJson{{"status", 401}, {"body", DisplaysJson::object()}}, "denied"},
      {"500", "123456", DisplaysJson{{"status", 500}, {"body", {{"message", "down"}}}}, "failed"},
  };
  for (const auto& c : cases) {
    // The seed outlives a row, so each row sets the code anew and sets or erases the refusal;
    // otherwise an earlier refusal would carry over.
    backend.seed()["display_pair_code"] = c.code;
    if (c.refusal)
      backend.seed()["display_pair_refusal"] = *c.refusal;
    else
      backend.seed().erase("display_pair_refusal");
    EXPECT_EQ(refusal(), QString::fromLatin1(c.reason)) << c.what;
  }
  backend.seed().erase("display_pair_refusal");
  backend.seed()["display_pair_code"] = 123456;  // a number is read as its digits
  EXPECT_EQ(refusal(), "");

  // The obstacles pile up from here, which shows the order of the checks. With the server down, a
  // missing branch gives "noBranch" and not "offline"; with the token gone too, "signedOut" comes
  // first.
  const qsizetype asked = backend.requests().size();
  backend.stop();
  EXPECT_EQ(refusal(), "offline");
  prefs.removeData(QStringLiteral("branchId")).waitForFinished();
  EXPECT_EQ(refusal(), "noBranch");
  prefs.removeData(QStringLiteral("token")).waitForFinished();
  EXPECT_EQ(refusal(), "signedOut");
  // None of the last three attempts reached the back end.
  EXPECT_EQ(backend.requests().size(), asked);
}

}  // namespace
}  // namespace vel
