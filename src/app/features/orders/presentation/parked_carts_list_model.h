#pragma once
// The rows of the parked carts sheet, oldest first. A reload reports only
// what changed, row by row (a deleted cart's row goes, the others keep their
// delegates).
#include <QtCore/QDateTime>

#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/orders/data/parked_cart_store.h"

namespace vel {

struct ParkedCartRow {
  QString id;
  QString title;  // label · mode · items
  QString preview;
  QDateTime createdAt;
  bool operator==(const ParkedCartRow&) const = default;
};

class ParkedCartsListModel : public ListModel<ParkedCartRow> {
 public:
  // The roles in this order (the first is Qt::UserRole + 1).
  enum Role {
    CartIdRole = Qt::UserRole + 1,
    RowKeyRole,     // "parked-" + id
    RecallKeyRole,  // "parked-recall-" + id
    TitleRole,
    PreviewRole,
    AgeRole,        // empty when there is none
  };

  explicit ParkedCartsListModel(QObject* parent = nullptr);

  void setCarts(std::vector<ParkedCart> carts);
  const std::vector<ParkedCart>& carts() const { return carts_; }
  // The age is read against this time (the clock's when unset).
  void setNow(std::optional<QDateTime> now) { now_ = now; }

  static QString modeLabel(int mode);
  static QString title(const ParkedCart& cart);

 private:
  QString ageOf(const ParkedCartRow& row) const;

  std::vector<ParkedCart> carts_;
  std::optional<QDateTime> now_;
};

}  // namespace vel
