#pragma once
// Practice sales on the real till: while on, placing an order only counts a
// practice order. The state survives restarts ("pos_training_mode_v1"); the
// practice counter is "pos_training_orders_v1". The composition root owns the
// till's one (QML: TrainingMode); the placement and the pay screen ask it.
#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <optional>

namespace vel {

class CacheHelper;

class TrainingMode : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool enabled READ isOn NOTIFY enabledChanged)
  Q_PROPERTY(int practiceCount READ practiceCount NOTIFY practiceCountChanged)

 public:
  static inline const QString kModeKey = QStringLiteral("pos_training_mode_v1");
  static inline const QString kCountKey = QStringLiteral("pos_training_orders_v1");

  // Reads the stored state on first use.
  explicit TrainingMode(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}

  bool isOn();
  // Listeners are told at once; the future completes when stored.
  QFuture<bool> set(bool on);
  Q_INVOKABLE void setEnabled(bool on) { set(on); }
  int practiceCount() const;
  QFuture<bool> recordPracticeOrder();

 signals:
  void enabledChanged();
  void practiceCountChanged();

 private:
  CacheHelper& prefs_;
  std::optional<bool> enabled_;
};

}  // namespace vel
