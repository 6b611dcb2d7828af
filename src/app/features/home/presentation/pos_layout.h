#pragma once
// The main screen's width classes: wide from 1400 logical pixels, tablet
// from 840, portrait below.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace vel {

enum class PosLayoutClass { wide, tablet, portrait };

class PosLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  enum Class { Wide, Tablet, Portrait };
  Q_ENUM(Class)
  using QObject::QObject;

  static PosLayoutClass of(double width)
  {
    if (width >= 1400) return PosLayoutClass::wide;
    if (width >= 840) return PosLayoutClass::tablet;
    return PosLayoutClass::portrait;
  }
  Q_INVOKABLE int classOf(double width) const { return int(of(width)); }
};

}  // namespace vel
