// The devices hub tried as a new manager would, through the real root: the
// hub checks its devices as it opens, and a receipt printer connected from
// it reads as working. Then, on the fake clock, the printer goes off and the
// hub's quiet check shows its repair card; the printer comes back at another
// address, which a unicast mDNS responder on 127.0.0.1 announces, and "Fix
// it" finds it there and saves it. Then a tablet the back end holds as
// waiting is approved with a manager's PIN over the POS-device path. Then
// the printer answers only on the other raw port 9101 of its address, and
// "Fix it"'s diagnosis finds it there and saves it. Last, the printer is
// removed from its own drawer.
// Before all that, a sale made while the printer was off leaves its
// receipt waiting: the printer's drawer, opened from its row, reprints the
// waiting receipt from its row, prints a test page and takes a second
// receipt copy.
#include <QtCore/QElapsedTimer>
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include "catalog_routes.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "devices_hub_routes.h"
#include "dns_sd_answer.h"
#include "fake_printer.h"
#include "features/printing/presentation/devices_hub_model.h"
#include "features/printing/scan/mdns_probe.h"
#include "features/printing/services/pending_print_queue.h"
#include "features/printing/services/receipt_settings_store.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vtest {
namespace {

using HubRoadJson = nlohmann::ordered_json;

class DevicesHubRoad : public TillRoad {
 protected:
  DevicesHubRoad()
  {
    // The store lets its tills manage devices, the demo cashier may, and the
    // back end knows only the POS-device path for decisions.
    HubRoadJson& seed = backend.seed();
    seed["store"]["capabilities"] = {{"devices", {{"enabled", true}}}, {"device_admin", {{"pos_can_manage", true}}}};
    for (auto& user : seed["users"])
      if (user.value("employee_number", "") == "1001") user["permission_names"].push_back("device_manage");
    seed["device_decision_first_path"] = "missing";
    seed["products"] = MenuCatalog::products(1);
  }
  vel::TillPlatform platform() override
  {
    EXPECT_TRUE(printer.start());
    EXPECT_TRUE(moved.start());
    EXPECT_TRUE(onOtherPort.start());
    // One printer model: the one that moved is known by it.
    for (FakePrinter* p : {&printer, &moved, &onOtherPort}) p->setIdentityAnswer(0x43, QByteArray("_TM-T20III\0", 11));
    EXPECT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
    QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [this] {
      while (responder.hasPendingDatagrams()) {
        const QNetworkDatagram d = responder.receiveDatagram();
        ++queries;
        if (d.data() != vel::MdnsProbe::buildQuery() || announced.isEmpty()) continue;
        responder.writeDatagram(announced, d.senderAddress(), quint16(d.senderPort()));
      }
    });
    installPrinterSettingsRoutes(backend);
    installDevicesHubRoutes(backend);
    // A sale with its receipt.
    installCatalogRoutes(backend);
    installOrderRoutes(backend);
    installOffersRoutes(backend);
    installShiftRoutes(backend);
    vel::TillPlatform p = TillRoad::platform();
    // The shop's network: on the printer's address nothing answers on the
    // raw ports or a PC's file sharing and print server until a test puts
    // a printer there.
    for (const int port : {9100, 9101, 4000, 445, 631}) connector->script(QStringLiteral("127.0.0.1"), port, vel::TcpState::refused);
    p.tcpConnector = connector;
    p.scanScope.mdns.port = responder.localPort();
    // The till's own address is on loopback, where the responder listens.
    p.netInterfaces = [] { return QList<vel::NetInterfaceFacts>{{QStringLiteral("lo"), {QStringLiteral("127.0.0.1")}, {8}}}; };
    return p;
  }
  QString text(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  // The first item whose name starts with `prefix`.
  QString named(const QString& prefix)
  {
    QString hit;
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
      if (hit.isEmpty() && item->objectName().startsWith(prefix)) hit = item->objectName();
      for (QQuickItem* child : item->childItems()) look(child);
    };
    look(view->contentItem());
    return hit;
  }
  // Leaves the hub for the menu and opens it again: a new hub and check.
  void reopenHub()
  {
    click("pos-nav-menu");
    ASSERT_TRUE(waitUntil([&] { return !find("page.DevicesScreen"); }));
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
  }
  // The page in Arabic and in English, as the manager sees it.
  void shots(const char* name)
  {
    for (const char* lang : {"ar", "en"}) {
      vel::I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      ASSERT_TRUE(waitForAnimations(view.get()));
      const QString file = QStringLiteral("devices_hub_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
      EXPECT_TRUE(compareShot(settledGrab(view.get()), file)) << file.toStdString();
    }
  }
  // Waits for `pred` while the till's time runs on as a person waits (at
  // most 20 s of it): a check that met another refresh of the lines waits
  // for it on the till's clock.
  // Moves the fake clock in small steps until pred holds. The steps are paced
  // by the real time passed, so on a loaded machine a check talking to the
  // fakes can finish before the clock runs past the next quiet check; and the
  // clock may run up to 45 s, past one quiet check skipped for a check still
  // running.
  bool waitOnClock(vel::FakeClock& clock, const std::function<bool()>& pred)
  {
    qint64 ran = 0;
    QElapsedTimer paced;
    paced.start();
    return waitUntil([&] {
      if (pred()) return true;
      if (ran < 45'000 && paced.elapsed() >= 5) clock.advance(100), ran += 100, paced.restart();
      return pred();
    }, std::chrono::seconds(60));
  }
  QStringList notices()
  {
    QStringList out;
    if (vel::AppNoticeHostState* host = vel::AppNoticeHostState::globalHost())
      for (const auto& n : host->shown()) out << n.text;
    return out;
  }
  // Swipes the drawer's page up, as a finger does, until `name` is well
  // inside the window.
  void scrollDrawerTo(const QString& name)
  {
    for (int i = 0; i < 8; ++i) {
      // A part just shown is placed at the window's next polish.
      drainEvents();
      waitForPolish(view.get());
      QQuickItem* target = waitFor(name);
      ASSERT_TRUE(target) << name.toStdString();
      const qreal bottom = target->mapToScene(QPointF(0, target->height())).y();
      if (bottom < view->height() - 40) return;
      QQuickItem* body = find("printer-drawer-body");
      ASSERT_TRUE(body);
      const QPoint from = body->mapToScene(QPointF(body->width() / 2, body->height() * 0.8)).toPoint();
      QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
      for (int step = 1; step <= 10; ++step) QTest::mouseMove(view.get(), from - QPoint(0, step * 40), 16);
      QTest::mouseRelease(view.get(), Qt::LeftButton, {}, from - QPoint(0, 400), 16);
      ASSERT_TRUE(waitForAnimations(view.get()));
    }
  }
  QString savedPrinterAddress()
  {
    const QString text = root->core().prefs().getDataString(vel::PrinterPrefKeys::profiles).value_or(QString());
    const HubRoadJson list = HubRoadJson::parse(text.toStdString(), nullptr, false);
    if (!list.is_array() || list.size() != 1) return text;
    return QStringLiteral("%1:%2").arg(QString::fromStdString(list[0].value("host", "")), QString::number(list[0].value("port", 0)));
  }

  FakePrinter printer;
  // The same printer once it came back at another address.
  FakePrinter moved;
  // The same printer once more, answering on the other raw port 9101.
  FakePrinter onOtherPort;
  std::shared_ptr<ScriptedTcpConnector> connector = std::make_shared<ScriptedTcpConnector>();
  QUdpSocket responder;
  QByteArray announced;
  int queries = 0;
};

TEST_F(DevicesHubRoad, APrinterThatGoesOffIsFoundAgainWhereItMovedAndAWaitingTabletIsApproved)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  // The branch's screens answer slowly: the hub says it is checking.
  FakeResponse slow = FakeResponse::json(200, {{"data", HubRoadJson::array()}});
  slow.held = true;
  backend.enqueue("GET", "/api/store/displays", slow);
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(waitUntil([&] { return text("devices-header-title") == u"Checking devices…"; }))
      << text("devices-header-title").toStdString();
  EXPECT_EQ(text("devices-last-check"), u"Checking…");
  ASSERT_TRUE(waitUntil([&] {
    backend.releaseHeld();
    return text("devices-last-check").startsWith("Last check ");
  }, std::chrono::seconds(20)));
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  ASSERT_TRUE(waitUntil([&] { return text("devices-header-title") == u"All devices are working"; },
                        std::chrono::seconds(20)))
      << text("devices-header-title").toStdString();

  // The printer's row reads as working, with its own quick test.
  QString row;
  ASSERT_TRUE(waitUntil([&] { return !(row = named(QStringLiteral("devices-pill-printer:"))).isEmpty(); }));
  const QString rowId = row.mid(QStringLiteral("devices-pill-").size());
  EXPECT_EQ(find(row)->property("label").toString(), "Working");
  EXPECT_EQ(find("devices-test-" + rowId)->property("label").toString(), "Print a test");

  {
    // A sale while the printer is off: its receipt waits for it. (The
    // minute is early enough that the manager's unlock is long gone when
    // the hub's clock below starts.)
    printer.goDown();
    ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
    ASSERT_NO_FATAL_FAILURE(tapProductAndPay());
    click("pay-method-1");
    ASSERT_TRUE(waitFor("pay-page-cash"));
    for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
    vel::FakeClock saleClock{QDateTime(QDate(2031, 5, 6), QTime(8, 5))};
    click("cash-confirm");
    ASSERT_TRUE(waitFor("paid-change"));
    vel::PendingPrintQueue& queue = root->printing().pendingPrints();
    ASSERT_TRUE(waitOnClock(saleClock, [&] { return !queue.jobs().isEmpty() && !queue.isRunning(); }));
    click("paid-new-order");
    settlePrints();

    // The printer's drawer, from its row on the hub, while the printer is
    // still off: the receipt waits in it.
    click("pos-nav-devices");
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    // Off, it is a repair card with its own advanced.
    const QString cardAdvanced = QStringLiteral("devices-card-advanced-") + rowId;
    ASSERT_TRUE(waitUntil([&] { return shown(cardAdvanced); }, std::chrono::seconds(20)));
    click(cardAdvanced);
    ASSERT_NO_FATAL_FAILURE(passDeviceGate("printer-drawer-test"));
    ASSERT_TRUE(waitForAnimations(view.get()));
    EXPECT_FALSE(text("printer-drawer-name").isEmpty());
    ASSERT_FALSE(queue.jobs().isEmpty());
    QString receipt;
    for (const vel::PendingPrintJob& j : queue.jobs())
      if (j.kind == vel::PendingPrintKind::receipt) receipt = j.id;
    ASSERT_FALSE(receipt.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return shown("pending-print-" + receipt); }));
    EXPECT_EQ(text("pending-print-since-" + receipt), u"Waiting since 08:05");

