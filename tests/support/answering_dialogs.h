#pragma once
// A stand-in for the till's dialogs: it answers every yes/no question itself
// and keeps what it was asked.
#include <QCoroTask>
#include <QList>

#include "core/widgets/dialogs/vo_dialog.h"

namespace vtest {

class AnsweringDialogs final : public vel::VoDialogPresenter {
 public:
  QCoro::Task<bool> confirm(vel::ConfirmRequest request) override
  {
    asked.append(request);
    co_return answer;
  }
  // A reason question: `reason` as the answer (none backs out).
  QCoro::Task<std::optional<vel::VoReasonResult>> askReason(vel::ReasonRequest request) override
  {
    askedReasons.append(request);
    co_return reason;
  }
  bool answer = false;
  QList<vel::ConfirmRequest> asked;
  std::optional<vel::VoReasonResult> reason;
  QList<vel::ReasonRequest> askedReasons;
};

}  // namespace vtest
