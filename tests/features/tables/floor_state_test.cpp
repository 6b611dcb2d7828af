// The floor holder against the fake back end on the fake clock: the memory
// of each branch's floor, which zones and selection a load keeps, what a
// failed load leaves, the 30 s poll slowed while the feed is live, one
// reload after a burst of matching deltas, a freed table, the writes and
// the name suggestion, and a load older than the one shown dropped.
#include "features/tables/presentation/tables_cubit.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include "../orders/orders_backend_fixture.h"
#include "tables_routes.h"

namespace vel {
namespace {

using FloorJson = nlohmann::ordered_json;

// Runs TablesCubit against a fake back end and a fake clock, and watches its state, the requests
// it sends and the stateChanged signals on the way. This feed replaces the live order feed: a test
// flips its switch to slow the poll, or emits orderDelta and freed through it to cause reloads.
// Cubits made by one test share the repo, memory, prefs and feed, so a later cubit can show what
// an earlier one left. Time moves only through the clock, while answers still need the event loop,
// so tests advance first and then wait.
class SwitchedTablesFeed final : public TablesFeed {
 public:
  bool live() override { return on; }
  bool on = false;
};

// Starts with two zones and three tables but without a cubit; each test makes its own, directly or
// through loaded(), so it can set up prefs, faults or listeners first.
class FloorStateTest : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    vtest::installTablesRoutes(backend);
    backend.seed()["floor_zones"] = FloorJson::parse(R"([
        {"id": "z-1", "name_en": "Hall", "name_ar": "الصالة", "status": "active"},
        {"id": "z-2", "name_en": "Terrace", "name_ar": " ", "status": "active"}])");
    // The names matter to the suggestion test, which looks for the highest number among "Table 3",
    // "T12" and "Bar".
    backend.seed()["floor_tables"] = FloorJson::parse(R"([
        {"id": "t-1", "name_en": "Table 3", "seats": 4, "zone_id": "z-1", "status": "available"},
        {"id": "t-2", "name_en": "T12", "seats": "2", "zone_id": "z-1", "status": "available"},
        {"id": "t-3", "name_en": "Bar", "seats": "", "zone_id": "z-2", "status": "available"}])");
    // Makes t-2 the busy table: deleting it is refused, and a delta that names only ord-9 can
    // still be matched to this floor.
    backend.seed()["orders"] = FloorJson::parse(R"([
        {"id": "ord-9", "table_id": "t-2", "status": "placed", "payment_status": "unpaid", "items": []}])");
    OrdersBackendFixture::SetUp();
    repo = std::make_shared<TablesRepo>(prefs, HttpClientHandle(&http.client()));
  }
  // Called twice, it gives two cubits over the same memory, which is how leaving and reopening the
  // floor is played out.
  std::unique_ptr<TablesCubit> makeFloor() { return std::make_unique<TablesCubit>(repo, memory, prefs, feed); }
  // Starts the coroutine and runs events until it ends, so the state can be read right after. A
  // coroutine that takes over 30 seconds fails the test.
  template <class Call>
  void run(Call call)
  {
    auto task = vtest::start(std::move(call));
    ASSERT_TRUE(vtest::finish(task, std::chrono::seconds(30)));
  }
  // Counts every GET of the table list so far; tests compare it with an earlier count.
  int listRequests() { return int(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "GET").size()); }
  // A sent request alone is not enough: the answer must also be in the state. The fake clock
  // stands still during the wait, so lastRefresh equals now exactly when the new load has been
  // taken in.
  bool listedMoreThan(int before)
  {
    return vtest::waitUntil([&] { return listRequests() > before && floor->state().lastRefresh == Clock::now(); },
                            std::chrono::seconds(20));
  }
  void loaded()
  {
    floor = makeFloor();
    run([&] { return floor->loadZones(); });
    ASSERT_EQ(floor->state().status, TablesStatus::success);
  }

  FakeClock clock;
  std::shared_ptr<TablesRepo> repo;
  TablesMemory memory;
  SwitchedTablesFeed feed;
  // Declared last so that it is destroyed first, while the feed and the memory it was given still
  // exist.
  std::unique_ptr<TablesCubit> floor;
};

