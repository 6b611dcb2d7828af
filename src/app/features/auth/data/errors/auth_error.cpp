/*
 * Turns failed login and change-password calls into an AuthError: a kind, a text key with its
 * arguments and, for some cases, the server's own message. The two exception entry points first
 * settle failures that have no usable HTTP answer, then hand status, body and Retry-After to the
 * matching response mapper. The status is weighed first, and codes or wording in the body refine
 * only some statuses. AuthErrorText::localized makes the final choice between server message and
 * local text, so a mapper may attach a message that is not displayed.
 */
#include "features/auth/data/errors/auth_error.h"

#include <QtCore/QRegularExpression>
#include <cmath>
#include <limits>

#include "core/errors/server_message_locale.h"
#include "core/network/http_types.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// The bool exists so that the lambda runs as its initialiser and registers the texts. Each entry
// is a key, the English text and the Arabic text. The placeholders {minutes} and {seconds} must
// match the names the mappers insert into AuthError::args, and the keys must match the literals
// passed to make().
const bool kAuthErrorTexts = [] {
  ErrorTexts::addFallbacks({
      {"auth_err_timeout", "The server took too long to respond. Please try again.",
       "استغرق الخادم وقتا طويلا للرد. يرجى المحاولة مرة أخرى."},
      {"auth_err_network", "No internet connection. Check the network and try again.",
       "لا يوجد اتصال بالإنترنت. تحقق من الشبكة وحاول مرة أخرى."},
      {"auth_err_unknown", "Something went wrong. Please try again.", "حدث خطأ ما. يرجى المحاولة مرة أخرى."},
      {"auth_err_invalid_credentials", "Incorrect email or password.",
       "البريد الإلكتروني أو كلمة المرور غير صحيحة."},
      {"auth_err_password_change_required", "You must change your temporary password before continuing.",
       "يجب تغيير كلمة المرور المؤقتة قبل المتابعة."},
      {"auth_err_device_pending_approval",
       "This device is waiting for the store owner's approval — approve it under Devices in the dashboard, then sign "
       "in again.",
       "الجهاز ده مستني موافقة صاحب المحل — يوافق عليه من «الأجهزة» في لوحة التحكم، وبعدها سجّل الدخول تاني."},
      {"auth_err_device_denied", "The store owner denied this device — ask them to allow it under Devices.",
       "صاحب المحل رفض الجهاز ده — كلّمه يسمح بيه من «الأجهزة»."},
      {"auth_err_device_not_authorized", "This device is not authorized. Contact your admin.",
       "هذا الجهاز غير مصرح له، تواصل مع المدير"},
      {"auth_err_wrong_app",
       "This account is not authorized to sign into the cashier app. Contact your store owner.",
       "هذا الحساب غير مصرح له بالدخول إلى تطبيق الكاشير. تواصل مع مالك المتجر."},
      {"auth_err_account_pending_approval", "This account is pending approval. Please contact your manager.",
       "هذا الحساب بانتظار الموافقة. يرجى التواصل مع المدير."},
      {"auth_err_forbidden", "This account is not allowed to sign in here. Please contact your manager.",
       "هذا الحساب غير مسموح له بتسجيل الدخول هنا. يرجى التواصل مع المدير."},
      {"auth_err_account_not_found",
       "No account found for this email. Check the address or contact your manager.",
       "لا يوجد حساب بهذا البريد الإلكتروني. تحقق من العنوان أو تواصل مع المدير."},
      {"auth_err_invalid_input", "Please check the entered details and try again.",
       "يرجى التحقق من البيانات المدخلة والمحاولة مرة أخرى."},
      {"auth_err_account_locked",
       "This account is locked after too many failed attempts. Please try again later.",
       "تم قفل الحساب بسبب محاولات فاشلة كثيرة. يرجى المحاولة لاحقا."},
      {"auth_err_account_locked_minutes",
       "This account is locked after too many failed attempts. Try again in {minutes} minute(s).",
       "تم قفل الحساب بسبب محاولات فاشلة كثيرة. حاول مرة أخرى بعد {minutes} دقيقة."},
      {"auth_err_device_conflict",
       "This account is linked to another device. Ask your store manager to unbind the device from the store "
       "dashboard, then try again.",
       "هذا الحساب مرتبط بجهاز آخر. اطلب من مدير المتجر فك ربط الجهاز من لوحة المتجر ثم حاول مرة أخرى."},
      {"auth_err_too_many_requests", "Too many attempts. Please wait a moment and try again.",
       "محاولات كثيرة جدا. يرجى الانتظار قليلا ثم المحاولة مرة أخرى."},
      {"auth_err_too_many_requests_seconds", "Too many attempts. Please wait {seconds} seconds and try again.",
       "محاولات كثيرة جدا. يرجى الانتظار {seconds} ثانية ثم المحاولة مرة أخرى."},
      {"auth_err_server", "The server is having a problem right now. Please try again shortly.",
       "يواجه الخادم مشكلة حاليا. يرجى المحاولة بعد قليل."},
      {"auth_err_session_expired", "Your session has expired. Please sign in again.",
       "انتهت الجلسة. يرجى تسجيل الدخول مرة أخرى."},
      {"auth_pw_current_incorrect", "The current (temporary) password is incorrect.",
       "كلمة المرور الحالية (المؤقتة) غير صحيحة."},
      {"auth_pw_mismatch", "The new password and its confirmation do not match.",
       "كلمة المرور الجديدة وتأكيدها غير متطابقين."},
      {"auth_pw_policy",
       "The new password must be at least 10 characters and include an uppercase letter, a lowercase letter, a "
       "digit and a symbol.",
       "يجب أن تتكون كلمة المرور الجديدة من 10 أحرف على الأقل وتحتوي على حرف كبير وحرف صغير ورقم ورمز."},
      {"auth_err_bad_certificate",
       "The connection to the server could not be verified as secure. Check the device's date and time and the "
       "network, then try again.",
       "تعذر التحقق من أمان الاتصال بالخادم. تأكد من تاريخ ووقت الجهاز ومن الشبكة، ثم حاول مرة أخرى."},
  });
  return true;
}();

