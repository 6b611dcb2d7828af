#pragma once
// What the pay pages write into the cart draft just before it is placed,
// as plain values (the draft itself belongs to the order model), and the
// pure rules that fill them: the payment note step, the default order
// options and the order options dialog's choices, the manual card slip.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

// The card page's slip entry, whose card payment the draft carries.
#include "features/card_terminal/manual_card_entry.h"

namespace vel {

// The pay pages' page indices and the draft's pay method codes.
QString payMethodCode(int page);

struct PayDraftFields {
  QString method;
  std::optional<QString> notes;
  std::optional<QString> paymentNotes;
  std::optional<QString> badger;
  QString status;
  QString paymentStatus;
  QString orderType;
  bool holdForApproval = false;
  std::optional<bool> isCod;
  std::optional<nlohmann::ordered_json> cardPayment;
  bool operator==(const PayDraftFields&) const = default;
};

namespace pay_fields {

// The payment note step: the trimmed note goes into "payment_notes" (and
// into "notes" when those are blank); an InstaPay sale with a typed
// reference gets the reference label after the note and " · ". The
// draft's method becomes `method`. The kitchen note is flushed by the
// caller before.
void syncPaymentFields(PayDraftFields& draft, const QString& paymentNote, const QString& method,
                       const QString& instapayReference, bool englishUi);

// Pager "1" when blank; "completed" unless a delivery or the branch runs
// kitchen screens ("pending" then); paid; not held; a delivery's cash on
// delivery cleared. True for a delivery.
bool applyDefaultOrderOptions(PayDraftFields& draft, QString& pagerText, bool branchRunsKds);

// The dialog's order status choice, written at once.
void chooseKitchenStatus(PayDraftFields& draft, bool complete, bool hold);
enum class KitchenChoice { sendToKitchen, hold, completed };
// Which choice the dialog shows as selected.
KitchenChoice shownKitchenChoice(const PayDraftFields& draft);

// "InstaPay" in an English UI, "إنستاباي" in every other.
QString instapayMethodText(bool englishUi);

}  // namespace pay_fields

}  // namespace vel
