#pragma once
// The POS PIN calls. Every failure is thrown as a PosPinError; callers never
// see the HTTP client's own error. It keeps nothing between calls.
#include <QtCore/QString>
#include <optional>

#include "core/network/http_types.h"
#include "features/auth/data/errors/pos_pin_error.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

struct PosPinStatus {
  bool mustChange = false;
  bool set = false;
  bool operator==(const PosPinStatus&) const = default;
};

class PosPinRepo {
 public:
  static constexpr qint64 kVerifyLimitMs = 5000;

  // Each call goes out on the shared client of `http`.
  // GET "/auth/user/pos-pin/status".
  static QCoro::Task<PosPinStatus> status(HttpHelper& http, QString token);
  // POST "/auth/user/pos-pin/verify" {"pin", "device_id"}; 5 s at most.
  static QCoro::Task<void> verifyPin(HttpHelper& http, QString deviceId, QString pin, QString token);
  // POST "/auth/user/pos-pin" {"pin", "pin_confirmation", "current_pin"?, "password"?}.
  static QCoro::Task<void> setPin(HttpHelper& http, std::optional<QString> currentPin, QString newPin, QString token,
                                  std::optional<QString> password = std::nullopt);

  static HttpHeaders authHeaders(const QString& token);
  // The status record of an answer body.
  static PosPinStatus statusFromBody(const nlohmann::ordered_json& body);
};

}  // namespace vel
