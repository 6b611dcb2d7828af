#pragma once
// The state and requests of the two forgot-PIN dialogs:
// - PinResetSheet: a signed-in cashier on the PIN screen resets the POS PIN
//   with a WhatsApp code, or with a manager's approval; ends with the new PIN.
// - EmployeeForgotPinSheet: an employee who is not signed in gets a WhatsApp
//   code on the store's mobile for them and signs in with it; ends with the
//   sign-in (LoginModel).
// The dialog views edit the text fields and call the actions; an action whose
// answer arrives after the dialog was dismissed changes nothing. Each sheet
// asks through the helper of the dialog that made it; a dialog without one
// sends nothing, and every request fails as with no connection.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <functional>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "core/errors/error_texts.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
struct TransportError;

// A message under the dialog's fields: a translation key with its arguments,
// or (for a few refusal codes) the server's own words.
struct SheetMessage {
  QString key;
  TrArgs args;
  bool verbatim = false;
  // A key of the text tables reads from them (the UI's language, else
  // English) before the fallbacks, so no error shows its key.
  QString text() const;
  bool operator==(const SheetMessage&) const = default;
};

struct Approver {
  QString id, name, nameAr, nameEn;
  // The first present of the Arabic name, the name and the English name; "—"
  // when that is blank.
  QString label() const;
  static std::optional<Approver> fromJson(const nlohmann::ordered_json& j);
  bool operator==(const Approver&) const = default;
};

class PinResetSheet : public QObject {
  Q_OBJECT

 public:
  // Asks through `http` (none: nothing is sent) with its token; the
  // signed-in cashier, left out of the approvers, is the one in `prefs`
  // (none: nobody is left out).
  PinResetSheet(HttpHelper* http, CacheHelper* prefs, QObject* parent = nullptr);

  // Typed by the view.
  QString code, newPin, confirmation, managerPin;

  bool codeSent() const { return codeSent_; }
  bool busy() const { return busy_; }
  const std::optional<SheetMessage>& error() const { return error_; }
  QString destinationHint() const { return destinationHint_; }
  bool managerMode() const { return managerMode_; }
  bool approversLoading() const { return approversLoading_; }
  const QList<Approver>& approvers() const { return approvers_; }
  const std::optional<QString>& chosenApprover() const { return chosenApprover_; }
  // The new PIN once a reset succeeded (the dialog closes with it).
  const std::optional<QString>& result() const { return result_; }
  bool isShown() const { return shown_; }

  // Asks for the WhatsApp code; run when the dialog opens and by "resend".
  QCoro::Task<void> request();
  QCoro::Task<void> save();
  QCoro::Task<void> openManager();
  QCoro::Task<void> saveByManager();
  void chooseApprover(const QString& id);
  // The dialog closed without a result; late answers are dropped.
  void dismiss();

  // The message of a failed reset request.
  static SheetMessage messageFor(const TransportError& error);

 signals:
  void changed();
  // Closed with the new PIN.
  void finished(const QString& newPin);

 private:
  void setError(std::optional<SheetMessage> e);
  void finish(const QString& pin);
  // Checks the new PIN and its confirmation, showing the first problem.
  bool newPinReady();
  // Posts the new PIN with the fields of the chosen way; true when saved.
  QCoro::Task<bool> postNewPin(QString path, nlohmann::ordered_json body);

  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
  bool codeSent_ = false, busy_ = false, managerMode_ = false, approversLoading_ = false, shown_ = true;
  std::optional<SheetMessage> error_;
  QString destinationHint_;
  QList<Approver> approvers_;
  std::optional<QString> chosenApprover_;
  std::optional<QString> result_;
};

class EmployeeForgotPinSheet : public QObject {
  Q_OBJECT

 public:
  // The device fields of a phone sign-in (LoginCubit::phoneLoginDeviceBody).
  using DeviceBodySource = std::function<QCoro::Task<nlohmann::ordered_json>()>;

  // Asks through `http` (none: nothing is sent).
  explicit EmployeeForgotPinSheet(HttpHelper* http, DeviceBodySource deviceBody, QObject* parent = nullptr);

  QString phone, code;

  bool codeSent() const { return codeSent_; }
  bool busy() const { return busy_; }
  const std::optional<SheetMessage>& error() const { return error_; }
  QString destinationHint() const { return destinationHint_; }
  const std::optional<LoginModel>& result() const { return result_; }
  bool isShown() const { return shown_; }

  QCoro::Task<void> send();
  QCoro::Task<void> verify();
  void dismiss();

  // The phone text with its digits in ASCII and everything but 0-9 and "+"
  // removed.
  QString phoneValue() const;
  static SheetMessage requestError(const TransportError& error);
  static SheetMessage verifyError(const TransportError& error);

 signals:
  void changed();
  void finished();

 private:
  void setError(std::optional<SheetMessage> e);

  QPointer<HttpHelper> http_;
  DeviceBodySource deviceBody_;
  bool codeSent_ = false, busy_ = false, shown_ = true;
  std::optional<SheetMessage> error_;
  QString destinationHint_;
  std::optional<LoginModel> result_;
};

}  // namespace vel
