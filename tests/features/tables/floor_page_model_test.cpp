// The floor page's model: what a card shows for each table, the grid's
// columns, the status filter that is kept while it lists nothing, the
// cards that change only for their own table, the minutes redrawn each
// minute, the duplicate name check, who may arrange tables, and the picker
// handing the tapped table to the till.
#include "features/tables/presentation/floor_page_model.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QSignalSpy>

#include "../orders/orders_backend_fixture.h"
#include "core/i18n/app_i18n.h"
#include "tables_routes.h"

namespace vel {
namespace {

using PageJson = nlohmann::ordered_json;

// Drives FloorPageModel from the fake back end's seeded zones, tables and orders through to its
// cards, chips and pills, and calls floorCardOf, floorColumnsFor and floorManagementAllowed
// directly. The ports stand in for the till: they lend the model its prefs, repo and memory, and
// note sounds and opened tables for the tests to read. The memory belongs to the ports and not to
// a model, so a second model given the same ports starts from the floor the first one left.
// Changes written into the seed reach the page through a load, while minutes pass on the fake
// clock.
class TestFloorPorts final : public FloorPorts {
 public:
  TestFloorPorts(CacheHelper& prefs, std::shared_ptr<TablesRepo> repo) : prefs_(prefs), repo_(std::move(repo)) {}
  bool live() override { return false; }
  const CacheHelper& prefs() const override { return prefs_; }
  std::shared_ptr<TablesRepo> repo() override { return repo_; }
  TablesMemory& memory() override { return memory_; }
  QString currencyCode() const override { return QStringLiteral("KWD"); }
  int currencyDecimals() const override { return 3; }
  bool kitchenManual() override { return manual; }
  void playTableSelect() override { ++sounds; }
  // A missing zone is noted as an empty id, and each call overwrites the last, so openedZone
  // speaks only for the newest entry in opened.
  void openTable(const TableEntity& table, const std::optional<ZoneEntity>& zone) override
  {
    opened << table.id;
    openedZone = zone ? zone->id : QString();
  }
  bool manual = false;
  int sounds = 0;
  QStringList opened;
  QString openedZone;

