// The scale's byte stream cut into frames at any chunking, the counters the
// diagnosis reads, and both stability sets, on the till's fake clock.
#include <gtest/gtest.h>

#include <QtCore/QRandomGenerator>

#include <cmath>

#include "core/scale/scale_frames.h"
#include "core/scale/scale_parsers.h"
#include "core/time/clock.h"

namespace {

using vel::ScaleReading;
using vel::SerialFrameProcessor;
using vel::StabilityDetector;

// Feeds bytes straight into SerialFrameProcessor and checks the readings addBytes returns together
// with the buffer and counters it leaves behind. Bytes gather until a frame is complete; the
// protocol's parser then reads it, and the stability detector sets it against the frames before
// it. Stability depends on when frames arrive, so those tests move a fake clock between calls.
// State lasts from call to call, which is why a case that needs a fresh start builds a new
// processor.
SerialFrameProcessor framesWith(vel::ScaleProtocol p, StabilityDetector d = StabilityDetector::streaming())
{
  return SerialFrameProcessor(vel::scaleParserFor(p), d);
}

TEST(ScaleFrames, LineEndsAtAnyChunking)
{
  auto f = framesWith(vel::ScaleProtocol::generic);
  EXPECT_TRUE(f.addBytes("ST,GS,+1.2").empty());
  auto out = f.addBytes("34kg\r\n");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_DOUBLE_EQ(out[0].weightKg, 1.234);
  EXPECT_EQ(out[0].raw, "ST,GS,+1.234kg");
  EXPECT_EQ(f.stats().lines, 1);  // the LF after the CR is an empty line, not counted
  // Ten bytes from the first chunk and six from the second, line ends included.
  EXPECT_EQ(f.stats().bytes, 16);

  auto cas = framesWith(vel::ScaleProtocol::cas);
  // The closing \x03 completes the frame without any line end.
  out = cas.addBytes("\x02S 001.250kg\x03");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_DOUBLE_EQ(out[0].weightKg, 1.25);

  auto rev = framesWith(vel::ScaleProtocol::reversedEquals);
  // Here the next = closes a frame. The second one therefore waits in the buffer until another =
  // arrives, although all its digits are there.
  out = rev.addBytes("=00.500=00.500");
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].raw, "=00.500");
  EXPECT_EQ(rev.buffer(), "=00.500");
  EXPECT_EQ(rev.addBytes("=").size(), 1u);
}

TEST(ScaleFrames, AStreamWithNoLineEndKeepsItsLastCharacters)
{
  auto f = framesWith(vel::ScaleProtocol::loose);
  // 600 characters with the number placed so that the last 64 are 12.5 and its 60 blanks; keeping
  // fewer would cut into the number.
  const QByteArray noise = QByteArray(536, 'x') + QByteArray("12.5") + QByteArray(60, ' ');
  const auto out = f.addBytes(noise);
  EXPECT_TRUE(f.buffer().isEmpty());
  ASSERT_EQ(out.size(), 1u);  // the kept 64 characters were read as one line
  EXPECT_DOUBLE_EQ(out[0].weightKg, 12.5);
  EXPECT_EQ(f.stats().lines, 1);
  auto g = framesWith(vel::ScaleProtocol::generic);
  EXPECT_TRUE(g.addBytes(QByteArray(600, 'z')).empty());
  // A line without a weight is still recorded, shortened to 40 characters.
  EXPECT_EQ(g.stats().lastLines, QStringList{QString(40, 'z')});
}

TEST(ScaleFrames, CountersAndTheLastFiveLines)
{
  auto f = framesWith(vel::ScaleProtocol::cas);
  QByteArray stream;
  for (int i = 0; i < 7; ++i) stream += "\x02S 00" + QByteArray::number(i) + ".250kg  and a long tail of words after it\x03";
  stream += "\xff\xfe garbage\r";
  const auto out = f.addBytes(stream);
  EXPECT_EQ(out.size(), 7u);
  const auto& s = f.stats();
  EXPECT_EQ(s.lines, 8);
  EXPECT_EQ(s.parsedLines, 7);
  EXPECT_EQ(s.stableLines, 7);
  EXPECT_DOUBLE_EQ(s.maxWeightKg, 6.25);
  // The two are \xff and \xfe. The frame marks \x02 and \x03 and the CR count as printable here,
  // or the difference would be larger.
  EXPECT_EQ(s.bytes - s.printableBytes, 2);
  ASSERT_EQ(s.lastLines.size(), 5);
  // Of the eight lines the last five remain: the weights 3.250 to 6.250 and the garbage.
  EXPECT_EQ(s.lastLines.first(), QString("S 003.250kg  and a long tail of words after it").left(40));
  EXPECT_EQ(s.lastLines.last(), QString(QChar::ReplacementCharacter) + QChar::ReplacementCharacter + " garbage");
  f.reset();
  EXPECT_EQ(f.stats().bytes, 0);
  EXPECT_TRUE(f.stats().lastLines.isEmpty());
}