TEST_F(FloorStateTest, ARememberedFloorShowsAtOnceAndIsReplacedByTheLoad)
{
  floor = makeFloor();
  EXPECT_EQ(floor->state().status, TablesStatus::initial);
  std::vector<TablesStatus> seen;
  // Connected before the load, because the loading state is gone again by the time run() returns.
  QObject::connect(floor.get(), &CubitBase::stateChanged, [&] { seen.push_back(floor->state().status); });
  run([&] { return floor->loadZones(); });
  EXPECT_EQ(seen, (std::vector<TablesStatus>{TablesStatus::loading, TablesStatus::success}));
  ASSERT_EQ(floor->state().tables.size(), 3u);
  floor->selectZone(QStringLiteral("z-1"));
  // The selection is made before closing, and the new cubit below must find it again along with
  // the tables.
  floor->closeFloor();

  // Added after closing, so three tables mean the remembered floor and four mean the load.
  backend.seed()["floor_tables"].push_back(FloorJson::parse(R"({"id": "t-4", "name_en": "4", "zone_id": "z-1"})"));
  auto again = makeFloor();
  EXPECT_EQ(again->state().status, TablesStatus::success) << "the branch's floor, remembered";
  EXPECT_EQ(again->state().tables.size(), 3u);
  EXPECT_EQ(again->state().selectedZoneId, QStringLiteral("z-1"));
  std::vector<TablesStatus> after;
  QObject::connect(again.get(), &CubitBase::stateChanged, [&] { after.push_back(again->state().status); });
  run([&] { return again->loadZones(); });
  EXPECT_EQ(after, (std::vector<TablesStatus>{TablesStatus::success})) << "no loading state over a known floor";
  EXPECT_EQ(again->state().tables.size(), 4u);

  // The memory is looked up by the branch id in prefs; a changed id finds no floor there.
  prefs.putString(QStringLiteral("branchId"), QStringLiteral("12"));
  EXPECT_EQ(makeFloor()->state().status, TablesStatus::initial) << "another branch starts afresh";
}

TEST_F(FloorStateTest, LoadsKeepActiveZonesAndAKnownSelection)
{
  // In the first case z-1 is dropped as disabled and takes the selection with it, leaving one zone
  // and none selected. In the second no zone is active, so both are kept instead of an empty
  // floor, and z-2 stays selected.
  const struct {
    const char* zones;
    std::optional<QString> selected;
    int kept;
    std::optional<QString> selectedAfter;
  } cases[] = {
      // "Disabled" and 0: 0 counts as active, "disabled" does not.
      {R"([{"id": "z-1", "status": "Disabled"}, {"id": "z-2", "status": 0}])", QStringLiteral("z-1"), 1, std::nullopt},
      // All disabled: every zone is shown.
      {R"([{"id": "z-1", "status": "disabled"}, {"id": "z-2", "status": "off"}])", QStringLiteral("z-2"), 2,
       QStringLiteral("z-2")},
  };
  for (const auto& c : cases) {
    backend.seed()["floor_zones"] = FloorJson::parse(c.zones);
    floor = makeFloor();
    // Selected before the load, since the load decides whether the selection survives. Setting it
    // explicitly also overrides what the previous case left in the shared memory.
    floor->selectZone(c.selected);
    run([&] { return floor->loadZones(); });
    EXPECT_EQ(int(floor->state().zones.size()), c.kept) << c.zones;
    EXPECT_EQ(floor->state().selectedZoneId, c.selectedAfter) << c.zones;
  }
}