// Tells a machine code from prose: a lower-case letter first, then only lower-case letters and
// underscores. "device_pending" passes, while "Invalid login" and "error5" do not. code() and
// message() take opposite sides of this test when they fall back to the "error" field, so that
// fallback serves one of them and not both.
bool authErrorIsLowerCode(const QString& s)
{
  static const QRegularExpression re(QStringLiteral("^[a-z][a-z_]*$"));
  return re.match(s).hasMatch();
}

// The status stays empty for failures that were settled without an HTTP answer. Arguments, server
// message and pending token are left for the caller to add.
AuthError make(AuthErrorKind kind, const char* key, std::optional<int> status = std::nullopt)
{
  AuthError e;
  e.kind = kind;
  e.messageKey = QString::fromLatin1(key);
  e.status = status;
  return e;
}

// Attaching a message does not mean it is shown: localized() decides that by kind and key. A body
// without a message leaves the field empty.
AuthError withServerMessage(AuthError e, const Json& body)
{
  e.serverMessage = AuthErrorMapper::message(body);
  return e;
}

// Returns an error when there is no HTTP answer to interpret, and nothing when there is one. An
// empty result therefore guarantees that error.response is set with a positive status, which both
// exception mappers and retryAfterOf() rely on when they dereference it. Timeouts and connection
// errors are settled by their kind alone, even if a response is attached.
std::optional<AuthError> fromTransport(const TransportError& error)
{
  switch (error.kind) {
    case TransportErrorKind::connectionTimeout:
    case TransportErrorKind::sendTimeout:
    case TransportErrorKind::receiveTimeout: return make(AuthErrorKind::timeout, "auth_err_timeout");
    case TransportErrorKind::connectionError: return make(AuthErrorKind::network, "auth_err_network");
    default: break;
  }
  // A status of 0 or less counts as no answer. Here a cancelled call and a bad certificate keep
  // their own texts, and whatever other kind arrives without an answer reads as a network error.
  if (!error.response || error.response->status <= 0) {
    if (error.kind == TransportErrorKind::cancel) return make(AuthErrorKind::unknown, "auth_err_unknown");
    if (error.kind == TransportErrorKind::badCertificate)
      return make(AuthErrorKind::badCertificate, "auth_err_bad_certificate");
    return make(AuthErrorKind::network, "auth_err_network");
  }
  return std::nullopt;
}

