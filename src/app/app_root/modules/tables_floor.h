#pragma once
// The till's side of the floor pages (QML: FloorTill): the one tables
// client, the memory of each branch's last floor, the realtime order feed
// and the freed tables, the store currency, the kitchen's send mode, the
// table-select sound and the table order coordination a tap opens a table
// through.
#include <memory>

#include "app_root/till_core.h"
#include "features/tables/presentation/floor_page_model.h"

namespace vel {

class TableAutoFree;
class TableOrderCoordinator;

class TillFloorPorts final : public FloorPorts {
 public:
  TillFloorPorts(TillCore& core, std::shared_ptr<TablesRepo> repo, TableAutoFree& autoFree,
                 TableOrderCoordinator& coordinator);
  bool live() override;
  const CacheHelper& prefs() const override;
  std::shared_ptr<TablesRepo> repo() override { return repo_; }
  TablesMemory& memory() override { return memory_; }
  QString currencyCode() const override;
  int currencyDecimals() const override;
  bool kitchenManual() override;
  void playTableSelect() override;
  void openTable(const TableEntity& table, const std::optional<ZoneEntity>& zone) override;

 private:
  TillCore& core_;
  std::shared_ptr<TablesRepo> repo_;
  TableOrderCoordinator& coordinator_;
  TablesMemory memory_;
};

}  // namespace vel
