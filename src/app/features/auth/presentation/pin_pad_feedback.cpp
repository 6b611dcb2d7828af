#include "features/auth/presentation/pin_pad_feedback.h"

#include "core/helpers/cache_helper.h"

namespace vel {

PinPadFeedback::Effects& PinPadFeedback::effects()
{
  static Effects e;
  return e;
}

bool PinPadFeedback::enabled() { return CacheHelper::getDataBool(kPrefKey).value_or(true); }

void PinPadFeedback::setEnabled(bool on) { CacheHelper::putBool(kPrefKey, on); }

void PinPadFeedback::tap(const std::optional<QString>& key)
{
  if (!enabled()) return;
  const Effects& e = effects();
  if (!key) {
    if (e.systemClick) e.systemClick();
    if (e.haptic) e.haptic(Haptic::selection);
    return;
  }
  if (e.haptic) e.haptic(Haptic::light);
  if (e.playTone && !(e.quickMuted && e.quickMuted())) e.playTone(*key);
}

void PinPadFeedback::error()
{
  if (enabled() && effects().haptic) effects().haptic(Haptic::heavy);
}

}  // namespace vel
