/*
 * Holds a glyph name and a colour as QML properties and repaints when either changes; both share
 * one notify signal, so bindings on one also re-evaluate when the other changes.
 */
#pragma once
// One of MaterialGlyphs' icons as a QML item.
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace vel {

class MaterialIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  explicit MaterialIcon(QQuickItem* parent = nullptr);
  QString name() const { return name_; }
  void setName(const QString& v);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  // While empty, the item draws the inventory_2 glyph.
  QString name_;
  QColor color_ = Qt::black;
};

}  // namespace vel
