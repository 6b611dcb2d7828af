#pragma once
// The till's sounds as a benchmark makes them: over an audio output whose
// players only count their restarts (a benchmark measures the till's path
// to the player, not the machine's speakers).
#include "core/helpers/cache_helper.h"
#include "features/sounds/pin_tones.h"
#include "features/sounds/pos_quick_mute.h"
#include "features/sounds/pos_sound_service.h"

namespace vbench {

class CountingSoundOutput final : public vel::SoundOutput {
 public:
  int restarts = 0;
  bool hasDevice() override { return true; }
  std::unique_ptr<vel::SoundPlayer> makePlayer(vel::SoundUse) override { return std::make_unique<Player>(*this); }
  void systemClick() override {}

 private:
  class Player final : public vel::SoundPlayer {
   public:
    explicit Player(CountingSoundOutput& out) : out_(out) {}
    bool setSource(const vel::SoundClip&) override { return true; }
    void setVolume(double) override {}
    void restart() override { ++out_.restarts; }
    void stop() override {}

   private:
    CountingSoundOutput& out_;
  };
};

// The sound service and its parts over `prefs` (which outlives them).
struct BenchSounds {
  explicit BenchSounds(vel::CacheHelper& prefs)
      : mute(prefs), sounds(vel::PosSoundParts{prefs, audio, mute, tones, QStringLiteral(":/Velmora/assets/sounds")})
  {
  }
  CountingSoundOutput audio;
  vel::PosQuickMute mute;
  vel::PinTones tones{audio};
  vel::PosSoundService sounds;
};

}  // namespace vbench
