#pragma once
// Key and error feedback of the PIN pads (PIN screen and employee PIN step):
// a click and haptics on taps, the digit's tone, and a heavy pulse on an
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
    std::function<void(int digit)> playTone;  // PinTones.play
    std::function<bool()> quickMuted;         // the quick mute of the sounds
  };
  static Effects& effects();

  // True when the setting is absent or unreadable.
  static bool enabled();
  static void setEnabled(bool on);
  // A key tap; a digit key passes its digit.
  static void tap(std::optional<int> digit = std::nullopt);
  static void error();
};

}  // namespace vel
