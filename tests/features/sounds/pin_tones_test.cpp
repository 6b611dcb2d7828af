// The PIN pad's tones: the WAV bytes the tone writer makes, one player per
// key restarted at each press, the first press before the players exist,
// a failed preparation and a machine without audio output.
#include <gtest/gtest.h>

#include <QtCore/QtEndian>

#include <cmath>

#include "features/sounds/pin_tones.h"
#include "features/sounds/tone_writer.h"
#include "recording_sound_output.h"

namespace {

using vel::PinTones;

// The readers check no bounds, so a test must first make sure the bytes are long enough for the
// offset. WAV numbers are little-endian whatever the machine.
quint32 le32At(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 le16At(const QByteArray& b, int at) { return qFromLittleEndian<quint16>(b.constData() + at); }
// Samples follow a 44-byte header at two bytes each, so sample 100 starts at byte 244.
qint16 sampleAt(const QByteArray& wav, int i) { return qFromLittleEndian<qint16>(wav.constData() + 44 + 2 * i); }

TEST(PinToneBytes, AreA22050HzMonoPcmWavOfTheirSamples)
{
  struct Case {
    const char* name;
    QByteArray wav;
    int samples;
  };
  const Case cases[] = {{"digit", PinTones::digitWav(), 1984}, {"tick", PinTones::tickWav(), 551}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QByteArray& w = c.wav;
    // Fatal on purpose: the reads below use fixed offsets and would run past the end of a shorter
    // array.
    ASSERT_EQ(w.size(), 44 + 2 * c.samples);
    EXPECT_EQ(w.left(4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + 2n - 8 = 36 + 2n, which is 4004 for the
    // digit's 1984 samples.
    EXPECT_EQ(le32At(w, 4), quint32(36 + 2 * c.samples));
    EXPECT_EQ(w.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32At(w, 16), 16u);
    EXPECT_EQ(le16At(w, 20), 1);  // PCM
    EXPECT_EQ(le16At(w, 22), 1);  // mono
    EXPECT_EQ(le32At(w, 24), 22050u);
    // Bytes a second: 22050 samples × 1 channel × 2 bytes. The next field is the size of one
    // frame, 2 bytes.
    EXPECT_EQ(le32At(w, 28), 44100u);
    EXPECT_EQ(le16At(w, 32), 2);
    EXPECT_EQ(le16At(w, 34), 16);
    EXPECT_EQ(w.mid(36, 4), "data");
    EXPECT_EQ(le32At(w, 40), quint32(2 * c.samples));
    EXPECT_EQ(sampleAt(w, 0), 0) << "every sound starts from silence";
  }
  EXPECT_EQ(PinTones::tickWav().size(), 44 + 1102);
  EXPECT_EQ(le32At(PinTones::tickWav(), 4), 1138u);
  EXPECT_EQ(sampleAt(PinTones::digitWav(), 1983), 0) << "the digit tone ends in silence";
}

// The samples as the tone writer encodes them: 0.22 × (sin 852 + sin 1336)
// inside the ramps, clamped and rounded; the tick fades from 1600 Hz.
TEST(PinToneBytes, EncodeEachSampleRoundedAndClamped)
{
  const QByteArray digit = PinTones::digitWav();
  // The picked samples sit on both sides of each bend of the envelope: 175 and 176 where the rise
  // ends, 1807 and 1808 where the fall begins.
  for (const int i : {1, 100, 175, 176, 900, 1807, 1808, 1900}) {
    const double t = i / 22050.0;
    // Rises over 176 samples, about 8 ms, stays at 1, then falls: 175/176 at sample 1808 and 0 at
    // the last one, 1983.
    const double env = i < 176 ? i / 176.0 : i <= 1807 ? 1.0 : (1983 - i) / 176.0;
    const double v = 0.22 * (std::sin(2 * M_PI * 852 * t) + std::sin(2 * M_PI * 1336 * t)) * env;
    EXPECT_EQ(sampleAt(digit, i), qint16(std::lround(v * 32767))) << i;
  }
  const QByteArray tick = PinTones::tickWav();
  for (const int i : {1, 43, 44, 300, 550}) {
    const double t = i / 22050.0;
    // A 44-sample rise keeps the start from jumping, while the exponential fades the whole tick:
    // at sample 550 it is down to e^-4.49, about 0.011.
    const double v = 0.18 * std::sin(2 * M_PI * 1600 * t) * (i < 44 ? i / 44.0 : 1.0) * std::exp(-180 * t);
    EXPECT_EQ(sampleAt(tick, i), qint16(std::lround(v * 32767))) << i;
  }
  // Out of range and no number: clamped, and silence.
  const QByteArray loud = vel::tone_writer::wav({1.7, -3.0, std::nan("")});
  EXPECT_EQ(sampleAt(loud, 0), 32767);
  // Clamping happens before scaling by 32767, so -3.0 becomes -1.0 and then -32767; the lowest
  // 16-bit value, -32768, isn't reached.
  EXPECT_EQ(sampleAt(loud, 1), -32767);
  EXPECT_EQ(sampleAt(loud, 2), 0);
}

TEST(PinTones, EachKeyRestartsItsOwnPreparedPlayerAtTheirFixedVolume)
{
  vtest::RecordingSoundOutput audio;
  PinTones tones(audio);
  tones.warmUp();
  // The second call must make no further players, or the count below would be 22.
  tones.warmUp();
  EXPECT_EQ(audio.playersMade, 11) << "ten digits and the tick, prepared once";
  EXPECT_EQ(tones.load(), PinTones::Load::loaded);
  for (const char* key : {"7", "0", "del", "tick", "", "77"}) tones.play(QString::fromLatin1(key));
  // Only a single digit has its own player. "del", "tick", the empty key and "77" all fall back to
  // the tick, and no key is ignored.
  EXPECT_EQ(audio.names(), (QStringList{"pin-7", "pin-0", "pin-tick", "pin-tick", "pin-tick", "pin-tick"}));
  for (const vtest::HeardSound& h : audio.heard) {
    EXPECT_EQ(h.use, vel::SoundUse::keys);
    EXPECT_DOUBLE_EQ(h.volume, PinTones::kVolume);
  }
}

TEST(PinTones, TheFirstPressPreparesSilentlyAndAFailedPreparationClicks)
{
  vtest::RecordingSoundOutput audio;
  PinTones tones(audio);
  tones.play(QStringLiteral("5"));
  EXPECT_EQ(tones.load(), PinTones::Load::loaded) << "the press started the preparation";
  EXPECT_TRUE(audio.heard.isEmpty()) << "and was not heard";
  EXPECT_EQ(audio.systemClicks, 0);
  tones.play(QStringLiteral("5"));
  EXPECT_EQ(audio.names(), QStringList{"pin-5"});

  // Players that refuse their sound: the keys without one click instead.
  vtest::RecordingSoundOutput broken;
  broken.refuseSources = true;
  PinTones failing(broken);
  // Unlike the silent first press above, this one is heard as a system click, because its
  // preparation has already failed by the time the press is answered.
  failing.play(QStringLiteral("1"));
  EXPECT_EQ(failing.load(), PinTones::Load::failed);
  EXPECT_EQ(broken.systemClicks, 1);
  failing.play(QStringLiteral("del"));
  EXPECT_EQ(broken.systemClicks, 2);
  EXPECT_TRUE(broken.heard.isEmpty());
}

TEST(PinTones, AMachineWithoutAudioOutputHearsNothingAndNothingFails)
{
  vtest::RecordingSoundOutput audio;
  audio.device = false;
  PinTones tones(audio);
  tones.warmUp();
  for (const char* key : {"1", "del"}) tones.play(QString::fromLatin1(key));
  // A missing device is not a failed preparation: the players are not restarted, and there is no
  // system click in their place either.
  EXPECT_EQ(audio.restarts, 0);
  EXPECT_EQ(audio.systemClicks, 0);
}

}  // namespace
