/*
 * Checks the drop-off dialog's texts, converts them for the cart, and builds the delivery card's
 * texts from the draft. The constructor fills the fields from the cart's draft; save() runs them
 * through check() and writes to the cart only when no errorKey comes back. check() is static and
 * works on its arguments alone, so it can be run without a form. Errors are held as translation
 * keys and translated when read.
 */
#include "features/cart/presentation/delivery_address_form.h"

#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <cmath>

#include "core/currency/minor_units.h"
#include "core/i18n/app_i18n.h"

namespace vel {
namespace {

// These sentences are themselves the translation keys. The first also stands in for the address on
// an incomplete card.
const QString kDeliveryRequired = QStringLiteral("Delivery address and coordinates are required");
const QString kDeliveryRange = QStringLiteral("Latitude must be -90..90 and longitude -180..180");

// Only a finite number counts: "nan" or "inf" is no coordinate.
std::optional<double> deliveryNumber(const QString& trimmed) {
  bool ok = false;
  // The C locale keeps the dot as the decimal separator whatever language the till runs in.
  const double v = QLocale::c().toDouble(trimmed, &ok);
  if (!ok || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Gives the number of minor units in one major unit: 2 yields 100, and 0 yields 1.
Decimal deliveryPow10(int e) {
  Decimal d(1);
  for (int i = 0; i < e; ++i) d *= Decimal(10);
  return d;
}

std::optional<QString> deliveryTrimmedOrNone(const std::optional<QString>& v) {
  if (!v || v->trimmed().isEmpty()) return std::nullopt;
  return v->trimmed();
}

}  // namespace

bool DeliveryAddressForm::phoneAccepted(const QString& trimmedPhone) {
  // "+1" and "050-123 4567" pass; a lone "+" or a number with brackets does not.
  static const QRegularExpression pattern(QStringLiteral("^\\+?[0-9][0-9 \\-]{0,31}$"));
  return pattern.match(trimmedPhone).hasMatch();
}

QString DeliveryAddressForm::coordinateText(double value) {
  // Writes with a dot in any language, so deliveryNumber() can read the text back.
  return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

DeliveryFormCheck DeliveryAddressForm::check(const DeliveryFormFields& f, const QString& currencyCode) {
  DeliveryFormCheck out;
  const QString address = f.address.trimmed();
  const auto lat = deliveryNumber(f.latitude.trimmed());
  const auto lng = deliveryNumber(f.longitude.trimmed());
  // Tests whether a number was read, not its value, so 0 is a valid coordinate. Text that is no
  // number gets the same refusal as a missing one.
  if (address.isEmpty() || !lat || !lng) {
    out.errorKey = kDeliveryRequired;
    return out;
  }
  // The limits themselves are allowed: latitude 90 passes and 90.1 is refused.
  if (*lat < -90 || *lat > 90 || *lng < -180 || *lng > 180) {
    out.errorKey = kDeliveryRange;
    return out;
  }
  const QString phone = f.phone.trimmed();
  // The phone is optional. Left empty it skips the pattern and is handed on as an empty text, not
  // as an absent one.
  if (!phone.isEmpty() && !phoneAccepted(phone)) {
    out.errorKey = QStringLiteral("delivery.invalidPhone");
    return out;
  }
  const QString fee = f.fee.trimmed();
  qint64 minor = 0;
  if (!fee.isEmpty()) {
    const auto parsed = MinorUnits::tryParse(fee, currencyCode);
    if (!parsed) {
      out.errorKey = QStringLiteral("delivery.invalidFee");
      return out;
    }
    minor = *parsed;
  }
  out.address = address;
  out.lat = *lat;
  out.lng = *lng;
  out.contactName = f.contactName;
  out.notes = f.notes;
  out.phone = phone;
  out.cod = f.cod;
  // With a two-decimal currency, a fee of "15.50" is 1550 minor units, and feeAmount is 1550 / 100
  // = 15.5. A zero or empty fee leaves feeText unset but still gives a feeAmount of 0.
  if (minor >= 1) out.feeText = MinorUnits::toInputText(minor, currencyCode);
  out.feeAmount = Decimal(minor) / deliveryPow10(MinorUnits::exponentFor(currencyCode));
  return out;
}

DeliveryAddressForm::DeliveryAddressForm(CartDeliveryEditor& cart, QString currencyCode, QObject* parent)
    : QObject(parent), cart_(cart), currencyCode_(std::move(currencyCode)) {
  const DeliveryDraft d = cart_.deliveryDraft();
  address_ = d.address.value_or(QString());
  // An absent coordinate becomes an empty field, not "0", which check() would accept as a real
  // position.
  latitude_ = d.lat ? coordinateText(*d.lat) : QString();
  longitude_ = d.lng ? coordinateText(*d.lng) : QString();
  phone_ = d.phone.value_or(QString());
  contactName_ = d.contactName.value_or(QString());
  notes_ = d.notes.value_or(QString());
  fee_ = d.fee.value_or(QString());
  // Cash on delivery is the default when the draft does not say, as in isCodDeliveryDraft().
  cod_ = d.isCod.value_or(true);
}

DeliveryFormFields DeliveryAddressForm::fields() const {
  return {address_, latitude_, longitude_, phone_, contactName_, notes_, fee_, cod_};
}

// Sends one signal for the whole set. An error already shown stays until the next save().
void DeliveryAddressForm::setFields(const DeliveryFormFields& f) {
  address_ = f.address;
  latitude_ = f.latitude;
  longitude_ = f.longitude;
  phone_ = f.phone;
  contactName_ = f.contactName;
  notes_ = f.notes;
  fee_ = f.fee;
  cod_ = f.cod;
  emit fieldsChanged();
}

QString DeliveryAddressForm::errorText() const { return errorKey_.isEmpty() ? QString() : translate(errorKey_); }

bool DeliveryAddressForm::save() {
  const DeliveryFormCheck c = check(fields(), currencyCode_);
  const QString key = c.errorKey.value_or(QString());
  // A pass makes the key empty, so an earlier error is cleared here too; the signal is sent only
  // when the key differs.
  if (key != errorKey_) {
    errorKey_ = key;
    emit errorChanged();
  }
  if (c.errorKey) return false;
  cart_.setDeliveryDropoff(c.address, c.lat, c.lng);
  cart_.setDeliveryDetails(c.contactName, c.feeText, c.cod, c.notes, c.phone, c.feeAmount);
  emit closeRequested();
  return true;
}

bool isCodDeliveryDraft(const DeliveryDraft& d) {
  return d.orderType == QStringLiteral("delivery") && d.isCod.value_or(true);
}

DeliveryCardView deliveryCardView(const DeliveryDraft& d) {
  DeliveryCardView v;
  const QString address = d.address.value_or(QString()).trimmed();
  // Absence is what counts, so a coordinate of 0 still makes the card complete.
  v.complete = !address.isEmpty() && d.lat && d.lng;
  v.title = translate(QStringLiteral("delivery.details"));
  v.addressLine = v.complete ? address : translate(kDeliveryRequired);
  QStringList contact;
  // Blank parts are dropped before joining, so a lone name or phone appears without a separator.
  for (const auto& part : {deliveryTrimmedOrNone(d.contactName), deliveryTrimmedOrNone(d.phone)})
    if (part) contact.append(*part);
  v.contactLine = contact.join(QStringLiteral(" · "));
  v.codDelivery = isCodDeliveryDraft(d);
  v.paymentLine = translate(v.codDelivery ? QStringLiteral("delivery.cod") : QStringLiteral("delivery.prepaid"));
  // The draft's fee is shown as stored, only trimmed; a blank one leaves feeLine empty.
  if (const auto fee = deliveryTrimmedOrNone(d.fee))
    v.feeLine = translate(QStringLiteral("delivery.fee")) + QStringLiteral(": ") + *fee;
  return v;
}

}  // namespace vel
