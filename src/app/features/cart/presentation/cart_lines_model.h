#pragma once
// The cart's lines as the views list them: one row per line, keyed by the
// line's identity, so a quantity change repaints that one row and a removed
// line leaves with its own animation.
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

#include "core/state/list_model.h"
#include "features/sale/cart_line.h"

namespace vel {

struct CartLineRow {
  QString key;  // the line's identity
  QString name;
  qint64 quantity = 1;
  QString unitPriceText;
  QString lineTotalText;
  QString note;
  QStringList addonLabels;
  int course = 0;  // 0: none
  bool isServerLine = false;
  QString weightText;
  bool operator==(const CartLineRow&) const = default;

  // `decimals`: of the store currency.
  static CartLineRow of(const SelectOrderProductModel& line, int decimals);
};

class CartLinesModel final : public ListModel<CartLineRow> {
 public:
  explicit CartLinesModel(QObject* parent = nullptr);
  void setLines(const std::vector<SelectOrderProductModel>& lines, int decimals);
};

}  // namespace vel
