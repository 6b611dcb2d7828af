#pragma once
// Key and error feedback of the PIN pads (PIN screen and employee PIN step)
// and of the sign-in code keypad: a click and haptics on taps, the key's tone
// (one tone for every digit, a tick for the other keys; silent under the
// quick mute), and a heavy pulse on an error; all off when the till's
// "pin_pad_feedback_v1" setting is false.
// The composition root makes one over its store and registers it for QML
// (PinPadFeedback: PinPadFeedback.tap("7"), .tap("del"), .error(); the code
// keypad's gate takes it as its `feedback`); a test makes its own with the
// effects it watches. The platform effects are given at construction, so a
// till without haptics simply gives none.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>

namespace vel {

class CacheHelper;

class PinPadFeedback : public QObject {
  Q_OBJECT

 public:
  static inline const QString kPrefKey = QStringLiteral("pin_pad_feedback_v1");

  enum class Haptic { selection, light, heavy };
  struct Effects {
    std::function<void()> systemClick;
    std::function<void(Haptic)> haptic;
    std::function<void(const QString& key)> playTone;  // PinTones::play
    std::function<bool()> quickMuted;         // the quick mute of the sounds
  };

  // The setting is kept in `prefs`, which outlives it.
  explicit PinPadFeedback(CacheHelper& prefs, Effects effects = {}, QObject* parent = nullptr);

  // True when the setting is absent or unreadable.
  bool enabled() const;
  void setEnabled(bool on);
  // A key tap: a digit key passes its digit ("7"), the others "del"; a tap
  // without a key gives the plain click.
  Q_INVOKABLE void tap(const QString& key) const;
  void tap() const;
  Q_INVOKABLE void error() const;

 private:
  CacheHelper& prefs_;
  Effects effects_;
};

}  // namespace vel
