#pragma once
// The till's sounds as a test makes them: its own preferences, a recording
// audio output, the quick mute, the PIN tones and the sound service over
// the shipped sounds, started as the till's start-up starts them (`start()`).
#include <QCoroTask>

#include "features/sounds/pin_tones.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/pos_sound_service.h"
#include "memory_prefs.h"
#include "recording_sound_output.h"

namespace vtest {

struct SoundRig {
  explicit SoundRig(QString assetFolder = QStringLiteral(":/Velmora/assets/sounds"))
      : sounds(vel::PosSoundParts{prefs, audio, mute, tones, std::move(assetFolder)})
  {
  }
  void start() { QCoro::waitFor(sounds.init()); }

  MemoryPrefs prefs;
  RecordingSoundOutput audio;
  vel::PosQuickMute mute{prefs};
  vel::PinTones tones{audio};
  vel::PosSoundService sounds;
};

// A started rig: what a test of a part that rings needs.
struct StartedSounds : SoundRig {
  StartedSounds() { start(); }
};

}  // namespace vtest
