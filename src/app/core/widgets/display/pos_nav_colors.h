#pragma once
// Colours for text and icons drawn on the page surface; they follow the
// theme's dark flag on every read.
#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace vel {

struct PosNavColorValues {
  static QRgb text();
  static QRgb muted();
  static QRgb surface();
  static QRgb selectedTint();
};

class PosNavColors : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QColor text READ text NOTIFY changed)
  Q_PROPERTY(QColor muted READ muted NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor selectedTint READ selectedTint NOTIFY changed)

 public:
  PosNavColors();
  QColor text() const { return QColor::fromRgba(PosNavColorValues::text()); }
  QColor muted() const { return QColor::fromRgba(PosNavColorValues::muted()); }
  QColor surface() const { return QColor::fromRgba(PosNavColorValues::surface()); }
  QColor selectedTint() const { return QColor::fromRgba(PosNavColorValues::selectedTint()); }

 signals:
  void changed();
};

}  // namespace vel
