// From a failed request to the failure a screen shows: the fixed texts, the
// server's own message in the user's language, and the small recognisers.
#include <gtest/gtest.h>

#include "core/errors/error_texts.h"
#include "memory_prefs.h"
#include "test_support.h"
#include "core/errors/failures.h"
#include "core/errors/server_message_locale.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_types.h"
#include "features/pharmacy/data/batch_expiry.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Gives each test its own in-memory preferences, which hold the user's language, and a wording
// book with a single entry for expired batches. The book has an effect only where a test passes it
// on, as the status table does.
class FailuresTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    prefs.initInMemory();
    wordings.add(std::make_shared<BatchExpiryWording>());
  }
  // Must be called before the text is made, because a message is worded in the language stored at
  // that moment.
  void lang(const char* l) { vtest::setLanguage(prefs, l); }
  // The pharmacy's refusal is worded by its feature, as in the till's book.
  RefusalWordings wordings;
};

// Builds an error without a response, so a badResponse made here has no status or body to read and
// ends as a plain unexpected error.
TransportError transport(TransportErrorKind kind, TransportErrorCause cause = TransportErrorCause::none)
{
  TransportError e;
  e.kind = kind;
  e.cause = cause;
  return e;
}

TEST_F(FailuresTest, TransportErrorsHaveTheirFixedTexts)
{
  struct Case {
    TransportError error;
    const char* message;
    FailureKind kind;
  };
  // The kind alone decides, except for unknown, where the cause does: a broken socket counts as a
  // timeout, a failed TLS handshake as no connection. The trailing spaces belong to the fixed
  // texts and are compared too.
  const std::vector<Case> cases = {
      {transport(TransportErrorKind::connectionTimeout), "Connection TimeOut", FailureKind::timeout},
      {transport(TransportErrorKind::sendTimeout), "send Timeout", FailureKind::timeout},
      {transport(TransportErrorKind::receiveTimeout), "receive Timeout", FailureKind::timeout},
      {transport(TransportErrorKind::badCertificate), "Oops UnExpected Error ", FailureKind::badCertificate},
      {transport(TransportErrorKind::badResponse), "Oops UnExpected Error ", FailureKind::unknown},
      {transport(TransportErrorKind::cancel), "Request was cancelled ", FailureKind::cancelled},
      {transport(TransportErrorKind::connectionError), "No Internet Connection", FailureKind::connectivity},
      // A connection closed or garbled after the request went out: no answer.
      {transport(TransportErrorKind::unknown, TransportErrorCause::socket), "receive Timeout", FailureKind::timeout},
      {transport(TransportErrorKind::unknown, TransportErrorCause::httpProtocol), "receive Timeout",
       FailureKind::timeout},
      {transport(TransportErrorKind::unknown, TransportErrorCause::tlsHandshake), "No Internet Connection",
       FailureKind::connectivity},
      {transport(TransportErrorKind::unknown, TransportErrorCause::operatingSystem), "No Internet Connection",
       FailureKind::connectivity},
      {transport(TransportErrorKind::unknown, TransportErrorCause::undecodableBody),
       "UnExpected Error , Please try again", FailureKind::unknown},
      {transport(TransportErrorKind::unknown, TransportErrorCause::other), "UnExpected Error , Please try again",
       FailureKind::unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const ServerFailure f = ServerFailure::fromTransportError(c.error);
    EXPECT_EQ(f.message, QString::fromUtf8(c.message));
    EXPECT_EQ(f.kind, c.kind);
    // No reply is attached to these errors, so there can be no server text, code or status to
    // report.
    EXPECT_FALSE(f.hasServerMessage);
    EXPECT_FALSE(f.code);
    EXPECT_FALSE(f.statusCode);
  }
}

TEST_F(FailuresTest, ABadResponseIsReadFromItsStatusAndBody)
{
  TransportError e = transport(TransportErrorKind::badResponse);
  HttpResponse reply;
  reply.status = 409;
  reply.data = Json{{"error", "stock_conflict"}};
  // Attaching the reply makes the same kind of error go through the status and body, instead of
  // ending in the fixed text seen in the table above.
  e.response = reply;
  const ServerFailure f = ServerFailure::fromTransportError(e);
  // A single word with underscores in the error field serves as both message and code. In the
  // status table, "Something Broke" in the same field is only a message and gives no code.
  EXPECT_EQ(f.message, QStringLiteral("stock_conflict"));
  EXPECT_EQ(f.code, QStringLiteral("stock_conflict"));
  EXPECT_EQ(f.statusCode, 409);
  EXPECT_TRUE(f.hasServerMessage);
}

// One row of the table: a status, a body and the user's language go in, and the remaining fields
// are the failure expected from them.
struct StatusCase {
  int status;
  Json body;
  const char* lang;
  QString message;
  // Empty when no code is reported, which can happen although the body has one: the 401 row
  // carries token_expired and expects nothing. A numeric code arrives as text, so 42 becomes "42".
  std::optional<QString> code;
  // Not the same as the message having come from the body: the 401 and the two-language 409 rows
  // show the server's words, yet expect false.
  bool hasServerMessage;
  FailureKind kind;
};

// Rows differ in one detail at a time, so neighbours are best read together: the same body in
// another language, or the same status with another body. A change to the order in which message,
// field errors and known codes are consulted shows up here first.
TEST_F(FailuresTest, StatusTableAndServerMessages)
{
  // For 422 the first field error is joined to the message with a colon, or printed once if both
  // are equal. An error on supervisor_pin also yields the code supervisor_pin_required. Known
  // codes such as branch_not_assigned bring their own wording, so "raw" is not shown, while
  // order_type_not_allowed keeps the server's message and leaves the field errors out. For 404 and
  // 503 a plain message is replaced by the fixed text.
  const std::vector<StatusCase> cases = {
      {422, Json{{"message", "The qty is invalid."}, {"errors", Json{{"qty", Json::array({"Must be at least 1."})}}}},
       "ar", "The qty is invalid.: Must be at least 1.", std::nullopt, true, FailureKind::rejected},
      {422, Json{{"message", "Must be at least 1."}, {"errors", Json{{"qty", Json::array({"Must be at least 1."})}}}},
       "ar", "Must be at least 1.", std::nullopt, true, FailureKind::rejected},
      {422, Json{{"errors", Json{{"qty", "  Only this.  "}}}}, "ar", "Only this.", std::nullopt, true,
       FailureKind::rejected},
      {422, Json{{"message", "Manager PIN needed"}, {"errors", Json{{"supervisor_pin", Json::array({"required"})}}}},
       "ar", "Manager PIN needed: required", QStringLiteral("supervisor_pin_required"), true, FailureKind::rejected},
      {400, Json{{"message", "مش متاح / Not available"}}, "en", "Not available", std::nullopt, true,
       FailureKind::rejected},
      {400, Json{{"message", "مش متاح / Not available"}}, "ar", "مش متاح", std::nullopt, true, FailureKind::rejected},
      {400, Json{{"message", "مش متاح | Not available"}}, "fr", "Not available", std::nullopt, true,
       FailureKind::rejected},
      {500, Json("<html><body>Whoops</body></html>"), "ar", "Internal Server Error: Please try again later.",
       std::nullopt, false, FailureKind::serverError},
      {503, Json{{"message", "maintenance"}}, "ar", "Service Unavailable: Please try again later.", std::nullopt, false,
       FailureKind::serverUnavailable},
      {401, Json{{"message", "Token expired"}, {"code", "token_expired"}}, "ar", "Token expired", std::nullopt, false,
       FailureKind::rejected},
      {401, Json(), "ar", "Session expired. Please sign in again.", std::nullopt, false, FailureKind::rejected},
      {409, Json{{"message_ar", "تعارض"}, {"message_en", "Conflict here"}}, "en", "Conflict here", std::nullopt, false,
       FailureKind::rejected},
      {409, Json{{"message_ar", "تعارض"}, {"message_en", "Conflict here"}}, "ar", "تعارض", std::nullopt, false,
       FailureKind::rejected},
      {409, Json{{"error", "Something Broke"}}, "ar", "Something Broke", std::nullopt, true, FailureKind::rejected},
      {403, Json{{"code", "branch_not_assigned"}, {"message", "raw"}}, "en",
       "Your account is not assigned to this branch. Ask the owner to add you to it from the dashboard.",
       QStringLiteral("branch_not_assigned"), true, FailureKind::rejected},
      {403, Json{{"code", "approver_branch_not_assigned"}}, "ar",
       "المدير ده مش متسجّل على فرع الطلب. خلّي مدير الفرع ده يدخّل رمزه.", QStringLiteral("approver_branch_not_assigned"),
       true, FailureKind::rejected},
      {403, Json::object(), "ar", "Forbidden.", std::nullopt, false, FailureKind::rejected},
      {404, Json{{"errors", Json{{"code", "product_not_sold_in_pos"}}}}, "en", "This product isn't sold at the cashier",
       QStringLiteral("product_not_sold_in_pos"), true, FailureKind::rejected},
      {422, Json{{"code", "batch_expired"}, {"data", Json{{"expiry_date", "2025-03-01"}}}}, "en",
       "This box expired (\u200E01/03/2025\u200E) — it cannot be sold", QStringLiteral("batch_expired"), true,
       FailureKind::rejected},
      {422, Json{{"code", "order_type_not_allowed"}, {"message", "Delivery is off"}, {"errors", Json{{"x", "y"}}}}, "ar",
       "Delivery is off", QStringLiteral("order_type_not_allowed"), true, FailureKind::rejected},
      {404, Json{{"message", "no such order"}}, "ar", "Not Found: Your request was not found.", std::nullopt, false,
       FailureKind::rejected},
      {408, Json(), "ar", "Request Timeout: The server timed out waiting for the request.", std::nullopt, false,
       FailureKind::serverUnavailable},
      {419, Json(), "ar", "An unknown error occurred: Please try again.", std::nullopt, false, FailureKind::rejected},
      {430, Json(), "ar", "An unknown error occurred: Please try again.", std::nullopt, false, FailureKind::rejected},
      {509, Json(), "ar", "An unknown error occurred: Please try again.", std::nullopt, false, FailureKind::serverError},
      {302, Json(), "ar", "An unknown error occurred: Please try again.", std::nullopt, false, FailureKind::unknown},
      {429, Json{{"code", 42}}, "ar", "Too Many Requests: Please slow down and try again later.", QStringLiteral("42"),
       false, FailureKind::rejected},
  };
  for (const auto& c : cases) {
    // Names the row in a failure report; the body is dumped as well because several rows share a
    // status and language.
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body.dump() + " " + c.lang);
    // Set for each row, since the preferences would otherwise still hold the language of the row
    // before. A language other than Arabic gets the non-Arabic half, as the fr row shows.
    lang(c.lang);
    // The book supplies the batch_expired text, which takes its date from the data part of the
    // body: 2025-03-01 is shown as 01/03/2025. The left-to-right marks around it keep the parts of
    // the date in order inside right-to-left text.
    const ServerFailure f = ServerFailure::fromResponse(c.status, c.body, &wordings);
    EXPECT_EQ(f.message, c.message);
    EXPECT_EQ(f.code, c.code);
    EXPECT_EQ(f.hasServerMessage, c.hasServerMessage);
    // The kind follows the status and not the text: 408 counts as serverUnavailable like 503, and
    // 509 is a serverError although it has no text of its own. 419 and 430 are rejected, while
    // 302, which is neither a 4xx nor a 5xx, stays unknown.
    EXPECT_EQ(f.kind, c.kind);
    EXPECT_EQ(f.statusCode, c.status);
  }
}

