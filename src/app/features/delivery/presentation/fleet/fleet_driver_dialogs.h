#pragma once
// The fleet's three dialogs, worded for QML: a driver added or edited (its
// fields checked on save, a draft handed to the opener's action, busy until
// it answers, its failure shown under the fields), a password reset that
// asks for an optional new password, and the temporary password the back
// end made up, shown once with a way to copy it. None of them sends
// anything itself. The copied password does not stay on a shared till's
// clipboard: 60 s after it was copied it is cleared, unless something else
// was copied since.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/errors/failures.h"
#include "core/platform/clipboard.h"
#include "core/state/list_model.h"
#include "features/delivery/domain/entities/fleet_records.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// Each check gives none for an acceptable text, else the key of its message.
struct FleetDriverValidators {
  static std::optional<QString> name(const QString& text);
  static std::optional<QString> phone(const QString& text);
  static std::optional<QString> email(const QString& text);
  // Not trimmed: blanks are part of a password.
  static std::optional<QString> password(const QString& text, bool optional = false);
  // Empty, or a whole number from 1 to 20.
  static std::optional<QString> positiveInt(const QString& text);
};

// Puts a secret on the clipboard and takes it off again after a while,
// when the clipboard still holds it.
class SecretClipboard : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kClearAfterMs = 60000;
  explicit SecretClipboard(ClipboardPort& port, QObject* parent = nullptr) : QObject(parent), port_(port) {}
  void copy(const QString& secret);

 private:
  ClipboardPort& port_;
};

struct FleetVehicleRow {
  QString value;
  QString label;
  bool operator==(const FleetVehicleRow&) const = default;
};

class FleetDriverDialog : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FleetDriverDialogModel)
  QML_UNCREATABLE("the fleet page opens it")
  Q_PROPERTY(bool isEdit READ isEdit CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString currencyLabel READ currencyLabel CONSTANT)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY changed)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString vehicle READ vehicle WRITE setVehicle NOTIFY changed)
  Q_PROPERTY(int vehicleIndex READ vehicleIndex NOTIFY changed)
  Q_PROPERTY(vel::RowListModel* vehicles READ vehicles CONSTANT)
  Q_PROPERTY(QString plate READ plate WRITE setPlate NOTIFY changed)
  Q_PROPERTY(QString cashCap READ cashCap WRITE setCashCap NOTIFY changed)
  Q_PROPERTY(QString maxConcurrent READ maxConcurrent WRITE setMaxConcurrent NOTIFY changed)
  Q_PROPERTY(QString nameError READ nameError NOTIFY changed)
  Q_PROPERTY(QString phoneError READ phoneError NOTIFY changed)
  Q_PROPERTY(QString emailError READ emailError NOTIFY changed)
  Q_PROPERTY(QString passwordError READ passwordError NOTIFY changed)
  Q_PROPERTY(QString cashCapError READ cashCapError NOTIFY changed)
  Q_PROPERTY(QString maxConcurrentError READ maxConcurrentError NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)

 public:
  // Given the draft, none once saved, else why not.
  using Submit = std::function<QCoro::Task<FailurePtr>(FleetDriverDraft)>;
  enum class Outcome { saved, cancelled, closed };

  FleetDriverDialog(std::optional<FleetDriver> existing, QString currency, Submit submit, QObject* parent = nullptr);

  bool isEdit() const { return existing_.has_value(); }
  QString title() const;
  QString currencyLabel() const;
  QString name() const { return name_; }
  void setName(const QString& v) { set(name_, v); }
  QString phone() const { return phone_; }
  void setPhone(const QString& v) { set(phone_, v); }
  QString email() const { return email_; }
  void setEmail(const QString& v) { set(email_, v); }
  QString password() const { return password_; }
  void setPassword(const QString& v) { set(password_, v); }
  QString vehicle() const { return vehicle_; }
  void setVehicle(const QString& v);
  int vehicleIndex() const;
  RowListModel* vehicles() { return &vehicles_; }
  const ListModel<FleetVehicleRow>& vehicleRows() const { return vehicles_; }
  QString plate() const { return plate_; }
  void setPlate(const QString& v) { set(plate_, v); }
  QString cashCap() const { return cashCap_; }
  void setCashCap(const QString& v) { set(cashCap_, v); }
  QString maxConcurrent() const { return maxConcurrent_; }
  void setMaxConcurrent(const QString& v) { set(maxConcurrent_, v); }
  QString nameError() const { return worded(nameError_); }
  QString phoneError() const { return worded(phoneError_); }
  QString emailError() const { return worded(emailError_); }
  QString passwordError() const { return worded(passwordError_); }
  QString cashCapError() const { return worded(cashCapError_); }
  QString maxConcurrentError() const { return worded(maxConcurrentError_); }
  QString error() const { return error_.value_or(QString()); }
  bool busy() const { return busy_; }
  std::optional<Outcome> outcome() const { return outcome_; }

  // The draft of the fields as they stand, none while one of them fails.
  std::optional<FleetDriverDraft> checkedDraft();
  Q_INVOKABLE void save();
  Q_INVOKABLE void cancel();
  // The close button: the dialog goes, a save under way or not.
  Q_INVOKABLE void close();

 signals:
  void changed();
  void finished();

 private:
  static QCoro::Task<void> runSave(QPointer<FleetDriverDialog> self, Submit submit, FleetDriverDraft draft);
  void set(QString& field, const QString& value);
  static QString worded(const std::optional<QString>& key);
  void finish(Outcome outcome);

  std::optional<FleetDriver> existing_;
  QString currency_;
  Submit submit_;
  QString name_, phone_, email_, password_, vehicle_, plate_, cashCap_, maxConcurrent_;
  std::optional<QString> nameError_, phoneError_, emailError_, passwordError_, cashCapError_, maxConcurrentError_;
  std::optional<QString> error_;
  ListModel<FleetVehicleRow> vehicles_;
  bool busy_ = false;
  std::optional<Outcome> outcome_;
};

