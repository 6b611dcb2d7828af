// The sign-in views' rules that live in C++: the keypad's press filter and
// geometry, the pairing code, the banner message, the safe links and the QR
// matrix.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_types.h"
#include "core/qr/qr_code.h"
#include "core/time/clock.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/signin_views/code_keypad_gate.h"
#include "features/auth/presentation/signin_views/device_state_model.h"
#include "features/auth/presentation/signin_views/login_view_model.h"
#include "features/auth/presentation/signin_views/pair_device_model.h"
#include "features/auth/presentation/signin_views/session_end_banner_model.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "counting_sign_in_ports.h"
#include "test_support.h"

#include <QUrlQuery>

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Checks small rules directly, mostly through tables of inputs and expected results, without a
// back end or a drawn screen. Key presses pass through the debounce, then the gate, then the
// feedback that names a tone. Time comes from explicit stamps or a fake clock, and browser opening
// from a callback, so each outcome is repeatable. The language tests share one I18n instance and
// therefore choose their language before reading text.
TEST(KeyPressDebounce, DropsDoubleTouchesByTimeAndKey)
{
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    // Time from the first press to the second; negative when the clock went back. The same key
    // counts again from 150 ms and another key from 80 ms, both limits included, while a negative
    // gap always counts in this table.
    qint64 gapMs;
    bool counted;
  } cases[] = {
      {"same key 120 ms", "A", "A", 120, false}, {"other key 100 ms", "A", "B", 100, true},
      {"other key 60 ms", "A", "B", 60, false},  {"same key 60 ms", "A", "A", 60, false},
      {"same key 200 ms", "A", "A", 200, true},  {"same key 150 ms", "A", "A", 150, true},
      {"other key 80 ms", "A", "B", 80, true},   {"clock went back", "A", "A", -40, true},
  };
  for (const Case& c : cases) {
    KeyPressDebounce d;
    ASSERT_TRUE(d.accept(c.first, 1000, KeyPressDebounce::Source::pointer));
    EXPECT_EQ(d.accept(c.second, 1000 + c.gapMs, KeyPressDebounce::Source::pointer), c.counted) << c.name;
  }
}

TEST(KeyPressDebounce, ComparesOnlyPressesOfTheSameClockAndDroppedPressesAreNotRemembered)
{
  KeyPressDebounce d;
  ASSERT_TRUE(d.accept("A", 5000, KeyPressDebounce::Source::pointer));
  // Assistive technology presses carry no pointer time stamp.
  EXPECT_TRUE(d.accept("A", 5010, KeyPressDebounce::Source::stopwatch));
  // Only 20 ms after the pointer press at 5000, yet it counts: the last counted press came from
  // the stopwatch, and only that latest one is compared.
  EXPECT_TRUE(d.accept("A", 5020, KeyPressDebounce::Source::pointer));
  // A dropped press does not move the window: 90 ms after the last counted one counts.
  EXPECT_FALSE(d.accept("B", 5060, KeyPressDebounce::Source::pointer));
  // Measured from the dropped press at 5060 the gap would be 50 ms, and this press would be
  // refused.
  EXPECT_TRUE(d.accept("B", 5110, KeyPressDebounce::Source::pointer));
}

TEST(CodeKeypadGate, StopwatchTimesPressesWithoutAPointerStamp)
{
  FakeClock clock;
  CodeKeypadGate gate;
  // A stamp of 0 means the press has none, so the gate takes the time from the clock, which the
  // fake one controls here.
  EXPECT_TRUE(gate.press("del", 0));
  clock.advance(50);
  EXPECT_FALSE(gate.press("7", 0));
  clock.advance(100);
  // This is 150 ms after the delete. Had the dropped 7 been remembered, it would be the same key
  // after only 100 ms and would be refused.
  EXPECT_TRUE(gate.press("7", 0));
}

