/*
 * Keeps the code-push patch up to date: start() reads the current patch, checks once and then
 * repeats the check on a timer. checkAndDownload() is the shared path for timed and forced checks,
 * and it updates the restart flag from the client's current and next patch. Exceptions from the
 * client calls are caught, so a failed round leaves the timer running.
 */
#include "core/updates/shorebird_update_service.h"

#include <QCoroTask>
#include <QtCore/QVariant>

#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {

QCoro::Task<std::optional<int>> UnavailableCodePushClient::currentPatch() { co_return std::nullopt; }
QCoro::Task<std::optional<int>> UnavailableCodePushClient::nextPatch() { co_return std::nullopt; }
QCoro::Task<CodePushClient::UpdateStatus> UnavailableCodePushClient::checkForUpdate() {
  co_return UpdateStatus::unavailable;
}
QCoro::Task<void> UnavailableCodePushClient::update() { co_return; }

ShorebirdUpdateService::ShorebirdUpdateService(std::shared_ptr<CodePushClient> client, QObject* parent)
    : QObject(parent), client_(client ? std::move(client) : std::make_shared<UnavailableCodePushClient>()) {}

bool ShorebirdUpdateService::isAvailable() const { return client_->isAvailable(); }
bool ShorebirdUpdateService::hasTimer() const { return timer_ && timer_->isActive(); }

QCoro::Task<void> ShorebirdUpdateService::start() {
  if (started_) co_return;
  // Set before the first await, so a second call during the initial check returns at once.
  started_ = true;
  if (!isAvailable()) co_return;
  co_await readPatchNumber();
  co_await checkAndDownload(false);
  if (timer_) timer_->stop();
  if (!timer_) {
    timer_ = new ClockTimer(this);
    // QCoro tasks start when called, so the returned task needs no await here.
    connect(timer_, &ClockTimer::timeout, this, [this] { checkAndDownload(false); });
  }
  timer_->setSingleShot(false);
  timer_->start(kPeriodMs);
}

QCoro::Task<void> ShorebirdUpdateService::readPatchNumber() {
  try {
    auto current = co_await client_->currentPatch();
    if (current != patchNumber_) {
      patchNumber_ = current;
      emit patchNumberChanged();
    }
  } catch (...) {
    reportCaught(u"reading the current code-push patch");
  }
}

// Forcing skips the minimum spacing but not the test for a check already under way.
QCoro::Task<void> ShorebirdUpdateService::checkAndDownload(bool force) {
  if (!isAvailable() || checking_) co_return;
  const qint64 now = Clock::nowMs();
  if (!force && lastCheckMs_ && now - *lastCheckMs_ < kMinSpacingMs) co_return;
  checking_ = true;
  // Recorded before the request, so a failed check also counts towards the spacing.
  lastCheckMs_ = now;
  try {
    const auto status = co_await client_->checkForUpdate();
    if (status == CodePushClient::UpdateStatus::outdated) {
      co_await client_->update();
      co_await refreshRestartReady();
    } else if (status == CodePushClient::UpdateStatus::restartRequired) {
      co_await refreshRestartReady();
    }
  } catch (...) {
    reportCaught(u"the code-push update");
  }
  // Reached after a caught exception too; otherwise one failure would block all later checks.
  checking_ = false;
}

QCoro::Task<void> ShorebirdUpdateService::refreshRestartReady() {
  try {
    auto current = co_await client_->currentPatch();
    auto next = co_await client_->nextPatch();
    // Current 3 and next 4 means a restart is due, as does next 1 with no current patch; current 3
    // and next 3 does not.
    const bool ready = next.has_value() && (!current || *next != *current);
    if (ready != restartReady_) {
      restartReady_ = ready;
      emit restartReadyChanged();
    }
  } catch (...) {
    reportCaught(u"reading the code-push restart state");
  }
}

// Only asks: it downloads nothing and leaves checking_ and the spacing time alone. A failure reads
// as no patch.
QCoro::Task<bool> ShorebirdUpdateService::isPatchAvailable() {
  if (!isAvailable()) co_return false;
  try {
    co_return (co_await client_->checkForUpdate()) == CodePushClient::UpdateStatus::outdated;
  } catch (...) {
    co_return false;
  }
}

}  // namespace vel