TEST_F(FailuresTest, EveryListedStatusHasItsOwnText)
{
  // Comparing with the fallback text reveals a status that has lost its own. 419, 430 and 509 are
  // left out on purpose, as the table above expects the fallback for them.
  for (int status : {400, 401, 402, 403, 404, 405, 406, 407, 408, 409, 410, 411, 412, 413, 414, 415, 416, 417, 418, 421,
                     422, 423, 424, 425, 426, 428, 429, 431, 451, 500, 501, 502, 503, 504, 505, 506, 507, 508, 510, 511})
    EXPECT_NE(ServerFailure::statusText(status), QStringLiteral("An unknown error occurred: Please try again.")) << status;
  EXPECT_EQ(ServerFailure::statusText(418), QStringLiteral("I'm a Teapot: This request cannot be handled."));
}

TEST_F(FailuresTest, SplitNeedsExactlyOneArabicHalf)
{
  // Two halves in the same script, or an empty half, mean the separator is ordinary text, so the
  // message comes back whole with its spaces untouched. When exactly one half is Arabic, their
  // order does not matter: "Hi | أهلا" gives "Hi" to a user who does not read Arabic.
  EXPECT_EQ(ServerMessageLocale::split("Hello / World", true), QStringLiteral("Hello / World"));
  EXPECT_EQ(ServerMessageLocale::split("أهلا / مرحبا", false), QStringLiteral("أهلا / مرحبا"));
  EXPECT_EQ(ServerMessageLocale::split(" / أهلا", true), QStringLiteral(" / أهلا"));
  EXPECT_EQ(ServerMessageLocale::split("Hello / ", true), QStringLiteral("Hello / "));
  EXPECT_EQ(ServerMessageLocale::split("Hi | أهلا", false), QStringLiteral("Hi"));
}

