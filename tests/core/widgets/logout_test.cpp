// The sign-out confirmation: who may sign the device out, the warnings and
// the flow with its guard, confirmation and lock offer.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickWindow>
#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/logout/confirm_and_logout.h"
#include "features/home/presentation/layout_cubit.h"
#include "features/offline_sync/presentation/unsynced_sign_out_guard.h"
#include "core/async/async_notifier.h"
#include <QCoroSignal>
#include "answering_dialogs.h"
#include "memory_prefs.h"
#include "test_platform.h"
#include "test_support.h"

namespace vel {
using json = nlohmann::ordered_json;

namespace {

// The till's sign-out services with an unsynced-data guard of a given
// answer: everything else is the root's.
class GuardAnswering final : public LogoutPorts {
 public:
  // Keeps a plain reference to the till's services, so they must outlive this object. The
  // fixture's TearDown() therefore drops guarded before root.
  GuardAnswering(LogoutPorts& till, std::function<QCoro::Task<bool>()> answer)
      : till_(till), answer_(std::move(answer)) {}
  // Each question calls answer_ anew and waits for its task, so a test can hold the flow at this
  // point for as long as it likes. The item passed in plays no part in the answer.
  QCoro::Task<bool> mayLeaveUnsyncedData(QQuickItem*) override { co_return co_await answer_(); }
  bool shiftOpen() override { return till_.shiftOpen(); }
  int liveCartItemCount() override { return till_.liveCartItemCount(); }
  void signOut() override { till_.signOut(); }
  void lockNow(QObject* context) override { till_.lockNow(context); }
  CacheHelper* prefs() override { return till_.prefs(); }

 private:
  LogoutPorts& till_;
  std::function<QCoro::Task<bool>()> answer_;
};

// Runs the sign-out flow over a real CompositionRoot. Tests write the signed-in user and the cart
// through the root, set answer, call run(), then read asked, locks and the layout cubit's session
// to see which way the flow went.
class LogoutTest : public ::testing::Test {
 protected:
  // The language is set to English first because the tests compare the dialog texts word for word.
  void SetUp() override {
    I18n::instance().setCurrentLanguage("en");
    window = std::make_unique<QQuickWindow>();
    // The content item owns ctx, so the window deletes it. Being inside a window is what sets it
    // apart from the bare item in AGoneContextStartsNothing.
    ctx = new QQuickItem(window->contentItem());
    // The till's own sign-out services, with the screen lock counted and
    // the questions answered here, over a fresh store in memory; its offline
    // queue holds nothing, so its guard lets the sign-out go on.
    TillPlatform platform = vtest::testPlatform();
    // The same dialogs object goes to the root here and to the flow made in guardAnswers(), so
    // asked and answer serve whichever flow a test runs.
    platform.dialogs = dialogs;
    platform.screenLock = [this](QObject*) { ++locks; };
    root = std::make_unique<CompositionRoot>(std::make_unique<vtest::MemoryPrefs>(), std::move(platform));
    root->wire();
  }
  // The order matters: guarded reaches into services taken from the root's flow by reference, so
  // it goes while the root still stands.
  void TearDown() override {
    guarded.reset();
    root.reset();
  }
  // The flow a test runs: the till's, or one over its services with a guard
  // of the test's answer.
  LogoutFlow& flow() { return guarded ? *guarded : root->auth().logoutFlow(); }
  // Call this before run(): flow() picks guarded as soon as it is set. The services are taken from
  // the root's own flow, so a sign-out or a lock still acts on the same root that the test
  // inspects.
  void guardAnswers(std::function<QCoro::Task<bool>()> answer) {
    guarded = std::make_unique<LogoutFlow>(
        std::make_shared<GuardAnswering>(*root->auth().logoutFlow().services(), std::move(answer)), dialogs);
  }
  // Stores the record as {"user": u} under "userdata" and waits for the write, so the next read of
  // the prefs sees it. A second call replaces the user of the first.
  void user(const json& u) {
    root->core().prefs().putString("userdata", QString::fromStdString(json{{"user", u}}.dump())).waitForFinished();
  }
  // Empties the cart, then adds a single line of the given quantity. cart(3) is thus one product
  // taken three times, which the prompt counts as 3 items, and cart(0) leaves the cart empty.
  void cart(int quantity) {
    OrderDetailsCubit* c = root->core().providers().orderDetailsCubit();
    c->resetForSession();
    if (!quantity) return;
    SelectOrderProductModel l;
    l.productId = QStringLiteral("1");
    l.initialPrice = QStringLiteral("2");
    l.quantity = quantity;
    l.price = QStringLiteral("2.0");
    c->selectOrder(l);
  }
  // Blocks in an event loop until the flow's task ends. A flow whose guard is still waiting would
  // keep it here, so the double-tap test starts its first run without this helper.
  void run() { QCoro::waitFor(flow().run(ctx)); }

