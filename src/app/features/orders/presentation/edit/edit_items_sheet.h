#pragma once
// The sheet in which a cashier changes the lines of a placed order: raise or
// lower quantities, change a line's kitchen note, remove lines, add products
// (a weighed one with its weight), or void a line the kitchen already has
// with a manager's PIN. Saving sends one item
// edit carrying the order's freshest known stamp; an edit made on a stale
// copy is refused, and the sheet reloads the order, re-applies the
// cashier's edits to the fresh lines and asks the cashier to look again.
// QML: EditItemsSheetView.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>
#include <QCoroTask>

#include <functional>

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
  QString id;  // the line's id on the back end; empty for a product added here
  QString key;  // an added product's own key in the sheet ("new-<n>")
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
  bool added() const { return status == u"new"; }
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

// The products "Add product" offers, read one at a time (a large catalog
// makes each when it is read).
struct EditProductList {
  int size = 0;
  std::function<std::shared_ptr<Products>(int)> at;
};

// What "Add product" offers and how it asks a weighed product's weight.
class EditItemsCatalog {
 public:
  virtual ~EditItemsCatalog() = default;
  // The code index's products once it is ready, else the menu loaded on
  // the main screen.
  virtual EditProductList addableProducts() = 0;
  // The weight entry sheet over `context`: the weight as the line carries
  // it (in the product's price unit), none when dismissed.
  virtual QCoro::Task<std::optional<Decimal>> askWeight(QPointer<QQuickItem> context, std::shared_ptr<Products> product,
                                                        QString name) = 0;
};

struct EditItemsSheetParts {
  OrderActionCubit& actions;
  OrderDetailsPorts& entry;  // the order fetched again after a conflict
  ManagerApprovalPrompt& approvals;
  std::shared_ptr<OrderStampBook> stamps;
  EditItemsCatalog& catalog;
};

struct EditPickerRow {
  QString key;  // the product's id
  QString name;
  QString subtitle;  // "Out of stock" for a product out of stock
  bool enabled = true;
  bool operator==(const EditPickerRow&) const = default;
};

// The product picker of "Add product": the offered products whose name in
// the UI language holds the search text, case aside. A product not
// available (or without an id) is listed but cannot be chosen.
class EditProductPicker : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
  Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY searchChanged)

 public:
  // At most this many matches are listed: a large catalog holds hundreds
  // of thousands, and the cashier types on to find one.
  static constexpr int kShownLimit = 200;
  EditProductPicker(EditProductList offered, bool arabic, QObject* parent = nullptr);

  QAbstractItemModel* rows() { return &rows_; }
  QString search() const { return search_; }
  void setSearch(const QString& text);
  // The product of an enabled row, or none.
  std::shared_ptr<Products> productOf(const QString& key) const;

 signals:
  void searchChanged();

 private:
  void refill();

  EditProductList offered_;
  QHash<QString, int> shown_;  // each listed row's place in the offered list
  bool arabic_;
  QString search_;
  ListModel<EditPickerRow> rows_;
};

class EditItemsSheet : public QObject {
  Q_OBJECT
  Q_PROPERTY(QAbstractItemModel* lines READ lines CONSTANT)
  Q_PROPERTY(QString banner READ banner NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  Q_PROPERTY(bool blocked READ blocked NOTIFY changed)
  Q_PROPERTY(QObject* picker READ picker NOTIFY changed)

 public:
  EditItemsSheet(EditItemsSheetParts parts, Orders order, QObject* parent = nullptr);

  QAbstractItemModel* lines() { return &rows_; }
  const std::vector<EditLine>& editLines() const { return lines_; }
  // The products added in this sheet, in the order added.
  const std::vector<EditLine>& addedLines() const { return added_; }
  QObject* picker() const { return picker_; }
  EditProductPicker* productPicker() const { return picker_; }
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
  // The removal notice's Undo: the line comes back while the sheet is open.
  void undoRemove(const QString& key);
  // The note as typed, cut to 500 characters.
  Q_INVOKABLE void setNote(const QString& key, const QString& note);
  // "Add product": the picker over the offered products.
  Q_INVOKABLE void addProduct();
  Q_INVOKABLE void closePicker();
  // The picker's row `key` chosen; a weighed product asks its weight over
  // `context` first.
  Q_INVOKABLE void choose(const QString& key, QQuickItem* context) { chooseProduct(key, context); }
  QCoro::Task<void> chooseProduct(QString key, QPointer<QQuickItem> context);
  Q_INVOKABLE void save() { saveEdits(); }
  Q_INVOKABLE void cancel();
  QCoro::Task<void> saveEdits();

  // The warning the sheet shows as a notice (a refused save).
  QString lastError() const { return lastError_; }

 signals:
  void changed();
  void finished();
  void noticeAsked(const QString& text, bool error);
  // "Line removed", with the action that brings line `key` back.
  void removalNoticed(const QString& text, const QString& undoLabel, const QString& key);

 private:
  EditLine* line(const QString& key);
  void addLine(const Products& product, const QString& name, std::optional<Decimal> weight);
  void refill();
  void finish(std::optional<Orders> order);
  QCoro::Task<void> reloadAfterConflict();
  QCoro::Task<bool> approveVoid(nlohmann::ordered_json items, QStringList removeIds);
  QString expectedStamp() const;

  EditItemsSheetParts parts_;
  Orders base_;
  std::vector<EditLine> lines_;
  std::vector<EditLine> added_;
  // Added lines removed, each with its place, until an Undo brings it back.
  std::vector<std::pair<int, EditLine>> removedAdded_;
  int addedCount_ = 0;
  QPointer<EditProductPicker> picker_;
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
