#pragma once
// The one entry to signing the device out: owners and managers confirm
// (after the unsynced-data guard, with warnings about an open shift and a
// non-empty cart); everybody else is offered the screen lock.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class VoDialogPresenter;

// What the sign-out flow needs of other parts of the till; the composition
// root provides it.
class LogoutPorts {
 public:
  virtual ~LogoutPorts() = default;
  // False when operations kept only on this device forbid leaving now (the
  // unsynced-data guard asked the cashier).
  virtual QCoro::Task<bool> mayLeaveUnsyncedData(QQuickItem* context) = 0;
  virtual bool shiftOpen() = 0;
  // The sum of the live cart's line quantities; 0 without one.
  virtual int liveCartItemCount() = 0;
  // The confirmed sign-out of the device.
  virtual void signOut() = 0;
  // The screen lock offered to everybody else.
  virtual void lockNow(QObject* context) = 0;
  // The store the signed-in user is cached in; none once it is gone.
  virtual CacheHelper* prefs() = 0;
};

// The user cached in `prefs` is the owner, or their role is named "manager"
// (any letter case): a role whose name merely contains the word is not.
bool canSignOutDevice(const CacheHelper& prefs);

struct LogoutPrompt {
  QString message;       // empty: use the translation of "settings.logoutBody"
  QString confirmLabel;  // empty: use the translation of "logoutConfirm.yes"
  bool hasWarnings = false;
};
LogoutPrompt logoutPrompt(bool shiftOpen, int cartCount, bool arabic);

// The sign-out entry of the till: the root makes one over its services and
// its dialogs (QML: LogoutFlow); one flow runs at a time.
class LogoutFlow : public QObject {
  Q_OBJECT

 public:
  LogoutFlow(std::shared_ptr<LogoutPorts> services, std::shared_ptr<VoDialogPresenter> dialogs,
             QObject* parent = nullptr);
  ~LogoutFlow() override;

  LogoutPorts* services() const { return services_.get(); }
  VoDialogPresenter* dialogs() const { return dialogs_.get(); }
  bool running() const { return running_; }

  // Asks as the cashier's rights say, from `context` (the item that must
  // still be shown), then signs out or locks.
  QCoro::Task<void> run(QQuickItem* context);
  Q_INVOKABLE void confirmAndLogout(QQuickItem* context);
  Q_INVOKABLE bool canSignOutDevice() const;

 private:
  std::shared_ptr<LogoutPorts> services_;
  std::shared_ptr<VoDialogPresenter> dialogs_;
  bool running_ = false;
};

}  // namespace vel
