#pragma once
// Offline code index: resolves a scanned or typed code (variant, pack, main
// and extra barcodes, product codes, scale references) to a product body
// without the network.
//
// On a small store it answers from the back end's catalog feed, which it syncs
// by a time cursor (full feed first, then changes only) and keeps in one file,
// and from the menu list the menu catalog publishes, used while the feed is
// still empty. On a large store every question goes to the large catalog and
// the index keeps no copy of its own.
//
// The file holds the bodies together with the cursor that describes them and
// the scope they belong to, written in one atomic step: a crash leaves the
// previous file or the new one, never a cursor ahead of its bodies.
//
// All state lives on the UI thread; file decoding and encoding run on a
// background worker that gets and gives plain values.
#include <QtCore/QPointer>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "core/errors/failures.h"
#include "features/menu/data/catalog_files.h"
#include "features/menu/data/packed_bodies.h"
#include "features/menu/data/short_key.h"
#include "features/menu/data/synced_bodies.h"
#include "features/menu/domain/menu_list.h"

#include <QtCore/QFuture>

class QThreadPool;

namespace vel {

class CacheHelper;
class HttpHelper;
class ProductKitchenRoutes;

struct Products;

// What the index needs of the large catalog. SmallTierOnly (below) is the
// stand-in for a till that has none: always small, never active.
// The catalog's products in order, read one at a time: over a large
// catalog a row's tile is made when the row is read, never all at once.
class CatalogProductList {
 public:
  using Reader = std::function<std::shared_ptr<Products>(int)>;
  CatalogProductList() = default;
  explicit CatalogProductList(QList<std::shared_ptr<Products>> items)
      : size_(int(items.size())),
        at_([items = std::move(items)](int i) { return items.at(i); }) {}
  CatalogProductList(int size, Reader at) : size_(size), at_(std::move(at)) {}

  int size() const { return size_; }
  bool isEmpty() const { return size_ == 0; }
  std::shared_ptr<Products> at(int i) const { return i >= 0 && i < size_ ? at_(i) : nullptr; }

 private:
  int size_ = 0;
  Reader at_;
};

class LargeCatalogPort {
 public:
  virtual ~LargeCatalogPort() = default;
  // The stored tier of the current store and branch is "large".
  virtual bool isLargeTierNow() const = 0;
  // Large tier and a catalog loaded for the current store and branch.
  virtual bool active() const = 0;
  virtual QCoro::Task<void> ensureLoaded() = 0;
  // Completes at once with success when no sync is due.
  virtual QCoro::Task<Result<Unit>> sync(bool force) = 0;
  virtual std::optional<nlohmann::ordered_json> lookup(const QString& code) = 0;
  virtual std::optional<nlohmann::ordered_json> scaleProduct(const QString& ref) = 0;
  virtual std::optional<nlohmann::ordered_json> productBodyById(const QString& id) = 0;
  // The cached full body of the id or else its tile.
  virtual std::shared_ptr<Products> productById(const QString& id) = 0;
  virtual CatalogProductList allView() = 0;
};

class SmallTierOnly final : public LargeCatalogPort {
 public:
  bool isLargeTierNow() const override { return false; }
  bool active() const override { return false; }
  QCoro::Task<void> ensureLoaded() override;
  QCoro::Task<Result<Unit>> sync(bool force) override;
  std::optional<nlohmann::ordered_json> lookup(const QString&) override { return std::nullopt; }
  std::optional<nlohmann::ordered_json> scaleProduct(const QString&) override { return std::nullopt; }
  std::optional<nlohmann::ordered_json> productBodyById(const QString&) override { return std::nullopt; }
  std::shared_ptr<Products> productById(const QString&) override;
  CatalogProductList allView() override;
};

class ProductCatalogIndex {
 public:
  static constexpr const char* kScopePref = "product_catalog_scope_v1";
  static constexpr const char* kCursorPref = "product_catalog_cursor_v1";
  static constexpr qint64 kSyncSpacingMs = 10 * 60 * 1000;
  static constexpr qint64 kSyncReceiveTimeoutMs = 60 * 1000;

  enum class CodeKind { variant, sellUnit, mainBarcode, extraBarcode, productCode, scaleRef };

