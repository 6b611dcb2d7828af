// The delivery records as the back end's JSON gives them, odd values and
// all: the lenient readers, the three vocabularies, a delivery's group, its
// driver and order, the drivers, a page and a recorded hand-in. Reading
// never fails and money stays whole minor units.
#include <gtest/gtest.h>

#include "features/delivery/domain/entities/delivery_records.h"
#include "features/delivery/domain/entities/delivery_results.h"
#include "features/delivery/domain/entities/json_read.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::DeliveryGroup;
using vel::DeliveryOrder;
using vel::JsonRead;

// Each case goes through both readers, which differ only in what they make of an unreadable value:
// intOrNull gives none and readMinor gives 0. The number 15.5 rounds to 16, yet the text "15.5" is
// not an integer text and so reads as none, or 0 as money.
TEST(DeliveryJsonRead, IntegersAndMoneyReadAsTheBackEndSendsThem)
{
  const struct {
    const char* what;
    // A braced list of pairs that each start with a text becomes a JSON object, so Json{{"amount",
    // 5}} is a map; a list is written with Json::array to keep the two apart.
    Json value;
    std::optional<qint64> want;
  } cases[] = {
      {"an integer", 1500, 1500},
      {"a numeric text", "1500", 1500},
      {"a text with blanks and a sign", " -42 ", -42},
      {"a text with a plus", "+7", 7},
      {"a half rounds away from zero", 15.5, 16},
      {"a negative half too", -15.5, -16},
      {"a number just under a half", 15.49, 15},
      {"a fraction as text is none", "15.5", std::nullopt},
      {"a word", "abc", std::nullopt},
      {"an empty text", "", std::nullopt},
      {"true", true, std::nullopt},
      {"null", nullptr, std::nullopt},
      {"a map", Json{{"amount", 5}}, std::nullopt},
      {"a list", Json::array({1}), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(JsonRead::intOrNull(c.value), c.want) << c.what;
    EXPECT_EQ(JsonRead::readMinor(c.value), c.want.value_or(0)) << c.what;
  }
  // readInt takes the value to fall back on from its caller.
  EXPECT_EQ(JsonRead::readInt(Json("x"), 9), 9);
  // The largest unsigned value is about twice what a qint64 can hold. It has to read as none,
  // since a plain cast would turn it into -1.
  EXPECT_EQ(JsonRead::intOrNull(Json(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
  // Converting a double this large to an integer is undefined in C++, so the range must be checked
  // before the conversion.
  EXPECT_EQ(JsonRead::intOrNull(Json(1e300)), std::nullopt);
}

TEST(DeliveryJsonRead, FlagsTextsDatesAndMaps)
{
  // Texts are trimmed and compared without regard to case, and only "true" and "1" of those tried
  // here count as yes. Any number tried other than 0 is true, including 0.5, which would be lost
  // if it were first cut to an integer. A map is false even when it has entries.
  const struct {
    Json value;
    bool want;
  } flags[] = {{"TRUE ", true}, {1, true}, {"1", true}, {-2, true}, {0.5, true}, {"yes", false}, {0, false},
               {nullptr, false}, {Json{{"a", 1}}, false}, {"false", false}, {Json::array(), false}};
  for (const auto& f : flags) EXPECT_EQ(JsonRead::readBool(f.value), f.want) << f.value.dump();

  // Numbers and flags turn into their text, so an id sent as a number can still be kept as a
  // string. Only null and the empty text become none here.
  EXPECT_EQ(JsonRead::string(Json(0)), QStringLiteral("0"));
  EXPECT_EQ(JsonRead::string(Json(false)), QStringLiteral("false"));
  EXPECT_EQ(JsonRead::string(Json("")), std::nullopt);
  EXPECT_EQ(JsonRead::string(Json(nullptr)), std::nullopt);
  EXPECT_EQ(JsonRead::string(Json("  ")), QStringLiteral("  ")) << "blanks stay as they came";
  EXPECT_EQ(JsonRead::string(Json(15.5)), QStringLiteral("15.5"));

  // This reader moves the time to the local zone, unlike parseApiDate, which leaves a UTC time in
  // UTC. The value is compared after toUTC() so that the test passes in whatever zone the machine
  // is set to.
  const auto utc = JsonRead::date(Json("2026-03-05T10:30:00Z"));
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->timeSpec(), Qt::LocalTime);
  EXPECT_EQ(utc->toUTC(), QDateTime(QDate(2026, 3, 5), QTime(10, 30), Qt::UTC));
  EXPECT_EQ(JsonRead::date(Json("soon")), std::nullopt);
  EXPECT_EQ(JsonRead::date(Json(nullptr)), std::nullopt);

  // Anything that is not a map reads as an empty one, so a caller can look up nested keys without
  // checking the type first. The extra parentheses stop the macro from splitting its argument at
  // the comma inside the braces.
  EXPECT_EQ(JsonRead::map(Json{{"a", 1}}), (Json{{"a", 1}}));
  EXPECT_EQ(JsonRead::map(Json::array({1})), Json::object());
  EXPECT_EQ(JsonRead::map(Json("x")), Json::object());
  EXPECT_EQ(JsonRead::doubleOrNull(Json(" 2.5")), 2.5);
  EXPECT_EQ(JsonRead::doubleOrNull(Json("two")), std::nullopt);
  // A flag is not a number to this reader, although readBool accepts numbers as flags.
  EXPECT_EQ(JsonRead::doubleOrNull(Json(true)), std::nullopt);
}

// Parsing a status is strict and gives none for an unknown word, while parsing a group or a fleet
// mode always settles on a value: in progress for the group, own for the mode.
TEST(DeliveryVocabularies, WiresGroupsAndFleetModes)
{
  EXPECT_EQ(vel::deliveryStatusWire(vel::DeliveryStatus::enRouteToCustomer), QStringLiteral("en_route_to_customer"));
  EXPECT_EQ(vel::tryParseDeliveryStatus(QStringLiteral("at_store")), vel::DeliveryStatus::atStore);
  // Only the spelling with one "l" belongs to the vocabulary. A delivery that arrives as
  // "cancelled" therefore has no parsed status, which the group and payment tests below depend on.
  EXPECT_EQ(vel::tryParseDeliveryStatus(QStringLiteral("cancelled")), std::nullopt);
  EXPECT_EQ(vel::tryParseDeliveryStatus(QStringLiteral("Delivered")), std::nullopt) << "case counts";
  // The comparison is between vectors, so the order of the statuses is checked as well as their
  // presence.
  EXPECT_EQ(vel::deliveryStatusesOf(DeliveryGroup::completed),
            (std::vector<vel::DeliveryStatus>{vel::DeliveryStatus::delivered, vel::DeliveryStatus::failed,
                                              vel::DeliveryStatus::canceled}));
  EXPECT_EQ(vel::deliveryStatusesOf(DeliveryGroup::inProgress).size(), 8u);
  EXPECT_EQ(vel::deliveryStatusesOf(DeliveryGroup::inProgress).front(), vel::DeliveryStatus::pendingAssignment);
  EXPECT_EQ(vel::deliveryGroupFromWire(QStringLiteral("done")), DeliveryGroup::inProgress);
  EXPECT_EQ(vel::deliveryGroupFromWire(std::nullopt), DeliveryGroup::inProgress);
  EXPECT_EQ(vel::deliveryGroupWire(DeliveryGroup::inProgress), QStringLiteral("in_progress"));

  // Fleet modes match by exact case: "none" is understood, but "NONE" falls back to own like an
  // unknown word, an empty text or a number.
  const struct {
    Json mode;
    vel::FleetMode want;
  } modes[] = {{nullptr, vel::FleetMode::own}, {"", vel::FleetMode::own}, {"NONE", vel::FleetMode::own},
               {"none", vel::FleetMode::none}, {"platform", vel::FleetMode::platform}, {"both", vel::FleetMode::both},
               {"drones", vel::FleetMode::own}, {7, vel::FleetMode::own}};
  for (const auto& m : modes) {
    Json settings = Json::object();
    // A null mode in the table means that the key is left out, so that row covers a missing
    // fleet_mode and not one sent as null.
    if (!m.mode.is_null()) settings["fleet_mode"] = m.mode;
    EXPECT_EQ(vel::DeliverySettings::fromJson(settings).fleetMode, m.want) << m.mode.dump();
  }
  EXPECT_EQ(vel::fleetModeWire(vel::FleetMode::both), QStringLiteral("both"));
}

TEST(DeliveryOrderRead, TheGroupTheDriverAndTheOrder)
{
  // When status_group is sent it alone decides, and any text in it but "completed" means in
  // progress: "failed" with "done" is in progress, although "failed" by itself is completed.
  // Without it the status decides, and a status outside the vocabulary counts as in progress. The
  // status text is kept as sent in every row.
  const struct {
    const char* what;
    Json json;
    QString status;
    DeliveryGroup group;
  } groups[] = {
      {"cancelled keeps its text and is in progress", {{"status", "cancelled"}}, "cancelled", DeliveryGroup::inProgress},
      {"an unknown status with a completed group", {{"status", "lost"}, {"status_group", "completed"}}, "lost",
       DeliveryGroup::completed},
      {"the group wins over an in-progress status", {{"status", "at_store"}, {"status_group", "completed"}}, "at_store",
       DeliveryGroup::completed},
      {"any other group text is in progress", {{"status", "failed"}, {"status_group", "done"}}, "failed",
       DeliveryGroup::inProgress},
      {"failed without a group is completed", {{"status", "failed"}}, "failed", DeliveryGroup::completed},
      {"at_store without a group is in progress", {{"status", "at_store"}}, "at_store", DeliveryGroup::inProgress},
  };
  for (const auto& g : groups) {
    const DeliveryOrder d = DeliveryOrder::fromJson(g.json);
    EXPECT_EQ(d.status, g.status) << g.what;
    EXPECT_EQ(d.group, g.group) << g.what;
  }

  // The money rules above must also hold when reached through a record: 15.5 becomes 16, but the
  // text "15.5" and a map become 0.
  const struct {
    Json cod;
    qint64 minor;
  } amounts[] = {{"1500", 1500}, {15.5, 16}, {"15.5", 0}, {Json::object(), 0}};
  for (const auto& a : amounts)
    EXPECT_EQ(DeliveryOrder::fromJson({{"cod_amount", a.cod}}).codAmount, a.minor) << a.cod.dump();
  for (const Json& yes : {Json("TRUE "), Json(1)}) EXPECT_TRUE(DeliveryOrder::fromJson({{"is_cod", yes}}).isCod);
  for (const Json& no : {Json("yes"), Json(0), Json(nullptr), Json{{"a", 1}}})
    EXPECT_FALSE(DeliveryOrder::fromJson({{"is_cod", no}}).isCod) << no.dump();

  // A driver is read only when it is a map with a whole-number id. An empty map, a list and the id
  // "7.5" all give no driver, while the id "7" is enough without a name.
  EXPECT_FALSE(DeliveryOrder::fromJson({{"driver", Json::object()}}).driver);
  EXPECT_FALSE(DeliveryOrder::fromJson({{"driver", Json::array()}}).driver);
  EXPECT_FALSE(DeliveryOrder::fromJson({{"driver", {{"id", "7.5"}, {"name", "x"}}}}).driver);
  const auto seven = DeliveryOrder::fromJson({{"driver", {{"id", "7"}}}}).driver;
  ASSERT_TRUE(seven);
  EXPECT_EQ(seven->id, 7);
  EXPECT_EQ(seven->name, std::nullopt);

  const DeliveryOrder full = DeliveryOrder::fromJson(Json::parse(R"({
      "uuid": "d-1", "status": "assigned", "currency": "KWD", "is_cod": true, "cod_amount": 12500,
      "pickup_code": "", "assignment": "direct", "dropoff": {"address": "Olaya St 5"},
      "driver": {"id": 501, "name": "Khalid", "source": "own"},
      "order": {"id": 42, "order_number": 17, "order_number_display": "", "total_minor": "12500",
                "delivery_fee_minor": 1000, "payment_status": "pending", "created_at": "garbage"},
      "created_at": "2026-03-05T10:30:00+03:00"})"));
  EXPECT_EQ(full.currency, QStringLiteral("KWD"));
  EXPECT_EQ(full.pickupCode, std::nullopt) << "an empty text is none";
  EXPECT_EQ(full.dropoffAddress, QStringLiteral("Olaya St 5"));
  EXPECT_EQ(full.driver->name, QStringLiteral("Khalid"));
  EXPECT_EQ(full.order.id, QStringLiteral("42")) << "a number becomes its text";
  EXPECT_EQ(full.order.orderNumber, QStringLiteral("17")) << "an empty display number falls back";
  EXPECT_EQ(full.order.totalMinor, 12500);
  // An unreadable date costs only its own field; the rest of the order is still read.
  EXPECT_EQ(full.order.createdAt, std::nullopt);
  ASSERT_TRUE(full.createdAt);
  // 10:30 at +03:00 is 07:30 in UTC.
  EXPECT_EQ(full.createdAt->toUTC(), QDateTime(QDate(2026, 3, 5), QTime(7, 30), Qt::UTC));
}

TEST(DeliveryOrderRead, APageAndItsOddRows)
{
  // Rows that are not maps are kept as records with default values instead of being dropped, so
  // three entries give three items and the positions still match the list that was sent.
  const auto page = vel::Paged<DeliveryOrder>::fromJson(
      Json{{"data", Json::array({Json{{"uuid", "a"}}, "not a map", 5})}}, &DeliveryOrder::fromJson);
  ASSERT_EQ(page.items.size(), 3u);
  const DeliveryOrder& odd = page.items[1];
  EXPECT_TRUE(odd.uuid.isEmpty());
  EXPECT_TRUE(odd.status.isEmpty());
  EXPECT_EQ(odd.currency, QStringLiteral("SAR"));
  EXPECT_EQ(odd.group, DeliveryGroup::inProgress);
  EXPECT_EQ(page.meta, (vel::PageMeta{1, 1})) << "no meta: page 1 of 1";
  // With no meta to look in, the lookup still yields something the counts can be read from, and
  // both come out as zero.
  EXPECT_EQ(vel::DeliveryCounts::fromJson(JsonRead::at(page.rawMeta, "counts")), vel::DeliveryCounts{});

  // The two halves are read independently: a "data" that is no list does not spoil the meta. The
  // text "3" reads as page 3, and the completed count that was not sent is 0.
  const auto withMeta = vel::Paged<DeliveryOrder>::fromJson(
      Json{{"data", "nope"}, {"meta", {{"current_page", 2}, {"last_page", "3"}, {"counts", {{"in_progress", 4}}}}}},
      &DeliveryOrder::fromJson);
  EXPECT_TRUE(withMeta.items.empty()) << "data that is no list: no rows";
  EXPECT_EQ(withMeta.meta, (vel::PageMeta{2, 3}));
  EXPECT_EQ(vel::DeliveryCounts::fromJson(JsonRead::at(withMeta.rawMeta, "counts")), (vel::DeliveryCounts{4, 0}));
}

TEST(DeliveryRecordsRead, DriversSettingsAndAHandIn)
{
  // With no assignment sent, it follows from the source: a platform driver gets "offer", and a
  // driver with no source gets "direct".
  const vel::DeliveryDriver platform = vel::DeliveryDriver::fromJson({{"id", "9"}, {"source", "platform"}});
  EXPECT_EQ(platform.assignment, QStringLiteral("offer"));
  EXPECT_TRUE(platform.hasCapacity) << "no has_capacity: room";
  const vel::DeliveryDriver own = vel::DeliveryDriver::fromJson(
      {{"id", 3}, {"has_capacity", "0"}, {"cod_outstanding", "abc"}, {"name", nullptr}});
  EXPECT_EQ(own.assignment, QStringLiteral("direct"));
  EXPECT_FALSE(own.hasCapacity);
  EXPECT_EQ(own.codOutstanding, 0);
  EXPECT_EQ(own.name, std::nullopt);

  // A missing switch and a null one differ: missing counts as on, null as off. Delivery is also
  // off when the fleet mode is "none", which leaves the module on, and when the module is off,
  // even if delivery_enabled was not sent.
  const struct {
    const char* what;
    Json data;
    bool module, enabled;
  } switches[] = {
      {"nothing sent", Json::object(), true, true},
      {"no fleet", {{"fleet_mode", "none"}}, true, false},
      {"module off", {{"delivery_module_enabled", false}}, false, false},
      {"delivery_enabled null", {{"delivery_enabled", nullptr}}, true, false},
      {"both null", {{"delivery_module_enabled", nullptr}, {"delivery_enabled", nullptr}}, false, false},
  };
  for (const auto& s : switches) {
    const auto read = vel::DeliverySettings::fromJson(s.data);
    EXPECT_EQ(read.moduleEnabled, s.module) << s.what;
    EXPECT_EQ(read.deliveryEnabled, s.enabled) << s.what;
  }

  // Mixes the types a settlement may arrive with: 4000.5 rounds to 4001, the text "501" becomes a
  // number, the number 101 becomes a text, and the currency that was not sent falls back to SAR.
  const vel::CodSettlement s = vel::CodSettlement::fromJson(Json::parse(R"({
      "id": 3, "uuid": "u", "driver_id": "501", "driver_shift_id": 9, "business_date": "2026-03-05",
      "amount": 4000.5, "outstanding_before": "9000", "outstanding_after": 5000, "recorded_by": 101,
      "recorder": {"name": "Demo Owner"}, "note": "", "idempotency_key": "k",
      "created_at": "2026-03-05T10:00:00Z", "driver": {"id": 501}})"));
  EXPECT_EQ(s.driverId, 501);
  EXPECT_EQ(s.amount, 4001);
  EXPECT_EQ(s.outstandingBefore, 9000);
  EXPECT_EQ(s.currency, QStringLiteral("SAR"));
  EXPECT_EQ(s.recordedBy, QStringLiteral("101"));
  EXPECT_EQ(s.recorderName, QStringLiteral("Demo Owner"));
  EXPECT_EQ(s.note, std::nullopt);
  ASSERT_TRUE(s.driver);
  EXPECT_EQ(s.driver->id, 501);
  // A recorder that is not a map gives no name.
  EXPECT_EQ(vel::CodSettlement::fromJson({{"recorder", "x"}}).recorderName, std::nullopt);

  // The note is trimmed before it is sent. A note of blanks only is left out altogether, as is a
  // business date that was not given, so neither goes out as null or an empty text.
  const vel::HandInRequest request{501, 4000, std::nullopt, QStringLiteral("  counted twice ")};
  EXPECT_EQ(request.toJson(), (Json{{"driver_id", 501}, {"amount", 4000}, {"note", "counted twice"}}));
  EXPECT_EQ((vel::HandInRequest{1, 2, QStringLiteral("2026-03-05"), QStringLiteral("  ")}).toJson(),
            (Json{{"driver_id", 1}, {"amount", 2}, {"business_date", "2026-03-05"}}));
}

TEST(DeliveryAwaitsPayment, OnlyAnUnpaidOrderOfALiveDeliveryWaits)
{
  // Builds a delivery that does wait for payment and applies one case's changes to it, so a case
  // that expects false differs from the waiting one only in what it names.
  const auto delivery = [](Json over) {
    Json d{{"status", "assigned"}, {"is_cod", false},
           {"order", {{"total_minor", 5000}, {"status", "pending"}, {"payment_status", "pending"}}}};
    for (auto it = over.begin(); it != over.end(); ++it) {
      // The order is merged key by key. Replacing it whole would drop total_minor, and a case that
      // changes only payment_status would then stop waiting because the total reads as 0.
      if (it.key() == "order")
        for (auto o = it->begin(); o != it->end(); ++o) d["order"][o.key()] = o.value();
      else
        d[it.key()] = it.value();
    }
    return DeliveryOrder::fromJson(d);
  };
  // A missing payment status counts as unpaid. The "cancelled" delivery needs its own check: that
  // spelling is not in the vocabulary and puts the delivery in the in-progress group, so a test on
  // the group alone would leave it waiting. The order's own status can end the wait too, whatever
  // the delivery says.
  const struct {
    const char* what;
    Json over;
    bool waits;
  } cases[] = {
      {"unpaid and on its way", Json::object(), true},
      {"no payment status", {{"order", {{"payment_status", nullptr}}}}, true},
      {"cash on delivery", {{"is_cod", true}}, false},
      {"a free order", {{"order", {{"total_minor", 0}}}}, false},
      {"delivered", {{"status", "delivered"}}, false},
      {"failed", {{"status", "failed"}}, false},
      {"cancelled, either spelling", {{"status", "cancelled"}}, false},
      {"the order cancelled", {{"order", {{"status", "canceled"}}}}, false},
      {"paid", {{"order", {{"payment_status", "paid"}}}}, false},
      {"partly refunded", {{"order", {{"payment_status", "partially_refunded"}}}}, false},
      {"voided", {{"order", {{"payment_status", "voided"}}}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(vel::deliveryAwaitsPayment(delivery(c.over)), c.waits) << c.what;
}

}  // namespace
