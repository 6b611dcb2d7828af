#pragma once
// The till's two catalogs: the large store's catalog and the offline code
// index, which answers from it on a large store. They are made as one pair,
// so the index never asks another catalog than the one the menu shows.
//
// Shared, not borrowed: a load or sync under way keeps what it works on
// after the holder that started it has gone.
//
// The products the catalogs and the menu over them read on the UI thread
// note their kitchen routes in the pair's book, which the root's kitchen
// send reads.
#include <QtCore/QString>

#include <memory>

namespace vel {

class CacheHelper;
class HttpHelper;
class LargeCatalog;
class ProductCatalogIndex;
class ProductKitchenRoutes;

struct TillCatalogs {
  // Both over dataDir; empty: the application data folder. Both reach the
  // back end through `http` and keep their scope and progress in `prefs`.
  TillCatalogs(HttpHelper& http, CacheHelper& prefs, const QString& dataDir = {});

  // Before the catalogs, which are made over it.
  std::shared_ptr<ProductKitchenRoutes> routes;
  std::shared_ptr<LargeCatalog> large;
  std::shared_ptr<ProductCatalogIndex> codeIndex;
};

}  // namespace vel
