// The keyboard-wedge scanner: bursts told from typing by key timing on the
// till's clock, what reaches the focused control, the scans and rejects it
// reports, the capture hook, the Arabic layout read back by physical key,
// and the one application-wide key filter.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include "core/scanner/hid_barcode_scanner.h"
#include "core/time/clock.h"
#include "test_support.h"

namespace {

// The X11 key code of a physical key (evdev + 8), as the scanner's keys
// arrive on this platform's tests.
constexpr quint32 kWedgeKeyA = 30 + 8;
constexpr quint32 kWedgeBracketRight = 27 + 8;

// More than the longest pause a burst allows.
qint64 pastBurstGap() { return vel::ScanBurstDetector::burstGap + 1; }

class WedgeTest : public ::testing::Test {
 protected:
  // One key press: true when the scanner swallowed it.
  bool press(const QString& text, Qt::KeyboardModifiers mods = Qt::NoModifier, quint32 scanCode = 0,
             int key = Qt::Key_unknown)
  {
    QKeyEvent e(QEvent::KeyPress, key, mods, scanCode, 0, 0, text);
    return scanner.handleKeyEvent(&e);
  }
  bool enter()
  {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    return scanner.handleKeyEvent(&e);
  }
  // Types `text` with `gapMs` before each key after the first; answers the
  // keys that reached the focused control.
  QString type(const QString& text, qint64 gapMs)
  {
    QString passed;
    for (qsizetype i = 0; i < text.size(); ++i) {
      if (i > 0) clock.advance(gapMs);
      if (!press(QString(text[i]))) passed += text[i];
    }
    return passed;
  }
  QStringList delivered()
  {
    vtest::drainEvents();
    QStringList out;
    for (const auto& s : scans) out << s[0].toString();
    return out;
  }

