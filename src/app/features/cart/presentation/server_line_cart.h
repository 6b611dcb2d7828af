#pragma once
// What the void of a server line asks of the live cart. The live cart
// (OrderDetailsCubit) implements it; tests give a small cart of their own.
#include <QtCore/QString>

#include <optional>

#include "features/sale/cart_line.h"

namespace vel {

class ServerLineCart {
 public:
  virtual ~ServerLineCart() = default;
  // The line with this identity while it is in the cart.
  virtual std::optional<SelectOrderProductModel> lineByIdentity(quint64 identity) const = 0;
  // The server order the cart's server lines belong to; empty when none.
  virtual QString serverOrderId() const = 0;
  // Drops the first server line with this server item id, with no undo and
  // no risk event (the server recorded the void).
  virtual void dropServerLine(const QString& serverItemId) = 0;
  // Removes the line as removeOrder does: a server line records the risk
  // event "item_removed_after_print" for its whole quantity, with no undo.
  virtual void removeLine(quint64 identity) = 0;
  // Adds the line as a new line of its own (not merged), priced for its
  // quantity.
  virtual void addLocalLine(SelectOrderProductModel line) = 0;
  // The cart's error notice (already translated).
  virtual void showError(const QString& text) = 0;
};

}  // namespace vel