TEST(CodeKeypadGate, CountedPressesSoundTheirDigitOrTheDeleteTick)
{
  vtest::MemoryPrefs prefs;
  FakeClock clock;
  QStringList tones;
  // The callback stands where a sound would be played and records the key name it is given.
  PinPadFeedback feedback{prefs, {.playTone = [&](const QString& key) { tones << key; }}};
  CodeKeypadGate gate;
  gate.setFeedback(&feedback);
  for (const char* key : {"7", "A", "next", "del"}) {
    EXPECT_TRUE(gate.press(key, 0)) << key;
    // 200 ms is beyond both debounce windows, so each press in the loop counts.
    clock.advance(200);
  }
  EXPECT_TRUE(gate.press("3", 0));
  EXPECT_FALSE(gate.press("4", 0));  // a double touch: dropped, and silent
  // Only digits have tones of their own: A, next and del all give the delete tick, and the dropped
  // 4 leaves no entry.
  EXPECT_EQ(tones, QStringList({"7", "del", "del", "del", "3"}));
}

TEST(CodeKeypadGate, LayoutsAndKeySizes)
{
  const QStringList letters = CodeKeypadGate::rows(true);
  // The digits 7, 8 and 9 are not part of the letter rows, so they are added here to get the full
  // set of characters.
  const QString all = letters.join(QString()) + "789";
  for (const QChar c : QStringLiteral("ILO01")) EXPECT_FALSE(all.contains(c)) << QString(c).toStdString();
  // 26 letters and 10 digits make 36; without the five that are easily confused, 31 remain.
  EXPECT_EQ(all.size(), 31);
  // The expected sizes work out as seven columns and five rows, less 8 for each key: 440 / 7 - 8 =
  // 54.86 and 384 / 5 - 8 = 68.8. The next key spans three columns: 3 * 440 / 7 - 8 = 180.57.
  const QVariantMap g = CodeKeypadGate::geometry(440, 384, true);
  EXPECT_NEAR(g["keyWidth"].toDouble(), 54.86, 0.01);
  EXPECT_NEAR(g["nextWidth"].toDouble(), 180.57, 0.01);
  EXPECT_NEAR(g["keyHeight"].toDouble(), 68.8, 0.01);
  // Digit mode works out as three columns and four rows, less 12 for each key: 336 / 3 - 12 = 100
  // and 336 / 4 - 12 = 72.
  const QVariantMap d = CodeKeypadGate::geometry(336, 336, false);
  EXPECT_DOUBLE_EQ(d["keyWidth"].toDouble(), 100);
  EXPECT_DOUBLE_EQ(d["keyHeight"].toDouble(), 72);
  // The 0 key is not listed in the rows, so code that builds the keypad from them has to add it
  // separately.
  EXPECT_EQ(CodeKeypadGate::rows(false), QStringList({"123", "456", "789"}));
}

TEST(LoginKeypadPlacement, BesideFromSixHundredTwentyFourElseBelow)
{
  // 624 is the narrowest form with the keypad beside the fields, at width 300. One unit less moves
  // it below, where it is 440 wide, or as wide as the form when that is narrower, as at 392.
  struct Case {
    double w;
    bool beside;
    double width, height;
  } cases[] = {{900, true, 440, 384}, {700, true, 356, 384}, {624, true, 300, 384},
               {623, false, 440, 336}, {392, false, 392, 336}};
  for (const Case& c : cases) {
    const QVariantMap p = LoginViewModel::keypadPlacement(c.w);
    EXPECT_EQ(p["beside"].toBool(), c.beside) << c.w;
    EXPECT_DOUBLE_EQ(p["width"].toDouble(), c.width) << c.w;
    EXPECT_DOUBLE_EQ(p["height"].toDouble(), c.height) << c.w;
  }
}

