#include "features/menu/domain/menu_list.h"

#include "core/catalog/product_model.h"

namespace vel {

namespace {
QString folded(const std::optional<QString>& name) { return name && !name->isEmpty() ? foldArabic(*name) : QString(); }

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
}  // namespace

MenuSearchKeys searchKeysFor(const Products& p)
{
  MenuSearchKeys k;
  k.nameAr = folded(p.nameAr);
  k.nameEn = folded(p.nameEn);
  k.name = folded(p.name);
  menuListCodesNow(k, p);
  return k;
}

MenuList::MenuList(QList<ProductRef> products) : products_(std::move(products))
{
  keys_.reserve(products_.size());
  for (const ProductRef& p : products_) keys_.append(searchKeysFor(*p));
}

MenuList filterMenu(const MenuList& list, const std::optional<QString>& categoryId, const QString& searchText)
{
  const bool byCategory = categoryId && *categoryId != QLatin1String("0");
  const MenuQuery query = MenuQuery::from(searchText);
  if (!byCategory && query.isEmpty()) return list;
  MenuList out;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const Products& p = *list.products_[i];
    if (byCategory && !(p.category && p.category->id == *categoryId)) continue;
    if (!query.isEmpty()) {
      // Names are prepared once; the codes are read as they are now.
      MenuSearchKeys keys = list.keys_[i];
      menuListCodesNow(keys, p);
      if (!matchesMenuQuery(keys, query)) continue;
    }
    out.append(list.products_[i], list.keys_[i]);
  }
  return out;
}

MenuList filterChannel(const MenuList& list, bool delivery)
{
  if (!delivery) return list;
  bool anyOff = false;
  for (const ProductRef& p : list.products())
    if (p->isDelivery == false) {
      anyOff = true;
      break;
    }
  if (!anyOff) return list;
  // Nearly every product stays: room for all at once, where growing by
  // doubling leaves up to as much again unused.
  MenuList out;
  out.products_.reserve(list.size());
  out.keys_.reserve(list.size());
  for (qsizetype i = 0; i < list.size(); ++i)
    if (list.products_[i]->isDelivery != false) out.append(list.products_[i], list.keys_[i]);
  return out;
}

}  // namespace vel
