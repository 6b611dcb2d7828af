#pragma once
// The training strip's button, once the till's training mode is off: the
// setup checklist redraws (its change counter goes up by one).
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace vel {

class TrainingStripActions : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
 public:
  Q_INVOKABLE void turnOff();
};

}  // namespace vel
