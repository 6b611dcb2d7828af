#pragma once
// The table-order state holder. Small form: built on a TableOrderRepository,
// in its initial state (status initial, not a table order).
#include <memory>

#include "core/state/cubit.h"
#include "features/tables/data/table_order_repository.h"

namespace vel {

struct TableOrderState {
  enum class Status { Initial, Loading, Ready, Failure };
  Status status = Status::Initial;
  bool isTableOrder = false;
  bool operator==(const TableOrderState&) const = default;
};

class TableOrderCubit : public Cubit<TableOrderState> {
  Q_OBJECT
  Q_PROPERTY(bool isTableOrder READ isTableOrder NOTIFY stateChanged)

 public:
  explicit TableOrderCubit(std::shared_ptr<TableOrderRepository> repo, QObject* parent = nullptr)
      : Cubit(TableOrderState{}, parent), repo_(std::move(repo)) {}
  bool isTableOrder() const { return state().isTableOrder; }
  const std::shared_ptr<TableOrderRepository>& repository() const { return repo_; }

 private:
  std::shared_ptr<TableOrderRepository> repo_;
};

}  // namespace vel
