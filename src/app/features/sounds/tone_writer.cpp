/*
 * Sounds are made in two stages: a generator fills a vector with sine samples, and `wav` packs
 * such a vector into the bytes of a complete file. A shipped sound is looked up by name and built
 * from a list of notes, or is the same tick the PIN pad uses. Nothing is kept between calls, so
 * the functions can run in whatever order and give the same samples for the same input. Both
 * stages take their rate from kSampleRate, but the digit tone and the tick have fixed sample
 * counts, so another rate would change their duration.
 */
#include "features/sounds/tone_writer.h"

#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vel::tone_writer {
namespace {

void toneLe32(QByteArray& out, quint32 v)
{
  char b[4];
  qToLittleEndian(v, b);
  out.append(b, 4);
}

void toneLe16(QByteArray& out, quint16 v)
{
  char b[2];
  qToLittleEndian(v, b);
  out.append(b, 2);
}

// One note of a shipped sound: a frequency (a second one, 0 for none), its
// length, its loudness and how fast it fades (0: held).
struct ToneNote {
  double f1;
  double f2;
  int ms;
  double amplitude;
  double decay;
};

// Notes one after the other, each with 5 ms ramps so that no note clicks.
std::vector<double> toneNotesSamples(std::initializer_list<ToneNote> notes)
{
  std::vector<double> out;
  constexpr int ramp = kSampleRate / 200;
  for (const ToneNote& note : notes) {
    // Whole samples only, the fraction is dropped: 110 ms gives 110 * 22050 / 1000 = 2425 samples.
    const int n = note.ms * kSampleRate / 1000;
    for (int i = 0; i < n; ++i) {
      const double t = double(i) / kSampleRate;
      // The smallest of the three terms wins, so a note rises from 0 over 110 samples, holds at 1
      // and is back at 0 on its last sample. Because `t` starts again with each note, the phase
      // jumps between notes, and these silent ends hide the jump.
      const double env = std::min({1.0, double(i) / ramp, double(n - 1 - i) / ramp}) * std::exp(-note.decay * t);
      double v = std::sin(2 * std::numbers::pi * note.f1 * t);
      // Halving the sum keeps two tones within -1..1, so `amplitude` stays the upper bound of the
      // note.
      if (note.f2 > 0) v = (v + std::sin(2 * std::numbers::pi * note.f2 * t)) / 2;
      out.push_back(note.amplitude * env * v);
    }
  }
  return out;
}

}  // namespace

QByteArray wav(const std::vector<double>& samples)
{
  const auto n = quint32(samples.size());
  QByteArray out;
  out.reserve(int(44 + 2 * n));
  out.append("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus two bytes per sample.
  toneLe32(out, 36 + 2 * n);
  out.append("WAVE", 4);
  out.append("fmt ", 4);
  toneLe32(out, 16);
  toneLe16(out, 1);
  toneLe16(out, 1);
  toneLe32(out, kSampleRate);
  toneLe32(out, kSampleRate * 2);
  toneLe16(out, 2);
  toneLe16(out, 16);
  out.append("data", 4);
  toneLe32(out, 2 * n);
  for (const double s : samples) {
    // NaN passes through std::clamp unchanged and has no defined rounding, so it becomes silence
    // first.
    const double clamped = std::isnan(s) ? 0.0 : std::clamp(s, -1.0, 1.0);
    toneLe16(out, quint16(qint16(std::lround(clamped * 32767))));
  }
  return out;
}

std::vector<double> dtmfSamples(double f1, double f2)
{
  constexpr int n = 1984;
  constexpr int ramp = 176;
  std::vector<double> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    // Full level runs from sample 176 to 1807; sample 1808 is at 175/176 and the last one, 1983,
    // at 0.
    const double env = i < ramp ? double(i) / ramp : i <= n - 1 - ramp ? 1.0 : double(n - 1 - i) / ramp;
    out[size_t(i)] =
        0.22 * (std::sin(2 * std::numbers::pi * f1 * t) + std::sin(2 * std::numbers::pi * f2 * t)) * env;
  }
  return out;
}

std::vector<double> tickSamples()
{
  constexpr int n = 551;
  constexpr int ramp = 44;
  std::vector<double> out(n);
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / kSampleRate;
    // Only the start needs a ramp: by the last sample the decay alone has brought the level to
    // about exp(-4.5), or 1 percent.
    const double env = (i < ramp ? double(i) / ramp : 1.0) * std::exp(-180 * t);
    out[size_t(i)] = 0.18 * std::sin(2 * std::numbers::pi * 1600 * t) * env;
  }
  return out;
}

QStringList assetNames()
{
  return {QStringLiteral("tap_click"),       QStringLiteral("tap_tick"),        QStringLiteral("error_blip"),
          QStringLiteral("order_chime"),     QStringLiteral("payment_success"), QStringLiteral("payment_failed"),
          QStringLiteral("online_order_alert")};
}

std::vector<double> assetSamples(const QString& name)
{
  if (name == u"tap_click") return toneNotesSamples({{2200, 0, 30, 0.30, 120}});
  if (name == u"tap_tick") return tickSamples();
  if (name == u"error_blip") return toneNotesSamples({{320, 0, 110, 0.35, 0}, {240, 0, 170, 0.35, 6}});
  if (name == u"order_chime") return toneNotesSamples({{880, 0, 170, 0.32, 4}, {1318.5, 0, 320, 0.32, 6}});
  if (name == u"payment_success")
    return toneNotesSamples({{659.3, 0, 110, 0.30, 0}, {880, 0, 110, 0.30, 0}, {1318.5, 0, 300, 0.30, 5}});
  if (name == u"payment_failed") return toneNotesSamples({{440, 0, 180, 0.32, 0}, {330, 0, 320, 0.32, 4}});
  // The notes with amplitude 0.0 are the pauses: 60 ms, or 1323 samples, of silence between the
  // tones.
  if (name == u"online_order_alert")
    return toneNotesSamples({{987.8, 1975.5, 160, 0.40, 0}, {0.01, 0, 60, 0.0, 0}, {1318.5, 2637, 160, 0.40, 0},
                         {0.01, 0, 60, 0.0, 0}, {987.8, 1975.5, 160, 0.40, 0}, {0.01, 0, 60, 0.0, 0},
                         {1318.5, 2637, 320, 0.40, 3}});
  return {};
}

}  // namespace vel::tone_writer
