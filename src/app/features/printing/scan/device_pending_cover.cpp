/*
 * Gives the main screen its waiting cover: whether to show it, its texts and a retry. Visibility
 * is read straight from the store capabilities, whose change signal is passed on, so no copy can
 * go stale. A retry only sends a heartbeat and does not touch the visibility.
 */
#include "features/printing/scan/device_pending_cover.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/session/store_capabilities.h"
#include "features/printing/scan/device_heartbeat.h"

namespace vel {

DevicePendingCover::DevicePendingCover(StoreCapabilities& caps, DeviceHeartbeat& heartbeat, QObject* parent)
    : QObject(parent), caps_(caps), heartbeat_(&heartbeat)
{
  connect(&caps, &StoreCapabilities::devicePendingChanged, this, &DevicePendingCover::shownChanged);
  // The texts are chosen at each read, so a language change only has to make QML read them again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &DevicePendingCover::textsChanged);
}

namespace {

QString pendingText(const char* english, const char* arabic)
{
  return !isArabicUi() ? QString::fromUtf8(english) : QString::fromUtf8(arabic);
}

}  // namespace

QString DevicePendingCover::title() const
{
  return pendingText("This device is waiting for manager approval", "الجهاز ده مستني موافقة المدير");
}

QString DevicePendingCover::explanation() const
{
  return pendingText("The manager approves it from the store dashboard, or with a manager PIN in «Devices» on "
                     "another POS. You carry on as soon as it is approved.",
                     "المدير يوافق من لوحة المحل، أو برمز المدير من «الأجهزة» على كاشير تاني. أول ما يوافق هتكمّل "
                     "على طول.");
}

QString DevicePendingCover::retryLabel() const { return pendingText("Try again", "جرّب تاني"); }

bool DevicePendingCover::shown() const { return caps_.devicePending(); }

void DevicePendingCover::retry()
{
  if (busy_ || !heartbeat_) return;
  busy_ = true;
  emit busyChanged();
  QPointer<DevicePendingCover> self(this);
  // The pointers are parameters, not captures: the lambda object dies at the end of this
  // statement, while parameters are kept in the coroutine's frame until it finishes.
  [](QPointer<DevicePendingCover> self, QPointer<DeviceHeartbeat> beat) -> QCoro::Task<void> {
    // If the heartbeat is already gone, the busy state is simply cleared.
    if (beat) co_await beat->beat();
    if (!self) co_return;
    self->busy_ = false;
    emit self->busyChanged();
  }(self, heartbeat_);
}

}  // namespace vel
