// The sign-in views drawn offscreen and worked by their objectName: the code
// keypad, both modes of the login screen, the device state screen with its
// pairing sheet, the sign-up QR fallback and onboarding; then every screen
// photographed at four widths in English and Arabic.
#include <functional>

#include <QCoroTask>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "../signin/signin_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "app_root/app_providers.h"
#include "core/routes/app_router.h"
#include "core/i18n/app_i18n.h"
#include "core/session/session_end.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/time/clock.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/ui/zoom/screen_util.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/signin_views/signin_links.h"
#include "counting_sign_in_ports.h"
#include "own_theme.h"
#include "qml_view_host.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

using vtest::findItem;

QString textOf(QQuickItem* item) { return item ? item->property("text").toString() : QString(); }

class SigninUiTest : public signin_test::SignInFixture {
 protected:
  void SetUp() override
  {
    SignInFixture::SetUp();
    providers.qml().put<vel::SignInPorts>(&navPorts);
    AppFonts::registerAppFonts();
    theme.emplace();
    providers.qml().put<vel::PosThemeController>(&theme->controller());
    providers.qml().put<vel::ThemeTransition>(&theme->transition());
    I18n::instance().setCurrentLanguage("en");
    providers.qml().put<vel::PosZoom>(&zoom);
    providers.qml().put<vel::ScreenUtil>(&screen);
    providers.qml().put<vel::SigninLinks>(&links);
  }
  void TearDown() override
  {
    view.reset();
    SignInFixture::TearDown();
  }

  // The till's ports as the sign-in views read them (SignInPorts), with
  // three offline orders kept.
  void keepThreeOrders() { providers.qml().put<vel::SignInPorts>(&keptPorts); }

  void load(const QByteArray& type, QSize size = {1000, 800})
  {
    QString why;
    const auto served = [this](QQuickView& shown) {
      providers.serve(*shown.engine());
      router.serve(*shown.engine());
    };
    view = vtest::showQml("import Velmora\n" + type + " {}", {size, {}, served}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* find(const QString& name) { return findItem(view->contentItem(), name); }
  QQuickItem* findAnywhere(const QString& name)
  {
    // Popups live in the window's overlay, outside the page.
    return findItem(view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem(), name);
  }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = findAnywhere(name)) && hit->width() > 0; });
    return hit;
  }
  QObject* loginVm()
  {
    for (QObject* o : view->rootObject()->children())
      if (QString(o->metaObject()->className()).contains("LoginViewModel")) return o;
    return nullptr;
  }
  QVariant vmProp(const char* name) { return loginVm() ? loginVm()->property(name) : QVariant(); }

  // A press carrying its own time stamp, as a touch screen reports it.
  void tapAt(const QString& name, ulong stamp)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    vtest::sendTap(view.get(), c, stamp, 5);
  }
  void click(const QString& name)
  {
    stamp_ += 1000;
    tapAt(name, stamp_);
  }
  void typeText(const char* text)
  {
    for (const char* p = text; *p; ++p) QTest::keyClick(view.get(), *p);
  }
  void shoot(const QString& name)
  {
    vtest::drainEvents();
    const QImage shot = vtest::settledGrab(view.get());
    ASSERT_FALSE(shot.isNull());
    vtest::saveShot(shot, name + ".png");
  }

  // The views' own theme, made over the test's preferences.
  std::optional<vtest::OwnTheme> theme;
  std::unique_ptr<QQuickView> view;
  QList<QUrl> opened;
  bool browserWorks = true;
  // The links the views open, as the root serves them: they record what
  // would open instead of starting a browser.
  SigninLinks links{[this](const QUrl& u) {
    opened << u;
    return browserWorks;
  }};
  signin_test::CountingSignInPorts keptPorts{http, prefs, [] { return 3; }, &nav, sessionEnd};
  // The ports the views read otherwise: they move through the recording
  // navigation and keep no offline orders.
  signin_test::CountingSignInPorts navPorts{http, prefs, [] { return 0; }, &nav, sessionEnd};
  // The holders the views' QML reads, as a root serves them; the screen
  // scaling is one the window never sized, so design units stay as they are.
  PosZoom zoom{prefs};
  ScreenUtil screen{zoom};
  AppProviders providers{http, prefs};
  // The router the pages read as AppRouter (the onboarding goes on through it).
  AppRouter router{prefs};
  ulong stamp_ = 100000;
  // Key feedback as the root serves it, for the tests that listen.
  QStringList tones;
  PinPadFeedback feedback{prefs, {.playTone = [this](const QString& key) { tones << key; }}};
};

