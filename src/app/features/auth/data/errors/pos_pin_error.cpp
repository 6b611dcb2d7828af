/*
 * Turns a failed PIN call into a PosPinError that carries a kind, a translation key and its
 * arguments. fromException sorts transport failures first and hands over to fromResponse once a
 * reply with a positive status exists; fromResponse then decides by HTTP status and, within a
 * status, by the body's code or numeric fields. Both are pure apart from the fallback texts, which
 * are registered once during static initialization and looked up later by key.
 */
#include "features/auth/data/errors/pos_pin_error.h"

#include <QtCore/QRegularExpression>
#include <cmath>
#include <limits>

#include "core/network/http_types.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// The lambda runs for its side effect, and the bool exists only so that a namespace-scope constant
// can trigger it. Placeholders such as {n} and {minutes} must match the argument names that
// fromResponse inserts, or the text has nothing to fill them with.
const bool kPosPinTexts = [] {
  ErrorTexts::addFallbacks({
      {"pos_pin_err_timeout", "No internet — try again.", "مفيش نت — جرّب تاني"},
      {"pos_pin_err_network", "No internet — try again.", "مفيش نت — جرّب تاني"},
      {"pos_pin_err_unknown", "Could not verify the PIN. Please try again.",
       "تعذر التحقق من الرقم السري. حاول مرة أخرى."},
      {"pos_pin_err_invalid", "Incorrect PIN.", "الرقم السري غير صحيح."},
      {"auth.pinWrongLeft", "Wrong PIN — {n} tries left before a short pause.",
       "الرقم السري غلط — فاضل {n} محاولات قبل الإيقاف المؤقت."},
      {"pos_pin_err_not_set", "No PIN set yet.", "لم يتم تعيين رقم سري بعد."},
      {"pos_pin_err_wrong_current", "Current PIN is incorrect.", "الرقم السري الحالي غير صحيح."},
      {"pos_pin_err_invalid_format", "The PIN must be exactly 4 digits.", "الرقم السري يجب أن يتكون من 4 أرقام فقط."},
      {"auth.pinAccountLocked",
       "The PIN is locked after too many wrong tries. Ask a store manager to unlock it, or reset your password.",
       "الرقم السري اتقفل بعد محاولات كتير غلط. اطلب من مدير المحل يفك القفل، أو غيّر الباسورد."},
      {"auth.pinCooldown", "Too many wrong tries. Wait a little and try again.",
       "محاولات كتير غلط. استنى شوية وجرّب تاني."},
      {"pos_pin_err_locked", "Too many wrong attempts. Try again later.", "محاولات خاطئة كثيرة. حاول مرة أخرى لاحقا."},
      {"pos_pin_err_locked_minutes", "Too many wrong attempts. Try again in {minutes} minutes.",
       "محاولات خاطئة كثيرة. حاول مرة أخرى بعد {minutes} دقائق."},
      {"pos_pin_err_server", "A server error occurred. Please try again.", "حدث خطأ في الخادم. حاول مرة أخرى."},
      {"pos_pin_err_bad_certificate",
       "The connection to the server could not be verified as secure. Check the device's date and time and the "
       "network, then try again.",
       "تعذر التحقق من أمان الاتصال بالخادم. تأكد من تاريخ ووقت الجهاز ومن الشبكة، ثم حاول مرة أخرى."},
  });
  return true;
}();

PosPinError posPinErrorMake(PosPinErrorKind kind, const char* key, std::optional<int> status = std::nullopt)
{
  PosPinError e;
  e.kind = kind;
  e.messageKey = QString::fromLatin1(key);
  e.status = status;
  return e;
}

// Gives a value only for a non-empty JSON string, so callers can treat an empty code or message, a
// number and a null alike as "not given".
std::optional<QString> posPinErrorText(const Json& body, const char* key)
{
  const Json& v = jsonField(body, key);
  if (!v.is_string() || v.get_ref<const std::string&>().empty()) return std::nullopt;
  return QString::fromStdString(v.get_ref<const std::string&>());
}

