// The fleet page over held answers: the drivers list's cases and cards,
// the newest load winning over a late one, one driver changed at a time
// (a change asked for meanwhile says so and sends nothing), an added
// driver first, the overview reloaded after add, deactivate and
// reactivate, the reset's two endings; the overview's range, its three
// switch cases, the question before delivery goes off, one switch at a
// time and the figures reloaded after it.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include "core/i18n/app_i18n.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/presentation/fleet/fleet_page_model.h"
#include "fleet_gate.h"

namespace {

using Json = nlohmann::ordered_json;

// The page's surroundings, answered at once from plain fields that a test sets beforehand or reads
// afterwards. Only the repository holds its answers back.
class FleetPorts final : public vel::FleetScreenPorts {
 public:
  std::shared_ptr<vel::FleetRepository> repository() override { return repo; }
  QCoro::Task<bool> confirm(vel::ConfirmRequest request) override
  {
    // The question is kept first, then answered without suspending, so a confirmed change has
    // reached the repository by the time the model's method returns.
    asked.push_back(request);
    co_return answer;
  }
  // Hands out the field as it is at the time of the call, so a test can change the capability
  // under an open page.
  vel::Capability deliveryCapability() override { return delivery; }
  vel::ClipboardPort& clipboard() override { return board; }
  void notice(const QString& text, vel::NoticeKind kind) override { notices.push_back({text, kind}); }

