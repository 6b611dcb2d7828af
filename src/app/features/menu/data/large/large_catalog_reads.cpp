#include "features/menu/data/large/large_catalog_reads.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>

#include "core/errors/failures.h"
#include "core/network/api_path.h"
#include "core/network/http_helper.h"
#include "core/utils/json_readers.h"
#include "core/catalog/product_model.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// How many pieces of a query narrow the rows that may hit, at most.
constexpr size_t kNarrowingPieces = 12;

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

bool holdsAllTokens(QStringView name, const QStringList& tokens, const std::vector<char>& known)
{
  for (int t = 0; t < tokens.size(); ++t)
    if (!known[size_t(t)] && !name.contains(tokens[t])) return false;
  return true;
}

Json entryField(const Json& entry, size_t i) { return entry.is_array() && i < entry.size() ? entry[i] : Json(); }

// The rows a bit set holds. Counted with the processor's own instruction
// where it has one: the generic build would count in software, which a
// search over every row's bit pays several times per keystroke.
size_t bitsSetPortable(const quint64* w, size_t n)
{
  size_t c = 0;
  for (size_t i = 0; i < n; ++i) c += size_t(std::popcount(w[i]));
  return c;
}

#if defined(__GNUC__) && defined(__x86_64__)
__attribute__((target("popcnt"))) size_t bitsSetPopcnt(const quint64* w, size_t n)
{
  size_t c = 0;
  for (size_t i = 0; i < n; ++i) c += size_t(__builtin_popcountll(w[i]));
  return c;
}
#endif

size_t bitsSet(const quint64* w, size_t n)
{
#if defined(__GNUC__) && defined(__x86_64__)
  static const bool hardware = __builtin_cpu_supports("popcnt");
  if (hardware) return bitsSetPopcnt(w, n);
#endif
  return bitsSetPortable(w, n);
}

bool bitAt(const quint64* bits, int row) { return (bits[size_t(row) >> 6] >> (row & 63)) & 1; }

void setBit(std::vector<quint64>& bits, int row) { bits[size_t(row) >> 6] |= quint64(1) << (row & 63); }

std::vector<int> listOfBits(const std::vector<quint64>& bits, size_t count)
{
  std::vector<int> out;
  out.reserve(count);
  for (size_t w = 0; w < bits.size(); ++w)
    for (quint64 word = bits[w]; word; word &= word - 1) out.push_back(int(w * 64 + size_t(std::countr_zero(word))));
  return out;
}

// The rows that may hit a search: ascending row numbers, or one bit per row
// when most rows may.
struct LargeReach {
  std::vector<int> list;
  std::vector<quint64> bits;
  bool isBits = false;
  size_t count = 0;
};

