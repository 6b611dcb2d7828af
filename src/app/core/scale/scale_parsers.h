#pragma once
// One frame parser per scale protocol: a text line in, a reading or none
// out, never a failure. A scale that answers only when asked names its poll
// bytes. The poll override adds a preset's poll bytes to a parser; the probe
// tries every parser on each line and counts which one recognised it.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <map>
#include <memory>
#include <optional>

#include "core/scale/scale_config.h"
#include "core/scale/scale_frames.h"

namespace vel {

class ScaleProtocolParser {
 public:
  virtual ~ScaleProtocolParser() = default;
  virtual std::optional<ScaleReading> parse(const QString& line) const = 0;
  // Asked once per poll tick; the probe's answer changes with each call.
  virtual std::optional<QByteArray> pollRequest() { return std::nullopt; }
  // A value in "kg", "g" or "lb" (any case, spaces around); any other unit
  // leaves it as it is.
  static double toKg(double value, const QString& unit);
};

class GenericAsciiScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
};

class CasScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
};

class Toledo8217ScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
  std::optional<QByteArray> pollRequest() override { return QByteArray("W"); }
};

class SicsScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
  std::optional<QByteArray> pollRequest() override { return QByteArray("SI\r\n"); }
};

class ReversedEqualsScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
};

class LooseNumericScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
};

class PollOverrideScaleParser final : public ScaleProtocolParser {
 public:
  PollOverrideScaleParser(std::shared_ptr<ScaleProtocolParser> inner, QByteArray poll)
      : inner_(std::move(inner)), poll_(std::move(poll)) {}
  std::optional<ScaleReading> parse(const QString& line) const override { return inner_->parse(line); }
  std::optional<QByteArray> pollRequest() override { return poll_; }

 private:
  std::shared_ptr<ScaleProtocolParser> inner_;
  QByteArray poll_;
};

class ProbeScaleParser final : public ScaleProtocolParser {
 public:
  std::optional<ScaleReading> parse(const QString& line) const override;
  // "W" and "SI" CR LF in turn, beginning with "W".
  std::optional<QByteArray> pollRequest() override;
  // The protocol with the most hits, ties to the earlier one in the order
  // the probe tries them; none when nothing was recognised.
  std::optional<ScaleProtocol> best() const;
  int hits(ScaleProtocol protocol) const;

 private:
  mutable std::map<ScaleProtocol, int> hits_;
  int polls_ = 0;
};

// The parser of a protocol.
std::shared_ptr<ScaleProtocolParser> scaleParserFor(ScaleProtocol protocol);

}  // namespace vel
