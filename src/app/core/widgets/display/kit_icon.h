#pragma once
// The kit's small line icons (24 × 24 design grid) drawn in one colour.
#include <QtGui/QColor>
#include <QtGui/QImage>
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
  // Drawn when `name` has no icon ("circle" unless set).
  Q_PROPERTY(QString fallbackName READ fallbackName WRITE setFallbackName NOTIFY changed)
  // An outline also filled at a third of the colour: a selected entry.
  Q_PROPERTY(bool tinted READ tinted WRITE setTinted NOTIFY changed)

 public:
  explicit KitIcon(QQuickItem* parent = nullptr);
  QString name() const { return name_; }
  void setName(const QString& v);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  bool mirrored() const { return mirrored_; }
  void setMirrored(bool v);
  QString fallbackName() const { return fallbackName_; }
  void setFallbackName(const QString& v);
  bool tinted() const { return tinted_; }
  void setTinted(bool v);
  void paint(QPainter* painter) override;
  static bool hasIcon(const QString& name);

 signals:
  void changed();

 private:
  QImage drawn(const QSizeF& size, qreal dpr, bool antialiased) const;

  QString name_;
  QColor color_ = Qt::black;
  bool mirrored_ = false;
  QString fallbackName_ = QStringLiteral("circle");
  bool tinted_ = false;
};

}  // namespace vel
