/*
 * Runs the two steps of a password reset: requestCode asks for a code to be sent, and
 * resetPassword hands that code back with the new password. Both build their body from the same
 * account, so it must name the same e-mail or phone in each step. Failed replies go through
 * fromTransport to fromReply, which picks a message key; exceptions end as the generic failure, so
 * callers only read the variant.
 */
#include "features/auth/data/repos/forgot_password_repo.h"

#include <QCoroTask>
#include <cmath>

#include "core/network/http_helper.h"

namespace vel {

using Json = nlohmann::ordered_json;

QString resetChannelName(ResetChannel channel)
{
  switch (channel) {
    case ResetChannel::whatsapp: return QStringLiteral("whatsapp");
    case ResetChannel::sms: return QStringLiteral("sms");
    case ResetChannel::email: return QStringLiteral("email");
  }
  return QStringLiteral("whatsapp");
}

// A filled e-mail wins over the phone, which is then left out. With neither, "phone" goes out as
// an empty text.
Json ResetAccount::toJson() const
{
  Json j = Json::object();
  if (isEmail()) {
    j["email"] = email->toStdString();
    return j;
  }
  j["phone"] = phone.value_or(QString()).toStdString();
  if (countryCode && !countryCode->isEmpty()) j["country_code"] = countryCode->toStdString();
  return j;
}

namespace {

std::optional<QString> forgotPasswordRepoText(const Json& body, const char* key)
{
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(key);
  if (it == body.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

// Numbers only; a huge or fractional value is clamped to a sane whole count.
std::optional<int> number(const Json& body, const char* key)
{
  if (!body.is_object()) return std::nullopt;
  const auto it = body.find(key);
  if (it == body.end() || !it->is_number()) return std::nullopt;
  // Read as a double so that whole and fractional numbers share one path: 1.2 becomes 2, so a wait
  // is not cut short, -5 becomes 0 and 1000000 becomes 86400. The cap comes before the cast, which
  // keeps the value within int.
  const double v = it->get<double>();
  if (!std::isfinite(v)) return std::nullopt;
  if (v <= 0) return 0;
  return v > 86400.0 ? 86400 : int(std::ceil(v));
}

}  // namespace

// The rules run from the most to the least specific, and the first that fits decides. Code,
// attempts and wait time are read up front, so each failure carries them whatever its message.
ResetFailure ResetFailure::fromReply(std::optional<int> status, const Json& body)
{
  const auto code = forgotPasswordRepoText(body, "code");
  const auto attempts = number(body, "attempts_left");
  const auto retry = number(body, "retry_after");
  const auto make = [&](const char* key) { return ResetFailure(QString::fromLatin1(key), code, attempts, retry); };
  if (!status) return make("auth.reset.errorNetwork");
  // The status outranks the code: a 429 with "invalid_code" still tells the user to wait.
  if (*status == 429) return make("auth.reset.errorWait");
  const QString c = code.value_or(QString());
  if (c == "too_many_requests" || c == "locked") return make("auth.reset.errorWait");
  if (c == "too_many_attempts" || c == "code_expired") return make("auth.reset.errorCodeExpired");
  if (c == "invalid_or_expired_token" || c == "invalid_code") return make("auth.reset.errorCode");
  // Must stay ahead of the 422 rule: a 422 whose message mentions "uppercase" gets the policy
  // text, not the general one. The match is case-sensitive.
  if (forgotPasswordRepoText(body, "message").value_or(QString()).contains(QLatin1String("uppercase"))) return make("auth.reset.errorPolicy");
  if (*status == 422) return make("auth.reset.errorCheck");
  return make("auth.reset.errorGeneric");
}

ResetFailure ResetFailure::fromTransport(const TransportError& error)
{
  // Only a bad response that holds a reply has a status and body to judge; all else goes in
  // without a status and reads as a network failure.
  if (error.kind == TransportErrorKind::badResponse && error.response)
    return fromReply(error.response->status, error.response->data);
  return fromReply(std::nullopt, Json());
}

Json ForgotPasswordRepoImpl::requestBody(const ResetAccount& account, ResetChannel channel, const QString& app)
{
  Json body = account.toJson();
  // An e-mail account sends no channel. For a phone, whatever is not sms goes out as whatsapp,
  // even ResetChannel::email.
  if (!account.isEmail()) body["channel"] = channel == ResetChannel::sms ? "sms" : "whatsapp";
  body["app"] = app.toStdString();
  return body;
}

QCoro::Task<RequestCodeOutcome> ForgotPasswordRepoImpl::requestCode(ResetAccount account, ResetChannel channel)
{
  try {
    const HttpResult r =
        co_await http_.postData(requestBody(account, channel, appType_), QStringLiteral("/auth/user/forgot-password"));
    if (!r.ok()) co_return ResetFailure::fromTransport(r.error());
    // Empty when the reply has no usable "resend_after", which is still a success.
    co_return number(r.data(), "resend_after");
  } catch (...) {
    co_return ResetFailure(QStringLiteral("auth.reset.errorGeneric"));
  }
}

QCoro::Task<ResetPasswordOutcome> ForgotPasswordRepoImpl::resetPassword(ResetAccount account, QString password,
                                                                         QString confirmation, QString code)
{
  try {
    Json body = account.toJson();
    body["token"] = code.toStdString();
    body["password"] = password.toStdString();
    body["password_confirmation"] = confirmation.toStdString();
    body["app"] = appType_.toStdString();
    const HttpResult r = co_await http_.postData(body, QStringLiteral("/auth/user/reset-password"));
    if (!r.ok()) co_return ResetFailure::fromTransport(r.error());
    std::optional<QString> email;
    if (r.data().is_object()) {
      // The user may sit under "data" or at the top level; the inner object is preferred when
      // there is one.
      const Json* holder = &r.data();
      const auto data = r.data().find("data");
      if (data != r.data().end() && data->is_object()) holder = &*data;
      const auto user = holder->find("user");
      if (user != holder->end() && user->is_object()) {
        const auto e = user->find("email");
        if (e != user->end() && !e->is_null())
          email = e->is_string() ? QString::fromStdString(e->get<std::string>()) : QString::fromStdString(e->dump());
      }
    }
    // When the reply names no e-mail, the one the reset was asked for stands in; a phone account
    // then yields success with no e-mail.
    if (!email && account.isEmail()) email = account.email;
    co_return email;
  } catch (...) {
    co_return ResetFailure(QStringLiteral("auth.reset.errorGeneric"));
  }
}

}  // namespace vel
