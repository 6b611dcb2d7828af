#pragma once
// The running till's audio: Qt Multimedia's default output, each player a
// QAudioSink over the PCM of its WAV held in memory, so that a restart
// touches neither the disk nor a decoder. The output's list of devices is
// asked of QMediaDevices once and followed as it changes; with none
// (QMediaDevices::audioOutputs() empty) every sound is skipped.
#include <QtCore/QObject>

#include <memory>
#include <optional>

#include "features/sounds/sound_output.h"

class QMediaDevices;

namespace vel {

// The PCM of a WAV: its sample rate, channels and bits, and the data.
struct WavPcm {
  int sampleRate = 0;
  int channels = 0;
  int bitsPerSample = 0;
  QByteArray data;
};
// A PCM WAV of 8 or 16 bits, 1 or 2 channels; nothing for anything else.
std::optional<WavPcm> readWavPcm(const QByteArray& wav);

class QtSoundOutput final : public QObject, public SoundOutput {
 public:
  QtSoundOutput();
  ~QtSoundOutput() override;

  bool hasDevice() override;
  std::unique_ptr<SoundPlayer> makePlayer(SoundUse use) override;
  void systemClick() override;

 private:
  // Made at the first question: a till that never sounds loads no backend.
  QMediaDevices* devices_ = nullptr;
  bool hasDevice_ = false;
  std::unique_ptr<SoundPlayer> click_;
};

}  // namespace vel
