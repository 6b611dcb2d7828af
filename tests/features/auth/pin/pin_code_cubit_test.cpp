/*
 * Drives the PIN pad's cubit by single key presses against a fake back end and checks its state,
 * the routes taken and the requests sent. The view context is made of callbacks that read and
 * write fixture fields, so a test sees navigation in went, wentBack and nav, and signals in
 * notices and restores. Answers queued with enqueueVerify replace the back end's own; without them
 * it answers from the seeded users. The offline tests at the end first unlock online to store a
 * record and then stop the back end.
 */
#include <QCoroTask>
#include <gtest/gtest.h>

#include "core/time/clock.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/auth/data/pin_handover.h"
#include "features/auth/presentation/pin_code_cubit.h"
#include "pin_test_fixture.h"

namespace pintest {
using vel::PinCodeCubit;
using PinCodeCubitKind = vel::PinCodeState::Kind;

namespace {

class PinCodeCubitTest : public PinFixture {
 protected:
  void SetUp() override
  {
    PinFixture::SetUp();
  }

  // The callbacks read the fields when they are called, so a test can change mounted after the
  // cubit is made. They capture the fixture, so a cubit must not outlive it.
  vel::PinViewContext view()
  {
    vel::PinViewContext v;
    v.mounted = [this] { return mounted; };
    v.canGoBack = [this] { return canGoBack; };
    v.goBack = [this] { ++wentBack; };
    v.go = [this](const QString& l) { went << l; };
    v.navigation = [this]() -> vel::Navigation* { return &nav; };
    v.sessionEnd = [this] { return sessionEnd; };
    v.handover = [this] { return &handover; };
    v.http = [this] { return &http; };
    v.prefs = [this]() -> vel::CacheHelper* { return &prefs; };
    return v;
  }
  // What the sign-in hands the screen, as the till's sign-in ports hold it.
  vel::PinHandover handover;

  // The signals are connected after construction, so anything sent from the constructor itself
  // would not be counted.
  std::unique_ptr<PinCodeCubit> make(bool lock = false)
  {
    auto c = std::make_unique<PinCodeCubit>(lock, view());
    QObject::connect(c.get(), &PinCodeCubit::infoNotice, [this](const QString& key) { notices << key; });
    QObject::connect(c.get(), &PinCodeCubit::leaving, [this] { ++restores; });
    return c;
  }

  // Types the digits and waits until the submit they caused has settled.
  void type(PinCodeCubit& c, const QString& digits)
  {
    for (QChar d : digits) c.addNumber(QString(d));
    // Waits for both signs of work to end, as the submit runs on the event loop. With fewer than
    // four digits there is nothing to wait for and this returns at once.
    ASSERT_TRUE(vtest::waitUntil([&] { return !c.busy() && c.state().kind != PinCodeCubitKind::loading; }));
  }
  // A 401 that is not a PIN refusal is first taken for a stale token: the
  // client renews it and asks once more, so the back end answers twice.
  void enqueueVerify(int status, const Json& body)
  {
    // value() throws on JSON that is not an object, hence the check first.
    const std::string code = body.is_object() ? body.value("code", "") : "";
    // For example, 401 with invalid_pos_pin queues one answer, but 401 with invalid_pin or
    // token_expired queues two. One too few and the repeated request would get the back end's own
    // answer; one too many and an answer would stay in the queue.
    const bool retried = status == 401 && code != "invalid_pos_pin" && code != "pos_pin_locked";
    for (int n = retried ? 2 : 1; n > 0; --n)
      backend.enqueue("POST", "/api/auth/user/pos-pin/verify", vtest::FakeResponse::json(status, body));
  }
  // The record may be written after the state has already turned to save, so its presence is
  // waited for, not read once.
  bool offlineRecordSaved()
  {
    return vtest::waitUntil([this] { return prefs.getDataString(vel::OfflinePinVerifier::kPrefKey).has_value(); });
  }

