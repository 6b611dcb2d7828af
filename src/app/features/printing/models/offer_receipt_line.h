#pragma once
// One offer or discount line of an order, as the cart draft, the place-order
// body and the receipt carry it.
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"

namespace vel {

struct OfferReceiptLine {
  QString labelAr;
  std::optional<QString> labelEn;
  Decimal amount;
  // "promotion", "campaign", "coupon", "voucher", "points", "delivery",
  // "free_item" or another source name.
  QString kind;
  int quantity = 1;

  // The English label when asked for a non-Arabic one and it is not blank,
  // else the Arabic label.
  QString label(bool arabic) const
  {
    if (!arabic && labelEn && !labelEn->trimmed().isEmpty()) return *labelEn;
    return labelAr;
  }

  bool operator==(const OfferReceiptLine&) const = default;
};

}  // namespace vel
