#pragma once
// The floor page's model, made by the page (FloorPage): its own floor
// holder over the till's floor (FloorPorts), the zone pills and status
// chips with the page's status filter, the cards of the listed tables, and
// the arranging of zones and tables for owners and managers. As the main
// screen's tables pane a tap opens the table for ordering; as the cart's
// table picker (`picker`) it hands the table to the till's picker and
// offers no management.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "core/time/clock.h"
#include "features/tables/presentation/floor/floor_card_row.h"
#include "features/tables/presentation/tables_cubit.h"

namespace vel {

class CacheHelper;

// The till's side of every floor page: the tables client, the memory of
// each branch's floor, the feed, the currency, the kitchen's send mode, the
// table-select sound, the opening of a table, and the cart's table picker.
class FloorPorts : public TablesFeed {
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(bool pickerShown READ pickerShown NOTIFY pickerChanged)
  // Whether the last floor known for the branch holds a table (the cart
  // offers its table chip then).
  Q_PROPERTY(bool branchHasTables READ branchHasTables NOTIFY branchHasTablesChanged)
 public:
  using TablesFeed::TablesFeed;
  ~FloorPorts() override;
  virtual const CacheHelper& prefs() const = 0;
  virtual std::shared_ptr<TablesRepo> repo() = 0;
  virtual TablesMemory& memory() = 0;
  virtual QString currencyCode() const = 0;
  virtual int currencyDecimals() const = 0;
  virtual bool kitchenManual() = 0;
  virtual void playTableSelect() = 0;
  // A free table seats the cart, a busy one opens its order.
  virtual void openTable(const TableEntity& table, const std::optional<ZoneEntity>& zone) = 0;

  bool pickerShown() const { return pickerShown_; }
  bool branchHasTables();
  Q_INVOKABLE void openPicker();
  Q_INVOKABLE void closePicker();
  // The main screen asks on its first appearance: a store with tables whose
  // floor this till has not loaded yet loads it, so the cart offers its table
  // chip before anyone opened the Tables pane.
  Q_INVOKABLE void knowBranchTables();
  // The picker's choice: the table opened as from the pane, the picker shut.
  void pick(const TableEntity& table, const std::optional<ZoneEntity>& zone);

 signals:
  void pickerChanged();
  void branchHasTablesChanged();

 private:
  bool pickerShown_ = false;
  std::unique_ptr<TablesCubit> firstLoad_;
};

struct FloorPill {
  QString key;  // the zone id, or "all"
  QString label;
  bool selected = false;
  bool operator==(const FloorPill&) const = default;
};

struct FloorChip {
  QString key;  // "all", "free", "busy", "reserved"
  QString label;
  int count = 0;
  bool marked = false;
  bool operator==(const FloorChip&) const = default;
};

// One row of the arranging sheet's list: a zone's title, one of its
// tables, or the line of a zone without tables.
struct FloorManageRow {
  QString key;
  QString kind;  // "zone", "table", "empty"
  QString label;
  QString seats;
  QString tableId;
  bool busy = false;
  bool operator==(const FloorManageRow&) const = default;
};

struct FloorZoneChoice {
  QString zoneId;
  QString label;
  bool operator==(const FloorZoneChoice&) const = default;
};

// The card of one table as the card shows it.
FloorCard floorCardOf(const TableEntity& table, const std::optional<QString>& zoneName, bool arabic,
                      bool kitchenManual, const QString& currencyCode, int decimals, const QDateTime& now);
// What every card reads beside its own table.
struct FloorCardContext {
  // The UI's texts as they stand: their words change with the language,
  // Arabic or not.
  int textRevision = 0;
  bool arabic = false;
  bool kitchenManual = false;
  QString currencyCode;
  int decimals = 2;
  bool operator==(const FloorCardContext&) const = default;
};

// The cards of the listed tables. A card is made once for its table and
// kept while that table, its zone name and the context stay the same (a
// busy card until the next minute too, since it shows the minutes seated),
// so a refresh that changes one table of 300 makes one card and reports
// one row; making cards is what a refresh costs.
class FloorCards {
 public:
  explicit FloorCards(QObject* parent = nullptr);
  // `listed` in display order; `state` answers the zone names.
  void show(const std::vector<const TableEntity*>& listed, const TablesState& state, bool showZone,
            const FloorCardContext& context, const QDateTime& now);
  // The minutes seated moved on: busy cards are made again at the next show.
  void nextMinute() { ++minute_; }
  // Every card dropped, made again at the next show.
  void clear();
  ListModel<FloorCard>& model() { return model_; }
  const ListModel<FloorCard>& model() const { return model_; }
  // Cards made so far (each made, not each kept).
  int made() const { return made_; }

