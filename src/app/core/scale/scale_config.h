#pragma once
// How this device's scale is reached and spoken to: one immutable value,
// stored as JSON under "scale_config_v1" by the scale service alone, with
// the serial framing, the built-in model presets and the copy rules the
// settings screen and the connect-device wizard edit it through.
#include <nlohmann/json.hpp>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <span>

namespace vel {

enum class ScaleConnectionType { serial, tcp, bluetooth, simulator };
enum class ScaleProtocol { generic, cas, toledo8217, sics, reversedEquals, loose };

QString scaleConnectionTypeName(ScaleConnectionType type);
QString scaleProtocolName(ScaleProtocol protocol);
// The first value whose name equals `name` exactly; none for no match.
std::optional<ScaleConnectionType> scaleConnectionTypeByName(const QString& name);
std::optional<ScaleProtocol> scaleProtocolByName(const QString& name);
// Every protocol, in declaration order (the order the probe tries them in
// is its own).
std::span<const ScaleProtocol> allScaleProtocols();

struct ScaleSerialParams {
  int baudRate = 9600;
  int dataBits = 8;
  int stopBits = 1;
  QString parity = QStringLiteral("N");  // "N", "E" or "O"
  nlohmann::ordered_json toJson() const;
  bool operator==(const ScaleSerialParams&) const = default;
};

struct ScaleProtocolPreset {
  QString id;
  ScaleProtocol protocol = ScaleProtocol::generic;
  int baudRate = 9600;
  int dataBits = 8;
  int stopBits = 1;
  QString parity;
  std::optional<QByteArray> pollCommand;

  // The built-in models, in the order the settings screen lists them.
  static std::span<const ScaleProtocolPreset> builtIn();
  // Ids compare exactly: none for none or no match.
  static std::optional<ScaleProtocolPreset> byId(const std::optional<QString>& id);
};

// The named arguments of ScaleConfig::copyWith: a field left empty keeps
// the current value.
struct ScaleConfigChanges {
  std::optional<bool> enabled;
  std::optional<ScaleConnectionType> connectionType;
  std::optional<ScaleProtocol> protocol;
  std::optional<QString> serialPortName;
  std::optional<int> baudRate;
  std::optional<int> dataBits;
  std::optional<int> stopBits;
  std::optional<QString> parity;
  std::optional<QString> tcpHost;
  std::optional<int> tcpPort;
};

class ScaleConfig {
 public:
  bool enabled = false;
  ScaleConnectionType connectionType = ScaleConnectionType::simulator;
  ScaleProtocol protocol = ScaleProtocol::generic;
  std::optional<QString> serialPortName;
  int baudRate = 9600;
  int dataBits = 8;
  int stopBits = 1;
  QString parity = QStringLiteral("N");
  std::optional<QString> tcpHost;
  std::optional<int> tcpPort;
  std::optional<QString> bluetoothAddress;  // kept and stored; no driver uses it
  std::optional<QString> preset;

  // None when one of the text keys holds another kind than text or null:
  // the caller then uses the default configuration. Every other missing or
  // mistyped key falls back to its default.
  static std::optional<ScaleConfig> fromJson(const nlohmann::ordered_json& object);
  nlohmann::ordered_json toJson() const;

  // A changed protocol moves the serial framing to and from Toledo's 7E1
  // unless the framing is given too; bluetoothAddress and preset are kept.
  ScaleConfig copyWith(const ScaleConfigChanges& changes) const;
  ScaleConfig applyPreset(const ScaleProtocolPreset& preset) const;
  ScaleSerialParams serialParams() const;
  // The stored preset, unless the protocol was changed by hand since.
  std::optional<ScaleProtocolPreset> activePreset() const;
  std::optional<QByteArray> pollCommand() const;
};

}  // namespace vel
