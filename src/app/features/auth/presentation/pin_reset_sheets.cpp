/*
 * Holds the state and the server calls of two forgotten-PIN dialogs. PinResetSheet sets a new PIN,
 * proved by a sent code or by a manager's PIN, and both ways end in postNewPin;
 * EmployeeForgotPinSheet trades a phone number and a code for a login model. Each call starts from
 * HttpHelper::unsent(), so a missing helper ends as if there were no connection. After a server
 * answer self and shown_ are checked, and an answer for a destroyed or dismissed sheet is dropped.
 * Errors are kept as SheetMessage keys and translated when text() is read.
 */
#include "features/auth/presentation/pin_reset_sheets.h"

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/helpers/caching_data.h"
#include "core/network/http_helper.h"
#include "core/utils/digits.h"
#include "features/auth/data/errors/auth_error.h"

namespace vel {

namespace {
using Json = nlohmann::ordered_json;

// Whole numbers are accepted as well as strings, so an id of 17 becomes "17". A missing key, a
// null or a decimal gives nothing.
std::optional<QString> pinResetSheetsTextOf(const Json& body, const char* key)
{
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(key);
  if (it == body.end()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::fromStdString(it->dump());
  return std::nullopt;
}

// A whole count from the wire, or nothing (non-numbers, NaN, absurd values).
std::optional<int> countOf(const Json& body, const char* key)
{
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(key);
  if (it == body.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  // The upper bound also keeps the cast below within int, as converting a double outside that
  // range is undefined. 3.7 passes and is cut to 3.
  if (!std::isfinite(v) || v < 0 || v > 1e6) return std::nullopt;
  return int(v);
}

// The status and body of an answer; nothing when no answer came.
struct Answer {
  int status;
  const Json& body;
};
std::optional<Answer> answerOf(const TransportError& e)
{
  if (e.kind != TransportErrorKind::badResponse || !e.response) return std::nullopt;
  // The Answer refers to the body held by the error, so it must not be kept longer than the error.
  return Answer{e.response->status, e.response->data};
}

SheetMessage keyed(const char* key, TrArgs args = {}) { return SheetMessage{QString::fromLatin1(key), std::move(args)}; }

HttpHeaders resetHeaders(const HttpHelper& http)
{
  return HttpHeaders{{"Authorization", "Bearer " + http.token().toUtf8()}, {"Accept", "application/json"}};
}

Json requestBody() { return Json{{"channel", "whatsapp"}}; }

// Only 0 to 9 are in the class, so Arabic-Indic digits are refused here and not converted.
bool fourAsciiDigits(const QString& s)
{
  static const QRegularExpression re(QStringLiteral("^[0-9]{4}$"));
  return re.match(s).hasMatch();
}

QString currentUserId(const CacheHelper* prefs) { return prefs ? CachingData::cachedUserId(*prefs) : QString(); }

const bool kPinResetSheetsTexts = [] {
  ErrorTexts::addFallbacks({
      {"auth.pinResetNoPhone", "No mobile on your account — change it with your password.",
       "مفيش موبايل على حسابك — غيّره بالباسورد."},
      {"auth.pinResetSub", "We sent a code to {}. Enter it and choose a new PIN.",
       "بعتنالك كود على {}. اكتبه واختار رقم سري جديد."},
      {"Passwords do not match", "Passwords do not match", "كلمتين المرور مش متطابقين"},
  });
  return true;
}();
}  // namespace

QString SheetMessage::text() const
{
  if (verbatim) return key;
  // The current language is tried first, then English; if neither has the key, the empty result
  // leaves the choice to ErrorTexts.
  const ErrorTexts::Translator tables = [](const QString& k) -> std::optional<QString> {
    if (auto own = CodegenLoader::find(I18n::instance().language(), k)) return own;
    return CodegenLoader::find(QStringLiteral("en"), k);
  };
  return ErrorTexts::text(key, args, tables);
}

QString Approver::label() const
{
  // The first name that is not empty is used, the Arabic one before the others; with none at all a
  // dash stands in.
  for (const QString* s : {&nameAr, &name, &nameEn})
    if (!s->isEmpty()) return s->trimmed().isEmpty() ? QStringLiteral("—") : *s;
  return QStringLiteral("—");
}

std::optional<Approver> Approver::fromJson(const Json& j)
{
  if (!j.is_object()) return std::nullopt;
  const auto id = pinResetSheetsTextOf(j, "id");
  // The id is what saveByManager sends as approver_id, so an entry without one is dropped. Missing
  // names are only left empty, as label() copes with that.
  if (!id || id->isEmpty()) return std::nullopt;
  return Approver{*id, pinResetSheetsTextOf(j, "name").value_or(QString()), pinResetSheetsTextOf(j, "name_ar").value_or(QString()),
                  pinResetSheetsTextOf(j, "name_en").value_or(QString())};
}

// --- PIN reset dialog ----------------------------------------------------

PinResetSheet::PinResetSheet(HttpHelper* http, CacheHelper* prefs, QObject* parent)
    : QObject(parent), http_(http), prefs_(prefs)
{
  (void)kPinResetSheetsTexts;
}

void PinResetSheet::setError(std::optional<SheetMessage> e)
{
  error_ = std::move(e);
  // Emitted also when the error is cleared. Callers change busy_ or other flags first and let this
  // one signal publish them together.
  emit changed();
}

void PinResetSheet::dismiss()
{
  // A call under way is not cancelled by this; its answer is ignored when it arrives, because
  // shown_ is down.
  shown_ = false;
  emit changed();
}

void PinResetSheet::finish(const QString& pin)
{
  // The result is in place and the sheet marked closed before either signal, so a listener of
  // finished can read both.
  result_ = pin;
  shown_ = false;
  emit changed();
  emit finished(pin);
}

SheetMessage PinResetSheet::messageFor(const TransportError& error)
{
  const auto answer = answerOf(error);
  if (answer) {
    const QString code = pinResetSheetsTextOf(answer->body, "code").value_or(QString());
    if (code == QLatin1String("no_phone")) return keyed("auth.pinResetNoPhone");
    static const QStringList verbatimCodes = {"invalid_supervisor_pin", "supervisor_pin_locked", "approver_not_authorized",
                                              "approver_is_self", "pin_too_easy"};
    // For these codes the server's own text is shown untranslated. If the body has no message
    // string, the status decides below, as for an unknown code.
    if (verbatimCodes.contains(code)) {
      const auto it = answer->body.find("message");
      if (it != answer->body.end() && it->is_string())
        return SheetMessage{QString::fromStdString(it->get<std::string>()), {}, true};
    }
    if (code == QLatin1String("invalid_code")) {
      // An attempts_left of 2 is passed on as the argument n = "2". A missing or unusable count
      // gives the plain text.
      if (auto left = countOf(answer->body, "attempts_left"))
        return keyed("auth.reset.errorCodeLeft", {{QStringLiteral("n"), QString::number(*left)}});
      return keyed("auth.reset.errorCode");
    }
  }
  // The body's code was looked at first, so a 429 that carries invalid_code is reported as a wrong
  // code and not as a wait.
  if (!answer) return keyed("auth.reset.errorNetwork");
  if (answer->status == 429) return keyed("auth.reset.errorWait");
  return keyed("auth.reset.errorGeneric");
}

QCoro::Task<void> PinResetSheet::request()
{
  if (busy_) co_return;
  QPointer<PinResetSheet> self(this);
  busy_ = true;
  setError(std::nullopt);
  // Built outside the co_await: g++ 12 cannot keep string literals of an
  // initializer list in a coroutine frame.
  const Json body = requestBody();
  HttpResult r = HttpHelper::unsent();
  if (http_) r = co_await http_->client().post(QStringLiteral("/auth/user/pos-pin/reset/request"), HttpBody(body), resetHeaders(*http_));
  if (!self || !shown_) co_return;
  if (r.ok()) {
    codeSent_ = true;
    destinationHint_ = pinResetSheetsTextOf(r.data(), "destination_hint").value_or(QString());
    error_.reset();
  } else {
    // codeSent_ is not lowered, so when a repeated request fails the earlier send still counts.
    error_ = messageFor(r.error());
  }
  busy_ = false;
  emit changed();
}

QCoro::Task<void> PinResetSheet::save()
{
  if (busy_) co_return;
  // Only the length is tested, after trimming: " 482913 " passes. Whether the code is right is for
  // the server to say.
  if (code.trimmed().size() != 6) {
    setError(keyed("auth.reset.codeRequired"));
    co_return;
  }
  // newPinReady has already set the error, so there is nothing more to show.
  if (!newPinReady()) co_return;
  Json body = Json::object();
  body["code"] = code.trimmed().toStdString();
  co_await postNewPin(QStringLiteral("/auth/user/pos-pin/reset/confirm"), std::move(body));
}

bool PinResetSheet::newPinReady()
{
  // The format is tested before the match: 12 typed twice asks for four digits, while 4821 and
  // 4812 are reported as different.
  if (!fourAsciiDigits(newPin)) {
    setError(keyed("auth.employeePinRequired"));
    return false;
  }
  if (confirmation != newPin) {
    setError(keyed("Passwords do not match"));
    return false;
  }
  return true;
}

// The path and the body are taken by value, so they live in the coroutine frame while the call is
// out. The caller fills in its proof; the two PIN fields are added here.
QCoro::Task<bool> PinResetSheet::postNewPin(QString path, Json body)
{
  QPointer<PinResetSheet> self(this);
  busy_ = true;
  setError(std::nullopt);
  body["pin"] = newPin.toStdString();
  body["pin_confirmation"] = confirmation.toStdString();
  // The field may be edited during the call, and finish has to report the PIN that was sent.
  const QString pin = newPin;
  HttpResult r = HttpHelper::unsent();
  if (http_) r = co_await http_->client().post(path, HttpBody(body), resetHeaders(*http_));
  if (!self || !shown_) co_return false;
  busy_ = false;
  if (r.ok()) {
    finish(pin);
    co_return true;
  }
  setError(messageFor(r.error()));
  co_return false;
}

QCoro::Task<void> PinResetSheet::openManager()
{
  // Returning when managerMode_ is already up keeps a second tap from fetching the list again.
  if (managerMode_ || busy_) co_return;
  QPointer<PinResetSheet> self(this);
  managerMode_ = true;
  approversLoading_ = true;
  setError(std::nullopt);
  const QString me = currentUserId(prefs_);
  const HttpQuery query{{QStringLiteral("permission"), QStringLiteral("employee_security_manage")}};
  HttpResult r = HttpHelper::unsent();
  if (http_) r = co_await http_->client().get(QStringLiteral("/store/users/approvers"), query, resetHeaders(*http_));
  if (!self || !shown_) co_return;
  if (!r.ok()) {
    // A refusal by the server gets the network text too, as messageFor is not used for this list.
    error_ = keyed("auth.reset.errorNetwork");
  } else {
    const Json& body = r.data();
    const Json* list = body.is_array() ? &body : nullptr;
    // The list may be the body itself or sit under "data". contains has to come first, because
    // operator[] on a const object is undefined for a missing key.
    if (!list && body.is_object() && body.contains("data") && body["data"].is_array()) list = &body["data"];
    approvers_.clear();
    if (list)
      for (const auto& item : *list)
        if (auto a = Approver::fromJson(item); a && a->id != me) approvers_.push_back(*a);
    // A single candidate is chosen for the user. If the server lists 7 and 9 and the signed-in
    // user is 7, only 9 remains and is chosen; with two left, saveByManager asks for a choice.
    chosenApprover_ = approvers_.size() == 1 ? std::optional<QString>(approvers_.front().id) : std::nullopt;
    if (approvers_.isEmpty()) error_ = keyed("pinManager.none");
  }
  approversLoading_ = false;
  emit changed();
}

void PinResetSheet::chooseApprover(const QString& id)
{
  if (busy_) return;
  chosenApprover_ = id;
  setError(std::nullopt);
}

QCoro::Task<void> PinResetSheet::saveByManager()
{
  if (busy_) co_return;
  QPointer<PinResetSheet> self(this);
  // The checks run in the order manager, manager PIN, new PIN, and the first that fails sets the
  // only message shown.
  if (!chosenApprover_) {
    setError(keyed("pinManager.pickManager"));
    co_return;
  }
  if (managerPin.trimmed().isEmpty()) {
    setError(keyed("pinManager.managerPinRequired"));
    co_return;
  }
  if (!newPinReady()) co_return;
  Json body = Json::object();
  body["approver_id"] = chosenApprover_->toStdString();
  body["supervisor_pin"] = managerPin.trimmed().toStdString();
  // False can also mean that the sheet was dismissed or destroyed meanwhile, which is why self and
  // shown_ are tested again below.
  const bool ok = co_await postNewPin(QStringLiteral("/auth/user/pos-pin/reset/manager"), std::move(body));
  // A refused manager PIN is typed again, never kept: the view hears of it,
  // as the refusal's own change came before the PIN was gone.
  if (!ok && self && shown_) {
    managerPin.clear();
    emit changed();
  }
}

// --- employee forgot-PIN dialog ------------------------------------------

EmployeeForgotPinSheet::EmployeeForgotPinSheet(HttpHelper* http, DeviceBodySource deviceBody, QObject* parent)
    : QObject(parent), http_(http), deviceBody_(std::move(deviceBody))
{
}

void EmployeeForgotPinSheet::setError(std::optional<SheetMessage> e)
{
  error_ = std::move(e);
  emit changed();
}

void EmployeeForgotPinSheet::dismiss()
{
  shown_ = false;
  emit changed();
}

// Keeps digits and plus signs and drops the rest: "(010) 12-34" becomes "0101234".
QString EmployeeForgotPinSheet::phoneValue() const
{
  QString out;
  for (QChar c : latinDigits(phone))
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+')) out.append(c);
  return out;
}

SheetMessage EmployeeForgotPinSheet::requestError(const TransportError& error)
{
  const auto answer = answerOf(error);
  if (!answer) return keyed("auth.reset.errorNetwork");
  const QString code = pinResetSheetsTextOf(answer->body, "code").value_or(QString());
  // The first match wins, and a status is enough without its code: a 422 asks for the phone number
  // whatever its code says, unless that is too_many_requests.
  if (answer->status == 429 || code == QLatin1String("too_many_requests")) return keyed("auth.reset.errorWait");
  if (code == QLatin1String("invalid_phone") || answer->status == 422) return keyed("auth.empForgotPhoneRequired");
  if (code == QLatin1String("phone_channel_unavailable") || answer->status == 503)
    return keyed("auth.empForgotUnavailable");
  return keyed("auth.reset.errorGeneric");
}

SheetMessage EmployeeForgotPinSheet::verifyError(const TransportError& error)
{
  const auto answer = answerOf(error);
  if (!answer) return keyed("auth.reset.errorNetwork");
  const QString code = pinResetSheetsTextOf(answer->body, "code").value_or(QString());
  // Here the code decides before anything else, and the status is not read. What is not known
  // below goes to the login error mapper, since a verified code is a sign-in.
  if (code == QLatin1String("invalid_code")) {
    if (auto left = countOf(answer->body, "attempts_left"))
      return keyed("auth.reset.errorCodeLeft", {{QStringLiteral("n"), QString::number(*left)}});
    return keyed("auth.reset.errorCode");
  }
  if (code == QLatin1String("code_expired") || code == QLatin1String("too_many_attempts"))
    return keyed("auth.empForgotExpired");
  if (code == QLatin1String("locked")) return keyed("auth.reset.errorWait");
  const AuthError e = AuthErrorMapper::fromLoginException(error);
  return SheetMessage{e.messageKey, e.args};
}

QCoro::Task<void> EmployeeForgotPinSheet::send()
{
  if (busy_) co_return;
  QPointer<EmployeeForgotPinSheet> self(this);
  const QString value = phoneValue();
  // Counts the cleaned value, in which a plus sign is a character too: "+12345" is just long
  // enough.
  if (value.size() < 6) {
    setError(keyed("auth.empForgotPhoneRequired"));
    co_return;
  }
  busy_ = true;
  setError(std::nullopt);
  Json body = Json::object();
  body["phone"] = value.toStdString();
  body["channel"] = "whatsapp";
  HttpResult r = HttpHelper::unsent();
  if (http_) r = co_await http_->postData(std::move(body), QStringLiteral("/auth/user/phone/request-otp"));
  if (!self || !shown_) co_return;
  if (r.ok()) {
    codeSent_ = true;
    // A code typed for an earlier send is removed once a new one has gone out.
    code.clear();
    destinationHint_ = latinDigits(pinResetSheetsTextOf(r.data(), "destination_hint").value_or(QString()));
  } else {
    error_ = requestError(r.error());
  }
  busy_ = false;
  emit changed();
}

QCoro::Task<void> EmployeeForgotPinSheet::verify()
{
  if (busy_) co_return;
  QPointer<EmployeeForgotPinSheet> self(this);
  QString digits;
  // Separators are skipped and other digit forms converted, so "482-913" is sent as "482913".
  for (QChar c : latinDigits(code))
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  if (digits.size() != 6) {
    setError(keyed("auth.empForgotCodeRequired"));
    co_return;
  }
  busy_ = true;
  setError(std::nullopt);
  Json body = Json::object();
  // busy_ is already up while the device fields are gathered, so a second tap cannot start another
  // verification.
  if (deviceBody_) body = co_await deviceBody_();
  if (!self || !shown_) co_return;
  // Assigning by key throws on an array or a string, so a body that is not an object is replaced.
  // The phone and code are written after the device fields and win over equal keys.
  if (!body.is_object()) body = Json::object();
  body["phone"] = phoneValue().toStdString();
  body["code"] = digits.toStdString();
  HttpResult r = HttpHelper::unsent();
  if (http_) r = co_await http_->postData(std::move(body), QStringLiteral("/auth/user/phone/verify-otp"));
  if (!self || !shown_) co_return;
  busy_ = false;
  if (!r.ok()) {
    setError(verifyError(r.error()));
    co_return;
  }
  auto model = r.data().is_object() ? LoginModel::tryFromJson(r.data()) : std::nullopt;
  // A successful answer without an access token does not sign anyone in, so it is shown as an
  // error and the sheet stays open.
  if (!model || !model->accessToken || model->accessToken->isEmpty()) {
    setError(keyed("auth.reset.errorGeneric"));
    co_return;
  }
  // Stored before finished is emitted, so whoever handles the signal finds the login model in
  // place.
  result_ = std::move(*model);
  shown_ = false;
  emit changed();
  emit finished();
}

}  // namespace vel
