// The demo café's floor as a new cashier meets it: the back end's seed holds
// an area with its tables and one booking for today, so the Tables pane
// shows a floor to a cashier, who may not arrange one.
#include <QQuickItem>

#include "demo_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using DemoFloorJson = nlohmann::ordered_json;

class DemoFloorRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
};

TEST_F(DemoFloorRoad, TheCashierOpensTablesAndFindsTheSeededFloorAndTodaysBooking)
{
  signInAsCashier();
  click("pos-nav-tables");
  const DemoFloorJson tables = std::as_const(backend).seed().at("floor_tables");
  ASSERT_GE(tables.size(), 3u);
  for (const DemoFloorJson& t : tables) {
    const QString card = QStringLiteral("table-card-") + QString::fromStdString(t.at("id").get<std::string>());
    EXPECT_TRUE(vtest::waitUntil([&] { return shown(card); })) << card.toStdString();
  }
  EXPECT_FALSE(shown("floor-empty-title"));

  // The booking is today's, whatever day the back end started on.
  const DemoFloorJson booking = std::as_const(backend).seed().at("reservations").at(0);
  const QDateTime start = QDateTime::fromString(QString::fromStdString(booking.at("start_at").get<std::string>()), Qt::ISODateWithMs);
  EXPECT_EQ(start.toLocalTime().date(), QDate::currentDate());
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos-reservations-badge"); }));
  ASSERT_TRUE(tapUntil("pos-reservations-badge", [&] { return shown("resv.sheet"); }));
  EXPECT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("pos-resv-") + QString::fromStdString(booking.at("id").get<std::string>())); }));
}

}  // namespace
}  // namespace vel