// Call only after fromTransport() returned nothing, because the response is dereferenced without a
// test.
std::optional<QString> retryAfterOf(const TransportError& error)
{
  const auto v = error.response->header("retry-after");
  if (!v) return std::nullopt;
  return QString::fromLatin1(*v);
}

// A header of "30" gives the text with a number and seconds = "30". A missing or unreadable header
// gives the plain wait-a-moment text. The clock is needed for headers that hold a date instead of
// a count.
AuthError tooManyRequests(int status, const std::optional<QString>& retryAfter)
{
  if (const auto seconds = AuthErrorMapper::parseRetryAfter(retryAfter, Clock::now())) {
    AuthError e = make(AuthErrorKind::tooManyRequests, "auth_err_too_many_requests_seconds", status);
    e.args.insert(QStringLiteral("seconds"), QString::number(*seconds));
    return e;
  }
  return make(AuthErrorKind::tooManyRequests, "auth_err_too_many_requests", status);
}

// Flattens a validation entry that is either one string or a list of them: ["Too short", 5, "No
// symbol"] becomes "Too short No symbol". Other shapes give an empty string, so a later contains()
// test on it simply fails.
QString entryText(const Json& v)
{
  if (v.is_string()) return QString::fromStdString(v.get_ref<const std::string&>());
  if (v.is_array()) {
    QStringList parts;
    for (const auto& item : v)
      if (item.is_string()) parts << QString::fromStdString(item.get_ref<const std::string&>());
    return parts.join(QLatin1Char(' '));
  }
  return QString();
}

// Compares with fixed English names, so the result does not depend on the device's locale. It
// returns 1 to 12, or 0 for an unknown name, which makeUtc() turns into an empty result.
int monthOf(const QString& name)
{
  static const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec"};
  for (int i = 0; i < 12; ++i)
    if (name.compare(QLatin1String(kMonths[i]), Qt::CaseInsensitive) == 0) return i + 1;
  return 0;
}

// Impossible values such as 31 February, hour 24 or second 60 give nothing instead of being rolled
// over to the next valid moment.
std::optional<QDateTime> makeUtc(int year, int month, int day, int h, int m, int s)
{
  const QDate date(year, month, day);
  const QTime time(h, m, s);
  if (!date.isValid() || !time.isValid() || month == 0) return std::nullopt;
  return QDateTime(date, time, Qt::UTC);
}

}  // namespace