 private:
  // Held by reference, so the prefs must outlive the ports; the fixture's own prefs do, being a
  // member of its base class.
  CacheHelper& prefs_;
  std::shared_ptr<TablesRepo> repo_;
  TablesMemory memory_;
};

// A case may leave out any field, since TableEntity::fromJson fills in defaults. Text that is not
// valid JSON throws here, before a card is made.
TableEntity pageTable(const char* json) { return TableEntity::fromJson(PageJson::parse(json)); }

// Each case turns one JSON table into a card at a fixed time and compares the texts the card would
// show. An empty expected text means that the mark is absent.
TEST(FloorCardTest, ShowsWhatEachStatusAndOrderStateCalls)
{
  I18n::instance().setCurrentLanguage("en");
  // Every expected age is counted from this noon in UTC. An order opened at 10:59 is 61 minutes
  // old and warns, while one opened at 11:00 is exactly 60 and does not. One opened at 01:01 is 10
  // hours and 59 minutes old and reads "10 h", because the hours are cut and not rounded.
  const QDateTime now(QDate(2026, 1, 1), QTime(12, 0), Qt::UTC);
  const struct {
    const char* table;
    bool manual;
    const char* chef;
    const char* minutes;
    bool warn;
    const char* paid;
    const char* total;
    const char* subtitle;
  } cases[] = {
      // A free or reserved table shows none of the order's marks.
      {R"({"id": "a", "status": "available", "kitchen_hold": true, "current_total": 9, "payment_status": "paid",
           "order_opened_at": "2026-01-01T11:00:00Z", "seats": "0"})", false, "", "", false, "", "", "Hall"},
      {R"({"id": "b", "status": "reserved", "kitchen_fired": true, "seats": "  "})", true, "", "", false, "", "", "Hall"},
      // Held wins over fired.
      {R"({"id": "c", "status": "occupied", "kitchen_hold": true, "kitchen_fired": true,
           "order_opened_at": "2026-01-01T10:59:00Z", "seats": 4})", false, "held", "61 min", true, "", "",
       "4 seats · Hall"},
      // Manual sending with an order counts as sent; automatic does not.
      {R"({"id": "d", "status": "occupied", "active_order_id": "o-1", "order_opened_at": "2026-01-01T11:00:00Z",
           "current_total": 0})", true, "sent", "60 min", false, "", "0.000", "Hall"},
      {R"({"id": "e", "status": "occupied", "active_order_id": "o-1", "order_opened_at": "2026-01-01T01:01:00Z",
           "payment_status": "partially_paid", "paid_amount": 0, "current_total": "12.3456"})", false, "", "10 h",
       true, "partial", "12.346", "Hall"},
  };
  for (const auto& c : cases) {
    // The zone name goes in with spaces around it and the expected subtitles have none, so
    // trimming is part of what is checked. Money is shown with the three decimals passed here,
    // which turns 12.3456 into 12.346 and a total of 0 into 0.000 rather than into nothing.
    const FloorCard card = floorCardOf(pageTable(c.table), QStringLiteral(" Hall "), false, c.manual,
                                       QStringLiteral("KWD"), 3, now);
    EXPECT_EQ(card.chef, QString::fromLatin1(c.chef)) << c.table;
    EXPECT_EQ(card.minutes, QString::fromLatin1(c.minutes)) << c.table;
    EXPECT_EQ(card.minutesWarn, c.warn) << c.table;
    EXPECT_EQ(card.paid, QString::fromLatin1(c.paid)) << c.table;
    EXPECT_EQ(card.total, QString::fromLatin1(c.total)) << c.table;
    // Read as UTF-8, unlike the texts above, because the dot between seats and zone is not an
    // ASCII character.
    EXPECT_EQ(card.subtitle, QString::fromUtf8(c.subtitle)) << c.table;
  }
  // With both amounts known the tip names them, each padded to three decimals: 2.5 becomes 2.500
  // and 10 becomes 10.000.
  const FloorCard partly = floorCardOf(pageTable(R"({"id": "f", "status": "occupied", "payment_status": "partially_paid",
      "paid_amount": "2.5", "current_total": 10})"), std::nullopt, false, false, QStringLiteral("KWD"), 3, now);
  EXPECT_EQ(partly.paidTip, QStringLiteral("Paid 2.500 of 10.000"));
  // Without a paid amount and a total there are no figures to name, so the tip falls back to a
  // general sentence.
  EXPECT_EQ(floorCardOf(pageTable(R"({"id": "e", "status": "occupied", "payment_status": "partially_paid"})"),
                        std::nullopt, false, false, QStringLiteral("KWD"), 3, now)
                .paidTip,
            QStringLiteral("Part of the bill is paid"));
  EXPECT_TRUE(floorCardOf(pageTable(R"({"id": "g", "status": "occupied"})"), std::nullopt, false, false,
                          QStringLiteral("KWD"), 3, now)
                  .subtitle.isEmpty())
      << "neither seats nor zone: no subtitle";
}

TEST(FloorCardTest, ColumnsFollowTheWidth)
{
  // The pair 379 and 380 pins the edge where a second column appears. Zero, as before a first
  // layout, still gives one column. Up to 1400 the figures fit one column for each whole 190, as
  // 700 / 190 gives 3, but 2500 gives 10 where that sum would give 13.
  const struct {
    double width;
    int columns;
  } widths[] = {{1000, 5}, {150, 1}, {0, 1}, {2500, 10}, {700, 3}, {1400, 7}, {379, 1}, {380, 2}};
  for (const auto& w : widths) EXPECT_EQ(floorColumnsFor(w.width), w.columns) << w.width;
}

