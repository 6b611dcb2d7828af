// Branch choice, forgot password with its count-down, and the change-password
// page's logic, against the fake back end.
#include <QCoroFuture>

#include "core/time/clock.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/auth/presentation/branch_selection_cubit.h"
#include "features/auth/presentation/change_password_cubit.h"
#include "features/auth/presentation/forgot_password_cubit.h"
#include "signin_fixture.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Checks the cubits behind the branch choice, the password reset and the password change without
// any view. Tests set the cubit's plain input fields, run one of its coroutines to the end, and
// compare the resulting state with the requests the fake back end recorded and the preferences
// left behind. Branch and password-change tests also seed a token in the preferences, because
// those requests are sent for a signed-in user. The reset cubit takes only the HTTP helper and
// reports through its state.
class BranchTest : public signin_test::SignInFixture {
 protected:
  bool select(BranchSelectionCubit& c, const QString& id)
  {
    bool r = false;
    run([&]() -> QCoro::Task<void> { r = co_await c.selectBranch(id); });
    return r;
  }
};

TEST_F(BranchTest, CachedListIsReadOnce)
{
  // Mixes a numeric id, an entry that is no object and a text id. The middle one is skipped, the
  // number 7 becomes the text "7", and missing fields become empty.
  prefs.putString("branches", "[{\"id\":7,\"name_en\":\"Mall\"},\"junk\",{\"id\":\"8\",\"name_ar\":\"ف\",\"address\":\"X\"}]");
  BranchSelectionCubit c{http, prefs};
  ASSERT_EQ(c.state().branches.size(), 2u);
  EXPECT_EQ(c.state().branches[0], (BranchOption{"7", "", "Mall", ""}));
  EXPECT_EQ(c.state().branches[1].address, "X");
  // Filling the list from the cache is not a selection, so the status stays at its start value.
  EXPECT_EQ(c.state().status, BranchSelectionStatus::initial);

  prefs.putString("branches", "{\"id\":1}");
  // The list is read when the cubit is built, so the changed preference needs a new one.
  BranchSelectionCubit other{http, prefs};
  EXPECT_TRUE(other.state().branches.empty());
}

TEST_F(BranchTest, Labels)
{
  // The padding around the Arabic name is cut off in the label, while the option itself keeps the
  // text as given.
  const BranchOption both{"1", " فرع المول ", "Mall", ""};
  EXPECT_EQ(both.label("ar", 1), "فرع المول");
  EXPECT_EQ(both.label("en", 1), "Mall");
  // A name made only of spaces counts as missing, so the other language is used.
  EXPECT_EQ((BranchOption{"1", "  ", "Mall", ""}).label("ar", 1), "Mall");
  EXPECT_EQ((BranchOption{"1", "عربي", "", ""}).label("en", 1), "عربي");
  // With no name in either language, the second argument supplies the number and the first one the
  // language of the word.
  EXPECT_EQ((BranchOption{"1", "", "", ""}).label("en", 3), "Branch 3");
  EXPECT_EQ((BranchOption{"1", "", "", ""}).label("ar", 2), "فرع 2");
}

