// Sign-in and password-change refusals into AuthError, and the retry-after
// reader.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "test_support.h"
#include "core/network/http_types.h"
#include "core/time/clock.h"
#include "features/auth/data/errors/auth_error.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Gives each test empty in-memory preferences and a fixed time, so that neither a stored language
// nor the real clock can change a result.
class AuthErrorTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override { prefs.initInMemory(); }
  // Clock::now() reads this time during a test, which makes the minutes and seconds worked out
  // below exact numbers.
  FakeClock clock{QDateTime(QDate(2026, 2, 1), QTime(12, 0), Qt::UTC)};
};

// Builds the error a failed request would raise. Only a given status creates a response; without
// one the body and headers are ignored and the error stands for a request that got no reply, which
// the mappers treat differently.
TransportError transport(TransportErrorKind kind, std::optional<int> status = std::nullopt, Json body = {},
                         HttpHeaders headers = {})
{
  TransportError e;
  e.kind = kind;
  if (status) {
    HttpResponse r;
    r.status = *status;
    r.data = std::move(body);
    r.headers = std::move(headers);
    e.response = r;
  }
  return e;
}

// One row of the sign-in table. The args and serverMessage defaults are compared too, so a row
// that leaves them out asserts that the mapper produced none.
struct LoginCase {
  const char* name;
  int status;
  Json body;
  AuthErrorKind kind;
  const char* key;
  TrArgs args = {};
  std::optional<QString> serverMessage = std::nullopt;
};