// The switch has no default, so a compiler can warn when a new kind lacks a name; the last return
// covers values outside the enumerators.
QString authErrorKindName(AuthErrorKind kind)
{
  switch (kind) {
    case AuthErrorKind::passwordMustChange: return QStringLiteral("passwordMustChange");
    case AuthErrorKind::invalidCredentials: return QStringLiteral("invalidCredentials");
    case AuthErrorKind::accountNotFound: return QStringLiteral("accountNotFound");
    case AuthErrorKind::deviceConflict: return QStringLiteral("deviceConflict");
    case AuthErrorKind::accountLocked: return QStringLiteral("accountLocked");
    case AuthErrorKind::tooManyRequests: return QStringLiteral("tooManyRequests");
    case AuthErrorKind::network: return QStringLiteral("network");
    case AuthErrorKind::timeout: return QStringLiteral("timeout");
    case AuthErrorKind::server: return QStringLiteral("server");
    case AuthErrorKind::forbidden: return QStringLiteral("forbidden");
    case AuthErrorKind::validation: return QStringLiteral("validation");
    case AuthErrorKind::currentPasswordIncorrect: return QStringLiteral("currentPasswordIncorrect");
    case AuthErrorKind::passwordPolicy: return QStringLiteral("passwordPolicy");
    case AuthErrorKind::passwordMismatch: return QStringLiteral("passwordMismatch");
    case AuthErrorKind::sessionExpired: return QStringLiteral("sessionExpired");
    case AuthErrorKind::deviceNotAuthorized: return QStringLiteral("deviceNotAuthorized");
    case AuthErrorKind::wrongApp: return QStringLiteral("wrongApp");
    case AuthErrorKind::unknown: return QStringLiteral("unknown");
    case AuthErrorKind::badCertificate: return QStringLiteral("badCertificate");
  }
  return QStringLiteral("unknown");
}

AuthError AuthError::unknownError()
{
  (void)kAuthErrorTexts;
  return make(AuthErrorKind::unknown, "auth_err_unknown");
}

// Anything but a non-empty string reads as nothing, so callers need a single test. The text is not
// trimmed: a lone space still counts as a value.
std::optional<QString> AuthErrorMapper::field(const Json& body, const char* name)
{
  const Json& v = jsonField(body, name);
  if (!v.is_string()) return std::nullopt;
  QString s = QString::fromStdString(v.get_ref<const std::string&>());
  if (s.isEmpty()) return std::nullopt;
  return s;
}

// A "code" is accepted in any form, but "error" only when it looks like a machine code. {"error":
// "account_locked"} gives that code, while {"error": "Account locked"} gives nothing here and can
// serve as the message instead.
std::optional<QString> AuthErrorMapper::code(const Json& body)
{
  if (auto c = field(body, "code")) return c;
  if (auto e = field(body, "error"); e && authErrorIsLowerCode(*e)) return e;
  return std::nullopt;
}

// The locale-aware choice comes first, then "message", then "error". The last is used only when it
// is prose, which keeps a bare code such as "device_pending" in that field from being taken as
// readable text.
std::optional<QString> AuthErrorMapper::message(const Json& body)
{
  if (auto m = ServerMessageLocale::pick(body)) return m;
  if (auto m = field(body, "message")) return m;
  if (auto e = field(body, "error"); e && !authErrorIsLowerCode(*e)) return e;
  return std::nullopt;
}

// Rounds up, so the user is not told to return too early: 60 seconds left gives (60 + 59) / 60 =
// 1, and 61 seconds gives 2. A lock that has already ended gives 1, never 0. A missing or
// unreadable time gives nothing, and the caller then uses the text without minutes.
std::optional<int> AuthErrorMapper::minutesUntil(const std::optional<QString>& lockedUntil, const QDateTime& now)
{
  if (!lockedUntil) return std::nullopt;
  const auto at = coerceDateTime(Json(lockedUntil->toStdString()));
  if (!at) return std::nullopt;
  const qint64 seconds = now.secsTo(*at);
  if (seconds <= 0) return 1;
  // The limit is applied while the value is still 64 bits wide; narrowing first could turn a
  // far-off date into a wrong number.
  return static_cast<int>(qMin<qint64>((seconds + 59) / 60, std::numeric_limits<int>::max()));
}

