#pragma once
// The back end's refusal to sell a pharmacy box from an expired batch.
#include <QtCore/QString>

#include <nlohmann/json_fwd.hpp>

#include "core/errors/failures.h"
#include "core/network/http_types.h"

namespace vel {

// True when the body is an object whose "code" or "error_code", or whose
// "errors" object's "code", is "batch_expired".
bool isBatchExpired(const nlohmann::ordered_json& body);
bool isBatchExpired(const HttpResponse& reply);

// The cashier's text for that refusal, Arabic unless the request language is
// "en", naming the first "expiry_date" found in the body, its "data" object
// or its "errors" object.
QString batchExpiredMessage(const nlohmann::ordered_json& body);
QString batchExpiredMessage(const HttpResponse& reply);

// Words the refusal for ServerFailure: code "batch_expired" and the text above.
class BatchExpiryWording final : public RefusalWording {
 public:
  std::optional<std::pair<QString, QString>> word(const nlohmann::ordered_json& body) const override;
};

}  // namespace vel
