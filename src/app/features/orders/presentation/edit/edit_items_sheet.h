#pragma once
// The sheet in which a cashier changes the lines of a placed order: raise or
// lower quantities, change a line's kitchen note, remove lines, or void a
// line the kitchen already has with a manager's PIN. Saving sends one item
// edit carrying the order's freshest known stamp; an edit made on a stale
// copy is refused, and the sheet reloads the order, re-applies the
// cashier's edits to the fresh lines and asks the cashier to look again.
// QML: EditItemsSheetView.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

#include "core/state/list_model.h"
#include "features/orders/data/models/orders_record.h"

namespace vel {

class ManagerApprovalPrompt;
class OrderActionCubit;
class OrderDetailsPorts;
class OrderStampBook;

struct EditLine {
  QString id;  // the line's id on the back end
  QString productId;
  QString name;
  qint64 quantity = 1;
  qint64 loadedQuantity = 1;
  QString status;  // "pending" when the back end sent none
  std::optional<Decimal> weight;
  std::optional<QString> sellUnitId;
  QString note;
  QString loadedNote;
  bool operator==(const EditLine&) const = default;

  // "preparing", "ready", "served", "canceled": only a void may touch it.
  bool locked() const;
  bool rejected() const { return status == u"rejected"; }
  bool noteChanged() const { return note.trimmed() != loadedNote.trimmed(); }
};

// One edit line per order line, in the order's order.
std::vector<EditLine> editLinesOf(const Orders& order, bool arabic);

struct EditItemRow {
  QString key;  // the line id
  QString name;
  QString subtitle;
  qint64 quantity = 1;
  bool locked = false;
  bool rejected = false;
  bool removed = false;
  bool noteChanged = false;
  bool lockOnly = false;  // a cancelled line: a lock, no control
  QString note;
  bool operator==(const EditItemRow&) const = default;
};

struct EditItemsSheetParts {
  OrderActionCubit& actions;
  OrderDetailsPorts& entry;  // the order fetched again after a conflict
  ManagerApprovalPrompt& approvals;
  std::shared_ptr<OrderStampBook> stamps;
};

class EditItemsSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QString banner READ banner NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool blocked READ blocked NOTIFY changed)

 public:
  EditItemsSheet(EditItemsSheetParts parts, Orders order, QObject* parent = nullptr);

  QAbstractItemModel* lines() { return &rows_; }
  const std::vector<EditLine>& editLines() const { return lines_; }
  QString banner() const { return banner_; }
  bool saving() const { return saving_; }
  bool blocked() const { return blocked_; }
  bool reloadPending() const { return reloadPending_; }
  const QString& idempotencyKey() const { return key_; }
  // The updated order once the back end took the edit.
  const std::optional<Orders>& result() const { return result_; }

  Q_INVOKABLE void increase(const QString& key);
  Q_INVOKABLE void decrease(const QString& key);
  Q_INVOKABLE void toggleRemove(const QString& key);
  // The note as typed, cut to 500 characters.
  Q_INVOKABLE void setNote(const QString& key, const QString& note);
  Q_INVOKABLE void save() { saveEdits(); }
  Q_INVOKABLE void cancel();
  QCoro::Task<void> saveEdits();

  // The warning the sheet shows as a notice (a refused save).
  QString lastError() const { return lastError_; }

 signals:
  void changed();
  void finished();
  void noticeAsked(const QString& text, bool error);

 private:
  EditLine* line(const QString& key);
  void refill();
  void finish(std::optional<Orders> order);
  QCoro::Task<void> reloadAfterConflict();
  QCoro::Task<bool> approveVoid(nlohmann::ordered_json items, QStringList removeIds);
  QString expectedStamp() const;

  EditItemsSheetParts parts_;
  Orders base_;
  std::vector<EditLine> lines_;
  QStringList removed_;  // in the order marked
  QString banner_;
  bool reloadPending_ = false;
  bool blocked_ = false;
  bool saving_ = false;
  bool done_ = false;
  QString key_;
  std::optional<QString> lastSignature_;
  std::optional<Orders> result_;
  QString lastError_;
  ListModel<EditItemRow> rows_;
};

// The sheet the order details dialog shows over itself while it edits.
class EditItemsSheets : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* current READ current NOTIFY changed)

 public:
  explicit EditItemsSheets(QObject* parent = nullptr) : QObject(parent) {}
  QObject* current() const { return current_; }
  EditItemsSheet* sheet() const { return current_; }
  // The updated order, or none when cancelled or nothing changed.
  QCoro::Task<std::optional<Orders>> show(EditItemsSheetParts parts, Orders order);
  void dismissAll();

 signals:
  void changed();

 private:
  QPointer<EditItemsSheet> current_;
};

}  // namespace vel
