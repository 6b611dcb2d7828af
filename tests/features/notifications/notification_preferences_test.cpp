// The notification preferences page's state against the fake back end: the
// events in the back end's order with their titles, the push section read
// from "fcm" and else "push", every switch sending the whole map as it
// stood, and a refused save that springs back to what the back end took.
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "client_start.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/notifications/data/notifications_repo.h"
#include "features/notifications/presentation/notification_preferences_model.h"
#include "memory_prefs.h"
#include "notification_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using PrefsTestJson = nlohmann::ordered_json;

TEST(NotificationPreferenceWords, KeysTitlesAndChannels)
{
  // The language is shared through the I18n singleton, so it is set here and not left to whichever
  // test ran before.
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  // Dots, underscores and hyphens all split words, and empty pieces from doubled or trailing
  // separators vanish. Just the first letter of a word is raised; the rest stays, so closedLate
  // becomes ClosedLate.
  for (const auto& [key, title] : {std::pair{"order.customer_arrived", "Order Customer Arrived"},
                                   std::pair{"order__customer.", "Order Customer"},
                                   std::pair{"-stock-low_", "Stock Low"},
                                   std::pair{"shift.closedLate", "Shift ClosedLate"},
                                   std::pair{"In-App", "In the app"}})  // a key with a text reads as its text
    EXPECT_EQ(humanizeNotificationKey(QString::fromLatin1(key)), QString::fromLatin1(title)) << key;

  const struct {
    PrefsTestJson event;
    bool inApp, push;
  } cases[] = {
      {{{"in_app", false}, {"fcm", true}}, false, true},
      {{{"push", false}}, true, false},                      // "push" stands in for a missing "fcm"
      {{{"fcm", true}, {"push", false}}, true, true},        // "fcm" first
      {{{"fcm", "off"}, {"push", false}}, true, false},      // a text is no flag: read as absent
      {{{"fcm", "off"}}, true, true},
      {PrefsTestJson::object(), true, true},                  // a missing flag is on
      {"yes", true, true},                                    // an event that is no object
      {nullptr, true, true},
  };
  for (const auto& c : cases) {
    // The second argument picks the channel: false reads "in_app", true reads "fcm" and then
    // "push". Both are asked of every event, so a flag of one channel that leaked into the other
    // would show.
    EXPECT_EQ(notificationChannelOn(c.event, false), c.inApp) << c.event.dump();
    EXPECT_EQ(notificationChannelOn(c.event, true), c.push) << c.event.dump();
  }
}

// Gives the model its way to the repository. It holds a reference, so the repo must outlive it.
class PrefsTestTill final : public NotificationPreferencesPorts {
 public:
  explicit PrefsTestTill(NotificationsRepo& repo) : repo_(repo) {}
  NotificationsRepo& repo() override { return repo_; }

 private:
  NotificationsRepo& repo_;
};

// Starts a fake back end with three stored events and a signed-in client, leaving the model
// unopened so that a test can change the seed before open() loads it.
class NotificationPreferences : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::installAuthRoutes(backend);
    vtest::installNotificationRoutes(backend);
    // The three events differ in shape on purpose: one has "push" and no "fcm", one has "fcm", and
    // one is a plain text, which reads as on for both channels. Their order here is the order the
    // rows are expected in.
    backend.seed()["notification_preferences"] = {{"stock.low_stock", {{"in_app", true}, {"push", false}}},
                                                  {"order.new", {{"in_app", false}, {"fcm", true}}},
                                                  {"shift.closed", "yes"}};
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Waits for the write, so that the token is stored before a request is made.
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-101")).waitForFinished();
  }
  // The environment belongs to the whole process, so an address left in it would reach the tests
  // that run afterwards.
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  // Handing over the till starts the load, and the wait lasts until loading() falls. Rows must not
  // be read before that. Call it inside ASSERT_NO_FATAL_FAILURE, since an ASSERT in a helper
  // returns from the helper alone.
  void open()
  {
    model.setTill(&till);
    ASSERT_TRUE(vtest::waitUntil([&] { return !model.loading(); }));
  }
  // Reads a list through its role names, as a view would, so the role numbers may change without
  // touching the tests. Each row becomes its title and its switch.
  std::vector<std::pair<QString, bool>> rows(QAbstractListModel* list)
  {
    std::vector<std::pair<QString, bool>> out;
    const QHash<int, QByteArray> roles = list->roleNames();
    const int title = roles.key("title");
    const int on = roles.key("on");
    for (int i = 0; i < list->rowCount(); ++i)
      out.emplace_back(list->index(i).data(title).toString(), list->index(i).data(on).toBool());
    return out;
  }
  QList<vtest::FakeRequest> saves() { return backend.requestsTo(kPath, "POST"); }

  const QString kPath = QStringLiteral("/api/store/notifications/preferences");
  // Declaration order matters: http holds prefs, repo holds both, till holds repo, and the model
  // uses till. Members are destroyed in reverse, so the model goes before what it refers to.
  vtest::MemoryPrefs prefs;
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  NotificationsRepo repo{http, prefs};
  PrefsTestTill till{repo};
  NotificationPreferencesModel model;
};

