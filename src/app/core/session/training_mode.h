#pragma once
// Practice sales on the real till: while on, placing an order only counts a
// practice order. The state survives restarts ("pos_training_mode_v1"); the
// practice counter is "pos_training_orders_v1".
#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vel {

class TrainingMode : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(bool enabled READ isOn NOTIFY enabledChanged)
  Q_PROPERTY(int practiceCount READ practiceCount NOTIFY practiceCountChanged)

 public:
  static inline const QString kModeKey = QStringLiteral("pos_training_mode_v1");
  static inline const QString kCountKey = QStringLiteral("pos_training_orders_v1");

  static TrainingMode& instance();
  static TrainingMode* create(QQmlEngine*, QJSEngine*);

  static bool isOn();
  // Listeners are told at once; the future completes when stored.
  static QFuture<bool> set(bool on);
  Q_INVOKABLE void setEnabled(bool on) { set(on); }
  static int practiceCount();
  static QFuture<bool> recordPracticeOrder();

  static void resetForTesting();

 signals:
  void enabledChanged();
  void practiceCountChanged();

 private:
  TrainingMode() = default;
  bool enabled();

  std::optional<bool> enabled_;
};

}  // namespace vel
