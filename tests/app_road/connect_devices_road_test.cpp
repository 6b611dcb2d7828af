// Connecting the other devices as a new manager does, through the real root:
// Devices → Connect a device, then the scanner's test card read by a wedge
// scanner's keys (and the same scan through an Arabic keyboard layout), a
// customer display paired by the fake back end's code on the fake clock,
// and the cash drawer's test pulse reaching the receipt printer.
#include <QtGui/QKeyEvent>

#include "core/i18n/app_i18n.h"
#include "display_routes.h"
#include "fake_printer.h"
#include "till_road_fixture.h"

namespace vtest {
namespace {

class ConnectDevicesRoad : public TillRoad {
 protected:
  void openKind(const char* kind)
  {
    click(find("pos-panel-devices") ? QStringLiteral("pos-panel-devices") : QStringLiteral("pos-nav-devices"));
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-connect");
    const QString tile = QStringLiteral("connect-kind-") + QLatin1String(kind);
    ASSERT_NO_FATAL_FAILURE(passDeviceGate(tile.toLatin1().constData()));
    ASSERT_TRUE(waitFor(tile));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click(tile);
  }
  QString text(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  QStringList checks()
  {
    QStringList out;
    std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == u"scanner-check" && item->isVisible()) out << item->property("text").toString();
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem());
    return out;
  }
  // What a wedge scanner types: each key 10 ms after the one before on the
  // fake clock, Enter last. The keys carry their time as the platform's do:
  // Qt Test would stamp them with the wall's, which a busy machine spreads
  // far enough apart for the test card to call the scanner slow.
  void scanner(const QString& keys, vel::FakeClock& clock)
  {
    for (const QChar c : keys) {
      wedgeKey(Qt::Key(c.unicode() < 128 ? c.toUpper().unicode() : c.unicode()), QString(c));
      clock.advance(10);
    }
    wedgeKey(Qt::Key_Return, QStringLiteral("\r"));
  }
  void wedgeKey(Qt::Key key, const QString& keyText)
  {
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key, Qt::NoModifier, keyText);
      event.setTimestamp(quint64(vel::Clock::nowMs()));
      QCoreApplication::sendEvent(view.get(), &event);
    }
  }
};

TEST_F(ConnectDevicesRoad, AScannerPassesItsTestCardAndAnArabicLayoutIsCaught)
{
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openKind("scanner"));
  ASSERT_TRUE(waitFor("scanner-test-waiting"));
  vel::FakeClock clock(QDateTime::currentDateTimeUtc());
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  scanner(QStringLiteral("4006381333931"), clock);
  ASSERT_TRUE(waitUntil([&] { return shown("scanner-test-result"); }));
  ASSERT_TRUE(find("scanner-test-result")->property("ok").toBool()) << checks().join('\n').toStdString();
  EXPECT_EQ(text("scanner-test-result"), "The scanner works and is ready to sell");
  EXPECT_EQ(checks().size(), 5);
  EXPECT_TRUE(shown("scanner-tile-read"));
  EXPECT_EQ(find("connect-primary")->property("label").toString(), "Done");

  // The same scanner behind an Arabic keyboard layout types Arabic-Indic
  // digits: the value is right, the layout is not.
  scanner(QString::fromUtf8("٤٠٠٦٣٨١٣٣٣٩٣١"), clock);
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* result = find("scanner-test-result");
    return result && !result->property("ok").toBool();
  }));
  const QStringList lines = checks();
  ASSERT_EQ(lines.size(), 5);
  EXPECT_TRUE(lines[0].startsWith("Code received exactly")) << lines[0].toStdString();
  EXPECT_EQ(lines[1], "Characters arrived in Arabic — the keyboard layout is Arabic");
  EXPECT_EQ(text("scanner-test-result"), QString::fromUtf8("Something needs fixing — fix the ✗ lines and scan again."));
}

TEST_F(ConnectDevicesRoad, ACustomerDisplayIsPairedByTheBackEndsCode)
{
  installDisplayRoutes(backend);
  backend.seed()["displays"] = nlohmann::ordered_json::array(
      {{{"id", "seen"}, {"type", "cfd"}, {"name", "Old"}, {"online", true}, {"branch_id", 1}}});
  signInAsCashier();
  vel::FakeClock clock(QDateTime::currentDateTimeUtc());
  ASSERT_NO_FATAL_FAILURE(openKind("customerDisplay"));
  ASSERT_TRUE(waitUntil([&] { return shown("connect-screen-code"); }));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  EXPECT_EQ(text("connect-screen-code"), "305 182");
  EXPECT_TRUE(text("connect-screen-address").endsWith("/display")) << text("connect-screen-address").toStdString();
  EXPECT_EQ(text("connect-screen-waiting"), "Waiting for the screen… code valid 10:00");
  clock.advance(1000);
  EXPECT_EQ(text("connect-screen-waiting"), "Waiting for the screen… code valid 09:59");

  // The display types the code at the pairing page; the next poll finds it.
  ASSERT_TRUE(pairDisplayWithCode(backend, QStringLiteral("305182"), QStringLiteral("Counter screen")));
  clock.advance(2000);
  ASSERT_TRUE(waitUntil([&] { return text("connect-screen-title") == u"Paired"; }, std::chrono::seconds(10)));
  EXPECT_EQ(text("connect-screen-result"), "The display now shows the cart and total while paying.");
  EXPECT_TRUE(shown("connect-primary"));
  EXPECT_EQ(find("connect-primary")->property("label").toString(), "Done");
}

TEST_F(ConnectDevicesRoad, TheDrawersTestPulseReachesTheReceiptPrinter)
{
  FakePrinter printer;
  ASSERT_TRUE(printer.start());
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  const int pulses = escPosCount(printer.allBytes(), EscPosItem::drawerPulse);
  ASSERT_NO_FATAL_FAILURE(openKind("drawer"));
  ASSERT_TRUE(waitFor("connect-drawer-test"));
  click("connect-drawer-test");
  ASSERT_TRUE(waitUntil([&] { return escPosCount(printer.allBytes(), EscPosItem::drawerPulse) == pulses + 1; },
                        std::chrono::seconds(20)));
  ASSERT_TRUE(waitUntil([&] { return shown("connect-drawer-result"); }, std::chrono::seconds(20)));
  EXPECT_TRUE(find("connect-drawer-result")->property("ok").toBool()) << text("connect-drawer-result").toStdString();
  ASSERT_TRUE(waitUntil([&] { return shown("connect-primary"); }));

  // The drawer step as the manager sees it, in Arabic and in English.
  ASSERT_TRUE(waitForAnimations(view.get()));
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("connect_drawer_tested_ar.png")));
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  ASSERT_TRUE(waitForAnimations(view.get()));
  EXPECT_TRUE(compareShot(settledGrab(view.get()), QStringLiteral("connect_drawer_tested_en.png")));
}

}  // namespace
}  // namespace vtest
