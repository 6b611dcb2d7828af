// The scanner test card: the judging of a read (value, layout, speed, end,
// code type) over a table of reads, and the card's key capture on the fake
// clock: a scan ended by Enter, by a pause, a burst too short to count, and
// the test codes it remembers.
#include <gtest/gtest.h>

#include <QtGui/QKeyEvent>

#include "core/i18n/app_i18n.h"
#include "core/scanner/scan_strings.h"
#include "features/printing/presentation/scanner_test_card.h"
#include "test_support.h"

namespace vel {
namespace {

// The value sits between a left-to-right isolate (U+2066) and its closing mark (U+2069), which
// keep digits in order inside a right-to-left sentence. The marks are invisible but count in a
// string compare, so the expected messages have to carry them too.
QString cardIsolated(const QString& v) { return QChar(0x2066) + v + QChar(0x2069); }

// Raw and judged text start out equal; a test that needs them to differ overwrites raw afterwards.
// An empty gap list means even 10 ms gaps.
ScanTestRead cardRead(const QString& text, QList<int> gaps = {}, ScanTestEnd end = ScanTestEnd::enter)
{
  // There is one gap fewer than characters, so 13 digits get 12 gaps. The max with 0 keeps an
  // empty text from asking for a list of length -1.
  if (gaps.isEmpty()) gaps = QList<int>(std::max<qsizetype>(text.size() - 1, 0), 10);
  return ScanTestRead{text, text, gaps, end};
}

// Flattens a check to one string, such as "- message / fix", so a single compare covers order,
// verdict, wording and fix.
QStringList cardMessages(const QList<ScanCheck>& checks)
{
  QStringList out;
  for (const ScanCheck& c : checks) out << QString(c.ok ? "+ " : "- ") + c.message + (c.fix ? " / " + *c.fix : QString());
  return out;
}

class ScanTestAnalyzerTest : public ::testing::Test {
 protected:
  // The expected texts are English literals and the language belongs to one shared I18n instance,
  // so it is set before each test.
  void SetUp() override { I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
};

TEST_F(ScanTestAnalyzerTest, ATestScanThatArrivesWholeFastAndEndedPassesEveryCheck)
{
  // The order of the checks is part of the contract: value 0, layout 1, speed 2, end 3, code type
  // 4. The tests below pick checks by these positions.
  const QList<ScanCheck> checks = ScanTestAnalyzer::run(cardRead("4006381333931"), ScannerSettings{});
  EXPECT_EQ(cardMessages(checks),
            (QStringList{"+ Code received exactly: " + cardIsolated("4006381333931"), "+ Characters arrived in English",
                         "+ Scanner speed is fine (slowest gap 10 ms)", "+ The scanner ends with Enter",
                         "+ Code type (" + cardIsolated("EAN-13") + ") is allowed in scanner settings"}));
  // Blanks around the link and a "]Q1" prefix in front of it do not stop it from being recognised.
  EXPECT_EQ(ScanTestAnalyzer::target("  ]Q1" + ScanTestAnalyzer::qrTarget() + " "), "qr");
}

TEST_F(ScanTestAnalyzerTest, EachFaultIsNamedWithItsFix)
{
  const QString qr = ScanTestAnalyzer::qrTarget();
  const QString longCode(60, QLatin1Char('7'));
  // The check field is the position of the one entry compared, as a read may fail others too. The
  // gap rows show that early gaps have a tighter limit: 80 and 85 ms pass in the first two places
  // and 95 fails in either, while from the third on 200 passes and 201 fails.
  const struct {
    const char* what;
    ScanTestRead read;
    int check;
    QString expected;
  } cases[] = {
      {"QR link in capitals", cardRead(qr.toUpper()), 0,
       "- A different code arrived: " + cardIsolated(qr.toUpper()) + " / " + ScanStrings::t("fixValueCaps")},
      {"cut code", cardRead("400638133"), 0,
       "- A different code arrived: " + cardIsolated("400638133") + " / " + ScanStrings::t("fixValueShort")},
      {"a product's code", cardRead("6291000000006"), 0,
       "- A different code arrived: " + cardIsolated("6291000000006") + " / " + ScanStrings::t("fixValueOther")},
      {"a long value is cut", cardRead(longCode), 0,
       "- A different code arrived: " + cardIsolated(QString(48, QLatin1Char('7')) + QChar(0x2026)) + " / " +
           ScanStrings::t("fixValueOther")},
      {"gaps at the limits", cardRead("4006381", {80, 85, 190, 199, 200, 10}), 2,
       "+ Scanner speed is fine (slowest gap 200 ms)"},
      {"95 ms first gap", cardRead("4006381", {95, 10, 10, 10, 10, 10}), 2,
       "- The scanner is slow (95 ms between characters) / " + ScanStrings::t("fixSpeed")},
      {"95 ms second gap", cardRead("4006381", {10, 95, 10, 10, 10, 10}), 2,
       "- The scanner is slow (95 ms between characters) / " + ScanStrings::t("fixSpeed")},
      {"201 ms third gap", cardRead("4006381", {10, 10, 201, 10, 10, 10}), 2,
       "- The scanner is slow (201 ms between characters) / " + ScanStrings::t("fixSpeed")},
      {"ended by Tab", cardRead("4006381333931", {}, ScanTestEnd::tab), 3, "+ The scanner ends with Tab"},
      {"ended by a pause", cardRead("4006381333931", {}, ScanTestEnd::none), 3,
       "- The scanner does not end with Enter / " + ScanStrings::t("fixEnd")},
      {"]E0 and 12 digits", cardRead("]E0036000291452"), 4,
       "+ Code type (" + cardIsolated("UPC-A") + ") is allowed in scanner settings"},
  };
  for (const auto& c : cases) {
    const QStringList got = cardMessages(ScanTestAnalyzer::run(c.read, ScannerSettings{}));
    // Guards the indexing below: a read without a type check yields four entries, and position 4
    // would then lie past the end.
    ASSERT_GT(got.size(), c.check) << c.what;
    EXPECT_EQ(got[c.check], c.expected) << c.what;
  }

  // Arabic letters fail the layout while the value, judged in Latin form,
  // still passes.
  ScanTestRead arabic = cardRead("4006381333931");
  // Text keeps its Latin digits, so the layout verdict comes from raw and the value verdict does
  // not.
  arabic.raw = QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١");
  const QList<ScanCheck> checks = ScanTestAnalyzer::run(arabic, ScannerSettings{});
  EXPECT_TRUE(checks[0].ok);
  EXPECT_FALSE(checks[1].ok);
  EXPECT_EQ(checks[1].fix, ScanStrings::t("fixLayout"));

  // An unclassified read that is no test code has no type check.
  EXPECT_EQ(ScanTestAnalyzer::run(cardRead("hello world"), ScannerSettings{}).size(), 4);

  // The store's settings: a type turned off, and the scanner itself off.
  ScannerSettings qrOff;
  qrOff.symbologies.insert("qr", false);
  EXPECT_EQ(cardMessages(ScanTestAnalyzer::run(cardRead(qr), qrOff)).last(),
            "- Code type (" + cardIsolated("QR") + ") is off in scanner settings / " + ScanStrings::t("fixType"));
  ScannerSettings off;
  off.enabled = false;
  const QList<ScanCheck> offChecks = ScanTestAnalyzer::run(cardRead("hello world"), off);
  // The same text gave four checks with the scanner on. Switched off, it gains a fifth, which
  // carries no fix.
  ASSERT_EQ(offChecks.size(), 5);
  EXPECT_EQ(offChecks.last(), (ScanCheck{false, ScanStrings::t("testScannerOff"), std::nullopt}));
}

class ScannerTestCardTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    card.show();
  }
  // Keys `gapMs` apart by their own time stamps, as a scanner's arrive.
  bool key(int code, const QString& text)
  {
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, text);
    // A key event built by hand has time stamp 0, so without this line all keys would seem to
    // arrive at once.
    press.setTimestamp(stamp_);
    return card.handleKey(&press);
  }
  // Stamp and fake clock move together, after the last character as well, so whatever follows
  // comes gapMs after it. The key code is Key_unknown throughout, which means the card has to go
  // by the text.
  void typed(const QString& code, int gapMs)
  {
    for (const QChar c : code) {
      EXPECT_TRUE(key(Qt::Key_unknown, QString(c)));
      stamp_ += ulong(gapMs);
      clock.advance(gapMs);
    }
  }

