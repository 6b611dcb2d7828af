/*
 * Plays WAV clips held in memory through Qt's default audio output. setSource() parses the clip
 * with readWavPcm() and keeps its samples, and restart() opens a buffer over them for the sink to
 * pull from. The sink is made at the first restart and kept until the format changes. Players ask
 * their QtSoundOutput whether a device exists, so it must outlive them.
 */
#include "features/sounds/qt_sound_output.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSink>
#include <QtMultimedia/QMediaDevices>

#include "features/sounds/tone_writer.h"

namespace vel {
namespace {

// Neither reader checks bounds; the caller makes sure that the bytes from `at` are there.
quint32 wavLe32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 wavLe16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

class QtSoundPlayer final : public SoundPlayer {
 public:
  explicit QtSoundPlayer(SoundOutput& output) : output_(output) {}
  ~QtSoundPlayer() override
  {
    if (sink_) sink_->stop();
  }

  bool setSource(const SoundClip& clip) override
  {
    std::optional<WavPcm> pcm = readWavPcm(clip.wav);
    // Playback ends before pcm_ changes, because buffer_ reads pcm_ in place and not from a copy.
    stop();
    if (!pcm) {
      pcm_.clear();
      return false;
    }
    QAudioFormat format;
    format.setSampleRate(pcm->sampleRate);
    format.setChannelCount(pcm->channels);
    format.setSampleFormat(pcm->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    // A sink is bound to the format it was made with; dropping it lets restart() make one for the
    // new format.
    if (format != format_) sink_.reset();
    format_ = format;
    pcm_ = std::move(pcm->data);
    return true;
  }
  void setVolume(double volume) override
  {
    volume_ = volume;
    if (sink_) sink_->setVolume(volume);
  }
  void restart() override
  {
    if (pcm_.isEmpty() || !output_.hasDevice()) return;
    if (!sink_) {
      sink_ = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), format_);
      sink_->setVolume(volume_);
    }
    // The order matters: the sink lets go of the buffer first, and QBuffer accepts setBuffer()
    // only while closed. Reopening puts the position back at 0, so the clip plays from its
    // beginning.
    sink_->stop();
    buffer_.close();
    buffer_.setBuffer(&pcm_);
    if (!buffer_.open(QIODevice::ReadOnly)) return;
    sink_->start(&buffer_);
  }
  void stop() override
  {
    if (sink_) sink_->stop();
    buffer_.close();
  }

 private:
  SoundOutput& output_;
  QAudioFormat format_;
  QByteArray pcm_;
  QBuffer buffer_;
  std::unique_ptr<QAudioSink> sink_;
  double volume_ = 1.0;
};

}  // namespace

std::optional<WavPcm> readWavPcm(const QByteArray& wav)
{
  if (wav.size() < 12 || !wav.startsWith("RIFF") || wav.mid(8, 4) != "WAVE") return std::nullopt;
  WavPcm out;
  bool haveFormat = false;
  qsizetype at = 12;
  while (at + 8 <= wav.size()) {
    const QByteArray id = wav.mid(at, 4);
    const quint32 size = wavLe32(wav, at + 4);
    const qsizetype body = at + 8;
    // A chunk claiming more bytes than remain rejects the whole WAV, which keeps the reads below
    // inside the array.
    if (size > quint32(wav.size() - body)) return std::nullopt;
    if (id == "fmt ") {
      // The fields read below end at byte 16 of the chunk; format tag 1 means uncompressed PCM.
      if (size < 16 || wavLe16(wav, body) != 1) return std::nullopt;
      out.channels = wavLe16(wav, body + 2);
      out.sampleRate = int(wavLe32(wav, body + 4));
      out.bitsPerSample = wavLe16(wav, body + 14);
      haveFormat = true;
    } else if (id == "data") {
      out.data = wav.mid(body, qsizetype(size));
    }
    // RIFF chunks start at even offsets: a chunk at 12 with 5 bytes has its body at 20 and one pad
    // byte, so the next starts at 26.
    at = body + qsizetype(size) + (size & 1);
  }
  if (!haveFormat || out.data.isEmpty() || (out.channels != 1 && out.channels != 2) ||
      (out.bitsPerSample != 8 && out.bitsPerSample != 16) || out.sampleRate < 1000 || out.sampleRate > 192000)
    return std::nullopt;
  return out;
}

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() = default;

bool QtSoundOutput::hasDevice()
{
  if (!devices_) {
    devices_ = new QMediaDevices(this);
    // The answer is kept in a flag that the signal below refreshes, so asking before each sound
    // costs no new device query.
    hasDevice_ = !QMediaDevices::audioOutputs().isEmpty();
    QObject::connect(devices_, &QMediaDevices::audioOutputsChanged, this,
                     [this] { hasDevice_ = !QMediaDevices::audioOutputs().isEmpty(); });
  }
  return hasDevice_;
}

std::unique_ptr<SoundPlayer> QtSoundOutput::makePlayer(SoundUse) { return std::make_unique<QtSoundPlayer>(*this); }

// Qt has no system click of its own: the PIN pad's tick stands in for it.
void QtSoundOutput::systemClick()
{
  if (!hasDevice()) return;
  // The tick is built and parsed once; later clicks only restart the player.
  if (!click_) {
    click_ = makePlayer(SoundUse::keys);
    click_->setSource({QStringLiteral("system-click"), tone_writer::wav(tone_writer::tickSamples())});
    click_->setVolume(0.45);
  }
  click_->restart();
}

}  // namespace vel