TEST(PairDeviceCode, TypingFilterAndNormalisation)
{
  // Digits of all three scripts, lower-case letters, the hyphen and the colon stay; capitals, the
  // space and the exclamation mark go.
  EXPECT_EQ(PairDeviceModel::filterTyped("12AB-cd:٣۴ x!"), "12-cd:٣۴x");
  // Typed text is cut at 24 characters.
  EXPECT_EQ(PairDeviceModel::filterTyped(QString(30, '7')).size(), 24);
  // Normalising keeps digits only, turns them into ASCII and takes the last six. Fewer than six
  // are returned as they are, so ab12cd34 gives 1234, and refusing a short code is left to the
  // submit.
  struct Case {
    QString typed;
    QString code;
  } cases[] = {
      {QString::fromUtf8("١٢٣٤٥٦"), "123456"},  // Arabic-Indic
      {QString::fromUtf8("۱۲۳۴۵۶"), "123456"},  // Extended Arabic-Indic
      {"12-34-56", "123456"},
      {"1234567", "234567"},
      {"ab12cd34", "1234"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PairDeviceModel::normalize(c.typed), c.code) << c.typed.toStdString();
}

// Builds the error for a request that was answered with a failing status. The body may be any JSON
// value, which lets a case pass a bare string instead of an object.
TransportError answer(int status, Json body)
{
  TransportError e;
  e.kind = TransportErrorKind::badResponse;
  HttpResponse r;
  r.status = status;
  r.data = std::move(body);
  e.response = r;
  return e;
}

TEST(PairDeviceCode, FailureMessagesAreTriedInOrder)
{
  // The code in the body is tried first, so device_revoked wins over status 429. A mismatch or a
  // required update shows the server's message untrimmed, unless it is blank; then the status
  // decides. A message without such a code, like boom, is never shown.
  struct Case {
    const char* name;
    TransportError error;
    QString message;
  } cases[] = {
      {"invalid", answer(422, {{"code", "code_invalid"}}), "pairDevice.errInvalid"},
      {"expired", answer(410, {{"code", "code_expired"}}), "pairDevice.errExpired"},
      {"not found", answer(404, {{"code", "device_not_found"}}), "pairDevice.errNotFound"},
      {"revoked beats throttle", answer(429, {{"code", "device_revoked"}}), "pairDevice.errRevoked"},
      {"mismatch with message", answer(409, {{"code", "device_app_mismatch"}, {"message", "Update the app"}}),
       "Update the app"},
      {"update with message", answer(426, {{"code", "app_update_required"}, {"message", " Get 3.0 "}}), " Get 3.0 "},
      {"mismatch, blank message, 429", answer(429, {{"code", "device_app_mismatch"}, {"message", "  "}}),
       "pairDevice.errThrottle"},
      {"throttle", answer(429, Json::object()), "pairDevice.errThrottle"},
      {"server error", answer(500, {{"message", "boom"}}), "pairDevice.errGeneric"},
      {"body not an object", answer(429, "Too many"), "pairDevice.errThrottle"},
  };
  for (const Case& c : cases) EXPECT_EQ(PairDeviceModel::messageFor(c.error), c.message) << c.name;

  for (auto kind : {TransportErrorKind::connectionTimeout, TransportErrorKind::receiveTimeout,
                    TransportErrorKind::connectionError}) {
    TransportError e;
    e.kind = kind;
    EXPECT_EQ(PairDeviceModel::messageFor(e), "pairDevice.errNetwork");
  }
  // A cancelled request has no answer either, but it is not reported as a network fault.
  TransportError cancelled;
  cancelled.kind = TransportErrorKind::cancel;
  EXPECT_EQ(PairDeviceModel::messageFor(cancelled), "pairDevice.errGeneric");
}

class LanguageTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  // The chosen language lives in a shared instance and outlasts the test, so each test calls this
  // first. A failed ASSERT here leaves only this helper, not the test that called it.
  void use(const char* lang) { ASSERT_TRUE(I18n::instance().setCurrentLanguage(lang)); }
};

TEST_F(LanguageTest, BannerShowsAnArabicServerMessageOnlyForAGenericEnd)
{
  const auto generic = [](std::optional<QString> message) {
    return SessionEndReason{"session.ended.generic", std::move(message), std::nullopt};
  };
  use("en");
  const QString arabic = QString::fromUtf8("تم إيقاف الحساب مؤقتا");
  // The interface is English at this point; the Arabic server text is shown all the same.
  EXPECT_EQ(SessionEndBannerModel::messageFor(generic(arabic)), arabic);
  const QString genericText = SessionEndBannerModel::keyText("session.ended.generic");
  EXPECT_EQ(genericText, "Your session ended — please sign in again.");
  // A server message without Arabic is replaced by the standard text, even on an English screen.
  EXPECT_EQ(SessionEndBannerModel::messageFor(generic(QString("Account paused"))), genericText);
  EXPECT_EQ(SessionEndBannerModel::messageFor(generic(std::nullopt)), genericText);
  // Not generic: the server's message is never shown.
  const SessionEndReason expired{"session.ended.expired", arabic, std::nullopt};
  EXPECT_EQ(SessionEndBannerModel::messageFor(expired), "Your session ended — sign in again.");


  use("ar");
  // The sanitised English text becomes the Arabic generic notice text.
  const QString shown = SessionEndBannerModel::messageFor(generic(QString("Account paused")));
  EXPECT_EQ(shown, translate("notice.generic"));
  // U+062D is an Arabic letter, so the check fails if translate merely returned its key or English
  // text.
  EXPECT_TRUE(shown.contains(QChar(0x062D)));
}

