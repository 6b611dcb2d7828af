#pragma once
// The PIN pad's key sounds, made without a sound file: a digit's two-tone
// beep (one pair, 852 + 1336 Hz, for every digit) and a tick for the other
// keys, each a WAV in memory in a player of its own that a key press only
// restarts, so that fast typing neither lags nor cuts another key off. The
// sound service prepares them once its own players are up; the PIN pad's
// key feedback plays them at a fixed volume, outside the sound switches.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

#include "features/sounds/sound_output.h"

namespace vel {

class PinTones {
 public:
  static constexpr double kVolume = 0.45;
  static constexpr double kDigitLow = 852;
  static constexpr double kDigitHigh = 1336;
  enum class Load { notLoaded, loaded, failed };

  // `audio` outlives it.
  explicit PinTones(SoundOutput& audio) : audio_(audio) {}

  // Prepares the eleven players once; later calls do nothing.
  void warmUp();
  Load load() const { return load_; }
  // The key's sound: a digit's tone, any other key ("del", "tick") the
  // tick. Before the players are prepared it prepares them and is silent
  // for this press; when they could not be prepared, the system click.
  void play(const QString& key);

  // The WAV bytes of a digit's tone and of the tick.
  static QByteArray digitWav();
  static QByteArray tickWav();

 private:
  SoundOutput& audio_;
  Load load_ = Load::notLoaded;
  QHash<QString, std::shared_ptr<SoundPlayer>> players_;
};

}  // namespace vel
