#pragma once
// The PIN screen as QML sees it: one PinCodeCubit per page, plus what the
// view decides from its state (heading, status line, links, whether the pad
// takes input) and the screen's own steps (switch user, store sign-in, the
// hand-off to the forgot-PIN dialog, hardware keys).
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "features/auth/presentation/pin_code_cubit.h"
#include "features/auth/domain/sign_in_ports.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class PropertyChanges;

// What the heading depends on.
struct PinHeadingFacts {
  bool lockMode = false;
  bool confirming = false;
  bool replacing = false;  // a PIN to replace is present
  std::optional<bool> pinSet;
  std::optional<bool> mustChange;
  QString userName;
};

struct PinHeading {
  QString titleKey;
  QString subtitleKey;  // empty: no subtitle
  QString nameArg;      // the {name} of the subtitle, when it takes one
  QString icon;         // "shield", "lock" or empty
  bool operator==(const PinHeading&) const = default;
};

struct PinLinks {
  bool storeSignIn = false, changePassword = false, forgotPin = false, switchUser = false;
  bool operator==(const PinLinks&) const = default;
};

class PinScreenModel : public QObject, public QQmlParserStatus {
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  // The till around the sign-in (SignInPorts in QML); none in a view made alone.
  Q_PROPERTY(vel::SignInPorts* ports READ ports WRITE setPorts)
  Q_PROPERTY(bool lockMode READ lockMode WRITE setLockMode NOTIFY lockModeChanged)
  Q_PROPERTY(PinCodeCubit* cubit READ cubit NOTIFY cubitChanged)
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY subtitleChanged)
  Q_PROPERTY(QString headerIcon READ headerIcon NOTIFY headerIconChanged)
  Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
  Q_PROPERTY(bool showProgress READ showProgress NOTIFY showProgressChanged)
  Q_PROPERTY(bool padEnabled READ padEnabled NOTIFY padEnabledChanged)
  Q_PROPERTY(int filled READ filled NOTIFY filledChanged)
  Q_PROPERTY(int errorCount READ errorCount NOTIFY errorCountChanged)
  Q_PROPERTY(bool showStoreSignIn READ showStoreSignIn NOTIFY showStoreSignInChanged)
  Q_PROPERTY(bool showChangePassword READ showChangePassword NOTIFY showChangePasswordChanged)
  Q_PROPERTY(bool showForgotPin READ showForgotPin NOTIFY showForgotPinChanged)
  Q_PROPERTY(bool showSwitchUser READ showSwitchUser NOTIFY showSwitchUserChanged)
  Q_PROPERTY(bool leaving READ leaving NOTIFY leavingChanged)
  Q_PROPERTY(QString storeSignInLabel READ storeSignInLabel NOTIFY storeSignInLabelChanged)

 public:
  SignInPorts* ports() const { return ports_; }
  void setPorts(SignInPorts* ports) { ports_ = ports; }
  explicit PinScreenModel(QObject* parent = nullptr);
  ~PinScreenModel() override;

  static PinHeading heading(const PinHeadingFacts& facts);
  static PinLinks links(const PinCodeState& s);
  static bool padEnabled(const PinCodeState& s);
  // The cached user's name in `prefs` (none: no name): Arabic in an Arabic
  // UI, else English, else Arabic; trimmed.
  static QString userName(const CacheHelper* prefs, bool arabicUi);

  void classBegin() override {}
  void componentComplete() override;

  bool lockMode() const { return lockMode_; }
  void setLockMode(bool v);
  PinCodeCubit* cubit() const { return cubit_.get(); }
  QString title() const;
  QString subtitle() const;
  QString headerIcon() const;
  QString statusText() const;
  bool showProgress() const;
  bool padEnabled() const;
  int filled() const { return cubit_ ? cubit_->filled() : 0; }
  int errorCount() const { return cubit_ ? cubit_->errorCount() : 0; }
  bool showStoreSignIn() const;
  bool showChangePassword() const;
  bool showForgotPin() const;
  bool showSwitchUser() const;
  bool leaving() const { return leaving_; }
  QString storeSignInLabel() const;

  // A hardware key-down; true when handled (a digit or Backspace).
  Q_INVOKABLE bool handleKey(const QString& text, int key, bool autoRepeat);
  Q_INVOKABLE void switchUser();
  Q_INVOKABLE void storeSignIn();
  // The PIN reset dialog closed: with a new PIN, or with nothing.
  Q_INVOKABLE void resetDialogClosed(const QVariant& newPin);
  // The page is about to go: the cubit is closed and late steps stop.
  Q_INVOKABLE void detach();

 signals:
  void lockModeChanged();
  void cubitChanged();
  void titleChanged();
  void subtitleChanged();
  void headerIconChanged();
  void statusTextChanged();
  void showProgressChanged();
  void padEnabledChanged();
  void filledChanged();
  void errorCountChanged();
  void showStoreSignInChanged();
  void showChangePasswordChanged();
  void showForgotPinChanged();
  void showSwitchUserChanged();
  void leavingChanged();
  void storeSignInLabelChanged();
  // The view opens the PIN reset by code.
  void openPinReset();
  // The view pushes the forgot-password page with an empty account.
  void openForgotPassword();

 private:
  void create();
  // Emits the signals of the properties whose value changed.
  void refresh();
  QCoro::Task<void> afterFirstFrame();
  QCoro::Task<void> runLeave(bool setEmployeeMode);
  QCoro::Task<void> forgotPinByPassword();
  bool mounted() const { return attached_; }
  // The store of the ports the view has then; none without ports.
  CacheHelper* prefs() const { return ports_ ? &ports_->prefs() : nullptr; }
  PinViewContext viewContext();

  bool lockMode_ = false;
  bool completed_ = false;
  bool attached_ = true;
  bool leaving_ = false;
  std::unique_ptr<PinCodeCubit> cubit_;
  std::unique_ptr<PropertyChanges> changes_;
  QPointer<SignInPorts> ports_;
};

}  // namespace vel
