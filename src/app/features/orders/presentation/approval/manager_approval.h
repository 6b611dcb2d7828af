#pragma once
// A manager's approval of a guarded action: what the dialog hands to the
// caller's verifier, the PIN rules, and the prompt through which a flow
// asks for an approval (the root installs the dialog; tests script one).
#include <QtCore/QString>
#include <QCoroTask>

#include <functional>
#include <optional>

#include "core/utils/digits.h"

namespace vel {

enum class VoidReasonCode { wrongItem, customerCancel, equipmentFail, freeKey };

// "wrong_item", "customer_cancel", "equipment_fail", "free_key".
QString voidReasonWire(VoidReasonCode code);
std::optional<VoidReasonCode> voidReasonFromWire(const QString& wire);

// 4 to 6 digits once normalised.
bool isValidApprovalPin(const QString& text);

struct ManagerApprovalResult {
  QString approverId;
  QString pin;  // normalised digits; never logged or stored
  std::optional<VoidReasonCode> reasonCode;
  std::optional<QString> note;  // trimmed, none when empty
  std::optional<bool> restock;  // only when the dialog asked

  // The reason's wire text ("pos_cancel" when none), then ": " and the note.
  QString auditReason() const;
};

struct ManagerApprovalRequest {
  QString title;
  QString message;
  QString permission;
  bool requireReason = false;
  bool showRestock = false;
};

class ManagerApprovalPrompt {
 public:
  // Answers none when the approval is accepted, else the text the dialog
  // shows while it stays open.
  using Verifier = std::function<QCoro::Task<std::optional<QString>>(ManagerApprovalResult)>;
  virtual ~ManagerApprovalPrompt() = default;
  // True only when the dialog closed after an accepted approval.
  virtual QCoro::Task<bool> ask(ManagerApprovalRequest request, Verifier verify) = 0;
};

}  // namespace vel
