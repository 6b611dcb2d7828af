#pragma once
// The change-password page as QML sees it (normal and forced modes) over a
// ChangePasswordCubit, and the strength rule of its meter.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <memory>

#include "features/auth/presentation/change_password_cubit.h"
#include "features/auth/domain/sign_in_ports.h"
#include "features/auth/presentation/sign_in_ports_repos.h"

namespace vel {

class PropertyChanges;

enum class PasswordStrength { weak, fair, strong };

// Fewer than 8 characters: weak; the policy met: strong; else one point each
// for 10+ characters, A-Z, a-z, 0-9 and one of !@#$%^&*(),.?":{}|<> — two
// or more fair, else weak.
PasswordStrength passwordStrength(const QString& password);

// PasswordStrengthRules.level(text) -> "weak" | "fair" | "strong".
class PasswordStrengthRules : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  Q_INVOKABLE QString level(const QString& password) const;
  Q_INVOKABLE double fill(const QString& password) const;
};

class ChangePasswordModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The till around the sign-in (SignInPorts in QML); none in a view made alone.
  Q_PROPERTY(vel::SignInPorts* ports READ ports WRITE setPorts)
  Q_PROPERTY(bool forced READ forced WRITE setForced NOTIFY forcedChanged)
  // A ForcedPasswordChangeArgs, or nothing.
  Q_PROPERTY(QVariant forcedArgs READ forcedArgs WRITE setForcedArgs NOTIFY forcedArgsChanged)
  Q_PROPERTY(QQuickItem* noticeContext MEMBER noticeContext_)
  Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY currentPasswordChanged)
  Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
  Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
  Q_PROPERTY(QString currentError READ currentError NOTIFY currentErrorChanged)
  Q_PROPERTY(QString newError READ newError NOTIFY newErrorChanged)
  Q_PROPERTY(QString confirmError READ confirmError NOTIFY confirmErrorChanged)
  Q_PROPERTY(QString generalError READ generalError NOTIFY generalErrorChanged)
  Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

 public:
  SignInPorts* ports() const { return ports_; }
  void setPorts(SignInPorts* ports) { ports_ = ports; }
  explicit ChangePasswordModel(QObject* parent = nullptr);
  ~ChangePasswordModel() override;

  void classBegin() override {}
  void componentComplete() override;

  bool forced() const { return forced_; }
  void setForced(bool v);
  QVariant forcedArgs() const { return args_; }
  void setForcedArgs(const QVariant& v);
  QString currentPassword() const { return cubit_ ? cubit_->currentPassword : QString(); }
  void setCurrentPassword(const QString& v);
  QString newPassword() const { return cubit_ ? cubit_->newPassword : QString(); }
  void setNewPassword(const QString& v);
  QString confirmation() const { return cubit_ ? cubit_->confirmation : QString(); }
  void setConfirmation(const QString& v);
  QString currentError() const;
  QString newError() const;
  QString confirmError() const;
  QString generalError() const;
  bool busy() const { return cubit_ && cubit_->state().busy; }

  Q_INVOKABLE void submit();
  Q_INVOKABLE void backToLogin();
  Q_INVOKABLE void detach();

  ChangePasswordCubit* cubit() const { return cubit_.get(); }

 signals:
  void forcedChanged();
  void forcedArgsChanged();
  void currentPasswordChanged();
  void newPasswordChanged();
  void confirmationChanged();
  void currentErrorChanged();
  void newErrorChanged();
  void confirmErrorChanged();
  void generalErrorChanged();
  void busyChanged();

 private:
  // Emits the signals of the properties whose value changed.
  void refresh();
  void create();
  void onState();

  bool forced_ = false;
  QVariant args_;
  bool completed_ = false;
  bool attached_ = true;
  bool backRequested_ = false;
  bool newErrorHidden_ = false, confirmErrorHidden_ = false;
  ChangePasswordState::Outcome lastOutcome_ = ChangePasswordState::Outcome::none;
  QQuickItem* noticeContext_ = nullptr;
  // Read by the cubit's repositories at each call: before it.
  QPointer<SignInPorts> ports_;
  PortsLoginRepo loginRepo_{ports_};
  std::unique_ptr<ChangePasswordCubit> cubit_;
  std::unique_ptr<PropertyChanges> changes_;
};

}  // namespace vel
