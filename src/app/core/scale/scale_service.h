#pragma once
// The one place the till uses its scale through: it holds the device's
// configuration and stores it ("scale_config_v1", written only here),
// builds the matching driver, and republishes that driver's readings on one
// signal, so a screen keeps its connection however often the scale is
// reconfigured. It remembers the last stable reading for the menu, offers a
// one-shot connection test and lends the port to the diagnosis. The
// composition root owns the till's one and starts it with the start-up.
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <memory>
#include <optional>

#include "core/scale/scale_config.h"
#include "core/scale/scale_driver.h"
#include "core/scale/scale_frames.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class ScaleProtocolParser;
class SerialPortBackend;

struct SerialPortChoice {
  QString portName;
  QString label;
  bool operator==(const SerialPortChoice&) const = default;
};

class ScaleService : public QObject {
  Q_OBJECT

 public:
  static constexpr qint64 kStatusRepeatMs = 500;
  static constexpr qint64 kTestWaitMs = 5000;
  static inline const QString kConfigKey = QStringLiteral("scale_config_v1");

  ScaleService(CacheHelper& prefs, std::shared_ptr<SerialPortBackend> ports, QObject* parent = nullptr);
  ~ScaleService() override;

  // Loads the stored configuration (an unreadable one gives the default)
  // and connects when it is enabled.
  QCoro::Task<void> init();
  // Makes it current, stores it, drops the driver and connects anew;
  // completes when the new driver's first connection attempt has.
  QCoro::Task<void> saveConfig(ScaleConfig config);
  // Connects when needed, then the first reading within 5 s, or none.
  QCoro::Task<std::optional<ScaleReading>> testConnection();
  QCoro::Task<void> tare();
  // Drops the driver so another party may open the port; stays released
  // until the next saveConfig or testConnection.
  QCoro::Task<void> releaseForProbe();
  QList<SerialPortChoice> listSerialPorts() const;

  bool isConnected() const { return driver_ && driver_->isConnected(); }
  const ScaleConfig& config() const { return config_; }
  ScaleDriver* driver() const { return driver_; }
  std::optional<ScaleReading> lastStable() const { return lastStable_; }

  // A driver for `config`, none when it names no port, host or known link.
  // With `parserOverride` (the diagnosis's probe) the preset's poll bytes
  // are not added and the streaming stability set is used.
  std::unique_ptr<ScaleDriver> buildDriver(const ScaleConfig& config,
                                           std::shared_ptr<ScaleProtocolParser> parserOverride = {}) const;

 signals:
  // Every reading of whichever driver is current, stable or not.
  void readings(const vel::ScaleReading& reading);
  // Only after a connect attempt (at once and 500 ms later), when a
  // disabled configuration is saved and on release; later link changes
  // are not announced (ask isConnected).
  void connectionStatus(bool connected);

 private:
  QCoro::Task<void> connectCurrent();
  QCoro::Task<void> dropDriver();
  void forget(ScaleDriver* driver);

  CacheHelper& prefs_;
  std::shared_ptr<SerialPortBackend> ports_;
  ScaleConfig config_;
  QPointer<ScaleDriver> driver_;
  QMetaObject::Connection subscription_;
  std::optional<ScaleReading> lastStable_;
};

}  // namespace vel