  std::unique_ptr<QQuickWindow> window;
  QQuickItem* ctx = nullptr;
  // Must stay declared above asked and answer: members are initialised in this order, and those
  // two are references into this object.
  std::shared_ptr<vtest::AnsweringDialogs> dialogs = std::make_shared<vtest::AnsweringDialogs>();
  QList<ConfirmRequest>& asked = dialogs->asked;
  bool& answer = dialogs->answer;
  int locks = 0;
  std::unique_ptr<CompositionRoot> root;
  std::unique_ptr<LogoutFlow> guarded;
};

// The role has to equal "manager" as a whole, with case and outer spaces ignored: " MANAGER "
// passes while "Shift MANAGER" does not. A store owner needs no role.
TEST_F(LogoutTest, OwnersAndManagersMaySignOut) {
  EXPECT_FALSE(canSignOutDevice(root->core().prefs()));  // no user
  user({{"id", "1"}, {"is_store_owner", true}});
  EXPECT_TRUE(canSignOutDevice(root->core().prefs()));
  user({{"id", "2"}, {"role", {{"name", " MANAGER "}}}});
  EXPECT_TRUE(canSignOutDevice(root->core().prefs()));
  user({{"id", "3"}, {"role", {{"name_en", "Manager"}}}});
  EXPECT_TRUE(canSignOutDevice(root->core().prefs()));
  // A name that merely holds the word is another role.
  user({{"id", "5"}, {"role", {{"name", "Shift MANAGER"}}}});
  EXPECT_FALSE(canSignOutDevice(root->core().prefs()));
  user({{"id", "6"}, {"role", {{"name_en", "Assistant manager"}}}});
  EXPECT_FALSE(canSignOutDevice(root->core().prefs()));
  user({{"id", "4"}, {"role", {{"name", "Cashier"}, {"name_en", "manager"}}}});
  EXPECT_FALSE(canSignOutDevice(root->core().prefs()));  // "name" wins over "name_en"
  // A record that can't be parsed counts as no user: the answer is false and no exception reaches
  // the caller.
  root->core().prefs().putString("userdata", "{broken").waitForFinished();
  EXPECT_FALSE(canSignOutDevice(root->core().prefs()));
}

// The arguments are the open shift, the number of items in the cart and whether the text is
// Arabic. With (true, 3, false) both warnings share the first line, shift before cart, and the
// advice follows after a line feed.
TEST(LogoutPrompt, WarningsInOrderAndArabicCounts) {
  const auto both = logoutPrompt(true, 3, false);
  EXPECT_EQ(both.message, QString::fromUtf8("The shift is still open · 3 items in the cart\nSigning out takes this device "
                                            "out of the store. You can close the shift first from «Shift»."));
  EXPECT_EQ(both.confirmLabel, "Sign out anyway");
  EXPECT_FALSE(logoutPrompt(false, 0, false).hasWarnings);
  // Arabic spells out a single item in words without a digit, while 4 is written as a digit with
  // the plural noun, hence a case for each form.
  EXPECT_TRUE(logoutPrompt(false, 1, true).message.startsWith(QString::fromUtf8("في السلة صنف واحد\n")));
  EXPECT_TRUE(logoutPrompt(false, 4, true).message.startsWith(QString::fromUtf8("في السلة 4 أصناف\n")));
}

TEST_F(LogoutTest, OwnerWithOpenShiftAndCartSeesTheWarningsAndSignsOut) {
  user({{"id", "1"}, {"is_store_owner", true}});
  root->core().prefs().putString("current_shift_data", R"({"id":"s1","status":"open"})").waitForFinished();
  // The token and the shift are stored beforehand so that their absence at the end shows that
  // signing out removed them.
  root->core().prefs().putString("token", "tok").waitForFinished();
  cart(3);
  answer = true;
  run();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].message.startsWith(QString::fromUtf8("The shift is still open · 3 items in the cart\n")));
  EXPECT_EQ(asked[0].confirmLabel, "Sign out anyway");
  EXPECT_EQ(asked[0].confirmKey, "settings-logout-confirm");
  EXPECT_EQ(asked[0].cancelLabel, "No");
  auto* layout = root->core().providers().layoutCubit();
  // signOut() returns nothing to wait on, so the test waits for the loggedOut state before it
  // looks at the prefs. Reading them straight after run() could come too early.
  EXPECT_TRUE(vtest::waitUntil([&] { return layout->state().session == LayoutCubitState::Session::loggedOut; }));
  EXPECT_FALSE(root->core().prefs().getDataString("token"));
  EXPECT_FALSE(root->core().prefs().getDataString("current_shift_data"));
  EXPECT_EQ(locks, 0);
}