TEST_F(FloorStateTest, AFailedLoadLeavesAShownFloorAndAFailedReloadSaysSo)
{
  floor = makeFloor();
  // Two faults are queued for loadZones, which brings both zones and tables, and one further down
  // for loadTables. They are used up by the failing call, so the next load succeeds.
  backend.seed()["floor_faults"] = FloorJson::array({"5xx", "5xx"});
  run([&] { return floor->loadZones(); });
  EXPECT_EQ(floor->state().status, TablesStatus::failure) << "nothing known: the failure shows";
  EXPECT_TRUE(floor->state().errorMessage);

  run([&] { return floor->loadZones(); });
  ASSERT_EQ(floor->state().status, TablesStatus::success);
  // A full copy, so the comparison after the failed load covers the zones, the selection, the
  // error and the refresh time as well as the tables.
  const TablesState shown = floor->state();
  backend.seed()["floor_faults"] = FloorJson::array({"5xx", "5xx"});
  run([&] { return floor->loadZones(); });
  EXPECT_EQ(floor->state(), shown) << "a shown floor stays as it was, status too";

  backend.seed()["floor_faults"] = FloorJson::array({"5xx"});
  // Unlike loadZones, loadTables reports its failure even over a floor already shown, and keeps
  // the tables beneath it.
  run([&] { return floor->loadTables(); });
  EXPECT_EQ(floor->state().status, TablesStatus::failure);
  EXPECT_EQ(floor->state().tables, shown.tables) << "the tables stay";
}

TEST_F(FloorStateTest, PollsEveryThirtySecondsAndOnlyEveryTenthTickWhileLive)
{
  loaded();
  floor->startAutoRefresh();
  int before = listRequests();
  clock.advance(TablesCubit::kPollMs);
  ASSERT_TRUE(listedMoreThan(before));

  feed.on = true;
  before = listRequests();
  // Nine ticks of 30 seconds, one short of the ten that lead to a reload while the feed is live.
  for (int tick = 1; tick < TablesCubit::kLiveTicksPerRefresh; ++tick) clock.advance(TablesCubit::kPollMs);
  // Gives a request that should not exist the chance to be sent before the count is checked.
  vtest::drainEvents();
  EXPECT_EQ(listRequests(), before) << "the ticks at 30 to 270 s do nothing";
  clock.advance(TablesCubit::kPollMs);
  ASSERT_TRUE(listedMoreThan(before)) << "the tick at 300 s reloads";

  // Four live ticks pass, then the feed drops and the fifth tick reloads. Had the count gone on
  // from there, the next reload would come within the following nine ticks; that none does shows
  // it was set back to zero.
  for (int tick = 1; tick < 5; ++tick) clock.advance(TablesCubit::kPollMs);
  feed.on = false;
  before = listRequests();
  clock.advance(TablesCubit::kPollMs);
  ASSERT_TRUE(listedMoreThan(before)) << "the feed dropped: the next tick reloads";
  feed.on = true;
  before = listRequests();
  for (int tick = 1; tick < TablesCubit::kLiveTicksPerRefresh; ++tick) clock.advance(TablesCubit::kPollMs);
  vtest::drainEvents();
  EXPECT_EQ(listRequests(), before) << "and the count starts again";

  floor->stopAutoRefresh();
  EXPECT_FALSE(floor->refreshing());
}

