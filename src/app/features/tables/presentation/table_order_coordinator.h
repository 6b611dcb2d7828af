#pragma once
// Keeps the live cart in step with a table's order on the back end: opens a
// table for ordering (table mode, the order loaded, the cart filled, the
// sale page shown), leaves table mode, refills the cart after every refresh
// of the table order (keeping the cashier's lines not yet sent) and answers
// the three table outcomes of placing an order. What it does to the main
// screen and the cart goes through its ports, which the root implements.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

#include "features/orders/data/models/orders_record.h"
#include "features/tables/domain/entities/floor_records.h"
#include "features/tables/presentation/table_order_cubit.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// The place-order outcomes of a table order the main screen reports.
enum class TablePlacementOutcome { tableHasOpenOrder, roundPaymentFailed, tableClosed };

class TableOrderCoordinatorPorts : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~TableOrderCoordinatorPorts() override;
  // The till's one table order holder (made when first asked).
  virtual TableOrderCubit* tableOrder() = 0;
  // From now on the main screen's table outcomes of placing an order are
  // reported on placementOutcome.
  virtual void followPlacements() = 0;
  // The main screen in table mode for the table.
  virtual void enterTableMode(const QString& tableId) = 0;
  virtual void resetToTakeaway() = 0;
  // The cart becomes the table's: without merging its lines are exactly the
  // order's; with merging its lines not yet placed stay, merged in.
  virtual void fillCart(const std::optional<Orders>& order, const SelectedTableModel& table, bool merge) = 0;
  virtual void clearCartTableContext() = 0;
  virtual void dropServerOrderLines() = 0;
  virtual QString cartTableId() = 0;
  virtual QString cartServerOrderId() = 0;
  // The sale page with the cart shown, as the first side-bar entry, without
  // the navigation's own step (which leaves table mode).
  virtual void showSalePage() = 0;
  // The main screen is on screen.
  virtual bool screenShown() = 0;
 signals:
  void placementOutcome(vel::TablePlacementOutcome outcome);
};

class TableOrderCoordinator : public QObject {
  Q_OBJECT
 public:
  // `ports` outlives it.
  explicit TableOrderCoordinator(TableOrderCoordinatorPorts& ports, QObject* parent = nullptr);
  // From now on every refresh of the table order brings the cart in line
  // and the placement outcomes are answered; the first opening of a table
  // starts it, as nothing is in step before a table is served.
  void follow();
  bool following() const { return following_; }

  QCoro::Task<void> openTableForOrdering(TableEntity table, std::optional<ZoneEntity> zone);
  void clearTableOrderForMenuTab();
  void dropClosedOrder();
  void applyAppendedRound(const std::optional<Orders>& order);
  QCoro::Task<void> reloadBillAfterRound();
  QCoro::Task<void> continueOpenTableOrder();
  void syncCartFromTableOrder();

  static bool isFinished(const std::optional<Orders>& order);

 private:
  static QCoro::Task<void> runOpen(QPointer<TableOrderCoordinator> self, QPointer<TableOrderCubit> holder,
                                   TableEntity table, std::optional<ZoneEntity> zone);
  static QCoro::Task<void> runReload(QPointer<TableOrderCoordinator> self, QPointer<TableOrderCubit> holder);
  static QCoro::Task<void> runContinue(QPointer<TableOrderCoordinator> self, QPointer<TableOrderCubit> holder);
  void onTableOrderChanged();
  void onPlacement(TablePlacementOutcome outcome);

  TableOrderCubit* holder() const { return ports_ ? ports_->tableOrder() : nullptr; }
  QPointer<TableOrderCoordinatorPorts> ports_;
  std::optional<QDateTime> lastRefreshed_;
  bool following_ = false;
};

}  // namespace vel
