#include "features/menu/domain/menu_list.h"

#include "core/catalog/product_model.h"

namespace vel {

namespace {
QString folded(const std::optional<QString>& name)
{
  return name && !name->isEmpty() ? foldArabic(*name) : QString();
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
}  // namespace

MenuList::MenuList(QList<ProductRef> products)
{
  auto all = std::make_shared<All>();
  all->spans.reserve(size_t(products.size()));
  for (const ProductRef& p : products) {
    NameSpans at;
    at.start = qint32(all->names.size());
    const QString ar = folded(p->nameAr);
    const QString en = folded(p->nameEn);
    all->names += ar;
    all->names += en;
    at.arabicSize = qint32(ar.size());
    at.englishSize = qint32(en.size());
    // The plain name is most often one of the other two over again.
    if (p->name && p->name == p->nameEn) {
      at.plainSize = NameSpans::english;
    } else if (p->name && p->name == p->nameAr) {
      at.plainSize = NameSpans::arabic;
    } else {
      const QString plain = folded(p->name);
      all->names += plain;
      at.plainSize = qint32(plain.size());
    }
    all->spans.push_back(at);
  }
  all->names.squeeze();
  // Built by appending as pages came, it held room for up to twice the menu.
  products.squeeze();
  all->products = std::move(products);
  all_ = std::move(all);
}

MenuSearchKeys MenuList::keysAt(qsizetype i) const
{
  const NameSpans& spans = all_->spans[size_t(rowOf(i))];
  const QChar* names = all_->names.constData();
  const auto span = [names](qint32 from, qint32 size) {
    return size > 0 ? QString::fromRawData(names + from, size) : QString();
  };
  MenuSearchKeys k;
  k.nameAr = span(spans.start, spans.arabicSize);
  k.nameEn = span(spans.start + spans.arabicSize, spans.englishSize);
  switch (spans.plainSize) {
  case NameSpans::english: k.name = k.nameEn; break;
  case NameSpans::arabic: k.name = k.nameAr; break;
  default: k.name = span(spans.start + spans.arabicSize + spans.englishSize, spans.plainSize);
  }
  menuListCodesNow(k, *at(i));
  return k;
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