TEST_F(FloorStateTest, ABurstOfMatchingDeltasReloadsOnce)
{
  loaded();
  floor->startAutoRefresh();
  // A delta matters if it names a table on the floor, names or removes an order that one of the
  // tables holds, or is a full one. The last case has an unknown order, table and removal, and
  // must cause nothing.
  const struct {
    std::vector<FloorJson> changed;
    QStringList removed;
    bool full;
    bool matches;
  } deltas[] = {
      {{FloorJson{{"id", "ord-1"}, {"table_id", "t-3"}}}, {}, false, true},
      {{FloorJson{{"id", "ord-9"}}}, {}, false, true},
      {{}, {QStringLiteral("ord-9")}, false, true},
      {{}, {}, true, true},
      {{FloorJson{{"id", "ord-7"}, {"table_id", "t-99"}}}, {QStringLiteral("ord-8")}, false, false},
  };
  for (const auto& d : deltas) {
    const int before = listRequests();
    emit feed.orderDelta(OrderDelta{d.changed, d.removed, d.full});
    // Checked before the clock moves: the match is decided as the signal arrives, and only the
    // reload waits.
    EXPECT_EQ(floor->deltaPending(), d.matches);
    // The whole test moves the clock by about 3 seconds, well short of a 30-second poll tick, so
    // each reload counted here is due to the feed.
    clock.advance(TablesCubit::kDeltaPauseMs);
    if (d.matches) {
      EXPECT_TRUE(listedMoreThan(before));
    }
    vtest::drainEvents();
    // Checked after the events have run, so a second reload from the same delta would show up as
    // well.
    EXPECT_EQ(listRequests(), before + (d.matches ? 1 : 0));
  }

  const int before = listRequests();
  // Deltas come at 0, 100, 200, 300 and 400 ms and the clock stops at 500. A pause counted from
  // the first would have ended at 400; no request by now shows that each delta starts it anew.
  for (int i = 0; i < 5; ++i) {
    emit feed.orderDelta(OrderDelta{{FloorJson{{"id", "ord-9"}}}, {}, false});
    clock.advance(100);
  }
  EXPECT_EQ(listRequests(), before) << "still within 400 ms of the last";
  clock.advance(TablesCubit::kDeltaPauseMs);
  ASSERT_TRUE(listedMoreThan(before));
  vtest::drainEvents();
  EXPECT_EQ(listRequests(), before + 1) << "five deltas, one reload";

  const int beforeFreed = listRequests();
  // The clock is not advanced here, so a reload that waited for the pause would never come and the
  // check would time out.
  emit feed.freed(QStringLiteral("t-2"));
  EXPECT_TRUE(listedMoreThan(beforeFreed)) << "a freed table reloads at once";
}

TEST_F(FloorStateTest, WritesReloadAndAFailedOneShowsItsMessage)
{
  loaded();
  bool ok = false;
  // The coroutine puts its result into a local captured by reference, so the task has to finish
  // before ok is read.
  auto create = vtest::start([&]() -> QCoro::Task<void> {
    ok = co_await floor->createTable(QStringLiteral("5"), QStringLiteral("Window 5"), QStringLiteral("2"),
                                     std::nullopt);
  });
  ASSERT_TRUE(vtest::finish(create, std::chrono::seconds(30)));
  EXPECT_TRUE(ok);
  ASSERT_EQ(floor->state().tables.size(), 4u) << "reloaded after the write";
  EXPECT_EQ(floor->state().tables.back().zoneId, QStringLiteral("z-1")) << "no zone given: the first";

  // t-2 holds ord-9, so the back end refuses. The refusal comes back both as false and as a
  // failure with a message in the state.
  auto refused = vtest::start([&]() -> QCoro::Task<void> { ok = co_await floor->deleteTable(QStringLiteral("t-2")); });
  ASSERT_TRUE(vtest::finish(refused, std::chrono::seconds(30)));
  EXPECT_FALSE(ok) << "a busy table is not deleted";
  EXPECT_EQ(floor->state().status, TablesStatus::failure);
  EXPECT_TRUE(floor->state().errorMessage && !floor->state().errorMessage->isEmpty());

  // Begins with a text because no value is the sign of success; otherwise a call that never
  // assigned its result would pass.
  std::optional<QString> zoneError = QStringLiteral("unset");
  auto zone = vtest::start([&]() -> QCoro::Task<void> { zoneError = co_await floor->createZone(QStringLiteral(" Roof")); });
  ASSERT_TRUE(vtest::finish(zone, std::chrono::seconds(30)));
  EXPECT_FALSE(zoneError);
  EXPECT_EQ(floor->state().zones.size(), 3u);
  const FloorJson& sent = backend.requestsTo(QStringLiteral("/api/store/v2/zones"), "POST").last().json();
  EXPECT_EQ(sent.value("name_en", ""), " Roof") << "the English name as typed";
  EXPECT_EQ(sent.value("name_ar", ""), "Roof") << "the Arabic one trimmed";

  // Branch 13 has no remembered floor and this cubit loads nothing, so there is no first zone to
  // fall back on as there was above.
  prefs.putString(QStringLiteral("branchId"), QStringLiteral("13"));
  auto bare = makeFloor();
  const int posts = int(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "POST").size());
  auto none = vtest::start([&]() -> QCoro::Task<void> {
    ok = co_await bare->createTable(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"), std::nullopt);
  });
  ASSERT_TRUE(vtest::finish(none, std::chrono::seconds(30)));
  EXPECT_FALSE(ok) << "no zone anywhere: nothing is sent";
  EXPECT_EQ(int(backend.requestsTo(QStringLiteral("/api/store/v2/tables"), "POST").size()), posts);
}

