#pragma once
// The rows of the cart panel's line list: one per cart line, plus the undo
// row of a removed line in the place the line stood. A row's key is the
// line's merge key (followed by "#" and its index when an earlier line has
// the same key), so a quantity change repaints that one row and a line
// added or removed above another leaves the other's item, its open swipe
// pane and its pressed button as they were.
#include <QtCore/QString>

#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/sale/cart_line.h"

namespace vel {

class OrderDetailsCubit;

struct CartPanelRow {
  QString rowKey;
  bool isUndo = false;
  int index = 0;  // the line's place in the cart
  bool hasGap = false;
  QString name;
  QString productId;
  QString image;
  QString addonsText;
  QString note;
  QString variantText;
  QString courseText;
  QString weightText;
  QString totalText;
  QString catalogPriceText;  // set while the price was overridden
  qint64 quantity = 1;
  bool isServerLine = false;
  bool showCourseAction = false;
  bool operator==(const CartPanelRow&) const = default;
};

// "0.500 كجم" on an Arabic screen, "0.500 kg" on any other: the weight with
// three decimals and its unit in the screen's language (one language per
// line); none for a line without weight.
std::optional<QString> weightCartSubtitle(const SelectOrderProductModel& line, bool arabic);
// SKU, size, colour and sell unit that are set, joined by " · ".
std::optional<QString> variantCartSubtitle(const SelectOrderProductModel& line);
// The course text, or none without a course.
std::optional<QString> courseCartSubtitle(const SelectOrderProductModel& line);

// The rows for the cart as it is now, money in `currencyCode`; `courses`:
// the lines show their course.
std::vector<CartPanelRow> cartPanelRows(const OrderDetailsCubit& cart, const QString& currencyCode, bool courses);

class CartPanelRowsModel final : public ListModel<CartPanelRow> {
 public:
  explicit CartPanelRowsModel(QObject* parent = nullptr);
};

}  // namespace vel
