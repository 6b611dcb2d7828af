#pragma once
// The typed refusal of a POS PIN call (verify, set, status).
#include <QtCore/QString>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/errors/error_texts.h"

namespace vel {

struct TransportError;

// In declaration order. badCertificate is its own kind so that the PIN
// screen never takes a connection it cannot trust for "offline" and checks
// the PIN against the offline record instead.
enum class PosPinErrorKind {
  invalidPin,
  notSet,
  locked,
  invalidFormat,
  network,
  timeout,
  server,
  wrongCurrent,
  unknown,
  accountLocked,
  sessionExpired,
  badCertificate,
};

QString posPinErrorKindName(PosPinErrorKind kind);

struct PosPinError {
  PosPinErrorKind kind = PosPinErrorKind::unknown;
  QString messageKey;
  TrArgs args;
  std::optional<int> status;
  std::optional<int> retryAfter;    // seconds
  std::optional<int> attemptsLeft;
  std::optional<QString> code;      // kept for sessionExpired
  std::optional<QString> reason;    // kept for sessionExpired

  static PosPinError unknownError();
  static PosPinError timeoutError();  // the 5 s bound of the verify call
  QString text() const { return ErrorTexts::text(messageKey, args); }
  bool operator==(const PosPinError&) const = default;
};

class PosPinErrorMapper {
 public:
  static PosPinError fromException(const TransportError& error);
  static PosPinError fromResponse(int status, const nlohmann::ordered_json& body);
};

}  // namespace vel
