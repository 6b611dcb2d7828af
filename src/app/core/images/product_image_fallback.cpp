#include "core/images/product_image_fallback.h"

#include <QtCore/QUrl>
#include <QtGui/QPainter>

#include <cmath>

#include "core/images/material_glyphs.h"
#include "core/theme/color_manager.h"
#include "core/theme/pos_theme_controller.h"
#include "core/theme/pos_theme_data.h"

namespace vel {

// A dark theme takes its fills from the palette and a white icon; a light one uses fixed fills and
// the theme's primary colour. The rule comes from the accent in both.
ImageViewColors ImageViewColors::of(const PosThemeData& theme) {
  const bool dark = theme.isDark();
  const ThemePalette& palette = ThemePalettes::forTheme(theme);
  ImageViewColors c;
  c.placeholderFill = dark ? palette.field : 0xFFF6F8FB;
  c.tileBackground = dark ? palette.surface : 0xFFFFFFFF;
  c.fallbackIcon = dark ? 0xFFFFFFFF : theme.primary;
  c.fallbackRule = withOpacity(theme.accent, 0.55);
  return c;
}

bool isMissingProductPhoto(const std::optional<QString>& url) {
  if (!url) return true;
  const QString t = url->trimmed();
  // The text "null" counts as absent, just like an empty or blank address.
  if (t.isEmpty() || t == u"null") return true;
  const QUrl parsed(t);
  // Only the path is compared, so a query does not hide a match: "/img/Default-Product.png?v=2" is
  // reduced to its path, then lowered. Text that yields no path is compared whole.
  QString path = parsed.isValid() && !parsed.path().isEmpty() ? parsed.path() : t;
  path = path.toLower();
  // The leading slash ties the match to the full file name: "/img/my-default-product.png" still
  // counts as a photo.
  return path.endsWith(QStringLiteral("/default-product.png")) || path == u"default-product.png" ||
         path.endsWith(QStringLiteral("/placeholder.png"));
}

namespace {
struct KeyIcon {
  const char* key;
  const char* icon;
};
// Styles (outlined, rounded) are the icon set's; our glyphs have one style.
constexpr KeyIcon kIcons[] = {
    {"coffee", "local_bar"},          {"drinks", "local_bar"},       {"bakery", "fastfood"},
    {"sweets", "redeem"},             {"soup", "soup_kitchen"},      {"sandwiches", "fastfood"},
    {"pizza", "local_fire_department"}, {"grill", "local_fire_department"}, {"mains", "restaurant"},
    {"medicine", "health_and_safety"}, {"beauty", "stars"},           {"gifts", "card_giftcard"},
    {"fashion", "shopping_bag"},      {"electronics", "smartphone"}, {"grocery", "shopping_basket"},
};

struct KeyWords {
  const char* key;
  std::vector<const char*> words;
};
// Order matters, since the first entry with a matching word wins: "Chicken Burger" gives
// sandwiches, which stands before grill. Latin words must be in lower case because the name is
// lowered before the search.
const std::vector<KeyWords>& keywords() {
  static const std::vector<KeyWords> table = {
      {"coffee", {"قهوة", "اسبريسو", "إسبريسو", "لاتيه", "كابتشينو", "coffee", "espresso", "latte"}},
      {"drinks", {"عصير", "مياه", "شاي", "ليمون", "مشروب", "juice", "water", "tea", "drink"}},
      {"bakery", {"عيش", "خبز", "كرواسون", "توست", "bread", "croissant", "toast"}},
      {"sweets", {"كيك", "كنافة", "بسبوسة", "بقلاوة", "حلو", "cake", "cookie", "dessert"}},
      {"soup", {"شوربة", "سلطة", "soup", "salad"}},
      {"sandwiches", {"ساندوتش", "برجر", "شاورما", "sandwich", "burger", "shawarma"}},
      {"pizza", {"بيتزا", "pizza"}},
      {"grill", {"مشوي", "فرخة", "فراخ", "كفتة", "لحم", "grill", "chicken", "kofta"}},
      {"medicine", {"دواء", "mg", "tablet", "أقراص"}},
      {"beauty", {"شعر", "مانيكير", "باديكير", "بشرة", "hair", "nail"}},
  };
  return table;
}

// Exact, case-sensitive lookup; null means the key has no icon of its own.
const char* iconOf(const QString& key) {
  for (const auto& k : kIcons)
    if (key == QLatin1String(k.key)) return k.icon;
  return nullptr;
}
}  // namespace

QString guessProductFallback(const std::optional<QString>& categoryKey, const QString& name) {
  if (categoryKey) {
    const QString k = categoryKey->trimmed();
    // A given key wins only if it has an icon. "generic" or an unknown key falls through to the
    // words of the name.
    if (!k.isEmpty() && k != u"generic" && iconOf(k)) return k;
  }
  const QString lower = name.toLower();
  for (const auto& entry : keywords()) {
    for (const char* word : entry.words) {
      if (lower.contains(QString::fromUtf8(word))) return QString::fromLatin1(entry.key);
    }
  }
  // This key has no row in kIcons, so productFallbackIcon() turns it into inventory_2.
  return QStringLiteral("generic");
}

QString productFallbackIcon(const QString& key) {
  const char* icon = iconOf(key);
  return icon ? QString::fromLatin1(icon) : QStringLiteral("inventory_2");
}

ProductImageFallback::ProductImageFallback(QQuickItem* parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
}

void ProductImageFallback::setName(const QString& v) {
  if (v == name_) return;
  name_ = v;
  emit inputsChanged();
  update();
}
void ProductImageFallback::setCategoryKey(const QString& v) {
  if (v == categoryKey_) return;
  categoryKey_ = v;
  emit inputsChanged();
  update();
}
void ProductImageFallback::setMuted(bool v) {
  if (v == muted_) return;
  muted_ = v;
  emit inputsChanged();
  update();
}
QString ProductImageFallback::iconKey() const {
  // The property cannot be null, so an empty string is passed on as no category.
  return guessProductFallback(categoryKey_.isEmpty() ? std::nullopt : std::optional<QString>(categoryKey_), name_);
}

double ProductImageFallback::iconSizeFor(const QRectF& box) {
  double side = std::min(box.width(), box.height());
  // An unbounded box is treated as 48 wide, which gives an icon of 20.16.
  if (!std::isfinite(side)) side = 48;
  // 42% of the shorter side, kept between 14 and 28: 50 gives 21, 20 gives 14 and 100 gives 28.
  return std::clamp(side * 0.42, 14.0, 28.0);
}

void ProductImageFallback::paintFallback(QPainter& p, const QRectF& box, const QString& name,
                                         const std::optional<QString>& categoryKey, bool muted,
                                         const PosThemeData& theme) {
  if (box.width() <= 0 || box.height() <= 0) return;
  // The ground is filled first, as it would otherwise cover the icon.
  paintGround(p, box, theme);
  paintIcon(p, box, productFallbackIcon(guessProductFallback(categoryKey, name)), muted, theme);
}

void ProductImageFallback::paintGround(QPainter& p, const QRectF& box, const PosThemeData& theme) {
  const ImageViewColors colors = ImageViewColors::of(theme);
  p.fillRect(box, QColor::fromRgba(colors.placeholderFill));
  // The rule takes the lowest 2 units inside the box, over the fill.
  p.fillRect(QRectF(box.left(), box.bottom() - 2, box.width(), 2), QColor::fromRgba(colors.fallbackRule));
}

QRectF ProductImageFallback::iconRect(const QRectF& box) {
  const QPointF centre = box.adjusted(6, 4, -6, -4).center();
  const double side = iconSizeFor(box);
  // A 100 x 60 box at the origin gives a side of 25.2 and a top left corner at (37.4, 17.4).
  return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

void ProductImageFallback::paintIcon(QPainter& p, const QRectF& box, const QString& icon, bool muted,
                                     const PosThemeData& theme) {
  const ImageViewColors colors = ImageViewColors::of(theme);
  const QRectF place = iconRect(box);
  // The place is square, so its width serves as the glyph size.
  MaterialGlyphs::paint(p, icon, withOpacity(colors.fallbackIcon, muted ? 0.30 : 0.55), place, place.width());
}

void ProductImageFallback::paint(QPainter* painter) {
  // The theme is looked up at each paint instead of being stored in the item.
  paintFallback(*painter, boundingRect(), name_,
                categoryKey_.isEmpty() ? std::nullopt : std::optional<QString>(categoryKey_), muted_,
                PosThemeController::currentFor(this));
}

}  // namespace vel
