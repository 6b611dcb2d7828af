#pragma once
// How the PIN's progress boxes are drawn, kept out of QML so the numbers and
// the shake can be checked: four white boxes in a row, a round dot in each
// filled one, and a sideways shake after a wrong PIN during which every
// border and dot turns red.
#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace vel {

class PinDotsLook : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(double boxWidth READ boxWidth CONSTANT)
  Q_PROPERTY(double boxHeight READ boxHeight CONSTANT)
  Q_PROPERTY(double boxSpace READ boxSpace CONSTANT)
  Q_PROPERTY(double boxRadius READ boxRadius CONSTANT)
  Q_PROPERTY(int shakeMs READ shakeMs CONSTANT)
  Q_PROPERTY(int dotMs READ dotMs CONSTANT)
  Q_PROPERTY(int boxMs READ boxMs CONSTANT)

 public:
  static constexpr double kBoxWidth = 64;
  static constexpr double kBoxHeight = 72;
  static constexpr double kBoxSpace = 6;  // on each side of a box
  static constexpr double kBoxRadius = 14;
  static constexpr int kShakeMs = 240;
  static constexpr int kDotMs = 120;  // the dot grows and shrinks
  static constexpr int kBoxMs = 150;  // border colour and width
  static constexpr double kShakeAmplitude = 8;
  static constexpr QRgb kShakeColor = 0xFFB91C1C;
  static constexpr QRgb kEmptyBorder = 0xFFD5DBE6;

  using QObject::QObject;

  double boxWidth() const { return kBoxWidth; }
  double boxHeight() const { return kBoxHeight; }
  double boxSpace() const { return kBoxSpace; }
  double boxRadius() const { return kBoxRadius; }
  int shakeMs() const { return kShakeMs; }
  int dotMs() const { return kDotMs; }
  int boxMs() const { return kBoxMs; }

  // The row's sideways offset at shake progress t (0 to 1):
  // 8 × sin(4πt) × (1 − t); 0 outside the shake.
  Q_INVOKABLE static double shakeOffset(double t);
  // The x of box `index` in the row (its left edge, after its space).
  Q_INVOKABLE static double boxX(int index);
  // The row of `count` boxes with their spaces.
  Q_INVOKABLE static double rowWidth(int count);
  Q_INVOKABLE static double borderWidth(bool filled, bool shaking);
  // `primary` is the theme's primary colour.
  Q_INVOKABLE static QColor borderColor(bool filled, bool shaking, const QColor& primary);
  Q_INVOKABLE static QColor dotColor(bool shaking, const QColor& primary);
};

}  // namespace vel
