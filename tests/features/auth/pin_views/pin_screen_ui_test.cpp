// The PIN screen and its reset dialog clicked through offscreen against the
// fake back end, and drawn at the four widths in both languages.
#include "pin_views_fixture.h"
#include "memory_prefs.h"

#include "features/auth/data/pin_handover.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/pin_views/pin_screen_model.h"
#include "core/theme/color_manager.h"

#include <cmath>

namespace vel {

namespace {

class PinScreenUi : public pvtest::ViewFixture {
 protected:
  void loadPin(bool lock = false, QSize size = {1000, 800})
  {
    load(QStringLiteral("PinCodeScreen { anchors.fill: parent; lock: %1 }").arg(lock ? "true" : "false"), size);
    // The PIN status has loaded (and the title settled) once the page's
    // holder knows whether a PIN is set and waits for nothing.
    ASSERT_TRUE(vtest::waitUntil([&] { return !backend.requestsTo("/api/auth/user/pos-pin/status").isEmpty(); }));
    auto* page = find("page.PinCodeScreen");
    ASSERT_TRUE(page);
    auto* vm = page->findChild<PinScreenModel*>();
    ASSERT_TRUE(vm);
    ASSERT_TRUE(vtest::waitUntil([&] { return vm->cubit() && !vm->cubit()->busy(); }));
  }
  int filled() { return find("pin.dots") ? find("pin.dots")->property("filled").toInt() : -1; }

