#pragma once
// The delivery drop-off dialog's fields and save, and what the cart's
// delivery card shows. The dialog tests what was typed in a fixed order and
// shows the first refusal; only a form that passes reaches the cart.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"
#include "features/cart/domain/cart_editors.h"

namespace vel {

// The dialog's texts as typed.
struct DeliveryFormFields {
  QString address, latitude, longitude, phone, contactName, notes, fee;
  bool cod = true;
  bool operator==(const DeliveryFormFields&) const = default;
};

// What a save hands the cart, or the first refusal (a translation key).
struct DeliveryFormCheck {
  std::optional<QString> errorKey;
  QString address;  // trimmed
  double lat = 0, lng = 0;
  std::optional<QString> contactName, notes;  // as typed
  std::optional<QString> phone;               // trimmed
  bool cod = true;
  std::optional<QString> feeText;  // none below one minor unit
  Decimal feeAmount;
};

class DeliveryAddressForm : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString address MEMBER address_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString latitude MEMBER latitude_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString longitude MEMBER longitude_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString phone MEMBER phone_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString contactName MEMBER contactName_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString notes MEMBER notes_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString fee MEMBER fee_ NOTIFY fieldsChanged)
  Q_PROPERTY(bool cod MEMBER cod_ NOTIFY fieldsChanged)
  Q_PROPERTY(QString currencyCode READ currencyCode CONSTANT)
  Q_PROPERTY(QString errorKey READ errorKey NOTIFY errorChanged)
  Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)

 public:
  static constexpr int kAddressMax = 500;
  static constexpr int kPhoneMax = 32;
  static constexpr int kContactNameMax = 191;
  static constexpr int kNotesMax = 500;

  // Fills the fields from the cart's draft.
  DeliveryAddressForm(CartDeliveryEditor& cart, QString currencyCode, QObject* parent = nullptr);

  // The four tests in order, with what a pass hands the cart.
  static DeliveryFormCheck check(const DeliveryFormFields& fields, const QString& currencyCode);
  // An optional "+", a digit, then up to 31 digits, spaces or hyphens.
  static bool phoneAccepted(const QString& trimmedPhone);
  // A coordinate as the shortest decimal text that reads back the same.
  static QString coordinateText(double value);

  DeliveryFormFields fields() const;
  void setFields(const DeliveryFormFields& fields);
  QString currencyCode() const { return currencyCode_; }
  QString errorKey() const { return errorKey_; }
  QString errorText() const;

  // Runs the tests; on a pass writes the drop-off, then the details, to the
  // cart and asks to close. False (with the error set) otherwise.
  Q_INVOKABLE bool save();

 signals:
  void fieldsChanged();
  void errorChanged();
  void closeRequested();

 private:
  CartDeliveryEditor& cart_;
  QString currencyCode_;
  QString address_, latitude_, longitude_, phone_, contactName_, notes_, fee_;
  bool cod_ = true;
  QString errorKey_;
};

// The cart's delivery card, from the draft.
struct DeliveryCardView {
  bool complete = false;  // an address and both coordinates (ranges not tested)
  QString title;
  QString addressLine;  // the address, or the translated "required" sentence
  QString contactLine;  // contact name and phone, those set, joined by " · "
  bool codDelivery = false;
  QString paymentLine;  // delivery.cod or delivery.prepaid
  QString feeLine;      // empty when no fee
  bool operator==(const DeliveryCardView&) const = default;
};

DeliveryCardView deliveryCardView(const DeliveryDraft& draft);
// A delivery order whose payment is cash on delivery (absent counts as yes).
bool isCodDeliveryDraft(const DeliveryDraft& draft);

}  // namespace vel
