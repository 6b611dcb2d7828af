#pragma once
// The typed refusal of a sign-in or password change. The screens never read
// raw replies: they read the kind (what to do), the translation key and its
// named arguments (what the user reads) and, for some kinds, the server's own
// message. The mappers are pure: no I/O.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/errors/error_texts.h"

namespace vel {

struct TransportError;

// In declaration order. badCertificate is a kind of its own: a connection
// whose certificate does not verify is not "no internet".
enum class AuthErrorKind {
  passwordMustChange,
  invalidCredentials,
  accountNotFound,
  deviceConflict,
  accountLocked,
  tooManyRequests,
  network,
  timeout,
  server,
  forbidden,
  validation,
  currentPasswordIncorrect,
  passwordPolicy,
  passwordMismatch,
  sessionExpired,
  deviceNotAuthorized,
  wrongApp,
  unknown,
  badCertificate,
};

// "invalidCredentials", ...: what a sign-in failure carries as its code.
QString authErrorKindName(AuthErrorKind kind);

struct AuthError {
  AuthErrorKind kind = AuthErrorKind::unknown;
  QString messageKey;
  TrArgs args;
  std::optional<QString> serverMessage;
  // The short-lived token that comes with a password-must-change refusal.
  // Never logged.
  std::optional<QString> pendingToken;
  std::optional<int> status;

  static AuthError unknownError();
  bool operator==(const AuthError&) const = default;
};

class AuthErrorMapper {
 public:
  static AuthError fromLoginException(const TransportError& error);
  static AuthError fromChangePasswordException(const TransportError& error);
  static AuthError fromLoginResponse(int status, const nlohmann::ordered_json& body,
                                     const std::optional<QString>& retryAfter);
  static AuthError fromChangePasswordResponse(int status, const nlohmann::ordered_json& body,
                                              const std::optional<QString>& retryAfter);

  // Seconds to wait from a "retry-after" value: a whole number (at least 1)
  // or an HTTP date (seconds from now, at least 1); nothing otherwise.
  static std::optional<int> parseRetryAfter(const std::optional<QString>& value, const QDateTime& now);
  // An HTTP date in any of its three forms (IMF-fixdate, RFC 850, asctime), UTC.
  static std::optional<QDateTime> parseHttpDate(const QString& value);

  // Body readers: a non-empty text field; the lower-case code ("code", else an
  // "error" that matches ^[a-z][a-z_]*$); the server message in the user's
  // language, else "message", else an "error" that is not a code.
  static std::optional<QString> field(const nlohmann::ordered_json& body, const char* name);
  static std::optional<QString> code(const nlohmann::ordered_json& body);
  static std::optional<QString> message(const nlohmann::ordered_json& body);
  // Minutes until "locked_until", rounded up, at least 1; nothing when it is
  // absent or unparsable.
  static std::optional<int> minutesUntil(const std::optional<QString>& lockedUntil, const QDateTime& now);
};

class AuthErrorText {
 public:
  // The server's message for the kinds that show it, else the translation of
  // the key with the error's arguments.
  static QString localized(const AuthError& error);
};

}  // namespace vel
