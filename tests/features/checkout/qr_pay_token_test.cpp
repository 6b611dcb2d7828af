// The QR payment's pay link and pay-token answer: which links count for an
// order, how an answer becomes a code with its expiry, and every row of the
// error table with its message and whether the code on screen stays.
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "features/checkout/domain/qr_pay_token.h"
#include "test_support.h"

namespace vel {
namespace {

using QrTestJson = nlohmann::ordered_json;

// Builds payload, dot, signature, with the payload as unpadded base64url JSON. The signature is
// free text, because the rows vary only whether it is there and how long it makes the link.
QString qrTestToken(const QrTestJson& payload, const char* signature = "sig")
{
  return QString::fromLatin1(QByteArray::fromStdString(payload.dump())
                                 .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
         u'.' + QString::fromLatin1(signature);
}

// amt is in minor units, so 8050 stands for 80.50. The defaults fit order ord-7 in store 1, and a
// test changes just the field it is about.
QrTestJson qrTestPayload(const char* id = "ord-7", qint64 amt = 8050)
{
  return {{"type", "payment"}, {"v", 1}, {"id", id}, {"amt", amt}, {"store_id", 1}};
}

QString qrTestLink(const QString& token) { return QStringLiteral("https://pay.test/p/") + token; }

// The display of a till signed in to store 1, its pay links on pay.test.
class QrRuleDisplay final : public CustomerDisplayPusher {
 public:
  bool isPayLinkFor(const QString& link, const QString& orderId, std::optional<qint64> amountMinor) override
  {
    return PayLinkRule{QStringLiteral("pay.test"), QStringLiteral("1")}.accepts(link, orderId, amountMinor);
  }
  void setQr(std::optional<QString>, Decimal, QString) override {}
};

// An error status arrives as a TransportError with the response inside it, which is where the
// reader finds both the status and the body's code.
HttpResult qrHttpError(int status, QrTestJson body)
{
  TransportError e;
  e.kind = TransportErrorKind::badResponse;
  HttpResponse r;
  r.status = status;
  r.data = std::move(body);
  e.response = r;
  return HttpResult(std::move(e));
}

// No response is attached, so the kind and the cause are all the reader has to choose a code and a
// message by.
HttpResult qrTransportError(TransportErrorKind kind, TransportErrorCause cause = TransportErrorCause::none)
{
  TransportError e;
  e.kind = kind;
  e.cause = cause;
  return HttpResult(std::move(e));
}

// Fills the other side of HttpResult: a response and no TransportError, so the reader goes on to
// look at the fields.
HttpResult qrOk(QrTestJson body)
{
  HttpResponse r;
  r.status = 200;
  r.data = std::move(body);
  return HttpResult(std::move(r));
}

// Each payload below is a copy of base with one field changed or removed, so a wrong result points
// to the one rule that row is about.
TEST(PayLinkRuleTest, ALinkCountsOnlyForItsOrderStoreAndAmount)
{
  const PayLinkRule rule{QStringLiteral("pay.test"), QStringLiteral("1")};
  const QrTestJson base = qrTestPayload();
  struct Case {
    const char* name;
    QString link;
    std::optional<qint64> amount;
    bool accepted;
  };
  // A missing version and a version of 0 are separate cases: the first counts as version 1 and is
  // accepted, the second is refused.
  QrTestJson noV = base;
  noV.erase("v");
  QrTestJson v2 = base;
  v2["v"] = 2;
  QrTestJson v0 = base;
  v0["v"] = 0;
  QrTestJson otherStore = base;
  otherStore["store_id"] = 2;
  // Removing the store is not the same as naming another one: without store_id there is nothing to
  // compare and the link counts, while store 2 is refused.
  QrTestJson noStore = base;
  noStore.erase("store_id");
  // Refused in the table because 7 is not ord-7, not because it is a number; the check after the
  // loop accepts the same payload for order "7".
  QrTestJson numericId = base;
  numericId["id"] = 7;
  QrTestJson notPayment = base;
  notPayment["type"] = "refund";
  // Its row passes no amount to compare, yet the link must be refused: amt has to be a number even
  // when nobody asks for its value.
  QrTestJson textAmount = base;
  textAmount["amt"] = "8050";
  // Without OmitTrailingEquals the padding stays. The payload is 61 bytes, one more than a
  // multiple of 3, so the text is 84 characters ending in two equals signs, against 82 unpadded.
  // Changing the payload's length could leave this row with no padding to test.
  const QString padded = QString::fromLatin1(QByteArray::fromStdString(base.dump()).toBase64(QByteArray::Base64UrlEncoding)) +
                         QStringLiteral(".sig");
  // A nullopt amount means that none is compared; 8050 must equal the payload's amt, so 8000
  // fails. The link in the "too long" row has 602 characters: 19 up to the token, 82 of payload,
  // the dot and 500 of signature.
  const Case cases[] = {
      {"the order's link", qrTestLink(qrTestToken(base)), std::nullopt, true},
      {"with its amount", qrTestLink(qrTestToken(base)), 8050, true},
      {"another amount", qrTestLink(qrTestToken(base)), 8000, false},
      {"no version counts as the first", qrTestLink(qrTestToken(noV)), std::nullopt, true},
      {"version 2", qrTestLink(qrTestToken(v2)), std::nullopt, true},
      {"version 0", qrTestLink(qrTestToken(v0)), std::nullopt, false},
      {"another store", qrTestLink(qrTestToken(otherStore)), std::nullopt, false},
      {"no store named", qrTestLink(qrTestToken(noStore)), std::nullopt, true},
      {"padded base64", qrTestLink(padded), std::nullopt, true},
      {"surrounded by blanks", QStringLiteral("  ") + qrTestLink(qrTestToken(base)) + QStringLiteral(" "), std::nullopt, true},
      {"another order", qrTestLink(qrTestToken(qrTestPayload("ord-8"))), std::nullopt, false},
      {"a numeric id", qrTestLink(qrTestToken(numericId)), std::nullopt, false},
      {"not a payment", qrTestLink(qrTestToken(notPayment)), std::nullopt, false},
      {"an amount as text", qrTestLink(qrTestToken(textAmount)), std::nullopt, false},
      {"another host", QStringLiteral("https://evil.test/p/") + qrTestToken(base), std::nullopt, false},
      {"plain http", QStringLiteral("http://pay.test/p/") + qrTestToken(base), std::nullopt, false},
      {"three parts", qrTestLink(qrTestToken(base) + QStringLiteral(".x")), std::nullopt, false},
      {"no signature", qrTestLink(qrTestToken(base, "")), std::nullopt, false},
      {"not base64", qrTestLink(QStringLiteral("@@@.sig")), std::nullopt, false},
      {"too long", qrTestLink(qrTestToken(base, QByteArray(500, 'a').constData())), std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order id is given with blanks around it on purpose: the accepted rows pass only if the
    // rule trims it before comparing.
    EXPECT_EQ(rule.accepts(c.link, QStringLiteral(" ord-7 "), c.amount), c.accepted) << c.link.toStdString();
  }
  // A numeric id is compared as its text, so 7 in the payload matches order "7".
  EXPECT_TRUE(rule.accepts(qrTestLink(qrTestToken(numericId)), QStringLiteral("7")));
  const PayLinkRule signedOut{QStringLiteral("pay.test"), QString()};
  EXPECT_TRUE(signedOut.accepts(qrTestLink(qrTestToken(otherStore)), QStringLiteral("ord-7")))
      << "before sign-in no store is compared";
}

TEST(PayTokenAnswerTest, AnAnswerBecomesACodeWithItsExpiry)
{
  QrRuleDisplay display;
  // A fixed moment in UTC lets the expiries be compared exactly, whatever the machine's clock or
  // time zone.
  const QDateTime now(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC);
  const QString token = qrTestToken(qrTestPayload());
  const QString link = qrTestLink(token);
  struct Case {
    const char* name;
    QrTestJson fields;
    QDateTime expiry;
  };
  // Seven minutes after now, unlike both the 300 seconds of ttl_seconds and the 600 of the
  // fallback, so the expiry shows which source was used.
  const QDateTime at(QDate(2026, 3, 1), QTime(10, 7), Qt::UTC);
  // A ttl_seconds above zero wins, as number or text: 300 gives 10:05. Otherwise expires_at is
  // taken, with or without milliseconds, giving 10:07. If that is missing or unreadable, the code
  // lasts 600 seconds, until 10:10.
  const Case cases[] = {
      {"ttl 300", {{"url", link.toStdString()}, {"ttl_seconds", 300}}, now.addSecs(300)},
      {"ttl as text", {{"url", link.toStdString()}, {"ttl_seconds", "300"}}, now.addSecs(300)},
      {"ttl 0 takes expires_at", {{"url", link.toStdString()}, {"ttl_seconds", 0}, {"expires_at", "2026-03-01T10:07:00Z"}}, at},
      {"no ttl takes expires_at", {{"url", link.toStdString()}, {"expires_at", "2026-03-01T10:07:00.000Z"}}, at},
      {"neither", {{"url", link.toStdString()}}, now.addSecs(600)},
      {"an unreadable expires_at", {{"url", link.toStdString()}, {"expires_at", "soon"}}, now.addSecs(600)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PayTokenAnswer answer = readPayTokenAnswer(qrOk({{"data", c.fields}}), QStringLiteral("ord-7"), now, display);
    // ASSERT and not EXPECT, because std::get on the wrong alternative would throw. In a loop it
    // also ends the test at the first bad row, which the trace names.
    ASSERT_TRUE(std::holds_alternative<PayToken>(answer));
    const PayToken& t = std::get<PayToken>(answer);
    EXPECT_EQ(t.link, link);
    EXPECT_EQ(t.expiry, c.expiry) << t.expiry.toString(Qt::ISODate).toStdString();
    // The link itself carries 8050, but the answer's fields name no amount, so the token's amount
    // stays empty and is not filled from the link.
    EXPECT_FALSE(t.amount);
  }

  // The fields may stand in the body itself; the amount and its minor units.
  const PayTokenAnswer full = readPayTokenAnswer(
      qrOk({{"url", " " + link.toStdString() + " "}, {"token", token.toStdString()}, {"amount", "80.50"}, {"amount_minor", "8050"}}),
      QStringLiteral("ord-7"), now, display);
  // The url has blanks around it and amount_minor is text; the answer still counts, since the url
  // is trimmed and "8050" is read as the 8050 in the link.
  ASSERT_TRUE(std::holds_alternative<PayToken>(full));
  EXPECT_EQ(std::get<PayToken>(full).link, link);
  // Decimals compare by value, so the "80.50" sent equals 80.5.
  EXPECT_EQ(std::get<PayToken>(full).amount, Decimal::parse("80.5"));

  // What the answer must hold.
  struct Bad {
    const char* name;
    QrTestJson body;
    const char* code;
  };
  // Two kinds of bad answer: with no object, no url or a url that is no link there is nothing to
  // show, and it reads as signing being off. A proper link that disagrees with its token, amount
  // or order is a mismatch, such as amount_minor 8000 beside a link for 8050.
  const Bad bad[] = {
      {"no object", {{"data", QrTestJson::array()}}, "qr_signing_disabled"},
      {"a text body", QrTestJson("ok"), "qr_signing_disabled"},
      {"no url", {{"data", {{"token", token.toStdString()}}}}, "qr_signing_disabled"},
      {"a url that is no link", {{"data", {{"url", "pay.test/p/x.y"}}}}, "qr_signing_disabled"},
      {"a token not at the link's end", {{"data", {{"url", link.toStdString()}, {"token", "other.sig"}}}}, "QR_MISMATCH"},
      {"another amount", {{"data", {{"url", link.toStdString()}, {"amount_minor", 8000}}}}, "QR_MISMATCH"},
      {"another order's link",
       {{"data", {{"url", qrTestLink(qrTestToken(qrTestPayload("ord-8"))).toStdString()}}}},
       "QR_MISMATCH"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    // The body is passed as it stands, without the data wrapper added in the loop above, so that a
    // row can get the outer shape wrong too.
    const PayTokenAnswer answer = readPayTokenAnswer(qrOk(b.body), QStringLiteral("ord-7"), now, display);
    ASSERT_TRUE(std::holds_alternative<PayTokenError>(answer));
    EXPECT_EQ(std::get<PayTokenError>(answer).code, QString::fromLatin1(b.code));
  }
}

TEST(PayTokenAnswerTest, EveryFailureHasItsCodeMessageAndFate)
{
  QrRuleDisplay display;
  // Any clock will do, as each row must end in an error and no expiry is compared.
  const QDateTime now = QDateTime::currentDateTime();
  // english is what message(false) must give and arabic what message(true) must give. dropped says
  // whether the code on screen has to go.
  struct Row {
    const char* name;
    HttpResult result;
    const char* code;
    const char* english;
    const char* arabic;
    bool dropped;
  };
  // A code with a row of its own wins over the status: 429 with QR_PAY_DISABLED is that failure,
  // while 429 with slow_down is throttled. Other codes are kept as sent, and a body without one
  // reads as http. The back end's message is used only if it is Arabic, and then only for
  // message(true), trimmed; "Server exploded" is not shown in either language. A socket cause
  // makes even an unknown kind a lost connection.
  const Row rows[] = {
      {"time-out", qrTransportError(TransportErrorKind::receiveTimeout), "timeout", "Slow connection. Tap «New code».",
       "النت بطيء. دوس «كود جديد».", false},
      {"connect time-out", qrTransportError(TransportErrorKind::connectionTimeout), "timeout",
       "Slow connection. Tap «New code».", "النت بطيء. دوس «كود جديد».", false},
      {"signing off", qrHttpError(422, {{"code", "qr_signing_disabled"}}), "qr_signing_disabled",
       "QR payment is not available right now.", "الدفع بالـ QR مش متاح دلوقتي.", true},
      {"QR pay off", qrHttpError(422, {{"code", "QR_PAY_DISABLED"}}), "QR_PAY_DISABLED",
       "QR payment is disabled for this store.", "الدفع بالـ QR مقفول في المحل ده.", true},
      {"not awaiting", qrHttpError(409, {{"code", "ORDER_NOT_AWAITING_QR"}}), "ORDER_NOT_AWAITING_QR",
       "This bill is not awaiting QR payment.", "الفاتورة دي مش مستنية دفع بالـ QR.", true},
      {"nothing to pay", qrHttpError(422, {{"code", "NOTHING_TO_PAY"}}), "NOTHING_TO_PAY",
       "There is nothing to pay on this bill.", "مفيش مبلغ مطلوب في الفاتورة دي.", true},
      {"a 429 with a known code", qrHttpError(429, {{"code", "QR_PAY_DISABLED"}}), "QR_PAY_DISABLED",
       "QR payment is disabled for this store.", "الدفع بالـ QR مقفول في المحل ده.", true},
      {"throttled", qrHttpError(429, {{"code", "slow_down"}}), "throttled", "Wait a moment, then tap «New code».",
       "استنى لحظة وبعدين دوس «كود جديد».", false},
      {"another code", qrHttpError(500, {{"code", "boom"}, {"message", "Server exploded"}}), "boom",
       "Couldn't get the code. Tap «New code».", "مقدرناش نجيب الكود. دوس «كود جديد».", false},
      {"an Arabic message", qrHttpError(422, {{"code", "bad_state"}, {"message", "  الفاتورة مقفولة "}}), "bad_state",
       "Couldn't get the code. Tap «New code».", "الفاتورة مقفولة", false},
      {"no code", qrHttpError(502, QrTestJson("Bad gateway")), "http", "Couldn't get the code. Tap «New code».",
       "مقدرناش نجيب الكود. دوس «كود جديد».", false},
      {"connection lost", qrTransportError(TransportErrorKind::connectionError), "http",
       "Connection lost. Tap «New code».", "النت فصل. دوس «كود جديد».", false},
      {"reset mid-answer", qrTransportError(TransportErrorKind::unknown, TransportErrorCause::socket), "http",
       "Connection lost. Tap «New code».", "النت فصل. دوس «كود جديد».", false},
      {"anything else", qrTransportError(TransportErrorKind::badCertificate), "unknown",
       "Couldn't get the code. Tap «New code».", "مقدرناش نجيب الكود. دوس «كود جديد».", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const PayTokenAnswer answer = readPayTokenAnswer(r.result, QStringLiteral("ord-7"), now, display);
    ASSERT_TRUE(std::holds_alternative<PayTokenError>(answer));
    const PayTokenError& e = std::get<PayTokenError>(answer);
    // Codes are plain ASCII, so fromLatin1 is enough; the messages hold Arabic and « » and need
    // fromUtf8.
    EXPECT_EQ(e.code, QString::fromLatin1(r.code));
    EXPECT_EQ(e.message(false), QString::fromUtf8(r.english));
    EXPECT_EQ(e.message(true), QString::fromUtf8(r.arabic));
    EXPECT_EQ(e.dropsCode, r.dropped);
  }
  // The two the till makes itself.
  EXPECT_EQ(PayTokenError::offline().message(false), QStringLiteral("No connection. Tap «New code» once it is back."));
  EXPECT_EQ(PayTokenError::offline().message(true), QStringLiteral("مفيش نت دلوقتي. أول ما يرجع دوس «كود جديد»."));
  // Both of these keep the code on screen: neither being offline nor a wrong new answer says that
  // the bill can no longer be paid by QR.
  EXPECT_FALSE(PayTokenError::offline().dropsCode);
  EXPECT_EQ(PayTokenError::mismatch().message(false), QStringLiteral("The code is not for this bill. Tap «New code»."));
  EXPECT_FALSE(PayTokenError::mismatch().dropsCode);
  // Already paid is tested first, whatever the status.
  const PayTokenAnswer paid =
      readPayTokenAnswer(qrHttpError(429, {{"code", "ALREADY_PAID"}}), QStringLiteral("ord-7"), now, display);
  // With its status of 429 this answer would read as throttled if the code were not looked at
  // first.
  ASSERT_TRUE(std::holds_alternative<PayTokenError>(paid));
  EXPECT_EQ(std::get<PayTokenError>(paid).code, QStringLiteral("ALREADY_PAID"));
}

TEST(QrPayHelpersTest, CountdownAndPaidLabel)
{
  // Minutes have no leading zero but seconds always take two digits: 65 is 1 minute and 5 seconds,
  // so "1:05", and 59 still shows its zero minutes.
  EXPECT_EQ(qr_pay::mmss(65), QStringLiteral("1:05"));
  EXPECT_EQ(qr_pay::mmss(600), QStringLiteral("10:00"));
  EXPECT_EQ(qr_pay::mmss(545), QStringLiteral("9:05"));
  EXPECT_EQ(qr_pay::mmss(59), QStringLiteral("0:59"));

  struct Case {
    const char* method;
    const char* amount;
    bool arabic;
    std::optional<QString> label;
  };
  // The method is trimmed and its case ignored, as the second row shows, and wallet and balance
  // share one meaning. An amount of "0" adds nothing to the label. The last two methods have no
  // label, and an amount of 80 does not earn one.
  const Case cases[] = {
      {"card", "0", false, QStringLiteral("QR · Card")},
      {" Paymob_Card ", nullptr, false, QStringLiteral("QR · Card")},
      {"points", nullptr, true, QStringLiteral("QR · نقاط")},
      {"wallet", nullptr, false, QStringLiteral("QR · Store credit")},
      {"balance", nullptr, true, QStringLiteral("QR · رصيد المحل")},
      {"apple_pay", nullptr, true, QStringLiteral("QR · Apple Pay")},
      {"mobile_wallet", nullptr, false, QStringLiteral("QR · Mobile wallet")},
      {"instapay", "80", false, std::nullopt},
      {"bitcoin", nullptr, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    // The status is in capitals here and in small letters further down; both must read as paid.
    QrTestJson order = {{"payment_status", "PAID"}, {"payment", {{"method", c.method}}}};
    // A row with a null amount leaves the field out, since a JSON string cannot be made from a
    // null pointer.
    if (c.amount) order["payment"]["amount"] = c.amount;
    const QrOrderReading r = QrOrderReading::fromJson(order);
    EXPECT_TRUE(r.paid());
    // Both sides are optionals, so a row without a label passes only if paidLabel returns nothing,
    // not an empty text.
    EXPECT_EQ(qr_pay::paidLabel(r, c.arabic, QStringLiteral("SAR")), c.label);
  }
  const QrOrderReading withAmount =
      QrOrderReading::fromJson({{"payment_status", "paid"}, {"payment", {{"method", "card"}, {"amount", "80.50"}}}});
  // Only the start of the label and the figure are checked, which leaves the place and form of the
  // currency open.
  const std::optional<QString> label = qr_pay::paidLabel(withAmount, false, QStringLiteral("SAR"));
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->startsWith(QStringLiteral("QR · Card "))) << label->toStdString();
  EXPECT_TRUE(label->contains(QStringLiteral("80.50"))) << label->toStdString();
  // A paid order without a payment object names no method, so it gets no label, even though paid()
  // holds for that status.
  EXPECT_FALSE(qr_pay::paidLabel(QrOrderReading::fromJson({{"payment_status", "paid"}}), false, QStringLiteral("SAR")));
}

}  // namespace
}  // namespace vel