// Gives each test a model that has already loaded the same four tables in two zones. Tests alter
// the seed and load again instead of touching the model's rows.
class FloorPageModelTest : public orders_test::OrdersBackendFixture {
 protected:
  // The seed is filled before the base SetUp runs, and the ports are made after it from the
  // fixture's prefs and HTTP client. A test body starts only once the first load is shown, so what
  // it counts afterwards comes from its own steps.
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage("en");
    vtest::installTablesRoutes(backend);
    backend.seed()["floor_zones"] = PageJson::parse(R"([
        {"id": "z-a", "name_en": "Hall", "name_ar": "الصالة", "status": "active"},
        {"id": "z-b", "name_en": "Terrace", "name_ar": "", "status": "active"}])");
    // Some rows carry traps for later tests: the double space in "Window  Seat" for the name
    // check, a zone id on t-4 that no zone has, and a position on t-4 that must not move its card.
    backend.seed()["floor_tables"] = PageJson::parse(R"([
        {"id": "t-1", "name_en": "Table 1", "name_ar": "ترابيزة 1", "zone_id": "z-a", "status": "available"},
        {"id": "t-2", "name_en": "Window  Seat", "zone_id": "z-b", "status": "available"},
        {"id": "t-3", "name_en": "Booth", "zone_id": "z-b", "status": "reserved"},
        {"id": "t-4", "name_en": "Lost", "zone_id": "z-gone", "status": "available", "position_x": 400}])");
    backend.seed()["orders"] = PageJson::array();
    OrdersBackendFixture::SetUp();
    ports = std::make_unique<TestFloorPorts>(prefs, std::make_shared<TablesRepo>(prefs, HttpClientHandle(&http.client())));
    model = std::make_unique<FloorPageModel>();
    // Attached while the model is still empty, so that the rows put in by the first load are
    // checked as well as later changes.
    tester = std::make_unique<QAbstractItemModelTester>(model->cards());
    // Handing over the till is what sets the first load going; the wait below ends when the view
    // turns to the floor, and on a timeout prints the view and error reached.
    model->setTill(ports.get());
    ASSERT_TRUE(vtest::waitUntil([&] { return model->view() == u"floor"; }, std::chrono::seconds(20)))
        << model->view().toStdString() << " " << model->errorMessage().toStdString();
  }
  // Ids in row order, so comparing the list checks filter and order together.
  QStringList cardIds() const
  {
    QStringList ids;
    for (const FloorCard& c : model->cardRows().rows()) ids << c.tableId;
    return ids;
  }
  // Writes each chip as key=count with a star on the marked one, so "reserved=1*" is the chosen
  // reserved chip counting one table.
  QStringList chips() const
  {
    QStringList out;
    for (const FloorChip& c : model->chipRows().rows())
      out << c.key + QStringLiteral("=") + QString::number(c.count) + (c.marked ? QStringLiteral("*") : QString());
    return out;
  }
  // Changes the table at the back end and waits for a full reload, so the model has taken in the
  // new status when this returns. It returns void because ASSERT_TRUE does not compile in a
  // function that returns a value.
  void setStatus(const char* id, const char* status)
  {
    for (PageJson& t : backend.seed()["floor_tables"])
      if (t["id"] == id) t["status"] = status;
    auto reload = vtest::start([&] { return model->floor()->loadTables(); });
    ASSERT_TRUE(vtest::finish(reload, std::chrono::seconds(20)));
  }

  // Time stands still unless a test advances it, which lets the tests name exact minutes.
  FakeClock clock;
  // Declared before the model, which keeps a plain pointer to the ports: members are destroyed in
  // reverse order, so the tester goes first, then the model, then the ports.
  std::unique_ptr<TestFloorPorts> ports;
  std::unique_ptr<FloorPageModel> model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(FloorPageModelTest, TheStatusFilterIsKeptWhileItListsNothingAndAZoneClearsIt)
{
  EXPECT_EQ(cardIds(), (QStringList{"t-1", "t-2", "t-3", "t-4"})) << "the back end's order; positions ignored";
  EXPECT_TRUE(model->showZones());
  // Two zones make three pills, so one of them stands for no single zone; an index into the pills
  // is not an index into the zones.
  ASSERT_EQ(model->pillRows().rows().size(), 3u);
  EXPECT_EQ(model->pillRows().at(2).label, QStringLiteral("Terrace"));

  // The zone has to be picked before the status, because picking a zone drops the status filter.
  // The other way round both tables of the terrace would be listed.
  model->selectZone(QStringLiteral("z-b"));
  model->selectStatus(QStringLiteral("reserved"));
  EXPECT_EQ(cardIds(), QStringList{"t-3"});
  // Counts cover the chosen zone only: of the four tables two are on the terrace, one free and one
  // reserved.
  EXPECT_EQ(chips(), (QStringList{"all=2", "free=1", "reserved=1*"}));

  // The last reserved table becomes free. The reserved chip goes away and the mark moves to "all",
  // yet the choice itself is kept, which the next status change shows.
  setStatus("t-3", "available");
  EXPECT_EQ(cardIds(), (QStringList{"t-2", "t-3"})) << "no reserved table left: all of the zone";
  EXPECT_EQ(chips(), (QStringList{"all=2*", "free=2"}));
  setStatus("t-2", "reserved");
  EXPECT_EQ(cardIds(), QStringList{"t-2"}) << "the kept filter applies again";

  model->selectZone(QStringLiteral("z-a"));
  EXPECT_EQ(cardIds(), QStringList{"t-1"}) << "picking a zone clears the status";
  EXPECT_EQ(model->empty(), QString());
}