TEST_F(SigninUiTest, KeypadTypesOnPressAndDropsDoubleTouches)
{
  load("LoginScreen", {1600, 900});
  ASSERT_TRUE(waitFor("login.keypad"));
  EXPECT_FALSE(find("login.keypadBelow"));  // a form 900 wide: beside it
  tapAt("codeKeypad.key.A", 1000);
  tapAt("codeKeypad.key.A", 1120);  // same key within 150 ms: dropped
  tapAt("codeKeypad.key.A", 1320);
  tapAt("codeKeypad.key.B", 1360);  // any key within 80 ms: dropped
  tapAt("codeKeypad.key.C", 1460);
  EXPECT_EQ(vmProp("storeCode").toString(), "AAC");
  EXPECT_EQ(textOf(find("login.storeCode.text")), "AAC");
  tapAt("codeKeypad.next", 5000);  // three characters: next is disabled
  EXPECT_FALSE(vmProp("employeeActive").toBool());
  tapAt("codeKeypad.key.7", 6000);
  tapAt("codeKeypad.next", 7000);
  ASSERT_TRUE(vmProp("employeeActive").toBool());
  ASSERT_TRUE(waitFor("codeKeypad.key.0"));  // digit mode
  EXPECT_FALSE(find("codeKeypad.key.A"));
  tapAt("codeKeypad.key.1", 8000);
  tapAt("codeKeypad.delete", 9000);
  tapAt("codeKeypad.key.2", 10000);
  EXPECT_EQ(vmProp("employeeCode").toString(), "2");

  // Hardware keys reach the active field through the form's key handler.
  QTest::keyClick(view.get(), Qt::Key_Tab);
  EXPECT_FALSE(vmProp("employeeActive").toBool());
  QTest::keyClick(view.get(), Qt::Key_B, Qt::NoModifier);
  QTest::keyClick(view.get(), 'b');
  EXPECT_EQ(vmProp("storeCode").toString(), "AAC7BB");
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(waitFor("employeePin"));
  EXPECT_TRUE(waitFor("pin-key-4"));
}

// The keypad plays the key feedback the root serves its engine: a counted
// press its digit's tone or the delete tick, a dropped double touch nothing.
TEST_F(SigninUiTest, TheKeypadPlaysTheServedKeyFeedback)
{
  providers.qml().put<vel::PinPadFeedback>(&feedback);
  load("LoginScreen", {1600, 900});
  ASSERT_TRUE(waitFor("login.keypad"));
  tapAt("codeKeypad.key.A", 1000);
  tapAt("codeKeypad.key.A", 1120);
  tapAt("codeKeypad.key.7", 1320);
  tapAt("codeKeypad.delete", 1520);
  EXPECT_EQ(tones, (QStringList{"del", "7", "del"}));
}

TEST_F(SigninUiTest, TheNextKeyLabelFitsItsKeyInArabic)
{
  I18n::instance().setCurrentLanguage("ar");
  load("LoginScreen", {1280, 720});
  ASSERT_TRUE(waitFor("login.form"));
  const auto fits = [&](const char* want) {
    QQuickItem* label = waitFor("codeKeypad.next.label");
    ASSERT_TRUE(label);
    EXPECT_EQ(textOf(label), QString::fromUtf8(want));
    ASSERT_TRUE(vtest::waitUntil([&] { return label->property("contentWidth").toDouble() > 0; }));
    // What is painted stays inside the label's box, which stays inside the key.
    EXPECT_LE(label->property("contentWidth").toDouble(), label->width() + 0.5);
    EXPECT_LE(label->property("contentHeight").toDouble(), label->height() + 0.5);
    EXPECT_FALSE(label->property("truncated").toBool());
    QQuickItem* key = label->parentItem();
    EXPECT_LE(label->width(), key->width());
    EXPECT_LE(label->height(), key->height());
  };
  {
    SCOPED_TRACE("letters, the employee number next");
    fits("رقم الموظف");
  }
  for (const char* c : {"D", "E", "M", "A"}) QMetaObject::invokeMethod(loginVm(), "typeChar", Q_ARG(QString, c));
  QMetaObject::invokeMethod(loginVm(), "activate", Q_ARG(bool, true));
  ASSERT_TRUE(waitFor("codeKeypad.key.0"));
  {
    SCOPED_TRACE("digits, the PIN next");
    fits("الرقم السري");
  }
  shoot("login_pin_key_1280_ar");
  QMetaObject::invokeMethod(loginVm(), "typeChar", Q_ARG(QString, "7"));
  QMetaObject::invokeMethod(loginVm(), "activate", Q_ARG(bool, false));
  ASSERT_TRUE(waitFor("codeKeypad.key.A"));
  {
    SCOPED_TRACE("letters, the PIN next");
    fits("الرقم السري");
  }
}

