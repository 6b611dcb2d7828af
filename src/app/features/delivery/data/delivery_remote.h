#pragma once
// What the delivery and fleet data sources share: each request carries
// "Accept" and, while a token is stored, its bearer "Authorization" on top
// of the shared client's own headers; a query entry without a value is
// left out; the answer body is a map or, whatever else came, an empty one.
// Error statuses and transport errors are handed on as they are, for the
// repository to word.
#include <QtCore/QString>

#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/network/http_types.h"
#include "di/http_client_handle.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// Query entries in the order sent; one whose value is none is dropped.
using DeliveryQuery = std::vector<std::pair<QString, std::optional<QString>>>;

struct RemoteAnswer {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  // Set when the request failed: an error status, a time-out, no connection.
  std::optional<TransportError> error;
};

// The request as sent by both data sources.
struct DeliveryRequest {
  QByteArray method = "GET";
  QString path;
  DeliveryQuery query;
  std::optional<nlohmann::ordered_json> body;
  HttpHeaders extraHeaders;
};

// The token is read at every request from `prefs`, the store of the helper
// whose client this is: it outlives that helper, so while the client is
// there so is the store. A client that is gone answers as cancelled.
QCoro::Task<RemoteAnswer> sendDeliveryRequest(CacheHelper& prefs, HttpClientHandle client, DeliveryRequest request);

// A map as it is; anything else (a list, a text, no body) an empty map.
nlohmann::ordered_json deliveryAnswerBody(const nlohmann::ordered_json& body);

}  // namespace vel
