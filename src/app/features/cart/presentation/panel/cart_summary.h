#pragma once
// The figures of the cart's totals card, read afresh from the live cart and
// its invoice: the discount sum of the folded bar and the rows of the
// expanded card. The grand total is the pay bar's, not the card's.
#include <QtCore/QString>

#include <vector>

#include "core/money/decimal.h"
#include "core/state/list_model.h"

namespace vel {

class OrderDetailsCubit;

struct CartSummaryRow {
  QString key;
  QString label;
  QString value;
  bool green = false;  // the discount green
  bool operator==(const CartSummaryRow&) const = default;
};

struct CartSummary {
  Decimal discountSum;
  QString discountText;  // empty when the sum is not above 0
  std::vector<CartSummaryRow> rows;
};

CartSummary cartSummary(const OrderDetailsCubit& cart, const QString& currencyCode, bool arabic);

class CartSummaryRowsModel final : public ListModel<CartSummaryRow> {
 public:
  explicit CartSummaryRowsModel(QObject* parent = nullptr);
};

}  // namespace vel