TEST_F(FloorPageModelTest, ACardChangesOnlyForItsOwnTableAndItsMinutesMoveEachMinute)
{
  // Both spies are set after the first load, so they hold only signals caused by this test.
  QSignalSpy changed(model->cards(), &QAbstractItemModel::dataChanged);
  QSignalSpy reset(model->cards(), &QAbstractItemModel::modelReset);
  // A running count of cards made, so the test compares differences and takes a new starting value
  // before each step.
  int made = model->cardBook().made();
  for (PageJson& t : backend.seed()["floor_tables"])
    if (t["id"] == "t-1") t["name_en"] = "Table 9";
  auto reload = vtest::start([&] { return model->floor()->loadTables(); });
  ASSERT_TRUE(vtest::finish(reload, std::chrono::seconds(20)));
  ASSERT_EQ(changed.size(), 1);
  // The signal's first two arguments are the first and last changed index. Both must be row 0, or
  // the range would cover cards that did not change.
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
  EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 0);
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(model->cardBook().made() - made, 1) << "the other three cards kept as they were";

  // An order opened at 08:58 makes t-2 busy. The fake clock stands at 09:00, hence the two minutes
  // expected below.
  backend.seed()["orders"] = PageJson::parse(R"([{"id": "o-5", "table_id": "t-2", "status": "placed",
      "created_at": "2026-01-01T08:58:00Z", "total_price": "4.5", "items": []}])");
  auto busy = vtest::start([&] { return model->floor()->loadTables(); });
  ASSERT_TRUE(vtest::finish(busy, std::chrono::seconds(20)));
  EXPECT_EQ(model->cardRows().at(1).minutes, QStringLiteral("2 min"));

  // A busy table's total moves: its card alone is made and reported, and
  // nothing else on the page moves.
  changed.clear();
  made = model->cardBook().made();
  QSignalSpy page(model.get(), &FloorPageModel::changed);
  QSignalSpy chips(model->chips(), &QAbstractItemModel::dataChanged);
  QSignalSpy manage(model->manageRows(), &QAbstractItemModel::dataChanged);
  // Only the price moves while the clock stands still, so the age cannot be the reason for a new
  // card.
  backend.seed()["orders"][0]["total_price"] = "7.25";
  auto total = vtest::start([&] { return model->floor()->loadTables(); });
  ASSERT_TRUE(vtest::finish(total, std::chrono::seconds(20)));
  EXPECT_EQ(model->cardBook().made() - made, 1);
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
  QStringList roles;
  // The third argument lists the changed roles as numbers; turning them into names lets the check
  // say that the card role alone was reported.
  for (int role : changed[0][2].value<QList<int>>()) roles << QString::fromLatin1(model->cards()->roleNames().value(role));
  EXPECT_EQ(roles, QStringList{"card"});
  EXPECT_EQ(model->cardRows().at(1).total, QStringLiteral("7.250"));
  // Sizes cannot be negative, so a sum of zero means that none of the three spies saw a signal.
  EXPECT_EQ(page.size() + chips.size() + manage.size(), 0) << "the page keeps its shape";

  changed.clear();
  made = model->cardBook().made();
  // One full interval on the fake clock runs the minute redraw without real waiting, taking the
  // age from 2 to 3.
  clock.advance(FloorPageModel::kMinutesMs);
  EXPECT_EQ(model->cardRows().at(1).minutes, QStringLiteral("3 min")) << "redrawn without a load";
  ASSERT_EQ(changed.size(), 1) << "only the busy card";
  EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 1);
  EXPECT_EQ(model->cardBook().made() - made, 1) << "the free cards show no minutes";
}

