#pragma once
// What runs once after an order is paid: the cash drawer when cash was
// taken, the table freed, the cart cleared when it was that order, the
// receipt printed when the store wants it, and the paid success view.
//
// Once means once: a completion claims its key for 30 s, and the paid order
// ids are remembered (the last 256) next to the claims, so neither a repeated
// settle answer nor a late second tap completes an order again. The
// automatic receipt goes out under the order's own id, the key the print
// button and every other print of the order use, so the print-job ledger
// prints it once (also when a copy queued in an outage is printed later).
//
// The neighbours (drawer, printer, orders, tables, the live cart, the
// success view) are reached through CompletionPorts, which the composition
// root implements; the claims run on vel::Clock, so tests move a fake clock.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/money/decimal.h"
#include "features/checkout/domain/paid_success.h"
#include "features/checkout/domain/tender_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CompletionPorts {
 public:
  virtual ~CompletionPorts() = default;
  // The screen the completion was started from is still there.
  virtual bool contextMounted() = 0;
  virtual bool isArabic() = 0;
  virtual QString currencyCode() = 0;
  // In the background: the drawer pulse when the store opens it on cash.
  virtual void kickDrawer() = 0;
  // One read of the paid order; none when it cannot be read.
  virtual QCoro::Task<std::optional<SettledOrder>> readOrder(QString orderId) = 0;
  // The number and place the till knows already (orders list, table).
  virtual PaidSuccessIds localIds(const QString& orderId) = 0;
  // The live cart continues this order: its order type and table code.
  virtual std::optional<std::pair<QString, QString>> cartContinues(const QString& orderId) = 0;
  virtual void freeTable(bool isArabic, const QString& orderId, const QString& tableId) = 0;
  virtual void resetOrderContext() = 0;
  virtual QString translateOrderType(const QString& type) = 0;
  // Whether the receipt prints by itself and whether a printer is set up.
  virtual QCoro::Task<bool> autoPrints() = 0;
  virtual QCoro::Task<bool> printerConfigured() = 0;
  // The receipt of the read order under its print key.
  virtual QCoro::Task<void> printReceipt(nlohmann::ordered_json record, QString printKey, QString methodLabel,
                                         bool reprint, bool automatic) = 0;
  // Completes when the cashier closed the view.
  virtual QCoro::Task<void> showPaidSuccess(PaidSuccessRequest request) = 0;
};

struct AfterSettleRequest {
  bool hasCash = false;
  QString orderId;
  std::optional<QString> orderNoHint;
  std::optional<QString> targetHint;
  std::vector<TenderModel> tenders;
  Decimal change;
  Decimal total;
};

class PaymentCompletion {
 public:
  static constexpr qint64 kClaimMs = 30'000;
  static constexpr int kCompletedOrders = 256;
  static constexpr qint64 kReadTimeoutMs = 2'000;

  explicit PaymentCompletion(std::shared_ptr<CompletionPorts> ports);

  // True when the key was not claimed in the last 30 s; claims it.
  bool claim(const QString& key);
  // The pay screen's own completion of a placed order: false when the order
  // was completed before or is being completed now.
  bool claimOrder(const QString& orderId);
  bool wasCompleted(const QString& orderId) const;
  QCoro::Task<void> afterSettle(AfterSettleRequest request);

  // The method label of a payment; none when no tender counts.
  static std::optional<QString> tenderLabel(const std::vector<TenderModel>& tenders, bool isArabic,
                                            const QString& currencyCode);
  // The total a settled split payment completes with: the override when
  // given, else the counted tenders above 0 less the change (a change not
  // above 0 counts as 0), never below 0.
  static Decimal settledTotal(const std::vector<TenderModel>& tenders, const Decimal& change,
                              const std::optional<Decimal>& totalOverride);
  // The order's print key: its id, as every print of it uses.
  static QString receiptPrintKey(const QString& orderId);

 private:
  void noteCompleted(const QString& orderId);

  std::shared_ptr<CompletionPorts> ports_;
  std::map<QString, qint64> claims_;
  std::deque<QString> completed_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