// A JSON number (integer or decimal), truncated; texts do not count.
std::optional<int> wholeNumber(const Json& body, const char* key)
{
  const Json& v = jsonField(body, key);
  if (!v.is_number()) return std::nullopt;
  // Reading as double accepts integers and decimals alike. The clamp comes before the cast because
  // converting an out-of-range double to int is undefined: 2.9 becomes 2, and 3e10 becomes
  // 2147483647.
  const double d = v.get<double>();
  if (!std::isfinite(d)) return std::nullopt;
  return static_cast<int>(std::trunc(qBound<double>(std::numeric_limits<int>::min(), d, std::numeric_limits<int>::max())));
}

bool posPinErrorIsAnyOf(const std::optional<QString>& s, std::initializer_list<const char*> values)
{
  // An absent code matches nothing, so a reply without one falls through to the general result for
  // its status.
  if (!s) return false;
  for (const char* v : values)
    if (*s == QLatin1String(v)) return true;
  return false;
}

PosPinError sessionExpired(int status, const Json& body)
{
  // Borrows the general "unknown" text, so callers have to tell this case by its kind and not by
  // its message key. The server's code and reason travel along unchanged for whoever handles the
  // ended session.
  PosPinError e = posPinErrorMake(PosPinErrorKind::sessionExpired, "pos_pin_err_unknown", status);
  e.code = posPinErrorText(body, "code");
  e.reason = posPinErrorText(body, "reason");
  return e;
}

}  // namespace

QString posPinErrorKindName(PosPinErrorKind kind)
{
  // There is no default case, which lets compilers that check enum switches warn when a new kind
  // has no name here. The return after the switch covers a value outside the enumerators.
  switch (kind) {
    case PosPinErrorKind::invalidPin: return QStringLiteral("invalidPin");
    case PosPinErrorKind::notSet: return QStringLiteral("notSet");
    case PosPinErrorKind::locked: return QStringLiteral("locked");
    case PosPinErrorKind::invalidFormat: return QStringLiteral("invalidFormat");
    case PosPinErrorKind::network: return QStringLiteral("network");
    case PosPinErrorKind::timeout: return QStringLiteral("timeout");
    case PosPinErrorKind::server: return QStringLiteral("server");
    case PosPinErrorKind::wrongCurrent: return QStringLiteral("wrongCurrent");
    case PosPinErrorKind::unknown: return QStringLiteral("unknown");
    case PosPinErrorKind::accountLocked: return QStringLiteral("accountLocked");
    case PosPinErrorKind::sessionExpired: return QStringLiteral("sessionExpired");
    case PosPinErrorKind::badCertificate: return QStringLiteral("badCertificate");
  }
  return QStringLiteral("unknown");
}

PosPinError PosPinError::unknownError()
{
  (void)kPosPinTexts;
  return posPinErrorMake(PosPinErrorKind::unknown, "pos_pin_err_unknown");
}

PosPinError PosPinError::timeoutError()
{
  (void)kPosPinTexts;
  return posPinErrorMake(PosPinErrorKind::timeout, "pos_pin_err_timeout");
}

PosPinError PosPinErrorMapper::fromException(const TransportError& error)
{
  (void)kPosPinTexts;
  // Timeouts and connection errors are settled by kind alone, even if a response object is
  // attached. The remaining kinds go on to the response check below.
  switch (error.kind) {
    case TransportErrorKind::connectionTimeout:
    case TransportErrorKind::sendTimeout:
    case TransportErrorKind::receiveTimeout: return posPinErrorMake(PosPinErrorKind::timeout, "pos_pin_err_timeout");
    case TransportErrorKind::connectionError: return posPinErrorMake(PosPinErrorKind::network, "pos_pin_err_network");
    default: break;
  }
  // A status of 0 or less counts as no reply at all. Then a cancelled call gives unknown, an
  // unverified certificate keeps its own kind, and what is left is reported as a network failure.
  if (!error.response || error.response->status <= 0) {
    if (error.kind == TransportErrorKind::cancel) return posPinErrorMake(PosPinErrorKind::unknown, "pos_pin_err_unknown");
    if (error.kind == TransportErrorKind::badCertificate)
      return posPinErrorMake(PosPinErrorKind::badCertificate, "pos_pin_err_bad_certificate");
    return posPinErrorMake(PosPinErrorKind::network, "pos_pin_err_network");
  }
  return fromResponse(error.response->status, error.response->data);
}