// Reads the three HTTP date forms. The first two must end in GMT; the third names no zone and is
// taken as UTC. The weekday is matched for its shape only and is not checked against the date.
std::optional<QDateTime> AuthErrorMapper::parseHttpDate(const QString& value)
{
  const QString s = value.trimmed();
  // IMF-fixdate: "Sun, 06 Nov 1994 08:49:37 GMT"
  static const QRegularExpression imf(
      QStringLiteral("^[A-Za-z]{3}, (\\d{2}) ([A-Za-z]{3}) (\\d{4}) (\\d{2}):(\\d{2}):(\\d{2}) GMT$"));
  // RFC 850: "Sunday, 06-Nov-94 08:49:37 GMT"
  static const QRegularExpression rfc850(
      QStringLiteral("^[A-Za-z]+, (\\d{2})-([A-Za-z]{3})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) GMT$"));
  // asctime: "Sun Nov  6 08:49:37 1994"
  static const QRegularExpression asctime(
      QStringLiteral("^[A-Za-z]{3} ([A-Za-z]{3}) +(\\d{1,2}) (\\d{2}):(\\d{2}):(\\d{2}) (\\d{4})$"));
  if (const auto m = imf.match(s); m.hasMatch()) {
    return makeUtc(m.captured(3).toInt(), monthOf(m.captured(2)), m.captured(1).toInt(), m.captured(4).toInt(),
                   m.captured(5).toInt(), m.captured(6).toInt());
  }
  if (const auto m = rfc850.match(s); m.hasMatch()) {
    // Two-digit years pivot at 70: 69 becomes 2069, 70 becomes 1970 and 94 becomes 1994.
    int year = m.captured(3).toInt();
    year += year < 70 ? 2000 : 1900;
    return makeUtc(year, monthOf(m.captured(2)), m.captured(1).toInt(), m.captured(4).toInt(), m.captured(5).toInt(),
                   m.captured(6).toInt());
  }
  if (const auto m = asctime.match(s); m.hasMatch()) {
    return makeUtc(m.captured(6).toInt(), monthOf(m.captured(1)), m.captured(2).toInt(), m.captured(3).toInt(),
                   m.captured(4).toInt(), m.captured(5).toInt());
  }
  return std::nullopt;
}

// The result lies between 1 and the largest int, or is nothing when the value is blank or fits
// neither form. "120" gives 120, "0" and "-5" give 1, a date 90 seconds ahead gives 90, and a date
// in the past gives 1.
std::optional<int> AuthErrorMapper::parseRetryAfter(const std::optional<QString>& value, const QDateTime& now)
{
  if (!value) return std::nullopt;
  const QString s = value->trimmed();
  if (s.isEmpty()) return std::nullopt;
  static const QRegularExpression whole(QStringLiteral("^[+-]?\\d+$"));
  if (whole.match(s).hasMatch()) {
    bool ok = false;
    const qlonglong n = s.toLongLong(&ok);
    // The pattern has already proved that the text is a whole number, so a failed conversion can
    // only mean that it does not fit 64 bits. The sign then picks the end of the range.
    if (!ok) return s.startsWith(QLatin1Char('-')) ? 1 : std::numeric_limits<int>::max();
    if (n <= 0) return 1;
    return static_cast<int>(qMin<qlonglong>(n, std::numeric_limits<int>::max()));
  }
  const auto date = parseHttpDate(s);
  if (!date) return std::nullopt;
  const qint64 seconds = now.toUTC().secsTo(*date);
  // The bounds are applied in 64 bits before narrowing, and the lower one lifts past dates to 1.
  return static_cast<int>(qBound<qint64>(1, seconds, qint64(std::numeric_limits<int>::max())));
}

AuthError AuthErrorMapper::fromLoginException(const TransportError& error)
{
  if (auto e = fromTransport(error)) return *e;
  return fromLoginResponse(error.response->status, error.response->data, retryAfterOf(error));
}

// Shares the transport step with login, so timeouts and lost connections give the same errors for
// both calls.
AuthError AuthErrorMapper::fromChangePasswordException(const TransportError& error)
{
  if (auto e = fromTransport(error)) return *e;
  return fromChangePasswordResponse(error.response->status, error.response->data, retryAfterOf(error));
}

