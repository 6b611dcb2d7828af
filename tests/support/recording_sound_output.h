#pragma once
// The machine's audio as a test hears it: every player's restart that a
// device would have played, with the player's use, the sound's name and the
// volume; `device` false stands for a machine without audio output, where
// nothing reaches a player. A test hands it to its root through the
// platform (`platform.audio`), or to the sound parts it makes.
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <memory>

#include "features/sounds/sound_output.h"

namespace vtest {

struct HeardSound {
  vel::SoundUse use;
  QString name;
  double volume;
};

class RecordingSoundOutput final : public vel::SoundOutput {
 public:
  bool device = true;
  // Off: restarts are only counted (a benchmark's player).
  bool recording = true;
  QList<HeardSound> heard;
  int restarts = 0;
  int systemClicks = 0;
  int playersMade = 0;
  // The next players refuse their source, as a damaged sound would.
  bool refuseSources = false;

  bool hasDevice() override { return device; }
  std::unique_ptr<vel::SoundPlayer> makePlayer(vel::SoundUse use) override
  {
    ++playersMade;
    return std::make_unique<Player>(*this, use);
  }
  void systemClick() override { ++systemClicks; }

  // The names heard, in order; those of one use when given.
  QStringList names() const
  {
    QStringList out;
    for (const HeardSound& h : heard) out << h.name;
    return out;
  }
  int count(const QString& name) const
  {
    int n = 0;
    for (const HeardSound& h : heard) n += h.name == name ? 1 : 0;
    return n;
  }

 private:
  class Player final : public vel::SoundPlayer {
   public:
    Player(RecordingSoundOutput& out, vel::SoundUse use) : out_(out), use_(use) {}
    bool setSource(const vel::SoundClip& clip) override
    {
      if (out_.refuseSources || !clip.wav.startsWith("RIFF")) {
        name_.clear();
        return false;
      }
      name_ = clip.name;
      return true;
    }
    void setVolume(double volume) override { volume_ = volume; }
    void restart() override
    {
      ++out_.restarts;
      if (out_.recording && !name_.isEmpty() && out_.device) out_.heard.append({use_, name_, volume_});
    }
    void stop() override {}

   private:
    RecordingSoundOutput& out_;
    vel::SoundUse use_;
    QString name_;
    double volume_ = 1.0;
  };
};

}  // namespace vtest