TEST_F(SigninUiTest, NarrowFormPutsTheKeypadBelowTheFields)
{
  load("LoginScreen", {600, 900});
  QQuickItem* below = waitFor("login.keypadBelow");
  ASSERT_TRUE(below);
  EXPECT_FALSE(find("login.keypad"));
  QQuickItem* field = find("login.employeeCode");
  ASSERT_TRUE(field);
  EXPECT_GT(below->mapToScene(QPointF()).y(), field->mapToScene(QPointF(0, field->height())).y() - 1);
  EXPECT_DOUBLE_EQ(below->height(), 336);
}

TEST_F(SigninUiTest, EmailModeSignsInByItselfOnceTheOwnerApproves)
{
  FakeClock clock(QDateTime::currentDateTimeUtc());
  backend.seed()["devices"] = {{http.deviceId()->toStdString(), "pending"}};
  load("LoginScreen");
  click("login.mode.email");
  ASSERT_TRUE(waitFor("login.email.input"));
  EXPECT_EQ(prefs.getDataString("login_mode_v1"), "email");
  click("login.submit");
  QQuickItem* emailError = waitFor("appTextField.error");
  ASSERT_TRUE(emailError);
  EXPECT_EQ(textOf(emailError), "Email is required");
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/login").isEmpty());

  click("login.email.input");
  typeText("owner@demo.test");
  click("login.password.input");
  typeText("demo-owner-pass");
  QTest::keyClick(view.get(), Qt::Key_Return);  // the password's done action submits
  ASSERT_TRUE(backend.waitForRequestsTo("/api/auth/user/login", 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("login.pendingHint") != nullptr; }));
  EXPECT_EQ(textOf(find("login.pendingHint")), "This screen opens by itself once the owner approves.");
  EXPECT_FALSE(textOf(find("auth.inlineError.text")).isEmpty());
  EXPECT_EQ(backend.requestsTo("/api/auth/user/login", "POST")[0].json()["email"], "owner@demo.test");
  // Editing a credential hides the error and the hint.
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("login.pendingHint") == nullptr; }));
  EXPECT_FALSE(find("auth.inlineError.text"));
  typeText("s");

  // The owner approves; the next re-try signs in without a press.
  backend.seed()["devices"] = Json::object();
  clock.advance(30'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return !nav.gone.isEmpty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(nav.gone.last(), "/pinCodeScreen");
}

TEST_F(SigninUiTest, DeviceScreenFirstThenTheFormWithTheBanner)
{
  keepThreeOrders();
  prefs.putString("token", "t");
  ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("device_revoked"))), SessionEnd::Outcome::done);
  load("LoginScreen");
  ASSERT_TRUE(waitFor("deviceState"));
  EXPECT_EQ(textOf(find("deviceState.title")), "This device was stopped");
  EXPECT_FALSE(find("deviceUnblock"));  // only for a waiting device
  ASSERT_TRUE(waitFor("deviceState.keptNote"));
  click("deviceState.signIn");
  ASSERT_TRUE(waitFor("login.form"));
  ASSERT_TRUE(waitFor("sessionEndBanner"));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf(find("sessionEndBanner.kept")).startsWith("3 offline"); }));
  click("sessionEndBanner.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("sessionEndBanner") == nullptr; }));
}

TEST_F(SigninUiTest, PairingSheetPairsTheWaitingDeviceAndContinues)
{
  backend.reply("POST", "/api/pos-devices/pair", 200, Json::object());
  prefs.putString("token", "t");
  ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("device_pending"))), SessionEnd::Outcome::done);
  load("LoginScreen");
  ASSERT_TRUE(waitFor("deviceUnblock"));
  click("deviceUnblock.pair");
  QQuickItem* input = waitFor("pairDevice.code");
  ASSERT_TRUE(input);
  ASSERT_TRUE(vtest::waitUntil([&] { return input->hasActiveFocus(); }));
  typeText("12A");
  EXPECT_EQ(textOf(input), "12");  // capitals cannot be typed
  click("pairDevice.submit");
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf(findAnywhere("pairDevice.error")).contains("6 digits"); }));
  EXPECT_TRUE(backend.requestsTo("/api/pos-devices/pair").isEmpty());
  QTest::keyClick(view.get(), Qt::Key_End);
  typeText("-3456");
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(backend.waitForRequestsTo("/api/pos-devices/pair", 1));
  EXPECT_EQ(backend.requestsTo("/api/pos-devices/pair")[0].json()["code"], "123456");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("login.form") != nullptr; }));
  EXPECT_FALSE(findAnywhere("pairDevice.code"));
}

