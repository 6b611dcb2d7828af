#pragma once
// The QR payment's wait as its opener sees it: the sale completion opens
// the wait for a placed QR order and learns how it ended (paid on the
// customer's phone, settled with other tenders, or left unpaid). The
// composition root owns the one opener and passes it in.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "features/checkout/domain/qr_pay_token.h"
#include "features/checkout/domain/tender_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpResult;

enum class QrWaitOutcome { paid, otherTender, leftUnpaid };

struct QrWaitRequest {
  QString orderId;
  Decimal total;
  QString currencyCode;
  // The place-order answer's "qr_url" when it starts with "http".
  std::optional<QString> initialLink;
};

struct QrWaitResult {
  Decimal change;
  bool hasCash = false;
  QrWaitOutcome outcome = QrWaitOutcome::leftUnpaid;
  std::optional<QString> paidLabel;
  std::vector<TenderModel> tenders;
  Decimal total;
};

class QrWaitOpener {
 public:
  virtual ~QrWaitOpener() = default;
  // None when the wait went away without an outcome.
  virtual QCoro::Task<std::optional<QrWaitResult>> show(QrWaitRequest request) = 0;
};

// What the wait asks of the till.
class QrWaitPorts {
 public:
  virtual ~QrWaitPorts() = default;
  // The reachability monitor (started if need be) says online.
  virtual bool online() = 0;
  virtual bool arabicUi() = 0;
  // GET "/store/order/<id>/pay-token", or, forced, POST with no body.
  virtual QCoro::Task<HttpResult> fetchPayToken(QString orderId, bool forced) = 0;
  // The order object of GET "/store/order/<id>"; none when not found.
  // Throws when the read failed.
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> readOrder(QString orderId) = 0;
  virtual CustomerDisplayPusher& customerDisplay() = 0;
};

}  // namespace vel