TEST_F(FailuresTest, PickPrefersTheUsersLanguage)
{
  // The field in the user's language wins over the plain message and is trimmed. If only the other
  // language is there, it is used rather than nothing, and a blank field counts as absent, so "x"
  // is taken. A number or a body that is not an object gives no text.
  const Json both{{"message_ar", " عربي "}, {"message_en", " English "}, {"message", "plain"}};
  EXPECT_EQ(ServerMessageLocale::pick(both, true), QStringLiteral("عربي"));
  EXPECT_EQ(ServerMessageLocale::pick(both, false), QStringLiteral("English"));
  EXPECT_EQ(ServerMessageLocale::pick(Json{{"message_ar", "عربي"}}, false), QStringLiteral("عربي"));
  EXPECT_EQ(ServerMessageLocale::pick(Json{{"message_en", "  "}, {"message", "x"}}, false), QStringLiteral("x"));
  EXPECT_FALSE(ServerMessageLocale::pick(Json{{"message", 3}}, false));
  EXPECT_FALSE(ServerMessageLocale::pick(Json("text"), false));
}

TEST_F(FailuresTest, ProductNotSoldIsRecognisedOnlyByItsExactCode)
{
  // Only an exact match under the top-level code key counts: capitals, or the same word as the
  // value of errors, do not. The array checks that a body which is not an object is answered with
  // false and not with an exception.
  EXPECT_TRUE(isProductNotSoldInPos(Json{{"code", "product_not_sold_in_pos"}}));
  EXPECT_FALSE(isProductNotSoldInPos(Json{{"code", "PRODUCT_NOT_SOLD_IN_POS"}}));
  EXPECT_FALSE(isProductNotSoldInPos(Json{{"errors", "product_not_sold_in_pos"}}));
  EXPECT_FALSE(isProductNotSoldInPos(Json::array()));
  // The message function takes no language, so it depends on the one stored in the preferences.
  lang("ar");
  EXPECT_EQ(productNotSoldInPosMessage(), QStringLiteral("المنتج ده مش متاح في الكاشير"));
}

