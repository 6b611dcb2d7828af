// The manager gate against the fake back end: the dialog's words, what the
// dialog shows for each way a PIN check fails (and that none of them falls
// back to another check), the caller's own step inside the dialog, and
// unlocks that last 120 s of running time per permission, whatever the wall
// clock says.
#include <gtest/gtest.h>

#include <deque>

#include "auth_routes.h"
#include "client_start.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "features/settings/domain/settings_manager_gate.h"
#include "memory_prefs.h"
#include "pharmacy_routes.h"
#include "test_support.h"

namespace vel {
namespace {

using GateJson = nlohmann::ordered_json;

// A manager at the dialog: each PIN given is one try with the approver
// given, and the dialog is left after the last one (approved or not).
class GatePrompt final : public ManagerApprovalPrompt {
 public:
  QCoro::Task<bool> ask(ManagerApprovalRequest request, Verifier verify) override
  {
    requests.push_back(request);
    bool approved = false;
    while (!approved && !pins.empty()) {
      ManagerApprovalResult r;
      r.approverId = approver;
      r.pin = pins.front();
      pins.pop_front();
      const std::optional<QString> refused = co_await verify(r);
      shown.push_back(refused.value_or(QString()));
      approved = !refused;
    }
    co_return approved;
  }
  QString approver = QStringLiteral("101");
  std::deque<QString> pins;
  std::vector<ManagerApprovalRequest> requests;
  QStringList shown;
};

class SettingsGateTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    vtest::installAuthRoutes(backend);
    vtest::installPharmacyRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    ask.titleAr = QStringLiteral("إيقاف");
    ask.titleEn = QStringLiteral("Pause online orders for 30 min");
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  bool require(ManagerGateAsk a) { return vtest::resultOf([&] { return gate.require(a); }); }
  bool require() { return require(ask); }
  int checks() const { return int(backend.requestsTo(QStringLiteral("/api/store/kitchen/manager-check"), "POST").size()); }

