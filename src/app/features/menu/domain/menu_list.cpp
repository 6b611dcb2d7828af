#include "features/menu/domain/menu_list.h"

#include "core/catalog/product_model.h"

namespace vel {

namespace {
// A name that folds to itself shares the record's text rather than keeping
// a copy beside it.
QString folded(const std::optional<QString>& name)
{
  if (!name || name->isEmpty()) return QString();
  QString f = foldArabic(*name);
  return f == *name ? *name : f;
}

// The codes as the record holds them now: the stop-product sheet and the
// label print change a product's barcode in place, and a scan of the new
// code must find it.
void menuListCodesNow(MenuSearchKeys& k, const Products& p)
{
  k.hasBarcode = p.barcode.has_value();
  k.barcode = p.barcode ? p.barcode->trimmed() : QString();
  k.hasProductCode = p.productCode.has_value();
  k.productCode = p.productCode ? p.productCode->toLower() : QString();
}

// The three folded names a search reads. The plain name is most often one
// of the other two over again: its fold is then theirs.
void menuListFoldNames(const Products& p, QString& ar, QString& en, QString& plain)
{
  ar = folded(p.nameAr);
  en = folded(p.nameEn);
  if (p.name && p.name == p.nameEn)
    plain = en;
  else if (p.name && p.name == p.nameAr)
    plain = ar;
  else
    plain = folded(p.name);
}

MenuSearchKeys menuListKeys(const QString& ar, const QString& en, const QString& plain, const Products& p)
{
  MenuSearchKeys k;
  k.nameAr = ar;
  k.nameEn = en;
  k.name = plain;
  menuListCodesNow(k, p);
  return k;
}
}  // namespace

MenuSearchKeys searchKeysFor(const Products& p)
{
  QString ar, en, plain;
  menuListFoldNames(p, ar, en, plain);
  return menuListKeys(ar, en, plain, p);
}

MenuList::MenuList(QList<ProductRef> products)
{
  auto all = std::make_shared<All>();
  all->names.reserve(products.size());
  for (const ProductRef& p : products) {
    Names n;
    menuListFoldNames(*p, n.nameAr, n.nameEn, n.name);
    all->names.append(std::move(n));
  }
  all->products = std::move(products);
  all_ = std::move(all);
}

MenuSearchKeys MenuList::keysAt(qsizetype i) const
{
  const Names& n = all_->names[rowOf(i)];
  return menuListKeys(n.nameAr, n.nameEn, n.name, *at(i));
}

QList<ProductRef> MenuList::products() const
{
  if (!all_) return {};
  if (!rows_) return all_->products;
  QList<ProductRef> out;
  out.reserve(size());
  for (const qint32 row : *rows_) out.append(all_->products[row]);
  return out;
}

bool MenuList::operator==(const MenuList& o) const
{
  if (sameRows(o)) return true;
  if (size() != o.size()) return false;
  for (qsizetype i = 0; i < size(); ++i)
    if (at(i) != o.at(i)) return false;
  return true;
}

MenuList MenuList::narrowed(std::vector<qint32> rows) const
{
  MenuList out;
  out.all_ = all_;
  out.rows_ = std::make_shared<const std::vector<qint32>>(std::move(rows));
  return out;
}

MenuList filterMenu(const MenuList& list, const std::optional<QString>& categoryId, const QString& searchText)
{
  const bool byCategory = categoryId && *categoryId != QLatin1String("0");
  const MenuQuery query = MenuQuery::from(searchText);
  if (!byCategory && query.isEmpty()) return list;
  std::vector<qint32> rows;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Products& p = *list.at(i);
    if (byCategory && !(p.category && p.category->id == *categoryId)) continue;
    if (!query.isEmpty()) {
      // Names are prepared once; the codes are read as they are now.
      if (!matchesMenuQuery(list.keysAt(i), query)) continue;
    }
    rows.push_back(qint32(list.rowOf(i)));
  }
  return list.narrowed(std::move(rows));
}

MenuList filterChannel(const MenuList& list, bool delivery)
{
  if (!delivery) return list;
  bool anyOff = false;
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list.at(i)->isDelivery == false) {
      anyOff = true;
      break;
    }
  if (!anyOff) return list;
  // Nearly every product stays: room for all at once, where growing by
  // doubling leaves up to as much again unused.
  std::vector<qint32> rows;
  rows.reserve(size_t(list.size()));
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list.at(i)->isDelivery != false) rows.push_back(qint32(list.rowOf(i)));
  return list.narrowed(std::move(rows));
}

}  // namespace vel
