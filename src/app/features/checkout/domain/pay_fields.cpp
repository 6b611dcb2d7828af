#include "features/checkout/domain/pay_fields.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include "core/utils/digits.h"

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
  draft.status = !delivery && complete && !hold ? QStringLiteral("completed") : QStringLiteral("pending");
}

KitchenChoice shownKitchenChoice(const PayDraftFields& draft)
{
  if (draft.holdForApproval) return KitchenChoice::hold;
  if (draft.status == u"completed") return KitchenChoice::completed;
  return KitchenChoice::sendToKitchen;
}

QString instapayMethodText(bool englishUi) { return englishUi ? QStringLiteral("InstaPay") : QStringLiteral("إنستاباي"); }

}  // namespace pay_fields

ManualCardSlip ManualCardEntry::folded(const ManualCardSlip& typed)
{
  return {latinDigits(typed.last4).trimmed(), latinDigits(typed.rrn).trimmed(), latinDigits(typed.terminalId).trimmed(),
          latinDigits(typed.authCode).trimmed()};
}

std::optional<QString> ManualCardEntry::validate(const ManualCardSlip& typed, bool detailsRequired, bool arabic)
{
  const ManualCardSlip s = folded(typed);
  if (!detailsRequired && s.last4.isEmpty()) return std::nullopt;
  static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
  if (!fourDigits.match(s.last4).hasMatch())
    return arabic ? QStringLiteral("اكتب آخر 4 أرقام من الكارت (من إيصال الماكينة)")
                  : QStringLiteral("Enter the last 4 digits of the card (from the terminal slip)");
  if (detailsRequired && s.rrn.isEmpty())
    return arabic ? QStringLiteral("اكتب رقم المرجع (RRN) من إيصال الماكينة")
                  : QStringLiteral("Enter the reference (RRN) from the terminal slip");
  return std::nullopt;
}

std::optional<nlohmann::ordered_json> ManualCardEntry::payload(const ManualCardSlip& typed, const QString& capturedAtUtc)
{
  const ManualCardSlip s = folded(typed);
  if (s.last4.isEmpty() && s.rrn.isEmpty() && s.terminalId.isEmpty() && s.authCode.isEmpty()) return std::nullopt;
  if (key_.isEmpty()) key_ = QStringLiteral("manual-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
  nlohmann::ordered_json out;
  out["provider"] = "manual";
  if (!s.last4.isEmpty()) out["last4"] = s.last4.toStdString();
  if (!s.rrn.isEmpty()) out["rrn"] = s.rrn.toStdString();
  if (!s.terminalId.isEmpty()) out["terminal_id"] = s.terminalId.toStdString();
  if (!s.authCode.isEmpty()) out["auth_code"] = s.authCode.toStdString();
  out["captured_at"] = capturedAtUtc.toStdString();
  out["idempotency_key"] = key_.toStdString();
  return out;
}

}  // namespace vel