// The same order as rankHits without testing every possible hit: the rows
// that may hit are put shortest name first (a counting sort, the lengths
// being small), names starting with the query are a range of rows (rows are
// sorted by name), and each group stops as soon as the cap is reached.
std::vector<int> rankLazily(const CatalogState& state, const PreparedQuery& q, int exactRow, bool exactFirst,
                            LargeReach& reach, const std::vector<char>& covered, int cap)
{
  std::vector<int> out;
  if (exactFirst) out.push_back(exactRow);
  const int n = state.size();
  const size_t words = (size_t(n) + 63) / 64;

  // Most rows may hit: the state's own length order, read through a bit
  // mask, so a walk that stops early costs little. Else the rows sorted here.
  const bool dense = reach.count * 4 >= size_t(n);
  const quint64* mask = nullptr;
  std::vector<int> ordered;
  if (dense) {
    if (!reach.isBits) {
      reach.bits.assign(words, 0);
      for (int r : reach.list) setBit(reach.bits, r);
      reach.isBits = true;
    }
    mask = reach.bits.data();
  } else {
    if (reach.isBits) reach.list = listOfBits(reach.bits, reach.count);
    int longest = 0;
    for (int r : reach.list) longest = std::max(longest, state.foldedLength(r));
    std::vector<int> start(size_t(longest) + 2, 0);
    for (int r : reach.list) ++start[size_t(state.foldedLength(r)) + 1];
    for (size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    ordered.resize(reach.list.size());
    for (int r : reach.list) ordered[size_t(start[size_t(state.foldedLength(r))]++)] = r;
  }

  const auto [lo, hi] = state.prefixRange(q.folded);
  const auto inStarts = [lo = lo, hi = hi](int r) { return r >= lo && r < hi; };

  const std::vector<int>& order = dense ? state.rowsByLength() : ordered;
  const auto mayHit = [&](int r) { return !dense || bitAt(mask, r); };
  const auto shorter = [&state](int a, int b) {
    const int la = state.foldedLength(a), lb = state.foldedLength(b);
    return la != lb ? la < lb : a < b;
  };

  // Group 0: every row of the range holds every token. A narrow range is
  // sorted on its own rather than found in the whole length order.
  if (hi > lo) {
    if (hi - lo <= 2048 && size_t(hi - lo) * 8 < order.size()) {
      std::vector<int> starts;
      const auto inReach = [&](int r) {
        return dense ? bitAt(mask, r) : std::binary_search(reach.list.begin(), reach.list.end(), r);
      };
      for (int r = lo; r < hi; ++r)
        if (r != exactRow && inReach(r)) starts.push_back(r);
      std::sort(starts.begin(), starts.end(), shorter);
      for (int r : starts) {
        if (int(out.size()) >= cap) return out;
        out.push_back(r);
      }
    } else {
      for (int r : order) {
        if (int(out.size()) >= cap) return out;
        if (inStarts(r) && r != exactRow && mayHit(r)) out.push_back(r);
      }
    }
  }
  if (int(out.size()) >= cap) return out;

  // Group 1, and group 2 on the side (also shortest first), until the cap.
  // Only rows with a word starting with the first token's first piece can be
  // in group 1, so the others are passed over once group 2 is full.
  const LargePieceRows wordPiece = q.first.size() == 1
                                       ? state.wordUnitRows(q.first[0].unicode())
                                       : state.wordPairRows(q.first[0].unicode(), q.first[1].unicode());
  std::vector<quint64> wordStore;
  const quint64* wordBits = wordPiece.bits;
  if (!wordBits) {
    wordStore.assign(words, 0);
    for (int i = 0; i < wordPiece.count; ++i) setBit(wordStore, int(wordPiece.list[i]));
    wordBits = wordStore.data();
  }
  std::vector<int> others;
  const size_t room = size_t(cap - int(out.size()));
  size_t found = 0;
  for (int r : order) {
    if (found >= room) break;
    if (inStarts(r) || r == exactRow || !mayHit(r)) continue;
    const bool word = bitAt(wordBits, r);
    if (!word && others.size() >= room) continue;
    const QStringView name = state.folded(r);
    if (word && (name.startsWith(q.first) || containsSpaceThen(name, q.first))) {
      if (holdsAllTokens(name, q.tokens, covered)) {
        out.push_back(r);
        ++found;
      }
    } else if (others.size() < room && holdsAllTokens(name, q.tokens, covered)) {
      // Once group 2 has all it can show, only group 1 rows are worth testing.
      others.push_back(r);
    }
  }
  for (int r : others) {
    if (int(out.size()) >= cap) break;
    out.push_back(r);
  }
  return out;
}

}  // namespace

// --- tiles and lists ---