TEST_F(AuthErrorTest, SignInRepliesFollowTheTable)
{
  // The lock time becomes minutes rounded up and never below 1: 30 s gives 1, 61 s gives 2, and a
  // time 300 s in the past still gives 1.
  const QString in30s = Clock::now().addSecs(30).toString(Qt::ISODate);
  const QString in61s = Clock::now().addSecs(61).toString(Qt::ISODate);
  const QString past = Clock::now().addSecs(-300).toString(Qt::ISODate);
  // The 403 rows depend on several fields together. A password change needs a non-empty
  // access_token; with an empty one the message key stays but the kind drops to forbidden. The
  // "error" field serves as a code only when it looks like one: "device_pending" does, "Device
  // Pending" is kept as the server's message. A 423 is a lock when it has a locked_until or the
  // account_locked code, and a device conflict when it has neither. No language is set here, and
  // message_ar is taken over message_en.
  const std::vector<LoginCase> cases = {
      {"401", 401, Json{{"code", "whatever"}}, AuthErrorKind::invalidCredentials, "auth_err_invalid_credentials"},
      {"must change with token", 403, Json{{"code", "password_must_change"}, {"access_token", "pt"}},
       AuthErrorKind::passwordMustChange, "auth_err_password_change_required"},
      {"must change, empty token", 403, Json{{"code", "password_must_change"}, {"access_token", ""}},
       AuthErrorKind::forbidden, "auth_err_password_change_required"},
      {"pending via error code", 403, Json{{"error", "device_pending"}}, AuthErrorKind::deviceNotAuthorized,
       "auth_err_device_pending_approval"},
      {"an error sentence is a message, not a code", 403, Json{{"error", "Device Pending"}}, AuthErrorKind::forbidden,
       "auth_err_forbidden", {}, QStringLiteral("Device Pending")},
      {"not trusted, denied", 403, Json{{"code", "device_not_trusted"}, {"device_status", "denied"}, {"message", "m"}},
       AuthErrorKind::deviceNotAuthorized, "auth_err_device_denied", {}, QStringLiteral("m")},
      {"not trusted", 403, Json{{"code", "device_not_trusted"}, {"message", "m"}}, AuthErrorKind::deviceNotAuthorized,
       "auth_err_device_not_authorized", {}, QStringLiteral("m")},
      {"not authorized, denied", 403, Json{{"code", "device_not_authorized"}, {"device_status", "denied"}},
       AuthErrorKind::deviceNotAuthorized, "auth_err_device_denied"},
      {"not authorized, approval", 403, Json{{"code", "device_not_authorized"}, {"reason", "approval"}},
       AuthErrorKind::deviceNotAuthorized, "auth_err_device_pending_approval"},
      {"not authorized, pending", 403, Json{{"code", "device_not_authorized"}, {"device_status", "pending"}},
       AuthErrorKind::deviceNotAuthorized, "auth_err_device_pending_approval"},
      {"not authorized", 403, Json{{"code", "device_not_authorized"}, {"message", "ask"}},
       AuthErrorKind::deviceNotAuthorized, "auth_err_device_not_authorized", {}, QStringLiteral("ask")},
      {"wrong app", 403, Json{{"code", "app_not_authorized"}}, AuthErrorKind::wrongApp, "auth_err_wrong_app"},
      {"account pending", 403, Json{{"code", "account_pending_approval"}}, AuthErrorKind::forbidden,
       "auth_err_account_pending_approval"},
      {"404", 404, Json(), AuthErrorKind::accountNotFound, "auth_err_account_not_found"},
      {"422", 422, Json{{"message", "x"}}, AuthErrorKind::validation, "auth_err_invalid_input"},
      {"locked 30 s", 423, Json{{"locked_until", in30s.toStdString()}}, AuthErrorKind::accountLocked,
       "auth_err_account_locked_minutes", {{"minutes", "1"}}},
      {"locked 61 s", 423, Json{{"code", "account_locked"}, {"locked_until", in61s.toStdString()}},
       AuthErrorKind::accountLocked, "auth_err_account_locked_minutes", {{"minutes", "2"}}},
      {"locked in the past", 423, Json{{"locked_until", past.toStdString()}}, AuthErrorKind::accountLocked,
       "auth_err_account_locked_minutes", {{"minutes", "1"}}},
      {"locked, unreadable time", 423, Json{{"code", "account_locked"}, {"locked_until", "soon"}},
       AuthErrorKind::accountLocked, "auth_err_account_locked"},
      {"device conflict", 423, Json{{"message_en", "Bound elsewhere"}, {"message_ar", "مربوط"}},
       AuthErrorKind::deviceConflict, "auth_err_device_conflict", {}, QStringLiteral("مربوط")},
      {"409", 409, Json(), AuthErrorKind::unknown, "auth_err_unknown"},
      {"500", 500, Json("<html>"), AuthErrorKind::server, "auth_err_server"},
      {"wrong types count as absent", 403, Json{{"code", 5}, {"message", Json::array()}}, AuthErrorKind::forbidden,
       "auth_err_forbidden"},
  };
  for (const auto& c : cases) {
    // Names the row in a failure, since all rows share the same assertions.
    SCOPED_TRACE(c.name);
    // No retry-after value is passed, so the table stays clear of 429, which has its own test.
    const AuthError e = AuthErrorMapper::fromLoginResponse(c.status, c.body, std::nullopt);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.messageKey, QString::fromLatin1(c.key));
    EXPECT_EQ(e.args, c.args);
    EXPECT_EQ(e.serverMessage, c.serverMessage);
    EXPECT_EQ(e.status, c.status);
  }
  // The token of a forced password change is checked apart, because the table has no column for
  // it. It must come through unchanged.
  EXPECT_EQ(AuthErrorMapper::fromLoginResponse(403, Json{{"code", "password_must_change"}, {"access_token", "pt"}},
                                               std::nullopt)
                .pendingToken,
            QStringLiteral("pt"));
}

TEST_F(AuthErrorTest, TooManyRequestsReadsTheRetryAfterHeader)
{
  // The header sits in the response inside the transport error, so this also shows that the
  // exception path digs it out and passes it on.
  const TransportError e = transport(TransportErrorKind::badResponse, 429, Json::object(),
                                     HttpHeaders{{"Retry-After", "42"}});
  const AuthError a = AuthErrorMapper::fromLoginException(e);
  EXPECT_EQ(a.kind, AuthErrorKind::tooManyRequests);
  EXPECT_EQ(a.messageKey, QStringLiteral("auth_err_too_many_requests_seconds"));
  EXPECT_EQ(a.args.value("seconds"), QStringLiteral("42"));
  // An unreadable value keeps the kind of refusal but falls back to the key that names no number
  // of seconds.
  EXPECT_EQ(AuthErrorMapper::fromLoginResponse(429, Json(), QStringLiteral("later")).messageKey,
            QStringLiteral("auth_err_too_many_requests"));
}

