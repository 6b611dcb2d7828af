#pragma once
// What sign-in, the PIN screen and the branch choice ask of the till around
// them. The composition root gives the one implementation and registers it
// for QML as `SignInPorts`; the sign-in views hand it to their models
// (`LoginViewModel { ports: SignInPorts }`), and a test gives its own.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "core/session/session_end.h"
#include "features/auth/domain/employee_switch.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class CurrencyCubit;
class HttpHelper;
class Navigation;
class PinHandover;

// The kept offline orders the device screen and the session-end banner
// mention are counted through the ports too (KeptOrderCounter).
class SignInPorts : public QObject, public KeptOrderCounter {
  Q_OBJECT

 public:
  using QObject::QObject;

  // The open cart and the main state the root view provides.
  virtual SwitchView switchView() = 0;
  // The till's helper to the back end: the sign-in, branch, password and
  // PIN calls of the views go through it.
  virtual HttpHelper& http() = 0;
  // The till's preference store: the signed-in user, the token, the branch
  // and the PIN screen's own settings the views read and write.
  virtual CacheHelper& prefs() = 0;
  // The root's router's moves; none in ports that move nothing.
  virtual Navigation* navigation() = 0;
  // The till's session end: the PIN screen signs out through it and the
  // sign-in screen takes the reason it left; none in ports that end no
  // session.
  virtual std::shared_ptr<SessionEnd> sessionEnd() = 0;
  // What the sign-in hands the PIN screen it opens (a PIN that must change,
  // the mark of a sign-in by code); none in ports that open no PIN screen.
  virtual PinHandover* pinHandover() = 0;
  // The app-wide currency holder the signed-in store's currency goes to.
  virtual CurrencyCubit* currency() = 0;
  // Brings the cashier's parked cart back; started without waiting.
  virtual void restoreEmployeeCart() = 0;
  // The global info notice with a message key.
  virtual void showInfoNotice(const QString& key) = 0;
  // Moves the realtime channel to the branch just accepted.
  virtual void connectRealtime() = 0;
  // Fetches the signed-in store's theme; started without waiting.
  virtual void refreshStoreTheme() = 0;
  // A cart panel the previous cashier hid comes back as its strip.
  virtual void revealCart() = 0;
  // The views of what the signed-in user may open (the navigation's
  // entries) read the user just signed in, before the main screen shows: a
  // switch within the store keeps the main state, whose reset they follow
  // otherwise.
  virtual void followSignedInUser() = 0;
  // The change-PIN dialog in its password-only form, titled `title`; the new
  // PIN, or none when it was closed.
  virtual QCoro::Task<std::optional<QString>> changePinByPassword(QString title) = 0;
};

}  // namespace vel
