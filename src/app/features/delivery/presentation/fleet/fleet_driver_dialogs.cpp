/*
 * Checks and collects what is typed in the fleet's driver and password dialogs. The driver dialog
 * validates its fields into a draft, passes it to the opener's submit function and ends only when
 * that succeeds; a failure leaves it open with the message. The reset dialog merely records a
 * password for its opener, and the temporary password dialog copies one through a clipboard helper
 * that clears it later. Validators return translation keys, which are put into words only for
 * display. Each dialog emits finished at most once.
 */
#include "features/delivery/presentation/fleet/fleet_driver_dialogs.h"

#include <QCoroTask>
#include <QtCore/QRegularExpression>

#include "core/currency/app_currency.h"
#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"

namespace vel {

namespace {

const QString kFleetRequired = QStringLiteral("delivery.fleet.required");
const QString kFleetInvalidNumber = QStringLiteral("delivery.fleet.invalidNumber");
const QString kFleetPasswordTooShort = QStringLiteral("delivery.fleet.passwordTooShort");

// Each value is sent as the vehicle type and also completes a "delivery.fleet.vehicle."
// translation key, so a new entry needs its text too.
constexpr const char* kFleetVehicles[] = {"motorcycle", "car", "bicycle", "scooter"};

}  // namespace

// ---- the checks ----

std::optional<QString> FleetDriverValidators::name(const QString& text)
{
  // Length is taken after trimming, and both bounds are allowed: " A " counts as 1 and is refused,
  // "Al" passes.
  const qsizetype n = text.trimmed().size();
  if (n < 2 || n > 100) return kFleetRequired;
  return std::nullopt;
}

std::optional<QString> FleetDriverValidators::phone(const QString& text)
{
  // An optional plus, one digit, then 5 to 30 digits, spaces or hyphens. "123456" just passes,
  // while "+12345" has only four characters after its first digit and fails.
  static const QRegularExpression shape(QStringLiteral("^\\+?[0-9][0-9 \\-]{5,30}$"));
  const QString v = text.trimmed();
  if (v.isEmpty()) return kFleetRequired;
  if (!shape.match(v).hasMatch()) return QStringLiteral("delivery.invalidPhone");
  return std::nullopt;
}

std::optional<QString> FleetDriverValidators::email(const QString& text)
{
  static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
  const QString v = text.trimmed();
  if (v.isEmpty()) return kFleetRequired;
  if (v.size() > 100 || !shape.match(v).hasMatch()) return QStringLiteral("delivery.fleet.invalidEmail");
  return std::nullopt;
}

std::optional<QString> FleetDriverValidators::password(const QString& text, bool optional)
{
  // Unlike the other checks this one does not trim, so spaces count as part of the password.
  if (text.isEmpty()) return optional ? std::nullopt : std::optional<QString>(kFleetRequired);
  if (text.size() < 8 || text.size() > 100) return kFleetPasswordTooShort;
  return std::nullopt;
}

std::optional<QString> FleetDriverValidators::positiveInt(const QString& text)
{
  // At most three digits reach toInt(), so it cannot overflow. "07" is accepted as 7; "0", "21"
  // and "+5" are refused, and a blank field is valid.
  static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
  const QString v = text.trimmed();
  if (v.isEmpty()) return std::nullopt;
  if (!digits.match(v).hasMatch()) return kFleetInvalidNumber;
  const int n = v.toInt();
  if (n < 1 || n > 20) return kFleetInvalidNumber;
  return std::nullopt;
}

// ---- the clipboard ----

void SecretClipboard::copy(const QString& secret)
{
  port_.setText(secret);
  // Kept by this object, which outlives the dialog: the password leaves the
  // clipboard whether the dialog is still open or not.
  Clock::singleShot(kClearAfterMs, this, [this, secret] {
    // Clears only if the clipboard still holds this secret, so anything copied since is left in
    // place.
    if (port_.text() == secret) port_.setText(QString());
  });
}

// ---- the driver dialog ----

FleetDriverDialog::FleetDriverDialog(std::optional<FleetDriver> existing, QString currency, Submit submit,
                                     QObject* parent)
    : QObject(parent),
      existing_(std::move(existing)),
      currency_(std::move(currency)),
      submit_(std::move(submit)),
      vehicles_([](const FleetVehicleRow& r) { return r.value; },
                {{"value", [](const FleetVehicleRow& r) { return QVariant(r.value); }},
                 {"label", [](const FleetVehicleRow& r) { return QVariant(r.label); }}})
{
  // The default for a new driver, and for an existing one whose type is missing or empty.
  vehicle_ = QStringLiteral("motorcycle");
  if (existing_) {
    name_ = existing_->name;
    email_ = existing_->email.value_or(QString());
    phone_ = existing_->phone.value_or(QString());
    plate_ = existing_->vehiclePlate.value_or(QString());
    cashCap_ = MinorUnits::toInputText(existing_->cashCap, currency_);
    if (existing_->maxConcurrentDeliveries) maxConcurrent_ = QString::number(*existing_->maxConcurrentDeliveries);
    if (existing_->vehicleType && !existing_->vehicleType->isEmpty()) vehicle_ = *existing_->vehicleType;
  }
  std::vector<FleetVehicleRow> rows;
  bool known = false;
  for (const char* v : kFleetVehicles) {
    const QString value = QString::fromLatin1(v);
    known = known || value == vehicle_;
    rows.push_back({value, translate(QStringLiteral("delivery.fleet.vehicle.") + value)});
  }
  // A type the back end knows and the till does not stays the driver's:
  // offered as it came and sent back unchanged unless another is chosen.
  if (!known) rows.push_back({vehicle_, vehicle_});
  vehicles_.replace(std::move(rows));
}

QString FleetDriverDialog::title() const
{
  return translate(isEdit() ? QStringLiteral("delivery.fleet.editDriver") : QStringLiteral("delivery.fleet.addDriver"));
}

QString FleetDriverDialog::currencyLabel() const { return vel::currencyLabel(currency_); }

// Writing back the same text emits nothing, which keeps a two-way binding from echoing forever.
void FleetDriverDialog::set(QString& field, const QString& value)
{
  if (field == value) return;
  field = value;
  emit changed();
}

void FleetDriverDialog::setVehicle(const QString& v)
{
  // A value that is not among the offered rows is ignored.
  for (const FleetVehicleRow& r : vehicles_.rows())
    if (r.value == v) return set(vehicle_, v);
}

int FleetDriverDialog::vehicleIndex() const
{
  const auto& rows = vehicles_.rows();
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].value == vehicle_) return int(i);
  return 0;
}

