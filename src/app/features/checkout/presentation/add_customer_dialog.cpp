/*
 * Runs the add-customer form on top of a lookup it shares with the screen: save checks the fields
 * and starts the creation, and the lookup's change signal brings the result back to onLookup.
 * waiting_ tells whether a save of this dialog is still open; without it, changes of the lookup
 * only refresh the bindings. It is cleared by the first final result or by a cancel.
 */
#include "features/checkout/presentation/add_customer_dialog.h"

#include "core/i18n/app_i18n.h"

namespace vel {

AddCustomerDialog::AddCustomerDialog(PayCustomerLookup& lookup, PayCustomerPorts& ports, AddCustomerNotices& notices,
                                     QObject* parent)
    : QObject(parent), lookup_(&lookup), ports_(ports), notices_(notices)
{
  connect(&lookup, &PayCustomerLookup::changed, this, &AddCustomerDialog::onLookup);
}

QString AddCustomerDialog::nameError() const { return errors_.name.isEmpty() ? QString() : translate(errors_.name); }
QString AddCustomerDialog::phoneError() const { return errors_.phone.isEmpty() ? QString() : translate(errors_.phone); }
QString AddCustomerDialog::emailError() const { return errors_.email.isEmpty() ? QString() : translate(errors_.email); }

void AddCustomerDialog::show()
{
  countryCode_ = ports_.countryCode();
  errors_ = {};
  noticeText_.clear();
  waiting_ = false;
  open_ = true;
  emit changed();
}

void AddCustomerDialog::cancel()
{
  if (!open_) return;
  open_ = false;
  // A result that arrives after the cancel is not acted on: a customer created then is not
  // attached.
  waiting_ = false;
  emit changed();
}

void AddCustomerDialog::save(const QString& name, const QString& phone, const QString& email)
{
  if (!open_ || !lookup_ || saving()) return;
  errors_ = AddCustomerRules::check(name, phone, email);
  noticeText_.clear();
  emit changed();
  if (!errors_.ok()) return;
  typedPhone_ = phone.trimmed();
  // Set before create, so a change signalled during that call is already taken as this save's.
  waiting_ = true;
  lookup_->create(countryCode_, AddCustomerRules::emailToSend(email), name.trimmed(), typedPhone_);
}

void AddCustomerDialog::onLookup()
{
  if (!lookup_ || !waiting_) {
    emit changed();
    return;
  }
  switch (lookup_->kind()) {
    case PayCustomerLookup::Kind::created:
      waiting_ = false;
      lookup_->attachSelected();
      open_ = false;
      notices_.notice(PayNotice::success, translate(QStringLiteral("Customer added successfully")));
      break;
    case PayCustomerLookup::Kind::duplicate: {
      // Cleared before the phone lookup below, whose own changes must not be taken as the answer
      // to the save.
      waiting_ = false;
      open_ = false;
      notices_.notice(PayNotice::error, lookup_->message());
      const QString phone = typedPhone_;
      lookup_->lookUpPhoneNow(phone);
      break;
    }
    case PayCustomerLookup::Kind::createFailed:
      waiting_ = false;
      noticeText_ = lookup_->message();
      notices_.notice(PayNotice::error, lookup_->message());
      break;
    // Still creating, or a state that is no answer to the save: keep waiting.
    default:
      break;
  }
  emit changed();
}

}  // namespace vel
