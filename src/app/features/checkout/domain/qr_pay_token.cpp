/*
 * Tests whether a pay link belongs to an order and turns pay-token answers and order objects into
 * plain values. readPayTokenAnswer takes a transport result: a success goes on to
 * readPayTokenBody, which gives a token or a fixed error, and a failure is sorted by transport
 * kind, then by the body's code, then by status 429. A link read from a body must also pass the
 * customer display handed in. Nothing is kept between calls, so the arrival time is a parameter
 * and the caller acts on dropsCode.
 */
#include "features/checkout/domain/qr_pay_token.h"

#include <algorithm>
#include <QtCore/QByteArray>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"

namespace vel {

namespace {

using QrJson = nlohmann::ordered_json;

// A JSON value as the text it reads as: strings trimmed, numbers as written.
QString qrJsonText(const QrJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>()).trimmed();
  if (v.is_number_integer() || v.is_number_unsigned() || v.is_number_float()) return QString::fromStdString(v.dump());
  // Null, booleans, arrays and objects read as empty text, so callers treat them like an absent
  // field.
  return QString();
}

// Goes through the text form, so 600 and " 600 " both give 600, while 600.5, an empty string or
// null gives none.
std::optional<qint64> qrJsonInteger(const QrJson& v)
{
  bool ok = false;
  const qint64 n = qrJsonText(v).toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

// Null for a missing key or a non-object. The pointer leads into `object` and holds only while
// that value lives unchanged; a member that is JSON null still gives a pointer.
const QrJson* qrMember(const QrJson& object, const char* key)
{
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// One character of the block U+0600 to U+06FF is enough, so a mixed Arabic and Latin message
// counts as Arabic.
bool qrHasArabicLetter(const QString& text)
{
  for (const QChar c : text)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

PayTokenError qrError(const char* code, const char* key, bool drops = false)
{
  return PayTokenError{QString::fromLatin1(code), QString::fromLatin1(key), std::nullopt, drops};
}

}  // namespace

bool isPayLinkText(const QString& text)
{
  const QString t = text.trimmed();
  return t.startsWith(u"https://") || t.startsWith(u"http://");
}

// Goes from the link's shape to its payload and refuses at the first mismatch; malformed input
// ends in false, not in an exception.
bool PayLinkRule::accepts(const QString& link, const QString& orderId, std::optional<qint64> amountMinor) const
{
  const QString trimmed = link.trimmed();
  const QString host = this->host.trimmed();
  // Without a host setting no link passes. The length is taken after trimming, and a link of
  // exactly maxLength still passes.
  if (host.isEmpty() || trimmed.size() > maxLength) return false;
  // The "/p/" right after the host keeps out a longer host name that merely begins with the
  // configured one.
  const QString prefix = QStringLiteral("https://") + host + QStringLiteral("/p/");
  if (!trimmed.startsWith(prefix)) return false;
  // The base64url alphabet has no dot, so a proper link splits into exactly two parts; "a", "a."
  // and "a.b.c" are refused.
  const QStringList parts = trimmed.mid(prefix.size()).split(u'.');
  if (parts.size() != 2 || parts[0].isEmpty() || parts[1].isEmpty()) return false;
  // Padding is dropped so that padded and unpadded payloads decode alike.
  QByteArray encoded = parts[0].toLatin1();
  while (encoded.endsWith('=')) encoded.chop(1);
  // Without the abort flag Qt would skip illegal characters and decode what remains.
  const auto decoded = QByteArray::fromBase64Encoding(
      encoded, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return false;
  // With exceptions off, bad JSON gives a discarded value, which the object test below refuses.
  const QrJson payload = QrJson::parse(decoded.decoded.toStdString(), nullptr, false);
  if (!payload.is_object()) return false;
  const QrJson* type = qrMember(payload, "type");
  if (!type || !type->is_string() || type->get<std::string>() != "payment") return false;
  // A link of the first version carries no "v"; every later one is >= 1.
  if (const QrJson* v = qrMember(payload, "v")) {
    if (!v->is_number_integer() && !v->is_number_unsigned()) return false;
    // With minVersion 2, a "v" of 1 is refused and 2 passes. The floor of 1 refuses a "v" of 0
    // even if minVersion is set to 0.
    if (v->get<qint64>() < std::max<qint64>(1, minVersion)) return false;
  } else if (minVersion > 1) {
    return false;
  }
  const QrJson* id = qrMember(payload, "id");
  if (!id || (!id->is_string() && !id->is_number_integer() && !id->is_number_unsigned())) return false;
  // The back end may send the id as a number or as text: 42 and "42" both match order "42". A
  // blank order id matches nothing.
  if (qrJsonText(*id) != orderId.trimmed() || orderId.trimmed().isEmpty()) return false;
  const QrJson* amt = qrMember(payload, "amt");
  if (!amt || (!amt->is_number_integer() && !amt->is_number_unsigned())) return false;
  // "amt" has to be a whole number even when the caller gives no amount to compare.
  if (amountMinor && amt->get<qint64>() != *amountMinor) return false;
  const QString mine = storeId.trimmed();
  const QrJson* store = qrMember(payload, "store_id");
  const QString theirs = store ? qrJsonText(*store) : QString();
  // Stores are compared only when both sides name one.
  if (!mine.isEmpty() && !theirs.isEmpty() && mine != theirs) return false;
  return true;
}

PayTokenError PayTokenError::offline() { return qrError("offline", "qrPay.error.offline"); }
PayTokenError PayTokenError::timeout() { return qrError("timeout", "qrPay.error.timeout"); }
// Of these five errors only this one also takes the code off the screen.
PayTokenError PayTokenError::signingDisabled() { return qrError("qr_signing_disabled", "qrPay.error.signingDisabled", true); }
PayTokenError PayTokenError::mismatch() { return qrError("QR_MISMATCH", "qrPay.error.mismatch"); }
PayTokenError PayTokenError::unknown() { return qrError("unknown", "qrPay.error.unknown"); }

// The server's own Arabic text wins only when Arabic is asked for; otherwise the text key is
// translated.
QString PayTokenError::message(bool arabic) const
{
  if (arabic && serverArabic) return *serverArabic;
  return translateOnScreen(arabic, messageKey);
}

PayTokenAnswer readPayTokenBody(const nlohmann::ordered_json& body, const QString& orderId, const QDateTime& now,
                                CustomerDisplayPusher& display)
{
  const QrJson* data = qrMember(body, "data");
  // A "data" member is used whatever its type, so "data": null does not fall back to the body and
  // ends as signingDisabled.
  const QrJson& fields = data ? *data : body;
  if (!fields.is_object()) return PayTokenError::signingDisabled();
  const QrJson* urlField = qrMember(fields, "url");
  const QString url = urlField && urlField->is_string() ? qrJsonText(*urlField) : QString();
  if (url.isEmpty() || !isPayLinkText(url)) return PayTokenError::signingDisabled();

  PayToken token;
  token.link = url;
  const QrJson* ttlField = qrMember(fields, "ttl_seconds");
  const std::optional<qint64> ttl = ttlField ? qrJsonInteger(*ttlField) : std::nullopt;
  // A positive ttl wins over "expires_at": it counts from the answer's arrival, so the expiry does
  // not depend on the server's clock agreeing with the till's. Zero, negative or unreadable values
  // fall through to the date.
  if (ttl && *ttl > 0) {
    token.expiry = now.addSecs(*ttl);
  } else {
    const QrJson* at = qrMember(fields, "expires_at");
    QDateTime when;
    if (at && at->is_string()) {
      const QString text = qrJsonText(*at);
      when = QDateTime::fromString(text, Qt::ISODateWithMs);
      if (!when.isValid()) when = QDateTime::fromString(text, Qt::ISODate);
    }
    // Local time changes the representation, not the instant. With no usable ttl or date the token
    // lasts 600 s from `now`.
    token.expiry = when.isValid() ? when.toLocalTime() : now.addSecs(600);
  }
  if (const QrJson* amount = qrMember(fields, "amount"))
    if (amount->is_string() || amount->is_number()) token.amount = coerceDecimal(*amount);
  const QrJson* minorField = qrMember(fields, "amount_minor");
  const std::optional<qint64> minor = minorField ? qrJsonInteger(*minorField) : std::nullopt;
  const QrJson* tokenField = qrMember(fields, "token");
  const QString tokenText = tokenField ? qrJsonText(*tokenField) : QString();
  // The token sent beside the link must be the link's own last part: token "ab.cd" needs a link
  // ending in "/p/ab.cd". A missing token skips this test.
  if (!tokenText.isEmpty() && !url.endsWith(QStringLiteral("/p/") + tokenText)) return PayTokenError::mismatch();
  // `minor` is none when the field is absent or not a whole number; the display is then asked
  // without an amount.
  if (!display.isPayLinkFor(url, orderId, minor)) return PayTokenError::mismatch();
  return token;
}

PayTokenAnswer readPayTokenAnswer(const HttpResult& result, const QString& orderId, const QDateTime& now,
                                  CustomerDisplayPusher& display)
{
  if (result.ok()) return readPayTokenBody(result.data(), orderId, now, display);
  const TransportError& e = result.error();
  switch (e.kind) {
    case TransportErrorKind::connectionTimeout:
    case TransportErrorKind::sendTimeout:
    case TransportErrorKind::receiveTimeout:
      return PayTokenError::timeout();
    // The one kind that goes on to the response body below; every other case returns from the
    // switch.
    case TransportErrorKind::badResponse:
      break;
    case TransportErrorKind::connectionError:
      return qrError("http", "qrPay.error.connectionLost");
    case TransportErrorKind::unknown:
      if (e.cause == TransportErrorCause::socket) return qrError("http", "qrPay.error.connectionLost");
      return PayTokenError::unknown();
    default:
      return PayTokenError::unknown();
  }
  // A bad response that carries no response object is reported as a lost connection.
  if (!e.response) return qrError("http", "qrPay.error.connectionLost");
  const QrJson& body = e.body();
  const QrJson* codeField = qrMember(body, "code");
  const QString code = codeField ? qrJsonText(*codeField) : QString();
  // Keeps its own code, so a caller can tell a paid order from a failure although the message key
  // is the general one.
  if (code == u"ALREADY_PAID") return qrError("ALREADY_PAID", "qrPay.error.unknown");
  if (code == u"qr_signing_disabled") return PayTokenError::signingDisabled();
  if (code == u"QR_PAY_DISABLED") return qrError("QR_PAY_DISABLED", "qrPay.error.payDisabled", true);
  if (code == u"ORDER_NOT_AWAITING_QR") return qrError("ORDER_NOT_AWAITING_QR", "qrPay.error.notAwaiting", true);
  if (code == u"NOTHING_TO_PAY") return qrError("NOTHING_TO_PAY", "qrPay.error.nothingToPay", true);
  // Checked after the named codes, so a 429 that carries one of them keeps that code's error.
  if (e.response->status == 429) return qrError("throttled", "qrPay.error.throttled");
  PayTokenError generic{code.isEmpty() ? QStringLiteral("http") : code, QStringLiteral("qrPay.error.unknown"),
                        std::nullopt, false};
  const QrJson* messageField = qrMember(body, "message");
  const QString message = messageField && messageField->is_string() ? qrJsonText(*messageField) : QString();
  // Only a message with Arabic in it is kept; any other server text is dropped in favour of the
  // general key.
  if (qrHasArabicLetter(message)) generic.serverArabic = message;
  return generic;
}

// Absent members leave their fields at the defaults, so a partial order still gives a reading, and
// an order without "payment_status" is not paid().
QrOrderReading QrOrderReading::fromJson(const nlohmann::ordered_json& order)
{
  QrOrderReading r;
  if (const QrJson* status = qrMember(order, "payment_status")) r.paymentStatus = qrJsonText(*status).toLower();
  if (const QrJson* total = qrMember(order, "total_price")) r.total = coerceDecimal(*total);
  if (const QrJson* payment = qrMember(order, "payment"); payment && payment->is_object()) {
    if (const QrJson* method = qrMember(*payment, "method"); method && method->is_string())
      r.paymentMethod = qrJsonText(*method);
    // Kept as text and parsed only in paidLabel, so an odd amount does not spoil the rest of the
    // reading.
    if (const QrJson* amount = qrMember(*payment, "amount"); amount && !amount->is_null())
      r.paymentAmount = qrJsonText(*amount);
  }
  return r;
}

namespace qr_pay {

QString mmss(qint64 seconds)
{
  // A countdown past its end stays at "0:00". Minutes are not split into hours: 3725 s gives
  // "62:05".
  if (seconds < 0) seconds = 0;
  return QString::number(seconds / 60) + u':' + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// Several method names share one key, compared trimmed and lower-cased: " Wallet " and "balance"
// both give store credit. "cash" gives none, and so paidLabel gives no label for it.
std::optional<QString> paidMethodKey(const QString& method)
{
  const QString m = method.trimmed().toLower();
  if (m == u"points") return QStringLiteral("qrPay.paidBy.points");
  if (m == u"balance" || m == u"wallet") return QStringLiteral("qrPay.paidBy.storeCredit");
  if (m == u"card" || m == u"paymob_card" || m == u"credit") return QStringLiteral("qrPay.paidBy.card");
  if (m == u"apple_pay") return QStringLiteral("qrPay.paidBy.applePay");
  if (m == u"mobile_wallet") return QStringLiteral("qrPay.paidBy.mobileWallet");
  return std::nullopt;
}

std::optional<QString> paidLabel(const QrOrderReading& order, bool arabic, const QString& currencyCode)
{
  if (!order.paymentMethod) return std::nullopt;
  const std::optional<QString> key = paidMethodKey(*order.paymentMethod);
  if (!key) return std::nullopt;
  QString label = QStringLiteral("QR · ") + translateArabicOrEnglish(arabic, *key);
  // An amount that does not parse, or is not above 0, leaves the label with the means alone. The
  // double serves only the formatting.
  if (order.paymentAmount)
    if (const std::optional<Decimal> amount = Decimal::parse(*order.paymentAmount); amount && *amount > Decimal())
      label += u' ' + formatAmountByCode(amount->toDouble(), currencyCode);
  return label;
}

}  // namespace qr_pay

}  // namespace vel
