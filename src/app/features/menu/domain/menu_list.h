#pragma once
// A published menu: the products in server order, each with the texts it is
// searched and filtered by, prepared once when the list is built.
//
// A menu read from the back end keeps its rows packed and makes a product's
// record the first time something asks for it (a tile shown, a tap, a scan,
// a patch); the record is kept from then on, so every holder shares it and
// a stop or a sell-out written into it stays. A full record for every row
// of a menu weighed several times what the cashier ever looks at.
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/models/optional_text.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

struct Products;
using ProductRef = std::shared_ptr<Products>;

// A product's three names, as its record reads them.
struct MenuNames {
  OptionalText name;
  OptionalText nameAr;
  OptionalText nameEn;
};

// Where a list's records are made from: the rows as the back end sent them,
// kept by the data layer.
class MenuRecordSource {
 public:
  virtual ~MenuRecordSource() = default;
  // The record of the row, as read when the list was built; never null. The
  // list calls it one row at a time.
  virtual ProductRef make(qsizetype row) const = 0;
  // The row's names alone, as make() reads them; from any thread.
  virtual MenuNames names(qsizetype row) const = 0;
  // The row as the back end sent it, when the source keeps it so.
  virtual std::optional<nlohmann::ordered_json> sentRow(qsizetype) const { return std::nullopt; }
};

// A list narrowed by a filter holds the row numbers of the list it was taken
// from, not copies of its records and texts.
class MenuList {
  struct All;

 public:
  // Prepares the rows' texts and filters one record at a time, so that a
  // menu read page by page never holds all its records at once.
  class Builder {
   public:
    Builder();
    void reserve(qsizetype rows);
    void add(const Products& p);
    // The rows' records are these, made already.
    MenuList finish(QList<ProductRef> products);
    // The rows' records are made from `source` when asked for.
    MenuList finish(std::shared_ptr<const MenuRecordSource> source);

   private:
    std::shared_ptr<All> all_;
    QHash<QString, qint32> categories_;
  };

  MenuList() = default;
  explicit MenuList(QList<ProductRef> products);

  // Every record in list order: a list made from rows makes them all.
  QList<ProductRef> products() const;
  qsizetype size() const { return rows_ ? qsizetype(rows_->size()) : (all_ ? qsizetype(all_->facts.size()) : 0); }
  bool isEmpty() const { return size() == 0; }
  // The record, made and kept when it was not yet.
  ProductRef at(qsizetype i) const;
  // The record when it is kept, else one made for this read alone: for
  // walks over every row that change nothing (sorting, indexing, compares).
  ProductRef peek(qsizetype i) const;
  // The names as the kept record holds them, else as the row gives them: for
  // walks over every row's names, which make no record.
  MenuNames namesAt(qsizetype i) const;
  // The product id of the row as the back end sent it (absent: null).
  const OptionalText& idAt(qsizetype i) const { return all_->ids[size_t(rowOf(i))]; }
  // The row as the back end sent it, when the list keeps its rows so (one
  // made from records does not).
  std::optional<nlohmann::ordered_json> sentRowAt(qsizetype i) const
  {
    return all_ && all_->source ? all_->source->sentRow(rowOf(i)) : std::nullopt;
  }
  // The first product with the id, kept; null when none has it.
  ProductRef findById(const QString& id) const;
  // The records are kept for every row from the start.
  bool holdsAllRecords() const { return !all_ || !all_->source; }
  // For tests: the records kept so far, of every row of the list.
  qsizetype keptRecords() const;
  // The same rows of the same list: what was made for one holds for the other.
  bool sameRows(const MenuList& o) const { return all_ == o.all_ && rows_ == o.rows_; }

  // The same records in the same order.
  bool operator==(const MenuList& o) const;

 private:
  // Where a product's prepared texts lie in the list's one text: the folded
  // Arabic name from `start`, the English one after it, the plain one
  // after that (or, when it folds like one of the other two, that one's:
  // plainAs), then the trimmed barcode and the lower-cased product code.
  // A text of its own for each took two blocks and three text headers a
  // product, more than the texts themselves.
  struct RowFacts {
    enum PlainAs : qint32 { own = 0, english = -1, arabic = -2 };
    qint32 start = 0;
    qint32 arabicSize = 0;
    qint32 englishSize = 0;
    qint32 plainSize = 0;     // or a PlainAs below own
    qint32 barcodeSize = -1;  // -1: the product has none
    qint32 codeSize = -1;     // -1: the product has none
    qint32 category = -1;     // in All::categoryIds; -1: none with an id
    bool deliveryOff = false;  // "is_delivery" sent as false
  };
  struct All {
    // Made up front (the list was given its records), else empty.
    QList<ProductRef> products;
    std::shared_ptr<const MenuRecordSource> source;
    std::vector<OptionalText> ids;
    QString texts;
    std::vector<RowFacts> facts;
    std::vector<QString> categoryIds;
    // The records made from the source so far, by row; a list's readers
    // may be on a worker, so one at a time.
    mutable QMutex lock;
    mutable QHash<qint32, ProductRef> made;
  };
  friend MenuList filterMenu(const MenuList&, const std::optional<QString>&, const QString&);
  friend MenuList filterChannel(const MenuList&, bool);
  explicit MenuList(std::shared_ptr<const All> all) : all_(std::move(all)) {}
  qsizetype rowOf(qsizetype i) const { return rows_ ? qsizetype((*rows_)[size_t(i)]) : i; }
  ProductRef recordOf(qsizetype row, bool keep) const;
  // The row's record when it is kept; null when not made yet.
  ProductRef keptAt(qsizetype row) const;
  // The names as prepared when the list was built, read in place (the keys
  // hold while the list does), the codes as a kept record holds them now.
  MenuSearchKeys keysAt(qsizetype i) const;
  MenuList narrowed(std::vector<qint32> rows) const;

  std::shared_ptr<const All> all_;
  // None: every row of all_.
  std::shared_ptr<const std::vector<qint32>> rows_;
};

// Products of the category (none, null or "0": every category) that match
// the folded search text, in list order; the whole list when neither is set.
MenuList filterMenu(const MenuList& list, const std::optional<QString>& categoryId, const QString& searchText);

// For delivery: the products not marked as kept off delivery; the list itself
// when none is, or when the order is not for delivery.
MenuList filterChannel(const MenuList& list, bool delivery);

}  // namespace vel
