// The devices hub tried as a new manager would, through the real root: the
// hub checks its devices as it opens, and a receipt printer connected from
// it reads as working, with its quick test and the time of the last check.
#include "devices_hub_routes.h"
#include "fake_printer.h"
#include "printer_settings_routes.h"
#include "till_road_fixture.h"

namespace vtest {
namespace {

class DevicesHubRoad : public TillRoad {
 protected:
  vel::TillPlatform platform() override
  {
    EXPECT_TRUE(printer.start());
    installPrinterSettingsRoutes(backend);
    installDevicesHubRoutes(backend);
    return TillRoad::platform();
  }
  QString text(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }

  FakePrinter printer;
};

TEST_F(DevicesHubRoad, TheHubChecksAsItOpensAndAConnectedPrinterReadsAsWorking)
{
  vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  signInAsCashier();
  click("pos-nav-devices");
  ASSERT_TRUE(waitFor("page.DevicesScreen"));
  ASSERT_TRUE(waitUntil([&] { return text("devices-last-check").startsWith("Last check "); }, std::chrono::seconds(20)));
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  ASSERT_TRUE(waitUntil([&] { return text("devices-header-title") == u"All devices are working"; },
                        std::chrono::seconds(20)))
      << text("devices-header-title").toStdString();

  // The printer's row reads as working, with its own quick test.
  QString row;
  const std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
    if (item->objectName().startsWith(u"devices-pill-printer:")) row = item->objectName();
    for (QQuickItem* child : item->childItems()) look(child);
  };
  ASSERT_TRUE(waitUntil([&] {
    look(view->contentItem());
    return !row.isEmpty();
  }));
  const QString rowId = row.mid(QStringLiteral("devices-pill-").size());
  EXPECT_EQ(find(row)->property("label").toString(), "Working");
  EXPECT_EQ(find("devices-test-" + rowId)->property("label").toString(), "Print a test");
  EXPECT_TRUE(text("devices-last-check").startsWith("Last check "));
}

}  // namespace
}  // namespace vtest
