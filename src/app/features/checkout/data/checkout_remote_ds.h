#pragma once
// The back-end calls of checkout: tenders posted to and removed from an
// existing order, the order's settle, its refund, the users who may approve
// an action and the signed-in employee's own supervisor PIN. Every call reads
// the stored token when it is made and gives a value or a failure; nothing
// throws. The composition root makes the till's one data source over its
// helper; tests give their own behind the same interface.
#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/money/decimal.h"
#include "features/checkout/domain/settle_key.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

enum class RefundType { full, partialLineItem };
enum class RefundReason { wrongItem, customerCancel, equipmentFail, freeKey };

QString refundTypeWire(RefundType type);
QString refundReasonWire(RefundReason code);

struct RefundRequest {
  QString orderId;
  RefundType refundType = RefundType::full;
  std::optional<QString> lineItemId;
  Decimal amount;
  std::optional<QString> tenderMethod;
  RefundReason reasonCode = RefundReason::customerCancel;
  std::optional<QString> supervisorPin;
  std::optional<QString> approverId;
  QDateTime requestedAt;
  QString idempotencyKey;

  // An empty key becomes a fresh UUID v4.
  static RefundRequest make(QString orderId, RefundType type, Decimal amount, RefundReason reason,
                            QDateTime requestedAt, QString idempotencyKey = {},
                            std::optional<QString> lineItemId = std::nullopt,
                            std::optional<QString> tenderMethod = std::nullopt,
                            std::optional<QString> supervisorPin = std::nullopt,
                            std::optional<QString> approverId = std::nullopt);
  nlohmann::ordered_json toJson() const;
};

namespace checkout {

// A user who may approve an action.
struct Approver {
  QString id;
  std::optional<QString> name;
  std::optional<QString> nameAr;
  std::optional<QString> nameEn;
  bool isOwner = false;
  bool operator==(const Approver&) const = default;

  static Approver fromJson(const nlohmann::ordered_json& j);
  // The body's "data" when it is an object; elements without an id dropped.
  static std::vector<Approver> listFromResponse(const nlohmann::ordered_json& body);
  // The name in the interface language, then any other; "Manager 2" when
  // none is there.
  QString displayName(const QString& language, int position) const;
};

}  // namespace checkout

// GET "/store/users/approvers" with the fallback below.
QCoro::Task<Result<std::vector<checkout::Approver>>> checkoutApproversFor(HttpHelper& http, QString permission);

class CheckoutRemoteDs {
 public:
  // Every call goes through `http`, which outlives the data source.
  explicit CheckoutRemoteDs(HttpHelper& http) : http_(http) {}
  virtual ~CheckoutRemoteDs() = default;

  // What the settles through this source ended in, by order.
  SettleOutcomes& outcomes() { return outcomes_; }

  // POST "/store/order/<id>/tenders" under the key; the reply object.
  virtual QCoro::Task<Result<nlohmann::ordered_json>> addTender(QString idempotencyKey, QString orderId,
                                                                nlohmann::ordered_json body);
  // DELETE "/store/order/<id>/tenders/<tid>"; the reply object, or {}.
  virtual QCoro::Task<Result<nlohmann::ordered_json>> removeTender(QString orderId, QString serverTenderId,
                                                                   bool terminalReversed = false,
                                                                   std::optional<QString> supervisorPin = std::nullopt,
                                                                   std::optional<QString> approverId = std::nullopt);
  // POST "/store/order/<id>/settle" with the ids as given. A 409
  // "already_paid" is a success with "already_paid" true; a 409
  // "card_tender_captured" naming a tender a success with "captured_card"
  // true. A reply that is not an object reads as {}.
  virtual QCoro::Task<Result<nlohmann::ordered_json>> settle(QString idempotencyKey, QString orderId,
                                                             std::vector<QString> tenderIds);
  // GET "/store/order/<id>": the order object of the answer.
  virtual QCoro::Task<Result<nlohmann::ordered_json>> fetchOrder(QString orderId);
  virtual QCoro::Task<Result<nlohmann::ordered_json>> refundOrder(RefundRequest request);
  // A permission the back end does not know ("controlled_dispense",
  // "store_settings_manage", "branch_edit": 422) is asked as "order_void".
  virtual QCoro::Task<Result<std::vector<checkout::Approver>>> fetchApprovers(QString permission)
  {
    return checkoutApproversFor(http_, std::move(permission));
  }
  // None on success, else the text to show.
  virtual QCoro::Task<std::optional<QString>> setOwnSupervisorPin(QString pin, QString employeeId);

 private:
  HttpHelper& http_;
  SettleOutcomes outcomes_;
};

}  // namespace vel
