/*
 * Turns raw bytes from a scale into readings and decides which of them count as stable, while
 * keeping counts and last lines that describe the link. Chunks are collected in a buffer, cut into
 * lines and parsed one by one; a weight the parser calls stable must also pass the detector.
 * Buffer, last weight, counts and samples carry over between chunks, so reset() belongs at the
 * start of each new link.
 */
#include "core/scale/scale_frames.h"

#include <algorithm>
#include <cmath>

#include "core/scale/scale_parsers.h"
#include "core/time/clock.h"

namespace {

constexpr qsizetype kScaleKeptLines = 5;
constexpr qsizetype kScaleSampleChars = 40;

QString scaleWithoutControls(const QString& line)
{
  QString out;
  out.reserve(line.size());
  for (const QChar c : line)
    if (c.unicode() > 0x1F) out.append(c);
  return out;
}

}  // namespace

namespace vel {

QString ScaleReading::toString() const
{
  return QStringLiteral("ScaleReading(%1kg, stable=%2)")
      .arg(QString::number(weightKg), stable ? QStringLiteral("true") : QStringLiteral("false"));
}

void ScaleFrameStats::addBytes(const QByteArray& chunk)
{
  bytes += int(chunk.size());
  for (const char ch : chunk) {
    const auto b = static_cast<unsigned char>(ch);
    // Counts text, STX, ETX, LF and CR: the bytes 02 31 32 FF add 4 to bytes and 3 here.
    if ((b >= 0x20 && b <= 0x7E) || b == 0x02 || b == 0x03 || b == 0x0A || b == 0x0D) ++printableBytes;
  }
}

void ScaleFrameStats::addLine(const QString& line, bool parsed)
{
  ++lines;
  if (parsed) ++parsedLines;
  const QString cleaned = scaleWithoutControls(line).trimmed();
  if (cleaned.isEmpty()) return;
  lastLines.append(cleaned.left(kScaleSampleChars));
  while (lastLines.size() > kScaleKeptLines) lastLines.removeFirst();
}

void ScaleFrameStats::reset() { *this = ScaleFrameStats{}; }

bool StabilityDetector::addSample(qint64 atMs, double weightKg)
{
  samples_.push_back({weightKg, atMs});
  std::erase_if(samples_, [&](const Sample& s) { return atMs - s.atMs > windowMs_; });
  // This also keeps the iterator arithmetic below inside the vector.
  if (int(samples_.size()) < minSamples_ || minSamples_ <= 0) return false;
  double lo = samples_.back().weightKg;
  double hi = lo;
  for (auto it = samples_.end() - minSamples_; it != samples_.end(); ++it) {
    if (std::isnan(it->weightKg)) return false;
    lo = std::min(lo, it->weightKg);
    hi = std::max(hi, it->weightKg);
  }
  // The tiny margin lets a spread equal to the tolerance pass despite binary rounding.
  return hi - lo <= toleranceKg_ + 0.000000001;
}

SerialFrameProcessor::SerialFrameProcessor(std::shared_ptr<ScaleProtocolParser> parser, StabilityDetector detector)
    : parser_(std::move(parser)), detector_(detector)
{
}

std::vector<ScaleReading> SerialFrameProcessor::addBytes(const QByteArray& chunk)
{
  stats_.addBytes(chunk);
  QString text = QString::fromUtf8(chunk);
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  text.replace(QChar(0x03), QLatin1Char('\n'));
  // '=' opens a frame and stays with it: of "=1.2=3.4" the first part becomes a line now, and
  // "=3.4" waits in the buffer for the next line end or '='.
  text.replace(QLatin1Char('='), QStringLiteral("\n="));
  buffer_ += text;
  // Bounds the buffer when no line end comes; the one appended here sends the kept tail to the
  // parser in this same call.
  if (buffer_.size() > kMaxBufferChars && !buffer_.contains(QLatin1Char('\n')))
    buffer_ = buffer_.right(kKeptTailChars) + QLatin1Char('\n');

  std::vector<ScaleReading> out;
  qsizetype lf;
  while ((lf = buffer_.indexOf(QLatin1Char('\n'))) >= 0) {
    const QString line = buffer_.left(lf);
    buffer_.remove(0, lf + 1);
    if (line.trimmed().isEmpty()) continue;
    const std::optional<ScaleReading> parsed = parser_->parse(line);
    stats_.addLine(line, parsed.has_value());
    if (!parsed) continue;
    // NaN repeats the last weight as unstable and adds no sample to the detector.
    if (std::isnan(parsed->weightKg)) {
      stats_.maxWeightKg = std::max(stats_.maxWeightKg, lastWeightKg_);
      out.push_back({lastWeightKg_, false, parsed->raw});
      continue;
    }
    const double kg = parsed->weightKg;
    if (parsed->stable) ++stats_.stableLines;
    stats_.maxWeightKg = std::max(stats_.maxWeightKg, kg);
    lastWeightKg_ = kg;
    // The && keeps weights the parser calls unstable out of the detector's samples.
    const bool stable = parsed->stable && detector_.addSample(Clock::nowMs(), kg);
    out.push_back({kg, stable, parsed->raw});
  }
  return out;
}

void SerialFrameProcessor::reset()
{
  buffer_.clear();
  lastWeightKg_ = 0;
  stats_.reset();
  detector_.reset();
}

}  // namespace vel
