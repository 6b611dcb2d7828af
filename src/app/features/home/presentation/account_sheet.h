#pragma once
// The foot of the navigation and its account sheet: who is signed in and
// whether a shift is open, and the hand-over actions of a shared till (lock
// the screen, switch employee with the cart parked under the outgoing
// cashier, and, for owners and managers, sign the device out).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class Navigation;
class ShiftGuard;

struct User;
struct ShiftEntity;

// The footer's texts, computed from what is cached.
class PosShiftFooter {
 public:
  // At least two digits: 7 gives "07", 123 stays "123".
  static QString two(qint64 n);
  // The user's name and role name in the interface language, with the
  // other language's as fallback; trimmed, empty when none.
  static QString nameOf(const User& user, bool arabic);
  static QString roleOf(const User& user, bool arabic);
  // Name and role, the empty ones left out, joined by " · ".
  static QString titleLine(const User* user, bool arabic);
  // The shift line for the kept shift (none: no shift, or it could not be
  // read).
  static QString shiftLine(const std::optional<ShiftEntity>& shift);
  // The store's name for the logo's initials (interface language, then
  // "name"), trimmed.
  static QString storeNameOf(const User& user, bool arabic);
};

// What the switch asks of the till: park the outgoing cashier's cart and
// empty it (the sign-in subsystem's employee switch).
class EmployeeSwitchPorts {
 public:
  virtual ~EmployeeSwitchPorts() = default;
  virtual QCoro::Task<void> parkOutgoingCart() = 0;
};

// The employee switch, one at a time for the till: a second tap while the
// first one still parks the cart does nothing. The root owns the till's
// one (QML: AccountSwitch).
class EmployeeSwitchFlow : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool running READ running NOTIFY runningChanged)

 public:
  static inline const QString kLoginModeKey = QStringLiteral("login_mode_v1");

  // The sign-in screen opens through `navigation` (the root's router's, which
  // outlives the flow), on the form it is told of in `prefs`.
  EmployeeSwitchFlow(CacheHelper& prefs, std::shared_ptr<EmployeeSwitchPorts> port, Navigation& navigation,
                     QObject* parent = nullptr);

  bool running() const { return running_; }
  // Parks the cart, asks the sign-in screen to open on the employee form
  // and goes there while `shown` holds. A failure of the parking is passed
  // on, with the flag cleared.
  QCoro::Task<void> run(std::function<bool()> shown);
  // From a view: `context` is the item that must still be shown.
  Q_INVOKABLE void start(QQuickItem* context);

 signals:
  void runningChanged();

 private:
  void setRunning(bool running);

  CacheHelper& prefs_;
  std::shared_ptr<EmployeeSwitchPorts> port_;
  Navigation& navigation_;
  bool running_ = false;
};

// What the footer and the sheet show, read again by refresh() (when the
// footer is shown, when the sheet opens and when the store is given).
class PosAccountModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till's preference store the signed-in user is read from (the view
  // gives Prefs); without one no user is shown.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)
  // The till's shift guard the shift line is read from (the view gives
  // ShiftGuard), read again whenever it changes; without one no shift shows.
  Q_PROPERTY(vel::ShiftGuard* shift READ shift WRITE setShift NOTIFY shiftChanged)
  Q_PROPERTY(QString titleLine READ titleLine NOTIFY changed)
  // The title line, "—" when empty.
  Q_PROPERTY(QString titleShown READ titleShown NOTIFY changed)
  Q_PROPERTY(QString shiftLine READ shiftLine NOTIFY changed)
  Q_PROPERTY(QString tooltip READ tooltip NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QVariant avatarIsDefault READ avatarIsDefault NOTIFY changed)
  Q_PROPERTY(QString initials READ initials NOTIFY changed)
  Q_PROPERTY(QString avatarColor READ avatarColor NOTIFY changed)
  Q_PROPERTY(QString avatarTextColor READ avatarTextColor NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString storeLogo READ storeLogo NOTIFY changed)
  Q_PROPERTY(QString storeName READ storeName NOTIFY changed)
  Q_PROPERTY(bool canSignOut READ canSignOut NOTIFY changed)

 public:
  explicit PosAccountModel(QObject* parent = nullptr);

  QString titleLine() const { return titleLine_; }
  QString titleShown() const { return titleLine_.isEmpty() ? QStringLiteral("—") : titleLine_; }
  QString shiftLine() const { return shiftLine_; }
  QString tooltip() const { return titleLine_ + QLatin1Char('\n') + shiftLine_; }
  QString avatarUrl() const { return avatarUrl_; }
  QVariant avatarIsDefault() const { return avatarIsDefault_; }
  QString initials() const { return initials_; }
  QString avatarColor() const { return avatarColor_; }
  QString avatarTextColor() const { return avatarTextColor_; }
  QString name() const { return name_; }
  QString storeLogo() const { return storeLogo_; }
  QString storeName() const { return storeName_; }
  bool canSignOut() const { return canSignOut_; }
  CacheHelper* prefs() const { return prefs_; }
  void setPrefs(CacheHelper* prefs);
  ShiftGuard* shift() const;
  void setShift(ShiftGuard* shift);

  Q_INVOKABLE void refresh();

 signals:
  void changed();
  void prefsChanged();
  void shiftChanged();

 private:
  QPointer<CacheHelper> prefs_;
  QPointer<QObject> shift_;
  QString titleLine_, shiftLine_, avatarUrl_, initials_, avatarColor_, avatarTextColor_, name_, storeLogo_,
      storeName_;
  QVariant avatarIsDefault_;
  bool canSignOut_ = false;
};

}  // namespace vel
