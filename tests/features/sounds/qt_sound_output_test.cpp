// The running till's audio: the WAVs its players take (the tone writer's,
// and what they refuse), and on a machine without an audio output, as CI's
// and this one's, players that skip every sound without an error.
#include <gtest/gtest.h>

#include <QtCore/QtEndian>
// QMediaDevices in Qt 6.4 needs QAudioDevice complete before it.
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QMediaDevices>

#include "features/sounds/pin_tones.h"
#include "features/sounds/qt_sound_output.h"
#include "features/sounds/tone_writer.h"

namespace {

QByteArray patched(QByteArray wav, int at, quint16 value)
{
  qToLittleEndian(value, wav.data() + at);
  return wav;
}

TEST(QtSoundOutput, PlayersTakeMonoOrStereoPcmWavsAndRefuseTheRest)
{
  const QByteArray tick = vel::PinTones::tickWav();
  const std::optional<vel::WavPcm> pcm = vel::readWavPcm(tick);
  ASSERT_TRUE(pcm);
  EXPECT_EQ(pcm->sampleRate, 22050);
  EXPECT_EQ(pcm->channels, 1);
  EXPECT_EQ(pcm->bitsPerSample, 16);
  EXPECT_EQ(pcm->data, tick.mid(44));

  struct Case {
    const char* name;
    QByteArray wav;
  };
  const Case refused[] = {
      {"empty", QByteArray()},
      {"not a RIFF", QByteArray("RIFX") + tick.mid(4)},
      {"cut inside its data", tick.left(100)},
      {"not PCM", patched(tick, 20, 3)},
      {"six channels", patched(tick, 22, 6)},
      {"24 bits", patched(tick, 34, 24)},
      {"no data", tick.left(36)},
  };
  for (const Case& c : refused) EXPECT_FALSE(vel::readWavPcm(c.wav)) << c.name;
}

TEST(QtSoundOutput, WithoutAnAudioOutputEverySoundIsSkippedWithoutAnError)
{
  vel::QtSoundOutput audio;
  if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has an audio output";
  EXPECT_FALSE(audio.hasDevice());
  std::unique_ptr<vel::SoundPlayer> player = audio.makePlayer(vel::SoundUse::alarm);
  EXPECT_TRUE(player->setSource({QStringLiteral("alert"), vel::tone_writer::wav(vel::tone_writer::assetSamples(
                                                              QStringLiteral("online_order_alert")))}));
  EXPECT_FALSE(player->setSource({QStringLiteral("bad"), QByteArray("not a sound")}));
  player->setVolume(0.5);
  player->restart();
  player->stop();
  audio.systemClick();
}

}  // namespace
