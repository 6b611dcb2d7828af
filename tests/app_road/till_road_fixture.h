#pragma once
// The till as the program starts it: the real root view in an offscreen
// window, the entry routine with the real composition root, the fake back
// end with the demo accounts. Worked only through the screens' objectNames,
// with taps as a cashier's finger gives them.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QMouseEvent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QStandardPaths>
#include <QTest>
#include <QThreadPool>

#include <map>
#include <mutex>

#include "app_root/app_providers.h"
#include "app_root/app_startup.h"
#include "app_root/composition_root.h"
#include "auth_routes.h"
#include "pharmacy_routes.h"
#include "core/i18n/app_i18n.h"
#include "core/routes/app_router.h"
#include "core/startup/root_view.h"
#include "core/theme/app_tokens.h"
#include "core/time/clock.h"
#include "core/state/cubit.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/printing/services/bluetooth_pos_printer_service.h"
#include "features/printing/services/lan/lan_print_route.h"
#include "fake_backend.h"
#include "fake_printer.h"
#include "person_typing.h"
#include "qml_view_host.h"
#include "road_drag.h"
#include "road_fit.h"
#include "test_platform.h"
#include "test_support.h"
#include "core/ui/app_window.h"

namespace vtest {

// The commands of that kind in a printer's bytes, read as commands: a
// raster page's data may hold the same bytes by chance.
inline int escPosCount(const QByteArray& bytes, EscPosItem::Kind kind)
{
  int n = 0;
  for (const EscPosItem& item : parseEscPos(bytes).items) n += item.kind == kind ? 1 : 0;
  return n;
}
inline int escPosCuts(const QByteArray& bytes) { return escPosCount(bytes, EscPosItem::cut); }

// What the QML engine warns of while a road runs: a till's run prints none.
class QmlWarningWatch {
 public:
  QmlWarningWatch() : previous_(qInstallMessageHandler(&QmlWarningWatch::handle)) { current() = this; }
  ~QmlWarningWatch()
  {
    current() = nullptr;
    qInstallMessageHandler(previous_);
  }
  QStringList seen() const
  {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }

 private:
  static QmlWarningWatch*& current()
  {
    static QmlWarningWatch* watch = nullptr;
    return watch;
  }
  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
  {
    QmlWarningWatch* watch = current();
    if (!watch) return;
    if (type == QtWarningMsg && message.contains(QStringLiteral(".qml:")) &&
        (message.startsWith(QStringLiteral("qrc:/")) || message.startsWith(QStringLiteral("file:")))) {
      std::lock_guard<std::mutex> lock(watch->mutex_);
      watch->seen_ << message;
    }
    if (watch->previous_) watch->previous_(type, context, message);
  }

