// The scale configuration's stored document, its copy rules around Toledo's
// 7E1 framing, and the presets with their stale-id rule.
#include <gtest/gtest.h>

#include "core/scale/scale_config.h"

namespace {

using vel::ScaleConfig;
using vel::ScaleConfigChanges;
using vel::ScaleConnectionType;
using vel::ScaleProtocol;
using CfgJson = nlohmann::ordered_json;

// Takes a scale configuration through its life without a device: read from stored JSON, written
// back, and turned into a changed configuration by copyWith or applyPreset. Both of those return a
// new value, so a test assigns the result where it wants to keep it. fromJson returns an optional,
// which is empty when the document as a whole is refused. The tables stream the document or a
// label into their expectations, so that a failing row names itself.
TEST(ScaleConfigJson, MissingAndMistypedKeysFallBackToTheirDefaults)
{
  // A wrong kind under a flag, number or choice costs just that key. In the fourth row tcp_port is
  // the text "4001" and ends up empty, while tcp, sics and 2400 beside it are taken. The number 1
  // does not count as true, and the words usb and Toledo8217 select simulator and generic.
  const struct {
    const char* doc;
    bool enabled;
    ScaleConnectionType type;
    ScaleProtocol protocol;
    int baud;
    std::optional<int> port;
  } cases[] = {
      {R"({})", false, ScaleConnectionType::simulator, ScaleProtocol::generic, 9600, std::nullopt},
      {R"({"enabled":"true","baud_rate":"4800"})", false, ScaleConnectionType::simulator, ScaleProtocol::generic, 9600,
       std::nullopt},
      {R"({"enabled":1,"connection_type":"usb","protocol":"Toledo8217"})", false, ScaleConnectionType::simulator,
       ScaleProtocol::generic, 9600, std::nullopt},
      {R"({"enabled":true,"connection_type":"tcp","protocol":"sics","baud_rate":2400,"tcp_port":"4001"})", true,
       ScaleConnectionType::tcp, ScaleProtocol::sics, 2400, std::nullopt},
      {R"({"connection_type":"serial","protocol":"reversedEquals","tcp_port":4001,"data_bits":7.0})", false,
       ScaleConnectionType::serial, ScaleProtocol::reversedEquals, 9600, 4001},
  };
  for (const auto& c : cases) {
    const auto cfg = ScaleConfig::fromJson(CfgJson::parse(c.doc));
    ASSERT_TRUE(cfg) << c.doc;
    EXPECT_EQ(cfg->enabled, c.enabled) << c.doc;
    EXPECT_EQ(cfg->connectionType, c.type) << c.doc;
    EXPECT_EQ(cfg->protocol, c.protocol) << c.doc;
    EXPECT_EQ(cfg->baudRate, c.baud) << c.doc;
    EXPECT_EQ(cfg->tcpPort, c.port) << c.doc;
    // The one row that stores data_bits gives 7.0, a floating-point number in JSON, so it falls
    // back to 8 instead of becoming 7.
    EXPECT_EQ(cfg->dataBits, 8) << c.doc;
    EXPECT_EQ(cfg->parity, "N") << c.doc;
  }
}

TEST(ScaleConfigJson, AWrongKindUnderATextKeyMakesTheDocumentUnreadable)
{
  // A number, a list, a boolean and an object each stand once under a text key, and each time the
  // whole document is refused rather than the one key.
  for (const char* doc : {R"({"tcp_host":5})", R"({"serial_port_name":["COM3"]})", R"({"parity":false})",
                          R"({"bluetooth_address":{}})"})
    EXPECT_FALSE(ScaleConfig::fromJson(CfgJson::parse(doc))) << doc;
  // The top level has to be an object: an empty array is refused, whereas an empty object gives
  // the defaults.
  EXPECT_FALSE(ScaleConfig::fromJson(CfgJson::array()));
  // A preset of another kind is only dropped.
  const auto cfg = ScaleConfig::fromJson(CfgJson::parse(R"({"preset":7,"parity":null,"tcp_host":null})"));
  ASSERT_TRUE(cfg);
  EXPECT_FALSE(cfg->preset);
  // null counts as absent and not as a wrong kind, so the document stays readable and parity is N.
  EXPECT_EQ(cfg->parity, "N");
}

TEST(ScaleConfigJson, WritesEveryKeyInOrderAndThePresetOnlyWhenSet)
{
  ScaleConfig cfg;
  cfg.serialPortName = "COM3";
  // Comparing the dumped text also checks the order, because ordered_json keeps the order of
  // insertion. Unset texts and the unset port are written as null, but an unset preset has no key
  // at all.
  EXPECT_EQ(cfg.toJson().dump(),
            R"({"enabled":false,"connection_type":"simulator","protocol":"generic","serial_port_name":"COM3",)"
            R"("baud_rate":9600,"data_bits":8,"stop_bits":1,"parity":"N","tcp_host":null,"tcp_port":null,)"
            R"("bluetooth_address":null})");
  cfg = cfg.applyPreset(*vel::ScaleProtocolPreset::byId(QString("cas_pd2_usb")));
  cfg.tcpHost = "127.0.0.1";
  cfg.tcpPort = 4001;
  cfg.enabled = true;
  const CfgJson written = cfg.toJson();
  EXPECT_EQ(written.at("preset"), "cas_pd2_usb");
  const auto back = ScaleConfig::fromJson(written);
  ASSERT_TRUE(back);
  // Writing the configuration a second time and comparing shows a value that fromJson dropped or
  // altered, without naming each field.
  EXPECT_EQ(back->toJson(), written);
}

TEST(ScaleConfigCopy, AProtocolChangeMovesTheFramingToAndFromToledo)
{
  ScaleConfig generic;
  // A move to Toledo turns 8N1 into 7E1, and leaving it at 7E1 gives 8N1 again. Values named in
  // the change win field by field: with dataBits 8 given, parity still becomes E, which makes 8E1.
  // Between two other protocols a framing such as 7O2 is left alone.
  const struct {
    const char* what;
    ScaleConfig from;
    ScaleConfigChanges change;
    int dataBits;
    QString parity;
    int stopBits;
  } cases[] = {
      {"generic to toledo", generic, {.protocol = ScaleProtocol::toledo8217}, 7, "E", 1},
      {"toledo 7E1 back to generic", generic.copyWith({.protocol = ScaleProtocol::toledo8217}),
       {.protocol = ScaleProtocol::generic}, 8, "N", 1},
      {"toledo at 8N1 keeps it",
       generic.copyWith({.protocol = ScaleProtocol::toledo8217, .dataBits = 8, .parity = QString("N")}),
       {.protocol = ScaleProtocol::generic}, 8, "N", 1},
      {"cas to sics keeps 7O2",
       generic.copyWith({.protocol = ScaleProtocol::cas, .dataBits = 7, .stopBits = 2, .parity = QString("O")}),
       {.protocol = ScaleProtocol::sics}, 7, "O", 2},
      {"explicit data bits win", generic, {.protocol = ScaleProtocol::toledo8217, .dataBits = 8}, 8, "E", 1},
      {"the same protocol changes nothing", generic.copyWith({.stopBits = 2}), {.protocol = ScaleProtocol::generic},
       8, "N", 2},
  };
  for (const auto& c : cases) {
    const ScaleConfig out = c.from.copyWith(c.change);
    EXPECT_EQ(out.dataBits, c.dataBits) << c.what;
    EXPECT_EQ(out.parity, c.parity) << c.what;
    EXPECT_EQ(out.stopBits, c.stopBits) << c.what;
    // The speed is no part of the framing that moves with the protocol.
    EXPECT_EQ(out.baudRate, c.from.baudRate) << c.what;
  }
}

TEST(ScaleConfigCopy, PresetsAndAStaleId)
{
  ASSERT_EQ(vel::ScaleProtocolPreset::builtIn().size(), 3u);
  // Ids match exactly, so the upper-case form finds nothing, and neither does an absent id.
  EXPECT_FALSE(vel::ScaleProtocolPreset::byId(QString("CAS_PD2_USB")));
  EXPECT_FALSE(vel::ScaleProtocolPreset::byId(std::nullopt));
  ScaleConfig cfg;
  cfg.connectionType = ScaleConnectionType::serial;
  cfg.serialPortName = "COM4";
  cfg.bluetoothAddress = "AA:BB";
  // The preset sets the protocol and the serial parameters but leaves the chosen port, COM4, as it
  // was.
  cfg = cfg.applyPreset(*vel::ScaleProtocolPreset::byId(QString("cas_pd2_usb")));
  EXPECT_EQ(cfg.protocol, ScaleProtocol::cas);
  EXPECT_EQ(cfg.serialParams(), (vel::ScaleSerialParams{9600, 8, 1, "N"}));
  EXPECT_EQ(cfg.pollCommand(), QByteArray("\x05\x11", 2));
  EXPECT_EQ(cfg.serialPortName, "COM4");
  const ScaleConfig moved = cfg.copyWith({.protocol = ScaleProtocol::sics, .serialPortName = QString("COM5")});
  // The id survives the move from cas to sics although the preset no longer fits. The preset field
  // alone therefore does not tell whether a preset is in force; activePreset does, and the poll
  // command goes away with it.
  EXPECT_EQ(moved.preset, "cas_pd2_usb");
  EXPECT_EQ(moved.bluetoothAddress, "AA:BB");
  EXPECT_FALSE(moved.activePreset());
  EXPECT_FALSE(moved.pollCommand());
  const ScaleConfig toledo = ScaleConfig{}.applyPreset(*vel::ScaleProtocolPreset::byId(QString("toledo8217")));
  EXPECT_EQ(toledo.serialParams().toJson().dump(), R"({"baud_rate":9600,"data_bits":7,"stop_bits":1,"parity":"E"})");
}

}  // namespace
