// The walk-in sheet over the salon client and the fake back end's salon
// seed: the staff who do every ticked service, the starts asked for the
// first ticked one, the services sent in the order ticked, a failed load
// tried again, and a booking retried after its lost answer.
#include <gtest/gtest.h>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/salon/presentation/walk_in_booking_sheet.h"
#include "salon_backend_test.h"
#include "test_support.h"

namespace vel {
namespace {

using WalkInJson = nlohmann::ordered_json;

const QString kWalkInAvailability = QStringLiteral("/api/store/appointments/availability");
const QString kWalkInPost = QStringLiteral("/api/store/appointments");

// Takes id and name pairs in order, because the order of a service's staff is part of what the
// first test checks.
SalonServiceModel walkInService(const char* id, std::vector<std::pair<const char*, const char*>> staff)
{
  SalonServiceModel s;
  s.id = QString::fromLatin1(id);
  for (const auto& [sid, name] : staff) s.eligibleStaff.push_back({QString::fromLatin1(sid), QString::fromLatin1(name)});
  return s;
}

TEST(WalkInStaff, OnlyThoseDoingEveryTickedServiceInTheFirstServicesOrder)
{
  const std::vector<SalonServiceModel> services = {
      walkInService("x", {{"b", "Bea"}, {"a", "Amal"}, {"c", "Carla"}}),
      walkInService("y", {{"a", "Amal A."}, {"b", "Bea"}}),
      walkInService("z", {}),
  };
  // Joins id and name, so one comparison covers who is left, in what order and under which name.
  const auto ids = [](const std::vector<SalonStaffModel>& staff) {
    QStringList out;
    for (const SalonStaffModel& s : staff) out << s.id + u'=' + s.name;
    return out;
  };
  // The walk goes over the services list, not over the ticks. x gives b, a, c; y then drops c and,
  // coming later in the list, renames a. A service with nobody, like z, empties the result, and so
  // does ticking nothing.
  const struct {
    QStringList ticked;
    QStringList staff;
  } cases[] = {
      {{}, {}},
      {{"x"}, {"b=Bea", "a=Amal", "c=Carla"}},
      // Ticked y first: still x's order, the name last seen.
      {{"y", "x"}, {"b=Bea", "a=Amal A."}},
      {{"x", "z"}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ids(walkInEligibleStaff(services, c.ticked)), c.staff) << c.ticked.join(u',').toStdString();
}

class WalkInSheetTest : public vtest::SalonBackendTest {
 protected:
  // The base set-up has to run first, since it prepares the back end whose clock is changed here.
  void SetUp() override
  {
    vtest::SalonBackendTest::SetUp();
    // Noon today on the back end's clock: the whole afternoon is free.
    backend.setClock([] { return QDateTime(QDate::currentDate(), QTime(12, 0)); });
  }
  // Returns once the services have loaded or failed, and callers check which. EXPECT is used
  // because a gtest ASSERT cannot stand in a function that returns a value.
  std::unique_ptr<WalkInBookingSheetState> open()
  {
    auto sheet = std::make_unique<WalkInBookingSheetState>(std::make_shared<SalonRepoImpl>(http),
                                                           BookingCurrency{QStringLiteral("SAR"), 2});
    EXPECT_TRUE(vtest::waitUntil([&] { return sheet->servicesPhase() != u"loading"; }));
    return sheet;
  }
  // Ticked in this order, Nour, the starts loaded.
  void walkToStarts(WalkInBookingSheetState& sheet, const QStringList& ticks)
  {
    // The steps follow the sheet's own order: services, then staff, then starts. The ASSERT below
    // ends only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to end the test as
    // well.
    for (const QString& id : ticks) sheet.toggle(id);
    sheet.toStaff();
    sheet.chooseStaff(QStringLiteral("s-1"));
    sheet.toSlot();
    ASSERT_TRUE(vtest::waitUntil([&] { return sheet.slotsPhase() != u"loading"; }));
  }
};

TEST_F(WalkInSheetTest, StartsOfTheFirstTickedServiceAndTheBookingSendsAllInTheOrderTicked)
{
  auto sheet = open();
  // Ticked, then svc-cut, then svc-blow unticked and ticked again: it loses its first place and
  // goes to the end, so svc-cut is now first and decides which starts are asked for.
  sheet->toggle(QStringLiteral("svc-blow"));
  sheet->toggle(QStringLiteral("svc-cut"));
  sheet->toggle(QStringLiteral("svc-blow"));
  sheet->toggle(QStringLiteral("svc-blow"));
  EXPECT_EQ(sheet->ticked(), (QStringList{QStringLiteral("svc-cut"), QStringLiteral("svc-blow")}));
  sheet->toStaff();
  ASSERT_EQ(sheet->staffList().rows().size(), 1u) << "Rana does no blow-dry";
  // One person on the list is not yet a choice: the sheet does not pick for the user, even when
  // only one is left.
  EXPECT_FALSE(sheet->canToSlot());
  sheet->chooseStaff(QStringLiteral("s-1"));
  sheet->toSlot();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->slotsPhase() == u"ready"; }));
  // Two services are ticked but one request goes out, for the first of them.
  const auto asked = backend.requestsTo(kWalkInAvailability);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("service_id")), QStringLiteral("svc-cut"));
  EXPECT_EQ(asked[0].query.queryItemValue(QStringLiteral("date")), BookingUi::ymd(Clock::now()));
  ASSERT_FALSE(sheet->shownSlots().empty());
  // The first start offered is noon, the time the back end's clock is set to; on the real clock
  // this would change with the hour of the run.
  EXPECT_EQ(sheet->shownSlots().front().startsAt.time(), QTime(12, 0));
  EXPECT_FALSE(sheet->canBook());
  sheet->chooseSlot(0);
  sheet->book();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->isFinished(); }));
  EXPECT_TRUE(sheet->booked());
  const WalkInJson body = backend.requestsTo(kWalkInPost, "POST").front().json();
  // Compared as text, so the order of the keys and of the services both count. The start goes out
  // in UTC, though it is shown in local time.
  EXPECT_EQ(body.dump(), WalkInJson({{"staff_user_id", "s-1"},
                                     {"service_ids", {"svc-cut", "svc-blow"}},
                                     {"starts_at", salonUtcIso(sheet->shownSlots().front().startsAt).toStdString()},
                                     {"location_type", "salon"}})
                             .dump());
}

