/*
 * Drives the repository's refresh from a repeating timer and passes its changed() signal on to the
 * logo views. startOnce() connects, starts the timer and hands the icon switcher a preset reader;
 * stop() undoes the first two, so a later start works again.
 */
#include "core/branding/platform_branding.h"

#include <QCoroTask>

#include "core/time/clock.h"

namespace vel {

QCoro::Task<void> PlatformBranding::start() {
  startOnce();
  co_return;
}

void PlatformBranding::dispose() { stop(); }

void PlatformBranding::startOnce() {
  if (started_ || !repository_) return;
  started_ = true;
  // The connection is kept so that stop() can drop it; otherwise a restart would forward each
  // change twice.
  listening_ = connect(repository_, &BrandingRepository::changed, this, [this] {
    if (version() > 0) BrandIconSwitcher::sync();
    emit changed();
  });
  // The timer and its timeout connection are made once and reused after a stop, so one tick asks
  // for one refresh.
  if (!timer_) {
    timer_ = new ClockTimer(this);
    connect(timer_, &ClockTimer::timeout, this, [this] {
      if (repository_) repository_->refresh();
    });
  }
  timer_->setSingleShot(false);
  timer_->start(kRefreshPeriodMs);
  BrandIconSwitcher::attach([repo = repository_]() -> std::optional<QString> {
    return repo && repo->version() >= 1 ? std::optional<QString>(repo->preset()) : std::nullopt;
  });
  if (version() > 0) BrandIconSwitcher::sync();
}

void PlatformBranding::stop() {
  if (timer_) timer_->stop();
  disconnect(listening_);
  started_ = false;
}

std::optional<QString> PlatformBranding::remoteUrl(const BrandingRepository& repository, BrandSlot slot) {
  return repository.current().remoteUrl(QStringLiteral("navy"), slot);
}

void BrandIconSwitcher::attach(std::function<std::optional<QString>()>) {}

}  // namespace vel
