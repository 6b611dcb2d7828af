#pragma once
// The machine's audio as the till's sounds reach it: players that each hold
// one in-memory WAV and restart it, over an output that may have no device
// at all (a till without speakers, a CI machine). The running till's is Qt
// Multimedia's (QtSoundOutput); a test hands one that records what would
// have been heard.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <memory>

namespace vel {

// A sound as it is handed to a player: its name (what a recording tells,
// "tap_click" or "pin-7") and its WAV bytes.
struct SoundClip {
  QString name;
  QByteArray wav;
};

// What a player is for. The effects follow a device's silent mode where it
// has one; the alarm plays through it; the keys are the PIN pad's.
enum class SoundUse { effects, alarm, keys };

class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Takes `clip` as its source, kept after it played. False when the bytes
  // are no WAV the player can play; the player then plays nothing.
  virtual bool setSource(const SoundClip& clip) = 0;
  // 0 to 1.
  virtual void setVolume(double volume) = 0;
  // Cuts what plays on it and plays the source from its start, without
  // waiting for the sound. Never fails: an audio error is swallowed.
  virtual void restart() = 0;
  virtual void stop() = 0;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;
  // Whether the machine has an audio output now. Without one the till's
  // sounds are skipped before they reach a player.
  virtual bool hasDevice() = 0;
  virtual std::unique_ptr<SoundPlayer> makePlayer(SoundUse use) = 0;
  // The platform's own key click.
  virtual void systemClick() = 0;
};

}  // namespace vel