  // Key feedback as the root serves it to the views; this one counts the
  // error pulses and keeps the tones.
  int heavy = 0;
  QStringList tones;
  PinPadFeedback feedback{prefs,
                          {.haptic = [this](PinPadFeedback::Haptic h) { heavy += h == PinPadFeedback::Haptic::heavy; },
                           .playTone = [this](const QString& key) { tones << key; }}};
};

TEST_F(PinScreenUi, UnlocksWithThePadAndGoesOn)
{
  seedUser("102")["pin"] = "4321";
  loadPin();
  EXPECT_EQ(text("pin.title"), "Enter your PIN");
  for (const char* k : {"pin-key-4", "pin-key-3", "pin-key-2"}) click(k);
  EXPECT_EQ(filled(), 3);
  click("pin-key-del");
  EXPECT_EQ(filled(), 2);
  for (const char* k : {"pin-key-2", "pin-key-1"}) click(k);
  ASSERT_TRUE(vtest::waitUntil([&] { return !nav.gone.isEmpty(); }));
  EXPECT_EQ(nav.gone.last(), "/layoutScreen");
  const auto verify = backend.requestsTo("/api/auth/user/pos-pin/verify");
  ASSERT_EQ(verify.size(), 1);
  EXPECT_EQ(verify[0].json()["pin"], "4321");
}

// The pad plays the key feedback the root serves its engine.
TEST_F(PinScreenUi, ThePadPlaysTheServedKeyFeedback)
{
  seedUser("102")["pin"] = "4321";
  providers.qml().put<vel::PinPadFeedback>(&feedback);
  loadPin();
  click("pin-key-4");
  click("pin-key-del");
  EXPECT_EQ(tones, (QStringList{"4", "del"}));
}

// The screen reads what the sign-in handed over from the ports it is given,
// once: a PIN that must change opens the replacement, and a second screen
// finds nothing left.
TEST_F(PinScreenUi, APinHandedOverThroughThePortsMustBeReplacedOnce)
{
  seedUser("102")["pin"] = "2580";
  navPorts.pinHandover()->setPendingPin(QStringLiteral("2580"));
  loadPin();
  auto* vm = find("page.PinCodeScreen")->findChild<PinScreenModel*>();
  EXPECT_EQ(vm->cubit()->state().pinToReplace, "2580");
  EXPECT_EQ(vm->cubit()->state().mustChange, true);
  EXPECT_FALSE(navPorts.pinHandover()->takePendingPin());
}

TEST_F(PinScreenUi, WrongPinShowsTheStatusLineAndHardwareKeysType)
{
  seedUser("102")["pin"] = "4321";
  loadPin();
  QTest::keyClick(view.get(), Qt::Key_1, Qt::NoModifier);
  QTest::keyClick(view.get(), Qt::Key_A, Qt::NoModifier);  // not a digit: ignored
  QTest::keyClick(view.get(), Qt::Key_2, Qt::NoModifier);
  EXPECT_EQ(filled(), 2);
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  EXPECT_EQ(filled(), 1);
  for (Qt::Key k : {Qt::Key_1, Qt::Key_1, Qt::Key_1}) QTest::keyClick(view.get(), k, Qt::NoModifier);
  ASSERT_TRUE(vtest::waitUntil([&] { return !text("pin.status").isEmpty(); }));
  EXPECT_EQ(filled(), 0);
  EXPECT_TRUE(nav.gone.isEmpty());
}

TEST_F(PinScreenUi, PadAndDotsStayLeftToRightInArabicAndKeysShrinkOnShortScreens)
{
  seedUser("102")["pin"] = "4321";
  I18n::instance().setCurrentLanguage("ar");
  loadPin(false, {1000, 800});
  EXPECT_EQ(text("pin.title"), "اكتب رقمك السري");
  EXPECT_LT(sceneX("pin-key-1"), sceneX("pin-key-2"));
  EXPECT_LT(sceneX("pin-key-2"), sceneX("pin-key-3"));
  EXPECT_LT(sceneX("pin-key-0"), sceneX("pin-key-del"));
  EXPECT_LT(sceneX("pinDots.dot0"), sceneX("pinDots.dot3"));
  // The page itself is mirrored: the frame's back control would sit right.
  EXPECT_DOUBLE_EQ(find("pin-key-5")->height(), 76);
  view->resize(1000, 700);
  ASSERT_TRUE(vtest::waitUntil([&] { return find("pin-key-5")->height() == 64; }));
}

TEST_F(PinScreenUi, DotsAreFourWhiteBoxesThatShakeRedOnAWrongPin)
{
  providers.qml().put<vel::PinPadFeedback>(&feedback);
  I18n::instance().setCurrentLanguage("ar");
  load(QStringLiteral("PinDots { objectName: 'dots'; filled: 2 }"));
  QQuickItem* dots = find("dots");
  ASSERT_TRUE(dots);
  EXPECT_DOUBLE_EQ(dots->width(), 4 * 76);
  EXPECT_DOUBLE_EQ(dots->height(), 72);
  const QColor primary = QColor::fromRgba(ColorManager(theme->controller().current()).blueMainColor());
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    QQuickItem* box = find(QString("pinDots.dot%1").arg(i));
    ASSERT_TRUE(box);
    // Left to right also in Arabic, 6 apart from each neighbour's space.
    EXPECT_DOUBLE_EQ(box->x(), 6 + 76 * i);
    EXPECT_DOUBLE_EQ(box->width(), 64);
    EXPECT_DOUBLE_EQ(box->height(), 72);
    EXPECT_DOUBLE_EQ(box->property("radius").toDouble(), 14);
    EXPECT_EQ(box->property("color").value<QColor>(), QColor(Qt::white));
    const bool filledBox = i < 2;
    QObject* border = box->property("border").value<QObject*>();
    EXPECT_DOUBLE_EQ(border->property("width").toDouble(), filledBox ? 2.0 : 1.5);
    EXPECT_EQ(border->property("color").value<QColor>(), filledBox ? primary : QColor(0xD5, 0xDB, 0xE6));
    QQuickItem* dot = find(QString("pinDots.fill%1").arg(i));
    EXPECT_EQ(dot != nullptr, filledBox);
    if (dot) {
      EXPECT_DOUBLE_EQ(dot->width(), 14);
      EXPECT_EQ(dot->property("color").value<QColor>(), primary);
    }
  }

  // The row follows the shake formula at every point of the shake.
  QQuickItem* row = find("pinDots.row");
  for (double t : {0.1, 0.125, 0.3, 0.6, 1.0}) {
    dots->setProperty("t", t);
    EXPECT_NEAR(row->x(), 8 * std::sin(4 * M_PI * t) * (1 - t), 1e-9) << t;
  }

