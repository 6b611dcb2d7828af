#pragma once
// The change-PIN dialog's logic: the proof (the current PIN or the account
// password), the new PIN twice, the local checks in their order and the one
// change call per accepted submit. The dialog's host makes one per opening;
// the view binds its fields to it and closes when it says so.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <QtCore/QHash>

#include <functional>
#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

// A refusal of the change: the translation key and its named arguments
// ("pos_pin_err_wrong_current", "pos_pin_err_locked_minutes" with minutes).
struct PinChangeFailure {
  QString key;
  QHash<QString, QString> args;
};

// The POS PIN change on the back end, as the till sends it.
class PinChanger {
 public:
  virtual ~PinChanger() = default;
  // None when it was taken; a refusal by its key; anything else it throws.
  virtual QCoro::Task<std::optional<PinChangeFailure>> setPin(std::optional<QString> currentPin, QString newPin,
                                                              QString token, std::optional<QString> password) = 0;
};

class ChangePinDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the change-PIN host")
  Q_PROPERTY(bool passwordOnly READ passwordOnly CONSTANT)
  Q_PROPERTY(QString title READ title CONSTANT)
  // "currentPin" or "password".
  Q_PROPERTY(QString proofMode READ proofMode WRITE setProofMode NOTIFY changed)
  Q_PROPERTY(QString proof READ proof WRITE setProof NOTIFY changed)
  Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY changed)
  Q_PROPERTY(QString confirmPin READ confirmPin WRITE setConfirmPin NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)

 public:
  // `onSuccess`, when given, takes the new PIN in place of the dialog's own
  // success (the caller closes it); the changer and the store outlive it.
  ChangePinDialogModel(PinChanger& changer, CacheHelper& prefs, bool passwordOnly, QString title,
                       std::function<void(const QString&)> onSuccess = {}, QObject* parent = nullptr);

  bool passwordOnly() const { return passwordOnly_; }
  QString title() const { return title_; }
  QString proofMode() const { return proofByPassword_ ? QStringLiteral("password") : QStringLiteral("currentPin"); }
  // Empties the proof and the error; ignored in the password-only form.
  void setProofMode(const QString& mode);
  QString proof() const { return proof_; }
  void setProof(const QString& text);
  QString newPin() const { return newPin_; }
  // Only the digits 0 to 9 are taken, six at most; the error goes.
  void setNewPin(const QString& text);
  QString confirmPin() const { return confirmPin_; }
  void setConfirmPin(const QString& text);
  bool busy() const { return busy_; }
  QString error() const { return error_; }

  // The checks, then the change; does nothing while busy.
  Q_INVOKABLE void submit();
  // Cancel: closes with false (not while busy).
  Q_INVOKABLE void cancel();
  // Closed otherwise (its close button, a tap outside): closes with none.
  Q_INVOKABLE void dismiss();

  // 4, 5 or 6 ASCII digits.
  static bool pinFormatValid(const QString& pin);
  // What the PIN fields keep of a typed text.
  static QString pinDigits(const QString& text);

 signals:
  void changed();
  // true after a change without `onSuccess`, false after Cancel, an
  // invalid variant when closed otherwise.
  void finished(const QVariant& result);

 private:
  QCoro::Task<void> send(QString newPin);
  void close(const QVariant& result);

  PinChanger& changer_;
  CacheHelper& prefs_;
  const bool passwordOnly_;
  const QString title_;
  std::function<void(const QString&)> onSuccess_;
  bool proofByPassword_;
  QString proof_;
  QString newPin_;
  QString confirmPin_;
  bool busy_ = false;
  bool closed_ = false;
  QString error_;
};

}  // namespace vel
