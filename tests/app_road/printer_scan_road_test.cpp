// A till nobody set a printer up on, tried as a new cashier does, through
// the real root: the till's one subnet is scripted on loopback and its sweep
// port is a fake ESC/POS printer's on 127.0.0.1. The receipt of a cash sale
// finds that printer by the till's own search and prints there; the devices
// pane's search lists it under the name a unicast mDNS responder on
// 127.0.0.1 announces for it.
#include <QtNetwork/QNetworkDatagram>
#include <QtNetwork/QUdpSocket>

#include "core/widgets/notices/app_notice.h"
#include "fake_printer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/printing/scan/mdns_probe.h"
#include "catalog_routes.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "printer_settings_routes.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vtest {
namespace {

class PrinterScanRoad : public TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = MenuCatalog::products(20);
    installCatalogRoutes(backend);
    installOrderRoutes(backend);
    installOffersRoutes(backend);
    installPrinterSettingsRoutes(backend);
    installShiftRoutes(backend);
    TillRoad::SetUp();
  }
  vel::TillPlatform platform() override
  {
    EXPECT_TRUE(printer.start());
    EXPECT_TRUE(responder.bind(QHostAddress::LocalHost, 0));
    QObject::connect(&responder, &QUdpSocket::readyRead, &responder, [this] {
      while (responder.hasPendingDatagrams()) {
        const QNetworkDatagram d = responder.receiveDatagram();
        if (d.data() != vel::MdnsProbe::buildQuery()) continue;
        responder.writeDatagram(announcement(), d.senderAddress(), quint16(d.senderPort()));
      }
    });
    vel::TillPlatform p = TillRoad::platform();
    auto os = std::make_shared<LoopbackOsProbe>();
    os->subnetList = {{QStringLiteral("127.0.0.1"), 30}};  // 127.0.0.1 and .2
    p.osProbe = os;
    p.scanScope.ports = {printer.port()};
    p.scanScope.mdns.port = responder.localPort();
    return p;
  }
  // "Counter printer" at 127.0.0.1, on the fake printer's raw port.
  QByteArray announcement() const
  {
    const auto name = [](const char* dotted) {
      QByteArray out;
      for (const QByteArray& label : QByteArray(dotted).split('.')) out += char(label.size()) + label;
      return out + '\0';
    };
    const auto record = [](const QByteArray& owner, char type, const QByteArray& rdata) {
      return owner + QByteArray("\x00", 1) + type + QByteArray("\x00\x01\x00\x00\x00\x78\x00", 7) +
             char(rdata.size()) + rdata;
    };
    const char* instance = "Counter printer._pdl-datastream._tcp.local";
    return QByteArray("\x00\x00\x84\x00\x00\x00\x00\x03\x00\x00\x00\x00", 12) +
           record(name("_pdl-datastream._tcp.local"), 12, name(instance)) +
           record(name(instance), 33, QByteArray("\x00\x00\x00\x00", 4) + char(printer.port() >> 8) +
                                             char(printer.port() & 0xff) + name("counter.local")) +
           record(name("counter.local"), 1, QByteArray("\x7f\x00\x00\x01", 4));
  }
  std::string story()
  {
    QStringList out;
    if (vel::AppNoticeHostState* host = vel::AppNoticeHostState::globalHost())
      for (const auto& n : host->shown()) out << QStringLiteral("notice: ") + n.text;
    return out.join(u'\n').toStdString();
  }

  FakePrinter printer;
  QUdpSocket responder;
};

TEST_F(PrinterScanRoad, AReceiptFindsTheNetworkPrinterByItselfAndTheSearchNamesItFromItsAnnouncement)
{
  signInAsCashier();
  openShiftFromItsPane();
  tapProductAndPay();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(waitFor("paid-change"));
  // No printer was set up, so the receipt is printed by hand: its menu's
  // print, where the paid view offers a preview too.
  click("paid-reprint");
  if (waitUntil([&] { return shown("paid-menu-reprint"); }, std::chrono::seconds(2))) click("paid-menu-reprint");
  ASSERT_TRUE(waitUntil([&] { return escPosCuts(printer.allBytes()) > 0; }, std::chrono::seconds(30)))
      << "the receipt reaches the printer the till found on its subnet; " << story();
  click("paid-new-order");
  settlePrints();

  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  click("devices-connect");
  ASSERT_NO_FATAL_FAILURE(passDeviceGate("connect-kind-printer"));
  ASSERT_TRUE(waitFor("connect-kind-printer"));
  ASSERT_TRUE(waitForAnimations(view.get()));
  click("connect-kind-printer");
  const QString row = QStringLiteral("connect-candidate-net:127.0.0.1:%1").arg(printer.port());
  ASSERT_TRUE(waitUntil([&] { return shown(row); }, std::chrono::seconds(20)));
  ASSERT_TRUE(waitUntil([&] {
    QQuickItem* item = find(row);
    QQuickItem* title = item ? findItem(item, QStringLiteral("connect-candidate-name")) : nullptr;
    return title && title->property("text").toString() == QLatin1String("Counter printer");
  }, std::chrono::seconds(20)));
}

}  // namespace
}  // namespace vtest
