#pragma once
// The platform brand's periodic refresh (every 300 s) and the listeners of
// the logo views; the application icon switcher, which does nothing here.
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <optional>

#include "core/branding/branding_repository.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ClockTimer;

// The brand's periodic refresh (every 300 s) and the listeners of the logo
// views. The composition root owns the till's one, over its branding
// repository; the start-up starts it. A repository that goes stops its
// refresh.
class PlatformBranding : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kRefreshPeriodMs = 300000;
  explicit PlatformBranding(BrandingRepository& repository, QObject* parent = nullptr)
      : QObject(parent), repository_(&repository) {}

  // Started by the start-up without waiting; later calls do nothing.
  QCoro::Task<void> start();
  void dispose();
  bool isStarted() const { return started_; }
  int version() const { return repository_ ? repository_->version() : 0; }
  QString preset() const { return repository_ ? repository_->preset() : BrandingData().preset; }
  // variants["navy"][slot] of the repository's branding when a non-empty text.
  static std::optional<QString> remoteUrl(const BrandingRepository& repository, BrandSlot slot);

 signals:
  void changed();

 private:
  void startOnce();
  void stop();
  QPointer<BrandingRepository> repository_;
  bool started_ = false;
  ClockTimer* timer_ = nullptr;
  QMetaObject::Connection listening_;
};

// Switching the application icon to the brand: never done on this platform.
class BrandIconSwitcher {
 public:
  static void attach(std::function<std::optional<QString>()> presetToShow);
  static void sync() {}
};

}  // namespace vel
