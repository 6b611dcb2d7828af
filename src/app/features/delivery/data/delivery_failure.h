#pragma once
// The failure of the delivery and fleet clients: the server's own message
// and code when it gave them, the status, and whether the request may have
// taken effect on the back end although the till heard no yes (no answer
// came, or the back end broke: 500 and above).
#include <optional>

#include "core/errors/failures.h"

namespace vel {

struct TransportError;

class DeliveryFailure final : public Failures {
 public:
  DeliveryFailure(QString message, std::optional<QString> code, std::optional<int> statusCode)
      : Failures(std::move(message), std::move(code), FailureKind::unknown),
        statusCode(statusCode),
        uncertain(!statusCode || *statusCode >= 500) {}

  std::optional<int> statusCode;
  bool uncertain = true;

  // The answer's trimmed "message" when it is a text not blank, else the
  // shared client's own wording of the error; its "code" when a non-empty
  // text.
  static DeliveryFailure fromHttpError(const TransportError& error);
};

}  // namespace vel