TEST_F(SigninUiTest, WhatsAppAndSignUpFallBackToTheQrDialog)
{
  prefs.putString("token", "t");
  ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("device_pending"))), SessionEnd::Outcome::done);
  load("LoginScreen");
  browserWorks = false;
  click("deviceUnblock.whatsapp");
  ASSERT_EQ(opened.size(), 1);
  EXPECT_EQ(opened[0].host(), "wa.me");
  QQuickItem* qr = waitFor("linkQr.code");
  ASSERT_TRUE(qr);
  EXPECT_EQ(qr->property("text").toString(), SigninLinks::devicesUrl());
  EXPECT_GT(qr->property("moduleCount").toInt(), 20);
  click("linkQr.done");
  ASSERT_TRUE(vtest::waitUntil([&] { return findAnywhere("linkQr.code") == nullptr; }));

  click("deviceState.signIn");
  click("login.mode.email");
  browserWorks = true;
  click("login.signup");
  ASSERT_EQ(opened.size(), 2);
  EXPECT_EQ(opened[1].toString(), SigninLinks::signupUrl());
  EXPECT_FALSE(findAnywhere("linkQr.code"));
  browserWorks = false;
  click("login.signup");
  ASSERT_TRUE(waitFor("linkQr.code"));
  EXPECT_EQ(findAnywhere("linkQr.code")->property("text").toString(), SigninLinks::signupUrl());
}

TEST_F(SigninUiTest, OnboardingWalksTheSlidesAndFinishesOnce)
{
  QStringList routed;
  QObject::connect(&router, &AppRouter::locationChanged, [&] { routed << router.location(); });
  load("OnboardingScreen");
  ASSERT_TRUE(waitFor("onboarding.next"));
  EXPECT_FALSE(find("onboarding.back"));
  click("onboarding.next");
  ASSERT_TRUE(waitFor("onboarding.back"));
  click("onboarding.next");
  QQuickItem* skip = find("onboarding.skip");
  ASSERT_TRUE(skip);
  EXPECT_FALSE(skip->isEnabled());
  click("onboarding.skip");  // cannot be pressed on the last slide
  EXPECT_TRUE(routed.isEmpty());
  click("onboarding.next");  // "Get Started"
  click("onboarding.next");
  ASSERT_TRUE(vtest::waitUntil([&] { return !routed.isEmpty(); }));
  EXPECT_EQ(routed, QStringList{"/layoutScreen"});
  EXPECT_EQ(prefs.getDataBool("is_onboarding_completed"), true);
}