    // The printer is back: the receipt prints once from its row.
    ASSERT_TRUE(printer.comeUp());
    const int cutsBeforeReprint = escPosCuts(printer.allBytes());
    click("pending-print-" + receipt);
    ASSERT_TRUE(waitUntil([&] { return !find("pending-print-" + receipt); }, std::chrono::seconds(30)));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Printed ✓"); })) << notices().join(u'\n').toStdString();
    settlePrints();
    EXPECT_EQ(escPosCuts(printer.allBytes()), cutsBeforeReprint + 1);
    // Whatever else waited goes from its row too.
    for (const vel::PendingPrintJob& j : queue.jobs())
      if (find("pending-print-" + j.id)) click("pending-print-" + j.id);
    ASSERT_TRUE(waitUntil([&] { return queue.jobs().isEmpty(); }, std::chrono::seconds(30)));
    EXPECT_FALSE(shown("printer-drawer-pending"));
    settlePrints();

    // Checked again, nothing is wrong any more.
    click("printer-drawer-recheck");
    ASSERT_TRUE(waitUntil([&] { return text("printer-drawer-problem-line") == u"No problem found" &&
                                       find("printer-drawer-recheck")->property("hasAction").toBool(); },
                          std::chrono::seconds(20)))
        << text("printer-drawer-problem-line").toStdString();

