#pragma once
// QML faces of the two forgot-PIN dialogs. Each model owns its sheet from
// the moment the dialog opens (start()) until it closes (dismiss() or a
// result); the view writes the typed texts and calls the actions.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/state/list_model.h"
#include "features/auth/presentation/pin_reset_sheets.h"

namespace vel {

struct PinApproverRow {
  QString id;
  QString label;
  bool selected = false;
  bool operator==(const PinApproverRow&) const = default;
};

class PinResetDialogModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(QString newPin READ newPin WRITE setNewPin NOTIFY changed)
  Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY changed)
  Q_PROPERTY(QString managerPin READ managerPin WRITE setManagerPin NOTIFY changed)
  Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString sentLine READ sentLine NOTIFY changed)
  Q_PROPERTY(bool managerMode READ managerMode NOTIFY changed)
  Q_PROPERTY(bool approversLoading READ approversLoading NOTIFY changed)
  // The managers who may approve (approverId, label, selected).
  Q_PROPERTY(QObject* approvers READ approvers CONSTANT)
  Q_PROPERTY(bool canSaveByManager READ canSaveByManager NOTIFY changed)
  // The till's helper the reset asks through (the view gives HttpHelper);
  // without one nothing is sent and every request fails as with no
  // connection.
  Q_PROPERTY(vel::HttpHelper* http READ http WRITE setHttp NOTIFY httpChanged)
  // The till's store the signed-in cashier is read from (the view gives
  // Prefs); without one nobody is left out of the approvers.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)

 public:
  explicit PinResetDialogModel(QObject* parent = nullptr);
  ~PinResetDialogModel() override;

  // A fresh dialog: a new sheet, and the code request at once.
  Q_INVOKABLE void start();
  Q_INVOKABLE void save();
  Q_INVOKABLE void openManager();
  Q_INVOKABLE void saveByManager();
  Q_INVOKABLE void chooseApprover(const QString& id);
  Q_INVOKABLE void resend();
  // Closed without a PIN (outside tap, the by-password link).
  Q_INVOKABLE void dismiss();

  QString code() const { return sheet_ ? sheet_->code : QString(); }
  void setCode(const QString& v);
  QString newPin() const { return sheet_ ? sheet_->newPin : QString(); }
  void setNewPin(const QString& v);
  QString confirmation() const { return sheet_ ? sheet_->confirmation : QString(); }
  void setConfirmation(const QString& v);
  QString managerPin() const { return sheet_ ? sheet_->managerPin : QString(); }
  void setManagerPin(const QString& v);
  bool codeSent() const { return sheet_ && sheet_->codeSent(); }
  bool busy() const { return sheet_ && sheet_->busy(); }
  QString error() const { return sheet_ && sheet_->error() ? sheet_->error()->text() : QString(); }
  QString sentLine() const;
  bool managerMode() const { return sheet_ && sheet_->managerMode(); }
  bool approversLoading() const { return sheet_ && sheet_->approversLoading(); }
  ListModel<PinApproverRow>* approvers() { return &approvers_; }
  bool canSaveByManager() const { return sheet_ && !sheet_->approvers().isEmpty(); }
  PinResetSheet* sheet() const { return sheet_.get(); }
  HttpHelper* http() const { return http_; }
  // Taken by the next start().
  void setHttp(HttpHelper* http);
  CacheHelper* prefs() const { return prefs_; }
  // Taken by the next start().
  void setPrefs(CacheHelper* prefs);

 signals:
  void changed();
  // The reset succeeded: the dialog closes with this PIN.
  void succeeded(const QString& newPin);
  void httpChanged();
  void prefsChanged();

 private:
  void showApprovers();
  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
  std::unique_ptr<PinResetSheet> sheet_;
  ListModel<PinApproverRow> approvers_;
};

class EmployeeForgotPinModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY changed)
  Q_PROPERTY(bool codeSent READ codeSent NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
  // The till's helper the dialog asks through (the view gives HttpHelper);
  // without one nothing is sent and every request fails as with no
  // connection.
  Q_PROPERTY(vel::HttpHelper* http READ http WRITE setHttp NOTIFY httpChanged)
  // The till's store the device id is read from when the opener gives no
  // device fields (the view gives Prefs); without either the sign-in is
  // asked with no device fields.
  Q_PROPERTY(vel::CacheHelper* prefs READ prefs WRITE setPrefs NOTIFY prefsChanged)

 public:
  explicit EmployeeForgotPinModel(QObject* parent = nullptr);
  ~EmployeeForgotPinModel() override;

  // The device fields of a phone sign-in, handed over by the dialog's
  // opener before it opens; without them they are collected as the sign-in
  // does. Takes effect at the next start().
  void setDeviceBody(EmployeeForgotPinSheet::DeviceBodySource deviceBody) { deviceBody_ = std::move(deviceBody); }
  // The session this dialog signed in with, once it has (read by its opener).
  const std::optional<LoginModel>& result() const { return result_; }

  Q_INVOKABLE void start();
  Q_INVOKABLE void send();
  Q_INVOKABLE void verify();
  Q_INVOKABLE void dismiss();
  // What the phone and code fields accept: the allowed characters of `text`.
  Q_INVOKABLE static QString filterPhone(const QString& text);
  Q_INVOKABLE static QString filterCode(const QString& text);

  QString phone() const { return sheet_ ? sheet_->phone : QString(); }
  void setPhone(const QString& v);
  QString code() const { return sheet_ ? sheet_->code : QString(); }
  void setCode(const QString& v);
  bool codeSent() const { return sheet_ && sheet_->codeSent(); }
  bool busy() const { return sheet_ && sheet_->busy(); }
  QString error() const { return sheet_ && sheet_->error() && !errorHidden_ ? sheet_->error()->text() : QString(); }
  QString subtitle() const;
  EmployeeForgotPinSheet* sheet() const { return sheet_.get(); }
  HttpHelper* http() const { return http_; }
  // Taken by the next start().
  void setHttp(HttpHelper* http);
  CacheHelper* prefs() const { return prefs_; }
  // Taken by the next start().
  void setPrefs(CacheHelper* prefs);

 signals:
  void changed();
  // Signed in: the dialog closes with the session.
  void succeeded();
  void httpChanged();
  void prefsChanged();

 private:
  QPointer<HttpHelper> http_;
  QPointer<CacheHelper> prefs_;
  std::unique_ptr<EmployeeForgotPinSheet> sheet_;
  EmployeeForgotPinSheet::DeviceBodySource deviceBody_;
  std::optional<LoginModel> result_;
  // Typing hides the shown error until the sheet reports again.
  bool errorHidden_ = false;
};

}  // namespace vel