std::shared_ptr<Products> LargeTileSource::tileAt(const std::shared_ptr<const CatalogState>& state, int row)
{
  const bool isCurrent = state == current;
  const QString id = state->idAt(row);
  if (isCurrent)
    if (auto* hit = cache.touch(id)) return *hit;
  // Decoded only now: the state keeps rows packed.
  auto tile = std::make_shared<Products>(state->row(row).toProducts(priceDecimals));
  if (hook) hook(tile);
  if (isCurrent) cache.put(id, tile);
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

LargeCatalogReads::LargeCatalogReads(HttpHelper& http, std::shared_ptr<ProductKitchenRoutes> routes)
    : http_(&http),
      tiles_(std::make_shared<LargeTileSource>()),
      bodies_(std::make_shared<LargeLruCache<std::shared_ptr<Products>>>(kBodyCacheSize)),
      routes_(std::move(routes))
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
          if (state->isDelivery(r)) candidates->push_back(r);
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

  // Only rows holding every piece (code unit pair, or the unit of a
  // one-unit token) of every token can be hits. The rarest pieces are
  // intersected, cheaper than reading names; a token whose only piece was
  // used needs no second look.
  struct Piece {
    LargePieceRows rows;
    int token;
    bool whole;
  };
  std::vector<Piece> pieces;
  bool pieceMissing = false;
  for (int t = 0; t < q->tokens.size() && !pieceMissing; ++t) {
    const QString& token = q->tokens[t];
    const auto add = [&](const LargePieceRows& rows, bool whole) {
      if (rows.empty())
        pieceMissing = true;
      else
        pieces.push_back({rows, t, whole && rows.exact});
    };
    if (token.size() == 1) {
      add(state.unitRows(token[0].unicode()), true);
    } else {
      for (qsizetype k = 0; k + 1 < token.size() && !pieceMissing; ++k)
        add(state.pairRows(token[k].unicode(), token[k + 1].unicode()), token.size() == 2);
      const auto isDigit = [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); };
      for (qsizetype k = 0; k + 2 < token.size() && !pieceMissing; ++k)
        if (isDigit(token[k]) && isDigit(token[k + 1]) && isDigit(token[k + 2]))
          add(state.digitTripleRows(token[k].unicode(), token[k + 1].unicode(), token[k + 2].unicode()), false);
    }
  }

  const bool exactFirst = exactRow >= 0 && (!candidates || holdsRow(*candidates, exactRow));
  if (pieceMissing) {
    memo_ = Memo{tiles_->current, q->folded, scopeKey, std::make_shared<std::vector<int>>()};
    return exactFirst ? std::vector<int>{exactRow} : std::vector<int>{};
  }
  // The rarest piece of each token first (pieces of one word narrow little
  // after its rarest), rarest first; then the others, rarest first.
  std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.rows.count < b.rows.count; });
  {
    std::vector<Piece> lead, rest;
    std::vector<char> led(size_t(q->tokens.size()), 0);
    for (const Piece& p : pieces) (led[size_t(p.token)]++ ? rest : lead).push_back(p);
    pieces = std::move(lead);
    pieces.insert(pieces.end(), rest.begin(), rest.end());
  }
  std::vector<char> covered(size_t(q->tokens.size()), 0);
  const int n = state.size();

  // The rows that may hit: the rarest piece's rows, narrowed by the walk and
  // by the next rarest pieces. A list while few rows remain, else bits.
  LargeReach reach;
  const auto narrowList = [&](const LargePieceRows& other) {
    std::vector<int> next;
    next.reserve(std::min(reach.list.size(), size_t(other.count)));
    if (other.dense()) {
      for (int r : reach.list)
        if (other.has(r)) next.push_back(r);
    } else {
      std::set_intersection(reach.list.begin(), reach.list.end(), other.list, other.list + other.count,
                            std::back_inserter(next), [](auto a, auto b) { return qint64(a) < qint64(b); });
    }
    reach.list.swap(next);
  };
  const Piece& rarest = pieces.front();
  if (walk) {
    reach.list = *walk;
    narrowList(rarest.rows);
  } else if (!rarest.rows.dense()) {
    reach.list.assign(rarest.rows.list, rarest.rows.list + rarest.rows.count);
  } else {
    reach.isBits = true;
    reach.bits.assign(rarest.rows.bits, rarest.rows.bits + (size_t(n) + 63) / 64);
  }
  if (rarest.whole) covered[size_t(rarest.token)] = 1;
  const auto reachSize = [&] {
    if (!reach.isBits) return reach.list.size();
    return bitsSet(reach.bits.data(), reach.bits.size());
  };
  reach.count = reachSize();
  // Narrowing by a bit set or through a list costs little next to reading
  // the names it spares.
  for (size_t i = 1; i < pieces.size() && i < kNarrowingPieces && reach.count > 64; ++i) {
    const LargePieceRows& other = pieces[i].rows;
    if (reach.isBits && other.dense()) {
      for (size_t w = 0; w < reach.bits.size(); ++w) reach.bits[w] &= other.bits[w];
    } else {
      if (reach.isBits) {
        reach.list = listOfBits(reach.bits, reach.count);
        reach.isBits = false;
        reach.bits = {};
      }
      narrowList(other);
    }
    if (pieces[i].whole) covered[size_t(pieces[i].token)] = 1;
    reach.count = reachSize();
  }

  if (reach.count > kEagerSearchRows) {
    // Too many possible hits to test them all per keystroke: rank without
    // the full hit list, reading rows shortest name first and stopping once
    // the cap is reached. The next keystroke then starts from the index.
    memo_.reset();
    return rankLazily(state, *q, exactRow, exactFirst, reach, covered, kSearchCap);
  }
  if (reach.isBits) reach.list = listOfBits(reach.bits, reach.count);

  auto hits = std::make_shared<std::vector<int>>();
  hits->reserve(reach.list.size());
  for (int row : reach.list)
    if (holdsAllTokens(state.folded(row), q->tokens, covered)) hits->push_back(row);
  memo_ = Memo{tiles_->current, q->folded, scopeKey, hits};
  return rankHits(state, *hits, exactRow, exactFirst, *q, kSearchCap);
}