  vel::FakeClock clock;
  vel::HidBarcodeScanner scanner;
  QSignalSpy scans{&scanner, &vel::HidBarcodeScanner::scans};
  QSignalSpy rejects{&scanner, &vel::HidBarcodeScanner::rejects};
};

TEST_F(WedgeTest, AFastBurstIsOneScanAndOnlyItsFirstTwoKeysReachTheField)
{
  EXPECT_EQ(type("4006381333931", 20), "40");
  clock.advance(20);
  EXPECT_TRUE(enter());
  EXPECT_TRUE(scans.isEmpty()) << "delivered after the key handler returned";
  EXPECT_EQ(delivered(), QStringList{"4006381333931"});

  // Typed by a person: every key and the Enter pass, nothing is delivered.
  clock.advance(1000);
  EXPECT_EQ(type("4006381333931", 120), "4006381333931");
  clock.advance(120);
  EXPECT_FALSE(enter());
  EXPECT_EQ(delivered().size(), 1);
}

TEST_F(WedgeTest, PausesKeysAndTerminators)
{
  const struct {
    const char* what;
    QString keys;
    QList<qint64> gaps;  // before each key after the first, then before the Enter
    std::optional<QString> scan;
  } cases[] = {
      {"200 ms are allowed once the burst stands", "12345", {20, 20, 150, 150, 150}, "12345"},
      {"a pause of 150 ms before the second key starts afresh", "12345", {150, 20, 20, 20, 20}, "2345"},
      {"a pause before the Enter belongs to the person", "12345", {20, 20, 20, 20, 250}, {}},
      {"three characters are a burst but no scan", "123", {20, 20, 20}, {}},
      {"Tab ends a scan as Enter does", "ABCD", {10, 10, 10, 10}, "ABCD"},
      {"keys beyond ASCII or control keys pass and keep nothing", QString("12") + QChar(0x00E9) + QChar(0x08) + "3",
       {10, 10, 10, 10, 10}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scans.clear();
    clock.advance(5000);
    for (qsizetype i = 0; i < c.keys.size(); ++i) {
      if (i > 0) clock.advance(c.gaps[i - 1]);
      press(QString(c.keys[i]));
    }
    clock.advance(c.gaps.back());
    const bool tab = QString(c.what).startsWith("Tab");
    QKeyEvent end(QEvent::KeyPress, tab ? Qt::Key_Tab : Qt::Key_Return, Qt::NoModifier, tab ? "\t" : "\r");
    EXPECT_EQ(scanner.handleKeyEvent(&end), c.scan.has_value());
    EXPECT_EQ(delivered(), c.scan ? QStringList{*c.scan} : QStringList{});
  }
}

// The system's time set back between two keys is no fast key: what follows
// starts afresh, and a person's keys before it are not joined to a burst.
TEST_F(WedgeTest, AClockSetBackBetweenKeysStartsAfresh)
{
  EXPECT_EQ(type("12", 20), "12");
  clock.setNow(vel::Clock::now().addSecs(-10));
  EXPECT_EQ(type("3456", 20), "34");
  clock.advance(20);
  EXPECT_TRUE(enter());
  EXPECT_EQ(delivered(), QStringList{"3456"});
}

TEST_F(WedgeTest, ASymbologyIdentifierNeverReachesTheField)
{
  EXPECT_EQ(type("]C1010950600013435210ABC", 10), "");
  clock.advance(10);
  EXPECT_TRUE(enter());
  EXPECT_EQ(delivered(), QStringList{"]C1010950600013435210ABC"});
}

TEST_F(WedgeTest, AnOverlongBurstIsSwallowedAndRejectedOnce)
{
  const QString burst(5000, QLatin1Char('7'));
  EXPECT_EQ(type(burst, 1), "77");
  clock.advance(1);
  EXPECT_TRUE(enter());
  vtest::drainEvents();
  EXPECT_EQ(rejects.size(), 1);
  EXPECT_TRUE(delivered().isEmpty());
  // The next burst is read afresh.
  clock.advance(1000);
  type("4006381333931", 5);
  EXPECT_TRUE(enter());
  EXPECT_EQ(delivered(), QStringList{"4006381333931"});
  EXPECT_EQ(rejects.size(), 1);
}

TEST_F(WedgeTest, ControlBracketIsAGroupSeparatorOnlyInsideABurst)
{
  // Outside a burst it is the person's key.
  EXPECT_FALSE(press(QString(QChar(0x1D)), Qt::ControlModifier, kWedgeBracketRight, Qt::Key_BracketRight));
  clock.advance(1000);
  type("0109506000134352", 5);
  // As X11 reports it (the control character) and by the physical key alone.
  EXPECT_TRUE(press(QString(QChar(0x1D)), Qt::ControlModifier, kWedgeBracketRight, Qt::Key_BracketRight));
  type("10A", 5);
  EXPECT_TRUE(press(QString(), Qt::ControlModifier, kWedgeBracketRight));
  type("17250101", 5);
  EXPECT_TRUE(enter());
  EXPECT_EQ(delivered(), QStringList{"0109506000134352" + QString(QChar(0x1D)) + "10A" + QString(QChar(0x1D)) +
                                     "17250101"});
}

TEST_F(WedgeTest, TheArabicLayoutIsReadByPhysicalKey)
{
  const auto latin = [](const QString& text, Qt::KeyboardModifiers mods, quint32 scanCode) {
    return vel::HidBarcodeScanner::latinCharFor(QKeyEvent(QEvent::KeyPress, 0, mods, scanCode, 0, 0, text));
  };
  EXPECT_EQ(latin(QStringLiteral("ش"), Qt::NoModifier, kWedgeKeyA), "a");
  EXPECT_EQ(latin(QStringLiteral("ِ"), Qt::ShiftModifier, kWedgeKeyA), "A");
  EXPECT_EQ(latin(QStringLiteral("٣"), Qt::NoModifier, 0), "3");
  EXPECT_EQ(latin(QStringLiteral("۳"), Qt::NoModifier, 0), "3");
  EXPECT_EQ(latin(QStringLiteral("x"), Qt::NoModifier, kWedgeKeyA), "x");  // ASCII as it came
  EXPECT_EQ(latin(QStringLiteral("ش"), Qt::NoModifier, 0), "ش");  // no physical key known: kept
  EXPECT_EQ(latin(QString(), Qt::NoModifier, kWedgeKeyA), "");

  // Both platforms' numbering of the physical keys.
  using vel::ScanCodeSet;
  const struct {
    quint32 code;
    ScanCodeSet set;
    std::optional<quint32> usage;
  } keys[] = {
      {0x1E, ScanCodeSet::windowsSet1, 0x00070004},  // A
      {0x0B, ScanCodeSet::windowsSet1, 0x00070027},  // 0
      {0x1B, ScanCodeSet::windowsSet1, 0x00070030},  // ]
      {0x39, ScanCodeSet::windowsSet1, 0x0007002C},  // space
      {0x1C, ScanCodeSet::windowsSet1, std::nullopt},  // Enter: not a character key
      {38, ScanCodeSet::x11Evdev, 0x00070004},
      {10, ScanCodeSet::x11Evdev, 0x0007001E},  // 1
      {61, ScanCodeSet::x11Evdev, 0x00070038},  // /
      {5, ScanCodeSet::x11Evdev, std::nullopt},
      {400, ScanCodeSet::x11Evdev, std::nullopt},
  };
  for (const auto& k : keys) EXPECT_EQ(vel::HidBarcodeScanner::hidUsageOf(k.code, k.set), k.usage) << k.code;

  // A scanner typing through the Arabic layout delivers the code it meant.
  const QString arabic = QStringLiteral("١٢ش٣٤");
  for (QChar c : arabic) press(QString(c), Qt::NoModifier, c == QChar(u'ش') ? kWedgeKeyA : 0);
  EXPECT_TRUE(enter());
  EXPECT_EQ(delivered(), QStringList{"12a34"});
}

TEST_F(WedgeTest, ACaptureTakesTheScansAndOffPassesEverything)
{
  QStringList captured;
  const quint64 sheet = scanner.setCapture([&](const QString& t) { captured << t; });
  type("ABCD", 5);
  EXPECT_TRUE(enter());
  EXPECT_EQ(captured, QStringList{"ABCD"}) << "at once, inside the key handler";
  EXPECT_TRUE(delivered().isEmpty());
  // A sheet on top replaced it: the first sheet's clear leaves it.
  QStringList top;
  const quint64 onTop = scanner.setCapture([&](const QString& t) { top << t; });
  scanner.clearCapture(sheet);
  EXPECT_TRUE(scanner.hasCapture());
  scanner.clearCapture(onTop);
  EXPECT_FALSE(scanner.hasCapture());

  {
    vel::ScannerOff off(&scanner);
    EXPECT_EQ(type("4006381333931", 5), "4006381333931");
    EXPECT_FALSE(enter());
  }
  EXPECT_TRUE(scanner.enabled());
  {
    scanner.setEnabled(false);
    vel::ScannerOff lookup(&scanner, true);
  }
  EXPECT_TRUE(scanner.enabled());
  EXPECT_TRUE(delivered().isEmpty());

  // Key releases and repeats are never read.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, "a");
  QKeyEvent repeat(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a", true);
  EXPECT_FALSE(scanner.handleKeyEvent(&release));
  EXPECT_FALSE(scanner.handleKeyEvent(&repeat));
}

// The filter on the application sees each key once, at the window, before
// the window does; started twice it is still one filter.
class WedgeWindow : public QWindow {
 public:
  QString got;

 protected:
  void keyPressEvent(QKeyEvent* e) override { got += e->key() == Qt::Key_Return ? QStringLiteral("⏎") : e->text(); }
};

TEST_F(WedgeTest, OneApplicationWideFilterSeesTheKeysBeforeTheWindow)
{
  WedgeWindow window;
  window.resize(100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (char c : std::string("4006381333931")) QTest::keyClick(&window, c);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.got, "4006381333931⏎") << "not started: nothing is read";

  scanner.start();
  scanner.start();
  window.got.clear();
  clock.advance(1000);
  for (char c : std::string("4006381333931")) QTest::keyClick(&window, c);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.got, "40");
  EXPECT_EQ(delivered(), QStringList{"4006381333931"});

  // The same key handed on to an object that is no window is not read again.
  QObject item;
  for (int i = 0; i < 6; ++i) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier, "7");
    QCoreApplication::sendEvent(&item, &e);
  }
  QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QCoreApplication::sendEvent(&item, &e);
  EXPECT_EQ(delivered().size(), 1);
}