TEST_F(LanguageTest, BannerKeptLineOnlyWithKeptOrders)
{
  use("en");
  int count = 0;
  // The lambda holds count by reference, so changing count in the loop changes what the ports
  // report to the next banner.
  signin_test::CountingSignInPorts ports(prefs, [&count] { return count; });
  for (int n : {0, 5}) {
    count = n;
    SessionEndBannerModel banner(SessionEndReason{"session.ended.expired", std::nullopt, std::nullopt}, &ports);
    banner.startCounting();
    // The count is delivered after startCounting returns, so the lines below have to wait for it.
    ASSERT_TRUE(vtest::waitUntil([&] { return banner.keptCount() == n; }));
    if (n == 0) {
      EXPECT_TRUE(banner.keptLine().isEmpty());
      EXPECT_EQ(banner.announcement(), banner.message());
    } else {
      EXPECT_TRUE(banner.keptLine().startsWith("5 offline order(s)"));
      // What is announced joins the message and the kept line with one space; with nothing kept it
      // is the message alone, without a trailing space.
      EXPECT_EQ(banner.announcement(), banner.message() + " " + banner.keptLine());
    }
  }
}

// The device screen and its actions read in Arabic on an Arabic screen
// only: any other language reads them in English, never half in Arabic.
TEST_F(LanguageTest, DeviceScreenAndItsActionsAreArabicOnlyOnAnArabicScreen)
{
  // French stands for any language that is neither English nor Arabic.
  use("fr");
  DeviceStateModel m;
  m.setKind("revoked");
  EXPECT_EQ(m.title(), "This device was stopped");
  EXPECT_EQ(m.signInLabel(), "Sign in");
  EXPECT_EQ(DeviceStateModel::actionText("pair"), "I have a code from the owner");
  EXPECT_EQ(DeviceStateModel::actionText("done"), "Done");
  use("en");
  EXPECT_EQ(DeviceStateModel::actionText("qr"), "QR for the owner");
  use("ar");
  // The kind was not set again after the language changed, so the title is worked out when it is
  // read.
  EXPECT_EQ(m.title(), QString::fromUtf8("الجهاز ده اتوقف"));
  EXPECT_FALSE(m.showUnblock());
  m.setKind("pending");
  EXPECT_TRUE(m.showUnblock());
  // With no orders kept there is no note at all, rather than one that says 0.
  EXPECT_TRUE(DeviceStateModel::keptNoteFor(0, true).isEmpty());
  EXPECT_TRUE(DeviceStateModel::keptNoteFor(3, false).startsWith("3 offline order(s) are kept"));
  EXPECT_TRUE(DeviceStateModel::keptNoteFor(3, true).startsWith(QString::fromUtf8("فيه 3 طلب")));
}

TEST(SigninLinks, OnlyHttpsLeavesTheTill)
{
  QList<QUrl> opened;
  // The callback takes the place of the browser: it records each link that gets through, and its
  // result becomes the result of open.
  const SigninLinks links{[&](const QUrl& u) {
    opened << u;
    return true;
  }};
  // Refused for another scheme, a missing host, a user name and password in the address, or text
  // that is no link.
  for (const char* refused : {"http://dashboard.example/signup", "file:///etc/passwd", "javascript:alert(1)",
                              "https://", "https://user:pw@dashboard.example/", "not a url", ""})
    EXPECT_FALSE(links.open(refused)) << refused;
  EXPECT_TRUE(opened.isEmpty());
  // The scheme is compared without regard to case.
  EXPECT_TRUE(links.open("HTTPS://dashboard.example/signup?src=pos"));
  ASSERT_EQ(opened.size(), 1);
  // A browser that reports failure counts as not opened.
  const SigninLinks failing{[](const QUrl&) { return false; }};
  EXPECT_FALSE(failing.open("https://dashboard.example/"));
}

