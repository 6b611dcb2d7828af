#pragma once
// The till writes its own sounds: every one is a few sine tones at
// 22050 Hz, mono, 16-bit, wrapped in a WAV file in memory. The PIN pad's
// tones are made at start; the seven sounds shipped under "sounds/" were
// written by the same functions (a test holds the shipped bytes to them).
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <vector>

namespace vel::tone_writer {

constexpr int kSampleRate = 22050;

// The WAV file of `samples` (-1..1, clamped): the 44-byte RIFF header of
// one PCM channel, then each sample times 32767, to the nearest integer, as
// a little-endian signed 16-bit number.
QByteArray wav(const std::vector<double>& samples);

// The PIN pad's digit tone: 1984 samples (about 90 ms) of the pair f1 + f2,
// with 176-sample ramps in and out.
std::vector<double> dtmfSamples(double f1, double f2);
// The PIN pad's tick for the other keys: 551 samples (about 25 ms) of
// 1600 Hz fading out.
std::vector<double> tickSamples();

// The seven sounds of "sounds/" by name ("tap_click", …, in the order of
// `assetNames()`); empty for another name.
QStringList assetNames();
std::vector<double> assetSamples(const QString& name);

}  // namespace vel::tone_writer