TEST_F(FailuresTest, ResultHoldsAValueOrAFailure)
{
  // Both lines rely on implicit conversion, which lets a function return either a plain value or a
  // failure without wrapping it.
  Result<int> ok = 5;
  Result<int> bad = LocalFailures("Something went wrong");
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.value(), 5);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.failure().kind, FailureKind::local);
  // The concrete type of the failure is kept inside the result. Asking for another type gives a
  // null pointer, so callers have to test the pointer before they use it.
  EXPECT_EQ(bad.failureAs<ServerFailure>(), nullptr);
  ASSERT_NE(bad.failureAs<LocalFailures>(), nullptr);
  // Built without a wording book, which shows that the argument is optional; an empty body is
  // enough for a failure with its status.
  Result<QString> server = ServerFailure::fromResponse(404, Json());
  EXPECT_EQ(server.failureAs<ServerFailure>()->statusCode, 404);
  // With a failure inside, the given default is returned; value() is called above only after ok()
  // has been confirmed.
  EXPECT_EQ(bad.valueOr(7), 7);
}

TEST_F(FailuresTest, ErrorTextsFallBackAndFillNamedArguments)
{
  // Each entry is a key, its English text and its Arabic text. They are registered through a
  // static function and nothing here removes them, so the key should not clash with a real one.
  ErrorTexts::addFallbacks({{"test.key", "Wait {seconds} s", "استنى {seconds} ث"}});
  lang("en");
  EXPECT_EQ(ErrorTexts::text("test.key", {{"seconds", "5"}}), QStringLiteral("Wait 5 s"));
  lang("ar");
  EXPECT_EQ(ErrorTexts::text("test.key", {{"seconds", "5"}}), QStringLiteral("استنى 5 ث"));
  // An unknown key is returned as it is, so a missing text shows up as its key instead of as an
  // empty message.
  EXPECT_EQ(ErrorTexts::text("no.such.key"), QStringLiteral("no.such.key"));
  // A translator passed to the call comes before the registered texts: the language is still
  // Arabic here, yet the French text is used. The named arguments are filled in afterwards, so
  // {seconds} works in its text too. Returning std::nullopt means that it has no text for the key.
  const ErrorTexts::Translator french = [](const QString& key) -> std::optional<QString> {
    if (key == "test.key") return QStringLiteral("Attendez {seconds} s");
    return std::nullopt;
  };
  EXPECT_EQ(ErrorTexts::text("test.key", {{"seconds", "5"}}, french), QStringLiteral("Attendez 5 s"));
}

}  // namespace

}  // namespace vel
