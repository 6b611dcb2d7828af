#include "features/menu/data/large/large_catalog_reads.h"

#include <algorithm>
#include <limits>

#include "core/errors/failures.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/utils/json_readers.h"
#include "features/menu/data/models/product_model.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

struct PreparedQuery {
  QStringList tokens;
  QString folded;
  QString first;
};

// Row index of the product the whole text is a code of, or -1.
int exactCodeRow(const CatalogState& state, const QString& text)
{
  const QString key = ProductCatalogIndex::barcodeKey(text);
  if (key.isEmpty()) return -1;
  const auto code = state.code(key);
  return code ? code->row : -1;
}

bool holdsRow(const std::vector<int>& ascending, int row) { return std::binary_search(ascending.begin(), ascending.end(), row); }

bool containsSpaceThen(QStringView name, QStringView token)
{
  qsizetype from = 0;
  while (true) {
    const qsizetype at = name.indexOf(token, from);
    if (at < 0) return false;
    if (at > 0 && name[at - 1] == QLatin1Char(' ')) return true;
    from = at + 1;
  }
}

// The exact-code row first (when allowed), then the hits whose folded name
// starts with the query, then those with a word starting with its first
// token, then the rest; each group shortest name first, then by row.
std::vector<int> rankHits(const CatalogState& state, const std::vector<int>& hits, int exactRow, bool exactFirst,
                          const PreparedQuery& q, int cap)
{
  std::vector<int> out;
  out.reserve(size_t(std::min<qsizetype>(cap, qsizetype(hits.size()) + 1)));
  if (exactFirst) out.push_back(exactRow);
  const auto shorter = [&state](int a, int b) {
    const int la = state.foldedLength(a), lb = state.foldedLength(b);
    return la != lb ? la < lb : a < b;
  };
  const auto append = [&](std::vector<int>& bucket) {
    const size_t room = size_t(std::max(0, cap - int(out.size())));
    if (bucket.size() > room) {
      std::partial_sort(bucket.begin(), bucket.begin() + qsizetype(room), bucket.end(), shorter);
      bucket.resize(room);
    } else {
      std::sort(bucket.begin(), bucket.end(), shorter);
    }
    out.insert(out.end(), bucket.begin(), bucket.end());
  };

  std::vector<int> starts, rest;
  for (int row : hits) {
    if (row == exactRow) continue;
    (state.folded(row).startsWith(q.folded) ? starts : rest).push_back(row);
  }
  append(starts);
  if (int(out.size()) >= cap) return out;
  std::vector<int> words, others;
  for (int row : rest) {
    const QStringView name = state.folded(row);
    (name.startsWith(q.first) || containsSpaceThen(name, q.first) ? words : others).push_back(row);
  }
  append(words);
  if (int(out.size()) < cap) append(others);
  return out;
}

std::optional<PreparedQuery> prepare(const QString& text)
{
  PreparedQuery q;
  q.tokens = ArabicFold::tokens(text);
  if (q.tokens.isEmpty()) return std::nullopt;
  q.folded = q.tokens.join(QLatin1Char(' '));
  q.first = q.tokens.front();
  return q;
}

bool holdsAllTokens(QStringView name, const QStringList& tokens, int skip)
{
  for (int t = 0; t < tokens.size(); ++t)
    if (t != skip && !name.contains(tokens[t])) return false;
  return true;
}

Json entryField(const Json& entry, size_t i) { return entry.is_array() && i < entry.size() ? entry[i] : Json(); }

}  // namespace

// --- tiles and lists ---

std::shared_ptr<Products> LargeTileSource::tileAt(const std::shared_ptr<const CatalogState>& state, int row)
{
  const CompactProduct& r = state->row(row);
  const bool isCurrent = state == current;
  if (isCurrent)
    if (auto* hit = cache.touch(r.id)) return *hit;
  auto tile = std::make_shared<Products>(r.toProducts(priceDecimals));
  if (hook) hook(tile);
  if (isCurrent) cache.put(r.id, tile);
  return tile;
}

int LargeProductsView::size() const
{
  if (!state_) return 0;
  return rows_ ? int(rows_->size()) : state_->size();
}

std::shared_ptr<Products> LargeProductsView::at(int i) const { return tiles_->tileAt(state_, rowAt(i)); }

std::vector<int> LargeProductsView::rowIndices() const
{
  if (rows_) return *rows_;
  std::vector<int> all(static_cast<size_t>(size()));
  for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
  return all;
}