TEST(ScaleFrames, StreamingStabilityNeedsFiveCloseFramesInOneSecond)
{
  vel::FakeClock clock;
  // The second row spreads over 3 g and never settles, the third over 2 g and does, so the
  // tolerance lies between them. Five frames 100 ms apart span 400 ms, well inside the second.
  const struct {
    std::vector<const char*> frames;
    std::vector<bool> stable;
  } cases[] = {
      {{"0.500", "0.500", "0.500", "0.500", "0.500"}, {false, false, false, false, true}},
      {{"0.500", "0.500", "0.503", "0.500", "0.500"}, {false, false, false, false, false}},
      {{"0.500", "0.502", "0.500", "0.501", "0.502"}, {false, false, false, false, true}},
  };
  for (const auto& c : cases) {
    auto f = framesWith(vel::ScaleProtocol::generic);
    std::vector<bool> got;
    for (const char* w : c.frames) {
      for (const auto& r : f.addBytes(QByteArray("ST,GS,") + w + "kg\r\n")) got.push_back(r.stable);
      clock.advance(100);
    }
    EXPECT_EQ(got, c.stable) << c.frames[2];
  }
  // A frame in motion gives an unstable reading and leaves the window as it is.
  auto f = framesWith(vel::ScaleProtocol::generic);
  // Four frames are one short of stable. The 0.700 in motion would spoil the window if it entered
  // it, so the fifth matching frame being stable shows that it did not.
  for (int i = 0; i < 4; ++i) f.addBytes("ST,GS,0.500kg\r\n");
  EXPECT_FALSE(f.addBytes("US,GS,0.700kg\r\n").front().stable);
  EXPECT_TRUE(f.addBytes("ST,GS,0.500kg\r\n").front().stable);
  // Frames older than the window do not count.
  auto slow = framesWith(vel::ScaleProtocol::generic);
  // At the fifth frame the first is 1200 ms old, which leaves four inside the window.
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(slow.addBytes("ST,GS,0.500kg\r\n").front().stable);
    clock.advance(300);
  }
}

TEST(ScaleFrames, PolledStabilityAndTheToledoStatusFrame)
{
  vel::FakeClock clock;
  auto f = framesWith(vel::ScaleProtocol::toledo8217, StabilityDetector::polled());
  EXPECT_FALSE(f.addBytes("\x02" "1.200\r").front().stable);
  clock.advance(400);
  EXPECT_TRUE(f.addBytes("\x02" "1.202\r").front().stable);
  // The earlier frames are now too old to count, so the same weight stands alone and is not
  // stable.
  clock.advance(1300);
  EXPECT_FALSE(f.addBytes("\x02" "1.202\r").front().stable);
  const auto status = f.addBytes("\x02?A\r");
  ASSERT_EQ(status.size(), 1u);
  // The status frame carries no weight of its own: the reading repeats the last one, 1.202, as
  // unstable.
  EXPECT_EQ(status[0], (ScaleReading{1.202, false, "?A"}));
  EXPECT_DOUBLE_EQ(f.stats().maxWeightKg, 1.202);
}

TEST(ScaleFrames, RandomBytesNeverGiveANegativeOrNanWeight)
{
  auto probe = std::make_shared<vel::ProbeScaleParser>();
  SerialFrameProcessor f(probe, StabilityDetector::streaming());
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  QRandomGenerator rng(74);
  // Characters the protocols use, so that whole frames do come about; about one byte in four is
  // arbitrary instead.
  const QByteArray alphabet("0123456789.=-+ \r\n\x02\x03?SUTGNkglbW,=\xff\xc3");
  for (int round = 0; round < 3000; ++round) {
    QByteArray chunk;
    const int n = int(rng.bounded(1, 40));
    for (int i = 0; i < n; ++i)
      chunk.append(rng.bounded(4) == 0 ? char(rng.bounded(256)) : alphabet.at(rng.bounded(alphabet.size())));
    for (const auto& r : f.addBytes(chunk)) {
      ASSERT_FALSE(std::isnan(r.weightKg)) << chunk.toHex().constData();
      ASSERT_GE(r.weightKg, 0) << chunk.toHex().constData();
    }
    ASSERT_LE(f.buffer().size(), SerialFrameProcessor::kMaxBufferChars + 40 * 3);
    ASSERT_LE(f.stats().lastLines.size(), 5);
  }
  // Without this the loop would also pass if no line had ever been parsed.
  EXPECT_GT(f.stats().parsedLines, 0);
}

}  // namespace
