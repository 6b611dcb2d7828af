#pragma once
// What a product tile or row shows of a product besides its name and price:
// whether it can be sold, its stock mark, the in-cart count text and the
// pharmacy marks; and the fixed heights the grid and the row list lay their
// cells out with before any cell is built.
#include <QtCore/QString>

namespace vel {

struct Products;

enum class StockMark { none, outOfStock, stopped, low };

struct ProductStockFacts {
  bool outOfStock = false;   // the availability or stock status is "out_of_stock"
  bool unavailable = false;  // out of stock, or not available
  bool low = false;          // the availability status is "low"
  bool operator==(const ProductStockFacts&) const = default;
};

ProductStockFacts stockFactsOf(const Products& product);
// The tile's badge and the row's label: out of stock, else stopped, else low.
StockMark stockMarkOf(const ProductStockFacts& facts);
// The translation key of the mark's text; empty for none.
QString stockMarkKey(StockMark mark);
// "" for 0 and below, the count below 100, "99+" from 100 on.
QString inCartBadgeText(qint64 count);
// The Rx tag on a tile or row: a prescription product that is not
// controlled (that tag covers it), outside a pharmacy store.
bool showRxOnTile(bool controlled, bool needsPrescription, const QString& businessVertical);
// "Low stock: {} servings left" shows the servings left, or nothing when unknown.
QString servingsLeftText(const Products& product);

// Heights measured once per width and text scale, cached up to 256 entries
// (the cache is emptied when it grows past that).
namespace ProductCellMetrics {
constexpr double kCardPadding = 8;
constexpr double kImageTextGap = 6;
constexpr double kNameTextGap = 3;
// The tile height for a tile width at a text scale (clamped to 0.85..1.3).
double tileExtent(double tileWidth, double textScale);
// The picture height for the tile's inner width: 16:9, at most 45 % of the tile.
double imageHeightFor(double innerWidth, double textScale);
// The row height: the base height unless two lines at the text scale
// (clamped to 1.0..1.15) need more.
double rowExtent(double baseHeight, double textScale);
// Base row heights and picture sizes by card size index (0 s, 1 m, 2 l).
double rowBaseHeight(bool withPicture, int cardSize);
double rowPictureSize(int cardSize);
int cachedMeasurements();
}  // namespace ProductCellMetrics

}  // namespace vel
