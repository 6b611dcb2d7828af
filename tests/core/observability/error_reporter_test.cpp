// The error reporter: folding, the persisted queue and its cap, batches to
// "/client-errors", the HTTP interceptor's rules and the global handlers.
#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/network/http_client.h"
#include "core/network/error_report_upload.h"
#include "core/observability/error_reporter.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;
using Level = ErrorReporter::Level;

namespace {

// A test calls init() itself, which leaves it room to choose the server's reply or to store a
// queue before the reporter starts.
class ErrorReporterTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override {
    prefs.initInMemory();
    ASSERT_TRUE(backend.start());
    accept();
  }
  // A reporter of its own in place of this test's, as a till started again.
  void restart() {
    // Empties the stored preferences as well, so the new reporter does not load the queue that the
    // old one had saved.
    prefs.initInMemory();
    // The new reporter is built before the assignment destroys the old one. The old one's
    // destructor therefore runs when captures already go to the new one, and it must leave that
    // so.
    reporter = std::make_unique<ErrorReporter>();
    init();
  }

  void accept(int status = 200) { backend.reply("POST", "/api/client-errors", status, Json{{"ok", true}}); }
  // The back end has to be running by now, since its address is built into the sender.
  void init() { reporter->start(makeErrorReportSender(backend.apiUrl()), prefs.handle()); }
  QList<vtest::FakeRequest> batches() const { return backend.requestsTo("/api/client-errors", "POST"); }
  Json queue() const { return reporter->pendingQueue(); }
  // Reads what was really persisted, as opposed to queue(), which asks the reporter. Nothing
  // stored gives a null value, whose size is 0; text that does not parse gives a discarded value
  // instead of an exception.
  Json stored() {
    const auto text = prefs.getDataString(ErrorReporter::kQueueKey);
    return text ? Json::parse(text->toStdString(), nullptr, false) : Json();
  }
  void settle() {
    ASSERT_TRUE(vtest::waitUntil([this] { return !reporter->isFlushing(); }));
  }
  // The number makes each message differ, so n captures give n events instead of folding into one.
  // A caller that wants no flush must stay below 20.
  static void captureMany(int n, const QString& prefix = "boom") {
    for (int i = 0; i < n; ++i) ErrorReporter::capture(Level::Error, QStringLiteral("%1 %2").arg(prefix).arg(i));
  }

  FakeClock clock;
  vtest::FakeBackend backend;
  // Last: its timer runs on the clock, its batches go to the back end.
  std::unique_ptr<ErrorReporter> reporter = std::make_unique<ErrorReporter>();
};

// Before start() a capture is counted but reaches neither the queue nor the preferences.
TEST_F(ErrorReporterTest, NothingIsKeptBeforeStart) {
  ErrorReporter::capture(Level::Error, "early");
  EXPECT_EQ(reporter->capturedCount(), 1);
  EXPECT_TRUE(queue().empty());
  EXPECT_FALSE(prefs.getDataString(ErrorReporter::kQueueKey).has_value());
}

// Captures are the process's: they reach the reporter made last while it
// lives, and none once it has gone; the one before it keeps what it had.
TEST_F(ErrorReporterTest, CapturesReachTheReporterMadeLastWhileItLives) {
  init();
  ErrorReporter::capture(Level::Error, "first");
  {
    ErrorReporter second;
    ErrorReporter::capture(Level::Error, "second");
    EXPECT_EQ(second.capturedCount(), 1);
    EXPECT_EQ(second.lastMessage(), "second");
  }
  ErrorReporter::capture(Level::Error, "after");
  // Still 1: "second" went to the newer reporter, and "after" was not passed back to this one when
  // the newer one was destroyed.
  EXPECT_EQ(reporter->capturedCount(), 1);
  ASSERT_EQ(queue().size(), 1u);
  EXPECT_EQ(queue()[0]["message"], "first");
}

