#pragma once
// The body of the server's offers evaluation for a cart. The live cart keeps
// the JSON text it sent as the draft's offers signature, so the same cart
// must always encode to the same text.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/sale/cart_line.h"

namespace vel {

class OfferEvaluateRequest {
 public:
  // "order_type"; "customer_id", "code" and "voucher_code" trimmed when not
  // blank; "delivery_fee" as a real when above 0; "products": every line's
  // wire form without its "note", its amounts at `decimals`.
  static nlohmann::ordered_json body(const std::optional<QString>& couponCode,
                                     const std::optional<QString>& customerId, const QString& orderType,
                                     const std::vector<SelectOrderProductModel>& lines,
                                     const std::optional<QString>& voucherCode, Decimal deliveryFee,
                                     int decimals = 2);
};

}  // namespace vel