  class Board final : public vel::ClipboardPort {
   public:
    QString text() override { return held; }
    void setText(const QString& text) override { held = text; }
    QString held;
  };
  // The page and the test share this one repository, which is how an answer given by the test
  // reaches the page's waiting call.
  std::shared_ptr<vtest::GatedFleetRepository> repo = std::make_shared<vtest::GatedFleetRepository>();
  std::vector<vel::ConfirmRequest> asked;
  std::vector<std::pair<QString, vel::NoticeKind>> notices;
  // Questions are answered yes unless a test says otherwise.
  bool answer = true;
  vel::Capability delivery;
  Board board;
};

// Fixtures go through the same JSON reader as the server's answers, so a field left out shows what
// the reader and the page make of its absence.
vel::FleetDriver fleetDriverOf(Json json) { return vel::FleetDriver::fromJson(json); }

// Only the items are filled in; the rest of the page keeps its defaults.
vel::Paged<vel::FleetDriver> fleetPageOf(std::vector<vel::FleetDriver> drivers)
{
  vel::Paged<vel::FleetDriver> p;
  p.items = std::move(drivers);
  return p;
}

// Names no vehicle, deliveries or active flag, so the card has to fall back on defaults for them.
vel::FleetDriver pageKhalid() { return fleetDriverOf({{"id", 501}, {"name", "Khalid"}, {"availability", "online"}}); }
// The opposite fixture: a vehicle type the page does not know, two deliveries under way and a
// password that must be changed.
vel::FleetDriver pageOmar()
{
  return fleetDriverOf({{"id", 502}, {"name", "Omar"}, {"vehicle_type", "truck"}, {"active_deliveries", 2},
                 {"availability", "on_delivery"}, {"password_must_change", true}});
}

vel::FleetOverview fleetOverviewOf(Json data) { return vel::FleetOverview::fromJson(data); }

// The two flags drive the switch's cases. The three deliveries in progress come back as "(3)" in
// the question before delivery goes off, and the profit dates are the range the page keeps for its
// next load.
Json fleetOverviewJson(bool enabled = true, bool canManage = true)
{
  return {{"settings", {{"delivery_enabled", enabled}, {"can_manage", canManage}}},
          {"deliveries", {{"in_progress", 3}}},
          {"profit", {{"date_from", "2026-12-24"}, {"date_to", "2026-12-30"}}},
          {"per_driver", Json::array()}};
}

class FleetPageTest : public ::testing::Test {
 protected:
  // The expectations compare English text and the language lives in a shared instance, so it is
  // set before each test.
  void SetUp() override { vel::I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  // The right goes in before the till, so the page knows it when the repository arrives.
  // Afterwards the first overview load waits as call 0, and with the right the first drivers load
  // waits as call 0 of its own gate.
  void open(bool canManage = true)
  {
    model.setCanManage(canManage);
    model.setTill(&till);
  }
  // A change that was never sent makes at() throw, which fails the test instead of reading past
  // the end.
  QString write(std::size_t i) const { return ports.repo->writes.calls.at(i).asked; }
  // Answers the first load unless told otherwise. Each reload, filter or search takes the next
  // number, so a test has to count them to answer the right one.
  void listed(std::vector<vel::FleetDriver> drivers, std::size_t call = 0)
  {
    ports.repo->drivers.answer(call, fleetPageOf(std::move(drivers)));
  }
  // Looked up anew on each use, so a check made after an answer reads the rows as they are then.
  const vel::FleetDriverCardRow& card(std::size_t i) const { return model.driverCards().rows().at(i); }
  // Declared in order of dependence: the till is built on the ports and the model is given the
  // till's address, so the model is destroyed first and the ports last.
  FleetPorts ports;
  vel::FleetTill till{ports};
  vel::FleetPageModel model;
};

// The drivers calls run 0 to 4: a refusal, a server error, an empty list, three drivers and a
// failed refresh. Each is answered before the next reload is asked for.
TEST_F(FleetPageTest, TheDriversListSaysWhyItIsEmptyThenShowsEachDriversCard)
{
  // Attached before the page opens, so it watches the row changes of the first load too.
  QAbstractItemModelTester tester(model.drivers());
  open();
  ASSERT_EQ(ports.repo->drivers.calls.size(), 1u);
  EXPECT_EQ(ports.repo->drivers.calls[0].asked, QStringLiteral("/-")) << "all drivers, no search";
  EXPECT_EQ(model.driversPhase(), QStringLiteral("loading"));
  ports.repo->drivers.answer(0, vel::DeliveryFailure(QStringLiteral("Forbidden"), QStringLiteral("permission_denied"), 403));
  EXPECT_EQ(model.driversPhase(), QStringLiteral("failure"));
  EXPECT_TRUE(model.driversRetry());
  // For the permission code the page puts its own sentence in place of the server's "Forbidden";
  // the 500 below carries no code and its message is shown as it came.
  EXPECT_EQ(model.driversMessage(), QStringLiteral("Managing drivers needs the manage delivery fleet permission."));
  model.reloadDrivers();
  ports.repo->drivers.answer(1, vel::DeliveryFailure(QStringLiteral("Server error"), std::nullopt, 500));
  EXPECT_EQ(model.driversMessage(), QStringLiteral("Server error"));
  model.reloadDrivers();
  listed({}, 2);
  EXPECT_EQ(model.driversPhase(), QStringLiteral("empty"));
  // A retry is offered after a failure but not for an empty list, which is a good answer with
  // nothing in it.
  EXPECT_FALSE(model.driversRetry());
  EXPECT_EQ(model.driversMessage(), QStringLiteral("No drivers yet. Add your store's first driver."));

  model.reloadDrivers();
  // The flag arrives as the text "0" and has to read as inactive, while the availability still
  // claims online, so the card must let the flag win.
  vel::FleetDriver gone = fleetDriverOf({{"id", 503}, {"name", "Yousef"}, {"is_active", "0"}, {"availability", "online"},
                                  {"vehicle_type", "scooter"}});
  listed({pageKhalid(), pageOmar(), gone}, 3);
  ASSERT_EQ(model.driverCards().rows().size(), 3u);
  EXPECT_EQ(card(0).availability, QStringLiteral("online"));
  EXPECT_EQ(card(0).vehicle, QStringLiteral("Motorcycle")) << "no vehicle reads as a motorcycle";
  EXPECT_TRUE(card(0).onTheRoad.isEmpty());
  EXPECT_EQ(card(1).vehicle, QStringLiteral("Motorcycle")) << "an unknown one too";
  EXPECT_EQ(card(1).onTheRoad, QStringLiteral("On the road: 2"));
  EXPECT_TRUE(card(1).mustChangePassword);
  EXPECT_FALSE(card(2).active);
  EXPECT_EQ(card(2).availability, QString()) << "a deactivated driver's dot is red whatever it says";
  EXPECT_EQ(card(2).vehicle, QStringLiteral("Scooter"));

  // A failed refresh keeps the list and says nothing.
  model.reloadDrivers();
  ports.repo->drivers.answer(4, vel::DeliveryFailure(QStringLiteral("Server error"), std::nullopt, 500));
  EXPECT_EQ(model.driversPhase(), QStringLiteral("list"));
  EXPECT_EQ(model.driverCards().rows().size(), 3u);
}

// The first load is call 0, the filter call 1 and the search call 2. Both later calls are in
// flight together, and 2 is answered before 1.
TEST_F(FleetPageTest, ALateAnswerForAnEarlierFilterOrSearchNeverReplacesTheNewerOne)
{
  open();
  listed({pageKhalid(), pageOmar()});
  model.chooseFilter(2);
  // The search keeps the filter chosen just before it, so the newest request carries both.
  model.submitSearch(QStringLiteral(" omar "));
  ASSERT_EQ(ports.repo->drivers.calls.size(), 3u);
  EXPECT_EQ(ports.repo->drivers.calls[1].asked, QStringLiteral("/deactivated"));
  EXPECT_EQ(ports.repo->drivers.calls[2].asked, QStringLiteral(" omar /deactivated")) << "the client trims it";
  EXPECT_EQ(model.filter(), 2);
  listed({pageOmar()}, 2);
  // The late answer brings three drivers where the newer one brought one, so taking it by mistake
  // would show in the row count.
  listed({pageKhalid(), pageOmar(), pageKhalid()}, 1);
  ASSERT_EQ(model.driverCards().rows().size(), 1u);
  EXPECT_EQ(card(0).id, 502);
  EXPECT_EQ(model.driversPhase(), QStringLiteral("list"));
}

// One deactivation is held unanswered while a reactivation, a reset and an edit of another driver
// are tried. Then it lands, and reactivations of the same driver fail in three ways before one
// succeeds.
TEST_F(FleetPageTest, OneDriverChangesAtATimeAndAChangeAskedMeanwhileSaysSoAndSendsNothing)
{
  open();
  listed({pageKhalid(), pageOmar()});
  // Opening the page has already asked for the overview, so later reloads are counted from here.
  const std::size_t overviewsBefore = ports.repo->overviews.calls.size();
  // The question is answered yes at once and the write stays waiting, which keeps driver 501 busy
  // through all the attempts below.
  model.deactivateDriver(501);
  ASSERT_EQ(ports.asked.size(), 1u);
  EXPECT_EQ(ports.asked[0].title, QStringLiteral("Deactivate: Khalid"));
  EXPECT_EQ(ports.asked[0].tone, vel::VoTone::danger);
  ASSERT_EQ(ports.repo->writes.calls.size(), 1u);
  EXPECT_EQ(write(0), QStringLiteral("deactivate 501"));
  EXPECT_TRUE(card(0).busy);
  EXPECT_FALSE(card(1).busy) << "the other menus stay at hand";

  model.reactivateDriver(502);
  // The reset dialog still opens while another driver is busy; the refusal comes when it is
  // confirmed.
  model.resetPassword(502);
  ASSERT_TRUE(model.resetDialog());
  model.resetDialog()->confirm();
  // Queued events are let through before the notices are counted, so a refusal that comes late is
  // not missed.
  vtest::drainEvents();
  ASSERT_EQ(ports.notices.size(), 2u) << "each refused change is told";
  for (const auto& [text, kind] : ports.notices) {
    EXPECT_EQ(text, QStringLiteral("Another driver is being updated — try again"));
    EXPECT_EQ(kind, vel::NoticeKind::error);
  }
  EXPECT_TRUE(ports.repo->resets.calls.empty());

  model.editDriver(502);
  ASSERT_TRUE(model.driverDialog());
  // The fixture has no email or phone. Both are filled in, so the error read below is about the
  // busy driver and not about the form.
  model.driverDialog()->setEmail(QStringLiteral("omar@drivers.demo.test"));
  model.driverDialog()->setPhone(QStringLiteral("+966550000502"));
  model.driverDialog()->save();
  EXPECT_EQ(ports.repo->writes.calls.size(), 1u) << "the edit is not sent";
  ASSERT_TRUE(model.driverDialog()) << "the dialog stays";
  // An edit's refusal is read from the dialog, which stays open and is no longer busy, so the user
  // can save again once the other change is done.
  EXPECT_EQ(model.driverDialog()->error(), QStringLiteral("Another driver is being updated — try again"));
  EXPECT_FALSE(model.driverDialog()->busy());
  model.driverDialog()->cancel();
  vtest::drainEvents();

  // The deactivation lands: the driver stays listed, marked, and the
  // overview follows.
  ports.repo->writes.answer(0, fleetDriverOf({{"id", 501}, {"name", "Khalid"}, {"is_active", false}}));
  // The card takes its state from the answered driver. Busy has to be cleared as well, or no later
  // change would be let through.
  EXPECT_FALSE(card(0).active);
  EXPECT_FALSE(card(0).busy);
  EXPECT_EQ(card(0).availability, QString());
  EXPECT_EQ(ports.repo->overviews.calls.size(), overviewsBefore + 1);

  // Reactivated without a question; a refusal is told and changes nothing.
  model.reactivateDriver(501);
  // Still the one question from the deactivation: the reactivation went straight out as write 1.
  EXPECT_EQ(ports.asked.size(), 1u);
  ASSERT_EQ(ports.repo->writes.calls.size(), 2u);
  ports.repo->writes.answer(1, vel::DeliveryFailure(QStringLiteral("Forbidden"), QStringLiteral("permission_denied"), 403));
  EXPECT_FALSE(card(0).active);
  EXPECT_FALSE(card(0).busy);
  // Only a change that lands asks for new figures, so a refusal leaves the count where it was.
  EXPECT_EQ(ports.repo->overviews.calls.size(), overviewsBefore + 1);

  // A server error and no answer are told as well; the next reactivation
  // lands, the card is active again and the overview follows.
  const vel::DeliveryFailure failures[] = {
      vel::DeliveryFailure(QStringLiteral("Server error"), std::nullopt, 500),
      vel::DeliveryFailure(QStringLiteral("No connection"), std::nullopt, std::nullopt)};
  // Each round sends one write and answers the newest, calls 2 and 3 here. That the second round
  // can send at all shows that the first failure freed the page for another change.
  for (const vel::DeliveryFailure& failure : failures) {
    model.reactivateDriver(501);
    ports.repo->writes.answer(ports.repo->writes.calls.size() - 1, failure);
    // The failure without a status code stands for no answer at all, and its message is told just
    // like a server's.
    EXPECT_EQ(ports.notices.back().first, failure.message);
    EXPECT_FALSE(card(0).active);
    EXPECT_FALSE(card(0).busy);
  }
  EXPECT_EQ(ports.repo->overviews.calls.size(), overviewsBefore + 1);
  model.reactivateDriver(501);
  ports.repo->writes.answer(ports.repo->writes.calls.size() - 1, fleetDriverOf({{"id", 501}, {"name", "Khalid"}, {"is_active", true}}));
  EXPECT_TRUE(card(0).active);
  // Two reloads in all, one for the deactivation and one for the reactivation that landed; the
  // three failures added none.
  EXPECT_EQ(ports.repo->overviews.calls.size(), overviewsBefore + 2);

  // A question answered no sends nothing.
  ports.answer = false;
  // Five writes have been sent by now: the deactivation and four reactivations. The declined
  // question must leave that number alone.
  const std::size_t writes = ports.repo->writes.calls.size();
  model.deactivateDriver(502);
  EXPECT_EQ(ports.repo->writes.calls.size(), writes);
}

// The driver is added while the list is filtered and comes back inactive, so the filter alone
// would not have shown it.
TEST_F(FleetPageTest, AnAddedDriverComesFirstWhateverTheFilterAndTheOverviewReloads)
{
  open();
  model.chooseFilter(1);
  // The filter made a second load, so the list is answered at call 1; call 0 from opening is left
  // waiting.
  listed({pageKhalid()}, 1);
  const std::size_t overviewsBefore = ports.repo->overviews.calls.size();
  model.addDriver();
  // Used only until the save is answered. After that the model lets the dialog go, so the check
  // below asks the model again and does not touch this pointer.
  vel::FleetDriverDialog* dialog = model.driverDialog();
  ASSERT_TRUE(dialog);
  dialog->setName(QStringLiteral("Sara"));
  dialog->setPhone(QStringLiteral("+966550000504"));
  dialog->setEmail(QStringLiteral("sara@drivers.demo.test"));
  dialog->setPassword(QStringLiteral("pass-word"));
  dialog->save();
  ASSERT_EQ(ports.repo->writes.calls.size(), 1u);
  // Only the start is compared, which leaves the draft's other fields free to change without
  // breaking this test.
  EXPECT_TRUE(write(0).startsWith(QStringLiteral("create {\"name\":\"Sara\"")));
  ports.repo->writes.answer(0, fleetDriverOf({{"id", 504}, {"name", "Sara"}, {"is_active", false}}));
  // The dialog is gone only after queued events have run, so they are drained before the model is
  // asked for it.
  vtest::drainEvents();
  EXPECT_FALSE(model.driverDialog());
  ASSERT_EQ(model.driverCards().rows().size(), 2u);
  EXPECT_EQ(card(0).id, 504) << "first, though the filter asks for active drivers";
  ASSERT_EQ(ports.notices.size(), 1u);
  EXPECT_EQ(ports.notices[0].first, QStringLiteral("Saved"));
  // The new driver changes the figures, so exactly one overview load follows the add.
  EXPECT_EQ(ports.repo->overviews.calls.size(), overviewsBefore + 1);
}

// The same driver is reset twice: first with the field left empty, so the server makes up a
// password that has to be shown, then with a chosen one, which the user already knows.
TEST_F(FleetPageTest, AResetShowsTheMadeUpPasswordOnceOrSaysSaved)
{
  open();
  listed({pageKhalid()});
  model.resetPassword(501);
  ASSERT_TRUE(model.resetDialog());
  model.resetDialog()->confirm();
  vtest::drainEvents();
  ASSERT_EQ(ports.repo->resets.calls.size(), 1u);
  EXPECT_EQ(ports.repo->resets.calls[0].asked, QStringLiteral("501/-")) << "an empty field sends no password";
  EXPECT_TRUE(card(0).busy);
  // The temporary password in the answer is what opens the password dialog; the flag beside it
  // marks the card.
  ports.repo->resets.answer(0, vel::FleetPasswordReset::fromJson(
                                   {{"id", 501}, {"name", "Khalid"}, {"password_must_change", true},
                                    {"temporary_password", "Temp-1501"}}));
  ASSERT_TRUE(model.passwordDialog());
  EXPECT_EQ(model.passwordDialog()->password(), QStringLiteral("Temp-1501"));
  EXPECT_TRUE(card(0).mustChangePassword);
  model.passwordDialog()->copy();
  EXPECT_EQ(ports.board.held, QStringLiteral("Temp-1501"));
  ASSERT_EQ(ports.notices.size(), 1u);
  EXPECT_EQ(ports.notices[0].first, QStringLiteral("Copied"));
  // Closing takes effect through queued events, so the dialog is checked only after they have run.
  model.passwordDialog()->done();
  vtest::drainEvents();
  EXPECT_FALSE(model.passwordDialog()) << "gone once closed";

  model.resetPassword(501);
  model.resetDialog()->setPassword(QStringLiteral("chosen-pass"));
  model.resetDialog()->confirm();
  vtest::drainEvents();
  ASSERT_EQ(ports.repo->resets.calls.size(), 2u);
  EXPECT_EQ(ports.repo->resets.calls[1].asked, QStringLiteral("501/chosen-pass"));
  // Without a temporary password in the answer there is nothing to show, so the page only says
  // "Saved".
  ports.repo->resets.answer(1, vel::FleetPasswordReset::fromJson({{"id", 501}, {"name", "Khalid"}}));
  EXPECT_FALSE(model.passwordDialog());
  // The notice from copying and this one: the first reset's own success gave none, since its
  // dialog told the user.
  ASSERT_EQ(ports.notices.size(), 2u);
  EXPECT_EQ(ports.notices[1], std::make_pair(QStringLiteral("Saved"), vel::NoticeKind::success));
}

// The page's own right decides here: without it there is no drivers cubit, no drivers load is
// sent, and the switch stays a hint.
TEST_F(FleetPageTest, WithoutTheFleetRightThePageIsTheOverviewAlone)
{
  open(false);
  EXPECT_FALSE(model.driversCubit());
  EXPECT_TRUE(ports.repo->drivers.calls.empty());
  ASSERT_EQ(ports.repo->overviews.calls.size(), 1u);
  ports.repo->overviews.answer(0, fleetOverviewOf(fleetOverviewJson(false, true)));
  EXPECT_EQ(model.switchCase(), QStringLiteral("hint")) << "the overview allows it, the page does not";
  EXPECT_FALSE(model.deliveryEnabled());
  // A toggle from the hint case is dropped before it reaches the repository, so the rule does not
  // rest on the view hiding the switch.
  model.toggleDelivery(true);
  EXPECT_TRUE(ports.repo->switches.calls.empty());
}

// The switch is usable only when the overview's can_manage allows it and the store's capability
// does not lock it. Overview calls 0 and 1 change the first, the ports' capability the second.
TEST_F(FleetPageTest, TheSwitchIsLockedShownOrAHintAndGoingOffAsksWithTheCount)
{
  open();
  EXPECT_EQ(model.overviewPhase(), QStringLiteral("loading"));
  ports.repo->overviews.answer(0, fleetOverviewOf(fleetOverviewJson(true, false)));
  EXPECT_EQ(model.switchCase(), QStringLiteral("hint"));
  model.reloadOverview();
  ports.repo->overviews.answer(1, fleetOverviewOf(fleetOverviewJson(true, true)));
  EXPECT_EQ(model.switchCase(), QStringLiteral("switch"));
  // No reload comes between: the case is worked out from the capability as it stands when asked.
  ports.delivery.reported = true;
  ports.delivery.storeCanEdit = false;
  EXPECT_EQ(model.switchCase(), QStringLiteral("locked")) << "whatever the user's rights";
  EXPECT_TRUE(model.lockedLine().startsWith(QStringLiteral("Delivery enabled · ")));
  // A locked switch does not even ask, although this user has the right to change it.
  model.toggleDelivery(false);
  EXPECT_TRUE(ports.asked.empty());
  // Back to the default capability, which locks nothing, so the switch can be used again below.
  ports.delivery = vel::Capability{};

  ports.answer = false;
  model.toggleDelivery(false);
  ASSERT_EQ(ports.asked.size(), 1u);
  EXPECT_EQ(ports.asked[0].title, QStringLiteral("Turn delivery off?"));
  // The count is the in_progress figure of the overview answered last.
  EXPECT_EQ(ports.asked[0].message,
            QStringLiteral("New delivery orders will be refused. Deliveries under way (3) will finish as usual."));
  EXPECT_TRUE(ports.repo->switches.calls.empty()) << "cancelled";

  ports.answer = true;
  // The question is answered yes this time, and the request is left waiting to test a second
  // toggle against it.
  model.toggleDelivery(false);
  ASSERT_EQ(ports.repo->switches.calls.size(), 1u);
  EXPECT_EQ(ports.repo->switches.calls[0].asked, QStringLiteral("off"));
  EXPECT_TRUE(model.toggling());
  model.toggleDelivery(true);
  EXPECT_EQ(ports.repo->switches.calls.size(), 1u) << "one switch at a time";
  // The answer holds default settings, and the page does not read its state from them. It asks for
  // the overview a third time, and the switch moves once call 2 says delivery is off.
  ports.repo->switches.answer(0, vel::FleetSettings{});
  EXPECT_FALSE(model.toggling());
  EXPECT_TRUE(model.deliveryEnabled()) << "the switch moves with the figures, not before";
  ASSERT_EQ(ports.repo->overviews.calls.size(), 3u);
  ports.repo->overviews.answer(2, fleetOverviewOf(fleetOverviewJson(false, true)));
  EXPECT_FALSE(model.deliveryEnabled());

  // On again asks nothing; a refusal is told and leaves the switch.
  model.toggleDelivery(true);
  // The two questions are the declined and the accepted switch-off; switching on added none.
  EXPECT_EQ(ports.asked.size(), 2u);
  ASSERT_EQ(ports.repo->switches.calls.size(), 2u);
  ports.repo->switches.answer(1, vel::DeliveryFailure(QStringLiteral("Forbidden"), QStringLiteral("permission_denied"), 403));
  EXPECT_FALSE(model.toggling());
  EXPECT_FALSE(model.deliveryEnabled());
  ASSERT_EQ(ports.notices.size(), 1u);
  EXPECT_EQ(ports.notices[0].first, QStringLiteral("Forbidden"));
  // A refused switch changed nothing on the server, so no fourth overview is asked for.
  EXPECT_EQ(ports.repo->overviews.calls.size(), 3u);
}

// Follows the range through five overview loads: none given, the one the answer named, a picked
// day that overtakes it, a failed refresh, and a second page's first load.
TEST_F(FleetPageTest, TheRangeTheBackEndNamesIsKeptAndAPickedOneWinsOverALateAnswer)
{
  QAbstractItemModelTester tester(model.perDriver());
  open();
  EXPECT_EQ(ports.repo->overviews.calls[0].asked, QStringLiteral("-/-"));
  Json first = fleetOverviewJson();
  // Three rows for the three ways a title comes about: a named driver, no driver at all, which
  // reads as "#0", and a driver with an id but no name, "#503". The last one is also inactive
  // while claiming to be online.
  first["per_driver"] = Json::array({{{"driver", {{"id", 501}, {"name", "Khalid"}, {"availability", "online"}}},
                                      {"outstanding", -150}},
                                     {{"outstanding", 10}},
                                     {{"driver", {{"id", 503}, {"is_active", "0"}, {"availability", "online"}}}}});
  ports.repo->overviews.answer(0, fleetOverviewOf(first));
  EXPECT_EQ(model.overviewPhase(), QStringLiteral("figures"));
  // The dates are wrapped in a left-to-right isolate and its closing mark, which keep start and
  // end in order inside right-to-left text.
  EXPECT_EQ(model.rangeText(), QStringLiteral("\u20662026-12-24 → 2026-12-30\u2069"));
  // This reference is used only until the next answer; later checks fetch the rows again.
  const auto& rows = model.perDriverRows().rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].availability, QStringLiteral("online"));
  // A negative balance keeps its sign, which the tile's colouring by sign relies on too.
  EXPECT_EQ(rows[0].outstanding, -150.0);
  EXPECT_EQ(rows[1].title, QStringLiteral("#0")) << "a row without a driver";
  EXPECT_EQ(rows[2].title, QStringLiteral("#503"));
  EXPECT_FALSE(rows[2].active);
  EXPECT_EQ(rows[2].availability, QString());
  ASSERT_EQ(model.tiles(2).rows().size(), 3u);
  EXPECT_TRUE(model.tiles(2).rows()[2].colorBySign && model.tiles(2).rows()[2].emphasize) << "outstanding";

