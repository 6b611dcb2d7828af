// The vertical gate's answers from the cached store, the order-type rules,
// and the kitchen switches of the kitchen send and the LAN hub.
#include <QCoroFuture>
#include <QCoroTask>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/helpers/caching_data.h"
#include "core/kitchen_send/kitchen_send.h"
#include "core/models/catalog_profile.h"
#include "core/network/http_helper.h"
#include "core/lan_link/lan_hub.h"
#include "core/session/store_capabilities.h"
#include "core/vertical/vertical_gate.h"
#include "test_support.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Blocks until a preference write has landed.
class VerticalGateTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with empty in-memory
  // preferences and nobody signed in.
  void SetUp() override {
    prefs.initInMemory();
  }
  // Wraps the store in a signed-in user and replaces the cached one, waiting for the write so that
  // the next gate call sees it. Nothing carries over from an earlier call: a key left out of s is
  // absent from the store afterwards.
  void store(const Json& s) {
    Json user{{"id", "u1"}, {"store", s}};
    vtest::futureResult(CachingData::replaceCachedUserData(prefs, LoginModel::fromJson(Json{{"user", user}})));
  }
  // The store the gate's answers read.
  vtest::MemoryPrefs prefs;
  // Members are built in the order they are declared. prefs must come before http, both before
  // caps, and caps before kitchen, which takes its address.
  HttpHelper http{prefs};
  StoreCapabilities caps{http, prefs};
  // The kitchen send reads the till's capabilities, as the root gives them.
  KitchenSend kitchen{http, prefs, &caps};
};

TEST_F(VerticalGateTest, WithNobodySignedInEverythingIsTheRestaurantDefault) {
  // store() has not been called, so these answers are the fallbacks: modules count as on unless
  // they are switched off.
  EXPECT_EQ(VerticalGate::businessVertical(prefs), "restaurant");
  EXPECT_TRUE(VerticalGate::tablesEnabled(prefs) && VerticalGate::kitchenEnabled(prefs) &&
              VerticalGate::dineInEnabled(prefs));
  EXPECT_EQ(VerticalGate::allowedOrderTypes(prefs), (QStringList{"table", "take_away"}));
  EXPECT_TRUE(VerticalGate::apiOrderTypes(prefs).isEmpty());
  EXPECT_FALSE(VerticalGate::hasFixedRetailOrderType(prefs));
  // With no order types from the store, take_away is the fallback.
  EXPECT_EQ(VerticalGate::retailOrderType(prefs), "take_away");
  EXPECT_EQ(VerticalGate::catalogProfile(prefs), CatalogProfile());
  EXPECT_FALSE(VerticalGate::sellsByWeight(prefs));
  EXPECT_FALSE(VerticalGate::sizeCharts(prefs).has_value());
}

