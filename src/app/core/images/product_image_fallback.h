#pragma once
// The placeholder of a product without a usable photo: a soft tile with a
// category icon guessed from the catalog's category key or the product name.
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QRgb>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>

namespace vel {

struct PosThemeData;

// Colours of the image views for a theme (the one of the engine that made the
// view, read on every paint).
struct ImageViewColors {
  QRgb placeholderFill;
  QRgb tileBackground;
  QRgb fallbackIcon;       // at full strength; callers apply 55 % / 30 %
  QRgb fallbackRule;       // accent at 55 %
  static constexpr QRgb kDimVeil = 0x669E9E9E;
  static ImageViewColors of(const PosThemeData& theme);
};

// True for an absent, blank or "null" address, and for the back end's stock
// "default-product.png" / "placeholder.png" pictures.
bool isMissingProductPhoto(const std::optional<QString>& url);
// The category key if it is a known, non-generic key; else the first key whose
// words occur in the lower-cased name; else "generic".
QString guessProductFallback(const std::optional<QString>& categoryKey, const QString& name);
// The glyph of a key ("inventory_2" for generic and unknown keys).
QString productFallbackIcon(const QString& key);

class ProductImageFallback : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY inputsChanged)
  Q_PROPERTY(QString categoryKey READ categoryKey WRITE setCategoryKey NOTIFY inputsChanged)
  Q_PROPERTY(bool muted READ muted WRITE setMuted NOTIFY inputsChanged)
  Q_PROPERTY(QString iconKey READ iconKey NOTIFY inputsChanged)

 public:
  explicit ProductImageFallback(QQuickItem* parent = nullptr);

  QString name() const { return name_; }
  void setName(const QString& v);
  QString categoryKey() const { return categoryKey_; }
  void setCategoryKey(const QString& v);
  bool muted() const { return muted_; }
  void setMuted(bool v);
  QString iconKey() const;

  void paint(QPainter* painter) override;
  // Shared with the tile, which draws the fallback inside its own frame.
  static void paintFallback(QPainter& painter, const QRectF& box, const QString& name,
                            const std::optional<QString>& categoryKey, bool muted, const PosThemeData& theme);
  // The fallback in its two parts, the same for every product (the fill and
  // the rule) and the product's icon, which lies inside iconRect(box).
  static void paintGround(QPainter& painter, const QRectF& box, const PosThemeData& theme);
  static void paintIcon(QPainter& painter, const QRectF& box, const QString& icon, bool muted,
                        const PosThemeData& theme);
  static QRectF iconRect(const QRectF& box);
  // Icon side for a box: 0.42 of the shorter side (48 when not finite),
  // clamped to 14..28.
  static double iconSizeFor(const QRectF& box);

 signals:
  void inputsChanged();

 private:
  QString name_;
  QString categoryKey_;
  bool muted_ = false;
};

}  // namespace vel
