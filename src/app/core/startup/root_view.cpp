/*
 * Presents the start-up to QML as a phase: watch() follows a sequence's status, mount() shows the
 * pages, and retryStartup() passes a retry to the sequence. The failure texts are read from the
 * watched sequence on demand and are empty without one.
 */
#include "core/startup/root_view.h"

#include <QtQuick/QQuickWindow>


#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/startup/startup_sequence.h"
#include "core/ui/app_window.h"

namespace vel {

AppRoot::AppRoot() = default;

QString AppRoot::failedStep() const { return sequence_ ? sequence_->failedStep() : QString(); }
QString AppRoot::failureReason() const { return sequence_ ? sequence_->failureReason() : QString(); }

void AppRoot::setPhase(Phase p) {
  if (phase_ == p) return;
  phase_ = p;
  emit phaseChanged();
}

void AppRoot::watch(StartupSequence* sequence) {
  if (sequence_) disconnect(sequence_, nullptr, this, nullptr);
  sequence_ = sequence;
  if (!sequence) return;
  connect(sequence, &StartupSequence::statusChanged, this, [this] {
    if (!sequence_) return;
    if (sequence_->status() == StartupSequence::Status::Failed) setPhase(Phase::Failed);
    else if (sequence_->status() == StartupSequence::Status::Running && phase_ == Phase::Failed) setPhase(Phase::Booting);
    // Emitted even when the phase stays the same, because the failure texts share this signal and
    // may have changed. A real phase change therefore signals twice.
    emit phaseChanged();
  });
}

void AppRoot::mount() { setPhase(Phase::Mounted); }

void AppRoot::retryStartup() {
  if (sequence_) sequence_->retry();
}

QQuickWindow* AppRoot::window() const { return appWindow(); }
void AppRoot::setWindow(QQuickWindow* window) { setAppWindow(window); }

void AppRoot::rootViewCreated() {
  if (rootViewCreated_) return;
  // Set before the callback runs, so a nested call cannot start the work again.
  rootViewCreated_ = true;
  if (onCreated_) onCreated_();
}

void AppRoot::refreshArabicFlag() { setCurrencyLabelArabicDefault(isArabicUi()); }

void AppRoot::setAnimationsDisabled(bool disabled) {
  if (disabled == animationsDisabled_) return;
  animationsDisabled_ = disabled;
  emit animationsDisabledChanged();
}

}  // namespace vel
