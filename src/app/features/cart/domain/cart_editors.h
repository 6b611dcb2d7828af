#pragma once
// What the cart's sheets and dialogs need of the live cart: attach a
// customer, read and write the delivery drop-off, and the two note fields
// with their saves. The live cart holder implements them; a test gives its
// own.
#include <QtCore/QString>

#include <optional>

#include "core/money/decimal.h"
#include "features/orders/data/models/customer_model.h"

namespace vel {

class CartCustomerEditor {
 public:
  virtual ~CartCustomerEditor() = default;
  // Replaces the cart's customer (and remembers it among the recent ones).
  virtual void attachCustomer(const Customer& customer) = 0;
};

// The cart draft's drop-off as the delivery dialog and card read it.
struct DeliveryDraft {
  std::optional<QString> orderType;
  std::optional<QString> address;
  std::optional<double> lat, lng;
  std::optional<QString> phone, contactName, notes;
  std::optional<QString> fee;  // plain decimal text at the currency's decimals
  std::optional<bool> isCod;   // absent counts as cash on delivery
  bool operator==(const DeliveryDraft&) const = default;
};

class CartDeliveryEditor {
 public:
  virtual ~CartDeliveryEditor() = default;
  virtual DeliveryDraft deliveryDraft() const = 0;
  virtual void setDeliveryDropoff(const QString& address, double lat, double lng) = 0;
  // The fee text is kept only when `feeAmount` is above 0; blank texts are
  // stored as absent.
  virtual void setDeliveryDetails(const std::optional<QString>& contactName, const std::optional<QString>& feeText,
                                  std::optional<bool> isCod, const std::optional<QString>& notes,
                                  const std::optional<QString>& phone, const Decimal& feeAmount) = 0;
};

class CartNotesEditor {
 public:
  virtual ~CartNotesEditor() = default;
  // The cart's order note as it will be sent.
  virtual std::optional<QString> orderNotes() const = 0;
  // The order-note field, kept between dialogs.
  virtual QString orderNoteText() const = 0;
  virtual void setOrderNoteText(const QString& text) = 0;
  // The field's trimmed text becomes the order note (none when empty).
  virtual void addNoteToOrder() = 0;

  virtual int lineCount() const = 0;
  virtual QString lineName(int index) const = 0;
  virtual QString lineNote(int index) const = 0;
  // The line-note field.
  virtual QString itemNoteText() const = 0;
  virtual void setItemNoteText(const QString& text) = 0;
  // The field's trimmed text becomes the line's note; the field is emptied
  // whatever the index.
  virtual void addNote(int index) = 0;
};

}  // namespace vel