  bool mounted = true;
  bool canGoBack = true;
  int wentBack = 0;
  QStringList went;
  QStringList notices;
  int restores = 0;
};

TEST_F(PinCodeCubitTest, OnlineVerifyOutcomeTable)
{
  // The defaults describe a plain outcome, so a row names only what departs from it.
  struct Case {
    const char* name;
    int status;
    Json body;
    PinCodeCubitKind kind;
    const char* key;  // nullptr: no message
    bool confirming = false, accountLocked = false, sessionEnded = false;
    int cooldown = 0;
  };
  // Two rows share status 429 but differ: retry_after starts a countdown that blocks the pad,
  // while the message with minutes gives just a text and the pad still takes digits.
  const Case cases[] = {
      {"accepted", 200, {{"ok", true}}, PinCodeCubitKind::save, nullptr},
      {"wrong with count", 401, {{"code", "invalid_pos_pin"}, {"attempts_left", 2}}, PinCodeCubitKind::error, "auth.pinWrongLeft"},
      {"wrong without count", 401, {{"code", "invalid_pin"}}, PinCodeCubitKind::error, "Incorrect PIN code"},
      {"cooldown", 429, {{"code", "pos_pin_cooldown"}, {"retry_after", 75}}, PinCodeCubitKind::error, "auth.pinCooldown",
       false, false, false, 75},
      {"429 minutes", 429, {{"message", "wait 15 minutes"}}, PinCodeCubitKind::error, "pos_pin_err_locked_minutes"},
      {"account locked", 423, {{"code", "pos_pin_account_locked"}}, PinCodeCubitKind::error, "auth.pinAccountLocked", false, true},
      {"not set", 404, {{"code", "pos_pin_not_set"}}, PinCodeCubitKind::confirmNewPin, nullptr, true},
      {"bad format", 422, {{"code", "x"}}, PinCodeCubitKind::error, "pos_pin_err_invalid_format"},
      {"server", 500, Json::object(), PinCodeCubitKind::error, "pos_pin_err_server"},
      {"other 4xx", 409, Json::object(), PinCodeCubitKind::error, "pos_pin_err_unknown"},
      {"session gone", 401, {{"code", "token_expired"}}, PinCodeCubitKind::error, "session.ended.expired", false, false, true},
      {"device pending", 403, {{"code", "device_pending"}}, PinCodeCubitKind::error, "session.ended.devicePending", false, false,
       true},
  };
  for (const auto& c : cases) {
    // Signs in again for each row, because a row that ends the session would leave the next one
    // without a sign-in.
    signIn("102");
    went.clear();
    enqueueVerify(c.status, c.body);
    auto cubit = make();
    type(*cubit, "4321");
    const auto& s = cubit->state();
    // Compares names rather than enum values, so a failure prints the state in words.
    EXPECT_EQ(vel::pinCodeStateName(s.kind), vel::pinCodeStateName(c.kind)) << c.name;
    EXPECT_EQ(s.messageKey.value_or("<none>"), c.key ? QString(c.key) : QString("<none>")) << c.name;
    EXPECT_EQ(s.confirming, c.confirming) << c.name;
    EXPECT_EQ(s.accountLocked, c.accountLocked) << c.name;
    EXPECT_EQ(s.sessionEnded, c.sessionEnded) << c.name;
    EXPECT_EQ(s.cooldownSeconds, c.cooldown) << c.name;
    // The count goes up once for a refused PIN but not when the session ends, which is not the
    // user's mistake.
    EXPECT_EQ(s.errorCount, c.kind == PinCodeCubitKind::error && !c.sessionEnded ? 1 : 0) << c.name;
    EXPECT_EQ(went, c.kind == PinCodeCubitKind::save ? QStringList{"/layoutScreen"} : QStringList{}) << c.name;
    // A refused PIN empties the pad so that the next try starts from the first digit.
    if (c.kind == PinCodeCubitKind::error) {
      EXPECT_TRUE(s.input.isEmpty()) << c.name;
    }
    // The end of a session goes through nav and not through the view's go, so went stays empty.
    // nav.gone is not cleared between rows, so only its last entry is compared.
    if (c.sessionEnded) {
      EXPECT_EQ(nav.gone.value(nav.gone.size() - 1), "/LoginScreen") << c.name;
    }
    // Digits are refused after a lock, a cool-down and a session end.
    const bool blocked = c.accountLocked || c.sessionEnded || c.cooldown > 0;
    // One more key press shows whether the pad is open. After save the input stays "4321", since a
    // fifth digit is ignored; a blocked pad stays empty; otherwise the input becomes "1".
    cubit->addNumber("1");
    EXPECT_EQ(cubit->state().input, blocked || c.kind == PinCodeCubitKind::save ? QString(c.kind == PinCodeCubitKind::save ? "4321" : "")
                                                                      : QString("1"))
        << c.name;
    // Proves that the request was repeated exactly as often as enqueueVerify expected.
    EXPECT_EQ(backend.queuedCount(), 0) << c.name;
    cubit->close();
  }
}

TEST_F(PinCodeCubitTest, FifthDigitIgnoredAndOneSubmit)
{
  auto c = make();
  // Typed without waiting, so the fifth digit arrives while the submit started by the fourth is
  // still under way.
  for (QChar d : QString("43215")) c->addNumber(QString(d));
  ASSERT_TRUE(vtest::waitUntil([&] { return c->state().kind == PinCodeCubitKind::save; }));
  EXPECT_EQ(backend.requestsTo("/api/auth/user/pos-pin/verify").size(), 1);
  EXPECT_EQ(c->state().input, "4321");
  EXPECT_EQ(restores, 1);
  ASSERT_TRUE(offlineRecordSaved());
}

TEST_F(PinCodeCubitTest, TwoWrongPinsShakeTwiceAndDeleteWorks)
{
  auto c = make();
  type(*c, "1111");
  type(*c, "2222");
  // The state kind is error both times, so the count is what tells the second refusal from the
  // first.
  EXPECT_EQ(c->errorCount(), 2);
  c->addNumber("1");
  c->deleteDigit();
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::deleted);
  c->deleteDigit();  // empty: nothing
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::deleted);
}