TEST_F(BranchTest, AcceptedBranchIsStoredBeforeRealtimeAndRefusalLeavesItAlone)
{
  prefs.putString("token", "demo-token-101");
  prefs.putString("branchId", "11");
  std::optional<QString> branchAtConnect;
  int connects = 0;
  BranchSelectionCubit c{http, prefs};
  // Copies the stored branch at the moment of the signal. A listener that connects then must
  // already find the new id, so storing has to come before the signal.
  QObject::connect(&c, &BranchSelectionCubit::branchAccepted, [&] {
    ++connects;
    branchAtConnect = pref("branchId");
  });
  QList<BranchSelectionStatus> seen;
  // Collects the status on every change, so the short loading states are checked as well as the
  // final ones.
  QObject::connect(&c, &CubitBase::stateChanged, [&] { seen << c.state().status; });

  // A refused choice keeps branch 11 in the preferences and sends no signal.
  EXPECT_FALSE(select(c, "99"));  // not one of the user's branches
  EXPECT_EQ(c.state().status, BranchSelectionStatus::failure);
  ASSERT_TRUE(c.state().errorMessage);
  EXPECT_EQ(pref("branchId"), "11");
  EXPECT_EQ(connects, 0);

  EXPECT_TRUE(select(c, "12"));
  // The same cubit can be used again after a failure: the second attempt goes through loading once
  // more.
  EXPECT_EQ(seen, (QList<BranchSelectionStatus>{BranchSelectionStatus::loading, BranchSelectionStatus::failure,
                                                BranchSelectionStatus::loading, BranchSelectionStatus::success}));
  EXPECT_FALSE(c.state().errorMessage);  // dropped on the way to loading
  EXPECT_EQ(pref("branchId"), "12");
  EXPECT_EQ(branchAtConnect, "12");
  const auto req = backend.requestsTo("/api/auth/user/select-branch").last();
  EXPECT_EQ(req.json(), (Json{{"branch_id", "12"}}));
  EXPECT_EQ(req.header("Authorization"), "Bearer demo-token-101");
  EXPECT_EQ(req.header("X-Branch-Id"), "11");  // the branch before the choice
}

TEST_F(BranchTest, TransportFailureIsAFailureState)
{
  prefs.putString("token", "demo-token-101");
  // A connection dropped once is sent again by the network layer; a back end
  // that is gone is a failure.
  backend.stop();
  BranchSelectionCubit c{http, prefs};
  EXPECT_FALSE(select(c, "12"));
  EXPECT_EQ(c.state().status, BranchSelectionStatus::failure);
  // Without an answer nothing may be stored, not even the id that was asked for.
  EXPECT_FALSE(prefs.getKeys().contains("branchId"));
}

class ForgotTest : public signin_test::SignInFixture {};

TEST_F(ForgotTest, AccountFromInput)
{
  ForgotPasswordCubit c{http};
  // The spaces are removed. A number that starts with a plus already has its country, so no
  // separate country code is set.
  c.accountText = "  +20 100 123 4567 ";
  EXPECT_EQ(c.account(), (ResetAccount{std::nullopt, "+201001234567", std::nullopt}));
  // A local number keeps its leading zero and gets the preset country code "+20" beside it.
  c.accountText = "0100 123 4567";
  EXPECT_EQ(c.account(), (ResetAccount{std::nullopt, "01001234567", "+20"}));
  // The prefix 00 counts as international just like a plus, so again no country code is added.
  c.accountText = "00966 5000";
  EXPECT_EQ(c.account().countryCode, std::nullopt);
  c.accountText = " a@b.co ";
  EXPECT_EQ(c.account(), (ResetAccount{"a@b.co", std::nullopt, std::nullopt}));

  // The result is a message key or text, or nothing if the input is accepted. Seven digits are too
  // few, "1234-5678" passes with eight once the dash is ignored, and eight Arabic-Indic digits are
  // refused.
  const std::vector<std::pair<QString, std::optional<QString>>> checks = {
      {"  ", "auth.reset.accountRequired"}, {"a@b", "email is invalid"},   {"a@b.co", std::nullopt},
      {"1234567", "auth.reset.phoneInvalid"}, {"1234-5678", std::nullopt}, {"١٢٣٤٥٦٧٨", "auth.reset.phoneInvalid"},
  };
  for (const auto& [text, expected] : checks) {
    c.accountText = text;
    EXPECT_EQ(c.validateAccount(), expected) << text.toStdString();
  }
}

TEST_F(ForgotTest, ChannelFollowsTheAccount)
{
  ForgotPasswordCubit c{http};
  c.setChannel(ResetChannel::sms);
  c.accountText = "x@y.z";
  // The text is a plain field that reports no change by itself, so this has to be called after
  // each assignment for the channel to follow.
  c.onAccountChanged();
  EXPECT_EQ(c.channel(), ResetChannel::email);
  c.accountText = "0100";
  c.onAccountChanged();
  // A phone account starts with WhatsApp. The SMS choice made earlier was lost on the change to
  // e-mail and does not come back.
  EXPECT_EQ(c.channel(), ResetChannel::whatsapp);
}

