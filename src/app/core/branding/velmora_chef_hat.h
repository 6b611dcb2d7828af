#pragma once
// The chef-hat mark of everything kitchen-related, drawn from an SVG text
// built at run time in the current ink and accent colours.
#include <QtGui/QColor>
#include <QtGui/QRgb>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <optional>

namespace vel {

struct PosThemeData;

class VelmoraChefHat : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY inputsChanged)
  // Unset (an invalid colour) uses the brand ink of the theme.
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
  Q_PROPERTY(bool hasAccentDot READ hasAccentDot NOTIFY inputsChanged)

 public:
  static constexpr double kAccentMinSize = 16;
  static constexpr double kCloseDistance = 0.25;

  explicit VelmoraChefHat(QQuickItem* parent = nullptr);

  // The SVG text for ink and optional accent; built once per pair.
  static QString svgFor(QRgb ink, std::optional<QRgb> accent);
  static int svgCacheSize();
  // Sum of the absolute differences of red, green and blue (each 0..1) < 0.25.
  static bool isClose(QRgb a, QRgb b);
  // The accent to draw for a hat of `size` in `ink`, or nothing.
  static std::optional<QRgb> accentFor(double size, QRgb ink, QRgb accent);
  // `color`, or the brand ink of `theme` when it is unset.
  static QRgb inkFor(const QColor& color, const PosThemeData& theme);

  enum class OrIcon { chefHat, glyph, empty };
  // VelmoraChefHat.orIcon: the hat when asked for, else the glyph when
  // given, else an empty square of the size.
  static OrIcon orIcon(bool hasGlyph, bool chefHat) {
    return chefHat ? OrIcon::chefHat : (hasGlyph ? OrIcon::glyph : OrIcon::empty);
  }

  qreal size() const { return size_; }
  void setSize(qreal v);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  bool hasAccentDot() const;
  QString currentSvg() const;

  void paint(QPainter* painter) override;

 signals:
  void inputsChanged();

 private:
  qreal size_ = 24;
  QColor color_;
};

}  // namespace vel
