#pragma once
// A published menu: the shared product records in server order, each with
// the texts it is searched by, prepared once when the list is built.
#include <QtCore/QList>
#include <QtCore/QString>
#include <memory>
#include <optional>

#include "features/menu/domain/menu_search.h"

namespace vel {

struct Products;
using ProductRef = std::shared_ptr<Products>;

MenuSearchKeys searchKeysFor(const Products& product);

class MenuList {
 public:
  MenuList() = default;
  explicit MenuList(QList<ProductRef> products);

  const QList<ProductRef>& products() const { return products_; }
  const QList<MenuSearchKeys>& keys() const { return keys_; }
  qsizetype size() const { return products_.size(); }
  bool isEmpty() const { return products_.isEmpty(); }
  const ProductRef& at(qsizetype i) const { return products_[i]; }

  bool operator==(const MenuList& o) const { return products_ == o.products_; }

 private:
  friend MenuList filterMenu(const MenuList&, const std::optional<QString>&, const QString&);
  friend MenuList filterChannel(const MenuList&, bool);
  void append(const ProductRef& p, const MenuSearchKeys& k) {
    products_.append(p);
    keys_.append(k);
  }

  QList<ProductRef> products_;
  QList<MenuSearchKeys> keys_;
};

// Products of the category (none, null or "0": every category) that match
// the folded search text, in list order; the whole list when neither is set.
MenuList filterMenu(const MenuList& list, const std::optional<QString>& categoryId, const QString& searchText);

// For delivery: the products not marked as kept off delivery; the list itself
// when none is, or when the order is not for delivery.
MenuList filterChannel(const MenuList& list, bool delivery);

}  // namespace vel
