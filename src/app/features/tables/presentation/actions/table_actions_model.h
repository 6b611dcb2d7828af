#pragma once
// The table actions sheet a long press or the more button of a floor card
// opens: the rows that fit the table as the floor listed it (open, move,
// merge, split, close with the collect-then-close flow, mark reserved or
// free, and for managers edit and delete), each a row of `rows`. Every
// write goes through the page's floor holder, which reloads the floor
// after it. The sheet's rows follow the table it was opened with, not later
// changes of the floor; the move and merge targets read the floor as it is
// when they are asked for.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/money/decimal.h"
#include "core/state/list_model.h"
#include "features/checkout/domain/split_tender.h"
#include "features/orders/data/models/orders_record.h"
#include "features/tables/domain/entities/floor_records.h"
#include "features/tables/presentation/floor_page_model.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class SplitChecksRepo;
class TablesCubit;
class VoDialogPresenter;

// What the sheet needs of the till (QML: TableActionsTill).
class TableActionsPorts : public QObject {
  Q_OBJECT
  QML_ANONYMOUS
 public:
  using QObject::QObject;
  ~TableActionsPorts() override;
  virtual QString businessVertical() = 0;
  virtual QString currencyCode() = 0;
  virtual int currencyDecimals() = 0;
  // The order by id; none when the back end has none. Throws a failure the
  // notices can word.
  virtual QCoro::Task<std::optional<Orders>> orderById(QString id) = 0;
  // The split tender sheet for the order: true once settled.
  virtual QCoro::Task<bool> collect(SplitTenderRequest request) = 0;
  virtual VoDialogPresenter& dialogs() = 0;
  // The split sheet's calls, over the checkout data source.
  virtual std::shared_ptr<SplitChecksRepo> splitChecks() = 0;
  // The store has active InstaPay details.
  virtual bool instapayActive() = 0;
  // A paid check on the receipt printer, as the Z report is printed (rows
  // of label and value; a row without a value is a heading). None when it
  // printed, else the printer's own words for what failed, or an empty
  // text when it failed some other way.
  virtual QCoro::Task<std::optional<QString>> printCheck(bool arabic,
                                                         std::vector<std::pair<QString, std::optional<QString>>> rows,
                                                         QString title) = 0;
};

struct TableActionRow {
  // The control key ("table.closeOrder", "table.merge", "table.move", ...).
  QString key;
  QString label;
  // Under the label: the close tile's running total.
  QString detail;
  // "success", "danger", "ink", "reserved".
  QString tone;
  bool enabled = true;
  bool busy = false;
  QString error;
  // Offline, under the merge and split rows.
  bool needsNetwork = false;
  // A gap, or a divider, goes above the row.
  bool gapAbove = false;
  bool dividerAbove = false;
  bool operator==(const TableActionRow&) const = default;
};

struct TableTargetRow {
  QString tableId;
  QString name;
  bool operator==(const TableTargetRow&) const = default;
};

// The businesses whose tables split a bill into checks.
bool tableSplitOffered(const QString& vertical);

class TableActionsModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(vel::FloorPageModel* floor READ floor WRITE setFloor NOTIFY changed)
  Q_PROPERTY(vel::TableActionsPorts* ports READ ports WRITE setPorts NOTIFY changed)
  Q_PROPERTY(QString tableId READ tableId WRITE setTableId NOTIFY changed)
  Q_PROPERTY(bool online READ online WRITE setOnline NOTIFY changed)
  Q_PROPERTY(bool manage READ manage WRITE setManage NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  // "available", "reserved", "occupied".
  Q_PROPERTY(QString status READ status NOTIFY changed)
  Q_PROPERTY(QString tableLabel READ title NOTIFY changed)
  Q_PROPERTY(QString activeOrderId READ activeOrderId NOTIFY changed)
  Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
  Q_PROPERTY(QAbstractItemModel* targets READ targets CONSTANT)
  // "move" or "merge": what the shown picker is for.
  Q_PROPERTY(QString picking READ picking NOTIFY changed)

 public:
  explicit TableActionsModel(QObject* parent = nullptr);
  ~TableActionsModel() override;

  FloorPageModel* floor() const { return floor_; }
  void setFloor(FloorPageModel* floor);
  TableActionsPorts* ports() const { return ports_; }
  void setPorts(TableActionsPorts* ports);
  QString tableId() const { return tableId_; }
  void setTableId(const QString& id);
  bool online() const { return online_; }
  void setOnline(bool online);
  bool manage() const { return manage_; }
  void setManage(bool manage);
  QString title() const;
  QString subtitle() const;
  QString status() const;
  QString activeOrderId() const;
  QString picking() const { return picking_; }
  QAbstractItemModel* rows() { return &rows_; }
  QAbstractItemModel* targets() { return &targets_; }
  const ListModel<TableActionRow>& rowList() const { return rows_; }
  const ListModel<TableTargetRow>& targetList() const { return targets_; }
  const std::optional<TableEntity>& table() const { return table_; }

  // A row's tap.
  Q_INVOKABLE void activate(const QString& key);
  // The picker's choice; an empty id is no choice.
  Q_INVOKABLE void choose(const QString& tableId);
  // The sheet went away: flows still waiting stop there.
  Q_INVOKABLE void dismissed();
  // The texts again, in the UI's language as it now stands.
  Q_INVOKABLE void relabel() { relist(); }
  // The split sheet returned: the floor reloads, and a closed bill closes
  // this sheet too.
  Q_INVOKABLE void splitDone(bool settled);

  QCoro::Task<void> closeFlow();
  QCoro::Task<void> mergeFlow(QString targetId);
  QCoro::Task<void> deleteFlow();

 signals:
  void changed();
  // The sheet closes.
  void closeRequested();
  // Show the picker over the targets (picking says which).
  void pickerRequested();
  void editRequested(const QString& tableId);
  void splitRequested(const QString& orderId, const QString& tableLabel);
  // A notice after the sheet closed (or over it).
  void notice(const QString& text, bool error);

 private:
  void relist();
  TablesCubit* cubit() const;
  bool arabic() const;
  QString money(const Decimal& amount) const;
  QString plainName() const;
  void setTile(const QString& key, bool busy, const QString& error);
  void openOrder(const TableEntity& table);
  void move(const QString& targetId);

  QPointer<FloorPageModel> floor_;
  QPointer<TableActionsPorts> ports_;
  QString tableId_;
  std::optional<TableEntity> table_;
  bool online_ = true;
  bool manage_ = false;
  bool shown_ = true;
  QString picking_;
  bool closeBusy_ = false;
  QString closeError_;
  bool mergeBusy_ = false;
  QString mergeError_;
  ListModel<TableActionRow> rows_;
  ListModel<TableTargetRow> targets_;
};

}  // namespace vel