TEST_F(WalkInSheetTest, AServiceNobodyDoesLeavesNoStaffAndNoStartsSayNone)
{
  // Added before open(), because the sheet reads the services when it is made. The entry names no
  // staff, so ticking it leaves nobody who does both.
  backend.seed()["salon_services"].push_back(
      {{"id", "svc-henna"}, {"name_en", "Henna"}, {"name_ar", "حنة"}, {"duration_minutes", 20}, {"price", 30}});
  auto sheet = open();
  sheet->toggle(QStringLiteral("svc-cut"));
  sheet->toggle(QStringLiteral("svc-henna"));
  sheet->toStaff();
  EXPECT_TRUE(sheet->staffList().rows().empty());
  EXPECT_FALSE(sheet->canToSlot());

  // From here on availability answers an empty list, for a second sheet made afresh; an empty
  // answer must end as no starts, not as an error.
  backend.on("GET", kWalkInAvailability, [](const vtest::FakeRequest&) {
    return vtest::FakeResponse::json(200, {{"data", WalkInJson::array()}});
  });
  auto other = open();
  ASSERT_NO_FATAL_FAILURE(walkToStarts(*other, {QStringLiteral("svc-cut")}));
  EXPECT_TRUE(other->noSlots());
  EXPECT_FALSE(other->canBook());
}

TEST_F(WalkInSheetTest, AFailedLoadIsTriedAgainAndAnOlderAnswerIsDropped)
{
  // Only one failure is queued, so the retry below reaches the seed's own services.
  backend.enqueue("GET", QStringLiteral("/api/store/services"), vtest::FakeResponse::json(500, {{"message", "down"}}));
  auto sheet = open();
  ASSERT_EQ(sheet->servicesPhase(), QStringLiteral("error"));
  EXPECT_FALSE(sheet->servicesError().isEmpty());
  sheet->retryServices();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->servicesPhase() == u"ready"; }));

  // An empty list that the back end keeps back until releaseHeld(), so it arrives after the answer
  // to a later request.
  vtest::FakeResponse held = vtest::FakeResponse::json(200, {{"data", WalkInJson::array()}});
  held.held = true;
  backend.enqueue("GET", kWalkInAvailability, held);
  sheet->toggle(QStringLiteral("svc-cut"));
  sheet->toStaff();
  sheet->chooseStaff(QStringLiteral("s-1"));
  sheet->toSlot();
  // The first request must have reached the back end before the retry is sent; otherwise the retry
  // could take the held answer and the order would be reversed.
  ASSERT_TRUE(backend.waitForRequestsTo(kWalkInAvailability, 1));
  sheet->retrySlots();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->slotsPhase() == u"ready"; }));
  ASSERT_EQ(backend.releaseHeld(), 1);
  // The late answer must have arrived and been handled before the starts are looked at. Without
  // this wait and the drain, the check would pass even if the old answer went on to empty the
  // list.
  ASSERT_TRUE(vtest::waitUntil([&] { return http.client().inFlight() == 0; }));
  vtest::drainEvents();
  EXPECT_FALSE(sheet->shownSlots().empty()) << "the empty answer asked first came last";
}

TEST_F(WalkInSheetTest, ABookAfterALostAnswerKeepsTheStartAndBooksOnce)
{
  auto sheet = open();
  ASSERT_NO_FATAL_FAILURE(walkToStarts(*sheet, {QStringLiteral("svc-cut")}));
  // The second start, not the first, so the check on row 1 below cannot be met by a sheet that
  // fell back to the first row.
  sheet->chooseSlot(1);
  backend.seed()["salon_lose_answers"] = 1;
  // Counted before booking, so the test does not depend on how many appointments the seed holds.
  const std::size_t seeded = backend.seed()["appointments"].size();
  sheet->book();
  // A lost answer takes longer to be given up on than an ordinary one takes to arrive, hence the
  // longer limit.
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->saving(); }, std::chrono::seconds(20)));
  EXPECT_TRUE(sheet->bookFailed());
  EXPECT_FALSE(sheet->isFinished());
  EXPECT_TRUE(sheet->slotList().rows()[1].selected) << "the start stays chosen";
  ASSERT_TRUE(sheet->canBook());
  // Nothing is chosen again in between: the sheet still holds the start and the key of the failed
  // try.
  sheet->book();
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->isFinished(); }, std::chrono::seconds(20)));
  // The first try did book although its answer was lost, so the second must add nothing. The two
  // posts below carry one key, which lets the back end tell.
  EXPECT_EQ(backend.seed()["appointments"].size(), seeded + 1);
  const auto posts = backend.requestsTo(kWalkInPost, "POST");
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
}

}  // namespace
}  // namespace vel
