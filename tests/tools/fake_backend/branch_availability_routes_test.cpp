// The branch's availability on the fake back end as a till meets it: the
// pause and resume kept like a database, a repeated write answered from the
// first, the refusals of what is not a pause, and the busy chips' list.
#include "branch_availability_routes.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>

#include "auth_routes.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vtest {
namespace {

using AvailabilityTestJson = nlohmann::ordered_json;

// `status` stays 0 when no HTTP answer came, and `body` is a discarded value when the answer was
// not JSON.
struct AvailabilityTestAnswer {
  int status = 0;
  AvailabilityTestJson body;
  bool replayed = false;
};

// GoogleTest builds a new fixture for each test, so a pause or a seed edit made in one does not
// reach the next.
class BranchAvailabilityRoutes : public ::testing::Test {
 protected:
  void SetUp() override
  {
    installAuthRoutes(backend);
    installBranchAvailabilityRoutes(backend);
    // The lambda reads `now` at each call, so a test moves the back end's time by assigning to
    // `now`, without waiting.
    backend.setClock([this] { return now; });
    ASSERT_TRUE(backend.start());
    // Keeps a proxy set up on the machine from taking the requests meant for the local back end.
    nam.setProxy(QNetworkProxy::NoProxy);
  }
  // An empty key sends no Idempotency-Key, so the write is not marked as a repeat of another; an
  // empty token sends the request without a user.
  AvailabilityTestAnswer send(const QByteArray& method, const QString& path, const QByteArray& body = {},
                              const QByteArray& key = {}, const QByteArray& token = "demo-token-101")
  {
    QNetworkRequest request(QUrl(backend.apiUrl() + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token);
    if (!key.isEmpty()) request.setRawHeader("Idempotency-Key", key);
    QNetworkReply* reply = nam.sendCustomRequest(request, method, body);
    // The wait turns the event loop, which the network access manager needs to make progress on
    // this thread.
    waitUntil([&] { return reply->isFinished(); });
    AvailabilityTestAnswer a;
    a.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Parsing with exceptions off, so a body that is not JSON does not end the test by throwing.
    a.body = AvailabilityTestJson::parse(reply->readAll().toStdString(), nullptr, false);
    a.replayed = reply->rawHeader("Idempotent-Replayed") == "true";
    reply->deleteLater();
    return a;
  }
  // What the back end holds for branch 11, read past HTTP, so a test can tell a pause that was
  // kept from one that was only answered.
  AvailabilityTestJson stored() const { return std::as_const(backend).seed()["branch_availability"]["11"]; }

  // Declared before `backend`, so it is destroyed after it and the clock lambda never reads a dead
  // member.
  QDateTime now = QDateTime(QDate(2026, 1, 7), QTime(20, 0), Qt::UTC);
  FakeBackend backend;
  QNetworkAccessManager nam;
};

TEST_F(BranchAvailabilityRoutes, APauseIsKeptAndARepeatedOneIsAnsweredFromTheFirst)
{
  const AvailabilityTestAnswer read = send("GET", "/store/branch/11/availability");
  ASSERT_EQ(read.status, 200);
  EXPECT_TRUE(read.body["availability"]["paused_until"].is_null());
  // 7 January 2026, where the clock stands, is a Wednesday.
  EXPECT_EQ(read.body["availability"]["weekly_hours"]["wed"][0][1], "23:00");
  EXPECT_EQ(read.body["capabilities"]["pos_pause"]["allowed"], true);

  const AvailabilityTestAnswer paused = send("POST", "/store/branch/11/availability/busy", R"({"minutes":30,"reason":"busy"})", "k1");
  ASSERT_EQ(paused.status, 200);
  // 20:00 on the test's clock plus 30 minutes.
  EXPECT_EQ(paused.body["availability"]["paused_until"], "2026-01-07T20:30:00.000Z");
  EXPECT_EQ(stored()["paused_until"], "2026-01-07T20:30:00.000Z");
  // The same write again, later: the first answer, nothing moved.
  now = now.addSecs(600);
  // The clock is at 20:10 now, so a pause counted afresh would end at 20:40; 20:30 shows that key
  // k1 brought back the first answer.
  const AvailabilityTestAnswer again = send("POST", "/store/branch/11/availability/busy", R"({"minutes":30,"reason":"busy"})", "k1");
  EXPECT_TRUE(again.replayed);
  EXPECT_EQ(again.body, paused.body);
  EXPECT_EQ(stored()["paused_until"], "2026-01-07T20:30:00.000Z");

  // Still 20:10, inside the pause: the first branch listed is paused and the second is not touched
  // by it.
  const AvailabilityTestAnswer chips = send("GET", "/store/branch-busy");
  ASSERT_EQ(chips.status, 200);
  EXPECT_EQ(chips.body["data"][0]["branch_id"], 11);
  EXPECT_EQ(chips.body["data"][0]["is_paused"], true);
  EXPECT_EQ(chips.body["data"][0]["busy_until"], "2026-01-07T20:30:00.000Z");
  EXPECT_EQ(chips.body["data"][1]["is_paused"], false);

  // A new key makes this a write of its own, which moves the end of the running pause from 20:30
  // to the given 22:00.
  const AvailabilityTestAnswer closing = send("POST", "/store/branch/11/availability/busy",
                                              R"({"until":"2026-01-07T22:00:00.000Z","until_closing":true,"reason":"busy"})", "k2");
  EXPECT_EQ(closing.body["availability"]["paused_until"], "2026-01-07T22:00:00.000Z");

  const AvailabilityTestAnswer resumed = send("POST", "/store/branch/11/availability/resume", "{}", "k3");
  ASSERT_EQ(resumed.status, 200);
  // Looks at the stored value, as a resume that only answered well would leave the pause in place.
  EXPECT_TRUE(stored()["paused_until"].is_null());
  // A pause that has run out reads as none.
  send("POST", "/store/branch/11/availability/busy", R"({"minutes":15})", "k4");
  // The pause set at 20:10 for 15 minutes ends at 20:25, and this moves the clock to 20:26. Both
  // reads below must see it as over though no resume was sent.
  now = now.addSecs(16 * 60);
  EXPECT_TRUE(send("GET", "/store/branch/11/availability").body["availability"]["paused_until"].is_null());
  EXPECT_EQ(send("GET", "/store/branch-busy").body["data"][0]["busy_mode"], "off");
}

TEST_F(BranchAvailabilityRoutes, RefusesWhatIsNoPauseAndChangesNothing)
{
  // Each row goes wrong in one way. The `until` of 19:00 is valid text but lies an hour behind the
  // clock, and a%2Fb keeps its slash encoded, so it reaches the routes as one path segment.
  const struct {
    const char* what;
    QByteArray method;
    QString path;
    QByteArray body;
    QByteArray token;
    int status;
  } cases[] = {
      {"no minutes and no until", "POST", "/store/branch/11/availability/busy", R"({"reason":"busy"})", "demo-token-101", 422},
      {"minutes as text", "POST", "/store/branch/11/availability/busy", R"({"minutes":"30"})", "demo-token-101", 422},
      {"no minutes", "POST", "/store/branch/11/availability/busy", R"({"minutes":0})", "demo-token-101", 422},
      {"an until behind", "POST", "/store/branch/11/availability/busy", R"({"until":"2026-01-07T19:00:00.000Z","until_closing":true})",
       "demo-token-101", 422},
      {"an until that is none", "POST", "/store/branch/11/availability/busy", R"({"until":"soon","until_closing":true})",
       "demo-token-101", 422},
      {"not JSON", "POST", "/store/branch/11/availability/busy", "minutes=30", "demo-token-101", 422},
      {"a branch there is none of", "GET", "/store/branch/99/availability", {}, "demo-token-101", 404},
      {"an id with a slash the seed lacks", "GET", "/store/branch/a%2Fb/availability", {}, "demo-token-101", 404},
      {"no user", "GET", "/store/branch/11/availability", {}, "", 401},
  };
  for (const auto& c : cases) {
    // EXPECT and not ASSERT, so one wrong row does not hide the others; `what` names the row in
    // the failure.
    EXPECT_EQ(send(c.method, c.path, c.body, {}, c.token).status, c.status) << c.what;
  }
  // Checked once after all rows: a refused write that was kept all the same would show here.
  EXPECT_TRUE(stored()["paused_until"].is_null());

  // Edits the running back end's seed, so the next request meets a store whose pausing is locked.
  backend.seed()["store"]["capabilities"] = {{"online_ordering", {{"enabled", true}}}, {"pos_pause", {{"allowed", false}}}};
  // A well-formed pause from a known user, so the 403 comes from the capability and not from the
  // body or the token.
  const AvailabilityTestAnswer locked = send("POST", "/store/branch/11/availability/busy", R"({"minutes":30})");
  EXPECT_EQ(locked.status, 403);
  EXPECT_EQ(locked.body["code"], "capability_locked");
  EXPECT_TRUE(stored()["paused_until"].is_null());
}

}  // namespace
}  // namespace vtest
