// POS PIN refusals into PosPinError.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "test_support.h"
#include "core/network/http_types.h"
#include "features/auth/data/errors/pos_pin_error.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// One row of the PIN table. The three defaulted fields are compared as well, so leaving them out
// asserts that the mapper set no arguments, attempts or wait.
struct PinCase {
  const char* name;
  int status;
  Json body;
  PosPinErrorKind kind;
  const char* key;
  TrArgs args = {};
  std::optional<int> attemptsLeft = std::nullopt;
  std::optional<int> retryAfter = std::nullopt;
};

TEST(PosPinErrorTest, RepliesFollowTheTable)
{
  // Numbers count only when they are JSON numbers: 2.0 is read as 2 and 59.9 is cut to 59, while
  // "2" and "60" as text are ignored. A cool-down with text seconds then takes the 15 from its
  // message. A 401 with a PIN code is a wrong PIN, any other 401 in the table ends the session,
  // even when the body is not an object. Each 429 row is a lock; only the wording changes with the
  // numbers found.
  const std::vector<PinCase> cases = {
      {"attempts left as a decimal", 401, Json{{"code", "invalid_pos_pin"}, {"attempts_left", 2.0}},
       PosPinErrorKind::invalidPin, "auth.pinWrongLeft", {{"n", "2"}}, 2},
      {"attempts left as text does not count", 401, Json{{"code", "invalid_pin"}, {"attempts_left", "2"}},
       PosPinErrorKind::invalidPin, "pos_pin_err_invalid"},
      {"locked pin code without a number", 401, Json{{"code", "pos_pin_locked"}}, PosPinErrorKind::invalidPin,
       "pos_pin_err_invalid"},
      {"any other 401", 401, Json{{"code", "token_expired"}, {"reason", "x"}}, PosPinErrorKind::sessionExpired,
       "pos_pin_err_unknown"},
      {"device refusal", 403, Json{{"code", "device_revoked"}}, PosPinErrorKind::sessionExpired, "pos_pin_err_unknown"},
      {"other 403", 403, Json{{"code", "nope"}}, PosPinErrorKind::unknown, "pos_pin_err_unknown"},
      {"not set", 404, Json{{"code", "pos_pin_not_set"}}, PosPinErrorKind::notSet, "pos_pin_err_not_set"},
      {"other 404", 404, Json(), PosPinErrorKind::unknown, "pos_pin_err_unknown"},
      {"wrong current", 422, Json{{"code", "invalid_current_pin"}}, PosPinErrorKind::wrongCurrent,
       "pos_pin_err_wrong_current"},
      {"bad format", 422, Json{{"code", "x"}}, PosPinErrorKind::invalidFormat, "pos_pin_err_invalid_format"},
      {"account locked", 423, Json{{"code", "pos_pin_account_locked"}}, PosPinErrorKind::accountLocked,
       "auth.pinAccountLocked"},
      {"other 423", 423, Json{{"code", "locked"}}, PosPinErrorKind::unknown, "pos_pin_err_unknown"},
      {"cool-down", 429, Json{{"code", "pos_pin_cooldown"}, {"retry_after", 59.9}}, PosPinErrorKind::locked,
       "auth.pinCooldown", {}, std::nullopt, 59},
      {"cool-down with text seconds falls to the minutes form", 429,
       Json{{"code", "pos_pin_cooldown"}, {"retry_after", "60"}, {"message", "Try again in 15 minutes"}},
       PosPinErrorKind::locked, "pos_pin_err_locked_minutes", {{"minutes", "15"}}},
      {"429 without digits", 429, Json{{"message", "later"}}, PosPinErrorKind::locked, "pos_pin_err_locked"},
      {"500", 500, Json("<html>"), PosPinErrorKind::server, "pos_pin_err_server"},
      {"body not an object", 401, Json::array({1}), PosPinErrorKind::sessionExpired, "pos_pin_err_unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PosPinError e = PosPinErrorMapper::fromResponse(c.status, c.body);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.messageKey, QString::fromLatin1(c.key));
    EXPECT_EQ(e.args, c.args);
    EXPECT_EQ(e.attemptsLeft, c.attemptsLeft);
    EXPECT_EQ(e.retryAfter, c.retryAfter);
    EXPECT_EQ(e.status, c.status);
  }
  // The code and reason of an ended session are kept as they came, next to the general message
  // key.
  const PosPinError expired = PosPinErrorMapper::fromResponse(401, Json{{"code", "token_expired"}, {"reason", "idle"}});
  EXPECT_EQ(expired.code, QStringLiteral("token_expired"));
  EXPECT_EQ(expired.reason, QStringLiteral("idle"));
}

TEST(PosPinErrorTest, TransportFailures)
{
  vtest::MemoryPrefs prefs;
  // The preferences must be ready before the language is set at the end of the test.
  prefs.initInMemory();
  struct Case {
    TransportErrorKind kind;
    PosPinErrorKind expected;
    const char* key;
  };
  for (const Case& c : {Case{TransportErrorKind::sendTimeout, PosPinErrorKind::timeout, "pos_pin_err_timeout"},
                        Case{TransportErrorKind::connectionError, PosPinErrorKind::network, "pos_pin_err_network"},
                        Case{TransportErrorKind::unknown, PosPinErrorKind::network, "pos_pin_err_network"},
                        Case{TransportErrorKind::cancel, PosPinErrorKind::unknown, "pos_pin_err_unknown"},
                        // Never "offline": the PIN screen must not fall back to the offline check.
                        Case{TransportErrorKind::badCertificate, PosPinErrorKind::badCertificate,
                             "pos_pin_err_bad_certificate"}}) {
    // No response is attached, so the kind alone decides the result.
    TransportError e;
    e.kind = c.kind;
    const PosPinError p = PosPinErrorMapper::fromException(e);
    EXPECT_EQ(p.kind, c.expected) << c.key;
    EXPECT_EQ(p.messageKey, QString::fromLatin1(c.key));
  }
  // Once a reply is attached, its status and body decide: the 404 with its code gives the same
  // kind as in the table above.
  TransportError reply;
  reply.kind = TransportErrorKind::badResponse;
  // The response is optional and has to be filled with an empty one before its fields can be set.
  reply.response = HttpResponse{};
  reply.response->status = 404;
  reply.response->data = Json{{"code", "pos_pin_not_set"}};
  EXPECT_EQ(PosPinErrorMapper::fromException(reply).kind, PosPinErrorKind::notSet);

  vtest::setLanguage(prefs, "en");
  // The body has no code at all; the number of attempts left is enough to read the 401 as a wrong
  // PIN, and it appears in the sentence.
  EXPECT_EQ(PosPinErrorMapper::fromResponse(401, Json{{"attempts_left", 3}}).text(),
            QStringLiteral("Wrong PIN — 3 tries left before a short pause."));
}

}  // namespace

}  // namespace vel
