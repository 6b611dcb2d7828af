#pragma once
// Parking the open cart from the cart panel. One park at a time for the
// whole till: pressing park again while one runs does nothing.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

#include "features/orders/data/parked_cart_store.h"
#include "features/orders/domain/live_cart.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ParkCartAction : public QObject {
  Q_OBJECT

 public:
  ParkCartAction(ParkedCartStore& store, LiveCart& cart, SellScreen& sell, TableService& tables,
                 QObject* parent = nullptr);

  bool isBusy() const { return busy_; }
  // `mounted` tells whether the view that asked is still shown.
  QCoro::Task<void> parkCurrentCart(std::function<bool()> mounted = {});

 signals:
  // kind: a NoticeKind; key and its arguments from the text tables.
  void notice(int kind, const QString& key, const QStringList& args);

 private:
  ParkedCartStore& store_;
  LiveCart& cart_;
  SellScreen& sell_;
  TableService& tables_;
  bool busy_ = false;
};

}  // namespace vel
