// The forced and the cashier's own sign-out: the reason table, the fixed order
// of the account reset, one run at a time, and the banner's kept-order count.
#include <QCoroTask>
#include <gtest/gtest.h>

#include <stdexcept>
#include <nlohmann/json.hpp>

#include "core/async/async.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/routes/navigation.h"
#include "core/session/session_end.h"
#include "core/network/store_sync_only.h"
#include "core/time/clock.h"
#include "test_support.h"

namespace vel {

namespace {

class RecordingNavigation : public Navigation {
 public:
  bool isMounted() const override { return mounted; }
  QString currentPath() const override { return QStringLiteral("/layoutScreen"); }
  // Records the target instead of navigating, so tests can check both where a sign-out leads and
  // that it navigates only once.
  void go(const QString& location) override { gone << location; }
  // Set to false to act as an app with no page to navigate on.
  bool mounted = true;
  QStringList gone;
};

// The offline queue's count as the banner asks it; a failing queue throws.
class ScriptedKeptOrders final : public KeptOrderCounter {
 public:
  int count = 0;
  bool fail = false;
  // Because this is a coroutine, the exception does not leave the call itself; it surfaces when
  // the task is awaited, as a failing queue read would.
  QCoro::Task<int> keptOrderCount() override
  {
    if (fail) throw std::runtime_error("queue unreadable");
    co_return count;
  }
};

class SessionEndTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    prefs.initInMemory();
    // The till's paused-store flag, left in the first stage as the root's
    // reset steps leave it.
    end.accountReset().addStep(AccountReset::Stage::newOrderAlerts, [this]() -> QCoro::Task<void> {
      paused.clear();
      co_return;
    });
  }

  // Registers a step that logs its name when it runs. The name is logged before the throw, so a
  // failing step still appears in the log. The arguments are captured by copy because the step
  // runs long after this call has returned.
  void step(AccountReset::Stage stage, const QString& name, bool fail = false)
  {
    end.accountReset().addStep(stage, [this, name, fail]() -> QCoro::Task<void> {
      log << name;
      if (fail) throw std::runtime_error("step failed");
      co_return;
    });
  }

  RecordingNavigation nav;
  StoreSyncOnly paused;
  QStringList log;
  // The session end under test, as the root makes it.
  SessionEnd end{prefs};
};

// One row of the reason table: the code and the optional finer reason go in, the message key and
// the device state come out. An empty device means the sign-out says nothing about this device.
struct ReasonCase {
  std::optional<QString> code;
  std::optional<QString> reason;
  const char* key;
  std::optional<DeviceStateKind> device;
};

TEST_F(SessionEndTest, ReasonFollowsTheCodeTable)
{
  // Codes are trimmed and compared without case, as " DEVICE_DENIED " shows. The reason is
  // consulted for token_revoked, where it can point to the store, the device or the employee;
  // without one the credentials message is used. session_revoked gives that same message but also
  // sets a device state. Unknown and missing codes fall back to the generic message.
  const std::vector<ReasonCase> cases = {
      {" DEVICE_DENIED ", std::nullopt, "session.ended.deviceRevoked", DeviceStateKind::revoked},
      {"device_revoked", std::nullopt, "session.ended.deviceRevoked", DeviceStateKind::revoked},
      {"device_not_allowed", std::nullopt, "session.ended.deviceRevoked", DeviceStateKind::revoked},
      {"device_not_authorized", std::nullopt, "session.ended.deviceRevoked", DeviceStateKind::revoked},
      {"device_pending", std::nullopt, "session.ended.devicePending", DeviceStateKind::pending},
      {"session_expired", std::nullopt, "session.ended.expired", std::nullopt},
      {"unauthenticated", std::nullopt, "session.ended.expired", std::nullopt},
      {"session_revoked", std::nullopt, "session.ended.credentialsChanged", DeviceStateKind::session},
      {"user_removed", std::nullopt, "session.ended.employeeRemoved", std::nullopt},
      {"password_must_change", std::nullopt, "session.ended.passwordChanged", std::nullopt},
      {"pos_access_revoked", std::nullopt, "session.ended.posAccess", std::nullopt},
      {"store_suspended", std::nullopt, "session.ended.storeClosed", std::nullopt},
      {"token_revoked", "STORE_INACTIVE", "session.ended.storeClosed", std::nullopt},
      {"token_revoked", "device_revoked", "session.ended.deviceRevoked", DeviceStateKind::revoked},
      {"token_revoked", "employee_terminated", "session.ended.employeeRemoved", std::nullopt},
      {"token_revoked", std::nullopt, "session.ended.credentialsChanged", std::nullopt},
      {"something_new", std::nullopt, "session.ended.generic", std::nullopt},
      {std::nullopt, std::nullopt, "session.ended.generic", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code.value_or("<none>").toStdString());
    const auto r = SessionEndReason::from(c.code, c.reason, QStringLiteral(" Server said so "));
    EXPECT_EQ(r.messageKey, QString::fromLatin1(c.key));
    EXPECT_EQ(r.deviceState, c.device);
    // The server's text is passed on untouched, including the spaces around it.
    EXPECT_EQ(r.serverMessage, QStringLiteral(" Server said so "));
  }
  vtest::setLanguage(prefs, "en");
  // Without a server message, the text comes from the message key in the language set just above.
  EXPECT_EQ(SessionEndReason::from(std::nullopt, std::nullopt, std::nullopt).text(),
            QStringLiteral("Your session ended — please sign in again."));
}

