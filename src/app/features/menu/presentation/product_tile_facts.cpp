/*
 * Turns a product's stock fields into flags, a mark and short badge texts, and works out cell
 * heights from measured sample texts. The height functions end in tileMeasureText, which lays a
 * text out once and keeps the height in one static cache shared by tiles and rows. tileExtent
 * builds on imageHeightFor, and both add up the same text block. The cache has no lock, so the
 * measuring functions belong on one thread.
 */
#include "features/menu/presentation/product_tile_facts.h"

#include <QtCore/QHash>
#include <QtGui/QFont>
#include <QtGui/QFontMetricsF>
#include <QtGui/QTextLayout>

#include <algorithm>
#include <cmath>

#include "core/catalog/product_model.h"

namespace vel {
namespace {

// Width and scale are kept as rounded integers so that tiny layout differences share an entry:
// 120.004 and 119.996 both become 12000.
struct TileTextKey {
  QString text;
  int maxLines = 1;
  qint64 width = 0;  // in 1/100 px
  qint64 scale = 0;  // in 1/1000
  double size = 0;
  int weight = 400;
  double lineHeight = 1;
  bool operator==(const TileTextKey&) const = default;
};

// QHash finds this by the key's type. It covers the same fields as operator==, and a field added
// to the key belongs here too.
size_t qHash(const TileTextKey& k, size_t seed = 0) {
  return qHashMulti(seed, k.text, k.maxLines, k.width, k.scale, k.size, k.weight, k.lineHeight);
}

QHash<TileTextKey, double>& tileHeightCache() {
  static QHash<TileTextKey, double> cache;
  return cache;
}

// The pixel size is rounded and kept at 1 or more, as QFont takes no size of 0: 11 at scale 1.3 is
// 14.3 and becomes 14.
QFont tileTextFont(double size, int weight, double scale) {
  QFont f;
  f.setFamilies({QStringLiteral("Noto Sans Arabic"), QStringLiteral("Inter")});
  f.setPixelSize(std::max(1, int(std::lround(size * scale))));
  f.setWeight(QFont::Weight(weight));
  return f;
}

// Lays the text out right to left in up to maxLines lines and gives its height.
double tileMeasureText(const QString& text, int maxLines, double width, double scale, double size, int weight,
                       double lineHeight) {
  const TileTextKey key{text, maxLines, qint64(std::lround(width * 100)), qint64(std::lround(scale * 1000)), size,
                        weight, lineHeight};
  auto& cache = tileHeightCache();
  if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  const QFont font = tileTextFont(size, weight, scale);
  const QFontMetricsF metrics(font);
  QTextLayout layout(text, font);
  QTextOption option;
  option.setTextDirection(Qt::RightToLeft);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  // Lines can be created only between beginLayout and endLayout. The loop stops when the text runs
  // out or at maxLines, so text beyond the limit adds no height.
  layout.beginLayout();
  int lines = 0;
  while (lines < maxLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(std::max(1.0, width));
    ++lines;
  }
  layout.endLayout();
  // The height comes from the font's metrics and the line count, not from the lines laid out. Two
  // lines at a font height of 15 and a factor of 1.2 give 36; a text without lines counts as one.
  const double height = std::max(1, lines) * metrics.height() * lineHeight;
  // Checked before the insert: a new measurement that finds 257 entries empties the cache and
  // becomes its first entry.
  if (cache.size() > 256) cache.clear();
  cache.insert(key, height);
  return height;
}

double tileClamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

struct TileTextHeights {
  double name = 0;
  double price = 0;
};

// Measures fixed samples instead of a product's own name and price, so tiles of equal width and
// scale get equal heights.
TileTextHeights tileTextHeights(double innerWidth, double scale) {
  const QString sample = QStringLiteral("نص\nنص");
  return {tileMeasureText(sample, 2, innerWidth, scale, 11, 400, 1.2), tileMeasureText(QStringLiteral("0"), 1, innerWidth, scale, 12, 500, 1.0)};
}

}  // namespace

// Either status field is enough for out of stock. `low` is set on its own, so it can be true
// together with outOfStock; stockMarkOf settles which one shows.
ProductStockFacts stockFactsOf(const Products& product) {
  const QString oos = QStringLiteral("out_of_stock");
  ProductStockFacts f;
  const ProductStock& stock = product.stock.get();
  f.outOfStock = stock.availabilityStatus == oos || stock.stockStatus == oos;
  f.unavailable = f.outOfStock || product.isAvailable == false;
  f.low = stock.availabilityStatus == QStringLiteral("low");
  return f;
}

StockMark stockMarkOf(const ProductStockFacts& facts) {
  // Must come before the unavailable test: stockFactsOf sets unavailable for out-of-stock products
  // too, which would otherwise show as stopped.
  if (facts.outOfStock) return StockMark::outOfStock;
  if (facts.unavailable) return StockMark::stopped;
  if (facts.low) return StockMark::low;
  return StockMark::none;
}

QString stockMarkKey(StockMark mark) {
  switch (mark) {
    case StockMark::outOfStock: return QStringLiteral("Out of stock");
    case StockMark::stopped: return QStringLiteral("Stopped");
    case StockMark::low: return QStringLiteral("Low Stock");
    case StockMark::none: break;
  }
  return {};
}

QString inCartBadgeText(qint64 count) {
  if (count <= 0) return {};
  return count >= 100 ? QStringLiteral("99+") : QString::number(count);
}

bool showRxOnTile(bool controlled, bool needsPrescription, const QString& businessVertical) {
  if (!needsPrescription || controlled) return false;
  return businessVertical != QStringLiteral("pharmacy");
}

QString servingsLeftText(const Products& product) {
  // A known quantity of 0 gives "0"; only an unset one gives the empty text.
  const std::optional<qint64>& left = product.stock.get().quantity;
  return left ? QString::number(*left) : QString();
}

namespace ProductCellMetrics {

double imageHeightFor(double innerWidth, double textScale) {
  const double scale = tileClamp(textScale, 0.85, 1.3);
  const TileTextHeights h = tileTextHeights(innerWidth, scale);
  // Everything in the tile except the picture, the same sum as in tileExtent; change both
  // together. The text block is taken as 55 % of the tile, so 110 allows a picture of 90 in a tile
  // of 200. With an inner width of 144, 16:9 gives 81, which is less and wins.
  const double textBlock = kCardPadding * 2 + kImageTextGap + h.name + kNameTextGap + h.price + 20;
  return std::min(innerWidth * 9.0 / 16.0, textBlock * 0.45 / 0.55);
}

double tileExtent(double tileWidth, double textScale) {
  const double scale = tileClamp(textScale, 0.85, 1.3);
  // A tile narrower than its padding still gets an inner width of 1: 10 - 16 becomes 1.
  const double inner = std::max(1.0, tileWidth - kCardPadding * 2);
  const TileTextHeights h = tileTextHeights(inner, scale);
  const double height =
      kCardPadding * 2 + imageHeightFor(inner, scale) + kImageTextGap + h.name + kNameTextGap + h.price + 20;
  return std::max(48.0, height);
}

double rowExtent(double baseHeight, double textScale) {
  const double scale = tileClamp(textScale, 1.0, 1.15);
  const QString sample = QStringLiteral("أبجد 123");
  // The large width keeps the sample from wrapping, so only the font decides the height.
  const double name = tileMeasureText(sample, 1, 10000, scale, 14, 500, 1.0);
  const double price = tileMeasureText(sample, 1, 10000, scale, 12, 500, 1.0);
  const double needed = name + 18 + 2 + price + 2;
  // Only a raised height is rounded up: a base of 56 with 61.2 needed gives 62, while with 50
  // needed it stays 56.
  return baseHeight < needed ? std::ceil(needed) : baseHeight;
}

double rowBaseHeight(bool withPicture, int cardSize) {
  static constexpr double kList[] = {64, 72, 88};
  static constexpr double kCompact[] = {56, 64, 76};
  // An index outside the table takes the nearest end: -1 reads the first size, 7 the last.
  const int i = cardSize < 0 ? 0 : cardSize > 2 ? 2 : cardSize;
  return withPicture ? kList[i] : kCompact[i];
}

double rowPictureSize(int cardSize) {
  static constexpr double kSizes[] = {40, 48, 60};
  return kSizes[cardSize < 0 ? 0 : cardSize > 2 ? 2 : cardSize];
}

int cachedMeasurements() { return int(tileHeightCache().size()); }

}  // namespace ProductCellMetrics

}  // namespace vel