  model.reloadOverview();
  EXPECT_EQ(ports.repo->overviews.calls[1].asked, QStringLiteral("2026-12-24/2026-12-30")) << "the named range kept";
  // Picked while the reload is still unanswered, so calls 1 and 2 are in flight together.
  model.pickRange(QDate(2026, 12, 29), QDate(2026, 12, 29));
  EXPECT_EQ(ports.repo->overviews.calls[2].asked, QStringLiteral("2026-12-29/2026-12-29"));
  Json day = fleetOverviewJson();
  day["profit"] = {{"date_from", "2026-12-29"}, {"date_to", "2026-12-29"}};
  // The newer call is answered first. The older one then names 24 to 30 December, which must not
  // bring that range back.
  ports.repo->overviews.answer(2, fleetOverviewOf(day));
  ports.repo->overviews.answer(1, fleetOverviewOf(fleetOverviewJson()));
  EXPECT_EQ(model.rangeText(), QStringLiteral("\u20662026-12-29\u2069")) << "one day names that day";
  // The picked day has no drivers, so the three rows from the first answer have to be gone.
  EXPECT_TRUE(model.perDriverRows().rows().empty());

  // A failed refresh keeps the figures; a page that never had any says why.
  model.reloadOverview();
  ports.repo->overviews.answer(3, vel::DeliveryFailure(QStringLiteral("Server error"), std::nullopt, 500));
  EXPECT_EQ(model.overviewPhase(), QStringLiteral("figures"));
  // A second page on the same till has no figures to fall back on. Its first load goes to the same
  // gate as call 4, and there the failure does show.
  vel::FleetPageModel fresh;
  fresh.setTill(&till);
  ports.repo->overviews.answer(4, vel::DeliveryFailure(QStringLiteral("Server error"), std::nullopt, 500));
  EXPECT_EQ(fresh.overviewPhase(), QStringLiteral("failure"));
  EXPECT_EQ(fresh.overviewMessage(), QStringLiteral("Server error"));
}

}  // namespace