  FakeClock clock;
  ScannerSettings settings;
  int passes = 0;
  // The card asks for the settings through a callback, so a test can change them after the card is
  // built. Being declared after the clock, the card is also destroyed before it.
  ScannerTestCard card{[this] { return settings; }, [this] { ++passes; }};
  ulong stamp_ = 1000;
};

TEST_F(ScannerTestCardTest, AScanEndedByEnterPassesAndAPauseEndsOneWithoutAnEndKey)
{
  EXPECT_FALSE(key(Qt::Key_Return, "\r")) << "an Enter with nothing collected works as usual";
  EXPECT_TRUE(card.waiting());
  typed("4006381333931", 10);
  EXPECT_TRUE(key(Qt::Key_Return, "\r"));
  EXPECT_TRUE(card.passed());
  EXPECT_EQ(passes, 1);
  EXPECT_TRUE(card.eanRead());
  // Thirteen characters leave twelve gaps; the Enter adds none.
  EXPECT_EQ(card.lastRead()->gaps, QList<int>(12, 10));

  // The same scan without an end key: judged once 600 ms have passed.
  typed("4006381333931", 10);
  // typed() has already moved the clock 10 ms past the last key. Adding 600 - 11 = 589 makes 599
  // ms, when the earlier read must still stand, and the next 1 ms reaches the limit.
  clock.advance(ScannerTestCard::kIdleMs - 11);
  EXPECT_TRUE(card.lastRead()->end == ScanTestEnd::enter);
  clock.advance(1);
  EXPECT_TRUE(card.lastRead()->end == ScanTestEnd::none);
  EXPECT_FALSE(card.passed());
  EXPECT_EQ(card.checkList()[3].message, ScanStrings::t("chkEndNone"));
  EXPECT_EQ(passes, 1);

  // Another code: the EAN-13 tile stays read.
  typed("6291000000006", 10);
  EXPECT_TRUE(key(Qt::Key_Tab, "\t"));
  EXPECT_FALSE(card.checkList()[0].ok);
  EXPECT_TRUE(card.eanRead());
  EXPECT_FALSE(card.qrRead());
}

TEST_F(ScannerTestCardTest, ThreeKeysAreNoScanAndAHiddenCardTakesNothing)
{
  typed("400", 10);
  // With nothing collected the same key is refused, so the return value tells whether characters
  // were pending, not whether a scan was judged.
  EXPECT_TRUE(key(Qt::Key_Return, "\r")) << "the Enter of a burst is swallowed";
  EXPECT_TRUE(card.waiting());
  EXPECT_FALSE(key(Qt::Key_unknown, QString(QChar(7)))) << "a control character passes";

  // With the scanner off in the store's settings a whole test code never
  // passes.
  settings.enabled = false;
  typed("4006381333931", 10);
  // Key_Enter is the keypad's key; it ends a scan just as Key_Return does.
  EXPECT_TRUE(key(Qt::Key_Enter, "\r"));
  EXPECT_FALSE(card.passed());
  EXPECT_EQ(card.checkList().last().message, ScanStrings::t("testScannerOff"));
  EXPECT_EQ(passes, 0);

  card.hide();
  typed("4006", 10);
  clock.advance(1000);
  EXPECT_EQ(card.lastRead()->text, "4006381333931");
}

}  // namespace
}  // namespace vel