 private:
  struct Kept {
    TableEntity table;
    std::optional<QString> zone;
    quint64 minute = 0;
    FloorCard card;
  };
  ListModel<FloorCard> model_;
  QHash<QString, Kept> kept_;
  std::optional<FloorCardContext> context_;
  quint64 minute_ = 0;
  int made_ = 0;
};

// floor((width - 20) / 180), held to 1..10.
int floorColumnsFor(double width);
// Trimmed, inner runs of spaces as one, lower case.
QString floorNormalName(const QString& name);
// Owners, and users whose role name holds "manager" in any case.
bool floorManagementAllowed(const CacheHelper& prefs);

class FloorPageModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::FloorPorts* till READ till WRITE setTill NOTIFY tillChanged)
  Q_PROPERTY(bool picker READ picker WRITE setPicker NOTIFY changed)
  // "skeleton", "error" or "floor".
  Q_PROPERTY(QString view READ view NOTIFY changed)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
  Q_PROPERTY(bool showZones READ showZones NOTIFY changed)
  // "", "here" (filters list none) or "yet" (no tables at all).
  Q_PROPERTY(QString empty READ empty NOTIFY changed)
  Q_PROPERTY(bool canManage READ canManage NOTIFY changed)
  Q_PROPERTY(bool hasZones READ hasZones NOTIFY changed)
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  Q_PROPERTY(bool manageBusy READ manageBusy NOTIFY changed)
  Q_PROPERTY(QString manageError READ manageError NOTIFY changed)
  Q_PROPERTY(bool dialogBusy READ dialogBusy NOTIFY changed)
  Q_PROPERTY(QString dialogError READ dialogError NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* cards READ cards CONSTANT)
  Q_PROPERTY(QAbstractItemModel* pills READ pills CONSTANT)
  Q_PROPERTY(QAbstractItemModel* chips READ chips CONSTANT)
  Q_PROPERTY(QAbstractItemModel* manageRows READ manageRows CONSTANT)
  Q_PROPERTY(QAbstractItemModel* zoneChoices READ zoneChoices CONSTANT)

 public:
  static constexpr qint64 kMinutesMs = 60'000;

  explicit FloorPageModel(QObject* parent = nullptr);
  ~FloorPageModel() override;

  FloorPorts* till() const { return till_; }
  void setTill(FloorPorts* till);
  bool picker() const { return picker_; }
  void setPicker(bool picker);
  QString view() const;
  QString errorMessage() const;
  bool showZones() const;
  QString empty() const { return empty_; }
  bool canManage() const;
  bool hasZones() const { return cubit_ && !cubit_->state().zones.empty(); }
  bool refreshing() const { return refreshing_; }
  bool manageBusy() const { return manageBusy_; }
  QString manageError() const { return manageError_; }
  bool dialogBusy() const { return dialogBusy_; }
  QString dialogError() const { return dialogError_; }
  QAbstractItemModel* cards() { return &cards_.model(); }
  QAbstractItemModel* pills() { return &pills_; }
  QAbstractItemModel* chips() { return &chips_; }
  QAbstractItemModel* manageRows() { return &manageRows_; }
  QAbstractItemModel* zoneChoices() { return &zoneChoices_; }
  const ListModel<FloorCard>& cardRows() const { return cards_.model(); }
  const FloorCards& cardBook() const { return cards_; }
  const ListModel<FloorChip>& chipRows() const { return chips_; }
  const ListModel<FloorPill>& pillRows() const { return pills_; }
  const ListModel<FloorManageRow>& manageList() const { return manageRows_; }
  TablesCubit* floor() const { return cubit_.get(); }

  Q_INVOKABLE static int columnsFor(double width) { return floorColumnsFor(width); }
  Q_INVOKABLE void selectZone(const QString& key);
  Q_INVOKABLE void selectStatus(const QString& key);
  Q_INVOKABLE void tap(const QString& tableId);
  // As a tap, for a table record the actions sheet holds (the merged
  // table may be gone from the floor the page shows).
  void open(const TableEntity& table);
  Q_INVOKABLE void refresh();
  // Builds the cards again from the same floor (the page's language moved).
  Q_INVOKABLE void relabel();

  // Arranging.
  Q_INVOKABLE void saveZone(const QString& name);
  Q_INVOKABLE void deleteTable(const QString& tableId);
  Q_INVOKABLE QString tableField(const QString& tableId, const QString& field) const;
  // The zone a new table starts in: the floor's selected one, else the first.
  Q_INVOKABLE QString newTableZone() const;
  // "" when the name passes; else why not ("Required", or used by another
  // table than `editingId`).
  Q_INVOKABLE QString nameError(const QString& text, const QString& editingId) const;
  Q_INVOKABLE QString seatsError(const QString& text) const;
  Q_INVOKABLE void askSuggestion();
  // Creates (no `editingId`) or edits a table; tableSaved on success.
  Q_INVOKABLE void saveTable(const QString& editingId, const QString& nameEn, const QString& nameAr,
                             const QString& seats, const QString& zoneId);
  Q_INVOKABLE void clearDialogError();

 signals:
  void tillChanged();
  void changed();
  void suggested(const QString& nameEn, const QString& nameAr);
  void tableSaved(bool edited);
  void zoneSaved();

 private:
  static QCoro::Task<void> runRefresh(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor);
  static QCoro::Task<void> runSaveZone(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor, QString name);
  static QCoro::Task<void> runDelete(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor, QString id);
  static QCoro::Task<void> runSuggest(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor);
  static QCoro::Task<void> runSave(QPointer<FloorPageModel> self, QPointer<TablesCubit> floor, QString id,
                                   QString nameEn, QString nameAr, QString seats, QString zoneId);
  void start();
  // The whole page from the floor state. Without `force` the page's own
  // lists are left as they are while the floor keeps its shape (the same
  // zones, selection and tables by id, status, zone, names and seats):
  // only the cards follow their tables then.
  void rebuild(bool force);
  void relist() { rebuild(true); }

  QPointer<FloorPorts> till_;
  std::unique_ptr<TablesCubit> cubit_;
  bool picker_ = false;
  bool arabic_ = false;
  std::optional<TableStatus> filter_;
  QString empty_;
  bool refreshing_ = false;
  bool manageBusy_ = false;
  QString manageError_;
  bool dialogBusy_ = false;
  QString dialogError_;
  ClockTimer minutes_;
  // The floor's shape as the page last listed it.
  struct Shape {
    bool known = false;
    std::vector<ZoneEntity> zones;
    std::optional<QString> selectedZoneId;
    bool hasZones = false;
    TablesStatus status = TablesStatus::initial;
    std::optional<QString> error;
    struct Row {
      QString id;
      TableStatus status = TableStatus::available;
      QString zoneId;
      QString nameAr;
      QString nameEn;
      QString seats;
      bool operator==(const Row&) const = default;
    };
    std::vector<Row> tables;
    bool operator==(const Shape&) const = default;
  };
  static Shape shapeOf(const TablesState& state);
  Shape shape_;
  FloorCards cards_;
  ListModel<FloorPill> pills_;
  ListModel<FloorChip> chips_;
  ListModel<FloorManageRow> manageRows_;
  ListModel<FloorZoneChoice> zoneChoices_;
};

}  // namespace vel
