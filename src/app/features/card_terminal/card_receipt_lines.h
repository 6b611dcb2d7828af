#pragma once
// The card slip rows a receipt prints for an order. Until the till records
// its own terminal attempts these come from the order's server card payment
// (the first one): card tail, approval code, reference number and terminal.
#include <QtCore/QString>

#include <vector>

#include "core/models/card_payment.h"
#include "features/card_terminal/receipt_card_line.h"

namespace vel {

class CardReceiptLines {
 public:
  // Empty when there is nothing to print or the payments cannot be read.
  static std::vector<ReceiptCardLine> forOrder(const QString& orderId, bool arabic,
                                               const std::vector<CardPayment>& server = {});
};

}  // namespace vel