    // Its test page reaches the printer.
    const int cutsBefore = escPosCuts(printer.allBytes());
    click("printer-drawer-test");
    ASSERT_TRUE(waitUntil([&] { return escPosCuts(printer.allBytes()) > cutsBefore; }, std::chrono::seconds(20)));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(u"Test page sent to the printer ✓"); }))
        << notices().join(u'\n').toStdString();
    settlePrints();

    // Two receipt copies from now on.
    ASSERT_NO_FATAL_FAILURE(scrollDrawerTo("printer-drawer-advanced"));
    click("printer-drawer-advanced");
    ASSERT_NO_FATAL_FAILURE(scrollDrawerTo("printer-drawer-copies-plus"));
    click("printer-drawer-copies-plus");
    ASSERT_TRUE(waitUntil([&] { return text("printer-drawer-copies") == u"2"; }))
        << text("printer-drawer-copies").toStdString();
    EXPECT_EQ(root->printing().receiptSettings().load(false).copies, 2);
    click("printer-drawer-close");
    ASSERT_TRUE(waitUntil([&] { return !shown("printer-drawer-test"); }));
    settlePrints();
    // The manager waits for the notices to go.
    saleClock.advance(6'500);
    ASSERT_TRUE(waitUntil([&] { return !shown("appNotice.banner"); })) << notices().join(u'\n').toStdString();
  }

  // From here the till runs on the fake clock: the hub opened anew checks
  // at once and every 30 s.
  vel::FakeClock clock{QDateTime(QDate(2031, 5, 6), QTime(9, 10))};
  ASSERT_NO_FATAL_FAILURE(reopenHub());
  ASSERT_TRUE(waitOnClock(clock, [&] { return text("devices-last-check") == u"Last check 09:10"; }))
      << text("devices-last-check").toStdString();
  ASSERT_TRUE(waitUntil([&] { return text("devices-header-title") == u"All devices are working"; }));
  ASSERT_NO_FATAL_FAILURE(shots("checked"));

  // The printer goes off: the next quiet check shows its repair card.
  printer.goDown();
  drainEvents();
  clock.advance(vel::DevicesHubModel::kQuietCheckMs);
  const QString card = QStringLiteral("devices-broken-") + rowId;
  ASSERT_TRUE(waitOnClock(clock, [&] { return shown(card); })) << text("devices-header-title").toStdString();
  EXPECT_EQ(text("devices-header-title"), u"One device needs fixing");
  EXPECT_EQ(text("devices-last-check"), u"Last check 09:10");
  ASSERT_NO_FATAL_FAILURE(shots("repair"));

  // It came back at another port, announcing itself there; "Fix it" asks
  // the network (the query, once more after 400 ms, then its 1.8 s window),
  // finds it, saves it and reads it as working again.
  announced = vtest::dnsSdPrinterAnswer("Counter printer", moved.port(), "moved");
  click("devices-fix-" + rowId);
  ASSERT_TRUE(waitUntil([&] { return queries >= 1; }, std::chrono::seconds(20)));
  clock.advance(vel::MdnsSettings{}.resendMs);
  ASSERT_TRUE(waitUntil([&] { return queries >= 2; }));
  drainEvents();
  clock.advance(vel::MdnsSettings{}.windowMs);
  ASSERT_TRUE(waitUntil([&] { return text("devices-result-" + rowId) == u"Working again"; }, std::chrono::seconds(60)))
      << text("devices-result-" + rowId).toStdString() << " saved " << savedPrinterAddress().toStdString();
  EXPECT_FALSE(find(card));
  EXPECT_EQ(find(row)->property("label").toString(), "Working");
  EXPECT_EQ(savedPrinterAddress(), QStringLiteral("127.0.0.1:%1").arg(moved.port()));

  // A new tablet asks to join the store: the next check shows it waiting.
  backend.seed()["pending_devices"].push_back({{"id", "pos-7"}, {"kind", "pos"}, {"name", "Front tablet"}});
  clock.advance(QDateTime(QDate(2031, 5, 6), QTime(9, 11)).toMSecsSinceEpoch() - vel::Clock::nowMs());
  ASSERT_TRUE(waitOnClock(clock, [&] { return shown("pending-device-row"); }));
  ASSERT_TRUE(waitOnClock(clock, [&] { return text("devices-last-check") == u"Last check 09:11"; }))
      << text("devices-last-check").toStdString();
  EXPECT_EQ(text("pending-device-title"), u"New device waiting for approval: Front tablet");
  ASSERT_NO_FATAL_FAILURE(shots("approval"));

  // The manager's unlock of the setup runs out on the till's running time,
  // which a clock set on does not move: two minutes later the approval asks
  // for the PIN again.
  for (int second = 0; second <= 120; ++second) {
    clock.advance(1'000);
    drainEvents();
  }
  ASSERT_TRUE(waitOnClock(clock, [&] { return shown("pending-device-row"); }));

  // Approved with the manager's PIN; the general path is missing, so the
  // POS-device path carries it.
  click("pending-device-approve");
  ASSERT_TRUE(waitFor("approval.approver.101"));
  ASSERT_TRUE(waitForAnimations(view.get()));
  click("approval.approver.101");
  for (const char* digit : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(digit));
  click("approval.approve");
  ASSERT_TRUE(waitUntil([&] { return !shown("pending-device-row"); }, std::chrono::seconds(20)));
  const HubRoadJson decisions = std::as_const(backend).seed()["device_decisions"];
  ASSERT_EQ(decisions.size(), 1u) << decisions.dump();
  EXPECT_EQ(decisions[0]["id"], "pos-7");
  EXPECT_EQ(decisions[0]["decision"], "allow");
  EXPECT_EQ(decisions[0]["path"], "/api/store/pos-devices/pos-7/allow");
  EXPECT_EQ(decisions[0]["approver_id"], "101");
  EXPECT_FALSE(shown("pending-device-error"));

  // The printer stops answering where it was saved and is set to the raw
  // port 9101 of the same address, announcing nothing: "Fix it"'s
  // diagnosis finds it on that port, saves it and reads it as working.
  // The hub is opened anew, as the manager comes back to it, and shows the
  // repair card once its check is done.
  announced.clear();
  moved.goDown();
  connector->map(QStringLiteral("127.0.0.1"), 9101, onOtherPort.port());
  ASSERT_NO_FATAL_FAILURE(reopenHub());
  ASSERT_TRUE(waitOnClock(clock, [&] { return shown(card) && text("devices-last-check").startsWith("Last check "); }))
      << text("devices-header-title").toStdString();
  const int asked = queries;
  click("devices-fix-" + rowId);
  ASSERT_TRUE(waitUntil([&] { return savedPrinterAddress() == QStringLiteral("127.0.0.1:9101"); }, std::chrono::seconds(30)))
      << savedPrinterAddress().toStdString();
  ASSERT_TRUE(waitOnClock(clock, [&] { return text("devices-result-" + rowId) == u"Working again"; }))
      << text("devices-result-" + rowId).toStdString();
  EXPECT_FALSE(find(card));
  EXPECT_EQ(find(row)->property("label").toString(), "Working");
  EXPECT_EQ(queries, asked) << "a printer the diagnosis mended is not looked for on the network";

  // Last, the printer is taken off the till from its drawer, after the
  // question.
  click("devices-row-advanced-" + rowId);
  ASSERT_NO_FATAL_FAILURE(passDeviceGate("printer-drawer-remove"));
  ASSERT_TRUE(waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(scrollDrawerTo("printer-drawer-remove"));
  click("printer-drawer-remove");
  ASSERT_TRUE(waitFor("voDialog.primary"));
  ASSERT_TRUE(waitForAnimations(view.get()));
  click("voDialog.primary");
  ASSERT_TRUE(waitUntil([&] { return !find(row) && !shown("printer-drawer-remove"); }, std::chrono::seconds(20)))
      << notices().join(u'\n').toStdString();
  EXPECT_EQ(notices().filter(u"» was removed").size(), 1) << notices().join(u'\n').toStdString();
}

}  // namespace
}  // namespace vtest
