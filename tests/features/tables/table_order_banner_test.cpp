// The cart's table order banner: its item count follows the cart whenever
// the cart's lines add up to one or more, the people chip falls back to the
// table's seats, a missing zone or order leaves its parts out, and the
// banner draws alike in Arabic and English as kept. Also the status words
// and badges, and the online gate that holds back the server actions.
#include "features/tables/presentation/online_gate.h"
#include "features/tables/presentation/table_order_info_model.h"
#include "features/tables/presentation/table_status_labels.h"

#include <gtest/gtest.h>

#include <QCoroTask>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQml/QQmlContext>
#include <QtTest/QSignalSpy>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

using BannerJson = nlohmann::ordered_json;

// Feeds hand-made states through TableOrderInfoModel::viewOf and compares the resulting view field
// by field; only the last test draws the banner. That test lets a TableOrderCubit fill itself from
// BannerReads instead of using bannerState, so the drawn values pass through the opening of a
// table. Ages are measured against a time handed in or a fake clock, which keeps them the same on
// each run. The label and gate tests stand apart, the gate being driven by a source whose answers
// the test sets.
TableOrderState bannerState(bool withZone, bool withOrder)
{
  TableOrderState s;
  s.status = TableOrderStatus::success;
  s.isTableOrder = true;
  TableEntity t = TableEntity::fromJson(BannerJson{{"id", "t-5"}, {"name_en", "Table 5"}, {"name_ar", "ترابيزة 5"},
                                                   {"seats", 4}, {"status", "occupied"}});
  // Stays empty without withZone, which is how a table outside any zone reaches fromEntities.
  std::optional<ZoneEntity> zone;
  if (withZone) zone = ZoneEntity::fromJson(BannerJson{{"name_en", "Terrace"}, {"name_ar", "التراس"}});
  s.selectedTable = SelectedTableModel::fromEntities(t, zone);
  // The third line has no quantity and counts as one, so the order adds up to 2 + 1 + 1 = 4.
  // Without withOrder, activeOrder stays unset.
  if (withOrder)
    s.activeOrder = Orders::fromJson(BannerJson::parse(R"({"id": "ord-1", "order_number": 42, "status": "preparing",
        "items": [{"id": 1, "quantity": 2}, {"id": 2, "quantity": 1}, {"id": 3}]})"));
  return s;
}

TEST(TableBanner, CountsPeopleAndPartsFollowTheCartAndTheOrder)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  const QDateTime now(QDate(2026, 1, 1), QTime(10, 0), Qt::UTC);
  TableOrderState s = bannerState(true, true);
  // 75 minutes back is past the hour, so the age is split into 60 + 15 and read as 1h 15m.
  s.lastRefreshedAt = now.addSecs(-75 * 60);

  // An empty cart and a guest count of 0 both count as nothing given. The two 4s expected below
  // have different sources: the item count is the order's, the people are the table's seats.
  auto v = TableOrderInfoModel::viewOf(s, 0, QStringLiteral("0"), false, now);
  EXPECT_TRUE(v.shown);
  EXPECT_EQ(v.itemCount, 4) << "the order's items, one without a quantity counting as one";
  EXPECT_EQ(v.people, QStringLiteral("4")) << "a guest count of 0 shows the seats";
  EXPECT_EQ(v.orderNumber, QStringLiteral("#") + s.activeOrder->orderNo());
  EXPECT_TRUE(v.subtitle.startsWith(QStringLiteral("Busy · Order Number #"))) << v.subtitle.toStdString();
  EXPECT_EQ(v.title, QStringLiteral("Terrace / Table 5"));
  EXPECT_EQ(v.tableStatusVariant, QStringLiteral("warning"));
  EXPECT_EQ(v.orderStatusVariant, QStringLiteral("warning"));
  EXPECT_EQ(v.lastUpdateText, QStringLiteral("1h 15m"));

  // The cart's 1 replaces the order's 4 and is not added to it, and a guest count of 3 replaces
  // the 4 seats in the same way.
  v = TableOrderInfoModel::viewOf(s, 1, QStringLiteral("3"), false, now);
  EXPECT_EQ(v.itemCount, 1) << "the cart's lines win once they add up to one";
  EXPECT_EQ(v.people, QStringLiteral("3"));

  const auto bare = TableOrderInfoModel::viewOf(bannerState(false, false), 0, QString(), false, now);
  EXPECT_TRUE(bare.zoneName.isEmpty());
  EXPECT_EQ(bare.title, QStringLiteral("Table 5")) << "no zone, no zone part";
  EXPECT_TRUE(bare.orderNumber.isEmpty() && bare.orderStatusText.isEmpty());
  EXPECT_EQ(bare.itemCount, 0);
  EXPECT_TRUE(bare.lastUpdateText.isEmpty());

  TableOrderState notTable = bannerState(true, true);
  notTable.isTableOrder = false;
  EXPECT_FALSE(TableOrderInfoModel::viewOf(notTable, 2, QString(), false, now).shown);
  // A default state is not shown even with 2 items in the cart: the cart alone does not bring up
  // the banner.
  EXPECT_FALSE(TableOrderInfoModel::viewOf(TableOrderState{}, 2, QString(), false, now).shown);

  EXPECT_EQ(TableOrderInfoModel::relativeTime(now.addSecs(-30), now), QStringLiteral("Just now"));
  // Below an hour the age is told in minutes alone, unlike the 1h 15m form above.
  EXPECT_EQ(TableOrderInfoModel::relativeTime(now.addSecs(-59 * 60), now), QStringLiteral("59 min ago"));
}

