/*
 * Splits the navigation colours into plain functions of a theme and a QML singleton that calls
 * them with the currently served theme. The singleton stores no colour, so a changed signal is
 * enough to bring its bindings up to date.
 */
#pragma once
// Colours for text and icons drawn on the page surface; they follow the
// theme's dark flag on every read.
#include <QtCore/QObject>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include "core/theme/served_theme.h"

class QJSEngine;
class QQmlEngine;

namespace vel {

struct PosNavColorValues {
  static QRgb text(const PosThemeData& theme);
  static QRgb muted(const PosThemeData& theme);
  static QRgb surface(const PosThemeData& theme);
  static QRgb selectedTint(const PosThemeData& theme);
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
  static PosNavColors* create(QQmlEngine* engine, QJSEngine*);
  explicit PosNavColors(ServedTheme served);
  // fromRgba keeps the alpha byte; building a QColor directly from a QRgb would drop it and make
  // the translucent muted and tint colours opaque.
  QColor text() const { return QColor::fromRgba(PosNavColorValues::text(served_.current())); }
  QColor muted() const { return QColor::fromRgba(PosNavColorValues::muted(served_.current())); }
  QColor surface() const { return QColor::fromRgba(PosNavColorValues::surface(served_.current())); }
  QColor selectedTint() const { return QColor::fromRgba(PosNavColorValues::selectedTint(served_.current())); }

 signals:
  void changed();

 private:
  ServedTheme served_;
};

}  // namespace vel
