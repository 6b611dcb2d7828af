#pragma once
// Password change with the current password.
#include <QtCore/QString>

#include <optional>
#include <variant>

#include "features/auth/data/errors/auth_error.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// The new access token (none when the reply held none), or the refusal.
using ChangePasswordOutcome = std::variant<std::optional<QString>, AuthError>;

class AuthRepo {
 public:
  virtual ~AuthRepo() = default;
  // POST "/auth/user/password/change" on the shared client, bearer `token`.
  virtual QCoro::Task<ChangePasswordOutcome> changePassword(QString current, QString next, QString confirmation,
                                                            QString token);
};

}  // namespace vel