  QtMessageHandler previous_;
  mutable std::mutex mutex_;
  QStringList seen_;
};

class TillRoad : public ::testing::Test {
 protected:
  // The demo café asks for an open shift before it sells, runs the live
  // order feed and its own delivery; a road about something else is walked
  // in a store without that rule, on the orders poll and without the
  // delivery module in its profile, and the roads of the shift, the first
  // sale, the live feed and delivery ask for them again.
  TillRoad()
  {
    nlohmann::ordered_json& store = backend.seed()["store"];
    store["require_open_shift"] = false;
    store.erase("delivery_module_enabled");
    if (store.contains("features") && store["features"].is_object()) {
      store["features"].erase("realtime_sync_v2");
      if (store["features"].empty()) store.erase("features");
    }
  }
  void SetUp() override
  {
    QStandardPaths::setTestModeEnabled(true);
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    leaveOnDisk();
    vel::setAppWindow(nullptr);
    // The faces the program's entry loads before its first frame, so that
    // every screen is drawn in them whether or not a print loaded them yet.
    vel::AppFonts::registerAppFonts();
    qmlWarnings = std::make_unique<QmlWarningWatch>();
    root = std::make_unique<vel::CompositionRoot>(nullptr, platform());
    installAuthRoutes(backend);
    ASSERT_TRUE(backend.start());
    qputenv("VELMORA_API_BASE_URL", backend.apiUrl().toUtf8());
    root->core().providers().appRoot().setAnimationsDisabled(true);
    showTill();
    start([this] { return vel::main(*root, {}); });
    ASSERT_TRUE(waitFor("page.LoginScreen"));
  }
  // The till's root view in a window of its own, served by `root` as the
  // program's window is.
  void showTill()
  {
    QString why;
    view = showQml("import Velmora\nRoot {}",
                   {.size = {1280, 900},
                    .beforeCreate =
                        [this](QQuickView& v) {
                          root->serve(*v.engine());
                          root->core().providers().appRoot().setWindow(&v);
                        }},
                   &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  // What the machine's disk holds before the till first starts on it (a
  // file a crash or a full disk left behind); a road about that writes it
  // here.
  virtual void leaveOnDisk() {}
  // The machine's parts the till is made over: a test's fakes (see
  // vtest::testPlatform); a road test gives another part here.
  virtual vel::TillPlatform platform() { return testPlatform(); }
  void TearDown() override
  {
    settlePrints();
    view.reset();
    root.reset();
    vel::setAppWindow(nullptr);
    vel::CubitBase::setObserver(nullptr);
    qunsetenv("VELMORA_API_BASE_URL");
    if (qmlWarnings) { EXPECT_TRUE(qmlWarnings->seen().isEmpty()) << qmlWarnings->seen().join(u'\n').toStdString(); }
    qmlWarnings.reset();
  }

  // Popups live in the window's overlay, beside the pages.
  QQuickItem* find(const QString& name)
  {
    QQuickItem* top = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return findItem(top, name);
  }
  // On screen: found, visible and laid out with a width.
  bool shown(const QString& name)
  {
    QQuickItem* item = find(name);
    return item && item->isVisible() && item->width() > 0;
  }
  // The text a view shows, once it is there.
  QString textOf(const char* name)
  {
    QQuickItem* item = waitFor(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QString();
  }
  // The shift console's view `name` ("open", "reconcile", "closed"…) on screen.
  bool viewShown(const char* name)
  {
    return waitUntil([&] { return shown(QStringLiteral("shift.view.") + QLatin1String(name)); }, std::chrono::seconds(10));
  }
  // The picture of `item` as the window shows it once settled, the pointer
  // off every control, for the view's reference.
  void settledShotOf(QQuickItem* item, QImage& shot)
  {
    QTest::mouseMove(view.get(), QPoint(1, 1));
    ASSERT_TRUE(waitForAnimations(view.get()));
    const QImage whole = settledGrab(view.get());
    const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const qreal dpr = whole.devicePixelRatio();
    shot = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
  }
  // The item called `itemName`, once shown and settled, beside the
  // reference `file`.
  void expectShotOf(const char* itemName, const QString& file)
  {
    QQuickItem* item = waitFor(QString::fromLatin1(itemName));
    ASSERT_TRUE(item) << itemName;
    QImage render;
    ASSERT_NO_FATAL_FAILURE(settledShotOf(item, render));
    EXPECT_TRUE(compareShot(render, file)) << file.toStdString();
  }
  // Nothing out of a finger's reach, cut short, out of its card or on the
  // wrong side at 1280×720 and 800×1280; then the window back at `back`.
  void expectFitsBothSizes(const char* stop, QSize back = QSize(1280, 900))
  {
    const QStringList wrong = misfitsAtBothSizes(view.get());
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_TRUE(settleAt(view.get(), back));
  }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    waitUntil([&] { return (hit = find(name)) && hit->width() > 0; }, std::chrono::seconds(10));
    return hit;
  }
  // A tap with its own time stamp, well apart from the last one, as a
  // cashier's finger gives them (the code keypad drops double touches).
  void click(const QString& name, QQuickItem* within = nullptr)
  {
    QQuickItem* item = within ? findItem(within, name) : waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    waitForPolish(view.get());
    stamp_ += 1000;
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    vtest::sendTap(view.get(), c, stamp_, 5);
  }
  template <class Pred>
  bool tapUntil(const QString& name, Pred shown, QQuickItem* within = nullptr)
  {
    for (int i = 0; i < 5; ++i) {
      click(name, within);
      if (waitUntil(shown, std::chrono::seconds(1))) return true;
    }
    return false;
  }
  // Moves the fake clock on by `stepMs` until `shown` holds, each step once
  // the back end has answered what the last one asked: moved on in a tight
  // loop, the clock ran out every request under way (the reachability
  // probe's among them), and a loaded machine piled up thousands of them.
  // A step is taken in jumps shorter than the shortest wait the till gives
  // a background request (the reachability probe's 5 s): a timer that fires
  // inside a jump starts its request there, and a longer jump timed it out
  // before the event loop could send it. A poll as long as the step then
  // fell at the same place in every step and never reached the back end.
  // An answer held on purpose is never counted, so each wait is bounded, as
  // the whole is: long enough for a loaded machine to see a poll that failed
  // once come again a minute of the clock later.
  static constexpr qint64 kLongestClockJumpMs = 4'000;
  template <class Pred>
  bool stepClockUntil(vel::FakeClock& clock, qint64 stepMs, Pred shown,
                      std::chrono::milliseconds timeout = std::chrono::seconds(120))
  {
    int asked = 0;
    int answered = 0;
    qint64 moved = 0;
    // What the till asked meanwhile, told when the wait gives up.
    std::map<QString, int> askedFor;
    QObject counting;
    QObject::connect(&backend, &FakeBackend::requestReceived, &counting, [&](const vtest::FakeRequest& r) {
      ++asked;
      ++askedFor[QString::fromLatin1(r.method) + u' ' + r.path];
    });
    QObject::connect(&backend, &FakeBackend::responded, &counting, [&answered] { ++answered; });
    const bool reached = waitUntil([&] {
      for (qint64 left = stepMs; left > 0 && !shown(); left -= kLongestClockJumpMs) {
        const int before = asked;
        const qint64 jump = std::min(left, kLongestClockJumpMs);
        clock.advance(jump);
        moved += jump;
        waitUntil([&] { return shown() || (asked > before && answered >= asked); }, std::chrono::seconds(2));
      }
      return shown();
    }, timeout);
    if (!reached) {
      QStringList told;
      for (const auto& [request, times] : askedFor) told << QStringLiteral("%1 x%2").arg(request).arg(times);
      ADD_FAILURE() << "the clock moved " << moved / 1000 << " s; the till asked: " << told.join(u", ").toStdString();
    }
    return reached;
  }
  void keypad(const char* keys)
  {
    for (const char* k = keys; *k; ++k) click(QStringLiteral("codeKeypad.key.") + QChar(*k));
  }
  void pin(const QString& padName, const char* digits)
  {
    QQuickItem* pad = waitFor(padName);
    ASSERT_TRUE(pad) << padName.toStdString();
    for (const char* d = digits; *d; ++d) click(QStringLiteral("pin-key-") + QChar(*d), pad);
  }
  void typeInto(const QString& field, const QString& text)
  {
    QQuickItem* box = waitFor(field);
    ASSERT_TRUE(box) << field.toStdString();
    click(field);
    for (QQuickItem* child : box->childItems())
      if (child->inherits("QQuickTextInput")) child->forceActiveFocus();
    vtest::typeAsAPerson(view.get(), text);
  }
  bool onPage(const char* page) { return waitFor(QString::fromLatin1(page)) != nullptr; }
  // What a control shows: a button's label, else its text; empty when it
  // is not there.
  QString shownText(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    if (!item) return QString();
    const QVariant label = item->property("label");
    return label.isValid() ? label.toString() : item->property("text").toString();
  }
  // Drags the page up, as a finger does, until `name` shows whole.
  void scrollTo(const char* name)
  {
    QQuickItem* item = waitFor(QString::fromLatin1(name));
    ASSERT_TRUE(item) << name;
    QQuickItem* body = item->parentItem();
    while (body && !body->inherits("QQuickFlickable")) body = body->parentItem();
    ASSERT_TRUE(body) << name;
    ASSERT_TRUE(dragUntilInside(view.get(), item, body)) << name;
  }
  // The sign-in screen's language ("en", "fr", …), picked as a person does.
  void pickLanguageOnSignIn(const QString& language)
  {
    click("auth.language");
    ASSERT_TRUE(waitFor(QStringLiteral("auth-lang-") + language));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click(QStringLiteral("auth-lang-") + language);
    ASSERT_TRUE(waitUntil([&] { return vel::I18n::instance().language() == language; }));
    // The menu closes as the screen redraws in the language.
    ASSERT_TRUE(waitUntil([&] { return !shown(QStringLiteral("auth-lang-") + language); }));
  }
  // The language ("ar", "en", …) picked on the settings page's language
  // panel, as a person picks it; the page is left on the display group's
  // rows. Starts on the settings page.
  void pickLanguageInSettings(const QString& language)
  {
    click("settings-group-display");
    ASSERT_TRUE(waitFor("settings-row-language"));
    ASSERT_NO_FATAL_FAILURE(scrollTo("settings-row-language"));
    click("settings-row-language");
    const QString choice = QStringLiteral("settings-language-") + language;
    ASSERT_TRUE(waitFor(choice));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click(choice);
    ASSERT_TRUE(waitUntil([&] { return vel::I18n::instance().language() == language; }));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("settings-detail-back");
    ASSERT_TRUE(waitFor("settings-row-language"));
  }
  // The seeded demo cashier of store CAFE42, signed in with the employee
  // code and PIN as at the till, ending on the main screen.
  void signInAsCashier()
  {
    for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
      click("login.mode.employee");
      waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
    }
    click("login.storeCode");
    keypad("CAFE42");
    click("codeKeypad.next");
    keypad("1001");
    click("codeKeypad.next");
    pin("employeePin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  }
  // Digits on the shift console's keypad `pad` ("shift.openingCash",
  // "shift.countedCash", …), tapped where the page comes to rest.
  // The demo owner by e-mail, who has no PIN yet: the first four digits are
  // the new PIN, the next four confirm it; ends on the branch choice.
  void signInAsTheNewOwnerUpToBranches()
  {
    // Right after start the screen may still be settling: tap until it shows.
    ASSERT_TRUE(tapUntil("login.mode.email", [&] { return find("login.email") != nullptr; }));
    typeInto("login.email", "owner@demo.test");
    typeInto("login.password", "demo-owner-pass");
    click("login.submit");
    ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
    pin("pin.pad", "2468");
    // The screen asks for the confirmation once the dots are empty again.
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* pad = find("pin.pad");
      QQuickItem* dots = find("pin.dots");
      return backend.requestsTo("/api/auth/user/pos-pin/verify", "POST").size() == 1 && pad && dots &&
             pad->property("padEnabled").toBool() && dots->property("filled").toInt() == 0;
    }));
    pin("pin.pad", "2468");
    ASSERT_TRUE(onPage("page.BranchSelectionScreen")) << root->core().router().location().toStdString();
  }
  // A pane of the main screen, from its rail (a road in a narrow window
  // opens it from the drawer instead).
  virtual void openPane(const char* pane)
  {
    const QString panel = QStringLiteral("pos-panel-") + QLatin1String(pane);
    click(find(panel) ? panel : QStringLiteral("pos-nav-") + QLatin1String(pane));
  }
  // Devices, the card terminal row: the simulated terminal switched on,
  // answering after 1 s with `outcome` ("approve", "timeout", ...), as a
  // manager sets it up (the manager's PIN when the gate asks for it); the
  // settings put away again.
  void simulatorAnswering(const char* outcome)
  {
    const auto chipSelected = [&](const char* key) {
      QQuickItem* chip = find(QStringLiteral("card-terminal-outcome-") + QLatin1String(key));
      return chip && chip->property("selected").toBool();
    };
    const auto panelBusy = [&] {
      QQuickItem* modes = find(QStringLiteral("settings-card-terminal-mode"));
      return !modes || modes->opacity() < 1;
    };
    openPane("devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-card-terminal");
    ASSERT_TRUE(waitFor("settings-card-terminal-mode-off"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    const auto change = [&](const char* control, auto saved) {
      click(QString::fromLatin1(control));
      ASSERT_TRUE(waitUntil([&] { return find("approval.approver.101") || (saved() && !panelBusy()); },
                            std::chrono::seconds(20)))
          << control;
      if (find("approval.approver.101")) {
        ASSERT_NO_FATAL_FAILURE(passDeviceGate("settings-card-terminal-mode"));
      }
      ASSERT_TRUE(waitUntil([&] { return saved() && !panelBusy(); }, std::chrono::seconds(20))) << control;
    };
    if (!find("card-terminal-outcome-approve")) {
      ASSERT_NO_FATAL_FAILURE(change("settings-card-terminal-mode-simulator",
                                     [&] { return find("card-terminal-outcome-approve") != nullptr; }));
      ASSERT_NO_FATAL_FAILURE(change("card-terminal-delay-1", [&] {
        return root->core().terminalSettings().config().simDelaySeconds == 1;
      }));
    }
    const QString chip = QStringLiteral("card-terminal-outcome-") + QLatin1String(outcome);
    ASSERT_NO_FATAL_FAILURE(change(chip.toLatin1().constData(), [&] { return chipSelected(outcome); }));
    stamp_ += 1000;
    sendTap(view.get(), QPointF(view->width() / 2, 8), stamp_, 5);
    ASSERT_TRUE(waitUntil([&] { return !find("settings-card-terminal-mode"); }));
  }
  // The shift pane's close as a cashier ends the day: the drawer counted at
  // its opening 100 while it is still to be counted (card takings are not
  // in it), then Close and its confirmation; what the close asks next
  // follows it (the card reconciliation when the shift took cards).
  void closeTheShift()
  {
    openPane("shift");
    ASSERT_TRUE(waitUntil([&] { return shown("shift.view.open") || shown("shift.view.reconcile"); },
                          std::chrono::seconds(10)));
    if (shown("shift.view.open")) {
      ASSERT_NO_FATAL_FAILURE(typeOnPad("shift.countedCash", "100"));
      click("shift.reconcileButton");
      ASSERT_TRUE(viewShown("reconcile"));
    }
    // The closing cash reads the count unless the cashier cleared it.
    QQuickItem* closing = waitFor("shift.closingCash.keypad");
    ASSERT_TRUE(closing);
    if (closing->property("text").toString().isEmpty()) {
      ASSERT_NO_FATAL_FAILURE(typeOnPad("shift.closingCash", "100"));
    }
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("shift.closeButton");
    ASSERT_TRUE(waitFor("shift.closeConfirm"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("shift.closeConfirm");
  }
  // The menu's tile held down until `shown` appears, as a finger holds it.
  bool longPressTile(const char* tileName, const char* shown)
  {
    click("pos-nav-menu");
    QQuickItem* tile = waitFor(QString::fromLatin1(tileName));
    if (!tile || !vtest::waitForAnimations(view.get())) return false;
    const QPoint at = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
    QTest::mousePress(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    const bool opened = vtest::waitUntil([&] { return find(QString::fromLatin1(shown)) != nullptr; }, std::chrono::seconds(5));
    QTest::mouseRelease(view.get(), Qt::LeftButton, Qt::NoModifier, at);
    return opened;
  }
  // A keyboard-wedge scanner's code and Enter: its keys 10 ms apart on a
  // clock of the test's, however busy the machine running it.
  void wedgeScan(const std::string& code)
  {
    vel::FakeClock keys(QDateTime::currentDateTimeUtc());
    for (const char c : code) {
      QTest::keyClick(view.get(), c);
      keys.advance(10);
    }
    QTest::keyClick(view.get(), Qt::Key_Return);
    keys.advance(10);
  }
  // A product tile of the menu, tapped once the menu has settled.
  void tapTile(const char* id)
  {
    ASSERT_TRUE(waitFor(QStringLiteral("product-tile-") + QLatin1String(id)));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QStringLiteral("product-tile-") + QLatin1String(id));
  }
  // The lines of the cart.
  int lines() { return root->core().providers().orderDetailsCubit()->lineCount(); }
  void typeOnPad(const char* pad, const char* digits)
  {
    QQuickItem* keys = waitFor(QString::fromLatin1(pad) + QStringLiteral(".keypad"));
    ASSERT_TRUE(keys) << pad;
    ASSERT_TRUE(waitForAnimations(view.get()));
    for (const char* d = digits; *d; ++d) click(QStringLiteral("keypad-") + QChar(*d), keys);
    ASSERT_TRUE(waitUntil([&] { return keys->property("text").toString() == QLatin1String(digits); })) << pad;
  }
  // The cashier opens the day's shift from the shift pane, with the
  // drawer's opening cash, as Pay asks before taking money; the console
  // then leaves for selling. The back end needs its shift routes.
  void openShiftFromItsPane(const char* openingCash = "100")
  {
    click("pos-nav-shift");
    ASSERT_NO_FATAL_FAILURE(typeOnPad("shift.openingCash", openingCash));
    click("shift.openButton");
    ASSERT_TRUE(waitUntil([&] {
      const nlohmann::ordered_json shifts = backend.seed().value("shifts", nlohmann::ordered_json::array());
      return !shifts.empty() && shifts.back().value("status", "") == "open" && !find("shift.openButton");
    }, std::chrono::seconds(10)));
    // The console has left for the sale pane, which settles before a finger
    // reaches it.
    drainEvents();
    ASSERT_TRUE(waitForAnimations(view.get()));
  }
  // Device setup on a signed-in till asks a manager's PIN (kept unlocked
  // for 120 s): the store's manager 101 gives it, until `next` shows.
  void passDeviceGate(const char* next)
  {
    if (!deviceGateReady) {
      installPharmacyRoutes(backend);
      deviceGateReady = true;
    }
    ASSERT_TRUE(waitUntil([&] { return find(next) || find("approval.approver.101"); }, std::chrono::seconds(20)));
    if (!find("approval.approver.101")) return;
    // The manager knows their own PIN: the one the back end keeps (its
    // managers' unless a test named other approvers).
    std::string pin = "2468";
    const nlohmann::ordered_json& seed = std::as_const(backend).seed();
    if (const auto own = seed.find("pharmacists"); own != seed.end() && own->contains("101"))
      pin = (*own)["101"].value("pin", pin);
    ASSERT_NO_FATAL_FAILURE(managerApproves(QString::fromStdString(pin)));
    ASSERT_TRUE(waitFor(next));
  }
  // The open approval dialog answered by the store's manager 101 with `pin`;
  // the back end checks it.
  void managerApproves(const QString& pin)
  {
    if (!deviceGateReady) {
      installPharmacyRoutes(backend);
      deviceGateReady = true;
    }
    ASSERT_TRUE(waitFor("approval.approver.101"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("approval.approver.101");
    for (const QChar digit : pin) click(QStringLiteral("approval.key.") + digit);
    click("approval.approve");
  }
  bool deviceGateReady = false;
  // The orders screen's finished orders, refreshed until they list the
  // card of `orderId`; the card opened on its details.
  void openFinishedOrder(const QString& orderId)
  {
    click("pos-nav-orders");
    click("orders-chip-5");
    const QString card = QStringLiteral("order-card-") + orderId;
    for (int i = 0; i < 5 && !shown(card); ++i) {
      ASSERT_TRUE(waitForAnimations(view.get()));
      click("orders-refresh");
      waitUntil([&] { return shown(card); }, std::chrono::seconds(3));
    }
    ASSERT_TRUE(shown(card));
    click(card);
  }
  // From an order's details: its refund sheet, the lines' refund with
  // `line` given back whole (on `tender` when one is named, else the
  // sheet's own), approved by the store's manager 101 for a customer's
  // cancel with her PIN.
  void refundLineThroughTheManager(const QString& line, const char* tender = nullptr)
  {
    // The details' actions sit at the foot of their column, below the fold.
    QQuickItem* more = waitFor(QStringLiteral("order.more"));
    ASSERT_TRUE(more);
    ASSERT_TRUE(waitForAnimations(view.get()));
    ASSERT_TRUE(dragIntoItsBody(view.get(), more));
    click("order.more");
    ASSERT_TRUE(waitFor("order.refund"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("order.refund");
    ASSERT_TRUE(waitFor("refund.lines"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    if (tender) click(QStringLiteral("refund.tender.") + QLatin1String(tender));
    click("refund.lines");
    ASSERT_TRUE(waitFor(QStringLiteral("refund.more.") + line));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click(QStringLiteral("refund.more.") + line);
    click("refund.lines.confirm");
    ASSERT_TRUE(waitFor("approval.approver.101"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("approval.reason.customer_cancel");
    click("approval.approver.101");
    QQuickItem* lastKey = waitFor(QStringLiteral("approval.key.8"));
    ASSERT_TRUE(lastKey && dragIntoItsBody(view.get(), lastKey));
    for (const char* key : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
    ASSERT_TRUE(waitUntil([&] { return find("approval.approve")->isEnabled(); }));
    click("approval.approve");
  }
  // The printer at `printer` (a fake one on loopback), connected as a
  // manager sets up a new till: the devices pane's "Connect a device", the
  // printer's typed address, its role ("receipt", "kitchen", "both") and the
  // sample slip, which the printer prints. The wizard closes on the pane it
  // was opened from.
  void connectPrinter(const FakePrinter& printer, const char* role = "receipt")
  {
    click(find("pos-panel-devices") ? QStringLiteral("pos-panel-devices") : QStringLiteral("pos-nav-devices"));
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    ASSERT_NO_FATAL_FAILURE(connectPrinterFromDevicesScreen(printer, role));
  }
  // The same from the devices screen the till shows now (the hardware hub
  // another screen opened).
  void connectPrinterFromDevicesScreen(const FakePrinter& printer, const char* role = "receipt")
  {
    const int cutsBefore = escPosCuts(printer.allBytes());
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-connect");
    ASSERT_NO_FATAL_FAILURE(passDeviceGate("connect-kind-printer"));
    ASSERT_TRUE(waitFor("connect-kind-printer"));
    // The kinds are tapped where the opening dialog comes to rest.
    ASSERT_TRUE(waitForAnimations(view.get()));
    click("connect-kind-printer");
    // The wizard keeps its address entry open, with the address typed the
    // time before, once it has been used: it is opened if it is not, and
    // cleared.
    ASSERT_TRUE(waitUntil([&] { return shown("connect-manual-open") || shown("connect-manual-address"); },
                          std::chrono::seconds(20)));
    if (!shown("connect-manual-address")) click("connect-manual-open");
    typeInto("connect-manual-address", QString());
    vtest::selectAllAsAPerson(view.get());
    QTest::keyClick(view.get(), Qt::Key_Backspace);
    typeInto("connect-manual-address", QStringLiteral("127.0.0.1:%1").arg(printer.port()));
    click("connect-manual-find");
    const QString row = QStringLiteral("connect-candidate-net:127.0.0.1:%1").arg(printer.port());
    ASSERT_TRUE(waitUntil([&] { return shown(row); }, std::chrono::seconds(20)));
    click(row);
    const QString roleTile = QStringLiteral("connect-role-") + QLatin1String(role);
    ASSERT_TRUE(waitUntil([&] { return shown(roleTile); }, std::chrono::seconds(15)));
    click(roleTile);
    click("connect-primary");
    ASSERT_TRUE(waitUntil([&] { return shown("connect-slip-yes"); }, std::chrono::seconds(60)));
    // The slip is on the paper before the cashier says it came out right.
    ASSERT_TRUE(waitUntil([&] { return escPosCuts(printer.allBytes()) > cutsBefore; }, std::chrono::seconds(30)));
    click("connect-slip-yes");
    ASSERT_TRUE(waitUntil([&] { return shown("connect-primary"); }));
    click("connect-primary");
    ASSERT_TRUE(waitUntil([&] { return !find("connect-kind-printer") && !shown("connect-primary"); }));
    settlePrints();
  }
  // Taps a plain product of the menu and opens the pay screen from the
  // cart, until the named view (the pay screen, or the retail screen) shows.
  void tapProductAndPay(const char* shown = "pay-host")
  {
    vel::OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    const int before = cart->lineCount();
    click("pos-nav-menu");
    ASSERT_TRUE(waitFor("product-tile-m1"));
    click("product-tile-m1");
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == before + 1; }));
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return find(QString::fromLatin1(shown)) != nullptr; }));
  }
  // A print still on its way to the printer when its till goes resumes in
  // a later test and reads the gone till's preferences: the test ends with
  // the receipt printer idle.
  void settlePrints()
  {
    if (!root || !root->printing().printerService()) return;
    vel::AsyncLane& lane = root->printing().printerService()->sessionLane();
    const auto idle = [&lane] { return !lane.busy() && QThreadPool::globalInstance()->activeThreadCount() == 0; };
    // Idle on either side of the queued events: a receipt rendered a moment
    // ago takes the lane only once they have run.
    for (int round = 0; round < 20; ++round) {
      waitUntil(idle, std::chrono::seconds(20));
      drainEvents();
      if (idle()) return;
    }
  }
  // The window closed and the program started again over the same folder:
  // a new root, its store opened by the start-up as the program opens it.
  void restartTill()
  {
    settlePrints();
    view.reset();
    root.reset();
    vel::setAppWindow(nullptr);
    vel::CubitBase::setObserver(nullptr);
    root = std::make_unique<vel::CompositionRoot>(nullptr, platform());
    root->core().providers().appRoot().setAnimationsDisabled(true);
    showTill();
    start([this] { return vel::main(*root, {}); });
  }
  void lock()
  {
    root->core().router().push("/pinCodeScreen?lock=1");
    ASSERT_TRUE(waitUntil([this] { return root->core().router().currentPageName() == "PinCodeScreen"; }));
  }

  FakeBackend backend;
  std::unique_ptr<QmlWarningWatch> qmlWarnings;
  // The till's graph as the program builds it, one per test.
  std::unique_ptr<vel::CompositionRoot> root;
  std::unique_ptr<QQuickView> view;
  ulong stamp_ = 10'000;
};

}  // namespace vtest
