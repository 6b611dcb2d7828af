#include "features/menu/domain/menu_list.h"

#include <utility>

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

MenuList::Builder::Builder() : all_(std::make_shared<All>()) {}

void MenuList::Builder::reserve(qsizetype rows)
{
  all_->facts.reserve(size_t(rows));
  all_->ids.reserve(size_t(rows));
}

void MenuList::Builder::add(const Products& p)
{
  QString& texts = all_->texts;
  RowFacts at;
  at.start = qint32(texts.size());
  const QString ar = folded(p.nameAr);
  const QString en = folded(p.nameEn);
  texts += ar;
  texts += en;
  at.arabicSize = qint32(ar.size());
  at.englishSize = qint32(en.size());
  // The plain name is most often one of the other two over again.
  if (p.name && p.name == p.nameEn) {
    at.plainSize = RowFacts::english;
  } else if (p.name && p.name == p.nameAr) {
    at.plainSize = RowFacts::arabic;
  } else {
    const QString plain = folded(p.name);
    texts += plain;
    at.plainSize = qint32(plain.size());
  }
  if (p.barcode) {
    const QString code = p.barcode->trimmed();
    texts += code;
    at.barcodeSize = qint32(code.size());
  }
  if (p.productCode) {
    const QString code = p.productCode->toLower();
    texts += code;
    at.codeSize = qint32(code.size());
  }
  if (p.category && p.category->id) {
    auto it = categories_.constFind(*p.category->id);
    if (it == categories_.constEnd()) {
      it = categories_.insert(*p.category->id, qint32(all_->categoryIds.size()));
      all_->categoryIds.push_back(*p.category->id);
    }
    at.category = *it;
  }
  at.deliveryOff = p.isDelivery == false;
  all_->facts.push_back(at);
  all_->ids.push_back(p.id);
}

MenuList MenuList::Builder::finish(QList<ProductRef> products)
{
  // Built by appending as pages came, it held room for up to twice the menu.
  products.squeeze();
  all_->products = std::move(products);
  all_->texts.squeeze();
  categories_.clear();
  return MenuList(std::shared_ptr<const All>(std::exchange(all_, std::make_shared<All>())));
}

MenuList MenuList::Builder::finish(std::shared_ptr<const MenuRecordSource> source)
{
  all_->source = std::move(source);
  all_->texts.squeeze();
  all_->facts.shrink_to_fit();
  // Each id was read amid its product's whole tree and kept a small block
  // of its own where the trees had lain, holding a page of that room
  // resident after the trees went. Written again side by side, all made
  // before the first old one is let go (which the next would take), they
  // lie together.
  std::vector<OptionalText> ids;
  ids.reserve(all_->ids.size());
  for (const OptionalText& id : all_->ids)
    ids.push_back(id ? OptionalText(QString(id->constData(), id->size())) : OptionalText());
  all_->ids = std::move(ids);
  categories_.clear();
  return MenuList(std::shared_ptr<const All>(std::exchange(all_, std::make_shared<All>())));
}

MenuList::MenuList(QList<ProductRef> products)
{
  Builder b;
  b.reserve(products.size());
  for (const ProductRef& p : products) b.add(*p);
  *this = b.finish(std::move(products));
}

ProductRef MenuList::keptAt(qsizetype row) const
{
  if (!all_->source) return all_->products[row];
  QMutexLocker locked(&all_->lock);
  return all_->made.value(qint32(row));
}

ProductRef MenuList::recordOf(qsizetype row, bool keep) const
{
  if (!all_->source) return all_->products[row];
  QMutexLocker locked(&all_->lock);
  if (const auto it = all_->made.constFind(qint32(row)); it != all_->made.constEnd()) return *it;
  ProductRef made = all_->source->make(row);
  if (keep) all_->made.insert(qint32(row), made);
  return made;
}

MenuNames MenuList::namesAt(qsizetype i) const
{
  const qsizetype row = rowOf(i);
  const ProductRef kept = keptAt(row);
  if (!kept) return all_->source->names(row);
  return {kept->name, kept->nameAr, kept->nameEn};
}

ProductRef MenuList::at(qsizetype i) const { return recordOf(rowOf(i), true); }

