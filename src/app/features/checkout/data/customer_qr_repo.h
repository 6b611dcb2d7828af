#pragma once
// What a customer's personal QR code (their points or wallet code) stands
// for, as the back end tells it: a customer of this store, a code of
// another kind, a customer this store does not know, or nothing usable.
// The verify never fails: every failure is one of the two failure outcomes.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

#include "core/money/decimal.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

enum class CustomerQrOutcome { customer, wrongCodeType, notFoundHere, unsupported, error };

struct CustomerQrResult {
  CustomerQrOutcome outcome = CustomerQrOutcome::error;
  QString customerId;  // only with `customer`
  // The customer's record as the back end sent it (an object), only with
  // `customer` and only when the answer carried one; the till reads it as
  // its customer record when it attaches it.
  std::optional<nlohmann::ordered_json> customer;

  // The record's points in this store ("pivot"."points"), 0 without.
  Decimal points() const;

  static CustomerQrResult classify(const std::optional<nlohmann::ordered_json>& customer,
                                   const std::optional<nlohmann::ordered_json>& data,
                                   const std::optional<QString>& code, int status);
  bool operator==(const CustomerQrResult&) const = default;
};

class CustomerQrRepo {
 public:
  // POST "/customer/qr/verify" {"code": text} with the stored token.
  static QCoro::Task<CustomerQrResult> verify(HttpHelper& http, QString code);
  // The answer's status and body, read leniently.
  static CustomerQrResult classifyAnswer(int status, const nlohmann::ordered_json& body);
};

}  // namespace vel
