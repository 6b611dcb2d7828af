// The floor's records as the back end's loose JSON arrives: every table
// field falls back to its default, flags are read strictly, a busy table
// without its opening time takes its last change, names with a number read
// as "Table N", and the older zones answer fails whole on a wrong type.
#include "features/tables/domain/entities/floor_records.h"

#include <gtest/gtest.h>

namespace vel {
namespace {

using FloorTestJson = nlohmann::ordered_json;

// Feeds small JSON values straight into the floor's records and checks what each field becomes,
// with no back end and with times passed in by hand. TableEntity and ZoneEntity read leniently and
// replace what they cannot use with a default, while ZoneModel throws on a wrong type.
// SelectedTableModel is built from a table and an optional zone, and follows simpler naming rules
// than the table it came from.
TEST(FloorRecords, ATableWithOnlyAnIdTakesEveryDefault)
{
  const TableEntity t = TableEntity::fromJson(FloorTestJson{{"id", 9}});
  EXPECT_EQ(t.id, QStringLiteral("9"));
  EXPECT_TRUE(t.nameEn.isEmpty() && t.nameAr.isEmpty() && t.seats.isEmpty() && t.zoneId.isEmpty() && t.storeId.isEmpty());
  EXPECT_EQ(t.status, TableStatus::available);
  EXPECT_FALSE(t.activeOrderId || t.positionX || t.positionY || t.orderOpenedAt || t.currentTotal || t.paymentStatus ||
               t.paidAmount);
  // Missing change times become the fixed floorEpoch() value, whereas a missing opening time stays
  // unset, so "never opened" can be told from a date.
  EXPECT_EQ(t.createdAt, floorEpoch());
  EXPECT_EQ(t.updatedAt, floorEpoch());
  EXPECT_FALSE(t.kitchenHold || t.kitchenFired);
}

// Fields differ in how forgiving they are: numbers may arrive as text and the payment status is
// trimmed and lowercased, but the table status and the flags must match to the letter.
TEST(FloorRecords, LooseValuesReadByTheirRules)
{
  const TableEntity t = TableEntity::fromJson(FloorTestJson::parse(R"({
    "id": "t-1", "seats": 4, "status": "Occupied", "kitchen_hold": "TRUE", "kitchen_fired": "1",
    "payment_status": " Paid ", "current_total": "12.50", "position_x": "3", "order_opened_at": "2026-01-01T08:00:00Z"})"));
  EXPECT_EQ(t.seats, QStringLiteral("4"));
  EXPECT_EQ(t.status, TableStatus::available) << "the status is matched exactly";
  EXPECT_FALSE(t.kitchenHold) << "TRUE is no flag";
  EXPECT_TRUE(t.kitchenFired);
  EXPECT_EQ(t.paymentStatus, QStringLiteral("paid"));
  EXPECT_TRUE(t.isPaid());
  EXPECT_FALSE(t.isPartiallyPaid());
  EXPECT_EQ(t.currentTotal, Decimal::parse("12.5"));
  EXPECT_EQ(t.positionX, 3);

  // Just four forms switch a flag on: true, 1, "1" and "true". Everything else here, null and 2
  // included, reads as off.
  const struct {
    FloorTestJson flag;
    bool on;
  } flags[] = {{true, true}, {1, true}, {"1", true}, {"true", true}, {"TRUE", false}, {0, false}, {"yes", false},
               {2, false}, {nullptr, false}};
  for (const auto& f : flags)
    EXPECT_EQ(TableEntity::fromJson(FloorTestJson{{"kitchen_hold", f.flag}}).kitchenHold, f.on) << f.flag.dump();
}

TEST(FloorRecords, OnlyABusyTableTakesItsLastChangeAsItsOpening)
{
  const FloorTestJson changed = "2026-01-01T08:30:00Z";
  // No order_opened_at is given, so the busy table borrows the time of its last status change. The
  // reserved one below has the same field and stays without an opening.
  const TableEntity busy = TableEntity::fromJson(FloorTestJson{{"status", "occupied"}, {"last_status_change_at", changed}});
  ASSERT_TRUE(busy.orderOpenedAt);
  EXPECT_EQ(busy.orderOpenedAt->toUTC().time(), QTime(8, 30));
  EXPECT_FALSE(TableEntity::fromJson(FloorTestJson{{"status", "reserved"}, {"last_status_change_at", changed}}).orderOpenedAt);

  const QDateTime now = QDateTime(QDate(2026, 1, 1), QTime(8, 31, 30), Qt::UTC);
  // From 08:30:00 to 08:31:30 is 90 seconds, which counts as 1 whole minute. An hour earlier the
  // clock stands before the opening, and the result is no value instead of a negative one.
  EXPECT_EQ(busy.minutesSeated(now), 1);
  EXPECT_FALSE(busy.minutesSeated(now.addSecs(-3600))) << "an opening ahead of the clock";
  // The form with hours begins at 60 minutes: 59 gives "59m", 60 gives "1h 0m", and 125 is 2 x 60
  // + 5.
  EXPECT_EQ(SelectedTableModel::fromEntities(busy, std::nullopt).formattedElapsedTime(busy.orderOpenedAt->addSecs(59 * 60)),
            QStringLiteral("59m"));
  EXPECT_EQ(SelectedTableModel::fromEntities(busy, std::nullopt).formattedElapsedTime(busy.orderOpenedAt->addSecs(125 * 60)),
            QStringLiteral("2h 5m"));
  EXPECT_EQ(SelectedTableModel::fromEntities(busy, std::nullopt).formattedElapsedTime(busy.orderOpenedAt->addSecs(60 * 60)),
            QStringLiteral("1h 0m"));
}

TEST(FloorRecords, DisplayNames)
{
  // A name is rewritten only if it is nothing but a table word or sign and a number, so "Window 5"
  // stays. A blank name in the asked language falls back to the other one before the rule applies,
  // which is how an Arabic name comes out as "Table 7".
  const struct {
    const char* en;
    const char* ar;
    bool arabic;
    const char* shown;
  } cases[] = {
      {"t5", "", false, "Table 5"},
      {"Table #5", "", false, "Table 5"},
      {"  TABLE 12 ", "", false, "Table 12"},
      {"t5", "", true, "ترابيزة 5"},
      {"  ", "طاولة 7", false, "Table 7"},
      {"Window 5", "", false, "Window 5"},
      {"", " Terrace ", true, "Terrace"},
      {"#3", "", false, "Table 3"},
  };
  for (const auto& c : cases) {
    TableEntity t;
    t.nameEn = QString::fromUtf8(c.en);
    t.nameAr = QString::fromUtf8(c.ar);
    EXPECT_EQ(t.displayName(c.arabic), QString::fromUtf8(c.shown)) << c.en << " / " << c.ar;
  }
  SelectedTableModel s;
  s.nameEn = QStringLiteral("t5");
  s.nameAr = QString();
  EXPECT_EQ(s.tableDisplayName(true), QString()) << "the selection has no fallback";
  EXPECT_EQ(s.tableDisplayName(false), QStringLiteral("t5")) << "nor the number rule";
}

TEST(FloorRecords, ZonesAndTheirActiveRule)
{
  // A zone is active unless its status says otherwise: "Disabled" and "off" turn it off, whereas 0
  // and null do not.
  const struct {
    FloorTestJson status;
    bool active;
  } cases[] = {{"Disabled", false}, {0, true}, {" Active ", true}, {"enabled", true}, {nullptr, true}, {"off", false}};
  for (const auto& c : cases)
    EXPECT_EQ(ZoneEntity::fromJson(FloorTestJson{{"status", c.status}}).isActive(), c.active) << c.status.dump();
  const ZoneEntity z = ZoneEntity::fromJson(FloorTestJson{{"id", 3}, {"num_of_tables", "6"}});
  EXPECT_EQ(z.id, QStringLiteral("3"));
  EXPECT_EQ(z.numOfTables, 6);
  EXPECT_FALSE(z.branchId);

  // The two zone ids differ on purpose, to show that the id comes from the table and the name from
  // the zone record.
  TableEntity t = TableEntity::fromJson(FloorTestJson{{"id", "t"}, {"zone_id", "z-table"}});
  ZoneEntity zone;
  zone.id = QStringLiteral("z-other");
  zone.nameEn = QStringLiteral("Hall");
  const SelectedTableModel s = SelectedTableModel::fromEntities(t, zone);
  EXPECT_EQ(s.zoneId, QStringLiteral("z-table")) << "the table's zone id, not the record's";
  EXPECT_EQ(s.zoneDisplayName(false), QStringLiteral("Hall"));
}

TEST(FloorRecords, TheOlderZonesAnswerIsStrictAndWritesItsForm)
{
  // Numbers and texts have the exact types the strict reader wants: num_of_tables as a number,
  // seats as text.
  const FloorTestJson good = FloorTestJson::parse(R"({"status": 200, "zones": [
      {"id": "1", "name": "Hall", "num_of_tables": 2, "tables": [{"id": "7", "seats": "4", "zone_id": "1"}]}]})");
  const ZoneModel m = ZoneModel::fromJson(good);
  ASSERT_TRUE(m.zones && m.zones->size() == 1);
  ASSERT_TRUE((*m.zones)[0].tables);
  EXPECT_EQ((*(*m.zones)[0].tables)[0].seats, QStringLiteral("4"));
  const FloorTestJson written = m.toJson();
  EXPECT_EQ(written["zones"][0]["tables"][0]["name"], nullptr) << "absent values are written as null";
  // Reading back what was written gives an equal model, so the nulls are taken as absent values
  // and not as wrong types.
  EXPECT_EQ(ZoneModel::fromJson(written), m);
  // A missing zones list is the exception to writing nulls: its key is left out.
  EXPECT_FALSE(ZoneModel::fromJson(FloorTestJson{{"status", 1}}).toJson().contains("zones"));

  // Each answer has a single wrong type, at a different depth. One bad field inside a table is
  // enough to fail the whole answer, with no partial model returned.
  for (const char* bad : {R"({"zones": [{"tables": [{"seats": 4}]}]})", R"({"status": "200"})",
                          R"({"zones": [{"num_of_tables": "2"}]})", R"({"zones": [1]})", R"({"zones": {"a": {}}})"})
    EXPECT_THROW(ZoneModel::fromJson(FloorTestJson::parse(bad)), FloorModelError) << bad;
}

// Neither spaces nor unknown words raise an error; both read as available.
TEST(FloorRecords, TableStatusNamesAreExact)
{
  EXPECT_EQ(tableStatusFromString(QStringLiteral("occupied")), TableStatus::occupied);
  EXPECT_EQ(tableStatusFromString(QStringLiteral("reserved")), TableStatus::reserved);
  EXPECT_EQ(tableStatusFromString(QStringLiteral(" reserved")), TableStatus::available);
  EXPECT_EQ(tableStatusFromString(QString()), TableStatus::available);
}

}  // namespace
}  // namespace vel