TEST_F(VerticalGateTest, AnswersFollowTheStore) {
  struct Case {
    const char* what;
    Json store;
    bool food, restaurantMode, extras, kitchenSend, courses, salon, pharmacy;
    QStringList orderTypes;
  };
  // Module names match in either case, but the vertical must match exactly, hence "Pharmacy"
  // fails. Switching off TABLES or DINE_IN removes the table order type. The bakery is still food
  // service, yet without kitchen and tables it leaves restaurant mode, and the extras, kitchen
  // send and courses go with it. The salon stays in restaurant mode but, not being food service,
  // has no extras or courses.
  const Case cases[] = {
      {"modules compare without case", Json{{"disabled_modules", {"tables"}}}, true, true, true, true, true, false,
       false, {"take_away"}},
      {"dine-in off leaves tables on", Json{{"disabled_modules", {"DINE_IN"}}}, true, true, true, true, true, false,
       false, {"take_away"}},
      {"a bakery without kitchen and tables", Json{{"business_vertical", "bakery"}, {"disabled_modules", {"KITCHEN", "TABLES"}}},
       true, false, false, false, false, false, false, {"take_away"}},
      {"a salon keeps the kitchen send, not courses", Json{{"business_vertical", "salon"}}, false, true, false, true,
       false, true, false, {"table", "take_away"}},
      {"a capital P is not a pharmacy", Json{{"business_vertical", "Pharmacy"}}, false, true, false, true, false, false,
       false, {"table", "take_away"}},
      {"pharmacy", Json{{"business_vertical", "pharmacy"}}, false, true, false, true, false, false, true,
       {"table", "take_away"}},
      {"a shop is a plain non-food vertical", Json{{"business_vertical", "retail_shop"}}, false, true, false, true,
       false, false, false, {"table", "take_away"}},
  };
  for (const auto& c : cases) {
    // Adds the row's description to each failure in this pass of the loop.
    SCOPED_TRACE(c.what);
    store(c.store);
    EXPECT_EQ(VerticalGate::isFoodService(prefs), c.food);
    EXPECT_EQ(VerticalGate::isRestaurantMode(prefs), c.restaurantMode);
    EXPECT_EQ(VerticalGate::showRestaurantExtras(prefs), c.extras);
    // Retail mode is the opposite of the extras, not of restaurant mode: for the salon, both
    // isRetailMode and isRestaurantMode are true.
    EXPECT_EQ(VerticalGate::isRetailMode(prefs), !c.extras);
    EXPECT_EQ(VerticalGate::showKitchenSend(prefs, &caps), c.kitchenSend);
    EXPECT_EQ(VerticalGate::showCourses(prefs, &caps), c.courses);
    EXPECT_EQ(VerticalGate::isSalon(prefs), c.salon);
    EXPECT_EQ(VerticalGate::isPharmacy(prefs), c.pharmacy);
    EXPECT_EQ(VerticalGate::allowedOrderTypes(prefs), c.orderTypes);
  }
  store(Json{{"business_vertical", "salon"}});
  // The store allows the kitchen send, but the kds capability vetoes it. Passing nullptr below
  // leaves that veto out, with the same store.
  caps.applyFrom(Json{{"capabilities", {{"kds", false}}}});
  EXPECT_FALSE(VerticalGate::showKitchenSend(prefs, &caps));
  EXPECT_TRUE(VerticalGate::showKitchenSend(prefs, nullptr)) << "no capabilities: the switch as it starts";
}

TEST_F(VerticalGateTest, OrderTypeCodesDecideTheRetailOrderType) {
  // In these nested braces nlohmann makes an object from a list of pairs that start with a text,
  // and an array otherwise; the value here is an array of two objects.
  store(Json{{"pos_order_types", {{{"code", "retail"}}, {{"code", "delivery"}}}}});
  EXPECT_EQ(VerticalGate::apiOrderTypes(prefs), (QStringList{"retail", "delivery"}));
  EXPECT_TRUE(VerticalGate::hasRetailAndDelivery(prefs));
  EXPECT_EQ(VerticalGate::retailOrderType(prefs), "retail");
  // Codes are compared with their case, so "Retail" is not the retail code and the order type
  // falls back to take_away.
  store(Json{{"pos_order_types", {{{"code", "delivery"}}, {{"code", "Retail"}}}}});
  EXPECT_FALSE(VerticalGate::hasRetailAndDelivery(prefs));
  EXPECT_FALSE(VerticalGate::hasFixedRetailOrderType(prefs));
  EXPECT_EQ(VerticalGate::retailOrderType(prefs), "take_away");
  EXPECT_EQ(OrderTypePolicy::allowedOrderTypes(true, false), QStringList{"take_away"});
  EXPECT_EQ(OrderTypePolicy::retailOrderType(std::nullopt), "take_away");
}

TEST_F(VerticalGateTest, CatalogProfileAndSizeCharts) {
  // A chart with an empty list still counts as present: sizeCharts reports that the store sent
  // charts, not that they have rows.
  store(Json{{"catalog_profile", {{"sell_by", "weight"}}}, {"size_charts", {{"eu", Json::array()}}}});
  EXPECT_TRUE(VerticalGate::sellsByWeight(prefs));
  EXPECT_TRUE(VerticalGate::sizeCharts(prefs).has_value());
  // The sell_by value is matched exactly, unlike the module names, so upper case does not mean
  // selling by weight.
  store(Json{{"catalog_profile", {{"sell_by", "WEIGHT"}}}});
  EXPECT_FALSE(VerticalGate::sellsByWeight(prefs));
}