TEST_F(ForgotTest, RequestBodiesAndDefaultCountdown)
{
  // Stands in for real time, so a minute of count-down passes at once. It is declared before the
  // cubit and so outlives it.
  FakeClock clock;
  ForgotPasswordCubit c{http};
  c.accountText = " owner@demo.test ";
  c.onAccountChanged();
  run([&]() { return c.requestCode(); });
  EXPECT_EQ(c.state().kind, ForgotPasswordState::Kind::codeSent);
  EXPECT_EQ(backend.requestsTo("/api/auth/user/forgot-password").last().json(),
            (Json{{"email", "owner@demo.test"}, {"app", "pos"}}));

  c.accountText = "0100 123 4567";
  c.onAccountChanged();
  c.setChannel(ResetChannel::sms);
  // This answer names no waiting time, so the preset 60 seconds apply.
  backend.enqueue("POST", "/api/auth/user/forgot-password", vtest::FakeResponse::json(200, {{"ok", true}}));
  run([&]() { return c.requestCode(); });
  EXPECT_EQ(backend.requestsTo("/api/auth/user/forgot-password").last().json(),
            (Json{{"phone", "01001234567"}, {"country_code", "+20"}, {"channel", "sms"}, {"app", "pos"}}));
  EXPECT_EQ(c.secondsLeft(), 60);
  run([&]() { return c.resendCode(); });  // refused while counting
  // Still two requests, the e-mail one and the phone one: the resend was stopped locally.
  EXPECT_EQ(backend.requestsTo("/api/auth/user/forgot-password").size(), 2);
  int ticks = 0;
  // Adds one for each state change that is a tick and nothing for the others.
  QObject::connect(&c, &CubitBase::stateChanged, [&] { ticks += c.state().kind == ForgotPasswordState::Kind::tick; });
  clock.advance(59'000);
  EXPECT_EQ(c.secondsLeft(), 1);
  clock.advance(1'000);
  EXPECT_EQ(c.secondsLeft(), 0);
  // One tick per second, from 59 down to and including 0, makes 60.
  EXPECT_EQ(ticks, 60);
  clock.advance(5'000);
  EXPECT_EQ(ticks, 60);  // stopped at 0
}

TEST_F(ForgotTest, RefusalsAndRetryAfter)
{
  FakeClock clock;
  struct Case {
    int status;
    Json body;
    const char* key;
    int countdown;
  };
  // The waiting time is used only if it is a number: 45 counts down from 45, the text "45" gives
  // 0, and 1e300 is cut to 86400 seconds, one day. A "locked" code asks the user to wait even with
  // status 400, and a 422 without a code is told apart by whether it has a message.
  const std::vector<Case> cases = {
      {429, Json::object(), "auth.reset.errorWait", 0},
      {429, {{"retry_after", 45}}, "auth.reset.errorWait", 45},
      {400, {{"code", "locked"}}, "auth.reset.errorWait", 0},
      {422, {{"code", "code_expired"}}, "auth.reset.errorCodeExpired", 0},
      {422, {{"code", "invalid_code"}, {"attempts_left", 2}}, "auth.reset.errorCode", 0},
      {422, {{"message", "needs an uppercase letter"}}, "auth.reset.errorPolicy", 0},
      {422, Json::object(), "auth.reset.errorCheck", 0},
      {500, Json::object(), "auth.reset.errorGeneric", 0},
      {429, {{"retry_after", 1e300}}, "auth.reset.errorWait", 86400},
      {429, {{"retry_after", "45"}}, "auth.reset.errorWait", 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.body.dump());
    // A new cubit for each row, so a count-down from one row cannot leak into the next.
    ForgotPasswordCubit c{http};
    c.accountText = "a@b.co";
    backend.enqueue("POST", "/api/auth/user/forgot-password", vtest::FakeResponse::json(k.status, k.body));
    run([&]() { return c.requestCode(); });
    EXPECT_EQ(c.state().kind, ForgotPasswordState::Kind::error);
    EXPECT_EQ(c.state().message, k.key);
    EXPECT_EQ(c.secondsLeft(), k.countdown);
  }
  backend.stop();
  ForgotPasswordCubit c{http};
  c.accountText = "a@b.co";
  run([&]() { return c.requestCode(); });
  // No answer at all has its own message, different from the generic one for a status 500.
  EXPECT_EQ(c.state().message, "auth.reset.errorNetwork");
}

TEST_F(ForgotTest, ResetReturnsTheEmailAndKeepsAttempts)
{
  ForgotPasswordCubit c{http};
  c.accountText = "owner@demo.test";
  c.code = " 654321 ";
  c.password = c.confirmation = "NewPass#2026";
  // The local check passes with the spaces around the code, so the error that follows can only
  // come from the back end. The request then carries the trimmed "654321".
  EXPECT_EQ(c.validateCodeStep(), std::nullopt);
  run([&]() { return c.resetPassword(); });
  EXPECT_EQ(c.state().kind, ForgotPasswordState::Kind::error);
  EXPECT_EQ(c.state().message, "auth.reset.errorCode");
  // The remaining attempts are kept in the state for the view. A wrong code starts no waiting
  // time.
  EXPECT_EQ(c.state().attemptsLeft, 4);
  EXPECT_EQ(c.secondsLeft(), 0);
  EXPECT_EQ(backend.requestsTo("/api/auth/user/reset-password").last().json(),
            (Json{{"email", "owner@demo.test"}, {"token", "654321"}, {"password", "NewPass#2026"},
                  {"password_confirmation", "NewPass#2026"}, {"app", "pos"}}));
  // Only the code is replaced. The account and the passwords stay in the cubit, so the user does
  // not have to type them again.
  c.code = "123456";
  run([&]() { return c.resetPassword(); });
  EXPECT_EQ(c.state().kind, ForgotPasswordState::Kind::resetDone);
  EXPECT_EQ(c.state().email, "owner@demo.test");

  c.accountText = "01001234567";  // a phone account whose answer carries no e-mail
  run([&]() { return c.resetPassword(); });
  EXPECT_EQ(c.state().kind, ForgotPasswordState::Kind::resetDone);
  EXPECT_EQ(c.state().email, std::nullopt);
}

TEST_F(ForgotTest, CodeStepChecksAndRules)
{
  ForgotPasswordCubit c{http};
  // The passwords are valid here, so the error can only be about the five-digit code.
  c.code = "12345";
  c.password = c.confirmation = "NewPass#2026";
  EXPECT_EQ(c.validateCodeStep(), "auth.reset.codeRequired");
  c.code = "123456";
  // Both passwords are equal, which leaves the password rules as the only thing that can fail.
  c.password = c.confirmation = "abcdefghij";
  EXPECT_EQ(c.validateCodeStep(), "auth.reset.errorPolicy");
  c.password = "NewPass#2026";
  // Valid but different in the last digit, so the check gets past the rules and stops at the
  // comparison.
  c.confirmation = "NewPass#2027";
  EXPECT_EQ(c.validateCodeStep(), "Passwords do not match");
  // Reports each rule separately for the view. Ten lowercase letters meet the first and third
  // rules but not the second, so the password as a whole is refused.
  const auto checks = ForgotPasswordCubit::passwordChecks("abcdefghij");
  ASSERT_EQ(checks.size(), 5u);
  EXPECT_TRUE(checks[0].met);
  EXPECT_FALSE(checks[1].met);
  EXPECT_TRUE(checks[2].met);
  EXPECT_TRUE(ForgotPasswordCubit::passwordOk("Aa1#567890"));
}

class ChangePasswordTest : public signin_test::SignInFixture {};

TEST_F(ChangePasswordTest, LocalCheckSetsAllErrorsAndSendsNothing)
{
  ChangePasswordCubit c(http, prefs, false, std::nullopt);
  // The current password is left empty, so all three fields are wrong at once. One submit has to
  // report all of them instead of stopping at the first.
  c.newPassword = "short";
  c.confirmation = "other";
  run([&]() { return c.submit(); });
  EXPECT_EQ(c.state().currentError, "password is required");
  EXPECT_EQ(c.state().newError, "auth_pw_policy");
  EXPECT_EQ(c.state().confirmError, "auth_pw_mismatch");
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/password/change").isEmpty());
}

TEST_F(ChangePasswordTest, NormalModeStoresTheNewTokenAndMapsErrors)
{
  ChangePasswordCubit c(http, prefs, false, std::nullopt);
  c.currentPassword = "demo-owner-pass";
  c.newPassword = c.confirmation = "NewPass#2026";
  run([&]() { return c.submit(); });
  // Valid input is not enough: with no token stored, the submit ends before any request is sent.
  EXPECT_EQ(c.state().generalError, "auth_err_session_expired");  // no token
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/password/change").isEmpty());

  prefs.putString("token", "demo-token-101");
  c.currentPassword = "wrong";
  run([&]() { return c.submit(); });
  // A wrong current password is shown at its own field. The busy flag has to be released, or the
  // next submit on this cubit could not be tried.
  EXPECT_TRUE(c.state().currentError);
  EXPECT_FALSE(c.state().busy);

  c.currentPassword = "demo-owner-pass";
  run([&]() { return c.submit(); });
  EXPECT_EQ(c.state().outcome, ChangePasswordState::Outcome::closedAfterSuccess);
  EXPECT_EQ(pref("token"), "demo-token-101");
  // The attempt with the wrong password was sent too, so the last request is the one to compare.
  const auto req = backend.requestsTo("/api/auth/user/password/change").last();
  EXPECT_EQ(req.header("Authorization"), "Bearer demo-token-101");
  EXPECT_EQ(req.json(), (Json{{"current_password", "demo-owner-pass"}, {"new_password", "NewPass#2026"},
                              {"new_password_confirmation", "NewPass#2026"}}));
}

TEST_F(ChangePasswordTest, ForcedModeSignsInWithTheNewPassword)
{
  backend.seed()["users"][0]["must_change_password"] = true;
  // Forced mode has its own token under a separate key, because the user is not signed in yet.
  prefs.putString("pending_password_change_token", "pending-demo-token-101");
  ChangePasswordCubit c(http, prefs, true, ForcedPasswordChangeArgs{"owner@demo.test", "demo-owner-pass"});
  EXPECT_EQ(c.currentPassword, "demo-owner-pass");
  c.newPassword = c.confirmation = "NewPass#2026";
  run([&]() { return c.submit(); });
  // The change is followed by a sign-in, so the final outcome is waited for.
  ASSERT_TRUE(vtest::waitUntil([&] { return c.state().outcome == ChangePasswordState::Outcome::signedIn; }));
  EXPECT_FALSE(prefs.getKeys().contains("pending_password_change_token"));
  EXPECT_EQ(pref("token"), "demo-token-101");
  // The sign-in has to use the new password, since the one from the arguments has just been
  // replaced.
  EXPECT_EQ(backend.requestsTo("/api/auth/user/login").last().json()["password"], "NewPass#2026");
}

TEST_F(ChangePasswordTest, ForcedWithoutEmailGoesToLoginAndBackToLoginClears)
{
  prefs.putString("pending_password_change_token", "pending-demo-token-101");
  // Without an e-mail the cubit cannot sign in on its own after the change, so the user is sent to
  // the login page.
  ChangePasswordCubit c(http, prefs, true, ForcedPasswordChangeArgs{"", "demo-owner-pass"});
  c.newPassword = c.confirmation = "NewPass#2026";
  run([&]() { return c.submit(); });
  EXPECT_EQ(c.state().outcome, ChangePasswordState::Outcome::toLogin);

  prefs.putString("pending_password_change_token", "x");
  ChangePasswordCubit d(http, prefs, true, std::nullopt);
  // Leaving without a submit also removes the pending token, so an abandoned change leaves nothing
  // behind in the preferences.
  run([&]() { return d.backToLogin(); });
  EXPECT_EQ(d.state().outcome, ChangePasswordState::Outcome::toLogin);
  EXPECT_FALSE(prefs.getKeys().contains("pending_password_change_token"));
}

}  // namespace

}  // namespace vel