// The body's code matters only under 403 and 423. A 401, 404 or 422 is settled by status alone and
// carries no server message, so a 401 reads as wrong credentials whatever its body says.
AuthError AuthErrorMapper::fromLoginResponse(int status, const Json& body, const std::optional<QString>& retryAfter)
{
  (void)kAuthErrorTexts;
  const auto c = code(body);
  // Without a code each of these tests is false, so a bare 403 falls through to the general
  // forbidden error.
  const auto is = [&](const char* v) { return c && *c == QLatin1String(v); };
  switch (status) {
    case 401: return make(AuthErrorKind::invalidCredentials, "auth_err_invalid_credentials", status);
    case 403: {
      if (is("password_must_change")) {
        // The passwordMustChange kind is given only together with a pending token, so whoever
        // handles that kind can count on having one. Without a token the same text is returned as
        // plain forbidden.
        if (const auto token = field(body, "access_token")) {
          AuthError e = make(AuthErrorKind::passwordMustChange, "auth_err_password_change_required", status);
          e.pendingToken = token;
          return e;
        }
        return make(AuthErrorKind::forbidden, "auth_err_password_change_required", status);
      }
      if (is("device_pending")) return make(AuthErrorKind::deviceNotAuthorized, "auth_err_device_pending_approval", status);
      // Only the denied status is singled out here; a pending status or an approval reason gets
      // the general not-authorized text. An absent device_status compares unequal to "denied".
      if (is("device_not_trusted")) {
        const bool denied = field(body, "device_status") == QStringLiteral("denied");
        return withServerMessage(make(AuthErrorKind::deviceNotAuthorized,
                                      denied ? "auth_err_device_denied" : "auth_err_device_not_authorized", status),
                                 body);
      }
      // Denied is tested before the approval reason, so a body with device_status "denied" and
      // reason "approval" reads as denied. Either a reason of "approval" or a status of "pending"
      // is enough for the waiting text.
      if (is("device_not_authorized")) {
        const auto deviceStatus = field(body, "device_status");
        if (deviceStatus == QStringLiteral("denied"))
          return make(AuthErrorKind::deviceNotAuthorized, "auth_err_device_denied", status);
        if (field(body, "reason") == QStringLiteral("approval") || deviceStatus == QStringLiteral("pending"))
          return make(AuthErrorKind::deviceNotAuthorized, "auth_err_device_pending_approval", status);
        return withServerMessage(make(AuthErrorKind::deviceNotAuthorized, "auth_err_device_not_authorized", status),
                                 body);
      }
      if (is("app_not_authorized"))
        return withServerMessage(make(AuthErrorKind::wrongApp, "auth_err_wrong_app", status), body);
      if (is("account_pending_approval"))
        return withServerMessage(make(AuthErrorKind::forbidden, "auth_err_account_pending_approval", status), body);
      // Takes unknown codes as well as missing ones. The server message is kept because
      // localized() prefers it for this kind.
      return withServerMessage(make(AuthErrorKind::forbidden, "auth_err_forbidden", status), body);
    }
    case 404: return make(AuthErrorKind::accountNotFound, "auth_err_account_not_found", status);
    case 422: return make(AuthErrorKind::validation, "auth_err_invalid_input", status);
    // This status has two meanings. The account_locked code or a non-empty locked_until means a
    // locked account; otherwise it is a device conflict. With locked_until 150 seconds ahead, (150
    // + 59) / 60 gives minutes = "3". An unreadable time still means locked, but selects the text
    // without a number.
    case 423: {
      const auto lockedUntil = field(body, "locked_until");
      if (is("account_locked") || lockedUntil) {
        if (const auto minutes = minutesUntil(lockedUntil, Clock::now())) {
          AuthError e = make(AuthErrorKind::accountLocked, "auth_err_account_locked_minutes", status);
          e.args.insert(QStringLiteral("minutes"), QString::number(*minutes));
          return e;
        }
        return make(AuthErrorKind::accountLocked, "auth_err_account_locked", status);
      }
      return withServerMessage(make(AuthErrorKind::deviceConflict, "auth_err_device_conflict", status), body);
    }
    case 429: return tooManyRequests(status, retryAfter);
    default: break;
  }
  // Other statuses below 500, such as 409, end as unknown with the status kept but no server
  // message.
  if (status >= 500) return make(AuthErrorKind::server, "auth_err_server", status);
  return make(AuthErrorKind::unknown, "auth_err_unknown", status);
}