TEST_F(ErrorReporterTest, RepeatsFoldForAMinuteThenStartAnotherEvent) {
  accept(503);  // the queue stays put across the periodic flushes
  init();
  // The captures span 10 s, well inside the minute, so all 100 fold into one event whose count
  // grows.
  for (int i = 0; i < 100; ++i) {
    ErrorReporter::capture(Level::Error, "same failure", "/layoutScreen");
    clock.advance(100);
  }
  ASSERT_EQ(queue().size(), 1u);
  EXPECT_EQ(queue()[0]["count"], 100);
  EXPECT_EQ(queue()[0]["route"], "/layoutScreen");
  EXPECT_TRUE(queue()[0]["stack"].is_null());
  // The same text as a warning is another key.
  ErrorReporter::capture(Level::Warning, "same failure");
  EXPECT_EQ(queue().size(), 2u);
  // The loop left the clock 100 ms past its last capture, so this puts the next one 61000 ms after
  // it. The minute is then over whether counted from the first or the last repeat.
  clock.advance(61000 - 100);
  settle();
  ErrorReporter::capture(Level::Error, "same failure");
  ASSERT_EQ(queue().size(), 3u);
  // The first event is still queued, since the server refused it, but it is too old to take the
  // repeat; a third entry begins with a count of its own.
  EXPECT_EQ(queue()[2]["count"], 1);
}

TEST_F(ErrorReporterTest, StackTracesAreCutAtTheByteLimit) {
  init();
  ErrorReporter::capture(Level::Error, "ascii", {}, QString(20000, QLatin1Char('s')));
  EXPECT_EQ(queue()[0]["stack"].get<std::string>().size(), 8192u);
  // A two-byte character across the limit decodes as a replacement character.
  ErrorReporter::capture(Level::Error, "wide", {}, QString(8191, QLatin1Char('s')) + QStringLiteral("é") + "tail");
  // The 8191 letters leave one byte of the 8192. It takes the first half of the two-byte
  // character, which is not valid UTF-8 alone, and the rest is dropped with "tail".
  const QString wide = QString::fromStdString(queue()[1]["stack"].get<std::string>());
  EXPECT_TRUE(wide.startsWith(QString(8191, QLatin1Char('s'))));
  EXPECT_TRUE(wide.endsWith(QChar(0xFFFD)));
}

// A batch holds 20 events. With 25 captured, the first 20 go out and are removed once accepted;
// the remaining 5 are too few to start a flush and wait for the periodic one.
TEST_F(ErrorReporterTest, TwentyEventsGoOutAsOneBatchAndLeaveTheQueue) {
  init();
  captureMany(25);
  settle();
  ASSERT_EQ(batches().size(), 1);
  const Json body = batches()[0].json();
  EXPECT_EQ(body["app"], "cashier");
  EXPECT_EQ(body["platform"], "unknown");
  EXPECT_TRUE(body.contains("version") && body.contains("build") && body.contains("os") && body.contains("device"));
  ASSERT_EQ(body["events"].size(), 20u);
  EXPECT_EQ(body["events"][0]["message"], "boom 0");
  // The 20th capture started the flush; the five after it wait for the next.
  ASSERT_EQ(queue().size(), 5u);
  EXPECT_EQ(queue()[0]["message"], "boom 20");
  // The persisted copy shrinks with the queue; otherwise a restart would send the accepted events
  // again.
  EXPECT_EQ(stored().size(), 5u);
  clock.advance(ErrorReporter::kFlushPeriodMs);
  settle();
  ASSERT_EQ(batches().size(), 2);
  EXPECT_EQ(batches()[1].json()["events"].size(), 5u);
  EXPECT_TRUE(queue().empty());
}

TEST_F(ErrorReporterTest, NothingCapturedDuringAFlushIsLost) {
  init();
  backend.on("POST", "/api/client-errors", [](const vtest::FakeRequest&) {
    auto r = vtest::FakeResponse::json(200, Json{{"ok", true}});
    // The delay keeps the batch out while the captures below are made.
    r.delayMs = 200;
    return r;
  });
  captureMany(20);
  ASSERT_TRUE(reporter->isFlushing());
  // A repeat of an event that is out with the batch, and a new one.
  for (int i = 0; i < 3; ++i) ErrorReporter::capture(Level::Error, "boom 3");
  ErrorReporter::capture(Level::Warning, "late");
  settle();
  ASSERT_EQ(batches().size(), 1);
  EXPECT_EQ(batches()[0].json()["events"].size(), 20u);
  ASSERT_EQ(queue().size(), 2u);
  EXPECT_EQ(queue()[0]["message"], "boom 3");
  // The count covers the repeats since the batch left, not the occurrence that was sent with it.
  EXPECT_EQ(queue()[0]["count"], 3);
  EXPECT_EQ(queue()[1]["message"], "late");
  EXPECT_EQ(stored(), queue());
}