// The profile reaches its readers as the record read with the store: text
// members already coerced, the same after the cached user is written and
// read back, the default when the store has none or sends no object.
TEST_F(VerticalGateTest, CatalogProfileIsTheRecordReadWithTheStore) {
  // The step and the baud rate arrive as text and are read as numbers, but scale_enabled sent as 1
  // stays false below. This is stricter than coerceBool, which takes 1 as true.
  store(Json{{"catalog_profile",
              {{"sell_by", "weight"}, {"weight_step", "0.05"}, {"default_unit", "g"}, {"scale_enabled", 1},
               {"scale_baud_rate", "9600"}, {"variable_measure_barcode", {{"prefixes", {"2"}}}}}}});
  const CatalogProfile p = VerticalGate::catalogProfile(prefs);
  EXPECT_TRUE(p.sellsByWeight());
  EXPECT_EQ(p.weightStep, Decimal::parse("0.05"));
  EXPECT_EQ(p.defaultUnit, "g");
  EXPECT_FALSE(p.scaleEnabled);
  EXPECT_EQ(p.scaleBaudRate, 9600);
  ASSERT_TRUE(p.variableMeasureBarcode);
  EXPECT_EQ(p.variableMeasureBarcode->dump(), R"({"prefixes":["2"]})");

  // What the cache holds is the record's written form, and reads back the same.
  const auto cached = CachingData::getCachedUserData(prefs);
  // Each link is tested before the next is followed, and ASSERT stops the test before the line
  // below would dereference an empty one.
  ASSERT_TRUE(cached && cached->user && cached->user->store && cached->user->store->catalogProfile);
  const Json written = cached->user->store->toJson()["catalog_profile"];
  // The store sent "0.05" and "9600" in quotes; the written form has bare numbers, which shows
  // that the cache holds the coerced record and not the original JSON.
  EXPECT_EQ(written["weight_step"].dump(), "0.05");
  EXPECT_EQ(written["scale_baud_rate"].dump(), "9600");
  EXPECT_EQ(VerticalGate::catalogProfile(prefs), p);

  // A list, null and a missing key all lead to the default. The full profile stored above must not
  // survive these writes.
  for (const Json& none : {Json{{"catalog_profile", Json::array()}}, Json{{"catalog_profile", nullptr}}, Json::object()}) {
    store(none);
    EXPECT_EQ(VerticalGate::catalogProfile(prefs), CatalogProfile()) << none.dump();
  }
}

TEST_F(VerticalGateTest, KitchenSwitches) {
  // The argument is a condition of its own: false keeps the kitchen send off even when the store
  // and the capabilities allow it.
  EXPECT_TRUE(kitchen.inForce(true));
  EXPECT_FALSE(kitchen.inForce(false));
  EXPECT_TRUE(LanHub::kitchenSwitchOn(prefs, caps));
  // The module switch alone turns off both the kitchen send and the LAN hub, while the
  // capabilities are still untouched.
  store(Json{{"disabled_modules", {"kitchen"}}});
  EXPECT_FALSE(kitchen.inForce(true));
  EXPECT_FALSE(LanHub::kitchenSwitchOn(prefs, caps));
  // The empty store brings the kitchen module back, so the refusals below can come only from kds.
  // Here kds is an object whose enabled member is the text "0"; the plain false used in an earlier
  // test has the same effect.
  store(Json::object());
  caps.applyFrom(Json{{"capabilities", {{"kds", {{"enabled", "0"}}}}}});
  EXPECT_FALSE(kitchen.inForce(true));
  EXPECT_FALSE(LanHub::kitchenSwitchOn(prefs, caps));
  // The kitchen send reads the capabilities it follows, and no others (these
  // start without the kept switches).
  prefs.removeData(StoreCapabilities::kPrefKey).waitForFinished();
  // Built only after the kept switches are removed; built earlier, it could have started with the
  // kds refusal applied above.
  StoreCapabilities other{http, prefs};
  KitchenSend followsOther{http, prefs, &other};
  EXPECT_TRUE(followsOther.inForce(true));
  // Without capabilities there is nothing to veto the send, so it follows the store and the
  // argument alone.
  KitchenSend followsNone{http, prefs};
  EXPECT_TRUE(followsNone.inForce(true));
}

}  // namespace

}  // namespace vel
