#include "features/menu/data/large/catalog_state.h"

#include <algorithm>

#include "core/utils/json_readers.h"
#include "features/menu/data/product_catalog_index.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// The value kept under `key`, or none.
template <class Map, class Key>
auto valueAt(const Map& map, const Key& key) -> std::optional<typename Map::mapped_type>
{
  const auto it = map.constFind(key);
  if (it == map.cend()) return std::nullopt;
  return *it;
}

// The row list kept under `key` (read in place), or null.
template <class Map, class Key>
const std::vector<int>* rowsAt(const Map& map, const Key& key)
{
  const auto it = map.constFind(key);
  return it == map.cend() ? nullptr : &*it;
}

std::optional<QString> stateCodeText(const Json& v)
{
  const auto t = coerceString(v);
  if (!t) return std::nullopt;
  QString s = t->trimmed();
  if (s.isEmpty() || s == QLatin1String("null")) return std::nullopt;
  return s;
}

bool stateAllDigits(const QString& s)
{
  if (s.isEmpty()) return false;
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

bool stateUnitInactive(const Json& flag)
{
  if (flag.is_boolean()) return !flag.get<bool>();
  if (flag.is_number()) return flag.get<double>() == 0.0;
  return false;
}

quint32 pairKey(char16_t a, char16_t b) { return (quint32(a) << 16) | quint32(b); }

}  // namespace

std::shared_ptr<const CatalogState> CatalogState::build(std::vector<CompactProduct> rows)
{
  std::shared_ptr<CatalogState> s(new CatalogState());
  s->rows_ = std::move(rows);
  std::sort(s->rows_.begin(), s->rows_.end(), [](const CompactProduct& a, const CompactProduct& b) {
    const int c = QStringView(a.folded).compare(QStringView(b.folded));
    if (c != 0) return c < 0;
    return QStringView(a.id).compare(QStringView(b.id)) < 0;
  });
  s->index();
  return s;
}

