#pragma once
// The forgot-password page as QML sees it: the request step and the code
// step over one ForgotPasswordCubit, and a LoginCubit that signs in with the
// new password once the reset is done.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/state/list_model.h"
#include "features/auth/presentation/forgot_password_cubit.h"
#include "features/auth/presentation/login_cubit.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/sign_in_ports_repos.h"

namespace vel {

class PropertyChanges;

struct ResetCountryRow {
  QString code;
  QString countryLabel;
  bool operator==(const ResetCountryRow&) const = default;
};
struct ResetRuleRow {
  QString key;
  QString text;
  bool met = false;
  bool operator==(const ResetRuleRow&) const = default;
};

class ForgotPasswordModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The till around the sign-in (SignInPorts in QML); none in a view made alone.
  Q_PROPERTY(vel::SignInPorts* ports READ ports WRITE setPorts)
  Q_PROPERTY(QString account READ account NOTIFY accountChanged)
  Q_PROPERTY(bool accountIsEmail READ accountIsEmail NOTIFY accountIsEmailChanged)
  Q_PROPERTY(QString channel READ channel NOTIFY channelChanged)
  Q_PROPERTY(QString countryCode READ countryCode NOTIFY countryCodeChanged)
  // The offered countries in order (code, countryLabel).
  Q_PROPERTY(QObject* countries READ countries CONSTANT)
  Q_PROPERTY(bool codeStep READ codeStep NOTIFY codeStepChanged)
  Q_PROPERTY(QString fieldError READ fieldError NOTIFY fieldErrorChanged)
  Q_PROPERTY(QString inlineError READ inlineError NOTIFY inlineErrorChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  Q_PROPERTY(int secondsLeft READ secondsLeft NOTIFY secondsLeftChanged)
  Q_PROPERTY(QString resendLabel READ resendLabel NOTIFY resendLabelChanged)
  Q_PROPERTY(bool canResend READ canResend NOTIFY canResendChanged)
  Q_PROPERTY(QString code READ code NOTIFY codeChanged)
  Q_PROPERTY(QString password READ password NOTIFY passwordChanged)
  Q_PROPERTY(QString confirmation READ confirmation NOTIFY confirmationChanged)
  // The password rules in order (key, text, met), for the typed password.
  Q_PROPERTY(QObject* rules READ rules CONSTANT)
  Q_PROPERTY(bool passwordsHidden READ passwordsHidden NOTIFY passwordsHiddenChanged)
  Q_PROPERTY(QString codeSubtitle READ codeSubtitle NOTIFY codeSubtitleChanged)

 public:
  SignInPorts* ports() const { return ports_; }
  void setPorts(SignInPorts* ports) { ports_ = ports; }
  explicit ForgotPasswordModel(QObject* parent = nullptr);
  ~ForgotPasswordModel() override;

  // A fresh page for the account text (the login screen's e-mail field, or
  // empty from the PIN screen).
  Q_INVOKABLE void start(const QString& account);
  // The page goes: the timer stops and late answers change nothing.
  Q_INVOKABLE void stop();

  Q_INVOKABLE void editAccount(const QString& text);
  Q_INVOKABLE void send();
  Q_INVOKABLE void chooseChannel(const QString& name);
  Q_INVOKABLE void chooseCountry(const QString& code);
  Q_INVOKABLE void editCode(const QString& text);
  Q_INVOKABLE void editPassword(const QString& text);
  Q_INVOKABLE void editConfirmation(const QString& text);
  Q_INVOKABLE void togglePasswords();
  Q_INVOKABLE void resend();
  Q_INVOKABLE void save();
  Q_INVOKABLE void changeAccount();
  // The frame's back control: the code step goes back to the request step;
  // otherwise the page closes (closeRequested).
  Q_INVOKABLE void back();

  QString account() const { return cubit_ ? cubit_->accountText : QString(); }
  bool accountIsEmail() const { return cubit_ && cubit_->accountIsEmail(); }
  QString channel() const;
  QString countryCode() const { return cubit_ ? cubit_->countryCode() : QString(); }
  ListModel<ResetCountryRow>* countries() { return &countries_; }
  bool codeStep() const { return codeStep_; }
  QString fieldError() const { return fieldError_; }
  QString inlineError() const { return inlineError_; }
  bool busy() const { return busy_ || signingIn_; }
  int secondsLeft() const { return cubit_ ? cubit_->secondsLeft() : 0; }
  QString resendLabel() const;
  bool canResend() const { return secondsLeft() == 0 && !busy(); }
  QString code() const { return cubit_ ? cubit_->code : QString(); }
  QString password() const { return cubit_ ? cubit_->password : QString(); }
  QString confirmation() const { return cubit_ ? cubit_->confirmation : QString(); }
  ListModel<ResetRuleRow>* rules() { return &rules_; }
  bool passwordsHidden() const { return passwordsHidden_; }
  QString codeSubtitle() const;

  ForgotPasswordCubit* cubit() const { return cubit_.get(); }
  LoginCubit* loginCubit() const { return login_.get(); }

 signals:
  void accountChanged();
  void accountIsEmailChanged();
  void channelChanged();
  void countryCodeChanged();
  void codeStepChanged();
  void fieldErrorChanged();
  void inlineErrorChanged();
  void busyChanged();
  void secondsLeftChanged();
  void resendLabelChanged();
  void canResendChanged();
  void codeChanged();
  void passwordChanged();
  void confirmationChanged();
  void passwordsHiddenChanged();
  void codeSubtitleChanged();
  void closeRequested();

 private:
  // Emits the signals of the properties whose value changed.
  void refresh();
  void showLists();
  void onState();
  void onLoginState();
  static QString errorText(const ForgotPasswordState& s);

  // Read by the cubits' repositories at each call: before them.
  QPointer<SignInPorts> ports_;
  PortsLoginRepo loginRepo_{ports_};
  std::unique_ptr<ForgotPasswordCubit> cubit_;
  std::unique_ptr<LoginCubit> login_;
  bool codeStep_ = false;
  bool passwordsHidden_ = true;
  bool busy_ = false;
  bool signingIn_ = false;
  QString fieldError_, inlineError_;
  ListModel<ResetCountryRow> countries_;
  ListModel<ResetRuleRow> rules_;
  std::unique_ptr<PropertyChanges> changes_;
};

}  // namespace vel