TEST_F(NotificationPreferences, TwoSectionsInTheBackEndsOrderAndEachSwitchSendsTheWholeMap)
{
  // The model counts as loading even before it has a till, so a page opened early does not pass
  // for an empty one.
  EXPECT_TRUE(model.loading());
  ASSERT_NO_FATAL_FAILURE(open());
  using Rows = std::vector<std::pair<QString, bool>>;
  EXPECT_EQ(rows(model.inApp()), (Rows{{"Stock Low Stock", true}, {"Order New", false}, {"Shift Closed", true}}))
      << "the meta keys beside \"preferences\" are no events";
  EXPECT_EQ(rows(model.push()), (Rows{{"Stock Low Stock", false}, {"Order New", true}, {"Shift Closed", true}}));

  // Push on for an event that has only "push": "fcm" is written, "push" kept.
  model.setOn(true, QStringLiteral("stock.low_stock"), true);
  // "shift.closed" is the text "yes". Switching one channel replaces it with an object holding
  // just that flag; its push channel stays on, because a missing flag reads as on.
  model.setOn(false, QStringLiteral("shift.closed"), false);
  EXPECT_EQ(rows(model.push())[0].second, true) << "at once, before the answer";
  // Both switches were made without waiting in between, so the first request must hold its own
  // copy of the map and not read it later.
  ASSERT_TRUE(vtest::waitUntil([&] { return saves().size() == 2; }));
  const PrefsTestJson first = saves()[0].json();
  const PrefsTestJson second = saves()[1].json();
  EXPECT_EQ(first["stock.low_stock"], (PrefsTestJson{{"in_app", true}, {"push", false}, {"fcm", true}}));
  EXPECT_EQ(first["shift.closed"], "yes") << "the first request as the map stood then";
  EXPECT_EQ(second["shift.closed"], (PrefsTestJson{{"in_app", false}}));
  // The second request carries the first change as well. If it did not, storing it would undo the
  // first switch.
  EXPECT_EQ(second["stock.low_stock"]["fcm"], true);
  // Just the three events are sent back, without the other keys of the loaded answer.
  EXPECT_EQ(second.size(), 3u);
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["notification_preferences"] == second; }));
}

TEST_F(NotificationPreferences, ARefusedSaveSpringsBackToWhatTheBackEndTookLast)
{
  ASSERT_NO_FATAL_FAILURE(open());
  model.setOn(false, QStringLiteral("order.new"), true);
  // Waits for the back end to store this change, which makes in_app = true the value to fall back
  // to. The value first loaded was false, so the two can be told apart below.
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["notification_preferences"]["order.new"]["in_app"] == true; }));

  // Saves are refused from here on, while the one above stays accepted.
  backend.seed()["notification_preferences_refused"] = true;
  model.setOn(true, QStringLiteral("stock.low_stock"), true);
  model.setOn(false, QStringLiteral("order.new"), false);
  // Both refused changes show at first: push on for row 0, in-app off for row 1. Without these two
  // checks, a model that ignored the switches would pass the rest.
  EXPECT_TRUE(rows(model.push())[0].second);
  EXPECT_FALSE(rows(model.inApp())[1].second);
  // Three requests are expected: one accepted and two refused. Waiting for the count as well as
  // the row makes sure that the second refused change was sent too.
  ASSERT_TRUE(vtest::waitUntil([&] { return saves().size() == 3 && !rows(model.push())[0].second; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return rows(model.inApp())[1].second; }))
      << "back to the value the back end took, not to the one first loaded";
  // The refused switch had added "fcm" to an event that had just "push". Springing back has to
  // remove the key, not set it to false.
  EXPECT_FALSE(model.preferences()["stock.low_stock"].contains("fcm")) << "no flag the back end never took";
}

TEST_F(NotificationPreferences, ALoadThatFailsOrIsNoMapShowsNoRows)
{
  // A list where the map should be counts as loaded but yields no rows, and loading() must still
  // end.
  backend.seed()["notification_preferences"] = PrefsTestJson::array({"order.new"});
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(model.inApp()->rowCount(), 0);

  NotificationPreferencesModel again;
  // A second model is used because the first has already loaded. This time the request itself
  // fails with a 500.
  backend.reply("GET", kPath, 500, PrefsTestJson{{"message", "down"}});
  again.setTill(&till);
  ASSERT_TRUE(vtest::waitUntil([&] { return !again.loading(); }));
  EXPECT_EQ(again.push()->rowCount(), 0);
  again.setOn(true, QStringLiteral("order.new"), false);
  // Lets queued work run first, so a save that was merely delayed would be caught by the next
  // check.
  vtest::drainEvents();
  EXPECT_TRUE(saves().isEmpty()) << "nothing to switch";
}

}  // namespace
}  // namespace vel
