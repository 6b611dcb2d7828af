#pragma once
// From a scale's byte stream to readings: the stream is cut into lines at
// any chunking (CR, LF and ETX end a frame, "=" starts one), each line goes
// to the configured parser, and a stability detector decides whether the
// weight has settled. Counters and the last lines are kept for the
// diagnosis. Memory stays bounded however long a scale streams garbage.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace vel {

class ScaleProtocolParser;

struct ScaleReading {
  // Kilograms, never negative. A parser may give NaN for a frame that
  // carries a status and no weight; the frame processor never passes it on.
  double weightKg = 0;
  bool stable = false;
  QString raw;  // the frame as the parser cleaned it
  QString toString() const;
  bool operator==(const ScaleReading&) const = default;
};

struct ScaleFrameStats {
  int bytes = 0;
  int printableBytes = 0;
  int lines = 0;
  int parsedLines = 0;
  int stableLines = 0;
  double maxWeightKg = 0;
  QStringList lastLines;  // at most 5, oldest first, control characters removed, 40 characters each

  void addBytes(const QByteArray& chunk);
  void addLine(const QString& line, bool parsed);
  void reset();
};

class StabilityDetector {
 public:
  StabilityDetector(int minSamples, double toleranceKg, int windowMs)
      : minSamples_(minSamples), toleranceKg_(toleranceKg), windowMs_(windowMs) {}
  // A scale that streams by itself, or a probe's override parser.
  static StabilityDetector streaming() { return {5, 0.002, 1000}; }
  // A scale that answers polls.
  static StabilityDetector polled() { return {2, 0.002, 1200}; }

  bool addSample(qint64 atMs, double weightKg);
  void reset() { samples_.clear(); }
  int minSamples() const { return minSamples_; }
  int windowMs() const { return windowMs_; }
  double toleranceKg() const { return toleranceKg_; }

 private:
  struct Sample {
    double weightKg;
    qint64 atMs;
  };
  int minSamples_;
  double toleranceKg_;
  int windowMs_;
  std::deque<Sample> samples_;
};

class SerialFrameProcessor {
 public:
  static constexpr int kMaxBufferChars = 512;
  static constexpr int kKeptTailChars = 64;

  SerialFrameProcessor(std::shared_ptr<ScaleProtocolParser> parser, StabilityDetector detector);

  // The readings this chunk completes, in stream order.
  std::vector<ScaleReading> addBytes(const QByteArray& chunk);
  void reset();
  const ScaleFrameStats& stats() const { return stats_; }
  const QString& buffer() const { return buffer_; }
  ScaleProtocolParser& parser() const { return *parser_; }
  const StabilityDetector& detector() const { return detector_; }

 private:
  std::shared_ptr<ScaleProtocolParser> parser_;
  StabilityDetector detector_;
  QString buffer_;
  double lastWeightKg_ = 0;
  ScaleFrameStats stats_;
};

}  // namespace vel