  // A rise of the error count shakes red for 240 ms and plays the error pulse.
  dots->setProperty("errorCount", 1);
  EXPECT_TRUE(dots->property("shaking").toBool());
  EXPECT_EQ(heavy, 1);
  const QColor red(0xB9, 0x1C, 0x1C);
  for (int i = 0; i < 4; ++i) {
    QQuickItem* box = find(QString("pinDots.dot%1").arg(i));
    EXPECT_EQ(box->property("borderTarget").value<QColor>(), red) << i;
    EXPECT_DOUBLE_EQ(box->property("borderTargetWidth").toDouble(), 2.0) << i;
  }
  EXPECT_EQ(find("pinDots.fill0")->property("color").value<QColor>(), red);
  ASSERT_TRUE(vtest::waitUntil([&] { return !dots->property("shaking").toBool(); }));
  EXPECT_DOUBLE_EQ(row->x(), 0);
  // The borders go back to their rest look.
  QObject* border3 = find("pinDots.dot3")->property("border").value<QObject*>();
  EXPECT_TRUE(vtest::waitUntil([&] { return border3->property("color").value<QColor>() == QColor(0xD5, 0xDB, 0xE6); }));
  EXPECT_EQ(find("pinDots.fill0")->property("color").value<QColor>(), primary);
  // Back to 0 does not shake.
  dots->setProperty("errorCount", 0);
  EXPECT_FALSE(dots->property("shaking").toBool());
  EXPECT_EQ(heavy, 1);
}

TEST_F(PinScreenUi, AnEndedSessionLeavesOnlyTheStoreSignIn)
{
  backend.enqueue("GET", "/api/auth/user/pos-pin/status",
                  vtest::FakeResponse::json(403, {{"code", "device_pending"}, {"message", "pending"}}));
  loadPin();
  ASSERT_TRUE(waitFor("pin.storeSignIn")) << text("pin.status").toStdString() << " requests "
                                          << backend.requestsTo("/api/auth/user/pos-pin/status").size();
  EXPECT_FALSE(find("pin.forgotPin"));
  EXPECT_FALSE(find("pin.switchUser"));
  EXPECT_FALSE(text("pin.status").isEmpty());
  click("pin-key-1");
  EXPECT_EQ(filled(), 0);
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "pin_session_ended_en_1000.png"));
}

TEST_F(PinScreenUi, ForgotPinResetsByCodeAndUnlocks)
{
  seedUser("102")["pin"] = "4321";
  seedUser("102")["phone"] = "01012345678";
  loadPin();
  click("pin.forgotPin");
  ASSERT_TRUE(vtest::waitUntil([&] { return text("pinReset.sent").contains("78"); }));
  vtest::saveShot(vtest::settledGrab(view.get()), "pin_reset_dialog_en_1000.png");
  // A five-digit code is refused before anything is sent.
  type("pin-reset-code", "12345");
  type("pin-reset-new", "2580");
  type("pin-reset-confirm", "2580");
  click("pin-reset-save");
  EXPECT_FALSE(find("pinReset.error") == nullptr);
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin/reset/confirm").isEmpty());
  type("pin-reset-code", "6");
  click("pin-reset-save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !nav.gone.isEmpty(); }));
  EXPECT_EQ(nav.gone.last(), "/layoutScreen");
  const auto confirm = backend.requestsTo("/api/auth/user/pos-pin/reset/confirm");
  ASSERT_EQ(confirm.size(), 1);
  EXPECT_EQ(confirm[0].json()["code"], "123456");
  EXPECT_EQ(confirm[0].json()["pin"], "2580");
  EXPECT_TRUE(gone("pinReset.dialog"));
}

TEST_F(PinScreenUi, LockModeRefusesBackAndShowsTheLockHeading)
{
  seedUser("102")["pin"] = "4321";
  loadPin(true);
  EXPECT_EQ(text("pin.title"), "Till locked");
  EXPECT_TRUE(find("pin.headerIcon"));
  QQuickItem* page = find("page.PinCodeScreen");
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->property("backAllowed").toBool());
  QTest::keyClick(view.get(), Qt::Key_Escape);
  EXPECT_TRUE(find("page.PinCodeScreen"));
}

TEST_F(PinScreenUi, Screenshots)
{
  seedUser("102")["pin"] = "4321";
  loadPin();
  click("pin-key-4");
  click("pin-key-3");
  shots("pin_screen");
  view->resize(1000, 800);
  for (const char* mode : {"dark", "black"}) {
    QCoro::waitFor(theme->controller().setAppearance(mode));
    ASSERT_TRUE(vtest::waitUntil([this] { return !theme->transition().isRunning(); }));
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(lang);
      vtest::drainEvents();
      vtest::saveShot(vtest::settledGrab(view.get()), QString("pin_screen_%1_%2_1000.png").arg(mode, lang));
    }
  }
}

}  // namespace

}  // namespace vel