// --- the reads ---

LargeCatalogReads::LargeCatalogReads()
    : tiles_(std::make_shared<LargeTileSource>()),
      bodies_(std::make_shared<LargeLruCache<std::shared_ptr<Products>>>(kBodyCacheSize))
{
}

LargeCatalogReads::~LargeCatalogReads() = default;

void LargeCatalogReads::setState(std::shared_ptr<const CatalogState> state)
{
  tiles_->current = std::move(state);
  tiles_->cache.clear();
  memo_.reset();
  const CatalogState* s = tiles_->current.get();
  bodies_->keepOnly([s](const QString& id) { return s && s->rowOf(id).has_value(); });
}

void LargeCatalogReads::clear()
{
  tiles_->current.reset();
  tiles_->cache.clear();
  memo_.reset();
  bodies_->clear();
}

void LargeCatalogReads::setPriceDecimals(int decimals)
{
  if (decimals == tiles_->priceDecimals) return;
  tiles_->priceDecimals = decimals;
  tiles_->cache.clear();  // tiles carry price texts
}

LargeProductsView LargeCatalogReads::query(const std::optional<QString>& categoryId, bool deliveryOnly,
                                           const QString& searchText)
{
  const auto& state = tiles_->current;
  if (!state) return {};
  const bool hasCategory = categoryId && *categoryId != QLatin1String("0");
  std::shared_ptr<std::vector<int>> candidates;
  if (hasCategory) {
    const std::vector<int>* rows = state->categoryRows(*categoryId);
    candidates = std::make_shared<std::vector<int>>();
    if (rows) {
      if (!deliveryOnly) {
        *candidates = *rows;
      } else {
        for (int r : *rows)
          if (state->row(r).isDelivery()) candidates->push_back(r);
      }
    }
  } else if (deliveryOnly) {
    candidates = std::make_shared<std::vector<int>>(state->deliveryRows());
  }
  if (!searchText.trimmed().isEmpty()) {
    const QString scopeKey = (hasCategory ? *categoryId : QString()) + QLatin1Char('|') +
                             (deliveryOnly ? QLatin1String("true") : QLatin1String("false"));
    if (prepare(searchText))
      candidates = std::make_shared<std::vector<int>>(search(*state, searchText, candidates.get(), scopeKey));
  }
  return LargeProductsView(state, std::move(candidates), tiles_);
}

std::vector<int> LargeCatalogReads::search(const CatalogState& state, const QString& text,
                                           const std::vector<int>* candidates, const QString& scopeKey)
{
  const auto q = prepare(text);
  if (!q) return candidates ? *candidates : LargeProductsView(tiles_->current, nullptr, tiles_).rowIndices();
  const int exactRow = exactCodeRow(state, text);

  const std::vector<int>* walk = candidates;
  if (memo_ && memo_->state.get() == &state && memo_->scopeKey == scopeKey && q->folded.startsWith(memo_->folded))
    walk = memo_->hits.get();
  lastWalked_ = walk ? int(walk->size()) : state.size();

  // Only rows holding the rarest piece (a code unit pair, or the unit of a
  // one-unit token) of some token can be hits; the token that piece covers
  // whole needs no second look.
  const std::vector<int>* piece = nullptr;
  int covered = -1;
  bool pieceMissing = false;
  for (int t = 0; t < q->tokens.size() && !pieceMissing; ++t) {
    const QString& token = q->tokens[t];
    const auto consider = [&](const std::vector<int>* list, bool whole) {
      if (!list) {
        pieceMissing = true;
      } else if (!piece || list->size() < piece->size()) {
        piece = list;
        covered = whole ? t : -1;
      }
    };
    if (token.size() == 1) {
      consider(state.rowsWithUnit(token[0].unicode()), true);
    } else {
      for (qsizetype k = 0; k + 1 < token.size() && !pieceMissing; ++k)
        consider(state.rowsWithPair(token[k].unicode(), token[k + 1].unicode()), token.size() == 2);
    }
  }

  auto hits = std::make_shared<std::vector<int>>();
  if (!pieceMissing && piece) {
    const auto take = [&](int row) {
      if (holdsAllTokens(state.folded(row), q->tokens, covered)) hits->push_back(row);
    };
    if (!walk) {
      if (covered >= 0 && q->tokens.size() == 1)
        *hits = *piece;
      else
        for (int row : *piece) take(row);
    } else if (walk->size() <= piece->size()) {
      auto from = piece->begin();
      for (int row : *walk) {
        from = std::lower_bound(from, piece->end(), row);
        if (from == piece->end()) break;
        if (*from == row) take(row);
      }
    } else {
      auto from = walk->begin();
      for (int row : *piece) {
        from = std::lower_bound(from, walk->end(), row);
        if (from == walk->end()) break;
        if (*from == row) take(row);
      }
    }
  }
  memo_ = Memo{tiles_->current, q->folded, scopeKey, hits};

  const bool exactFirst = exactRow >= 0 && (!candidates || holdsRow(*candidates, exactRow));
  return rankHits(state, *hits, exactRow, exactFirst, *q, kSearchCap);
}

