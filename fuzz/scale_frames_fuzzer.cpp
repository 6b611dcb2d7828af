// A scale's byte stream is whatever arrives on the wire: cut at any place,
// at the wrong speed, half a frame when the cable is pulled. The frame
// processor and every parser behind it never throw, never give a negative
// or NaN weight, and keep their buffer and samples bounded.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include <QtCore/QByteArray>

#include "core/scale/scale_frames.h"
#include "core/scale/scale_parsers.h"
#include "core/time/clock.h"

// The frame processor asks the till's clock for each sample's time; here it
// moves 37 ms a call, so the stability window fills and empties.
qint64 vel::Clock::nowMs()
{
  static qint64 now = 0;
  return now += 37;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 16384) return 0;
  const auto check = [](const vel::SerialFrameProcessor& f, const std::vector<vel::ScaleReading>& out) {
    for (const auto& r : out)
      if (std::isnan(r.weightKg) || r.weightKg < 0) std::abort();
    if (f.buffer().size() > vel::SerialFrameProcessor::kMaxBufferChars + 16384) std::abort();
    if (f.stats().lastLines.size() > 5) std::abort();
    for (const QString& l : f.stats().lastLines)
      if (l.size() > 40 || l.isEmpty()) std::abort();
    if (f.stats().printableBytes > f.stats().bytes || f.stats().parsedLines > f.stats().lines) std::abort();
  };
  // The first byte picks the chunk length, the rest is the stream.
  const size_t chunk = 1 + data[0] % 64;
  const QByteArray stream(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  std::vector<vel::SerialFrameProcessor> frames;
  frames.emplace_back(std::make_shared<vel::ProbeScaleParser>(), vel::StabilityDetector::streaming());
  for (const auto p : vel::allScaleProtocols())
    frames.emplace_back(vel::scaleParserFor(p), vel::StabilityDetector::polled());
  for (auto& f : frames) {
    for (qsizetype at = 0; at < stream.size(); at += qsizetype(chunk)) check(f, f.addBytes(stream.mid(at, qsizetype(chunk))));
  }
  return 0;
}
