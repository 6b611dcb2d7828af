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
  if (started_) return;
  started_ = true;
  auto& repo = BrandingRepository::instance();
  listening_ = connect(&repo, &BrandingRepository::changed, this, [this] {
    if (BrandingRepository::instance().version() > 0) BrandIconSwitcher::sync();
    emit changed();
  });
  if (!timer_) {
    timer_ = new ClockTimer(this);
    connect(timer_, &ClockTimer::timeout, this, [] { BrandingRepository::instance().refresh(); });
  }
  timer_->setSingleShot(false);
  timer_->start(kRefreshPeriodMs);
  BrandIconSwitcher::attach([]() -> std::optional<QString> {
    auto& r = BrandingRepository::instance();
    return r.version() >= 1 ? std::optional<QString>(r.preset()) : std::nullopt;
  });
  if (repo.version() > 0) BrandIconSwitcher::sync();
}

void PlatformBranding::stop() {
  if (timer_) timer_->stop();
  disconnect(listening_);
  started_ = false;
}

std::optional<QString> PlatformBranding::remoteUrl(BrandSlot slot) {
  return BrandingRepository::instance().current().remoteUrl(QStringLiteral("navy"), slot);
}

void BrandIconSwitcher::attach(std::function<std::optional<QString>()>) {}

}  // namespace vel
