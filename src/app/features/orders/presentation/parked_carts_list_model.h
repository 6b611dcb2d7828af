#pragma once
// The rows of the parked carts sheet, oldest first.
#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>

#include <optional>
#include <vector>

#include "features/orders/data/parked_cart_store.h"

namespace vel {

class ParkedCartsListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ rowCount NOTIFY countChanged)

 public:
  enum Role {
    CartIdRole = Qt::UserRole + 1,
    RowKeyRole,     // "parked-" + id
    RecallKeyRole,  // "parked-recall-" + id
    TitleRole,      // label · mode · items
    PreviewRole,
    AgeRole,        // empty when there is none
  };

  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QHash<int, QByteArray> roleNames() const override;

  void setCarts(std::vector<ParkedCart> carts);
  const std::vector<ParkedCart>& carts() const { return carts_; }
  // The age is read against this time (the clock's when unset).
  void setNow(std::optional<QDateTime> now) { now_ = now; }

  static QString modeLabel(int mode);
  QString title(const ParkedCart& cart) const;

 signals:
  void countChanged();

 private:
  std::vector<ParkedCart> carts_;
  std::optional<QDateTime> now_;
};

}  // namespace vel
