#pragma once
// The few line icons of the sign-in and onboarding screens that the kit's
// icon set has no match for (24 × 24 design grid, one colour).
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace vel {

class SigninIcon : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

 public:
  explicit SigninIcon(QQuickItem* parent = nullptr);
  QString name() const { return name_; }
  void setName(const QString& v);
  QColor color() const { return color_; }
  void setColor(const QColor& c);
  void paint(QPainter* painter) override;
  static bool hasIcon(const QString& name);

 signals:
  void changed();

 private:
  QString name_;
  QColor color_ = Qt::black;
};

}  // namespace vel
