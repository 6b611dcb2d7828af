/*
 * Turns reason codes into wire texts and back, checks the shape of a PIN and builds the audit text
 * of an approval.
 */
#include "features/orders/presentation/approval/manager_approval.h"

#include <QtCore/QRegularExpression>

namespace vel {

QString voidReasonWire(VoidReasonCode code) {
  switch (code) {
    case VoidReasonCode::wrongItem: return QStringLiteral("wrong_item");
    case VoidReasonCode::customerCancel: return QStringLiteral("customer_cancel");
    case VoidReasonCode::equipmentFail: return QStringLiteral("equipment_fail");
    case VoidReasonCode::freeKey: return QStringLiteral("free_key");
  }
  // Reached only by a value outside the enum; voidReasonFromWire() does not turn this text back
  // into a code.
  return QStringLiteral("pos_cancel");
}

std::optional<VoidReasonCode> voidReasonFromWire(const QString& wire) {
  for (auto c : {VoidReasonCode::wrongItem, VoidReasonCode::customerCancel, VoidReasonCode::equipmentFail,
                 VoidReasonCode::freeKey})
    if (voidReasonWire(c) == wire) return c;
  return std::nullopt;
}

bool isValidApprovalPin(const QString& text) {
  // \d matches only ASCII digits here, so the text has to be normalised before the match.
  static const QRegularExpression kApprovalPinShape(QStringLiteral("^\\d{4,6}$"));
  return kApprovalPinShape.match(normalizePinDigits(text)).hasMatch();
}

QString ManagerApprovalResult::auditReason() const {
  const QString reason = reasonCode ? voidReasonWire(*reasonCode) : QStringLiteral("pos_cancel");
  // A wrongItem reason with the note " cold " gives "wrong_item: cold"; a blank note adds nothing.
  const QString n = note.value_or(QString()).trimmed();
  return n.isEmpty() ? reason : reason + QStringLiteral(": ") + n;
}

}  // namespace vel