TEST_F(FloorPageModelTest, APageOpenedAgainShowsTheRememberedFloorWithNoSkeleton)
{
  // The first model goes away, but its floor stays in the memory of the ports. The rename that
  // follows reaches the back end only, so the old and new names tell memory and load apart.
  model.reset();
  for (PageJson& t : backend.seed()["floor_tables"])
    if (t["id"] == "t-1") t["name_en"] = "Table 7";
  FloorPageModel again;
  QStringList views;
  // Connected before setTill, since the remembered floor appears inside that call and its view
  // changes would otherwise be missed.
  QObject::connect(&again, &FloorPageModel::changed, [&] { views << again.view(); });
  again.setTill(ports.get());
  // No events run between setTill and these checks, so what they see cannot come from the load's
  // answer.
  EXPECT_EQ(again.view(), QStringLiteral("floor")) << "at once, from the till's memory";
  ASSERT_EQ(again.cardRows().rowCount(), 4);
  EXPECT_EQ(again.cardRows().at(0).name, QStringLiteral("Table 1")) << "the floor as it was last seen";
  ASSERT_TRUE(vtest::waitUntil([&] { return again.cardRows().at(0).name == u"Table 7"; }, std::chrono::seconds(20)))
      << "then the load replaces it";
  EXPECT_FALSE(views.contains(QStringLiteral("skeleton"))) << views.join(u',').toStdString();
}

