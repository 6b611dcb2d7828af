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

namespace vel {

class ClockTimer;
class LoginCubit;
struct LoginState;
class SessionEndBannerModel;

class LoginViewModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool employeeMode READ employeeMode NOTIFY changed)
  Q_PROPERTY(QString storeCode READ storeCode NOTIFY changed)
  Q_PROPERTY(QString employeeCode READ employeeCode NOTIFY changed)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString pin READ pin NOTIFY changed)
  Q_PROPERTY(bool employeeActive READ employeeActive NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(bool succeeded READ succeeded NOTIFY changed)
  Q_PROPERTY(QString stateKind READ stateKind NOTIFY changed)
  Q_PROPERTY(bool submitted READ submitted NOTIFY changed)
  Q_PROPERTY(QString storeCodeError READ storeCodeError NOTIFY changed)
  Q_PROPERTY(QString employeeCodeError READ employeeCodeError NOTIFY changed)
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(QString inlineError READ inlineError NOTIFY changed)
  Q_PROPERTY(QString pendingHint READ pendingHint NOTIFY changed)
  Q_PROPERTY(QString nextLabel READ nextLabel NOTIFY changed)
  Q_PROPERTY(bool nextEnabled READ nextEnabled NOTIFY changed)
  Q_PROPERTY(bool showDeviceScreen READ showDeviceScreen NOTIFY changed)
  Q_PROPERTY(QString deviceKind READ deviceKind NOTIFY changed)
  Q_PROPERTY(bool hasBanner READ hasBanner NOTIFY changed)
  Q_PROPERTY(QObject* banner READ bannerObject CONSTANT)
  Q_PROPERTY(bool approvalScheduled READ approvalScheduled NOTIFY changed)
  Q_PROPERTY(int approvalTries READ approvalTries NOTIFY changed)
  // The employee PIN step over the form.
  Q_PROPERTY(bool pinStepOpen READ pinStepOpen NOTIFY changed)
  Q_PROPERTY(QString pinError READ pinError NOTIFY changed)
  Q_PROPERTY(int pinErrorCount READ pinErrorCount NOTIFY changed)
  Q_PROPERTY(bool pinPending READ pinPending NOTIFY changed)

 public:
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
  void changed();
  // The active code field should take the focus.
  void focusActiveField();
  void forgotPasswordRequested(const QString& email);

 private:
  QCoro::Task<void> runForgotPin();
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

  std::unique_ptr<LoginCubit> cubit_;
  std::optional<SessionEndReason> reason_;
  std::unique_ptr<SessionEndBannerModel> banner_;
  std::unique_ptr<ClockTimer> approvalTimer_;
  bool submitted_ = false;
  quint64 seenErrorSerial_ = 0;
  bool deviceDismissed_ = false;
  bool employeeActive_ = false;
  int approvalTries_ = 0;
  bool pinStepOpen_ = false;
  QString pinError_;
  int pinErrorCount_ = 0;
  bool pinPending_ = false;
  bool forgotPinOpen_ = false;
  QString rememberedPin_;
};

}  // namespace vel