// The rings are made on the side that shows: the hidden band sizes its rings
// by the screen's width, and the software renderer paints each one whole.
TEST_F(SigninUiTest, OnlyTheShownSideMakesItsArtwork)
{
  const std::function<void(QQuickItem*, QStringList&)> artworks = [&](QQuickItem* at, QStringList& sides) {
    for (QQuickItem* c : at->childItems()) {
      if (c->objectName() == u"auth.artwork") {
        QQuickItem* side = c;
        while (side && side->objectName() != u"auth.band" && side->objectName() != u"auth.brandPanel")
          side = side->parentItem();
        sides << (side ? side->objectName() : QString());
      }
      artworks(c, sides);
    }
  };
  const struct {
    int width;
    const char* side;
  } cases[] = {{1000, "auth.brandPanel"}, {700, "auth.band"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    load("LoginScreen", {c.width, 800});
    ASSERT_TRUE(waitFor("login.form"));
    // The sign-in form's shell and the PIN step's, built hidden with it.
    QStringList sides;
    artworks(view->contentItem(), sides);
    EXPECT_EQ(sides, QStringList(2, QString::fromLatin1(c.side)));
  }
  // Across the line the artwork moves with the layout.
  view->resize(1000, 800);
  ASSERT_TRUE(vtest::waitUntil([&] {
    QStringList sides;
    artworks(view->contentItem(), sides);
    return sides == QStringList(2, QStringLiteral("auth.brandPanel"));
  }));
}

// The shell's two layouts, measured, and every screen photographed.
TEST_F(SigninUiTest, Screenshots)
{
  const int widths[] = {700, 840, 1000, 1600};
  for (const char* lang : {"en", "ar"}) {
    I18n::instance().setCurrentLanguage(lang);
    const bool rtl = std::string(lang) == "ar";
    for (int w : widths) {
      SCOPED_TRACE(std::to_string(w) + " " + lang);
      prefs.initInMemory();
      (void)sessionEnd->takeReason();
      load("LoginScreen", {w, 800});
      ASSERT_TRUE(waitFor("login.form"));
      QQuickItem* panel = find("auth.brandPanel");
      if (w < 840) {
        EXPECT_FALSE(panel);
        ASSERT_TRUE(find("auth.band"));
        EXPECT_DOUBLE_EQ(find("auth.band")->height(), 132);
      } else {
        ASSERT_TRUE(panel);
        EXPECT_DOUBLE_EQ(panel->width(), std::clamp(w * 0.39, 300.0, 520.0));
        const double x = panel->mapToScene(QPointF()).x();
        if (rtl) EXPECT_GT(x, w / 2.0);
        else EXPECT_LT(x, 1);
      }
      // Codes and keypads stay left to right in Arabic too.
      QQuickItem* a = find("codeKeypad.key.A");
      QQuickItem* b = find("codeKeypad.key.B");
      ASSERT_TRUE(a && b);
      EXPECT_LT(a->mapToScene(QPointF()).x(), b->mapToScene(QPointF()).x());
      shoot(QString("login_employee_%1_%2").arg(w).arg(lang));

      click("login.mode.email");
      click("login.submit");
      shoot(QString("login_email_%1_%2").arg(w).arg(lang));

      // The PIN step.
      click("login.mode.employee");
      QMetaObject::invokeMethod(loginVm(), "activate", Q_ARG(bool, false));
      for (const char* c : {"D", "E", "M", "A"}) QMetaObject::invokeMethod(loginVm(), "typeChar", Q_ARG(QString, c));
      QMetaObject::invokeMethod(loginVm(), "activate", Q_ARG(bool, true));
      QMetaObject::invokeMethod(loginVm(), "typeChar", Q_ARG(QString, "7"));
      QMetaObject::invokeMethod(loginVm(), "submit");
      ASSERT_TRUE(waitFor("employeePin"));
      QMetaObject::invokeMethod(loginVm(), "pinDigit", Q_ARG(QString, "4"));
      shoot(QString("pin_step_%1_%2").arg(w).arg(lang));

      // The device state screen with kept orders, then the form and its banner.
      keepThreeOrders();
      prefs.putString("token", "t");
      ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("device_pending"))), SessionEnd::Outcome::done);
      load("LoginScreen", {w, 800});
      ASSERT_TRUE(waitFor("deviceState.keptNote"));
      shoot(QString("device_pending_%1_%2").arg(w).arg(lang));
      click("deviceState.signIn");
      ASSERT_TRUE(vtest::waitUntil([&] { return !textOf(find("sessionEndBanner.kept")).isEmpty(); }));
      shoot(QString("login_banner_%1_%2").arg(w).arg(lang));

      load("OnboardingScreen", {w, 800});
      ASSERT_TRUE(waitFor("onboarding.next"));
      shoot(QString("onboarding_%1_%2").arg(w).arg(lang));
    }

    // The dialogs, once a language.
    prefs.putString("token", "t");
    ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("device_pending"))), SessionEnd::Outcome::done);
    load("LoginScreen", {1000, 800});
    click("deviceUnblock.pair");
    ASSERT_TRUE(waitFor("pairDevice.code"));
    typeText("12");
    click("pairDevice.submit");
    ASSERT_TRUE(waitFor("pairDevice.error"));
    shoot(QString("pair_sheet_1000_%1").arg(lang));
    load("LoginScreen", {1000, 800});
    browserWorks = false;
    click("login.mode.email");
    click("login.signup");
    ASSERT_TRUE(waitFor("linkQr.code"));
    shoot(QString("signup_qr_1000_%1").arg(lang));
    browserWorks = true;
  }

  // The main screen in the navy and black appearances.
  for (const char* mode : {"dark", "black"}) {
    prefs.initInMemory();
    (void)sessionEnd->takeReason();
    QCoro::waitFor(theme->controller().setAppearance(mode));
    I18n::instance().setCurrentLanguage("ar");
    load("LoginScreen", {1000, 800});
    ASSERT_TRUE(waitFor("login.form"));
    shoot(QString("login_employee_1000_ar_%1").arg(mode));
  }
}

}  // namespace

}  // namespace vel
