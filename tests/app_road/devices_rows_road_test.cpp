// The devices hub lists one row for each device a person set up, and
// nothing else: a printer added by its typed address is one row, beside no
// row of the sample printer the till ships with, and its cash drawer, which
// nobody added, is the printer's part and no row of its own.
#include "devices_hub_routes.h"
#include "display_routes.h"
#include "fake_printer.h"
#include "kitchen_presence_routes.h"
#include "printer_settings_routes.h"
#include "printer_test_routes.h"
#include "store_routes.h"
#include "till_road_fixture.h"

namespace vtest {
namespace {

using RowsRoadJson = nlohmann::ordered_json;

class DevicesRowsRoad : public TillRoad {
 protected:
  DevicesRowsRoad()
  {
    // The store lets its tills manage devices, and the demo cashier may.
    RowsRoadJson& seed = backend.seed();
    seed["store"]["capabilities"] = {{"devices", {{"enabled", true}}}, {"device_admin", {{"pos_can_manage", true}}}};
    for (auto& user : seed["users"])
      if (user.value("employee_number", "") == "1001") user["permission_names"].push_back("device_manage");
  }
  vel::TillPlatform platform() override
  {
    EXPECT_TRUE(printer.start());
    installPrinterSettingsRoutes(backend);
    installDevicesHubRoutes(backend);
    // The demo back end's other device calls: the heartbeat, the kitchen
    // screens, the paired displays and the remote test prints.
    installDeviceHeartbeatRoute(backend);
    installKitchenPresenceRoute(backend);
    installDisplayRoutes(backend);
    installPrinterTestRoutes(backend);
    vel::TillPlatform p = TillRoad::platform();
    // On the shop's network something answers at the address of the
    // printer the till ships with as its sample (PrinterProfile::seededDefault).
    connector->script(QStringLiteral("192.168.0.50"), 9100, vel::TcpState::open);
    p.tcpConnector = connector;
    return p;
  }
  // The hub's rows and repair cards, by their row ids, as the page holds them.
  QStringList hubRows()
  {
    QStringList out;
    const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
      const QString name = item->objectName();
      for (const QString& prefix : {QStringLiteral("devices-row-"), QStringLiteral("devices-broken-")})
        if (name.startsWith(prefix) && !name.startsWith(QStringLiteral("devices-row-advanced-")) && item->isVisible() &&
            item->width() > 0)
          out << name.mid(prefix.size());
      for (QQuickItem* child : item->childItems()) look(child);
    };
    look(view->contentItem());
    return out;
  }
  QString text(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }

  FakePrinter printer;
  std::shared_ptr<ScriptedTcpConnector> connector = std::make_shared<ScriptedTcpConnector>();
};

TEST_F(DevicesRowsRoad, APrinterAddedByItsAddressIsOneRowAndItsDrawerNoneOfItsOwn)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(waitUntil([&] { return text("devices-last-check").startsWith("Last check "); }, std::chrono::seconds(20)));
  // Nothing set up yet: no printer, and no drawer.
  for (const QString& row : hubRows()) EXPECT_TRUE(row == u"kds") << row.toStdString();

  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  ASSERT_TRUE(waitUntil([&] { return text("devices-header-title") == u"All devices are working"; },
                        std::chrono::seconds(20)))
      << text("devices-header-title").toStdString();
  // Every check after the wizard: the hub's own, one asked for again, a
  // reopened hub's.
  const auto onePrinterRow = [&] {
    const QStringList rows = hubRows();
    return rows.size() == 1 && rows.first().startsWith(QStringLiteral("printer:"));
  };
  ASSERT_TRUE(waitUntil([&] { return !hubRows().isEmpty() && text("devices-last-check").startsWith("Last check "); }));
  // The kitchen screens' answer may land after the check: the rows follow it.
  EXPECT_TRUE(waitUntil(onePrinterRow)) << hubRows().join(u", ").toStdString();
  EXPECT_EQ(text("devices-header-line"), u"1 connected") << text("devices-header-line").toStdString();
  click("devices-recheck");
  ASSERT_TRUE(waitUntil([&] { return text("devices-last-check").startsWith("Last check "); }, std::chrono::seconds(20)));
  EXPECT_TRUE(waitUntil(onePrinterRow)) << hubRows().join(u", ").toStdString();
  click("pos-nav-menu");
  ASSERT_TRUE(waitUntil([&] { return !find("page.DevicesScreen"); }));
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(waitUntil([&] { return text("devices-last-check").startsWith("Last check "); }, std::chrono::seconds(20)));
  EXPECT_TRUE(waitUntil(onePrinterRow)) << hubRows().join(u", ").toStdString();
  // The one printer is saved once.
  const QList<vel::PrinterProfile> saved = resultOf([&] { return root->printing().printerService()->loadProfiles(); });
  EXPECT_EQ(saved.size(), 1);
}

}  // namespace
}  // namespace vtest
