#pragma once
// The card slip rows a receipt prints for an order, from the best source
// this till has: its own terminal approval bound to the order (card, auth
// code, RRN, terminal and, for the demo terminal, that no real money
// moved), else the slip the cashier typed for it, else the order's first
// card payment as the back end returned it. A receipt never fails because
// of these rows: anything unreadable gives none.
#include <QtCore/QString>

#include <vector>

#include "core/models/card_payment.h"
#include "features/card_terminal/receipt_card_line.h"

namespace vel {

class CardPaymentLedger;
class ManualCardStore;

class CardReceiptLines {
 public:
  // Both outlive the lines.
  CardReceiptLines(CardPaymentLedger& ledger, ManualCardStore& manual);

  std::vector<ReceiptCardLine> forOrder(const QString& orderId, bool arabic,
                                        const std::vector<CardPayment>& server = {});
  // The rows of the back end's first card payment alone.
  static std::vector<ReceiptCardLine> fromServer(const std::vector<CardPayment>& server, bool arabic);

 private:
  CardPaymentLedger& ledger_;
  ManualCardStore& manual_;
};

}  // namespace vel
