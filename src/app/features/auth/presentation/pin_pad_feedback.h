#pragma once
// Key and error feedback of the PIN pads (PIN screen and employee PIN step)
// and of the sign-in code keypad: a click and haptics on taps, the key's tone
// (a digit's own tone, a tick for the other keys), and a heavy pulse on an
// error; all off when the till's "pin_pad_feedback_v1" setting is false.
// The platform effects are hooks, so a till without haptics simply leaves
// them empty.
#include <QtCore/QString>
#include <functional>
#include <optional>

namespace vel {

class PinPadFeedback {
 public:
  static inline const QString kPrefKey = QStringLiteral("pin_pad_feedback_v1");

  enum class Haptic { selection, light, heavy };
  struct Effects {
    std::function<void()> systemClick;
    std::function<void(Haptic)> haptic;
    std::function<void(const QString& key)> playTone;  // PinTones.play
    std::function<bool()> quickMuted;         // the quick mute of the sounds
  };
  static Effects& effects();

  // True when the setting is absent or unreadable.
  static bool enabled();
  static void setEnabled(bool on);
  // A key tap: a digit key passes its digit ("7"), the others "del"; a tap
  // without a key gives the plain click.
  static void tap(const std::optional<QString>& key = std::nullopt);
  static void error();
};

}  // namespace vel
