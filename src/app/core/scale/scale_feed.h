#pragma once
// What the weight entry reads of a connected scale: whether a scale is
// configured and switched on, its readings as they come, and the last
// stable one. The scale driver implements it; tests feed readings by hand.
#include <QtCore/QObject>
#include <QtCore/QString>

#include <optional>

namespace vel {

struct ScaleReading {
  double kg = 0;
  bool stable = false;
  double tare = 0;
  QString raw;
  bool operator==(const ScaleReading&) const = default;
};

class ScaleFeed : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  virtual bool enabled() const = 0;
  // None before the first stable reading.
  virtual std::optional<ScaleReading> latestStable() const = 0;

 signals:
  void reading(const vel::ScaleReading& reading);
};

// A till with no scale driver: never enabled, never a reading.
class NoScaleFeed final : public ScaleFeed {
  Q_OBJECT

 public:
  using ScaleFeed::ScaleFeed;
  bool enabled() const override { return false; }
  std::optional<ScaleReading> latestStable() const override { return std::nullopt; }
};

}  // namespace vel
