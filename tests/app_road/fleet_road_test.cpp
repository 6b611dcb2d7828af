// The delivery fleet tried as a new user would: a fresh till against the
// demo café's back end, whose settings give the signed-in user the fleet
// right. From Orders → Delivery the manager opens Delivery fleet, adds a
// driver past the fields' errors, edits, deactivates after the question,
// resets a password and copies the one the back end made up, which leaves
// the clipboard a minute later. Delivery goes off after a question that
// counts the deliveries under way; an answer held for an earlier filter
// does not overwrite the later one. Without the fleet right the page is
// the overview alone. The pages beside their references in Arabic and
// English, within reach at both window sizes.
#include <QClipboard>
#include <QGuiApplication>
#include <QQuickItem>
#include <QTest>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

// Plays a manager's visit to the delivery fleet by taps and typing, and checks each step on the
// screen, in the requests the fake back end received and in its seed, which the routes change as
// they answer. A test signs in, then goes through openFleet, openDrivers and menuOf in that order,
// since each helper starts from the screen the one before it leaves. Each helper waits for the
// item it needs and for animations to end before it taps on. Their ASSERTs return only from the
// helper itself, so tests wrap the calls in ASSERT_NO_FATAL_FAILURE to stop there too. The shots
// at the end reuse the same walk once per language.
class FleetRoad : public vtest::TillRoad {
 protected:
  using Json = nlohmann::ordered_json;
  void SetUp() override
  {
    // The seed and the routes go in before the base set-up, so whatever the till asks for as it
    // comes up already finds them.
    backend.seed()["store"]["delivery_module_enabled"] = true;
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
  static QString driversPath() { return QStringLiteral("/api/store/fleet/drivers"); }
  void openFleet()
  {
    click("pos-nav-orders");
    ASSERT_TRUE(waitFor("orders-tab-1"));
    // The delivery tab counts as open once its fleet button shows, which is what the next click
    // needs.
    ASSERT_TRUE(tapUntil("orders-tab-1", [&] { return shown(QStringLiteral("delivery.fleet")); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("delivery.fleet");
    ASSERT_TRUE(waitFor("page.FleetPage"));
    // The page alone is not enough to wait for: a test reads this tile's count right after the
    // helper returns.
    ASSERT_TRUE(waitFor("fleet.tile.drivers.0"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  void openDrivers()
  {
    click("fleet.tab.drivers");
    // Driver 501 stands for a loaded list, so this helper fits only a list that holds him; the
    // deactivated filter, for one, drops him.
    ASSERT_TRUE(waitFor("fleet.driver.501"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  void menuOf(int driver, const char* entry)
  {
    // The entry exists only once the menu is open, so it is awaited before the second click. For
    // driver 504 the menu key is "fleet.driver.504.menu".
    click(QStringLiteral("fleet.driver.%1.menu").arg(driver));
    ASSERT_TRUE(waitFor(QString::fromLatin1(entry)));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(QString::fromLatin1(entry));
  }
  // The form must be up when this is called, because the found item is read directly. An empty
  // string means the field shows no error.
  QString errorOf(const char* field) { return find(QString::fromLatin1(field))->property("errorText").toString(); }
  // Points into the live seed, so a read after a request sees what the route wrote. Look the
  // driver up again after one is added: the array may move its elements as it grows. Null when no
  // driver has the id.
  Json* seededDriver(long long id)
  {
    for (Json& d : backend.seed()["drivers"])
      if (d.value("id", 0LL) == id) return &d;
    return nullptr;
  }
};

TEST_F(FleetRoad, AManagerAddsEditsDeactivatesAndResetsADriverWhosePasswordLeavesTheClipboard)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openFleet());
  EXPECT_TRUE(shown(QStringLiteral("fleet.tabs")));
  EXPECT_EQ(textOf("fleet.tile.drivers.0.count"), QStringLiteral("3"));
  ASSERT_NO_FATAL_FAILURE(openDrivers());

  // Added past the fields' errors.
  click("fleet.addDriver");
  ASSERT_TRUE(waitFor("fleetDriver.save"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  // Four wrong values at once, one per field; the password, for example, has 5 characters where 8
  // are asked for.
  typeInto(QStringLiteral("fleetDriver.name.input"), QStringLiteral("S"));
  typeInto(QStringLiteral("fleetDriver.phone.input"), QStringLiteral("+96655"));
  typeInto(QStringLiteral("fleetDriver.email.input"), QStringLiteral("a@b"));
  typeInto(QStringLiteral("fleetDriver.password.input"), QStringLiteral("short"));
  click("fleetDriver.save");
  // Only the name's error is waited for. The other three are read at once, so the form has to mark
  // all its fields in the same pass.
  ASSERT_TRUE(vtest::waitUntil([&] { return !errorOf("fleetDriver.name").isEmpty(); }));
  EXPECT_EQ(errorOf("fleetDriver.name"), QStringLiteral("This field is required"));
  EXPECT_EQ(errorOf("fleetDriver.phone"), QStringLiteral("Enter a valid phone number"));
  EXPECT_EQ(errorOf("fleetDriver.email"), QStringLiteral("Invalid email"));
  EXPECT_EQ(errorOf("fleetDriver.password"), QStringLiteral("Password must be at least 8 characters"));
  // The errors come from the till itself: nothing may be posted while a field is wrong.
  EXPECT_TRUE(backend.requestsTo(driversPath(), "POST").empty());
  // The typing goes on from what the fields already hold: "S" + "ara Ali" gives "Sara Ali", and
  // "+96655" + "0000504" gives "+966550000504".
  typeInto(QStringLiteral("fleetDriver.name.input"), QStringLiteral("ara Ali"));
  typeInto(QStringLiteral("fleetDriver.phone.input"), QStringLiteral("0000504"));
  typeInto(QStringLiteral("fleetDriver.email.input"), QStringLiteral(".co"));
  typeInto(QStringLiteral("fleetDriver.password.input"), QStringLiteral("-pass1"));
  ASSERT_NO_FATAL_FAILURE(scrollTo("fleetDriver.cashCap"));
  typeInto(QStringLiteral("fleetDriver.cashCap.input"), QStringLiteral("250"));
  click("fleetDriver.save");
  ASSERT_TRUE(backend.waitForRequestsTo(driversPath(), 1));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("fleetDriver.save")); }));
  const auto made = backend.requestsTo(driversPath(), "POST");
  ASSERT_EQ(made.size(), 1u);
  // The cap typed as 250 travels in hundredths, 250 × 100 = 25000. The vehicle type and the plate
  // were not touched: the first goes out with its preset, the second as an empty string.
  EXPECT_EQ(made[0].json(), Json::parse(R"({"name": "Sara Ali", "email": "a@b.co", "phone": "+966550000504",
      "password": "short-pass1", "vehicle_type": "motorcycle", "vehicle_plate": "", "cash_cap": 25000})"));
  ASSERT_TRUE(waitFor("fleet.driver.504"));
  // A smaller y is higher in the list.
  EXPECT_LT(find(QStringLiteral("fleet.driver.504"))->y(), find(QStringLiteral("fleet.driver.501"))->y())
      << "the added driver first";

  // Edited: the plate.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(menuOf(504, "fleet.menu.edit"));
  ASSERT_TRUE(waitFor("fleetDriver.save"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(shown(QStringLiteral("fleetDriver.password"))) << "an edit sets no password";
  ASSERT_NO_FATAL_FAILURE(scrollTo("fleetDriver.plate"));
  typeInto(QStringLiteral("fleetDriver.plate.input"), QStringLiteral("RUH 77"));
  click("fleetDriver.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("fleetDriver.save")); }));
  // The form closing does not show what was stored, so the plate is read from the seed, polled
  // until the route has written it.
  ASSERT_TRUE(vtest::waitUntil([&] { return seededDriver(504)->value("vehicle_plate", "") == "RUH 77"; }));

  // Deactivated after the question.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(menuOf(502, "fleet.menu.deactivate"));
  ASSERT_TRUE(waitFor("voDialog.primary"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/fleet/drivers/502/deactivate")).empty());
  click("voDialog.primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("fleet.driver.502.deactivated")); }));
  // The default is true, so a driver without the field would read as active and fail here.
  EXPECT_EQ(seededDriver(502)->value("is_active", true), false);

  // Reset: the back end makes one up, shown once and copied.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(menuOf(501, "fleet.menu.reset"));
  ASSERT_TRUE(waitFor("fleetReset.confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("fleetReset.confirm");
  ASSERT_TRUE(waitFor("fleetTemp.password"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(textOf("fleetTemp.password"), QStringLiteral("Temp-1501"));
  // The empty body shows that the till proposes no password of its own.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/fleet/drivers/501/reset-password")).back().json(),
            Json::object());
  QClipboard* clipboard = QGuiApplication::clipboard();
  ASSERT_TRUE(clipboard);
  // The fake clock must be in place before Copy is tapped, so that the minute started by that tap
  // is counted on it and can be stepped through without waiting.
  FakeClock clock(QDateTime::currentDateTimeUtc());
  click("voDialog.secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return clipboard->text() == QStringLiteral("Temp-1501"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("appNotice.banner")); }));
  EXPECT_TRUE(shown(QStringLiteral("fleetTemp.password"))) << "Copy keeps the dialog";
  click("fleetTemp.done");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("fleetTemp.password")); }));
  // Milliseconds: 59'000 leaves the password in place and 1'000 more reaches the full 60'000. The
  // dialog is already closed, so the clearing must not depend on it.
  clock.advance(59'000);
  EXPECT_EQ(clipboard->text(), QStringLiteral("Temp-1501"));
  clock.advance(1'000);
  EXPECT_TRUE(clipboard->text().isEmpty()) << "a minute after Copy, the password has left the clipboard";
}

TEST_F(FleetRoad, DeliveryGoesOffAfterTheCountedQuestionAndALateListNeverLandsOverANewerOne)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openFleet());
  ASSERT_TRUE(find(QStringLiteral("fleet.deliverySwitch"))->property("checked").toBool());
  EXPECT_FALSE(shown(QStringLiteral("fleet.offHint")));
  const auto overview = backend.requestsTo(QStringLiteral("/api/store/fleet/overview"));
  ASSERT_FALSE(overview.empty());
  click("fleet.deliverySwitch");
  ASSERT_TRUE(waitFor("voDialog.primary"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(textOf("voDialog.title"), QStringLiteral("Turn delivery off?"));
  // The question is asked, with its count, even when no delivery is under way.
  EXPECT_EQ(textOf("voDialog.message"),
            QStringLiteral("New delivery orders will be refused. Deliveries under way (0) will finish as usual."));
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/fleet/settings")).empty()) << "asked first";
  click("voDialog.primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("fleet.offHint")); }));
  EXPECT_FALSE(find(QStringLiteral("fleet.deliverySwitch"))->property("checked").toBool());
  // Only the changed setting is sent. The outer parentheses keep the macro from splitting the
  // braces at their comma.
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/fleet/settings")).back().json(),
            (Json{{"delivery_enabled", false}}));
  EXPECT_EQ(backend.seed()["delivery_settings"]["delivery_enabled"], false);

  // The active drivers' answer is held; the deactivated ones' comes first.
  ASSERT_NO_FATAL_FAILURE(openDrivers());
  // Opening the tab has already fetched the list, so the two filters' requests are counted from
  // here.
  const std::size_t before = backend.requestsTo(driversPath(), "GET").size();
  // Queued before the tap, so that the next GET of the list takes it; the one after gets the
  // route's usual answer. Id 999 marks this answer, and one lookup at the end tells whether it
  // reached the list.
  backend.enqueue("GET", driversPath(), [](const vtest::FakeRequest&) {
    vtest::FakeResponse late = vtest::FakeResponse::json(
        200, {{"data", Json::array({{{"id", 999}, {"name", "Late Driver"}}})}, {"meta", {{"total", 1}}}});
    late.held = true;
    return late;
  });
  click("fleet.filter.1");
  // The first filter's request must have arrived before the second tap, or the second one could
  // take the held answer.
  ASSERT_TRUE(backend.waitForRequestsTo(driversPath(), int(before) + 1));
  click("fleet.filter.2");
  ASSERT_TRUE(backend.waitForRequestsTo(driversPath(), int(before) + 2));
  EXPECT_EQ(backend.requestsTo(driversPath(), "GET").back().query.queryItemValue("status"), QStringLiteral("deactivated"));
  // Driver 503 alone could still be the unfiltered list; 501 being gone shows that the deactivated
  // one has landed.
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("fleet.driver.503")) && !find(QStringLiteral("fleet.driver.501")); }));
  // A count of 1 proves that the earlier answer was still waiting when the later one was shown.
  ASSERT_EQ(backend.releaseHeld(), 1);
  // An absence can only be checked once the late answer has had its chance: first no request is
  // left in flight, then the queued events are run.
  ASSERT_TRUE(vtest::waitUntil([&] { return root->core().http().client().inFlight() == 0; }, std::chrono::seconds(10)));
  vtest::drainEvents();
  EXPECT_FALSE(find(QStringLiteral("fleet.driver.999"))) << "the earlier filter's late list never lands";
  EXPECT_TRUE(shown(QStringLiteral("fleet.driver.503")));
}

TEST_F(FleetRoad, WithoutTheFleetRightThePageIsTheOverviewAlone)
{
  // Taken away before the sign-in, so that the settings read for this user already lack the right.
  backend.seed()["delivery_settings"]["can_manage_fleet"] = false;
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openFleet());
  EXPECT_FALSE(shown(QStringLiteral("fleet.tabs")));
  EXPECT_FALSE(shown(QStringLiteral("fleet.tab.drivers")));
  EXPECT_FALSE(shown(QStringLiteral("fleet.deliverySwitch"))) << "no switch for a user who may not manage";
  EXPECT_TRUE(backend.requestsTo(driversPath()).empty()) << "the drivers are not loaded";
  // The checks for absence would also pass on a blank page; this row shows that the overview did
  // load.
  EXPECT_TRUE(shown(QStringLiteral("fleet.row.0")));
  // The driver's line opens the ledger.
  click("fleet.row.0");
  ASSERT_TRUE(waitFor("page.CodDriverLedgerPage"));
}

// The pages in Arabic and English beside their references, each within
// reach at 1280×720 and 800×1280.
class FleetShots : public FleetRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void expectShot(const char* itemName, const char* what)
  {
    // The drivers in Arabic, for example, are compared with "fleet_drivers_ar.png".
    expectShotOf(itemName, QStringLiteral("fleet_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam())));
  }
};

TEST_P(FleetShots, TheOverviewTheDriversAndTheDriverDialogBesideTheirReferences)
{
  pickLanguageOnSignIn(QString::fromLatin1(GetParam()));
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(openFleet());
  // The third row is awaited so that the picture is not taken of a half-filled overview.
  ASSERT_TRUE(waitFor("fleet.row.2"));
  // Each picture comes before the check at both sizes, so that it is taken in the window as the
  // walk left it.
  ASSERT_NO_FATAL_FAILURE(expectShot("page.FleetPage", "overview"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the fleet overview"));

  ASSERT_NO_FATAL_FAILURE(openDrivers());
  ASSERT_TRUE(waitFor("fleet.driver.503"));
  ASSERT_NO_FATAL_FAILURE(expectShot("page.FleetPage", "drivers"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the drivers"));

  ASSERT_NO_FATAL_FAILURE(menuOf(501, "fleet.menu.edit"));
  ASSERT_TRUE(waitFor("fleetDriver.save"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(expectShot("fleetDriver.dialog", "dialog"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the driver dialog"));
}

// The value is both the language picked at sign-in and the ending of the reference's name, so a
// new language needs its own three references.
INSTANTIATE_TEST_SUITE_P(Languages, FleetShots, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