TEST_F(PinCodeCubitTest, BadInputNeverReachesTheBackEnd)
{
  auto c = make();
  // Digits from another script, one QChar each, so four of them fill the pad and start a submit.
  // They are refused locally with the same message as a wrong PIN.
  type(*c, QString::fromUtf8("١٢٣٤"));
  EXPECT_EQ(c->state().messageKey, "Incorrect PIN code");
  c->addNumber("12");  // more than one character at once
  EXPECT_TRUE(c->state().input.isEmpty());
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin/verify").isEmpty());
}

TEST_F(PinCodeCubitTest, NoTokenIsUnknownWithoutRequest)
{
  // Without a token there is nobody to verify, so the cubit stops before it sends anything.
  settled(prefs.removeData("token"));
  auto c = make();
  type(*c, "4321");
  EXPECT_EQ(c->state().messageKey, "pos_pin_err_unknown");
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin/verify").isEmpty());
}

TEST_F(PinCodeCubitTest, CooldownCountsDownOnTheClock)
{
  // Declared before the cubit, so it is in place when the cool-down starts and is destroyed after
  // the cubit.
  vel::FakeClock clock;
  enqueueVerify(429, {{"code", "pos_pin_cooldown"}, {"retry_after", 75}});
  auto c = make();
  type(*c, "4321");
  // 75 seconds are shown as 1:15.
  EXPECT_EQ(c->cooldownText(), "1:15");
  clock.advance(1000);
  EXPECT_EQ(c->cooldownText(), "1:14");
  // The first tick moves the state from error to initial, yet the pad stays blocked: what decides
  // is the seconds left, not the kind.
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::initial);
  c->addNumber("1");
  EXPECT_TRUE(c->state().input.isEmpty());
  // 1000 + 74000 ms make up the full 75 seconds, after which the message goes and digits are taken
  // again.
  clock.advance(74000);
  EXPECT_EQ(c->cooldownSeconds(), 0);
  EXPECT_TRUE(c->message().isEmpty());
  c->addNumber("1");
  EXPECT_EQ(c->state().input, "1");
}

TEST_F(PinCodeCubitTest, HugeRetryAfterNeitherCrashesNorUnlocks)
{
  // 1e30 fits no integer type, and converting it unchecked would be undefined behaviour. The test
  // asks just for a positive wait, not for an exact one.
  enqueueVerify(429, {{"code", "pos_pin_cooldown"}, {"retry_after", 1e30}});
  auto c = make();
  type(*c, "4321");
  EXPECT_GT(c->cooldownSeconds(), 0);
  EXPECT_TRUE(went.isEmpty());
  c->close();
}