TEST_F(SessionEndTest, ForcedSignOutRunsEveryStepInOrderAndKeepsTheKeptKeys)
{
  // "gates" is registered first but must run last, as the log below shows: the stage decides the
  // order, not the order of registration.
  for (auto [stage, name] : {std::pair{AccountReset::Stage::firstRunGates, "gates"},
                             std::pair{AccountReset::Stage::newOrderAlerts, "alerts"},
                             std::pair{AccountReset::Stage::accountState, "layout"},
                             std::pair{AccountReset::Stage::storeTheme, "theme"},
                             std::pair{AccountReset::Stage::offlinePin, "offlinePin"},
                             std::pair{AccountReset::Stage::parkedCarts, "parkedCarts"},
                             std::pair{AccountReset::Stage::availabilityQueue, "availability"},
                             std::pair{AccountReset::Stage::trainingMode, "training"}})
    step(stage, name);
  // The first four entries belong to the account and must go. The three after them, the order
  // queue, the error queue and the device identity, must outlive a sign-out, or unsent orders
  // would be lost with it.
  prefs.putString("token", "t");
  prefs.putString("userdata", "{}");
  prefs.putString("branchId", "2");
  prefs.putBool("pos_training_mode_v1", true);
  prefs.putString("offline_orders_queue_v1", "[1,2,3]");
  prefs.putString("vlm_error_queue_v1", "[]");
  prefs.putString("device_identity_v1", "0123456789abcdef0123456789abcdef");
  paused.markFrom(nlohmann::ordered_json{{"code", "store_sync_only"}});

  const auto outcome = QCoro::waitFor(end.forceSignOut(&nav, "device_pending", std::nullopt, "wait"));
  EXPECT_EQ(outcome, SessionEnd::Outcome::done);
  EXPECT_EQ(log, (QStringList{"alerts", "layout", "theme", "offlinePin", "parkedCarts", "availability", "training",
                              "gates"}));
  // Cleared by the step that SetUp registered, which leaves no entry in the log.
  EXPECT_FALSE(paused.until());
  EXPECT_EQ(nav.gone, QStringList{"/LoginScreen"});
  for (const char* gone : {"token", "userdata", "branchId", "pos_training_mode_v1"})
    EXPECT_FALSE(prefs.get(gone)) << gone;
  EXPECT_EQ(prefs.getDataString("offline_orders_queue_v1"), QStringLiteral("[1,2,3]"));
  EXPECT_EQ(prefs.getDataString("vlm_error_queue_v1"), QStringLiteral("[]"));
  EXPECT_EQ(prefs.getDataString("device_identity_v1"), QStringLiteral("0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(end.isRunning());

  const auto reason = end.takeReason();
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->deviceState, DeviceStateKind::pending);
  EXPECT_EQ(reason->serverMessage, QStringLiteral("wait"));
  // Taking the reason also removes it, so the sign-in page shows it once and a second call gets
  // nothing.
  EXPECT_FALSE(end.takeReason());
}

// The cashier's own sign-out goes through the same stages and ends at the same page, but leaves no
// reason behind, so no banner has anything to explain.
TEST_F(SessionEndTest, VoluntarySignOutRunsTheSameResetWithoutAReason)
{
  step(AccountReset::Stage::trainingMode, "training");
  step(AccountReset::Stage::firstRunGates, "gates");
  prefs.putString("token", "t");
  EXPECT_EQ(QCoro::waitFor(end.signOut(&nav)), SessionEnd::Outcome::done);
  EXPECT_EQ(log, (QStringList{"training", "gates"}));
  EXPECT_FALSE(prefs.get("token"));
  EXPECT_EQ(nav.gone, QStringList{"/LoginScreen"});
  EXPECT_FALSE(end.takeReason());
}

TEST_F(SessionEndTest, TwoRefusalsAtOnceSignOutOnce)
{
  // Holds the first sign-out in the middle of its reset, so that the second one arrives while it
  // is still running.
  AsyncNotifier gate;
  bool released = false;
  end.accountReset().addStep(AccountReset::Stage::storeTheme, [&]() -> QCoro::Task<void> {
    log << "theme";
    // The flag is set before the signal is sent, so a step that starts after the release does not
    // wait for a signal that has already gone.
    if (!released) co_await qCoro(&gate, &AsyncNotifier::fired);
  });
  auto first = vtest::start([this] { return end.forceSignOut(&nav, "session_expired"); });
  auto second = vtest::start([this] { return end.forceSignOut(&nav, "device_revoked"); });
  // The second call is turned away at once and does not wait for the first, so its result can be
  // read without finishing it.
  EXPECT_EQ(second->value, SessionEnd::Outcome::alreadyRunning);
  EXPECT_TRUE(end.isRunning());
  released = true;
  emit gate.fired();
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_EQ(first->value, SessionEnd::Outcome::done);
  EXPECT_EQ(log, QStringList{"theme"});
  EXPECT_EQ(nav.gone, QStringList{"/LoginScreen"});
  // The reason of the first refusal stands: the turned-away call must not replace "expired" with
  // its own device reason.
  EXPECT_EQ(end.pendingReason()->messageKey, QStringLiteral("session.ended.expired"));
}

TEST_F(SessionEndTest, IsolatedStepsMayFailButTheAlertStepMayNot)
{
  // This stage is isolated: its exception is swallowed, the parked carts step still runs, the
  // token is removed and the outcome is done.
  step(AccountReset::Stage::offlinePin, "offlinePin", true);
  step(AccountReset::Stage::parkedCarts, "parkedCarts");
  prefs.putString("token", "t");
  EXPECT_EQ(QCoro::waitFor(end.forceSignOut(&nav)), SessionEnd::Outcome::done);
  EXPECT_EQ(log, (QStringList{"offlinePin", "parkedCarts"}));
  EXPECT_FALSE(prefs.get("token"));

  // Starts over with an empty reset, which drops the failing step and the one from SetUp, so the
  // alert step is the only one left.
  end.accountReset() = AccountReset{};
  log.clear();
  nav.gone.clear();
  step(AccountReset::Stage::newOrderAlerts, "alerts", true);
  prefs.putString("token", "t");
  // A failure in the alert stage stops the sign-out before the token is removed and before any
  // navigation. The running mark is cleared all the same, so that a later attempt is not turned
  // away as already running.
  EXPECT_EQ(QCoro::waitFor(end.forceSignOut(&nav)), SessionEnd::Outcome::failed);
  EXPECT_FALSE(end.isRunning());
  EXPECT_TRUE(nav.gone.isEmpty());
  EXPECT_TRUE(prefs.get("token"));
}

// Without a page the sign-out still completes and reports done, but the account state step is
// skipped and no location is opened.
TEST_F(SessionEndTest, WithoutAMountedPageTheMainStateIsLeftAndNothingNavigates)
{
  nav.mounted = false;
  step(AccountReset::Stage::accountState, "layout");
  EXPECT_EQ(QCoro::waitFor(end.forceSignOut(&nav)), SessionEnd::Outcome::done);
  EXPECT_TRUE(log.isEmpty());
  EXPECT_TRUE(nav.gone.isEmpty());
}

TEST_F(SessionEndTest, BannerCountsKeptOrdersWhileShown)
{
  ScriptedKeptOrders kept;
  int& count = kept.count;
  bool& fail = kept.fail;
  count = 3;
  SessionEndBanner banner(SessionEndReason::from("session_expired", std::nullopt, std::nullopt), &kept);
  int changes = 0;
  QObject::connect(&banner, &SessionEndBanner::stateChanged, [&] { ++changes; });
  EXPECT_TRUE(banner.visible());
  // The count is not read on construction; it stays 0 until the first refresh.
  EXPECT_EQ(banner.keptCount(), 0);
  QCoro::waitFor(banner.refreshCount());
  EXPECT_EQ(banner.keptCount(), 3);
  QCoro::waitFor(banner.refreshCount());
  // The second refresh found the same 3, so only the first one signalled.
  EXPECT_EQ(changes, 1);
  fail = true;
  QCoro::waitFor(banner.refreshCount());
  // A queue that cannot be read leaves the last known count in place; falling back to 0 would tell
  // the cashier that no orders are kept.
  EXPECT_EQ(banner.keptCount(), 3);
  fail = false;
  banner.dismiss();
  // The queue works again and now holds 5, so the banner staying at 3 shows that a dismissed
  // banner no longer updates its count.
  count = 5;
  QCoro::waitFor(banner.refreshCount());
  EXPECT_EQ(banner.keptCount(), 3);
  EXPECT_FALSE(banner.visible());

  // Kept orders alone do not bring the banner up: without a reason it stays hidden even though the
  // queue holds 5.
  SessionEndBanner none(std::nullopt, &kept);
  EXPECT_FALSE(none.visible());
}

}  // namespace

}  // namespace vel
