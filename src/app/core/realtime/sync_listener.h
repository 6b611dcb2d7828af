#pragma once
// The realtime order sync switch (least form: the flag and its preference;
// the channel's smart mode and the delta sync react to flagChanged).
#include <QtCore/QObject>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class SyncListener : public QObject {
  Q_OBJECT
 public:
  static inline const QString kPrefKey = QStringLiteral("realtime_sync_v2");
  static SyncListener& instance();
  // Stores "realtime_sync_v2" when it differs and tells the listeners.
  static QCoro::Task<void> setFlag(bool on);
  static bool flag();

 signals:
  void flagChanged(bool on);

 private:
  SyncListener() = default;
};

}  // namespace vel