QString FleetDriverDialog::worded(const std::optional<QString>& key) { return key ? translate(*key) : QString(); }

// Runs every check before giving up, so all wrong fields show their errors at once. Returns a
// draft only when none failed.
std::optional<FleetDriverDraft> FleetDriverDialog::checkedDraft()
{
  nameError_ = FleetDriverValidators::name(name_);
  phoneError_ = FleetDriverValidators::phone(phone_);
  emailError_ = FleetDriverValidators::email(email_);
  // An existing driver's password is not edited here, so it is neither checked nor put in the
  // draft.
  passwordError_ = isEdit() ? std::nullopt : FleetDriverValidators::password(password_);
  std::optional<qint64> cap;
  cashCapError_.reset();
  if (!cashCap_.trimmed().isEmpty()) {
    // The text is read in the dialog's currency. A blank field leaves `cap` empty without an
    // error, while unreadable text is an error.
    cap = MinorUnits::tryParse(cashCap_, currency_);
    if (!cap) cashCapError_ = kFleetInvalidNumber;
  }
  maxConcurrentError_ = FleetDriverValidators::positiveInt(maxConcurrent_);
  emit changed();
  if (nameError_ || phoneError_ || emailError_ || passwordError_ || cashCapError_ || maxConcurrentError_)
    return std::nullopt;
  FleetDriverDraft draft;
  draft.name = name_;
  draft.email = email_;
  draft.phone = phone_;
  if (!isEdit()) draft.password = password_;
  draft.vehicleType = vehicle_;
  draft.vehiclePlate = plate_;
  draft.cashCap = cap;
  if (const QString max = maxConcurrent_.trimmed(); !max.isEmpty()) draft.maxConcurrentDeliveries = max.toLongLong();
  return draft;
}

void FleetDriverDialog::save()
{
  // Stops a second press from submitting the same draft twice, and any save after the dialog has
  // ended.
  if (busy_ || outcome_) return;
  std::optional<FleetDriverDraft> draft = checkedDraft();
  if (!draft) return;
  busy_ = true;
  error_.reset();
  emit changed();
  // The coroutine gets its own copy of the submit function, so the call can outlive the dialog.
  runSave(QPointer<FleetDriverDialog>(this), submit_, std::move(*draft));
}

QCoro::Task<void> FleetDriverDialog::runSave(QPointer<FleetDriverDialog> self, Submit submit, FleetDriverDraft draft)
{
  if (!submit) co_return;
  QCoro::Task<FailurePtr> call = submit(std::move(draft));
  const FailurePtr failure = co_await std::move(call);
  // Closed meanwhile: the answer is the opener's alone.
  if (!self || self->outcome_) co_return;
  if (!failure) {
    self->finish(Outcome::saved);
    co_return;
  }
  // The fields keep their text, so the user can correct them and save again.
  self->busy_ = false;
  self->error_ = failure->message;
  emit self->changed();
}

void FleetDriverDialog::cancel()
{
  // Cancel is refused while a save runs, but close() is not: it ends the dialog at once and the
  // request goes on without it.
  if (busy_) return;
  finish(Outcome::cancelled);
}

void FleetDriverDialog::close() { finish(Outcome::closed); }

void FleetDriverDialog::finish(Outcome outcome)
{
  if (outcome_) return;
  // Set before the signal, so a listener can read the outcome and a nested call to finish() does
  // nothing.
  outcome_ = outcome;
  emit finished();
}

// ---- the reset dialog ----

void FleetResetPasswordDialog::setPassword(const QString& text)
{
  if (password_ == text) return;
  password_ = text;
  emit changed();
}

QString FleetResetPasswordDialog::error() const { return error_ ? translate(*error_) : QString(); }

void FleetResetPasswordDialog::confirm()
{
  if (done_) return;
  // Passing true makes an empty password acceptable here; one that is typed must still have 8 to
  // 100 characters.
  error_ = FleetDriverValidators::password(password_, true);
  emit changed();
  if (error_) return;
  result_ = password_;
  done_ = true;
  emit finished();
}

void FleetResetPasswordDialog::cancel()
{
  if (done_) return;
  // Unlike confirm(), this leaves `result_` untouched.
  done_ = true;
  emit finished();
}

// ---- the temporary password ----

void FleetTemporaryPasswordDialog::copy()
{
  if (done_ || !clipboard_) return;
  clipboard_->copy(password_);
  emit copied();
}

void FleetTemporaryPasswordDialog::done()
{
  if (done_) return;
  done_ = true;
  emit finished();
}

}  // namespace vel
