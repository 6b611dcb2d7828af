#pragma once
// The table the till serves an order on and the order that runs on it,
// kept fresh: a 30 s poll on the till's clock (only every tenth tick while
// the realtime order feed is live), the feed's deltas that touch the table
// or its order, and the coordination's own calls. One serves the whole
// till; the table order coordination opens and clears it, the cart's banner
// shows it.
#include <QtCore/QDateTime>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/state/cubit.h"
#include "core/time/clock.h"
#include "features/orders/data/models/orders_record.h"
#include "features/tables/data/table_order_repository.h"
#include "features/tables/domain/entities/floor_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

enum class TableOrderStatus { initial, loading, success, failure };

struct TableOrderState {
  TableOrderStatus status = TableOrderStatus::initial;
  std::optional<SelectedTableModel> selectedTable;
  std::optional<Orders> activeOrder;
  bool isTableOrder = false;
  std::optional<QString> errorMessage;
  // When the order was last loaded or replaced.
  std::optional<QDateTime> lastRefreshedAt;
  bool operator==(const TableOrderState&) const = default;
};

// Whether the realtime order feed is live, read at every poll tick.
class TableOrderFeed {
 public:
  virtual ~TableOrderFeed() = default;
  virtual bool live() = 0;
};

class TableOrderCubit : public Cubit<TableOrderState> {
  Q_OBJECT
  Q_PROPERTY(bool isTableOrder READ isTableOrder NOTIFY stateChanged)
  Q_PROPERTY(bool hasSelectedTable READ hasSelectedTable NOTIFY stateChanged)

 public:
  static constexpr qint64 kPollMs = 30'000;
  static constexpr int kLiveTicksPerRefresh = 10;

  explicit TableOrderCubit(std::shared_ptr<TableOrderRepository> repo, QObject* parent = nullptr);
  ~TableOrderCubit() override;

  bool isTableOrder() const { return state().isTableOrder; }
  bool hasSelectedTable() const { return state().selectedTable.has_value(); }
  const std::shared_ptr<TableOrderRepository>& repository() const { return repo_; }

  // The root installs the till's realtime feed; without one every tick
  // reloads, as while the feed is not live.
  void setFeed(std::shared_ptr<TableOrderFeed> feed) { feed_ = std::move(feed); }
  bool hasFeed() const { return feed_ != nullptr; }

  // Selects the table and loads its order; polling starts once it loaded.
  QCoro::Task<void> openTableOrder(TableEntity table, std::optional<ZoneEntity> zone);
  // Reloads the selected table and its order; never fails (a failure only
  // sets the error message). A refresh that ends after clear() or after
  // another table was opened changes nothing.
  QCoro::Task<void> refresh();
  // Starts a refresh when the delta names the selected table, its order or
  // the order held; true when it did.
  bool refreshIfDeltaMatches(const std::vector<nlohmann::ordered_json>& changed, const QStringList& removed);
  void updateActiveOrderLocally(const std::optional<Orders>& order);
  // Stops polling and goes back to the initial state.
  void clear();
  // Stops polling and closes the holder.
  void closeHolder();

  bool polling() const { return poll_.isActive(); }

  // The order of `table`: its active order by id, else (busy) the table's
  // active-order read, else none. The reads' failures pass.
  static QCoro::Task<std::optional<Orders>> loadOrderForTable(std::shared_ptr<TableOrderRepository> repo,
                                                              TableEntity table);

 private:
  static QCoro::Task<void> runOpen(QPointer<TableOrderCubit> self, std::shared_ptr<TableOrderRepository> repo,
                                   TableEntity table, quint64 epoch);
  static QCoro::Task<void> runRefresh(QPointer<TableOrderCubit> self, std::shared_ptr<TableOrderRepository> repo,
                                      SelectedTableModel selected, quint64 epoch);
  void startPolling();
  void stopPolling();
  void onTick();
  void set(TableOrderState next) { emitState(std::move(next)); }

  std::shared_ptr<TableOrderRepository> repo_;
  std::shared_ptr<TableOrderFeed> feed_;
  ClockTimer poll_;
  int ticks_ = 0;
  // Moves with every open and clear: a load begun under an older one is
  // dropped when it ends.
  quint64 epoch_ = 0;
};

}  // namespace vel