TEST_F(FloorPageModelTest, NamesEqualButForCaseAndSpacesAreRefused)
{
  // Each name is compared with the English and Arabic names of the seeded tables. The id being
  // edited is left out of the comparison, so t-1 may keep "Table 1", and "Table 10" passes because
  // whole names are compared, not beginnings.
  const struct {
    const char* name;
    const char* editing;
    bool refused;
  } names[] = {
      {"  table 1 ", "", true},      {"window seat", "", true}, {"ترابيزة   1", "", true},
      {"Table 1", "t-1", false},     {"Table 10", "", false},   {"", "", true},
      {"   ", "", true},
  };
  for (const auto& n : names)
    EXPECT_EQ(!model->nameError(QString::fromUtf8(n.name), QString::fromLatin1(n.editing)).isEmpty(), n.refused)
        << n.name;
  EXPECT_TRUE(model->seatsError(QStringLiteral("0")).isEmpty()) << "seats have no range";
  EXPECT_FALSE(model->seatsError(QStringLiteral("  ")).isEmpty());
  EXPECT_FALSE(model->seatsError(QString()).isEmpty());

  // Counted before the attempt, so that only a new POST would change the figure. An empty id asks
  // for a new table, and "TABLE 1" differs from t-1's name in case alone.
  const int posts = int(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "POST").size());
  model->saveTable(QString(), QStringLiteral("TABLE 1"), QStringLiteral("x"), QStringLiteral("4"),
                   QStringLiteral("z-a"));
  // Lets queued work run first; without it a request still waiting to be sent would go unnoticed.
  vtest::drainEvents();
  EXPECT_EQ(int(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "POST").size()), posts)
      << "a duplicate is never sent";

  QSignalSpy saved(model.get(), &FloorPageModel::tableSaved);
  model->saveTable(QStringLiteral("t-2"), QStringLiteral("Window Seat"), QStringLiteral(" "), QStringLiteral("2"),
                   QStringLiteral("z-a"));
  vtest::drainEvents();
  EXPECT_EQ(saved.size(), 0) << "a blank Arabic name is required";
  // The same edit with the Arabic name filled in goes through. "Window Seat" equals the table's
  // own stored name but for a space, which is allowed for its own id.
  model->saveTable(QStringLiteral("t-2"), QStringLiteral("Window Seat"), QStringLiteral("الشباك"), QStringLiteral(" 2 "),
                   QStringLiteral("z-a"));
  ASSERT_TRUE(saved.wait(20'000));
  const PageJson sent = backend.requestsTo(QStringLiteral("/api/store/v2/tables/t-2"), "PATCH").last().json();
  EXPECT_EQ(sent.value("zone_id", ""), "z-a") << "moved to the hall";
  // The typed " 2 " is sent trimmed and as text: value() with a string default would throw on a
  // JSON number.
  EXPECT_EQ(sent.value("seats", ""), "2");
  EXPECT_EQ(model->floor()->state().tableById(QStringLiteral("t-2"))->zoneId, QStringLiteral("z-a"));
}

TEST_F(FloorPageModelTest, ATapPlaysTheSoundAndOpensOrPicksTheTable)
{
  model->tap(QStringLiteral("t-3"));
  EXPECT_EQ(ports->opened, QStringList{"t-3"}) << "a reserved table opens as a free one";
  EXPECT_EQ(ports->openedZone, QStringLiteral("z-b"));
  // The table's zone id is in no listed zone, so the till is given no zone at all rather than an
  // id it could not look up.
  model->tap(QStringLiteral("t-4"));
  EXPECT_EQ(ports->openedZone, QString()) << "an unlisted zone opens with none";
  EXPECT_EQ(ports->sounds, 2);

  // The picker is opened on the ports and the page is told separately that it serves as one; a tap
  // must then both close it and hand over the table.
  ports->openPicker();
  model->setPicker(true);
  EXPECT_FALSE(model->canManage()) << "no management in the picker";
  model->tap(QStringLiteral("t-1"));
  EXPECT_FALSE(ports->pickerShown()) << "the pick closes the picker";
  EXPECT_EQ(ports->opened.last(), QStringLiteral("t-1"));
}

TEST_F(FloorPageModelTest, OwnersAndManagersArrangeTables)
{
  // The role's name is searched for "manager" in any case, and name_en counts only where name is
  // absent: the cashier whose name_en says manager is refused.
  const struct {
    const char* user;
    bool allowed;
  } users[] = {
      {R"({"id": 1, "is_store_owner": true})", true},
      {R"({"id": 2, "role": {"name": "Shift MANAGER"}})", true},
      {R"({"id": 3, "role": {"name_en": "Store manager"}})", true},
      {R"({"id": 4, "role": {"name": "Cashier", "name_en": "manager"}})", false},
      {R"({"id": 5})", false},
  };
  for (const auto& u : users) {
    // The function reads the user from prefs at each call, so replacing the stored text is enough
    // to change the answer.
    prefs.putString(QStringLiteral("userdata"), QString::fromUtf8(PageJson{{"user", PageJson::parse(u.user)}}.dump()));
    EXPECT_EQ(floorManagementAllowed(prefs), u.allowed) << u.user;
  }
  prefs.putString(QStringLiteral("userdata"), QString());
  EXPECT_FALSE(floorManagementAllowed(prefs)) << "no cached user";
}

}  // namespace
}  // namespace vel
