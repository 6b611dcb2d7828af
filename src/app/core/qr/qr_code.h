#pragma once
// QR codes: the module matrix of a text (through libqrencode) and a QML item
// that draws it. Used for the sign-up and device links; receipts and pay
// links draw theirs the same way.
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace vel {

enum class QrErrorLevel { low, medium, quartile, high };

struct QrMatrix {
  int size = 0;             // modules per side; 0 when the text could not be encoded
  QVector<bool> modules;    // row by row, true = dark

  bool isEmpty() const { return size == 0; }
  bool dark(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size && modules[y * size + x]; }
};

class QrEncoder {
 public:
  // The UTF-8 bytes of `text` in byte mode, the smallest version that holds
  // them. Empty for an empty text or one too long for any version.
  static QrMatrix encode(const QString& text, QrErrorLevel level = QrErrorLevel::medium);
  // The matrix drawn with `scale` pixels a module and `quiet` light modules
  // around it; a null image for an empty matrix.
  static QImage render(const QrMatrix& matrix, int scale, int quiet = 4, QColor dark = Qt::black,
                       QColor light = Qt::white);
};

// Draws the QR code of `text` as large as fits, whole modules only, centred.
class QrCodeItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QColor darkColor READ darkColor WRITE setDarkColor NOTIFY styleChanged)
  Q_PROPERTY(QColor lightColor READ lightColor WRITE setLightColor NOTIFY styleChanged)
  Q_PROPERTY(int moduleCount READ moduleCount NOTIFY textChanged)

 public:
  explicit QrCodeItem(QQuickItem* parent = nullptr);
  QString text() const { return text_; }
  void setText(const QString& v);
  QColor darkColor() const { return dark_; }
  void setDarkColor(const QColor& c);
  QColor lightColor() const { return light_; }
  void setLightColor(const QColor& c);
  int moduleCount() const { return matrix_.size; }
  void paint(QPainter* painter) override;

 signals:
  void textChanged();
  void styleChanged();

 private:
  QString text_;
  QrMatrix matrix_;
  QColor dark_ = Qt::black;
  QColor light_ = Qt::white;
};

}  // namespace vel