  // The message of a sync whose answer could not be committed to the file.
  static QString writeFailedMessage();

  // filePath empty: the code index file in the application data folder. A
  // null large catalog means SmallTierOnly. The feed is synced through
  // `http`, its scope and cursor kept in `prefs`. The products it reads on
  // the UI thread note their kitchen routes in `routes` (none: nowhere).
  ProductCatalogIndex(HttpHelper& http, CacheHelper& prefs, QString filePath = {},
                      std::shared_ptr<LargeCatalogPort> large = nullptr,
                      std::shared_ptr<ProductKitchenRoutes> routes = nullptr);
  ~ProductCatalogIndex();
  ProductCatalogIndex(const ProductCatalogIndex&) = delete;
  ProductCatalogIndex& operator=(const ProductCatalogIndex&) = delete;

  // The catalog it asks on a large store, given when it is made.
  const std::shared_ptr<LargeCatalogPort>& largeCatalog() const { return large_; }
  // Where the products read from it and the menu that feeds it note their
  // kitchen routes.
  const std::shared_ptr<ProductKitchenRoutes>& productRoutes() const { return routes_; }

  // Reads the file once; callers while it is being read wait for it.
  QCoro::Task<void> load();
  // Brings the synced bodies up to date. Fails with the request's error, or
  // with writeFailedMessage() when the answer could not be written (the
  // cursor then stays where it was, so the same changes come again).
  QCoro::Task<Result<Unit>> sync(bool force = false);
  QCoro::Task<void> clear();

  // A copy of the product body with its match marker, or none.
  std::optional<nlohmann::ordered_json> lookup(const QString& code) const;
  std::optional<nlohmann::ordered_json> scaleProduct(const QString& ref) const;
  std::optional<nlohmann::ordered_json> productBodyById(const QString& id) const;
  std::shared_ptr<Products> productById(const QString& id) const;
  CatalogProductList allProducts() const;
  bool isReady() const;

  // The menu list that the menu catalog published. The index keeps the
  // menu's own list, not a copy of it: a body is written from a record only
  // when a question finds it.
  void absorbMenu(const MenuList& menu);
  void absorbMenuProducts(const QList<std::shared_ptr<Products>>& products);
  void patchSellUnits(const QString& productId, const nlohmann::ordered_json& sellUnits);

  static QString barcodeKey(const QString& code);
  // Trimmed, leading zeros removed, "0" when nothing is left.
  static QString bareScaleRef(const QString& ref);

  // For tests and the file writer's waiters.
  bool isLoaded() const { return loaded_; }
  int syncedCount() const { return synced_.size(); }
  // The synced bodies kept as the menu's rows.
  int syncedAsMenuRows() const;
  QString cursor() const { return cursor_; }
  QString filePath() const { return filePath_; }
  // Completes when every file write started so far has finished.
  QCoro::Task<void> flushWrites();

 private:
  // A body is kept packed (BodyPacker, its objects' key lists named once for
  // all bodies): a tree of the same body takes several times the room, and a
  // question reads one body at a time.
  using Packed = std::string;
  using Row = SyncedBodies::Row;
  // Each code's row: of the synced bodies in the catalog's layer, of the menu
  // list in the menu's. The match a lookup hands back (the variant, pack or
  // extra barcode the code belongs to) is read again from the body that was
  // indexed, rather than kept beside every code.
  using CodeMap = QHash<ShortKey, Row>;
  struct CodeLayer {
    std::array<CodeMap, 6> maps;
    void clear() {
      for (auto& m : maps) m.clear();
    }
    const CodeMap& of(CodeKind k) const { return maps[size_t(k)]; }
    CodeMap& of(CodeKind k) { return maps[size_t(k)]; }
  };
  struct Pick {
    Row row = SyncedBodies::kNoRow;
    bool fromMenu = false;
    bool found() const { return row != SyncedBodies::kNoRow; }
  };