// For 422 the cause is found by searching for lower-cased English phrases, so a change in the
// server's wording can change the kind. The order matters: a message naming the current password
// wins even when errors also holds a new_password entry. The remaining statuses are settled
// without looking for phrases.
AuthError AuthErrorMapper::fromChangePasswordResponse(int status, const Json& body,
                                                      const std::optional<QString>& retryAfter)
{
  (void)kAuthErrorTexts;
  if (status == 422) {
    // A missing message becomes an empty string, which fails every phrase test below and leaves
    // the decision to the errors object.
    const QString m = message(body).value_or(QString()).toLower();
    const Json& errors = jsonField(body, "errors");
    if (m.contains(QLatin1String("current password")))
      return make(AuthErrorKind::currentPasswordIncorrect, "auth_pw_current_incorrect", status);
    if (errors.is_object() && errors.contains("new_password")) {
      // An entry such as ["The confirmation does not match"] contains "confirm" and reads as a
      // mismatch; other entries for this field, even of an unexpected shape, read as a policy
      // failure.
      if (entryText(jsonField(errors, "new_password")).toLower().contains(QLatin1String("confirm")))
        return make(AuthErrorKind::passwordMismatch, "auth_pw_mismatch", status);
      return withServerMessage(make(AuthErrorKind::passwordPolicy, "auth_pw_policy", status), body);
    }
    // Reached when errors has no new_password entry, so the message's wording is the only
    // remaining hint of a policy failure. Without such a hint the error is general validation, for
    // which localized() shows the server's message.
    if (m.contains(QLatin1String("uppercase")) || m.contains(QLatin1String("symbol")) ||
        m.contains(QLatin1String("at least")))
      return withServerMessage(make(AuthErrorKind::passwordPolicy, "auth_pw_policy", status), body);
    return withServerMessage(make(AuthErrorKind::validation, "auth_err_invalid_input", status), body);
  }
  // Here a 401 means that the session has ended, whereas fromLoginResponse() reads it as wrong
  // credentials.
  if (status == 401) return make(AuthErrorKind::sessionExpired, "auth_err_session_expired", status);
  if (status == 429) return tooManyRequests(status, retryAfter);
  if (status >= 500) return make(AuthErrorKind::server, "auth_err_server", status);
  // Unlike the login mapper, this keeps the server message for an unknown error, so a 403 that
  // explains itself is shown in the server's words.
  return withServerMessage(make(AuthErrorKind::unknown, "auth_err_unknown", status), body);
}

// The server's message is shown only for the kinds listed here, and a blank one does not count. A
// wrongApp or passwordPolicy error therefore shows its local text even with a message attached,
// while a forbidden error shows the server's. A kind added later keeps its local text until it is
// listed.
QString AuthErrorText::localized(const AuthError& error)
{
  (void)kAuthErrorTexts;
  if (error.serverMessage && !error.serverMessage->trimmed().isEmpty()) {
    switch (error.kind) {
      case AuthErrorKind::forbidden:
      case AuthErrorKind::deviceConflict:
      case AuthErrorKind::validation:
      case AuthErrorKind::unknown: return *error.serverMessage;
      case AuthErrorKind::deviceNotAuthorized:
        // Pending, denied and general refusals share this kind, so the key tells them apart: only
        // the general one gives way to the server's message.
        if (error.messageKey == QLatin1String("auth_err_device_not_authorized")) return *error.serverMessage;
        break;
      default: break;
    }
  }
  return ErrorTexts::text(error.messageKey, error.args);
}

}  // namespace vel