TEST_F(ErrorReporterTest, AFailedBatchStaysForTheNextFlush) {
  accept(503);
  init();
  captureMany(3);
  // Three events do not start a flush by themselves, so it is asked for here.
  vtest::start([this] { return reporter->flush(); });
  settle();
  ASSERT_EQ(batches().size(), 1);
  EXPECT_EQ(queue().size(), 3u);
  accept(200);
  // After a refusal the events wait for the next period; the same three then go out and, with the
  // reply now 200, leave the queue.
  clock.advance(ErrorReporter::kFlushPeriodMs);
  settle();
  EXPECT_EQ(batches().size(), 2);
  EXPECT_TRUE(queue().empty());
}

TEST_F(ErrorReporterTest, AQueueLeftByTheLastRunGoesOutAtStart) {
  Json left = Json::array();
  // The three differ in nothing but their count, and they stay three events: folding is not
  // applied to a queue that is loaded.
  for (int i = 0; i < 3; ++i) left.push_back(Json{{"level", "error"}, {"message", "old"}, {"stack", nullptr}, {"route", ""}, {"count", i + 1}});
  // An entry that is not an object is dropped on loading without costing the valid ones beside it.
  left.push_back("not an event");
  prefs.putString(ErrorReporter::kQueueKey, QString::fromStdString(left.dump()));
  init();
  // Waits for the request itself, because settle() alone would return at once if the flush had not
  // begun yet.
  ASSERT_TRUE(vtest::waitUntil([&] { return batches().size() == 1; }));
  settle();
  EXPECT_EQ(batches()[0].json()["events"].size(), 3u);
  EXPECT_TRUE(queue().empty());
}

TEST_F(ErrorReporterTest, ACorruptQueueIsIgnored) {
  prefs.putString(ErrorReporter::kQueueKey, "[{\"level\":");
  init();
  EXPECT_TRUE(queue().empty());
  ErrorReporter::capture(Level::Error, "fresh");
  // The capture is persisted at once, without a flush, and it replaces the unreadable text that
  // was stored.
  EXPECT_EQ(stored().size(), 1u);
}

TEST_F(ErrorReporterTest, TheQueueIsCappedOldestFirst) {
  // Refusing every batch makes the queue grow until the cap applies.
  accept(500);
  init();
  captureMany(230);
  settle();
  ASSERT_EQ(queue().size(), size_t(ErrorReporter::kMaxQueuedEvents));
  // 230 captures against a cap of 200 drop the oldest 30, "boom 0" to "boom 29", so "boom 30"
  // comes first.
  EXPECT_EQ(queue()[0]["message"], "boom 30");
  EXPECT_EQ(queue().back()["message"], "boom 229");

  restart();
  // Big events: the byte cap binds before the count.
  for (int i = 0; i < 40; ++i) ErrorReporter::capture(Level::Error, QStringLiteral("big %1 ").arg(i) + QString(10000, 'x'));
  settle();
  EXPECT_LE(stored().dump().size(), size_t(ErrorReporter::kMaxQueuedBytes));
  EXPECT_LT(queue().size(), 40u);
  EXPECT_TRUE(QString::fromStdString(queue().back()["message"].get<std::string>()).startsWith("big 39 "));
}

TEST_F(ErrorReporterTest, SecretsAndQueryStringsNeverReachTheQueue) {
  init();
  // Message, route and stack each carry something to be removed, so a field that skipped the
  // scrubbing would show up in the dump below.
  ErrorReporter::capture(Level::Error, "GET https://api.example.test/store/orders?token=abc&page=2 failed",
                         "/auth/user/login?pin=1234",
                         R"({"password":"hunter2","note":"x"} Authorization: Bearer eyJabc.def.ghi)");
  const std::string stored = queue().dump();
  for (const char* secret : {"abc&page", "token=abc", "1234", "hunter2", "eyJabc"})
    EXPECT_EQ(stored.find(secret), std::string::npos) << secret;
  // The query string is cut up to the next space; the address before it and the word after it
  // remain.
  EXPECT_NE(stored.find("https://api.example.test/store/orders failed"), std::string::npos);
  EXPECT_EQ(queue()[0]["route"], "/auth/user/login");
}

