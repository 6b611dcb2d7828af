/*
 * Sends the password change and folds each ending into one outcome: a refusal mapped from the
 * reply, an unknown error for anything thrown, or success with an optional new token. Callers get
 * no exception from the request, so they must look at the variant.
 */
#include "features/auth/data/repos/auth_repo.h"

#include <QCoroTask>

#include "core/network/http_helper.h"

namespace vel {

using Json = nlohmann::ordered_json;

QCoro::Task<ChangePasswordOutcome> AuthRepoImpl::changePassword(QString current, QString next, QString confirmation,
                                                                QString token)
{
  try {
    HttpHeaders h;
    h.set("Authorization", "Bearer " + token.toUtf8());
    h.set("Accept", "application/json");
    h.set("Content-Type", "application/json");
    Json body = Json::object();
    body["current_password"] = current.toStdString();
    body["new_password"] = next.toStdString();
    body["new_password_confirmation"] = confirmation.toStdString();
    const HttpResult r = co_await http_.client().post(QStringLiteral("/auth/user/password/change"), body, h);
    if (!r.ok()) co_return AuthErrorMapper::fromChangePasswordException(r.error());
    // Success without a token is still success: a missing, non-string or empty "access_token"
    // leaves this empty rather than passing on a blank token.
    std::optional<QString> token;
    if (r.data().is_object()) {
      const auto it = r.data().find("access_token");
      if (it != r.data().end() && it->is_string() && !it->get<std::string>().empty())
        token = QString::fromStdString(it->get<std::string>());
    }
    co_return token;
  } catch (...) {
    co_return AuthError::unknownError();
  }
}

}  // namespace vel
