#pragma once
// The reading half of the large catalog: the menu query with its ranked
// local search, the lazy product list handed to the menu, the tile and body
// caches, category counts, letter-index keys, and the offline code and
// scale-item lookups.
//
// The large catalog service owns one LargeCatalogReads, hands it every state
// it applies (setState) and delegates its reads to it. The service decides
// whether it is active; the reads answer from whatever state they were given
// (none before the first one). Everything here runs on the UI thread.
#include <QtCore/QPointer>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "core/async/async.h"
#include "features/menu/data/large/catalog_state.h"

namespace vel {

class HttpHelper;
class ProductKitchenRoutes;
struct Products;

// Why no full product body could be had.
enum class BodyMiss { offline, unavailable };

// Least recently used first; a hit moves to the most recent end.
template <typename V>
class LargeLruCache {
 public:
  explicit LargeLruCache(int capacity) : capacity_(capacity) {}
  // Moves the entry to the most recent end.
  V* touch(const QString& key)
  {
    const auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.end(), order_, *it);
    return &(*it)->second;
  }
  // Without changing recency.
  const V* peek(const QString& key) const
  {
    const auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &(*it)->second;
  }
  void put(const QString& key, V value)
  {
    if (V* v = touch(key)) {
      *v = std::move(value);
      return;
    }
    order_.emplace_back(key, std::move(value));
    index_.insert(key, std::prev(order_.end()));
    while (int(order_.size()) > capacity_) {
      index_.remove(order_.front().first);
      order_.pop_front();
    }
  }
  template <typename Keep>
  void keepOnly(Keep keep)
  {
    for (auto it = order_.begin(); it != order_.end();) {
      if (keep(it->first)) {
        ++it;
      } else {
        index_.remove(it->first);
        it = order_.erase(it);
      }
    }
  }
  void clear()
  {
    order_.clear();
    index_.clear();
  }
  int size() const { return int(order_.size()); }
  const std::list<std::pair<QString, V>>& entries() const { return order_; }

 private:
  int capacity_;
  std::list<std::pair<QString, V>> order_;
  QHash<QString, typename std::list<std::pair<QString, V>>::iterator> index_;
};

// Builds and keeps the tiles of the current state; lists handed out earlier
// share it and read their own state's tiles uncached.
class LargeTileSource {
 public:
  static constexpr int kCapacity = 600;
  using Hook = std::function<void(const std::shared_ptr<Products>&)>;

  std::shared_ptr<Products> tileAt(const std::shared_ptr<const CatalogState>& state, int row);

  std::shared_ptr<const CatalogState> current;
  int priceDecimals = CompactProduct::kDefaultPriceDecimals;
  Hook hook;
  LargeLruCache<std::shared_ptr<Products>> cache{kCapacity};
};

// A read-only list of tiles over one state: its listed rows, or every row
// in row order. Tiles are built only for the positions that are read.
class LargeProductsView {
 public:
  LargeProductsView() = default;
  LargeProductsView(std::shared_ptr<const CatalogState> state, std::shared_ptr<const std::vector<int>> rows,
                    std::shared_ptr<LargeTileSource> tiles)
      : state_(std::move(state)), rows_(std::move(rows)), tiles_(std::move(tiles)) {}

  int size() const;
  bool isEmpty() const { return size() == 0; }
  // The tile of the i-th listed row.
  std::shared_ptr<Products> at(int i) const;
  // The state's row index of position i.
  int rowAt(int i) const { return rows_ ? (*rows_)[size_t(i)] : i; }
  // The row decoded.
  CompactProduct rowRecordAt(int i) const { return state_->row(rowAt(i)); }
  const std::shared_ptr<const CatalogState>& state() const { return state_; }
  // The listed row indices (every row in order when not limited).
  std::vector<int> rowIndices() const;

 private:
  std::shared_ptr<const CatalogState> state_;
  std::shared_ptr<const std::vector<int>> rows_;
  std::shared_ptr<LargeTileSource> tiles_;
};

// A letter-index key: the text and whether it is already folded.
struct LargeDisplayKey {
  bool folded = false;
  QString text;
  bool operator==(const LargeDisplayKey&) const = default;
};