// The answer is left as AnsweringDialogs starts it, which counts as declining: the question is
// asked once and the session stays active.
TEST_F(LogoutTest, OwnerWithNothingOpenSeesTheQuietTextAndMayDecline) {
  user({{"id", "1"}, {"is_store_owner", true}});
  run();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].message, "Orders saved on this device stay until they sync.");
  EXPECT_EQ(asked[0].confirmLabel, "Yes, sign out");
  EXPECT_EQ(root->core().providers().layoutCubit()->state().session, LayoutCubitState::Session::active);
}

TEST_F(LogoutTest, AGuardThatSaysNoShowsNoConfirmation) {
  user({{"id", "1"}, {"is_store_owner", true}});
  guardAnswers([]() -> QCoro::Task<bool> { co_return false; });
  // With a yes ready, a confirmation shown by mistake would sign out and end the session, so both
  // checks below would fail. The guard's no must end the flow before any question.
  answer = true;
  run();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_EQ(root->core().providers().layoutCubit()->state().session, LayoutCubitState::Session::active);
}

// A cashier gets one question too, but its yes leads to the lock: the platform's screenLock raises
// locks to 1 and the session stays active.
TEST_F(LogoutTest, OtherEmployeesAreOfferedTheLock) {
  user({{"id", "5"}, {"role", {{"name", "Cashier"}}}});
  answer = true;
  run();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0].title, "Handing over the till?");
  EXPECT_EQ(asked[0].confirmLabel, "Lock screen");
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(root->core().providers().layoutCubit()->state().session, LayoutCubitState::Session::active);
}

TEST_F(LogoutTest, ASecondTapWhileTheFlowRunsDoesNothing) {
  user({{"id", "1"}, {"is_store_owner", true}});
  AsyncNotifier release;
  // The guard's task sleeps until release fires, which keeps the first run in the middle of its
  // flow. It uses release by reference, so release has to live until that run is over.
  const auto waitForRelease = [&release]() -> QCoro::Task<bool> {
    co_await qCoro(&release, &AsyncNotifier::fired);
    co_return true;
  };
  guardAnswers(waitForRelease);
  // QCoro tasks start at once, so on return this run has already reached the guard and is waiting
  // for the signal. The task is kept in order to be finished below.
  auto first = flow().run(ctx);
  EXPECT_TRUE(flow().running());
  // This can only return if the second run gives up at once. Had it asked the guard as well, it
  // would wait for a signal that is sent on the next line, and the test would hang.
  QCoro::waitFor(flow().run(ctx));
  emit release.fired();
  QCoro::waitFor(std::move(first));
  // One question for two taps. The flow also has to clear its running mark at the end, or no later
  // tap could start it again.
  EXPECT_EQ(asked.size(), 1);
  EXPECT_FALSE(flow().running());
}

TEST_F(LogoutTest, AGoneContextStartsNothing) {
  user({{"id", "1"}, {"is_store_owner", true}});
  // An item with no parent belongs to no window. The user is an owner who would otherwise be
  // asked, so the empty list can only come from the item. Nobody owns it, hence the delete below.
  auto* orphan = new QQuickItem();
  QCoro::waitFor(root->auth().logoutFlow().run(orphan));
  delete orphan;
  EXPECT_TRUE(asked.isEmpty());
}

}  // namespace

}  // namespace vel
