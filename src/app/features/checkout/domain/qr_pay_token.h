#pragma once
// A QR payment's pay link: the test a link must pass to be shown for an
// order (PayLinkRule), the customer display's side of it, the pay-token
// answer read into a code or one of the fixed errors, and the small pure
// helpers of the wait (the paid label, the countdown text). Everything here
// is a plain value; the wait dialog's state machine uses it.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"

namespace vel {

class HttpResult;

// A pay link of the store's public site: "https://<host>/p/<payload>.<sig>",
// at most `maxLength` characters, whose payload is base64url JSON of a
// "payment" for this order, of version `minVersion` or later. The host is
// the till's setting.
struct PayLinkRule {
  QString host;
  // The signed-in store; blank skips the store check.
  QString storeId;
  // The longest link taken.
  int maxLength = 512;
  // The lowest payload version taken; a payload without "v" is version 1.
  qint64 minVersion = 1;

  // `amountMinor` given: the payload's "amt" must equal it.
  bool accepts(const QString& link, const QString& orderId, std::optional<qint64> amountMinor = std::nullopt) const;
};

// Starts with "https://" or "http://", trimmed.
bool isPayLinkText(const QString& text);

// The customer display's QR: the till's one, which the root passes in.
class CustomerDisplayPusher {
 public:
  virtual ~CustomerDisplayPusher() = default;
  virtual bool isPayLinkFor(const QString& link, const QString& orderId,
                            std::optional<qint64> amountMinor = std::nullopt) = 0;
  // A link that passes isPayLinkFor becomes the display's QR, shown with
  // `amount`; none (or a failing link) clears it.
  virtual void setQr(std::optional<QString> link, Decimal amount, QString orderId) = 0;
};

// One failed pay-token request. The message is a text key, except for an
// Arabic message the back end sent itself.
struct PayTokenError {
  QString code;
  QString messageKey;
  std::optional<QString> serverArabic;
  // The code on screen is removed with its expiry.
  bool dropsCode = false;
  bool operator==(const PayTokenError&) const = default;

  static PayTokenError offline();
  static PayTokenError timeout();
  static PayTokenError signingDisabled();
  static PayTokenError mismatch();
  static PayTokenError unknown();
  // The message as the dialog shows it: Arabic when asked, else in the UI
  // language.
  QString message(bool arabic) const;
};

struct PayToken {
  QString link;
  QDateTime expiry;
  std::optional<Decimal> amount;
  bool operator==(const PayToken&) const = default;
};

using PayTokenAnswer = std::variant<PayToken, PayTokenError>;

// The answer of GET or POST "/store/order/<id>/pay-token" as the dialog
// takes it; `now` is when it arrived.
PayTokenAnswer readPayTokenAnswer(const HttpResult& result, const QString& orderId, const QDateTime& now,
                                  CustomerDisplayPusher& display);
// A successful body alone (the fields under "data", else the body).
PayTokenAnswer readPayTokenBody(const nlohmann::ordered_json& body, const QString& orderId, const QDateTime& now,
                                CustomerDisplayPusher& display);

// What the dialog reads of an order.
struct QrOrderReading {
  QString paymentStatus;  // lower-cased
  std::optional<Decimal> total;
  std::optional<QString> paymentMethod;
  std::optional<QString> paymentAmount;

  bool paid() const { return paymentStatus == u"paid"; }
  bool hasPaymentMethod() const { return paymentMethod && !paymentMethod->trimmed().isEmpty(); }
  // The order object itself ("payment_status", "total_price", "payment").
  static QrOrderReading fromJson(const nlohmann::ordered_json& order);
};

namespace qr_pay {

// "m:ss": 65 s gives "1:05", 600 s "10:00".
QString mmss(qint64 seconds);
// The text key of the payer's means by the order's payment method; none
// for a method the till does not name.
std::optional<QString> paidMethodKey(const QString& method);
// "QR · <means>", then the payment's amount in the currency when above 0;
// none without a named means.
std::optional<QString> paidLabel(const QrOrderReading& order, bool arabic, const QString& currencyCode);

}  // namespace qr_pay

}  // namespace vel
