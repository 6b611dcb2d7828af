#include "features/delivery/data/delivery_failure.h"

#include "core/network/http_types.h"

namespace vel {

DeliveryFailure DeliveryFailure::fromHttpError(const TransportError& error)
{
  const std::optional<int> status = error.status();
  std::optional<QString> message;
  std::optional<QString> code;
  const nlohmann::ordered_json& body = error.body();
  if (body.is_object()) {
    if (const auto it = body.find("message"); it != body.end() && it->is_string()) {
      const QString text = QString::fromStdString(it->get<std::string>()).trimmed();
      if (!text.isEmpty()) message = text;
    }
    if (const auto it = body.find("code"); it != body.end() && it->is_string() && !it->get<std::string>().empty())
      code = QString::fromStdString(it->get<std::string>());
  }
  if (!message) message = ServerFailure::fromTransportError(error).message;
  return DeliveryFailure(*message, code, status);
}

}  // namespace vel
