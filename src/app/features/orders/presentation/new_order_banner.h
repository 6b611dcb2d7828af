#pragma once
// The strip across the top of every screen while orders wait for the till:
// the oldest waiting order (its number, type, age, total and first items),
// Accept (the accept sheet), Details (the order details dialog), Later (a two-minute snooze) and the chip to the whole queue. The
// alarm is held quiet while one of its actions runs, and the till's lock
// leaves only Later. QML: NewOrderBanner, read by NewOrderAlertHost.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QCoroTask>

#include <optional>

#include "core/state/list_model.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

class AcceptOrderSheetHost;
class DeviceLock;
class OrderDetailsDialogHost;
class NewOrderAlertController;
class OrdersListCubit;

// What the banner needs of the main screen.
class NewOrderBannerPorts {
 public:
  virtual ~NewOrderBannerPorts() = default;
  // Shows the orders pane of the main screen.
  virtual void openOrdersPane() = 0;
  // The store currency's code and decimals, which the total is shown in.
  virtual QString currencyCode() = 0;
  virtual int currencyDecimals() = 0;
};

struct NewOrderBannerParts {
  NewOrderAlertController& alerts;
  AcceptOrderSheetHost& acceptSheet;
  OrderDetailsDialogHost& details;
  OrdersListCubit& list;
  DeviceLock& lock;
  NewOrderBannerPorts& ports;
};

// The items line: the first three named items as "2× name" joined by " · ",
// then "+n more items" for those beyond three; empty when none is named.
QString newOrderItemsLine(const Orders& order, bool arabic);

class NewOrderBanner : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool visible READ visible NOTIFY changed)
  Q_PROPERTY(QString orderId READ orderId NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString typeLabel READ typeLabel NOTIFY changed)
  Q_PROPERTY(QString typeIcon READ typeIcon NOTIFY changed)
  Q_PROPERTY(QString age READ age NOTIFY changed)
  Q_PROPERTY(QString amount READ amount NOTIFY changed)
  Q_PROPERTY(QString itemsLine READ itemsLine NOTIFY changed)
  Q_PROPERTY(int others READ others NOTIFY changed)
  Q_PROPERTY(bool locked READ locked NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString spoken READ spoken NOTIFY changed)
  // Details' dialog is open.
  Q_PROPERTY(bool detailsShown READ detailsShown NOTIFY detailsChanged)

 public:
  // The parts outlive the banner.
  explicit NewOrderBanner(NewOrderBannerParts parts, QObject* parent = nullptr);

  bool visible() const;
  QString orderId() const;
  QString title() const;
  QString typeLabel() const;
  QString typeIcon() const;
  QString age() const;
  QString amount() const;
  QString itemsLine() const;
  int others() const;
  bool locked() const;
  bool busy() const { return busy_; }
  QString spoken() const;
  bool detailsShown() const { return details_.has_value(); }

  // Each runs once at a time, with the alarm held quiet until it ends.
  QCoro::Task<void> accept();
  QCoro::Task<void> details();
  QCoro::Task<void> openQueue();
  Q_INVOKABLE void acceptFromView();
  Q_INVOKABLE void detailsFromView();
  Q_INVOKABLE void openQueueFromView();
  Q_INVOKABLE void later();

 signals:
  void changed();
  void detailsChanged();

 private:
  std::optional<Orders> current() const;
  // Holds the alarm, runs `action`, releases it; false when busy.
  bool begin();
  void end();
  // The scan brings slim rows without items: the current order's full copy
  // is fetched once per order shown, for its items line and its sheets.
  void completeCurrent();
  static QCoro::Task<void> fetchFull(QPointer<NewOrderBanner> self, QString id);
  // The order with its items: a slim one's full copy, else as it is.
  QCoro::Task<Orders> full(Orders order);

  NewOrderBannerParts parts_;
  QString completing_;  // the order whose full copy was last asked for
  bool busy_ = false;
  std::optional<Orders> details_;
};

}  // namespace vel