std::vector<int> largeCatalogPlainSearch(const CatalogState& state, const QString& text,
                                         const std::vector<int>* candidates, int cap)
{
  const auto q = prepare(text);
  std::vector<int> hits;
  const auto visit = [&](int row) {
    const QString& name = state.row(row).folded;
    for (const QString& token : q->tokens)
      if (!name.contains(token)) return;
    hits.push_back(row);
  };
  if (!q) {
    if (candidates) return *candidates;
    std::vector<int> all(size_t(state.size()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);
    return all;
  }
  if (candidates)
    for (int row : *candidates) visit(row);
  else
    for (int row = 0; row < state.size(); ++row) visit(row);
  const int exactRow = exactCodeRow(state, text);
  const bool exactFirst = exactRow >= 0 && (!candidates || holdsRow(*candidates, exactRow));
  return rankHits(state, hits, exactRow, exactFirst, *q, cap);
}

LargeProductsView LargeCatalogReads::allView() const
{
  if (!tiles_->current) return {};
  return LargeProductsView(tiles_->current, nullptr, tiles_);
}

int LargeCatalogReads::length() const { return tiles_->current ? tiles_->current->size() : 0; }

QHash<QString, int> LargeCatalogReads::categoryCounts() const
{
  return tiles_->current ? tiles_->current->categoryCounts() : QHash<QString, int>();
}

QList<std::shared_ptr<Products>> LargeCatalogReads::builtTiles() const
{
  QList<std::shared_ptr<Products>> out;
  out.reserve(tiles_->cache.size());
  for (const auto& [id, tile] : tiles_->cache.entries()) out.append(tile);
  return out;
}

std::shared_ptr<Products> LargeCatalogReads::productById(const QString& id)
{
  if (!tiles_->current) return nullptr;
  const auto row = tiles_->current->rowOf(id);
  if (!row) return nullptr;
  return tiles_->tileAt(tiles_->current, *row);
}

std::optional<CompactProduct> LargeCatalogReads::rowById(const QString& id) const
{
  if (!tiles_->current) return std::nullopt;
  const auto row = tiles_->current->rowOf(id);
  if (!row) return std::nullopt;
  return tiles_->current->row(*row);
}

std::optional<Json> LargeCatalogReads::productBodyById(const QString& id) const
{
  if (!tiles_->current) return std::nullopt;
  const auto row = tiles_->current->rowOf(id);
  if (!row) return std::nullopt;
  return tiles_->current->row(*row).toBody(tiles_->priceDecimals);
}

std::shared_ptr<Products> LargeCatalogReads::cachedBody(const QString& id) const
{
  const auto* hit = bodies_->peek(id);
  return hit ? *hit : nullptr;
}

void LargeCatalogReads::mergeTile(Products& body, const Products& tile)
{
  if (tile.price) body.price = tile.price;
  body.isAvailable = tile.isAvailable;
  if (tile.stockStatus) body.stockStatus = tile.stockStatus;
  if (tile.availabilityStatus) body.availabilityStatus = tile.availabilityStatus;
  if (tile.stockQuantity) body.stockQuantity = tile.stockQuantity;
  body.resumeAt = tile.resumeAt;
  if ((!body.photo || body.photo->isEmpty()) && tile.photo && !tile.photo->isEmpty()) body.photo = tile.photo;
  if (!body.thumbUrl) body.thumbUrl = tile.thumbUrl;
}

QCoro::Task<std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>>> LargeCatalogReads::bodyFor(
    std::shared_ptr<Products> tile)
{
  using Answer = std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>>;
  const QString id = tile && tile->id ? *tile->id : QString();
  if (id.isEmpty()) co_return Answer(nullptr, BodyMiss::unavailable);
  if (auto* hit = bodies_->touch(id)) {
    mergeTile(**hit, *tile);
    co_return Answer(*hit, std::nullopt);
  }
  const auto path = ApiPath::withId(QStringLiteral("/store/product"), id);
  if (!path) co_return Answer(nullptr, BodyMiss::unavailable);
  // The cache is shared with this call, so an answer that lands after the
  // catalog went away still has somewhere to go.
  const auto bodies = bodies_;
  HttpCallOptions options;
  options.receiveTimeoutMs = kBodyReceiveTimeoutMs;
  const HttpResult r = co_await HttpHelper::getDataWithToken(HttpHelper::storedToken(), *path, {}, options);
  if (!r) {
    const auto status = r.error().status();
    const bool refused = r.error().kind == TransportErrorKind::badResponse && status && *status >= 400 && *status < 500;
    co_return Answer(nullptr, refused ? BodyMiss::unavailable : BodyMiss::offline);
  }
  const Json& product = jsonField(r.data(), "product");
  if (!product.is_object()) co_return Answer(nullptr, BodyMiss::unavailable);
  auto body = std::make_shared<Products>(Products::fromJson(product));
  mergeTile(*body, *tile);
  bodies->put(id, body);
  co_return Answer(body, std::nullopt);
}

std::optional<Json> LargeCatalogReads::lookup(const QString& code) const
{
  const auto& state = tiles_->current;
  if (!state) return std::nullopt;
  const QString key = ProductCatalogIndex::barcodeKey(code.trimmed());
  if (key.isEmpty()) return std::nullopt;
  const auto hit = state->code(key);
  if (!hit) return std::nullopt;
  const CompactProduct& row = state->row(hit->row);
  Json body = row.toBody(tiles_->priceDecimals);
  const auto entry = [](const std::optional<Json>& lists, int sub) {
    return lists && size_t(sub) < lists->size() ? (*lists)[size_t(sub)] : Json();
  };
  switch (hit->kind) {
  case CatalogState::CodeKind::variant: {
    const Json e = entry(row.variants, hit->sub);
    Json m = Json::object();
    size_t i = 0;
    for (const char* k : {"id", "size", "color", "sku", "barcode", "price"}) m[k] = entryField(e, i++);
    body["_matched_variant"] = std::move(m);
    break;
  }
  case CatalogState::CodeKind::sellUnit: {
    const Json e = entry(row.sellUnits, hit->sub);
    Json m = Json::object();
    size_t i = 0;
    for (const char* k : {"id", "name_ar", "name_en", "factor", "price", "barcode"}) m[k] = entryField(e, i++);
    body["_matched_sell_unit"] = std::move(m);
    break;
  }
  case CatalogState::CodeKind::extraBarcode: {
    Json m = Json::object();
    m["id"] = nullptr;
    m["barcode"] = row.extraBarcodes->at(hit->sub).toStdString();
    m["kind"] = "manufacturer";
    body["_matched_barcode"] = std::move(m);
    break;
  }
  case CatalogState::CodeKind::mainBarcode:
  case CatalogState::CodeKind::productCode:
    break;
  }
  return body;
}

std::optional<Json> LargeCatalogReads::scaleProduct(const QString& ref) const
{
  const auto& state = tiles_->current;
  if (!state) return std::nullopt;
  const auto row = state->scaleRow(ProductCatalogIndex::bareScaleRef(ref));
  if (!row) return std::nullopt;
  return state->row(*row).toBody(tiles_->priceDecimals);
}

LargeDisplayKey LargeCatalogReads::displayKeyAt(const LargeProductsView& list, int index, bool arabicUi)
{
  const CompactProduct& r = list.rowRecordAt(index);
  if (!arabicUi && r.nameEn) {
    const QString en = r.nameEn->trimmed();
    if (!en.isEmpty()) return {false, en};
  }
  return {true, r.folded};
}

QString LargeCatalogReads::displayFoldAt(const LargeProductsView& list, int index, bool arabicUi)
{
  const CompactProduct& r = list.rowRecordAt(index);
  if (!arabicUi && r.nameEn) {
    const QString en = r.nameEn->trimmed();
    if (!en.isEmpty()) return ArabicFold::fold(en);
  }
  return r.folded;
}

}  // namespace vel