void CatalogState::index()
{
  const int n = size();
  byId_.reserve(n);
  codes_.reserve(n * 2);
  qsizetype total = 0;
  for (const CompactProduct& r : rows_) total += r.folded.size() + 1;
  foldedAll_.reserve(total);
  foldStart_.reserve(size_t(n) + 1);

  auto putCode = [this](const std::optional<QString>& text, CodeKind kind, int row, int sub) {
    if (!text) return;
    const QString key = ProductCatalogIndex::barcodeKey(*text);
    if (key.isEmpty()) return;
    auto it = codes_.find(key);
    if (it == codes_.end())
      codes_.insert(key, Code{kind, row, sub});
    else if (quint8(kind) < quint8(it->kind))
      *it = Code{kind, row, sub};
  };

  std::vector<quint32> seenPairs;
  std::vector<char16_t> seenUnits;
  for (int i = 0; i < n; ++i) {
    const CompactProduct& r = rows_[size_t(i)];
    byId_.insert(r.id, i);

    if (r.variants) {
      int sub = 0;
      for (const Json& e : *r.variants) {
        if (e.size() > 4) putCode(stateCodeText(e[4]), CodeKind::variant, i, sub);
        ++sub;
      }
    }
    if (r.sellUnits) {
      int sub = 0;
      for (const Json& e : *r.sellUnits) {
        if (e.size() > 5 && (e.size() < 7 || !stateUnitInactive(e[6]))) putCode(stateCodeText(e[5]), CodeKind::sellUnit, i, sub);
        ++sub;
      }
    }
    putCode(r.barcode, CodeKind::mainBarcode, i, 0);
    if (r.extraBarcodes)
      for (int sub = 0; sub < r.extraBarcodes->size(); ++sub)
        putCode(r.extraBarcodes->at(sub), CodeKind::extraBarcode, i, sub);
    putCode(r.productCode, CodeKind::productCode, i, 0);

    if (r.isWeighed()) {
      std::optional<QString> ref;
      if (r.weightSpec && r.weightSpec->size() > 2) ref = stateCodeText((*r.weightSpec)[2]);
      if (!ref) ref = r.productCode;
      if (ref && stateAllDigits(*ref)) scaleRefs_.insert(ProductCatalogIndex::bareScaleRef(*ref), i);
    }
    if (r.categoryId) byCategory_[*r.categoryId].push_back(i);
    if (r.isDelivery()) deliveryRows_.push_back(i);

    foldStart_.push_back(int(foldedAll_.size()));
    foldedAll_.append(r.folded);
    foldedAll_.append(QLatin1Char('\n'));

    seenPairs.clear();
    seenUnits.clear();
    const char16_t* f = reinterpret_cast<const char16_t*>(r.folded.constData());
    const qsizetype len = r.folded.size();
    for (qsizetype k = 0; k < len; ++k) {
      if (f[k] == u' ') continue;
      seenUnits.push_back(f[k]);
      if (k + 1 < len && f[k + 1] != u' ') seenPairs.push_back(pairKey(f[k], f[k + 1]));
    }
    std::sort(seenUnits.begin(), seenUnits.end());
    seenUnits.erase(std::unique(seenUnits.begin(), seenUnits.end()), seenUnits.end());
    std::sort(seenPairs.begin(), seenPairs.end());
    seenPairs.erase(std::unique(seenPairs.begin(), seenPairs.end()), seenPairs.end());
    for (char16_t u : seenUnits) units_[u].push_back(i);
    for (quint32 p : seenPairs) pairs_[p].push_back(i);

    seenPairs.clear();
    seenUnits.clear();
    for (qsizetype k = 0; k < len; ++k) {
      if (f[k] == u' ' || (k > 0 && f[k - 1] != u' ')) continue;
      seenUnits.push_back(f[k]);
      if (k + 1 < len && f[k + 1] != u' ') seenPairs.push_back(pairKey(f[k], f[k + 1]));
    }
    std::sort(seenUnits.begin(), seenUnits.end());
    seenUnits.erase(std::unique(seenUnits.begin(), seenUnits.end()), seenUnits.end());
    std::sort(seenPairs.begin(), seenPairs.end());
    seenPairs.erase(std::unique(seenPairs.begin(), seenPairs.end()), seenPairs.end());
    for (char16_t u : seenUnits) wordUnits_[u].push_back(i);
    for (quint32 p : seenPairs) wordPairs_[p].push_back(i);

  }
  foldStart_.push_back(int(foldedAll_.size()));
  byLength_.resize(size_t(n));
  for (int i = 0; i < n; ++i) byLength_[size_t(i)] = i;
  std::stable_sort(byLength_.begin(), byLength_.end(),
                   [this](int a, int b) { return foldedLength(a) < foldedLength(b); });
  for (auto it = byCategory_.cbegin(); it != byCategory_.cend(); ++it) categoryCounts_.insert(it.key(), int(it->size()));
  for (auto& list : pairs_) list.shrink_to_fit();
  for (auto& list : units_) list.shrink_to_fit();
  for (auto& list : wordPairs_) list.shrink_to_fit();
  for (auto& list : wordUnits_) list.shrink_to_fit();
}

std::pair<int, int> CatalogState::prefixRange(QStringView prefix) const
{
  int lo = 0, hi = size();
  // First row not below the prefix.
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (folded(mid).compare(prefix) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  int end = lo, top = size();
  // First row from there on that does not start with it.
  while (end < top) {
    const int mid = end + (top - end) / 2;
    if (folded(mid).startsWith(prefix))
      end = mid + 1;
    else
      top = mid;
  }
  return {lo, end};
}

std::optional<int> CatalogState::rowOf(const QString& id) const { return valueAt(byId_, id); }

std::optional<CatalogState::Code> CatalogState::code(const QString& key) const { return valueAt(codes_, key); }

std::optional<int> CatalogState::scaleRow(const QString& key) const { return valueAt(scaleRefs_, key); }

const std::vector<int>* CatalogState::categoryRows(const QString& categoryId) const { return rowsAt(byCategory_, categoryId); }

const std::vector<int>* CatalogState::rowsWithPair(char16_t a, char16_t b) const { return rowsAt(pairs_, pairKey(a, b)); }

const std::vector<int>* CatalogState::rowsWithUnit(char16_t a) const { return rowsAt(units_, a); }

const std::vector<int>* CatalogState::rowsWithWordPair(char16_t a, char16_t b) const { return rowsAt(wordPairs_, pairKey(a, b)); }

const std::vector<int>* CatalogState::rowsWithWordUnit(char16_t a) const { return rowsAt(wordUnits_, a); }

}  // namespace vel