TEST_F(AuthErrorTest, ParseRetryAfter)
{
  // Dates are measured against the time passed in, so every expected value below is a distance
  // from this one moment.
  const QDateTime now = Clock::now();
  // No header and a blank header both give no value, which is different from a wait of zero.
  EXPECT_FALSE(AuthErrorMapper::parseRetryAfter(std::nullopt, now));
  EXPECT_FALSE(AuthErrorMapper::parseRetryAfter(QStringLiteral("  "), now));
  // Zero and negative waits are raised to 1, so a caller that gets a number always has at least
  // one second to count down.
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral("0"), now), 1);
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral("-5"), now), 1);
  // Spaces around the number are dropped before it is read.
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral(" 120 "), now), 120);
  EXPECT_FALSE(AuthErrorMapper::parseRetryAfter(QStringLiteral("soon"), now));
  // Only whole seconds are read; a fraction is refused, not rounded.
  EXPECT_FALSE(AuthErrorMapper::parseRetryAfter(QStringLiteral("1.5"), now));
  // The clock reads 2026-02-01 12:00:00 UTC, a Sunday.
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral("Sun, 01 Feb 2026 12:01:30 GMT"), now), 90);
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral("Sunday, 01-Feb-26 12:00:10 GMT"), now), 10);
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral("Sun Feb  1 12:00:05 2026"), now), 5);
  // A date one hour in the past would be -3600 seconds and is raised to 1, like a negative number.
  EXPECT_EQ(AuthErrorMapper::parseRetryAfter(QStringLiteral("Sun, 01 Feb 2026 11:00:00 GMT"), now), 1);
  // 31 February does not exist, so the date is refused instead of rolling over into March.
  EXPECT_FALSE(AuthErrorMapper::parseRetryAfter(QStringLiteral("Sun, 31 Feb 2026 11:00:00 GMT"), now));
}

TEST_F(AuthErrorTest, TransportFailures)
{
  struct Case {
    TransportError error;
    AuthErrorKind kind;
    const char* key;
  };
  // The same kind as the plain unknown row, but with a 200 reply attached. A reply proves that the
  // network worked, so this must come out as unknown and not as a network failure.
  TransportError undecodable = transport(TransportErrorKind::unknown, 200, Json());
  // Without a reply, unknown and badResponse both count as network trouble. A cancelled request
  // and a bad certificate stay apart from that, as neither says the connection was down.
  const std::vector<Case> cases = {
      {transport(TransportErrorKind::connectionTimeout), AuthErrorKind::timeout, "auth_err_timeout"},
      {transport(TransportErrorKind::receiveTimeout), AuthErrorKind::timeout, "auth_err_timeout"},
      {transport(TransportErrorKind::connectionError), AuthErrorKind::network, "auth_err_network"},
      {transport(TransportErrorKind::unknown), AuthErrorKind::network, "auth_err_network"},
      {transport(TransportErrorKind::badResponse), AuthErrorKind::network, "auth_err_network"},
      {transport(TransportErrorKind::cancel), AuthErrorKind::unknown, "auth_err_unknown"},
      {transport(TransportErrorKind::badCertificate), AuthErrorKind::badCertificate, "auth_err_bad_certificate"},
      {undecodable, AuthErrorKind::unknown, "auth_err_unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    const AuthError a = AuthErrorMapper::fromLoginException(c.error);
    EXPECT_EQ(a.kind, c.kind);
    EXPECT_EQ(a.messageKey, QString::fromLatin1(c.key));
    // The password-change mapper must agree with the sign-in mapper on the kind for failures of
    // the transport; its message keys are not compared here.
    EXPECT_EQ(AuthErrorMapper::fromChangePasswordException(c.error).kind, c.kind);
  }
}

TEST_F(AuthErrorTest, PasswordChangeReplies)
{
  struct Case {
    int status;
    Json body;
    AuthErrorKind kind;
    const char* key;
  };
  // The 422 rows differ only in their text, and the letter case of that text varies on purpose.
  // The complaint may sit in "message" or under "errors", where a field holds either a list or a
  // single string. A mismatch in the confirmation is told apart from other complaints about
  // new_password, and a text that fits nothing is plain validation. A 401 means an expired session
  // here, while at sign-in it means wrong credentials.
  const std::vector<Case> cases = {
      {422, Json{{"message", "The Current Password is wrong"}}, AuthErrorKind::currentPasswordIncorrect,
       "auth_pw_current_incorrect"},
      {422, Json{{"errors", Json{{"new_password", Json::array({"The new password confirmation does not match."})}}}},
       AuthErrorKind::passwordMismatch, "auth_pw_mismatch"},
      {422, Json{{"errors", Json{{"new_password", "Too short"}}}}, AuthErrorKind::passwordPolicy, "auth_pw_policy"},
      {422, Json{{"message", "Must contain an Uppercase letter"}}, AuthErrorKind::passwordPolicy, "auth_pw_policy"},
      {422, Json{{"message", "Nope"}}, AuthErrorKind::validation, "auth_err_invalid_input"},
      {401, Json(), AuthErrorKind::sessionExpired, "auth_err_session_expired"},
      {429, Json(), AuthErrorKind::tooManyRequests, "auth_err_too_many_requests"},
      {502, Json(), AuthErrorKind::server, "auth_err_server"},
      {409, Json{{"message", "odd"}}, AuthErrorKind::unknown, "auth_err_unknown"},
  };
  for (const auto& c : cases) {
    // The rows have no names, so the body labels them; rows with an empty body all show up as
    // "null".
    SCOPED_TRACE(c.body.dump());
    const AuthError e = AuthErrorMapper::fromChangePasswordResponse(c.status, c.body, std::nullopt);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.messageKey, QString::fromLatin1(c.key));
  }
}