TEST_F(PinCodeCubitTest, HandedOverPinForcesAReplacement)
{
  // The demo PIN 4321 is itself a falling run: an old PIN the rules would
  // refuse as too easy before comparing it.
  seedUser("102")["pin"] = "2580";
  // Must be set before make(), since the constructor takes the pending PIN and starts in
  // replacement mode.
  handover.setPendingPin("2580");
  auto c = make();
  EXPECT_EQ(c->state().pinToReplace, "2580");
  EXPECT_EQ(c->state().mustChange, true);
  EXPECT_EQ(c->state().pinSet, true);
  // Taking the PIN empties the handover, so it cannot be used a second time.
  EXPECT_FALSE(handover.takePendingPin());

  // Walks through the refusals in turn: 1111 is too easy, 2580 equals the old PIN, 1357 is
  // accepted as the first entry.
  type(*c, "1111");
  EXPECT_EQ(c->state().messageKey, "auth.pinNewTooEasy");
  type(*c, "2580");
  EXPECT_EQ(c->state().messageKey, "auth.pinNewSameAsOld");
  type(*c, "1357");
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::confirmNewPin);
  type(*c, "2468");
  EXPECT_EQ(c->state().messageKey, "PINs do not match");
  // A mismatch keeps the confirm step and the first entry, so typing 1357 once more is enough to
  // finish.
  EXPECT_TRUE(c->state().confirming);
  type(*c, "1357");
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::save);
  const auto reqs = backend.requestsTo("/api/auth/user/pos-pin", "POST");
  ASSERT_EQ(reqs.size(), 1);
  // Compared as raw text, so the order of the keys counts too. The old PIN travels as current_pin,
  // which is why no verify request is needed.
  EXPECT_EQ(reqs[0].body, R"({"pin":"1357","pin_confirmation":"1357","current_pin":"2580"})");
  EXPECT_EQ(seedUser("102")["pin"], "1357");
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin/verify").isEmpty());
}

TEST_F(PinCodeCubitTest, StatusMustChangeStartsReplacementAfterVerify)
{
  seedUser("102")["pos_pin_must_change"] = true;
  auto c = make();
  QCoro::waitFor(c->loadPinStatus());
  // The second call must not ask again; the count below expects a single request.
  QCoro::waitFor(c->loadPinStatus());
  EXPECT_EQ(backend.requestsTo("/api/auth/user/pos-pin/status").size(), 1);
  type(*c, "4321");
  // The PIN was right, but the flag from the status turns the unlock into a replacement: the PIN
  // just typed becomes the one to replace, and the screen stays.
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::initial);
  EXPECT_EQ(c->state().pinToReplace, "4321");
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(PinCodeCubitTest, FirstPinIsChosenThroughNotSet)
{
  // Without a stored PIN the back end answers that none is set, and the cubit then treats the
  // typed digits as the first entry of a new PIN.
  seedUser("102").erase("pin");
  auto c = make();
  QCoro::waitFor(c->loadPinStatus());
  EXPECT_EQ(c->state().pinSet, false);
  type(*c, "1234");  // unchecked locally on this path; the back end decides
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::confirmNewPin);
  EXPECT_EQ(c->state().firstNewPin, "1234");
  type(*c, "1234");
  EXPECT_EQ(c->state().messageKey, "pos_pin_err_invalid_format");  // the fake back end refuses easy PINs
  // The refusal comes from the back end after both entries matched, and the pad stays in its
  // confirm step.
  EXPECT_TRUE(c->state().confirming);
}

TEST_F(PinCodeCubitTest, LockModeReturnsToTheLockedScreen)
{
  // In lock mode the screen was opened on top of another, so success goes back once rather than to
  // a new route.
  auto c = make(true);
  type(*c, "4321");
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::save);
  EXPECT_EQ(wentBack, 1);
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(PinCodeCubitTest, LockModeWithoutPinAsksForFullSignIn)
{
  // In lock mode a missing PIN must not lead to choosing a new one, or whoever stands at a locked
  // till could set it. The pad closes and asks for a full sign-in instead.
  seedUser("102").erase("pin");
  auto c = make(true);
  type(*c, "1357");
  EXPECT_TRUE(c->signInRequired());
  EXPECT_FALSE(c->confirming());
  EXPECT_EQ(c->state().messageKey, "auth.pinLockSignInRequired");
  c->addNumber("1");
  EXPECT_TRUE(c->state().input.isEmpty());
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin", "POST").isEmpty());
  // Signing in again ends the present session first: the token is gone by the time the login
  // screen shows.
  QCoro::waitFor(c->signInAgain());
  EXPECT_EQ(nav.gone.value(nav.gone.size() - 1), "/LoginScreen");
  EXPECT_FALSE(prefs.getDataString("token"));
}

TEST_F(PinCodeCubitTest, UnmountedViewGetsNoNavigation)
{
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"ok", true}});
  // The 200 ms delay leaves time to set mounted to false before the answer arrives. For the same
  // reason the digits are not entered with type(), which would wait for the submit to settle.
  slow.delayMs = 200;
  backend.enqueue("POST", "/api/auth/user/pos-pin/verify", slow);
  auto c = make();
  for (QChar d : QString("4321")) c->addNumber(QString(d));
  mounted = false;
  ASSERT_TRUE(vtest::waitUntil([&] { return !c->busy(); }));
  EXPECT_TRUE(went.isEmpty());
  // The leaving signal is held back as well, not just the route.
  EXPECT_EQ(restores, 0);
}

