#pragma once
// Table orders at the till: the tables client and the table order reads
// over the root's helper, the table order coordination over the main
// screen and the live cart, the auto-free step the payment paths call once
// a table's order is paid, and the till's realtime feed handed to the one
// table order holder.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include "app_root/till_core.h"
#include "features/tables/presentation/floor_page_model.h"

class QQmlEngine;
class QJSEngine;

namespace vel {

class CartModule;
class HomeModule;
class TillFloorPorts;
class TableAutoFree;
class TableOrderCoordinator;
class TableOrderCoordinatorPorts;
class TableOrderRepository;
class TableOrderFeed;
class TablesRepo;

class TablesModule final : public TillModule {
 public:
  TablesModule(TillCore& core, HomeModule& home, CartModule& cart);
  ~TablesModule() override;

  void listSeams(RootSeams& out) const override;

  TablesRepo& tablesRepo() { return *tables_; }
  std::shared_ptr<TableOrderRepository> tableOrders() const { return orders_; }
  TableAutoFree& autoFree() { return *autoFree_; }
  TableOrderCoordinator& coordinator() { return *coordinator_; }
  // What every floor page works on, and the cart's table picker.
  FloorPorts& floor();

 private:
  TillCore& core_;
  std::shared_ptr<TablesRepo> tables_;
  std::shared_ptr<TableOrderRepository> orders_;
  std::shared_ptr<TableOrderFeed> feed_;
  std::unique_ptr<TableAutoFree> autoFree_;
  std::unique_ptr<TableOrderCoordinatorPorts> ports_;
  std::unique_ptr<TableOrderCoordinator> coordinator_;
  std::unique_ptr<TillFloorPorts> floor_;
  QMetaObject::Connection pickerRequests_;
};

// The till's floor, which each floor page takes.
struct FloorTillForeign {
  Q_GADGET
  QML_FOREIGN(vel::FloorPorts)
  QML_NAMED_ELEMENT(FloorTill)
  QML_SINGLETON
 public:
  static FloorPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<FloorPorts>(engine); }
};

}  // namespace vel
