#pragma once
// Signing in and out at the till: what the sign-in and PIN screens ask of
// the till (QML: SignInPorts), the PIN pads' key feedback (QML:
// PinPadFeedback: the PIN tones and the click through the till's audio,
// silent under the quick mute), the links the
// sign-in screens open in the system's browser (QML: SigninLinks), the
// account sheet's employee switch, one at a time, with the outgoing
// cashier's cart parked under their name (QML: AccountSwitch), the sign-out
// entry with the offline queue's guard and the screen lock (QML:
// LogoutFlow), and the sign-in sheets the main screen opens.
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "app_root/modules/home_module.h"
#include "app_root/modules/notifications_module.h"
#include "app_root/modules/offline_sync_module.h"
#include "app_root/modules/settings_module.h"
#include "app_root/till_core.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "features/home/presentation/account_sheet.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class AuthModule final : public TillModule {
 public:
  // The main screen's cart panel, which a sign-in over a hidden cart shows;
  // the settings' change-PIN dialog, which a forgotten PIN opens.
  AuthModule(TillCore& core, OfflineSyncModule& offlineSync, HomeModule& home, SettingsModule& settings,
             NotificationsModule& notifications);
  ~AuthModule() override;

  void listSeams(RootSeams& out) const override;

  SignInPorts& signInPorts() { return *signIn_; }
  PinPadFeedback& pinPadFeedback() { return *pinPadFeedback_; }
  SigninLinks& signinLinks() { return *signinLinks_; }
  EmployeeSwitchFlow& accountSwitch() { return *accountSwitch_; }
  LogoutFlow& logoutFlow() { return *logout_; }

  // The branch choice after a sign-in, and the note that a shift must be
  // opened first, as sheets over the app window.
  static QCoro::Task<std::optional<bool>> branchSheet();
  static QCoro::Task<void> openShiftFirstSheet();

 private:
  TillCore& core_;
  std::unique_ptr<SignInPorts> signIn_;
  std::unique_ptr<PinPadFeedback> pinPadFeedback_;
  std::unique_ptr<SigninLinks> signinLinks_;
  std::unique_ptr<EmployeeSwitchFlow> accountSwitch_;
  std::unique_ptr<LogoutFlow> logout_;
};

// What the sign-in views ask of the till.
struct SignInPortsForeign {
  Q_GADGET
  QML_FOREIGN(vel::SignInPorts)
  QML_NAMED_ELEMENT(SignInPorts)
  QML_SINGLETON
 public:
  static SignInPorts* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SignInPorts>(engine); }
};
// The key feedback of the PIN pads and the sign-in code keypad.
struct PinPadFeedbackForeign {
  Q_GADGET
  QML_FOREIGN(vel::PinPadFeedback)
  QML_NAMED_ELEMENT(PinPadFeedback)
  QML_SINGLETON
 public:
  static PinPadFeedback* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<PinPadFeedback>(engine); }
};
// The links the sign-in screens open.
struct SigninLinksForeign {
  Q_GADGET
  QML_FOREIGN(vel::SigninLinks)
  QML_NAMED_ELEMENT(SigninLinks)
  QML_SINGLETON
 public:
  static SigninLinks* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<SigninLinks>(engine); }
};
// The account sheet's employee switch.
struct AccountSwitchForeign {
  Q_GADGET
  QML_FOREIGN(vel::EmployeeSwitchFlow)
  QML_NAMED_ELEMENT(AccountSwitch)
  QML_SINGLETON
 public:
  static EmployeeSwitchFlow* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<EmployeeSwitchFlow>(engine); }
};
// The till's sign-out entry, for the account sheet.
struct LogoutFlowForeign {
  Q_GADGET
  QML_FOREIGN(vel::LogoutFlow)
  QML_NAMED_ELEMENT(LogoutFlow)
  QML_SINGLETON
 public:
  static LogoutFlow* create(QQmlEngine* engine, QJSEngine*) { return servedToQml<LogoutFlow>(engine); }
};

}  // namespace vel