  void clearMenuLayer();
  const CodeLayer& menuCodes() const;
  // A menu record as the index reads it: its stored body (the price as
  // text), and the lists a match is read from (variants, packs and extra
  // barcodes, when it has any).
  static nlohmann::ordered_json menuStoredBody(const Products& p);
  static nlohmann::ordered_json menuCodeLists(const Products& p);
  Packed pack(const nlohmann::ordered_json& body);
  nlohmann::ordered_json unpack(std::string_view packed) const;
  // The synced body of the row, kept here or as the menu's row.
  nlohmann::ordered_json syncedBody(Row row) const;
  // The menu row of the list as the feed's body of it would be kept; none
  // when the list keeps no rows as sent.
  static std::optional<nlohmann::ordered_json> menuFeedBody(const MenuList& list, Row row);
  // Keeps the body (in its kept form) under the id: as the menu's row when
  // that row is the same body, else packed.
  Row keep(const QString& id, const nlohmann::ordered_json& body);
  // After a new menu list: each synced body is kept as its row where that
  // row is the same body; one kept as a row of the list before, and no
  // longer the same, is written out.
  void keepAgainst(const MenuList& before);
  static void indexBody(CodeLayer& layer, Row row, const nlohmann::ordered_json& body);
  static void unindexBody(CodeLayer& layer, Row row, const nlohmann::ordered_json& body);
  void put(const nlohmann::ordered_json& body);
  void remove(const QString& id);
  // After a batch of puts and removals: the rows close up, and the last page
  // gives back its spare room.
  void settleSynced();
  Pick pick(CodeKind kind, const QString& key) const;
  // The menu list's row of the record with the id (the last one, should the
  // menu name an id twice).
  std::optional<Row> menuRow(const QString& id) const;
  // The id of a menu row that has one.
  const QString& menuIdAt(Row row) const;
  nlohmann::ordered_json matchOf(CodeKind kind, const QString& key, const Pick& picked) const;
  std::optional<nlohmann::ordered_json> productBody(const QString& id) const;
  // The body of the product a code picked, as productBody() gives it.
  std::optional<nlohmann::ordered_json> pickedBody(const Pick& picked) const;
  // The synced body over the menu's stored body (either may be missing).
  nlohmann::ordered_json mergedBody(std::optional<nlohmann::ordered_json> synced, std::optional<Row> menuRow) const;
  void dropSecondCopy();
  void emptySynced();
  PackedCodeIndex snapshot(const QString& cursor) const;
  QCoro::Task<bool> persist(QString cursor);
  QCoro::Task<Result<Unit>> runSync();
  QCoro::Task<bool> readFile();
  QString currentScope() const;

  // A load under way may keep this past its root, and the helper with it.
  QPointer<HttpHelper> http_;
  // And past the store: without it the scope reads empty and nothing is kept.
  QPointer<CacheHelper> prefs_;
  QString filePath_;
  std::shared_ptr<LargeCatalogPort> large_;
  std::shared_ptr<ProductKitchenRoutes> routes_;
  std::unique_ptr<QThreadPool> writer_;

  // The shapes of the synced bodies' objects, emptied with them.
  BodyPacker packer_;
  // A synced body that is the menu's row of the product as the menu sent it
  // is kept as that row's number rather than a second copy; a new menu list
  // takes such bodies over where its rows are the same and has the others
  // written out.
  SyncedBodies synced_;
  CodeLayer catalog_;
  // The menu's codes answer only while the feed is empty, so they are read
  // from its records when a question first needs them then, and dropped
  // once the feed holds bodies.
  mutable CodeLayer menu_;
  mutable bool menuIndexed_ = false;
  MenuList menuList_;
  // The rows of menuList_ whose records have an id, in the order of their ids:
  // a question finds a record by id in a few steps, and a map by id took 40
  // bytes a product where this takes 4.
  std::vector<Row> menuById_;
  bool loaded_ = false;
  std::optional<QDateTime> lastSync_;
  QString cursor_;
  // The scope of the synced bodies as the file recorded it; none for an
  // older file or before anything was read.
  std::optional<QString> dataScope_;
  SingleFlight<Result<Unit>> syncFlight_;
  SingleFlight<bool> loadFlight_;
  // Bumped by clear and by dropping the copy, so that a file read that was
  // already under way cannot bring old bodies back.
  quint64 generation_ = 0;
  QFuture<bool> lastWrite_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vel