// The name of a key stays and its value becomes "***", with the quotes of JSON kept. A question
// mark in a sentence is left alone, while one after a path takes the query with it.
TEST(ErrorReporterScrub, KeepsOrdinaryTextAndMasksSecrets) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"plain failure: 3 items", "plain failure: 3 items"},
      {"Is it? yes", "Is it? yes"},
      {"/store/branch/7?x=1", "/store/branch/7"},
      {"refresh_token=abc.def next", "refresh_token=*** next"},
      {R"({"access_token": "t0k"})", R"({"access_token": "***"})"},
      {"pin: 9876", "pin: ***"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorReporter::scrub(c.in), QString(c.out)) << c.in;
}

TEST_F(ErrorReporterTest, TheInterceptorReportsServerErrorsAndLostConnections) {
  init();
  // The first two cases share the kind badResponse and differ in status alone: the status decides
  // there, the kind in the others.
  struct Case {
    const char* what;
    TransportErrorKind kind;
    int status;  // 0: no answer
    std::optional<std::string> level;
  };
  const Case cases[] = {
      {"404 is not reported", TransportErrorKind::badResponse, 404, std::nullopt},
      {"502 is an error", TransportErrorKind::badResponse, 502, "error"},
      {"receive time-out is a warning", TransportErrorKind::receiveTimeout, 0, "warning"},
      {"connect time-out is a warning", TransportErrorKind::connectionTimeout, 0, "warning"},
      {"refused connection is a warning", TransportErrorKind::connectionError, 0, "warning"},
      {"cancel is not reported", TransportErrorKind::cancel, 0, std::nullopt},
      {"certificate is not reported", TransportErrorKind::badCertificate, 0, std::nullopt},
      {"unknown is not reported", TransportErrorKind::unknown, 0, std::nullopt},
  };
  // Made once and used across all the restarts: it holds no reporter of its own, as its captures
  // go to whichever was made last.
  auto interceptor = makeErrorReportingInterceptor();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Gives each case an empty queue, so an event from the case before can neither be counted nor
    // fold with this one.
    restart();
    TransportError e;
    e.kind = c.kind;
    e.message = "went wrong";
    e.request.path = "/store/orders";
    // With status 0 the error keeps no response at all, as when the server was not reached or did
    // not answer.
    if (c.status) {
      HttpResponse r;
      r.status = c.status;
      e.response = r;
    }
    // Reporting is a side effect: the interceptor must hand the failure on with its kind
    // unchanged, also in the cases it does not report.
    const HttpResult passed = QCoro::waitFor(interceptor->onError(e));
    ASSERT_FALSE(passed.ok());
    EXPECT_EQ(passed.error().kind, c.kind);
    if (!c.level) {
      EXPECT_TRUE(queue().empty());
      continue;
    }
    ASSERT_EQ(queue().size(), 1u);
    EXPECT_EQ(queue()[0]["level"], *c.level);
    EXPECT_EQ(queue()[0]["route"], "/store/orders");
    EXPECT_NE(queue()[0]["message"].get<std::string>().find("went wrong"), std::string::npos);
  }
}

TEST_F(ErrorReporterTest, FrameworkErrorsAreCapturedThroughTheMessageHandler) {
  init();
  // Message handlers in Qt belong to the process, not to this reporter, so the wiring outlasts
  // this test.
  ErrorReporter::wireGlobalHandlers();
  // A critical message becomes an event of level error, while the debug message after it leaves
  // the queue as it is.
  qCritical("render thread lost its context");
  qDebug("ordinary chatter");
  ASSERT_EQ(queue().size(), 1u);
  EXPECT_EQ(queue()[0]["message"], "render thread lost its context");
  EXPECT_EQ(queue()[0]["level"], "error");
}

TEST_F(ErrorReporterTest, PausingTheApplicationFlushes) {
  init();
  captureMany(2);
  // Two events are below the 20 that start a flush and the clock does not move, so the batch can
  // come from the pause alone.
  reporter->onApplicationPaused();
  settle();
  EXPECT_EQ(batches().size(), 1);
}

}  // namespace

}  // namespace vel