TEST(TableStatusLabels, WordsAndBadges)
{
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  EXPECT_EQ(translateTableStatus(TableStatus::occupied), QStringLiteral("Busy"));
  EXPECT_EQ(translateTableStatus(TableStatus::available), QStringLiteral("Free"));
  // The last two rows pin the fallback: matching is case-sensitive, so Placed is not placed and
  // gets the neutral badge, as does an empty status. The ready status is neutral as well, so that
  // badge alone does not mark an unknown word.
  const struct {
    const char* status;
    AppBadgeVariant variant;
  } orders[] = {{"placed", AppBadgeVariant::primary}, {"preparing", AppBadgeVariant::warning},
                {"ready", AppBadgeVariant::neutral},  {"served", AppBadgeVariant::success},
                {"completed", AppBadgeVariant::success}, {"canceled", AppBadgeVariant::danger},
                {"Placed", AppBadgeVariant::neutral},  {"", AppBadgeVariant::neutral}};
  for (const auto& o : orders)
    EXPECT_EQ(cartOrderStatusBadgeVariant(QString::fromLatin1(o.status)), o.variant) << o.status;
  EXPECT_EQ(tableStatusBadgeVariant(TableStatus::reserved), AppBadgeVariant::primary);
  EXPECT_EQ(tableStatusBadgeVariant(TableStatus::available), AppBadgeVariant::success);
}

class GateLink final : public ConnectivitySource {
 public:
  // Empty stands for no answer yet. Emitting statusChanged does not touch this value; it is only
  // what status() returns when asked.
  std::optional<Status> now;
  bool start() override { return true; }
  std::optional<Status> status() const override { return now; }
};

TEST(TableOnlineGate, OnlineUntilAnAnswerSaysOtherwiseAndOnlyChangesOnADifference)
{
  auto link = std::make_unique<GateLink>();
  // Kept because the gate takes over the source; the pointer is good only while the gate holds it.
  GateLink* raw = link.get();
  OnlineGate gate(std::move(link));
  EXPECT_TRUE(gate.online()) << "no answer yet";
  QSignalSpy changes(&gate, &OnlineGate::onlineChanged);
  emit raw->statusChanged(ConnectivitySource::Status::bluetooth);
  EXPECT_FALSE(gate.online()) << "Bluetooth carries no API";
  // Bluetooth has already turned the gate offline, so none leaves the flag as it was and the count
  // stays at 1; vpn then turns it back and makes it 2.
  emit raw->statusChanged(ConnectivitySource::Status::none);
  EXPECT_EQ(changes.count(), 1) << "the same flag again changes nothing";
  emit raw->statusChanged(ConnectivitySource::Status::vpn);
  EXPECT_TRUE(gate.online());
  EXPECT_EQ(changes.count(), 2);

  auto down = std::make_unique<GateLink>();
  // Set before the gate is built, since no signal is emitted here and the offline answer can come
  // only from the gate asking status().
  down->now = ConnectivitySource::Status::none;
  EXPECT_FALSE(OnlineGate(std::move(down)).online()) << "the one-time ask counts";
}

