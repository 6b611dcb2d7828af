#pragma once
// How the order details dialog starts and stays current, and what the
// sheets it opens start from: the shown order (the full copy of a slim row,
// loaded when opened), whether that copy could not be had or is older than
// the list's row, whether the kitchen copy action shows; the full copy an
// order is completed to for use and printing; a receipt printed straight
// from the list; and the first lines of the edit, partial refund and split
// sheets. The dialog itself draws these.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQuick/QQuickItem>

#include <memory>
#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/orders/data/models/orders_record.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class OrdersListCubit;
class OrderStampBook;

// What the dialog and the list's print need of the till besides the list.
class OrderDetailsPorts {
 public:
  virtual ~OrderDetailsPorts() = default;
  // The whole order by id, straight from the back end: none when it has
  // none; may throw.
  virtual QCoro::Task<std::optional<Orders>> fetchOrder(QString orderId) = 0;
  // The preference that shows the kitchen copy action.
  virtual QCoro::Task<bool> loadKitchenCopyButton() = 0;
  // The guarded receipt print of an order of the list, as a reprint.
  virtual QCoro::Task<void> printFromList(QPointer<QQuickItem> screen, Orders order,
                                          std::optional<QString> paymentMethod) = 0;
  virtual void warn(QPointer<QQuickItem> screen, const QString& text) = 0;
};

// The order for use: a slim order with an id becomes its full copy (from
// the list when there is one, else fetched); otherwise, and when no copy can
// be had, the order given.
QCoro::Task<Orders> completeOrder(QPointer<OrdersListCubit> list, std::shared_ptr<OrderDetailsPorts> ports, Orders order);

// Prints the receipt of a listed order; a slim order whose full copy cannot
// be had prints nothing and warns. `screen` gone meanwhile: nothing.
QCoro::Task<void> printOrderReceiptFromList(QPointer<OrdersListCubit> list, std::shared_ptr<OrderDetailsPorts> ports,
                                            QPointer<QQuickItem> screen, Orders order);

class OrderDetailsDialogState : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString orderId READ orderId NOTIFY changed)
  Q_PROPERTY(bool fullCopyFailed READ fullCopyFailed NOTIFY changed)
  Q_PROPERTY(bool olderCopy READ olderCopy NOTIFY changed)
  Q_PROPERTY(bool kitchenCopyButton READ kitchenCopyButton NOTIFY changed)

 public:
  // `list` may be none (the dialog then fetches by itself); `stamps` tells
  // which of two copies is newer.
  OrderDetailsDialogState(QPointer<OrdersListCubit> list, std::shared_ptr<OrderDetailsPorts> ports,
                          std::shared_ptr<OrderStampBook> stamps, QObject* parent = nullptr);

  // The dialog opens on `order`.
  void start(Orders order);
  // Another copy of the order arrived (a list change or a patch).
  void receive(const Orders& order);
  // Tries the full copy again after it failed.
  Q_INVOKABLE void retryFullCopy() { loadFullIfSlim(); }
  // The dialog went: arriving copies are dropped.
  void dismiss() { open_ = false; }

  const Orders& shown() const { return shown_; }
  QString orderId() const { return shown_.id.value_or(QString()); }
  bool fullCopyFailed() const { return fullCopyFailed_; }
  bool olderCopy() const { return olderCopy_; }
  bool kitchenCopyButton() const { return kitchenCopyButton_; }
  bool loadingFull() const { return loadingFull_; }

 signals:
  void changed();

 private:
  static QCoro::Task<void> readKitchenCopyButton(QPointer<OrderDetailsDialogState> self);
  static QCoro::Task<void> runLoadFull(QPointer<OrderDetailsDialogState> self, QString id);
  void loadFullIfSlim();

  QPointer<OrdersListCubit> list_;
  std::shared_ptr<OrderDetailsPorts> ports_;
  std::shared_ptr<OrderStampBook> stamps_;
  Orders shown_;
  bool open_ = false;
  bool fullCopyFailed_ = false;
  bool olderCopy_ = false;
  bool kitchenCopyButton_ = false;
  bool loadingFull_ = false;
};

}  // namespace vel