class LargeCatalogReads {
 public:
  static constexpr int kSearchCap = 200;
  // Above this many possible hits a search ranks without listing them all.
  static constexpr size_t kEagerSearchRows = 2000;
  static constexpr int kBodyCacheSize = 64;
  static constexpr qint64 kBodyReceiveTimeoutMs = 12 * 1000;

  // The bodies it fetches through `http` note their kitchen routes in
  // `routes` (none: nowhere).
  explicit LargeCatalogReads(HttpHelper& http, std::shared_ptr<ProductKitchenRoutes> routes = nullptr);
  ~LargeCatalogReads();
  LargeCatalogReads(const LargeCatalogReads&) = delete;
  LargeCatalogReads& operator=(const LargeCatalogReads&) = delete;

  // Apply: the tile cache is emptied, the search memo dropped, and the body
  // cache keeps the ids the new state still has.
  void setState(std::shared_ptr<const CatalogState> state);
  // Memory cleared: no state, both caches and the memo emptied.
  void clear();
  const std::shared_ptr<const CatalogState>& state() const { return tiles_->current; }
  // The store currency's decimals, for the price texts of tiles and bodies.
  void setPriceDecimals(int decimals);
  int priceDecimals() const { return tiles_->priceDecimals; }
  // Sees every tile when it is built. The menu's state holder installs it.
  void setTileHook(LargeTileSource::Hook hook) { tiles_->hook = std::move(hook); }
  bool hasTileHook() const { return bool(tiles_->hook); }

  // The menu list: a category ("0" or none for all), delivery rows only,
  // and a search text (at most kSearchCap ranked rows, an exact code first).
  LargeProductsView query(const std::optional<QString>& categoryId, bool deliveryOnly, const QString& searchText);
  LargeProductsView allView() const;
  int length() const;
  QHash<QString, int> categoryCounts() const;
  // Least recently used first.
  QList<std::shared_ptr<Products>> builtTiles() const;

  std::shared_ptr<Products> productById(const QString& id);
  std::optional<CompactProduct> rowById(const QString& id) const;
  std::optional<nlohmann::ordered_json> productBodyById(const QString& id) const;
  // The fetched full body, without changing its recency.
  std::shared_ptr<Products> cachedBody(const QString& id) const;
  // The full record of a tile from the body cache or the back end, with the
  // tile's live fields over it.
  QCoro::Task<std::pair<std::shared_ptr<Products>, std::optional<BodyMiss>>> bodyFor(std::shared_ptr<Products> tile);

  // The body of the product a scanned or typed code belongs to, with the
  // matched variant, sell unit or extra barcode marked.
  std::optional<nlohmann::ordered_json> lookup(const QString& code) const;
  std::optional<nlohmann::ordered_json> scaleProduct(const QString& ref) const;

  static LargeDisplayKey displayKeyAt(const LargeProductsView& list, int index, bool arabicUi);
  static QString displayFoldAt(const LargeProductsView& list, int index, bool arabicUi);

  // The tile's live fields (price, availability, stock, resume time, images
  // the body lacks) written over a fetched body.
  static void mergeTile(Products& body, const Products& tile);

  // For tests: how many rows the last search walked.
  int lastSearchWalked() const { return lastWalked_; }

 private:
  struct Memo {
    std::shared_ptr<const CatalogState> state;
    QString folded;
    QString scopeKey;
    std::shared_ptr<const std::vector<int>> hits;
  };
  std::vector<int> search(const CatalogState& state, const QString& text, const std::vector<int>* candidates,
                          const QString& scopeKey);

  // A load under way may keep this past its root, and the helper with it.
  QPointer<HttpHelper> http_;
  std::shared_ptr<LargeTileSource> tiles_;
  std::shared_ptr<LargeLruCache<std::shared_ptr<Products>>> bodies_;
  std::shared_ptr<ProductKitchenRoutes> routes_;
  std::optional<Memo> memo_;
  int lastWalked_ = 0;
};

// The ranked search on its own, without narrowing by an earlier search and
// without the piece index: every candidate's folded name tested with every
// token. What the fast path must agree with; also the benchmarks' baseline.
std::vector<int> largeCatalogPlainSearch(const CatalogState& state, const QString& text,
                                         const std::vector<int>* candidates, int cap = LargeCatalogReads::kSearchCap);

}  // namespace vel