TEST_F(PinCodeCubitTest, BranchRouteAfterUnlock)
{
  // Two branches and no branchId lead to the choice screen. Once a branchId is stored, the same
  // branches lead to the main screen.
  settled(prefs.putString("branches", R"([{"id":11},{"id":12}])"));
  auto c = make();
  type(*c, "4321");
  EXPECT_EQ(went, QStringList{"/branchSelectionScreen"});
  settled(prefs.putString("branchId", "11"));
  EXPECT_EQ(PinCodeCubit::postAuthRoute(prefs), "/layoutScreen");
}

TEST_F(PinCodeCubitTest, ForgotPinResetClearsLockAndLeaves)
{
  enqueueVerify(423, {{"code", "pos_pin_account_locked"}});
  auto c = make();
  type(*c, "4321");
  ASSERT_TRUE(c->accountLocked());
  // The reset counts as an unlock: it lifts the account lock, leaves the screen and stores an
  // offline record, without the PIN being typed on the pad.
  QCoro::waitFor(c->completeForgotPinReset("1357"));
  EXPECT_FALSE(c->accountLocked());
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::save);
  EXPECT_EQ(went, QStringList{"/layoutScreen"});
  ASSERT_TRUE(offlineRecordSaved());
}

// Online unlock, then the back end goes away.
class OfflineUnlockTest : public PinCodeCubitTest {
 protected:
  // The order matters: the record must be stored before the back end stops, or there would be
  // nothing to check a PIN against. went is cleared so that the tests see just their own routes.
  void SetUp() override
  {
    PinCodeCubitTest::SetUp();
    auto c = make();
    type(*c, "4321");
    ASSERT_EQ(c->state().kind, PinCodeCubitKind::save);
    ASSERT_TRUE(offlineRecordSaved());
    backend.stop();
    went.clear();
  }
};

TEST_F(OfflineUnlockTest, RightPinUnlocksOffline)
{
  auto c = make();
  type(*c, "4321");
  EXPECT_EQ(c->state().kind, PinCodeCubitKind::save);
  // The online unlock in SetUp gave no notice, so this list holds the offline one alone.
  EXPECT_EQ(notices, QStringList{"pos_pin_offline_mode"});
  EXPECT_EQ(went, QStringList{"/layoutScreen"});
}

TEST_F(OfflineUnlockTest, FiveWrongPinsLockTheOfflineUnlock)
{
  auto c = make();
  for (int i = 0; i < 4; ++i) {
    type(*c, "1111");
    EXPECT_EQ(c->state().messageKey, "Incorrect PIN code") << i;
  }
  // The fifth wrong try changes the message from wrong PIN to locked, and the right PIN no longer
  // helps after that.
  type(*c, "1111");
  EXPECT_EQ(c->state().messageKey, "pos_pin_offline_locked");
  type(*c, "4321");
  EXPECT_EQ(c->state().messageKey, "pos_pin_offline_locked");
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(OfflineUnlockTest, ExpiredRecordRefuses)
{
  // 13 hours is more than the longest life of a record, 12 hours, so this holds at whatever time
  // of day the test runs. The clock starts after SetUp, which saved the record at the real time.
  vel::FakeClock clock(QDateTime::currentDateTime().addSecs(13 * 3600));
  auto c = make();
  type(*c, "4321");
  // With no usable record the user sees the network error that led to the offline check, not a
  // wrong PIN.
  EXPECT_EQ(c->state().messageKey, "pos_pin_err_network");
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(OfflineUnlockTest, AnotherUserIsRefused)
{
  // The stored record belongs to user 102, so the right PIN of that user does not unlock for 101.
  signIn("101");
  auto c = make();
  type(*c, "4321");
  EXPECT_EQ(c->state().messageKey, "pos_pin_err_network");
  EXPECT_TRUE(went.isEmpty());
}

TEST_F(OfflineUnlockTest, NoUserIdMeansNoOfflineCheck)
{
  // The user id is read from userdata; without it no record can be matched to the user, so the
  // network error stands.
  settled(prefs.removeData("userdata"));
  auto c = make();
  type(*c, "4321");
  EXPECT_EQ(c->state().messageKey, "pos_pin_err_network");
  // The record is neither removed nor charged with a try.
  EXPECT_EQ(prefs.getDataString(vel::OfflinePinVerifier::kPrefKey).has_value(), true);
  const auto rec = Json::parse(prefs.getDataString(vel::OfflinePinVerifier::kPrefKey)->toStdString());
  EXPECT_EQ(rec["attempts"], 0);
}

}  // namespace

}  // namespace pintest