TEST(SigninLinks, DashboardPagesAndTheOwnerMessage)
{
  // The base address ends in a slash on purpose: the links built from it must not contain a double
  // one.
  qputenv("VELMORA_DASHBOARD_URL", "https://dash.example/");
  EXPECT_EQ(SigninLinks::signupUrl(), "https://dash.example/signup?src=pos");
  EXPECT_EQ(SigninLinks::devicesUrl(), "https://dash.example/store/devices");
  const QString wa = SigninLinks::whatsAppUrl(SigninLinks::ownerMessage(true));
  ASSERT_TRUE(wa.startsWith("https://wa.me/?text=Hi%2C%20the%20new%20cashier"));
  const QUrl parsed(wa);
  // The message link has to pass the same filter as every other link, or open would refuse it.
  EXPECT_TRUE(SigninLinks::isAllowed(parsed));
  EXPECT_TRUE(QUrlQuery(parsed).queryItemValue("text", QUrl::FullyDecoded).endsWith("code: https://dash.example/store/devices"));
  EXPECT_TRUE(SigninLinks::ownerMessage(false).startsWith(QString::fromUtf8("أهلاً")));
  // The environment belongs to the whole process, so the override is removed for the tests that
  // follow.
  qunsetenv("VELMORA_DASHBOARD_URL");
}

// Tells whether a finder pattern has its top left module at x0, y0. Each of the 49 modules must
// match, light ones included, so a solid dark square fails: at offset 1, 3 neither ring nor core
// applies and the module must be light.
bool finderAt(const QrMatrix& m, int x0, int y0)
{
  // 7 × 7: dark ring, light ring, dark 3 × 3 core.
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 7; ++x) {
      const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
      const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
      if (m.dark(x0 + x, y0 + y) != (ring || core)) return false;
    }
  return true;
}

TEST(QrEncoder, KnownTextGivesVersionSizeAndFinderPatterns)
{
  const QrMatrix small = QrEncoder::encode("HELLO");
  // A symbol measures 17 + 4 * version modules a side, so version 1 gives 21 and version 4 gives
  // 33.
  ASSERT_EQ(small.size, 21);  // version 1
  EXPECT_TRUE(finderAt(small, 0, 0));
  EXPECT_TRUE(finderAt(small, small.size - 7, 0));
  EXPECT_TRUE(finderAt(small, 0, small.size - 7));
  // The fourth corner has no finder; a reader tells the symbol's orientation from that.
  EXPECT_FALSE(finderAt(small, small.size - 7, small.size - 7));
  // Timing pattern between the finders alternates.
  for (int x = 8; x < small.size - 8; ++x) EXPECT_EQ(small.dark(x, 6), x % 2 == 0) << x;

  const QrMatrix link = QrEncoder::encode("https://dashboard.velmora.app/signup?src=pos");
  EXPECT_EQ(link.size, 33);  // 44 bytes at level M need version 4
  EXPECT_TRUE(finderAt(link, link.size - 7, 0));
  // Encoding the same text twice must give the same modules.
  EXPECT_EQ(QrEncoder::encode("https://dashboard.velmora.app/signup?src=pos").modules, link.modules);

  // Text that cannot be encoded gives an empty matrix, so callers test isEmpty before drawing.
  EXPECT_TRUE(QrEncoder::encode("").isEmpty());
  EXPECT_TRUE(QrEncoder::encode(QString(4000, 'x')).isEmpty());  // beyond version 40 at level M

  // Three pixels a module and a light margin of four modules on each side: (21 + 8) * 3 = 87
  // pixels.
  const QImage img = QrEncoder::render(small, 3, 4);
  ASSERT_EQ(img.width(), (21 + 8) * 3);
  EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::white));
  // The margin takes 4 * 3 = 12 pixels, so this is the middle of the first module, the dark corner
  // of a finder.
  EXPECT_EQ(img.pixelColor(12 + 1, 12 + 1), QColor(Qt::black));
}

}  // namespace

}  // namespace vel
