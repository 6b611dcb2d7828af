#pragma once
// The kit's small line icons (24 × 24 design grid) drawn in one colour.
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace vel {

class KitIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
  // Mirrored for right-to-left layouts (arrows).
  Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY changed)

 public:
  explicit KitIcon(QQuickItem* parent = nullptr);
  QString name() const { return name_; }
  void setName(const QString& v);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  bool mirrored() const { return mirrored_; }
  void setMirrored(bool v);
  void paint(QPainter* painter) override;
  static bool hasIcon(const QString& name);

 signals:
  void changed();

 private:
  QString name_;
  QColor color_ = Qt::black;
  bool mirrored_ = false;
};

}  // namespace vel