ProductRef MenuList::peek(qsizetype i) const { return recordOf(rowOf(i), false); }

qsizetype MenuList::keptRecords() const
{
  if (!all_) return 0;
  if (!all_->source) return all_->products.size();
  QMutexLocker locked(&all_->lock);
  return all_->made.size();
}

ProductRef MenuList::findById(const QString& id) const
{
  for (qsizetype i = 0; i < size(); ++i)
    if (idAt(i) == id) return at(i);
  return nullptr;
}

MenuSearchKeys MenuList::keysAt(qsizetype i) const
{
  const qsizetype row = rowOf(i);
  const RowFacts& facts = all_->facts[size_t(row)];
  const QChar* texts = all_->texts.constData();
  const auto span = [texts](qint32 from, qint32 size) {
    return size > 0 ? QString::fromRawData(texts + from, size) : QString();
  };
  MenuSearchKeys k;
  k.nameAr = span(facts.start, facts.arabicSize);
  k.nameEn = span(facts.start + facts.arabicSize, facts.englishSize);
  qint32 end = facts.start + facts.arabicSize + facts.englishSize;
  switch (facts.plainSize) {
  case RowFacts::english: k.name = k.nameEn; break;
  case RowFacts::arabic: k.name = k.nameAr; break;
  default:
    k.name = span(end, facts.plainSize);
    end += facts.plainSize;
  }
  if (const ProductRef kept = keptAt(row)) {
    menuListCodesNow(k, *kept);
    return k;
  }
  // Not made yet, so as the back end sent them.
  k.hasBarcode = facts.barcodeSize >= 0;
  if (k.hasBarcode) {
    k.barcode = facts.barcodeSize > 0 ? span(end, facts.barcodeSize) : QStringLiteral("");
    end += facts.barcodeSize;
  }
  k.hasProductCode = facts.codeSize >= 0;
  if (k.hasProductCode) k.productCode = facts.codeSize > 0 ? span(end, facts.codeSize) : QStringLiteral("");
  return k;
}

QList<ProductRef> MenuList::products() const
{
  if (!all_) return {};
  if (!rows_ && !all_->source) return all_->products;
  QList<ProductRef> out;
  out.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) out.append(at(i));
  return out;
}

bool MenuList::operator==(const MenuList& o) const
{
  if (sameRows(o)) return true;
  if (size() != o.size()) return false;
  if (size() == 0) return true;
  if (all_ == o.all_) {
    for (qsizetype i = 0; i < size(); ++i)
      if (rowOf(i) != o.rowOf(i)) return false;
    return true;
  }
  // Records made from a list's own rows are that list's alone.
  if (all_->source || o.all_->source) return false;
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
  qint32 category = -1;
  if (byCategory && list.all_) {
    const auto& ids = list.all_->categoryIds;
    for (size_t c = 0; c < ids.size(); ++c)
      if (ids[c] == *categoryId) category = qint32(c);
    if (category < 0) return list.narrowed({});
  }
  std::vector<qint32> rows;
  for (qsizetype i = 0; i < list.size(); ++i) {
    const qsizetype row = list.rowOf(i);
    if (byCategory && list.all_->facts[size_t(row)].category != category) continue;
    if (!query.isEmpty()) {
      // Names are prepared once; the codes are read as they are now.
      if (!matchesMenuQuery(list.keysAt(i), query)) continue;
    }
    rows.push_back(qint32(row));
  }
  return list.narrowed(std::move(rows));
}

MenuList filterChannel(const MenuList& list, bool delivery)
{
  if (!delivery) return list;
  const auto off = [&](qsizetype i) { return list.all_->facts[size_t(list.rowOf(i))].deliveryOff; };
  bool anyOff = false;
  for (qsizetype i = 0; i < list.size() && !anyOff; ++i) anyOff = off(i);
  if (!anyOff) return list;
  // Nearly every product stays: room for all at once, where growing by
  // doubling leaves up to as much again unused.
  std::vector<qint32> rows;
  rows.reserve(size_t(list.size()));
  for (qsizetype i = 0; i < list.size(); ++i)
    if (!off(i)) rows.push_back(qint32(list.rowOf(i)));
  return list.narrowed(std::move(rows));
}

}  // namespace vel
