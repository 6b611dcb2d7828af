#pragma once
// The sign-in screen's state for QML: it owns the sign-in state holder for
// the screen's lifetime and keeps what the screen itself decides (the active
// code field, the key actions, the field checks after the first submit, the
// error the user has edited past, the approval re-try, the employee PIN step).
#include <QCoroTask>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/session/session_end.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/sign_in_ports_repos.h"
#include "features/auth/presentation/signin_views/signin_links.h"

namespace vel {

class ClockTimer;
class LoginCubit;
struct LoginState;
class PropertyChanges;
class SessionEndBannerModel;

class LoginViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till around the sign-in (SignInPorts in QML); none in a view made alone.
  Q_PROPERTY(vel::SignInPorts* ports READ ports WRITE setPorts)
  // The till's links (SigninLinks in QML); without them the sign-up page
  // does not open, and the view offers its QR code.
  Q_PROPERTY(vel::SigninLinks* links READ links WRITE setLinks)
  Q_PROPERTY(bool employeeMode READ employeeMode NOTIFY employeeModeChanged)
  Q_PROPERTY(QString storeCode READ storeCode NOTIFY storeCodeChanged)
  Q_PROPERTY(QString employeeCode READ employeeCode NOTIFY employeeCodeChanged)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
  Q_PROPERTY(QString pin READ pin NOTIFY pinChanged)
  Q_PROPERTY(bool employeeActive READ employeeActive NOTIFY employeeActiveChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(bool succeeded READ succeeded NOTIFY succeededChanged)
  Q_PROPERTY(QString stateKind READ stateKind NOTIFY stateKindChanged)
  Q_PROPERTY(bool submitted READ submitted NOTIFY submittedChanged)
  Q_PROPERTY(QString storeCodeError READ storeCodeError NOTIFY storeCodeErrorChanged)
  Q_PROPERTY(QString employeeCodeError READ employeeCodeError NOTIFY employeeCodeErrorChanged)
  Q_PROPERTY(QString emailError READ emailError NOTIFY emailErrorChanged)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY passwordErrorChanged)
  Q_PROPERTY(QString inlineError READ inlineError NOTIFY inlineErrorChanged)
  Q_PROPERTY(QString pendingHint READ pendingHint NOTIFY pendingHintChanged)
  Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY nextLabelChanged)
  Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY nextEnabledChanged)
  Q_PROPERTY(bool showDeviceScreen READ showDeviceScreen NOTIFY showDeviceScreenChanged)
  Q_PROPERTY(QString deviceKind READ deviceKind NOTIFY deviceKindChanged)
  Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY hasBannerChanged)
  Q_PROPERTY(QObject* banner READ bannerObject CONSTANT)
  Q_PROPERTY(bool approvalScheduled READ approvalScheduled NOTIFY approvalScheduledChanged)
  Q_PROPERTY(int approvalTries READ approvalTries NOTIFY approvalTriesChanged)
  // The employee PIN step over the form.
  Q_PROPERTY(bool pinStepOpen READ pinStepOpen NOTIFY pinStepOpenChanged)
  Q_PROPERTY(QString pinError READ pinError NOTIFY pinErrorChanged)
  Q_PROPERTY(int pinErrorCount READ pinErrorCount NOTIFY pinErrorCountChanged)
  Q_PROPERTY(bool pinPending READ pinPending NOTIFY pinPendingChanged)

 public:
  SignInPorts* ports() const { return ports_; }
  // The ports' store holds the remembered mode and store code. The first
  // ports that carry the till's session end give the reason the last forced
  // sign-out left (taken, so it shows once); the banner counts the kept
  // orders once the ports are given.
  void setPorts(SignInPorts* ports);
  SigninLinks* links() const { return links_; }
  void setLinks(SigninLinks* links) { links_ = links; }
  static constexpr int kApprovalFastMs = 30'000;
  static constexpr int kApprovalSlowMs = 60'000;
  static constexpr int kApprovalFastTries = 20;

  // Takes the pending session-end reason (so only this screen shows it) and
  // makes its own sign-in state holder.
  explicit LoginViewModel(QObject* parent = nullptr);
  ~LoginViewModel() override;

  LoginCubit& cubit() { return *cubit_; }

  bool employeeMode() const;
  QString storeCode() const;
  QString employeeCode() const;
  QString email() const;
  void setEmail(const QString& v);
  QString password() const;
  void setPassword(const QString& v);
  QString pin() const;
  bool employeeActive() const { return employeeActive_; }
  bool busy() const;
  bool succeeded() const;
  QString stateKind() const;
  bool submitted() const { return submitted_; }
  QString storeCodeError() const;
  QString employeeCodeError() const;
  QString emailError() const;
  QString passwordError() const;
  QString inlineError() const;
  QString pendingHint() const;
  QString nextLabel() const;
  bool nextEnabled() const;
  bool showDeviceScreen() const;
  QString deviceKind() const;
  bool hasBanner() const { return reason_.has_value(); }
  SessionEndBannerModel* banner() const { return banner_.get(); }
  QObject* bannerObject() const;
  bool approvalScheduled() const;
  int approvalTries() const { return approvalTries_; }
  bool pinStepOpen() const { return pinStepOpen_; }
  QString pinError() const { return pinError_; }
  int pinErrorCount() const { return pinErrorCount_; }
  bool pinPending() const { return pinPending_; }

  static bool storeCodeComplete(const QString& code);
  static bool employeeCodeComplete(const QString& code);
  // {beside, width, height} of the keypad for the form width.
  Q_INVOKABLE static QVariantMap keypadPlacement(double formWidth);

  // The mode switch.
  Q_INVOKABLE void setEmployeeMode(bool employee);
  // The key actions on the active code field; true when the character was taken.
  Q_INVOKABLE bool typeChar(const QString& ch);
  Q_INVOKABLE void deleteChar();
  Q_INVOKABLE void next();
  Q_INVOKABLE void activate(bool employee);
  Q_INVOKABLE void activateOther() { activate(!employeeActive_); }
  // A hardware key in employee mode (key down or repeat); true when consumed.
  Q_INVOKABLE bool handleKey(int key, const QString& text);
  Q_INVOKABLE void submit();
  Q_INVOKABLE void dismissDeviceScreen();
  // The forgot-password screen with the trimmed e-mail, and the devices hub.
  Q_INVOKABLE void forgotPassword();
  Q_INVOKABLE void openPrintStation();
  // The sign-up page in the browser; false when the QR dialog must show it.
  Q_INVOKABLE bool openSignup();

  // The employee PIN step.
  Q_INVOKABLE void pinDigit(const QString& digit);
  Q_INVOKABLE void pinDelete();
  Q_INVOKABLE bool pinHandleKey(int key, const QString& text);
  Q_INVOKABLE void pinBack();
  Q_INVOKABLE void pinRetry();
  Q_INVOKABLE void pinForgot();

 signals:
  void employeeModeChanged();
  void storeCodeChanged();
  void employeeCodeChanged();
  void emailChanged();
  void passwordChanged();
  void pinChanged();
  void employeeActiveChanged();
  void busyChanged();
  void succeededChanged();
  void stateKindChanged();
  void submittedChanged();
  void storeCodeErrorChanged();
  void employeeCodeErrorChanged();
  void emailErrorChanged();
  void passwordErrorChanged();
  void inlineErrorChanged();
  void pendingHintChanged();
  void nextLabelChanged();
  void nextEnabledChanged();
  void showDeviceScreenChanged();
  void deviceKindChanged();
  void hasBannerChanged();
  void approvalScheduledChanged();
  void approvalTriesChanged();
  void pinStepOpenChanged();
  void pinErrorChanged();
  void pinErrorCountChanged();
  void pinPendingChanged();
  // The active code field should take the focus.
  void focusActiveField();
  void forgotPasswordRequested(const QString& email);

 private:
  // The ports' router moves; none without ports.
  Navigation* navigation() const { return ports_ ? ports_->navigation() : nullptr; }
  QCoro::Task<void> runForgotPin();
  // Emits the signals of the properties whose value changed.
  void refresh();
  void onState();
  void syncApprovalPoll();
  void scheduleApprovalPoll();
  void stopApprovalPoll();
  void onApprovalTimer();
  void handlePinStepState();
  void settleActiveField();
  void markEdited();
  bool isPendingDevice() const;
  bool fieldsOk() const;
  void login();

  // QML hands the ports in after the banner is made: the banner counts
  // through whatever ports the model holds when it counts.
  class PortsKeptOrders final : public KeptOrderCounter {
   public:
    explicit PortsKeptOrders(const QPointer<SignInPorts>& ports) : ports_(ports) {}
    QCoro::Task<int> keptOrderCount() override;

   private:
    const QPointer<SignInPorts>& ports_;
  };

  // Before the cubit, which signs in through it, and after the ports it reads.
  QPointer<SignInPorts> ports_;
  PortsLoginRepo loginRepo_{ports_};
  std::unique_ptr<LoginCubit> cubit_;
  std::optional<SessionEndReason> reason_;
  // The root's; a model that outlives it opens nothing.
  QPointer<SigninLinks> links_;
  PortsKeptOrders keptOrders_{ports_};
  std::unique_ptr<SessionEndBannerModel> banner_;
  std::unique_ptr<ClockTimer> approvalTimer_;
  bool submitted_ = false;
  quint64 seenErrorSerial_ = 0;
  bool deviceDismissed_ = false;
  bool reasonTaken_ = false;
  bool employeeActive_ = false;
  int approvalTries_ = 0;
  bool pinStepOpen_ = false;
  QString pinError_;
  int pinErrorCount_ = 0;
  bool pinPending_ = false;
  bool forgotPinOpen_ = false;
  QString rememberedPin_;
  std::unique_ptr<PropertyChanges> changes_;
};

}  // namespace vel
