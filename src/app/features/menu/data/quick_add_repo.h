#pragma once
// The back-end calls of the empty menu's sheets, with the signed-in token:
// the default category and the product (each under an "Idempotency-Key" the
// sheet keeps across retries of the same form, so an answer lost on the way
// never makes two), the scan's quick add for a code, and the starter menu's
// presets and their apply.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include "core/network/http_types.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

// Each call goes through the helper it is given.
struct QuickAddRepo {
  // POST "/store/category".
  static QCoro::Task<HttpResult> createCategory(HttpHelper& http, nlohmann::ordered_json body, QString idempotencyKey);
  // POST "/store/product".
  static QCoro::Task<HttpResult> createProduct(HttpHelper& http, nlohmann::ordered_json body, QString idempotencyKey);
  // GET "/store/onboarding/catalog-presets".
  static QCoro::Task<HttpResult> presets(HttpHelper& http);
  // POST "/store/onboarding/catalog-presets/<key>/apply" with {}; the key is
  // one path segment. A key that cannot be one fails before sending.
  static QCoro::Task<HttpResult> applyPreset(HttpHelper& http, QString presetKey, QString idempotencyKey);
};

}  // namespace vel
