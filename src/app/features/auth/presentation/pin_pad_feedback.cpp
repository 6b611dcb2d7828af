/*
 * Passes taps and errors on to whichever effects were given, reading the setting on each call, so
 * a change by setEnabled counts from the next tap.
 */
#include "features/auth/presentation/pin_pad_feedback.h"

#include "core/helpers/cache_helper.h"

namespace vel {

PinPadFeedback::PinPadFeedback(CacheHelper& prefs, Effects effects, QObject* parent)
    : QObject(parent), prefs_(prefs), effects_(std::move(effects))
{
}

bool PinPadFeedback::enabled() const { return prefs_.getDataBool(kPrefKey).value_or(true); }

void PinPadFeedback::setEnabled(bool on) { prefs_.putBool(kPrefKey, on); }

void PinPadFeedback::tap() const
{
  if (!enabled()) return;
  if (effects_.systemClick) effects_.systemClick();
  if (effects_.haptic) effects_.haptic(Haptic::selection);
}

void PinPadFeedback::tap(const QString& key) const
{
  if (!enabled()) return;
  const Effects& e = effects_;
  if (e.haptic) e.haptic(Haptic::light);
  // Without a quickMuted effect nothing counts as muted; the mute stops the tone but not the
  // haptic above.
  if (e.playTone && !(e.quickMuted && e.quickMuted())) e.playTone(key);
}

void PinPadFeedback::error() const
{
  if (enabled() && effects_.haptic) effects_.haptic(Haptic::heavy);
}

}  // namespace vel
