// Each scale protocol's frames as the scales send them, the lines that must
// give nothing, the poll requests and the probe's choice among parsers.
#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>

#include <cmath>

#include "core/scale/scale_parsers.h"

namespace {

using vel::ScaleProtocol;

// A parser answers a line in one of three ways: no reading, a reading with a weight in kilograms,
// or a reading whose weight is NaN for a status frame. The frame table checks all three for each
// protocol, and the random lines check that no weight is ever below zero. ProbeScaleParser sits on
// top of the single parsers: it credits a line to one protocol and names the best so far, so it
// carries state from call to call and the order of calls matters.
TEST(ScaleParsers, FramesOfEveryProtocol)
{
  const double nan = std::nan("");
  const struct {
    ScaleProtocol protocol;
    // Where a digit follows the start byte the literal is split in two, because a hex escape would
    // otherwise swallow the digits after it. Reversed frames are read from the back: "=005.1"
    // becomes 1.500, and "=50-" becomes -05, which is held at 0.
    QString line;
    // Other units are converted, so 500 g is 0.5 and 2.5 lb is 2.5 * 0.45359237 = 1.133980925.
    // Weights below zero are expected as 0, not as no reading. The loose parser takes a bare 1250
    // as 1.25 but 12.5 as it stands.
    std::optional<double> kg;  // none: no reading; NaN: a status frame
    // Compared only when a reading is expected; in the rows without one the false has no effect.
    bool stable;
  } cases[] = {
      {ScaleProtocol::generic, "ST,GS,+0001.250kg", 1.25, true},
      {ScaleProtocol::generic, " US,NT,-0.020kg \r", 0, false},
      {ScaleProtocol::generic, "st,gs,500g", 0.5, true},
      {ScaleProtocol::generic, "ST,GS,1.2 oz", std::nullopt, false},
      {ScaleProtocol::generic, "ST,GS,1.2kg trailing", std::nullopt, false},
      {ScaleProtocol::cas, "\x02S 001.250kg", 1.25, true},
      {ScaleProtocol::cas, "\x02S-001.250kg", 0, false},
      {ScaleProtocol::cas, "\x02U 000.500kg", 0.5, false},
      {ScaleProtocol::cas, "\x02ST,GS,- 0.150kg\x03", 0, true},
      {ScaleProtocol::cas, "weight US,GS, 2.5 lb now", 1.133980925, false},
      {ScaleProtocol::cas, "\x02X 1.0kg", std::nullopt, false},
      {ScaleProtocol::toledo8217, "\x02" "01.234", 1.234, true},
      {ScaleProtocol::toledo8217, "noise\x02" "01.234 N\x03", 1.234, true},
      {ScaleProtocol::toledo8217, "\x02?D", 0, false},
      {ScaleProtocol::toledo8217, "\x02?A", nan, false},
      {ScaleProtocol::toledo8217, "\x02?B", nan, false},
      {ScaleProtocol::toledo8217, "\x02?\x40", std::nullopt, false},
      {ScaleProtocol::toledo8217, "\x02?", std::nullopt, false},
      {ScaleProtocol::toledo8217, "W,U, 250 , g", 0.25, false},
      {ScaleProtocol::toledo8217, "W,S,-1.0,kg", 0, true},
      {ScaleProtocol::sics, "S S     100.00 g", 0.1, true},
      {ScaleProtocol::sics, "S D 1.5 kg", 1.5, false},
      {ScaleProtocol::sics, "S I", std::nullopt, false},
      {ScaleProtocol::sics, "S +", std::nullopt, false},
      {ScaleProtocol::sics, "S S 12.3", std::nullopt, false},
      {ScaleProtocol::sics, "S S abc kg", std::nullopt, false},
      {ScaleProtocol::sics, "S", std::nullopt, false},
      {ScaleProtocol::reversedEquals, "=005.1", 1.5, true},
      {ScaleProtocol::reversedEquals, "=1", std::nullopt, false},
      {ScaleProtocol::reversedEquals, "=12a45", std::nullopt, false},
      {ScaleProtocol::reversedEquals, "=5-1", std::nullopt, false},
      {ScaleProtocol::reversedEquals, "=50-", 0, true},
      {ScaleProtocol::reversedEquals, "=...", std::nullopt, false},
      {ScaleProtocol::loose, "  12.5  ", 12.5, true},
      {ScaleProtocol::loose, "1250", 1.25, true},
      {ScaleProtocol::loose, "MOTION 1.2kg", 1.2, false},
      {ScaleProtocol::loose, "D  0.3", 0.3, false},
      {ScaleProtocol::loose, "Net - 2 lb", 0, true},
      {ScaleProtocol::loose, QString(37, 'a') + "1.25", std::nullopt, false},
      {ScaleProtocol::loose, "\x02\x03", std::nullopt, false},
      {ScaleProtocol::loose, "no digits here", std::nullopt, false},
  };
  for (const auto& c : cases) {
    const auto r = vel::scaleParserFor(c.protocol)->parse(c.line);
    const std::string what = vel::scaleProtocolName(c.protocol).toStdString() + " " + c.line.toStdString();
    // Stops on a mismatch, since the expected weight is dereferenced below.
    ASSERT_EQ(r.has_value(), c.kg.has_value()) << what;
    if (!r) continue;
    // NaN is near nothing, not even itself, so status frames need their own check.
    if (std::isnan(*c.kg))
      EXPECT_TRUE(std::isnan(r->weightKg)) << what;
    else
      EXPECT_NEAR(r->weightKg, *c.kg, 1e-9) << what;
    EXPECT_EQ(r->stable, c.stable) << what;
    // The start byte is framing and must not remain in the text kept with a reading.
    EXPECT_FALSE(r->raw.contains(QChar(0x02))) << what;
  }
}

TEST(ScaleParsers, PollRequestsAndTheOverride)
{
  EXPECT_FALSE(vel::scaleParserFor(ScaleProtocol::generic)->pollRequest());
  EXPECT_EQ(vel::scaleParserFor(ScaleProtocol::toledo8217)->pollRequest(), QByteArray("W"));
  EXPECT_EQ(vel::scaleParserFor(ScaleProtocol::sics)->pollRequest(), QByteArray("SI\r\n"));
  // The wrapper replaces only the poll bytes; lines still go to the wrapped CAS parser, as the
  // weight below shows. The length is given so that the array does not depend on a terminator.
  vel::PollOverrideScaleParser pd2(vel::scaleParserFor(ScaleProtocol::cas), QByteArray("\x05\x11", 2));
  EXPECT_EQ(pd2.pollRequest(), QByteArray("\x05\x11", 2));
  EXPECT_DOUBLE_EQ(pd2.parse("\x02S 001.250kg")->weightKg, 1.25);
  vel::ProbeScaleParser probe;
  // The probe does not know the protocol yet, so each call moves on to the other request and a
  // scale that knows just one of them is still asked every second time.
  EXPECT_EQ(probe.pollRequest(), QByteArray("W"));
  EXPECT_EQ(probe.pollRequest(), QByteArray("SI\r\n"));
  EXPECT_EQ(probe.pollRequest(), QByteArray("W"));
}

TEST(ScaleParsers, TheProbeCountsTheFirstParserThatReadsALine)
{
  vel::ProbeScaleParser probe;
  EXPECT_FALSE(probe.best());
  EXPECT_FALSE(probe.parse("no digits"));
  // A line no parser reads must not count for any of them.
  EXPECT_FALSE(probe.best());
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(probe.parse("\x02S 001.250kg"));
  EXPECT_EQ(probe.best(), ScaleProtocol::cas);
  // One line scores for one parser only, so all four went to CAS and none to the loose one.
  EXPECT_EQ(probe.hits(ScaleProtocol::loose), 0);

  vel::ProbeScaleParser tie;
  for (int i = 0; i < 3; ++i) {
    tie.parse("S S 1.0 kg");  // SICS; the loose parser would read it too
    tie.parse("ST,GS,1.0kg junk");  // CAS's unanchored form takes it before generic
  }
  EXPECT_EQ(tie.hits(ScaleProtocol::sics), 3);
  EXPECT_EQ(tie.hits(ScaleProtocol::cas), 3);
  // With three hits each, CAS wins although the SICS line came first in every round: a tie is not
  // settled by which was seen first.
  EXPECT_EQ(tie.best(), ScaleProtocol::cas);
  vel::ProbeScaleParser genericFirst;
  for (int i = 0; i < 3; ++i) {
    genericFirst.parse("S S 1.0 kg");
    genericFirst.parse("US,GS,1.0kg");  // CAS reads it first: generic never gets a hit here
  }
  EXPECT_EQ(genericFirst.hits(ScaleProtocol::generic), 0);
}

TEST(ScaleParsers, RandomLinesNeverGiveANegativeWeight)
{
  // The fixed seed gives the same lines on every run, so a failing line can be had again.
  QRandomGenerator rng(112);
  // Mostly characters the real frames use, so that lines get past the first checks of a parser,
  // plus an accented letter and an Arabic-Indic digit, which is a digit to Unicode but not ASCII.
  const QString alphabet = QStringLiteral("0123456789.-+ =?,SUTGNDIkglbW\x02\x03 \u00e9\u0661");
  for (int round = 0; round < 4000; ++round) {
    QString line;
    // The upper bound is exclusive: lines are 0 to 49 characters long, the empty one included.
    const int n = int(rng.bounded(0, 50));
    for (int i = 0; i < n; ++i) line.append(alphabet.at(rng.bounded(alphabet.size())));
    for (const auto p : vel::allScaleProtocols()) {
      const auto r = vel::scaleParserFor(p)->parse(line);
      if (!r) continue;
      if (std::isnan(r->weightKg)) {
        // Only this protocol has status frames, so NaN from another parser would be a weight gone
        // wrong.
        ASSERT_EQ(p, ScaleProtocol::toledo8217);
      } else {
        ASSERT_GE(r->weightKg, 0) << line.toStdString();
      }
    }
  }
}

}  // namespace