class FleetResetPasswordDialog : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FleetResetPasswordModel)
  QML_UNCREATABLE("the fleet page opens it")
  Q_PROPERTY(QString driverName READ driverName CONSTANT)
  Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(bool isDone READ isDone NOTIFY finished)

 public:
  explicit FleetResetPasswordDialog(QString driverName, QObject* parent = nullptr)
      : QObject(parent), driverName_(std::move(driverName)) {}
  QString driverName() const { return driverName_; }
  QString password() const { return password_; }
  void setPassword(const QString& text);
  QString error() const;
  // The password typed (possibly empty) when confirmed; none otherwise.
  const std::optional<QString>& result() const { return result_; }
  bool isDone() const { return done_; }

  Q_INVOKABLE void confirm();
  Q_INVOKABLE void cancel();

 signals:
  void changed();
  void finished();

 private:
  QString driverName_;
  QString password_;
  std::optional<QString> error_;
  std::optional<QString> result_;
  bool done_ = false;
};

class FleetTemporaryPasswordDialog : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(FleetTemporaryPasswordModel)
  QML_UNCREATABLE("the fleet page opens it")
  Q_PROPERTY(QString password READ password CONSTANT)
  Q_PROPERTY(bool isDone READ isDone NOTIFY finished)

 public:
  FleetTemporaryPasswordDialog(QString password, SecretClipboard& clipboard, QObject* parent = nullptr)
      : QObject(parent), password_(std::move(password)), clipboard_(&clipboard) {}
  QString password() const { return password_; }
  bool isDone() const { return done_; }

  // Copies it; the dialog stays, and its opener says it was copied.
  Q_INVOKABLE void copy();
  Q_INVOKABLE void done();

 signals:
  void copied();
  void finished();

 private:
  QString password_;
  QPointer<SecretClipboard> clipboard_;
  bool done_ = false;
};

}  // namespace vel
