/*
 * Turns the scale's settings into JSON and back and derives changed copies of them. fromJson()
 * reads a stored object leniently, mapping names to enum values through the lookup tables, and
 * toJson() writes the same keys. copyWith() and applyPreset() return a new value and leave the
 * current one as it was. The preset is stored by id only: activePreset() looks it up in the
 * built-in table each time, and pollCommand() depends on that answer.
 */
#include "core/scale/scale_config.h"

#include <array>

namespace {

using ScaleJson = nlohmann::ordered_json;

// The lookup by name walks this list, so a new enum value needs an entry here as well as a case in
// scaleConnectionTypeName(); without it a stored name is not recognised.
constexpr std::array kScaleConnectionTypes{vel::ScaleConnectionType::serial, vel::ScaleConnectionType::tcp,
                                           vel::ScaleConnectionType::bluetooth,
                                           vel::ScaleConnectionType::simulator};
// Serves both scaleProtocolByName() and allScaleProtocols(); a protocol left out here can be
// neither read back from JSON nor listed.
constexpr std::array kScaleProtocols{vel::ScaleProtocol::generic,    vel::ScaleProtocol::cas,
                                     vel::ScaleProtocol::toledo8217, vel::ScaleProtocol::sics,
                                     vel::ScaleProtocol::reversedEquals, vel::ScaleProtocol::loose};

// Built on the first call and kept until the program ends, so the span that builtIn() hands out
// stays valid.
const std::array<vel::ScaleProtocolPreset, 3>& scalePresetTable()
{
  static const std::array<vel::ScaleProtocolPreset, 3> table{{
      {QStringLiteral("toledo8217"), vel::ScaleProtocol::toledo8217, 9600, 7, 1, QStringLiteral("E"), std::nullopt},
      {QStringLiteral("cas_er_type3"), vel::ScaleProtocol::cas, 9600, 7, 1, QStringLiteral("E"), std::nullopt},
      {QStringLiteral("cas_pd2_usb"), vel::ScaleProtocol::cas, 9600, 8, 1, QStringLiteral("N"),
       QByteArray("\x05\x11", 2)},
  }};
  return table;
}

// Accepts only a JSON integer: 9600 is read, while "9600" and 9600.0 give none and leave the
// default to the caller.
std::optional<int> scaleJsonInt(const ScaleJson& o, const char* key)
{
  const auto it = o.find(key);
  if (it == o.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

// Text, null or absent; another kind makes the document unreadable.
bool scaleJsonText(const ScaleJson& o, const char* key, std::optional<QString>& out)
{
  // Cleared first, so false never leaves an older text behind in the output.
  out.reset();
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return true;
  if (!it->is_string()) return false;
  out = QString::fromStdString(it->get<std::string>());
  return true;
}

ScaleJson scaleTextOrNull(const std::optional<QString>& v)
{
  return v ? ScaleJson(v->toStdString()) : ScaleJson(nullptr);
}

}  // namespace

namespace vel {

QString scaleConnectionTypeName(ScaleConnectionType type)
{
  switch (type) {
    case ScaleConnectionType::serial: return QStringLiteral("serial");
    case ScaleConnectionType::tcp: return QStringLiteral("tcp");
    case ScaleConnectionType::bluetooth: return QStringLiteral("bluetooth");
    case ScaleConnectionType::simulator: return QStringLiteral("simulator");
  }
  // Reached only by a value outside the enum, which then gets the same name as the default type.
  return QStringLiteral("simulator");
}

QString scaleProtocolName(ScaleProtocol protocol)
{
  switch (protocol) {
    case ScaleProtocol::generic: return QStringLiteral("generic");
    case ScaleProtocol::cas: return QStringLiteral("cas");
    case ScaleProtocol::toledo8217: return QStringLiteral("toledo8217");
    case ScaleProtocol::sics: return QStringLiteral("sics");
    case ScaleProtocol::reversedEquals: return QStringLiteral("reversedEquals");
    case ScaleProtocol::loose: return QStringLiteral("loose");
  }
  return QStringLiteral("generic");
}

// The comparison is case-sensitive: "tcp" is found, "TCP" is not.
std::optional<ScaleConnectionType> scaleConnectionTypeByName(const QString& name)
{
  for (const auto t : kScaleConnectionTypes)
    if (scaleConnectionTypeName(t) == name) return t;
  return std::nullopt;
}

std::optional<ScaleProtocol> scaleProtocolByName(const QString& name)
{
  for (const auto p : kScaleProtocols)
    if (scaleProtocolName(p) == name) return p;
  return std::nullopt;
}

std::span<const ScaleProtocol> allScaleProtocols() { return kScaleProtocols; }

ScaleJson ScaleSerialParams::toJson() const
{
  // Every element is a pair that starts with a string, so the JSON library builds an object here
  // and not an array.
  return ScaleJson{{"baud_rate", baudRate}, {"data_bits", dataBits}, {"stop_bits", stopBits},
                   {"parity", parity.toStdString()}};
}

std::span<const ScaleProtocolPreset> ScaleProtocolPreset::builtIn() { return scalePresetTable(); }

std::optional<ScaleProtocolPreset> ScaleProtocolPreset::byId(const std::optional<QString>& id)
{
  if (!id) return std::nullopt;
  for (const auto& p : scalePresetTable())
    if (p.id == *id) return p;
  return std::nullopt;
}

// Reading fails as a whole only for a value that is not an object or for a text key of the wrong
// kind. Otherwise each key stands alone: an unknown connection type becomes the simulator and an
// unknown protocol becomes generic, while the remaining keys are still read.
std::optional<ScaleConfig> ScaleConfig::fromJson(const ScaleJson& o)
{
  if (!o.is_object()) return std::nullopt;
  ScaleConfig c;
  const auto enabled = o.find("enabled");
  // Only a JSON true switches the scale on; 1 or "true" leaves it off.
  c.enabled = enabled != o.end() && enabled->is_boolean() && enabled->get<bool>();
  const auto type = o.find("connection_type");
  if (type != o.end() && type->is_string())
    c.connectionType = scaleConnectionTypeByName(QString::fromStdString(type->get<std::string>()))
                           .value_or(ScaleConnectionType::simulator);
  const auto protocol = o.find("protocol");
  if (protocol != o.end() && protocol->is_string())
    c.protocol = scaleProtocolByName(QString::fromStdString(protocol->get<std::string>())).value_or(ScaleProtocol::generic);
  if (!scaleJsonText(o, "serial_port_name", c.serialPortName)) return std::nullopt;
  c.baudRate = scaleJsonInt(o, "baud_rate").value_or(9600);
  c.dataBits = scaleJsonInt(o, "data_bits").value_or(8);
  c.stopBits = scaleJsonInt(o, "stop_bits").value_or(1);
  std::optional<QString> parity;
  if (!scaleJsonText(o, "parity", parity)) return std::nullopt;
  c.parity = parity.value_or(QStringLiteral("N"));
  if (!scaleJsonText(o, "tcp_host", c.tcpHost)) return std::nullopt;
  c.tcpPort = scaleJsonInt(o, "tcp_port");
  if (!scaleJsonText(o, "bluetooth_address", c.bluetoothAddress)) return std::nullopt;
  const auto preset = o.find("preset");
  // Unlike the four text keys above, a preset of another kind is skipped and does not make the
  // document unreadable.
  if (preset != o.end() && preset->is_string()) c.preset = QString::fromStdString(preset->get<std::string>());
  return c;
}

// Empty optional values are written as null, except the preset, whose key is left out. fromJson()
// reads both forms as none.
ScaleJson ScaleConfig::toJson() const
{
  ScaleJson o;
  o["enabled"] = enabled;
  o["connection_type"] = scaleConnectionTypeName(connectionType).toStdString();
  o["protocol"] = scaleProtocolName(protocol).toStdString();
  o["serial_port_name"] = scaleTextOrNull(serialPortName);
  o["baud_rate"] = baudRate;
  o["data_bits"] = dataBits;
  o["stop_bits"] = stopBits;
  o["parity"] = parity.toStdString();
  o["tcp_host"] = scaleTextOrNull(tcpHost);
  o["tcp_port"] = tcpPort ? ScaleJson(*tcpPort) : ScaleJson(nullptr);
  o["bluetooth_address"] = scaleTextOrNull(bluetoothAddress);
  if (preset) o["preset"] = preset->toStdString();
  return o;
}

ScaleConfig ScaleConfig::copyWith(const ScaleConfigChanges& ch) const
{
  ScaleConfig c = *this;
  // Runs before the given fields are copied, so an explicit framing value wins over the one that
  // comes with the protocol. Generic at 8N1 changed to toledo8217 becomes 7E1, and changing back
  // restores 8N1; toledo8217 with 8 data bits given ends at 8E1. The baud rate is not moved.
  if (ch.protocol && *ch.protocol != protocol) {
    if (*ch.protocol == ScaleProtocol::toledo8217) {
      c.dataBits = 7;
      c.parity = QStringLiteral("E");
      c.stopBits = 1;
    } else if (protocol == ScaleProtocol::toledo8217 && dataBits == 7 && parity == QLatin1String("E")) {
      c.dataBits = 8;
      c.parity = QStringLiteral("N");
      c.stopBits = 1;
    }
  }
  // An empty field means no change, so a stored port name or host cannot be cleared through this
  // method.
  if (ch.enabled) c.enabled = *ch.enabled;
  if (ch.connectionType) c.connectionType = *ch.connectionType;
  if (ch.protocol) c.protocol = *ch.protocol;
  if (ch.serialPortName) c.serialPortName = ch.serialPortName;
  if (ch.baudRate) c.baudRate = *ch.baudRate;
  if (ch.dataBits) c.dataBits = *ch.dataBits;
  if (ch.stopBits) c.stopBits = *ch.stopBits;
  if (ch.parity) c.parity = *ch.parity;
  if (ch.tcpHost) c.tcpHost = ch.tcpHost;
  if (ch.tcpPort) c.tcpPort = ch.tcpPort;
  return c;
}

// Replaces the protocol and the whole framing together and records the id, which makes the preset
// active. The connection type, port name and host stay as they are.
ScaleConfig ScaleConfig::applyPreset(const ScaleProtocolPreset& p) const
{
  ScaleConfig c = *this;
  c.protocol = p.protocol;
  c.baudRate = p.baudRate;
  c.dataBits = p.dataBits;
  c.stopBits = p.stopBits;
  c.parity = p.parity;
  c.preset = p.id;
  return c;
}

ScaleSerialParams ScaleConfig::serialParams() const { return {baudRate, dataBits, stopBits, parity}; }

std::optional<ScaleProtocolPreset> ScaleConfig::activePreset() const
{
  auto p = ScaleProtocolPreset::byId(preset);
  // Only the protocol is compared. With "cas_pd2_usb" stored, a change to generic hides the preset
  // and a change back to cas brings it back; a different baud rate leaves it active.
  if (!p || p->protocol != protocol) return std::nullopt;
  return p;
}

std::optional<QByteArray> ScaleConfig::pollCommand() const
{
  const auto p = activePreset();
  // None has two causes: no preset is active, or the active one has no poll command.
  return p ? p->pollCommand : std::nullopt;
}

}  // namespace vel