TEST_F(FloorStateTest, TheNameSuggestionCountsLocallyWithoutTheServers)
{
  loaded();
  SuggestedTableName served;
  auto ask = vtest::start([&]() -> QCoro::Task<void> { served = co_await floor->suggestNextTableName(); });
  ASSERT_TRUE(vtest::finish(ask, std::chrono::seconds(30)));
  EXPECT_GT(served.number, 0) << "the back end's suggestion";

  // A queued answer takes the place of the route's own for the next request, which makes the cubit
  // work out a number itself.
  backend.enqueue("GET", QStringLiteral("/api/store/v2/tables/suggested-name"),
                  vtest::FakeResponse::json(404, {{"message", "none"}}));
  SuggestedTableName counted;
  auto local = vtest::start([&]() -> QCoro::Task<void> { counted = co_await floor->suggestNextTableName(); });
  ASSERT_TRUE(vtest::finish(local, std::chrono::seconds(30)));
  // The highest number in the names plus one: 3, 12 and 0 give 13. The count of tables plays no
  // part, or it would be 4.
  EXPECT_EQ(counted.number, 13) << "Table 3, T12 and Bar";
  EXPECT_EQ(counted.nameEn, QStringLiteral("13"));
  EXPECT_EQ(counted.nameAr, QStringLiteral("13"));

  // The digits may follow any word and be followed by a letter, as in "Window 12b". A name without
  // digits gives 0, so it never raises the highest number.
  const struct {
    const char* name;
    qint64 number;
  } names[] = {{"t5", 5}, {"Table #5", 5}, {"طاولة 5", 5}, {"Window 12b", 12}, {"", 0}, {"Bar", 0}};
  for (const auto& n : names) EXPECT_EQ(TablesCubit::numberInName(QString::fromUtf8(n.name)), n.number) << n.name;
}

TEST_F(FloorStateTest, ALoadOlderThanTheShownOneIsDropped)
{
  loaded();
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"data", FloorJson::array()}});
  // The delay makes the first request's answer arrive after the second's.
  slow.delayMs = 300;
  backend.enqueue("GET", QStringLiteral("/api/store/v2/tables"), slow);
  // The order of these two starts matters: the first request takes the queued empty answer and the
  // second gets the three seeded tables. If the later arrival won, the floor would end up empty.
  auto older = vtest::start([&] { return floor->loadTables(); });
  auto newer = vtest::start([&] { return floor->loadTables(); });
  ASSERT_TRUE(vtest::finish(newer, std::chrono::seconds(30)));
  // Both loads must have ended before the check, since the late answer is the one that could do
  // the overwriting.
  ASSERT_TRUE(vtest::finish(older, std::chrono::seconds(30)));
  EXPECT_EQ(floor->state().tables.size(), 3u) << "the empty answer came later but was asked first";
}

}  // namespace
}  // namespace vel
