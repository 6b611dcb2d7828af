#pragma once
// The floor of the current branch as a page shows it: its zones and tables,
// the zone picked and whether the last load worked. One holder per floor
// page, over the till's one memory of each branch's last good floor, so a
// page opened again shows the floor at once while it loads afresh. It keeps
// itself fresh on the till's clock (every 30 s, only every tenth tick while
// the realtime order feed is live), 400 ms after a burst of order deltas
// that touch a shown table or its order, when the auto-free step frees a
// table, and after each write it carries to the back end.
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "core/realtime/sync_listener.h"
#include "core/state/cubit.h"
#include "core/time/clock.h"
#include "features/tables/data/tables_repo.h"
#include "features/tables/domain/entities/floor_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

enum class TablesStatus { initial, loading, success, failure };

struct TablesState {
  TablesStatus status = TablesStatus::initial;
  std::vector<ZoneEntity> zones;
  // In the order the back end listed them.
  std::vector<TableEntity> tables;
  std::optional<QString> selectedZoneId;
  // Once set it stays through later successes, until another failure.
  std::optional<QString> errorMessage;
  std::optional<QDateTime> lastRefresh;
  bool operator==(const TablesState&) const = default;

  // Every table without a selected zone, else the zone's, in list order.
  std::vector<TableEntity> filteredTables() const;
  const TableEntity* tableById(const QString& id) const;
  // The zone's name in the asked language, trimmed; nothing when it is blank
  // there (no fallback to the other language) or the id is empty.
  std::optional<QString> zoneNameFor(const QString& zoneId, bool arabic) const;
  const ZoneEntity* zoneById(const QString& id) const;
};

// The last good floor of each branch, for the life of the till.
class TablesMemory : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~TablesMemory() override;
  std::optional<TablesState> remembered(const QString& branchId) const;
  void remember(const QString& branchId, const TablesState& state);

 signals:
  void changed();

 private:
  QHash<QString, TablesState> byBranch_;
};

// What keeps a floor fresh besides its own timer: the realtime order feed
// (whether it is live, and its deltas) and the tables freed after payment.
class TablesFeed : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  ~TablesFeed() override;
  virtual bool live() = 0;
 signals:
  void orderDelta(const vel::OrderDelta& delta);
  void freed(const QString& tableId);
};

struct TablesCloseResult {
  bool ok = false;
  std::optional<QString> error;
  std::optional<QString> closedOrderId;
  std::optional<QString> unpaidOrderId;
  std::optional<Decimal> amountDue;
};

struct TablesMergeResult {
  bool ok = false;
  std::optional<QString> orderId;
  std::optional<QString> error;
};

class TablesCubit : public Cubit<TablesState> {
  Q_OBJECT
 public:
  static constexpr qint64 kPollMs = 30'000;
  static constexpr int kLiveTicksPerRefresh = 10;
  static constexpr qint64 kDeltaPauseMs = 400;

  // `memory`, `prefs` and `feed` outlive it (the root's); it starts from the
  // floor remembered for the preference "branchId".
  TablesCubit(std::shared_ptr<TablesRepo> repo, TablesMemory& memory, const CacheHelper& prefs, TablesFeed& feed,
              QObject* parent = nullptr);
  ~TablesCubit() override;

  QCoro::Task<void> loadZones();
  // Never fails: a failure only shows in the state.
  QCoro::Task<void> loadTables();
  void selectZone(const std::optional<QString>& zoneId);

  QCoro::Task<bool> createTable(QString nameAr, QString nameEn, QString seats, std::optional<QString> zoneId);
  QCoro::Task<bool> updateTable(QString id, QString nameAr, QString nameEn, QString seats,
                                std::optional<QString> zoneId);
  QCoro::Task<bool> deleteTable(QString id);
  // "available", "reserved" or "occupied"; false on failure, which the state
  // shows.
  QCoro::Task<bool> updateTableStatus(QString id, QString status);
  QCoro::Task<bool> moveTableOrder(QString fromId, QString toId);
  // The key is the caller's, one per confirmed merge. A failure leaves the
  // state as it is.
  QCoro::Task<TablesMergeResult> mergeTables(QString sourceId, QString idempotencyKey, QString targetId);
  // A 409 "table_unpaid" answers the amount still due (and its order)
  // without touching the state; any other failure shows in it.
  QCoro::Task<TablesCloseResult> closeTableOrderChecked(QString id);
  // The error text, or nothing on success.
  QCoro::Task<std::optional<QString>> createZone(QString name);
  // The back end's suggestion for the branch, else the next number after
  // the largest in the counted tables' English names.
  QCoro::Task<SuggestedTableName> suggestNextTableName();

  void startAutoRefresh();
  void stopAutoRefresh();
  // Stops refreshing and closes the holder.
  void closeFloor();

  bool refreshing() const { return poll_.isActive(); }
  bool deltaPending() const { return debounce_.isActive(); }
  // Loads begun so far (each timer, delta, freed table and write counts).
  int loadsStarted() const { return loadsStarted_; }

  // The first run of decimal digits in `nameEn`, else 0.
  static qint64 numberInName(const QString& nameEn);

 private:
  static QCoro::Task<void> runLoadZones(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, quint64 seq);
  static QCoro::Task<void> runLoadTables(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, quint64 seq);
  static QCoro::Task<bool> runWrite(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, int kind, QString id,
                                    QString nameAr, QString nameEn, QString seats, std::optional<QString> zoneId);
  static QCoro::Task<bool> runFloorWrite(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo, int kind,
                                         QString id, QString value);
  static QCoro::Task<TablesMergeResult> runMerge(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo,
                                                 QString sourceId, QString key, QString targetId);
  static QCoro::Task<TablesCloseResult> runClose(QPointer<TablesCubit> self, std::shared_ptr<TablesRepo> repo,
                                                 QString id);
  static QCoro::Task<std::optional<QString>> runCreateZone(QPointer<TablesCubit> self,
                                                           std::shared_ptr<TablesRepo> repo, QString name);
  static QCoro::Task<SuggestedTableName> runSuggest(std::shared_ptr<TablesRepo> repo, std::optional<QString> branch,
                                                    std::vector<ZoneEntity> zones);
  void set(TablesState next);
  quint64 nextLoad();
  // Whether a load begun as `seq` still may show: a load begun after it and
  // already shown wins.
  bool current(quint64 seq) const { return seq >= shown_; }
  void onTick();
  void onDelta(const OrderDelta& delta);
  void onFreed(const QString& tableId);
  QString branch() const;

  std::shared_ptr<TablesRepo> repo_;
  TablesMemory& memory_;
  const CacheHelper& prefs_;
  QPointer<TablesFeed> feed_;
  ClockTimer poll_;
  ClockTimer debounce_;
  int ticks_ = 0;
  QMetaObject::Connection deltas_;
  QMetaObject::Connection freedTables_;
  quint64 seq_ = 0;
  quint64 shown_ = 0;
  int loadsStarted_ = 0;
};

}  // namespace vel
