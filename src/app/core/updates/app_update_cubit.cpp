/*
 * Runs an update check as a coroutine and publishes each stage as a state: checking, then either
 * the outcome's own state or, for a patch, downloading followed by ready or failed. The service
 * does the work; the cubit only translates its answers and passes links to the opener.
 */
#include "core/updates/app_update_cubit.h"

#include <QCoroTask>

namespace vel {

using SK = AppUpdateState::Kind;

AppUpdateCubit::AppUpdateCubit(QObject* parent) : AppUpdateCubit(std::make_shared<AppUpdateService>(), nullptr, parent) {}

AppUpdateCubit::AppUpdateCubit(std::shared_ptr<AppUpdateService> service, std::shared_ptr<UpdateUrlOpener> opener,
                               QObject* parent)
    : Cubit(AppUpdateState{}, parent),
      service_(std::move(service)),
      opener_(opener ? std::move(opener) : std::make_shared<LaunchUpdateUrlOpener>()) {}

void AppUpdateCubit::check() { run(); }

QCoro::Task<void> AppUpdateCubit::run() {
  // The cubit may be destroyed while the coroutine is suspended, so self is tested after each
  // co_await before any member is touched.
  QPointer<AppUpdateCubit> self(this);
  // The local copy keeps the service alive across the awaits even if the cubit, and its own
  // reference, are gone.
  auto service = service_;
  emitState({SK::AppUpdateChecking, {}, {}});
  const AppUpdateOutcome outcome = co_await service->check();
  if (!self) co_return;
  if (outcome.kind == AppUpdateOutcome::Kind::AppUpdatePatchAvailable) {
    emitState({SK::AppUpdateDownloadingPatch, {}, {}});
    const bool ready = co_await service->downloadPatch();
    if (!self) co_return;
    if (ready) {
      emitState({SK::AppUpdatePatchReady, {}, outcome.messages});
    } else {
      // The outcome's messages announce the patch, so a failed download replaces them with its
      // own.
      emitState({SK::AppUpdatePatchFailed, {}, UpdateMessages::patchNotPossible()});
    }
    co_return;
  }
  emitState(stateForOutcome(outcome));
}

QCoro::Task<std::optional<PackageInfo>> AppUpdateCubit::packageInfo() { return service_->packageInfo(); }

bool AppUpdateCubit::openUpdateUrl(const QString& link) { return opener_->open(link); }

}  // namespace vel
