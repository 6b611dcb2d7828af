#pragma once
// The split tender sheet as its callers see it: the pay screen, the QR wait
// dialog, the orders screen and a table's close tile open it for one order
// and learn whether it was settled and with what. The composition root owns
// the one opener and passes it to them.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/checkout/domain/tender_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct SplitTenderRequest {
  QString orderId;
  // False leaves the after-payment steps to the caller.
  bool afterPay = true;
  // "cash", "credit", "points" or "instapay" seed the first tender.
  std::optional<QString> initialMethod;
  // The order's amount due when the caller knows it; else the live cart's total.
  std::optional<Decimal> orderTotalOverride;
  // Tenders already on the order (checks paid before) that the due above
  // leaves out: the settle names them beside this payment's own.
  std::vector<QString> paidTenderIds;
  std::optional<QString> orderNoHint;
  std::optional<QString> targetHint;
};

struct SplitTenderResult {
  // True only when the order was settled; a dismissed sheet gives false.
  bool settled = false;
  bool hasCash = false;
  Decimal change;
  std::vector<TenderModel> tenders;
  // Closed after a settle without an answer, and the order could not be
  // read back: it may be paid. Never "left unpaid".
  bool outcomeUnknown = false;
};

class SplitTenderOpener {
 public:
  virtual ~SplitTenderOpener() = default;
  virtual QCoro::Task<SplitTenderResult> show(SplitTenderRequest request) = 0;
};

}  // namespace vel
