#pragma once
// Password change with the current password.
#include <QtCore/QString>

#include <optional>
#include <variant>

#include "features/auth/data/errors/auth_error.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

// The new access token (none when the reply held none), or the refusal.
using ChangePasswordOutcome = std::variant<std::optional<QString>, AuthError>;

class AuthRepo {
 public:
  virtual ~AuthRepo() = default;
  // POST "/auth/user/password/change" on the shared client, bearer `token`.
  virtual QCoro::Task<ChangePasswordOutcome> changePassword(QString current, QString next, QString confirmation,
                                                            QString token) = 0;
};

// Keeps nothing between calls but the helper it asks through, which
// outlives it.
class AuthRepoImpl final : public AuthRepo {
 public:
  explicit AuthRepoImpl(HttpHelper& http) : http_(http) {}
  QCoro::Task<ChangePasswordOutcome> changePassword(QString current, QString next, QString confirmation,
                                                    QString token) override;

 private:
  HttpHelper& http_;
};

}  // namespace vel