// A burst that proves to be no scan was a person typing fast: the keys it
// swallowed reach the window again, in order, before the key that ended
// it; a scan's keys never do.
TEST_F(WedgeTest, AFastPersonsKeysComeBackWhenTheirBurstIsNoScan)
{
  WedgeWindow window;
  window.resize(100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  scanner.start();
  const auto typeFast = [&](const char* keys) {
    for (const char* k = keys; *k; ++k) {
      clock.advance(20);
      QTest::keyClick(&window, *k);
    }
  };

  // An amount typed fast and confirmed: all of it, then the Enter.
  typeFast("150");
  clock.advance(20);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.got, "150⏎");

  // Typed fast and left: the pause gives the keys back by itself.
  window.got.clear();
  clock.advance(1000);
  typeFast("2750");
  EXPECT_EQ(window.got, "27");
  clock.advance(pastBurstGap());
  ASSERT_TRUE(vtest::waitUntil([&] { return window.got == "2750"; })) << window.got.toStdString();

  // Typed fast, then a key after a pause: the held keys come first.
  window.got.clear();
  clock.advance(1000);
  typeFast("483");
  clock.advance(pastBurstGap());
  QTest::keyClick(&window, '9');
  EXPECT_EQ(window.got, "4839");

  // A symbology's first key typed alone is a person's too.
  window.got.clear();
  clock.advance(1000);
  typeFast("]");
  EXPECT_EQ(window.got, "");
  clock.advance(pastBurstGap());
  ASSERT_TRUE(vtest::waitUntil([&] { return window.got == "]"; })) << window.got.toStdString();

  // A scan keeps its keys; switched off mid-burst, the keys come back.
  window.got.clear();
  clock.advance(1000);
  typeFast("4006381333931");
  clock.advance(20);
  QTest::keyClick(&window, Qt::Key_Return);
  EXPECT_EQ(window.got, "40");
  EXPECT_EQ(delivered(), QStringList{"4006381333931"});
  window.got.clear();
  clock.advance(1000);
  typeFast("9876");
  scanner.setEnabled(false);
  EXPECT_EQ(window.got, "9876");
  EXPECT_EQ(delivered().size(), 1);
}

}  // namespace