// The table order as a table's opening leaves it, from a stand-in read.
class BannerReads final : public TableOrderRepository {
 public:
  QCoro::Task<std::optional<Orders>> getOrderById(QString) override
  {
    // The quantities add up to 2 + 1 = 3, the number the drawn banner has to show.
    co_return Orders::fromJson(BannerJson::parse(R"({"id": "ord-1", "order_number": 42, "status": "preparing",
        "items": [{"id": 1, "quantity": 2}, {"id": 2, "quantity": 1}]})"));
  }
  // Finds nothing, so the order can reach the banner only by its id, through getOrderById.
  QCoro::Task<std::optional<Orders>> getTableActiveOrder(QString) override { co_return std::nullopt; }
  QCoro::Task<std::optional<TableEntity>> getTableById(QString) override { co_return std::nullopt; }
};

class TableBannerShots : public ::testing::Test {};

TEST_F(TableBannerShots, TheCartBannerInArabicAndEnglish)
{
  // Created before Clock::now() is read for the opening time, so that time and the later ages rest
  // on the same clock.
  FakeClock clock;
  // Outlives the views made in the loop, which reach it through a context property that does not
  // own it.
  TableOrderCubit holder{std::make_shared<BannerReads>()};
  const TableEntity table = TableEntity::fromJson(
      BannerJson{{"id", "t-5"}, {"name_en", "Table 5"}, {"name_ar", "ترابيزة 5"}, {"seats", 4}, {"status", "occupied"},
                 {"active_order_id", "ord-1"}, {"order_opened_at", Clock::now().addSecs(-40 * 60).toString(Qt::ISODate).toStdString()}});
  const ZoneEntity zone = ZoneEntity::fromJson(BannerJson{{"name_en", "Terrace"}, {"name_ar", "التراس"}});
  auto opened = vtest::start([&] { return holder.openTableOrder(table, zone); });
  // The opening is a coroutine and is run to its end first, so both languages draw the same
  // finished state.
  ASSERT_TRUE(vtest::finish(opened));
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    vtest::QmlViewOptions options{.size = {420, 130}};
    options.beforeCreate = [&](QQuickView& v) { v.rootContext()->setContextProperty("tableHolder", &holder); };
    QString why;
    // A cart count of 0 makes the banner fall back to the order's items, while the guest count of
    // 2 is a real one and stands in place of the 4 seats.
    auto view = vtest::showQml("import QtQuick\nimport Velmora\n"
                               "Rectangle { color: AppTokens.canvas;"
                               " TableOrderInfoWidget { x: 12; y: 12; width: parent.width - 24; variant: \"cart\";"
                               " tableOrder: tableHolder; cartItemCount: 0; cartGuests: \"2\" } }",
                               options, &why);
    ASSERT_TRUE(view) << why.toStdString();
    QQuickItem* banner = vtest::findItem(view->contentItem(), QStringLiteral("table-order-banner"));
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->isVisible());
    QQuickItem* items = vtest::findItem(view->contentItem(), QStringLiteral("table-order-banner-items"));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->property("label").toString(), QStringLiteral("3"));
    // The picture is taken once the view has settled and compared with one kept per language, such
    // as table_order_banner_ar.png.
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()),
                                   QStringLiteral("table_order_banner_%1.png").arg(QLatin1String(lang))));
  }
}

}  // namespace
}  // namespace vel
