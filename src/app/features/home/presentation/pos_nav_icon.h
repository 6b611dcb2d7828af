#pragma once
// The navigation's icons, filled when the entry is selected and outlined
// otherwise; an unknown id draws a circle outline.
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace vel {

struct PosNavIconShape {
  QString path;  // on a 24 grid
  bool filled = false;
  bool operator==(const PosNavIconShape&) const = default;
};
PosNavIconShape posNavIcon(const QString& id, bool selected);

class PosNavIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString navId READ navId WRITE setNavId NOTIFY changed)
  Q_PROPERTY(bool selected READ selected WRITE setSelected NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  explicit PosNavIcon(QQuickItem* parent = nullptr);
  QString navId() const { return navId_; }
  void setNavId(const QString& id);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  QColor color() const { return color_; }
  void setColor(const QColor& color);
  void paint(QPainter* painter) override;

 signals:
  void changed();

 private:
  QString navId_;
  bool selected_ = false;
  QColor color_ = Qt::black;
};

}  // namespace vel