  FakeClock clock;
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  GatePrompt prompt;
  SettingsManagerGate gate{prompt, http};
  ManagerGateAsk ask;
};

TEST_F(SettingsGateTest, TheDialogNamesTheActionUnderTheGatesTitle)
{
  ask.detailEn = QStringLiteral("Customers cannot order meanwhile.");
  EXPECT_FALSE(require());
  ASSERT_EQ(prompt.requests.size(), 1u);
  EXPECT_EQ(prompt.requests[0].title, QStringLiteral("Manager approval"));
  EXPECT_EQ(prompt.requests[0].message, QStringLiteral("Pause online orders for 30 min\nCustomers cannot order meanwhile."));
  EXPECT_EQ(prompt.requests[0].permission, QStringLiteral("order_void"));
  // No detail for the screen's language: the gate's own reason.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_FALSE(require());
  EXPECT_EQ(prompt.requests[1].title, QStringLiteral("بإذن المدير"));
  EXPECT_EQ(prompt.requests[1].message,
            QStringLiteral("إيقاف\nالإعداد ده ممكن يوقف طلبات أو يفتح الدرج، فمحتاج رمز المدير."));
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

// Every failure of the check is a text in the dialog: the PIN is not
// accepted, and nothing else is asked of the back end.
TEST_F(SettingsGateTest, EachFailedCheckShowsItsTextAndFallsBackToNothing)
{
  const QString path = QStringLiteral("/api/store/kitchen/manager-check");
  const QString missing = QStringLiteral("That PIN doesn't have this permission. Pick a manager who does.");
  const QString tryAgain = QStringLiteral("Could not check the PIN, try again");
  const struct {
    const char* what;
    int status;
    GateJson body;
    QString shown;
  } cases[] = {
      {"422 with any code", 422, {{"code", "something_else"}, {"message", "Wrong PIN for this branch"}},
       QStringLiteral("Wrong PIN for this branch")},
      {"429", 429, {{"code", "supervisor_pin_locked"}, {"message", "Too many tries, wait a minute"}},
       QStringLiteral("Too many tries, wait a minute")},
      {"403 naming the permission", 403,
       {{"code", "approver_not_authorized"}, {"required_permission", "order_void"}, {"message", "No."}}, missing},
      {"403 naming it in a list", 403,
       {{"code", "approver_not_authorized"}, {"required_permissions", {"order_void"}}, {"message", "No."}}, missing},
      {"403 with an empty list: the server's words", 403,
       {{"code", "approver_not_authorized"}, {"required_permissions", GateJson::array()}, {"message", "Not this one"}},
       QStringLiteral("Not this one")},
      {"403 with a number for the list", 403,
       {{"code", "approver_not_authorized"}, {"required_permissions", 7}, {"message", "Not this one"}},
       QStringLiteral("Not this one")},
      {"403 without a refusal code", 403, {{"message", "Forbidden here"}}, QStringLiteral("Forbidden here")},
      {"404: a back end without the check", 404, {{"message", "No such route"}}, tryAgain},
      {"a technical message", 422, {{"message", "SQLSTATE[HY000]: General error"}}, tryAgain},
      {"500", 500, {{"message", "Down for a moment"}}, tryAgain},
  };
  for (const auto& c : cases) {
    const int before = checks();
    backend.enqueue("POST", path, vtest::FakeResponse::json(c.status, c.body));
    prompt.pins = {QStringLiteral("2468")};
    EXPECT_FALSE(require()) << c.what;
    EXPECT_EQ(prompt.shown.last(), c.shown) << c.what;
    EXPECT_EQ(checks(), before + 1) << c.what;
  }
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/discount-approvals")).isEmpty());
  EXPECT_FALSE(gate.lastApproverId());
  EXPECT_FALSE(gate.isUnlockedFor(QStringLiteral("order_void")));

  // No answer at all.
  backend.stop();
  prompt.pins = {QStringLiteral("2468")};
  EXPECT_FALSE(require());
  EXPECT_EQ(prompt.shown.last(), QStringLiteral("No connection. The manager PIN needs the internet to check."));
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  prompt.pins = {QStringLiteral("2468")};
  EXPECT_FALSE(require());
  EXPECT_EQ(prompt.shown.last(), QStringLiteral("مفيش اتصال. رمز المدير محتاج نت عشان يتأكد."));
  I18n::instance().setCurrentLanguage(QStringLiteral("en"));
}

// The fake's own check: the PIN, then the approver's permissions; a wrong
// PIN keeps the dialog open for the next try, and Arabic-Indic digits go as
// ASCII.
TEST_F(SettingsGateTest, TheBackEndChecksThePinAndThePermissionOfTheApprover)
{
  prompt.approver = QStringLiteral("103");  // order_void and order_refund only
  ManagerGateAsk settings = ask;
  settings.permission = QStringLiteral("store_settings_manage");
  prompt.pins = {QStringLiteral("1357")};
  EXPECT_FALSE(require(settings));
  EXPECT_EQ(prompt.shown.last(), QStringLiteral("That PIN doesn't have this permission. Pick a manager who does."));

  prompt.pins = {QStringLiteral("1111"), QStringLiteral("١٣٥٧")};
  EXPECT_TRUE(require());
  EXPECT_EQ(prompt.shown.size(), 3);
  EXPECT_FALSE(prompt.shown[1].isEmpty()) << "the wrong PIN's refusal";
  const auto sent = backend.requestsTo(QStringLiteral("/api/store/kitchen/manager-check"), "POST");
  EXPECT_EQ(sent.last().json()["supervisor_pin"], "1357");
  EXPECT_EQ(sent.last().json()["approver_id"], "103");
  EXPECT_EQ(gate.lastApproverId(), QStringLiteral("103"));
}

TEST_F(SettingsGateTest, TheCallersStepRunsInsideTheDialogAndItsRefusalKeepsThePermissionLocked)
{
  std::vector<QString> stepFor;
  std::optional<QString> stepSays = QStringLiteral("The kitchen screen refused the change");
  ask.then = [&](ManagerApprovalResult r) -> QCoro::Task<std::optional<QString>> {
    stepFor.push_back(r.approverId);
    co_return stepSays;
  };
  prompt.pins = {QStringLiteral("2468")};
  EXPECT_FALSE(require());
  EXPECT_EQ(prompt.shown.last(), QStringLiteral("The kitchen screen refused the change"));
  EXPECT_EQ(stepFor, std::vector<QString>{QStringLiteral("101")});
  EXPECT_EQ(gate.lastApproverId(), QStringLiteral("101")) << "the PIN held";
  EXPECT_FALSE(gate.isUnlockedFor(QStringLiteral("order_void")));

  stepSays.reset();
  prompt.pins = {QStringLiteral("2468")};
  EXPECT_TRUE(require());
  EXPECT_TRUE(gate.isUnlockedFor(QStringLiteral("order_void")));
  // Unlocked: neither the dialog nor the step again.
  const std::size_t asked = prompt.requests.size();
  EXPECT_TRUE(require());
  EXPECT_EQ(prompt.requests.size(), asked);
  EXPECT_EQ(stepFor.size(), 2u);
}

// An unlock lasts 120 s of running time: a wall clock set back (or on)
// neither stretches nor shortens it. One permission's unlock opens no
// other; a relock closes them all.
TEST_F(SettingsGateTest, UnlocksRunOnElapsedTimePerPermission)
{
  prompt.pins = {QStringLiteral("2468")};
  ASSERT_TRUE(require());
  const std::size_t asked = prompt.requests.size();
  clock.setNow(Clock::now().addSecs(-3600));
  clock.advance(119'000);
  EXPECT_TRUE(require());
  EXPECT_EQ(prompt.requests.size(), asked);
  clock.setNow(Clock::now().addDays(1));
  EXPECT_TRUE(gate.isUnlockedFor(QStringLiteral("order_void")));
  clock.advance(1'000);
  EXPECT_FALSE(gate.isUnlockedFor(QStringLiteral("order_void")));
  EXPECT_FALSE(require());
  EXPECT_EQ(prompt.requests.size(), asked + 1);

  ManagerGateAsk kitchen = ask;
  kitchen.permission = QStringLiteral("store_settings_manage");
  prompt.pins = {QStringLiteral("2468")};
  ASSERT_TRUE(require(kitchen));
  EXPECT_FALSE(gate.isUnlockedFor(QStringLiteral("order_void")));
  EXPECT_TRUE(gate.isUnlockedFor(QStringLiteral("store_settings_manage")));
  ManagerGateAsk fresh = kitchen;
  fresh.fresh = true;
  EXPECT_FALSE(require(fresh)) << "asked again, and dismissed";
  EXPECT_TRUE(gate.isUnlockedFor(QStringLiteral("store_settings_manage")));
  gate.relock();
  EXPECT_FALSE(gate.isUnlockedFor(QStringLiteral("store_settings_manage")));
}

}  // namespace
}  // namespace vel
