/*
 * Runs an approval as one coroutine: ask() builds a dialog, publishes it through current_, starts
 * its load and sleeps until the dialog reports an answer, then withdraws it and returns that
 * answer. current_ is both what the view reads and the guard that turns a second request away.
 * currentChanged is emitted on both sides of the wait, so the view follows the dialog's coming and
 * going.
 */
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "core/helpers/cache_helper.h"

#include <QCoroSignal>

#include <memory>

#include "core/async/async_notifier.h"
#include "core/helpers/caching_data.h"
#include "core/observability/report_caught.h"

namespace vel {
namespace {

std::optional<QString> approvalHostUserId(const CacheHelper& prefs) {
  try {
    const auto login = CachingData::getCachedUserData(prefs);
    if (login && login->user && login->user->id && !login->user->id->isEmpty()) return login->user->id;
  } catch (...) {
    reportCaught(u"reading the signed-in user for an approval");
  }
  return std::nullopt;
}

}  // namespace

QCoro::Task<bool> ManagerApprovalHost::ask(ManagerApprovalRequest request, Verifier verify) {
  if (current_) co_return false;
  auto* dialog = new ManagerApprovalCubit(http_, prefs_, approvers_, std::move(request), std::move(verify),
                                          approvalHostUserId(prefs_), this);
  auto closed = std::make_unique<AsyncNotifier>();
  auto answer = std::make_shared<bool>(false);
  AsyncNotifier* notifier = closed.get();
  connect(dialog, &ManagerApprovalCubit::finished, notifier, [answer, notifier](bool approved) {
    *answer = approved;
    emit notifier->fired();
  });
  current_ = dialog;
  emit currentChanged();
  dialog->reload();
  co_await qCoro(notifier, &AsyncNotifier::fired);
  // Withdrawn and announced before the dialog goes, so the view lets go of it first. deleteLater
  // because the dialog may still be inside its own finished signal when this resumes.
  current_ = nullptr;
  emit currentChanged();
  dialog->deleteLater();
  co_return *answer;
}

void ManagerApprovalHost::storeSettingsChanged() {
  if (current_) current_->storeSettingsChanged();
}

}  // namespace vel