TEST_F(AuthErrorTest, LocalizedShowsTheServerMessageOnlyForSomeKinds)
{
  // The language is set before the first error is mapped, so both the mapping and the text work in
  // English.
  vtest::setLanguage(prefs, "en");
  AuthError conflict = AuthErrorMapper::fromLoginResponse(423, Json{{"message_en", "Bound elsewhere"}}, std::nullopt);
  EXPECT_EQ(AuthErrorText::localized(conflict), QStringLiteral("Bound elsewhere"));

  // The reply carries a message, yet the app's own sentence is expected: for this kind the server
  // text is ignored.
  AuthError wrongApp = AuthErrorMapper::fromLoginResponse(403, Json{{"code", "app_not_authorized"}, {"message", "srv"}},
                                                          std::nullopt);
  EXPECT_EQ(AuthErrorText::localized(wrongApp),
            QStringLiteral("This account is not authorized to sign into the cashier app. Contact your store owner."));

  // The same "srv" text is shown here, because a refused device is one of the kinds where the
  // server's words win.
  AuthError notAuthorized =
      AuthErrorMapper::fromLoginResponse(403, Json{{"code", "device_not_authorized"}, {"message", "srv"}}, std::nullopt);
  EXPECT_EQ(AuthErrorText::localized(notAuthorized), QStringLiteral("srv"));

  // 600 s are exactly 10 minutes, so rounding up adds nothing.
  AuthError locked = AuthErrorMapper::fromLoginResponse(
      423, Json{{"locked_until", Clock::now().addSecs(600).toString(Qt::ISODate).toStdString()}}, std::nullopt);
  EXPECT_EQ(AuthErrorText::localized(locked),
            QStringLiteral("This account is locked after too many failed attempts. Try again in 10 minute(s)."));
  // The same error object is shown again after the switch. It holds a key and arguments, not
  // finished text, so the new language takes effect without mapping the reply again.
  vtest::setLanguage(prefs, "ar");
  EXPECT_EQ(AuthErrorText::localized(locked),
            QStringLiteral("تم قفل الحساب بسبب محاولات فاشلة كثيرة. حاول مرة أخرى بعد 10 دقيقة."));

  // A message of spaces counts as none, so the app's own text appears, in Arabic because the
  // language was switched above.
  AuthError blank = AuthErrorMapper::fromLoginResponse(403, Json{{"message", "   "}}, std::nullopt);
  EXPECT_EQ(AuthErrorText::localized(blank),
            QStringLiteral("هذا الحساب غير مسموح له بتسجيل الدخول هنا. يرجى التواصل مع المدير."));
  EXPECT_EQ(authErrorKindName(AuthErrorKind::invalidCredentials), QStringLiteral("invalidCredentials"));
}

}  // namespace

}  // namespace vel
