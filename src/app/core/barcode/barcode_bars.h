#pragma once
// One-dimensional barcodes (EAN-13 and Code 128): the module pattern of a
// code through libzint, an image of it and a QML item that draws it. Label
// stickers and the scanner test card lay their bars out from the pattern, so
// every bar is a whole number of printer dots or screen pixels.
#include <QtCore/QString>
#include <QtCore/QVector>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

namespace vel {

enum class BarcodeSymbology { ean13, code128 };

struct BarcodeBars {
  QVector<bool> modules;  // left to right, true = dark; empty when the code was refused

  int moduleCount() const { return int(modules.size()); }
  bool isEmpty() const { return modules.isEmpty(); }
  // Widths of the runs, dark first, in modules: the narrowest is 1 for any
  // code the generator took.
  QVector<int> runs() const;
};

class BarcodeEncoder {
 public:
  // EAN-13 takes 12 digits (the check digit is added) or 13 with a valid
  // check digit; Code 128 takes any text its character sets hold. A code the
  // generator refuses gives empty bars.
  static BarcodeBars encode(BarcodeSymbology symbology, const QString& code);
  // The bars `moduleWidth` pixels a module and `height` high, with `quiet`
  // light modules each side; a null image for empty bars.
  static QImage render(const BarcodeBars& bars, int moduleWidth, int height, int quiet = 10,
                       QColor dark = Qt::black, QColor light = Qt::white);
};

// Draws the bars of `code` as wide as fits, whole pixels a module, centred.
class BarcodeItem : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
  // "ean13" or "code128"
  Q_PROPERTY(QString symbology READ symbology WRITE setSymbology NOTIFY codeChanged)
  Q_PROPERTY(int moduleCount READ moduleCount NOTIFY codeChanged)

 public:
  explicit BarcodeItem(QQuickItem* parent = nullptr);
  QString code() const { return code_; }
  void setCode(const QString& v);
  QString symbology() const;
  void setSymbology(const QString& v);
  int moduleCount() const { return bars_.moduleCount(); }
  void paint(QPainter* painter) override;

 signals:
  void codeChanged();

 private:
  void reencode();

  QString code_;
  BarcodeSymbology symbology_ = BarcodeSymbology::ean13;
  BarcodeBars bars_;
};

}  // namespace vel
