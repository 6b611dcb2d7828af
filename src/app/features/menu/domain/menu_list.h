#pragma once
// A published menu: the shared product records in server order, each with
// the texts it is searched by, prepared once when the list is built.
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>
#include <optional>
#include <vector>

#include "features/menu/domain/menu_search.h"

namespace vel {

struct Products;
using ProductRef = std::shared_ptr<Products>;

// A list narrowed by a filter holds the row numbers of the list it was taken
// from, not copies of its records and texts.
class MenuList {
 public:
  MenuList() = default;
  explicit MenuList(QList<ProductRef> products);

  // The products in list order (a narrowed list makes the list when asked).
  QList<ProductRef> products() const;
  qsizetype size() const { return rows_ ? qsizetype(rows_->size()) : (all_ ? all_->products.size() : 0); }
  bool isEmpty() const { return size() == 0; }
  const ProductRef& at(qsizetype i) const { return all_->products[rowOf(i)]; }
  // The same rows of the same list: what was made for one holds for the other.
  bool sameRows(const MenuList& o) const { return all_ == o.all_ && rows_ == o.rows_; }

  // The same records in the same order.
  bool operator==(const MenuList& o) const;

 private:
  // Where a product's folded names lie in the list's text of names: the
  // Arabic name from `start`, the English one after it, the plain one after
  // that, or, when it folds like one of the other two, that one's (plainAs).
  struct NameSpans {
    enum PlainAs : qint32 { own = 0, english = -1, arabic = -2 };
    qint32 start = 0;
    qint32 arabicSize = 0;
    qint32 englishSize = 0;
    qint32 plainSize = 0;  // or a PlainAs below own
  };
  // The folded names only: the codes are read from the record when a
  // search needs them. All the names lie in one text: a text of its own
  // for each name took two blocks and three text headers a product, more
  // than the names themselves.
  struct All {
    QList<ProductRef> products;
    QString names;
    std::vector<NameSpans> spans;
  };
  friend MenuList filterMenu(const MenuList&, const std::optional<QString>&, const QString&);
  friend MenuList filterChannel(const MenuList&, bool);
  qsizetype rowOf(qsizetype i) const { return rows_ ? qsizetype((*rows_)[size_t(i)]) : i; }
  // The names as prepared when the list was built, read in place (the keys
  // hold while the list does), the codes as the record holds them now.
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
