/*
 * Checks the word rules that judge a print queue and its paper width from text, and the written
 * forms of a subnet and a finding. Tables of inputs feed the two word functions, while findings
 * are compared key by key and as a whole JSON string.
 */
#include <gtest/gtest.h>

#include "features/printing/scan/scan_models.h"

namespace vel {
namespace {

TEST(ScanWords, AQueueIsAPosPrinterByItsWordsAndAnOfficeWordWins)
{
  const struct {
    const char* text;
    bool pos;
  } cases[] = {
      {"Microsoft Print to PDF", false},
      {"POS-80 Receipt", true},
      {"Xprinter PDF driver", false},  // a non-POS word wins over a POS word
      {"Star TSP100", true},
      {"Starbucks", false},           // "star " needs its blank
      {"Generic / Text Only", true},
      {"HP LaserJet 400", false},
      {"Kitchen", true},
      {"Remote Desktop Easy Print", false},
      {"", false},
  };
  // The text is streamed into the message because the loop's line number does not tell which row
  // failed.
  for (const auto& c : cases) EXPECT_EQ(looksLikePosQueue(QString::fromUtf8(c.text)), c.pos) << c.text;
}

// Order decides when both widths occur: "58mm and 80mm" gives 58. Text without a known word, blank
// text and no model all give no width, not a default.
TEST(ScanWords, ThePaperWidthComesFromTheModelWordsAndFiftyEightIsTriedFirst)
{
  const struct {
    std::optional<QString> model;
    std::optional<int> paper;
  } cases[] = {
      {QStringLiteral("pos 80 mm"), 80},  // blanks go before matching
      {QStringLiteral("58mm and 80mm"), 58},
      {QStringLiteral("TSP143IIIU"), 80},
      {QStringLiteral("TM-P20"), 58},
      {QStringLiteral("Epson TM-T88VI"), 80},
      {QStringLiteral("HP LaserJet"), std::nullopt},
      {QStringLiteral("   "), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(paperFromModel(c.model), c.paper) << c.model.value_or("(none)").toStdString();
}

TEST(ScanRecords, ASubnetNamesItsOwnAddressAndAFindingWritesOnlyWhatItHas)
{
  EXPECT_EQ((ScanSubnet{QStringLiteral("10.0.5.7"), 16}).cidr(), QStringLiteral("10.0.5.7/16"));

  ScanFinding bare;
  bare.key = QStringLiteral("os:Kitchen");
  bare.name = QStringLiteral("Kitchen");
  bare.connection = ScanConnection::other;
  bare.steps = {QStringLiteral("local")};
  bare.savedProfileId = QStringLiteral("p1");  // never written
  QStringList keys;
  // Kept in a named variable because items() refers to the object it iterates; called on a
  // temporary, it could outlive it.
  const nlohmann::ordered_json written = bare.toJson();
  for (const auto& [k, v] : written.items()) keys << QString::fromStdString(k);
  EXPECT_EQ(keys, (QStringList{"key", "name", "connection", "verified", "pos", "health", "steps"}));

  ScanFinding full = bare;
  full.connection = ScanConnection::spoolerLan;
  full.host = QStringLiteral("192.168.1.50");
  full.port = 9100;
  full.mac = QStringLiteral("00:1b:2c:3d:4e:5f");
  full.paper = 80;
  full.health = ScanHealth::coverOpen;
  full.steps << QStringLiteral("arp");
  full.movedFrom = QStringLiteral("192.168.1.40");
  // The ordered JSON type keeps insertion order, so this string fixes the order of the keys too.
  // full is a copy of bare and still has its savedProfileId, which is absent here as well.
  EXPECT_EQ(full.toJson().dump(),
            R"({"key":"os:Kitchen","name":"Kitchen","connection":"spoolerLan","host":"192.168.1.50","port":9100,)"
            R"("mac":"00:1b:2c:3d:4e:5f","paper":80,"verified":false,"pos":false,"health":"coverOpen",)"
            R"("steps":["local","arp"],"moved_from":"192.168.1.40"})");
}

}  // namespace
}  // namespace vel