PosPinError PosPinErrorMapper::fromResponse(int status, const Json& body)
{
  (void)kPosPinTexts;
  const auto code = posPinErrorText(body, "code");
  switch (status) {
    case 401: {
      // The count is tested before the code, so a numeric attempts_left marks a wrong PIN whatever
      // code comes with it. With attempts_left 2, the error holds attemptsLeft 2 and the argument
      // n "2", which fills "{n} tries left".
      if (const auto left = wholeNumber(body, "attempts_left")) {
        PosPinError e = posPinErrorMake(PosPinErrorKind::invalidPin, "auth.pinWrongLeft", status);
        e.attemptsLeft = left;
        e.args.insert(QStringLiteral("n"), QString::number(*left));
        return e;
      }
      if (posPinErrorIsAnyOf(code, {"invalid_pos_pin", "invalid_pin", "pos_pin_locked"}))
        return posPinErrorMake(PosPinErrorKind::invalidPin, "pos_pin_err_invalid", status);
      // A 401 with neither a count nor a PIN code concerns the session itself, not the digits
      // typed.
      return sessionExpired(status, body);
    }
    case 403:
      // Only these device and session codes end the session. Another 403 leaves the switch and,
      // being below 500, becomes unknown.
      if (posPinErrorIsAnyOf(code, {"device_pending", "device_revoked", "device_denied", "device_not_allowed",
                         "device_not_authorized", "session_revoked", "token_revoked"}))
        return sessionExpired(status, body);
      break;
    case 404:
      if (posPinErrorIsAnyOf(code, {"pos_pin_not_set"})) return posPinErrorMake(PosPinErrorKind::notSet, "pos_pin_err_not_set", status);
      break;
    case 422:
      if (posPinErrorIsAnyOf(code, {"invalid_current_pin", "invalid_password"}))
        return posPinErrorMake(PosPinErrorKind::wrongCurrent, "pos_pin_err_wrong_current", status);
      // Any other 422, including one without a code, is taken as a badly formed PIN.
      return posPinErrorMake(PosPinErrorKind::invalidFormat, "pos_pin_err_invalid_format", status);
    case 423:
      if (posPinErrorIsAnyOf(code, {"pos_pin_account_locked"}))
        return posPinErrorMake(PosPinErrorKind::accountLocked, "auth.pinAccountLocked", status);
      break;
    case 429: {
      if (posPinErrorIsAnyOf(code, {"pos_pin_cooldown"})) {
        // A cooldown counts only with a numeric retry_after; without it the reply is handled like
        // any other 429 below.
        if (const auto seconds = wholeNumber(body, "retry_after")) {
          PosPinError e = posPinErrorMake(PosPinErrorKind::locked, "auth.pinCooldown", status);
          e.retryAfter = seconds;
          return e;
        }
      }
      if (const auto message = posPinErrorText(body, "message")) {
        static const QRegularExpression digits(QStringLiteral("\\d+"));
        // Takes the first run of digits in the server's message as the minutes, kept as text: "Try
        // again in 15 minutes" gives the argument "15". A message without digits falls back to the
        // general locked text.
        if (const auto m = digits.match(*message); m.hasMatch()) {
          PosPinError e = posPinErrorMake(PosPinErrorKind::locked, "pos_pin_err_locked_minutes", status);
          e.args.insert(QStringLiteral("minutes"), m.captured(0));
          return e;
        }
      }
      return posPinErrorMake(PosPinErrorKind::locked, "pos_pin_err_locked", status);
    }
    default: break;
  }
  // Reached by statuses without a case and by cases that broke out because their code was not
  // recognised. So 503 gives server, while a 404 without pos_pin_not_set gives unknown.
  if (status >= 500) return posPinErrorMake(PosPinErrorKind::server, "pos_pin_err_server", status);
  return posPinErrorMake(PosPinErrorKind::unknown, "pos_pin_err_unknown", status);
}

}  // namespace vel
