#pragma once
// The one entry to signing the device out: owners and managers confirm
// (after the unsynced-data guard, with warnings about an open shift and a
// non-empty cart); everybody else is offered the screen lock.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

// The cached user is the owner, or their role name contains "manager".
bool canSignOutDevice();

struct LogoutPrompt {
  QString message;       // empty: use the translation of "settings.logoutBody"
  QString confirmLabel;  // empty: use the translation of "logoutConfirm.yes"
  bool hasWarnings = false;
};
LogoutPrompt logoutPrompt(bool shiftOpen, int cartCount, bool arabic);

// The sum of the line quantities of the live cart; 0 on any failure.
int liveCartCount();

QCoro::Task<void> confirmAndLogout(QQuickItem* context);

struct LogoutFlow {
  // Replaces the device lock (tests); unset, DeviceLock.lockNow runs.
  static inline std::function<void()> lockNow;
  static bool running();
};

class QmlLogout : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(LogoutFlow)
  QML_SINGLETON
 public:
  Q_INVOKABLE void confirmAndLogout(QQuickItem* context);
  Q_INVOKABLE bool canSignOutDevice() const { return vel::canSignOutDevice(); }
};

}  // namespace vel
