/*
 * Turns the choices made on the pay pages into values of a cart draft. The functions keep no state
 * and write only to the draft or pager text they are given. `applyDefaultOrderOptions` and
 * `chooseKitchenStatus` both set the status and the hold flag, so the later call wins, and
 * `shownKitchenChoice` reads those two back.
 */
#include "features/checkout/domain/pay_fields.h"

namespace vel {

QString payMethodCode(int page)
{
  switch (page) {
    case 0: return QStringLiteral("credit");
    case 1: return QStringLiteral("cash");
    case 2: return QStringLiteral("points");
    case 3: return QStringLiteral("qr");
    case 4: return QStringLiteral("instapay");
    default: return QString();
  }
}

namespace pay_fields {

void syncPaymentFields(PayDraftFields& draft, const QString& paymentNote, const QString& method,
                       const QString& instapayReference, bool englishUi)
{
  const QString note = paymentNote.trimmed();
  draft.paymentNotes = note.isEmpty() ? std::nullopt : std::optional<QString>(note);
  if (!note.isEmpty() && draft.notes.value_or(QString()).trimmed().isEmpty()) draft.notes = note;
  const QString reference = instapayReference.trimmed();
  if (method == u"instapay" && !reference.isEmpty()) {
    const QString label =
        (englishUi ? QStringLiteral("InstaPay ref: ") : QStringLiteral("مرجع إنستاباي: ")) + reference;
    // With note "A" and reference "77" this gives "A · InstaPay ref: 77". `notes` was filled
    // above, so it gets at most the bare note, without the label.
    draft.paymentNotes = note.isEmpty() ? label : note + QStringLiteral(" · ") + label;
  }
  draft.method = method;
}

bool applyDefaultOrderOptions(PayDraftFields& draft, QString& pagerText, bool branchRunsKds)
{
  if (pagerText.trimmed().isEmpty()) pagerText = QStringLiteral("1");
  const bool delivery = draft.orderType == u"delivery";
  draft.status = !delivery && !branchRunsKds ? QStringLiteral("completed") : QStringLiteral("pending");
  draft.paymentStatus = QStringLiteral("paid");
  draft.holdForApproval = false;
  if (delivery) draft.isCod = false;
  return delivery;
}

void chooseKitchenStatus(PayDraftFields& draft, bool complete, bool hold)
{
  draft.holdForApproval = hold;
  const bool delivery = draft.orderType == u"delivery";
  // Hold beats complete: with both true the status is "pending".
  draft.status = !delivery && complete && !hold ? QStringLiteral("completed") : QStringLiteral("pending");
}

KitchenChoice shownKitchenChoice(const PayDraftFields& draft)
{
  // Tested first, because a held draft's status is "pending" and would otherwise show as
  // sendToKitchen.
  if (draft.holdForApproval) return KitchenChoice::hold;
  if (draft.status == u"completed") return KitchenChoice::completed;
  return KitchenChoice::sendToKitchen;
}

QString instapayMethodText(bool englishUi) { return englishUi ? QStringLiteral("InstaPay") : QStringLiteral("إنستاباي"); }

}  // namespace pay_fields

}  // namespace vel