std::vector<int> largeCatalogPlainSearch(const CatalogState& state, const QString& text,
                                         const std::vector<int>* candidates, int cap)
{
  const auto q = prepare(text);
  std::vector<int> hits;
  const auto visit = [&](int row) {
    const QStringView name = state.folded(row);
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
  const ProductStock& tileStock = tile.stock.get();
  ProductStock next = body.stock.get();
  if (tileStock.stockStatus) next.stockStatus = tileStock.stockStatus;
  if (tileStock.availabilityStatus) next.availabilityStatus = tileStock.availabilityStatus;
  if (tileStock.quantity) next.quantity = tileStock.quantity;
  next.resumeAt = tileStock.resumeAt;
  body.stock.set(std::move(next));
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
  const auto routes = routes_;
  HttpCallOptions options;
  options.receiveTimeoutMs = kBodyReceiveTimeoutMs;
  const HttpResult r = co_await HttpHelper::getIfThere(http_, *path, {}, options);
  if (!r) {
    const auto status = r.error().status();
    const bool refused = r.error().kind == TransportErrorKind::badResponse && status && *status >= 400 && *status < 500;
    co_return Answer(nullptr, refused ? BodyMiss::unavailable : BodyMiss::offline);
  }
  const Json& product = jsonField(r.data(), "product");
  if (!product.is_object()) co_return Answer(nullptr, BodyMiss::unavailable);
  auto body = std::make_shared<Products>(Products::fromJson(product, Products::catalogForm, routes.get()));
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
  const CompactProduct row = state->row(hit->row);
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
  const CompactProduct r = list.rowRecordAt(index);
  if (!arabicUi && r.nameEn) {
    const QString en = r.nameEn->trimmed();
    if (!en.isEmpty()) return {false, en};
  }
  return {true, r.folded};
}

QString LargeCatalogReads::displayFoldAt(const LargeProductsView& list, int index, bool arabicUi)
{
  const CompactProduct r = list.rowRecordAt(index);
  if (!arabicUi && r.nameEn) {
    const QString en = r.nameEn->trimmed();
    if (!en.isEmpty()) return ArabicFold::fold(en);
  }
  return r.folded;
}

}  // namespace vel
