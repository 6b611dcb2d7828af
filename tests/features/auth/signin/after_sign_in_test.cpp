// completeLogin's routing, the branch check, and the employee switch with its
// parked carts.
#include <QCoroFuture>
#include <QTemporaryFile>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "features/auth/data/pin_handover.h"
#include "features/menu/data/till_catalogs.h"
#include "features/auth/domain/employee_switch.h"
#include "features/shift/domain/shift_guard.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/auth/presentation/complete_login.h"
#include "features/auth/presentation/login_cubit.h"
#include "features/offers/data/offers_repo.h"
#include "signin_fixture.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

// Checks what happens between a successful sign-in and the first screen, and what is kept when one
// cashier hands the till to another. Routing tests sign in through a real LoginCubit and compare
// the returned route with the recorded navigation. Switch tests write the user straight into the
// cache, call begin() as the leaving cashier, change the user, and then call restore() or read the
// switch note. All of them share one set of preferences, one cart and one layout, so the order of
// the steps inside a test matters.
class AfterSignInTest : public signin_test::SignInFixture {
 protected:
  void SetUp() override
  {
    SignInFixture::SetUp();
    // The view only points at the cart and the layout, which belong to the fixture. Both are
    // connected here, after the base fixture is ready.
    view.cart = &cart.liveCart();
    view.layout = &layout;
  }

  // Signs in through the cubit (so the cached user and prefs are real).
  void signIn(LoginCubit& c, bool employee)
  {
    if (employee) {
      c.setEmployeeMode(true);  // an earlier e-mail success left "login_mode_v1" = "email"
      c.storeCode = "CAFE42";
      c.employeeCode = "1001";
      c.pin = "4321";
    } else {
      c.setEmployeeMode(false);
      c.email = "owner@demo.test";
      c.password = "demo-owner-pass";
    }
    run([&c]() { return c.login(); });
    ASSERT_EQ(c.state().kind, LoginState::Kind::success);
  }

  // Caches a user without asking the back end, for tests that need only an identity. The store and
  // user ids together select the parking slot: "1" and "101" lead to "pos_switch_cart_v1_1_101".
  void signInAsUser(const char* userId, const char* storeId = "1")
  {
    Json j = {{"access_token", "t"},
              {"user", {{"id", userId}, {"store_id", storeId}, {"store", {{"id", storeId}, {"pos_order_types", Json::array()}}}}}};
    QFuture<bool> f = CachingData::cacheUserDataInfo(prefs, LoginModel::fromJson(j));
    ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
  }

  // Empties the cart, then adds `n` different products.
  void fill(int n)
  {
    // Starts from an empty cart so that the line count equals n. The product ids run from 1 to n,
    // so no product is added twice.
    cart.resetForSession();
    for (int i = 0; i < n; ++i) {
      SelectOrderProductModel l;
      l.productId = QString::number(i + 1);
      l.initialPrice = QStringLiteral("4");
      l.price = QStringLiteral("4.0");
      cart.selectOrder(l);
    }
  }

  // Runs the switch to its end and returns its result. The coroutine writes into a local by
  // reference, which works because run() does not return before it has finished.
  EmployeeSwitch::BeginResult begin()
  {
    EmployeeSwitch::BeginResult r{};
    run([&]() -> QCoro::Task<void> { r = co_await EmployeeSwitch::begin(prefs, view); });
    return r;
  }
  // True means that a parked cart was put into the live cart. False covers every other case,
  // whether the slot is kept or dropped.
  bool restore()
  {
    bool r = false;
    run([&]() -> QCoro::Task<void> { r = co_await EmployeeSwitch::restoreFor(prefs, view); });
    return r;
  }

  // Members are built in the order of declaration: the guard needs the shift repository and the
  // cart needs the repository set, so those two have to stay above their users.
  CartRepoSet repos{http, prefs};
  ShiftRepo shiftRepo{http};
  ShiftGuard shift{prefs, shiftRepo};
  OrderDetailsCubit cart{repos.repos()};
  LayoutCubit layout{http, prefs, LayoutServices{}, TillCatalogs{http, prefs}};
  // Only the navigation can be set here. The cart and the layout are added in SetUp().
  SwitchView view = [this] {
    SwitchView v;
    v.navigation = &nav;
    return v;
  }();
  // What the sign-in hands the PIN screen, as the till's sign-in ports hold it.
  PinHandover handover;
};

TEST_F(AfterSignInTest, RoutesByModeAndBranches)
{
  {
    // Each block uses a new cubit, but the preferences and the back end's seed carry over, so the
    // blocks depend on their order.
    LoginCubit c{http, prefs};  // e-mail: always the PIN screen
    signIn(c, false);
    EXPECT_EQ(completeLogin(c, prefs, view, nullptr, &handover), "/pinCodeScreen");
  }
  {
    LoginCubit c{http, prefs};  // employee with one branch: straight to the main screen
    signIn(c, true);
    EXPECT_EQ(completeLogin(c, prefs, view, nullptr, &handover), "/layoutScreen");
  }
  {
    backend.seed()["users"][1]["branch_ids"] = {11, 12};
    LoginCubit c{http, prefs};  // employee with two branches and none chosen
    signIn(c, true);
    // The route below depends on no branch being stored, so this precondition is checked first.
    EXPECT_FALSE(prefs.getKeys().contains("branchId"));
    EXPECT_EQ(completeLogin(c, prefs, view, nullptr, &handover), "/branchSelectionScreen");
  }
  {
    // The two branches from the block above are still seeded, so this also shows that a temporary
    // PIN takes precedence over the branch choice.
    backend.seed()["users"][1]["pos_pin_must_change"] = true;
    LoginCubit c{http, prefs};  // a temporary PIN goes to the PIN screen, handed over once
    signIn(c, true);
    EXPECT_EQ(completeLogin(c, prefs, view, nullptr, &handover), "/pinCodeScreen");
    // Taking the PIN clears it: the first call gives "4321", the second nothing.
    EXPECT_EQ(handover.takePendingPin(), "4321");
    EXPECT_EQ(handover.takePendingPin(), std::nullopt);
  }
  // The recorded navigation has to match the returned routes, one entry per call and in the same
  // order.
  EXPECT_EQ(nav.gone, (QStringList{"/pinCodeScreen", "/layoutScreen", "/branchSelectionScreen", "/pinCodeScreen"}));
}

TEST_F(AfterSignInTest, CodeSignInAlwaysPassesThePinScreen)
{
  LoginCubit c{http, prefs};
  LoginModel m = LoginModel::fromJson(Json{{"access_token", "code-token"}, {"user", {{"id", "102"}, {"store_id", "1"}}}});
  run([&]() { return c.completePhoneLogin(m); });
  // In employee mode with no branch choice pending, a sign-in by PIN would go straight to the main
  // screen. The code sign-in must still stop at the PIN screen.
  ASSERT_TRUE(c.isEmployeeMode());
  EXPECT_EQ(completeLogin(c, prefs, view, nullptr, &handover), "/pinCodeScreen");
  EXPECT_TRUE(handover.takeCodeSignInMark());
  // The mark is consumed by reading it, so it holds for a single visit to the PIN screen.
  EXPECT_FALSE(handover.takeCodeSignInMark());
  EXPECT_EQ(pref("token"), "code-token");
}

TEST_F(AfterSignInTest, BranchCheckTable)
{
  struct Case {
    std::optional<QString> branchId, branches;
    bool needed;
  };
  // A choice is needed only if no branch id is stored, or an empty one, and the list is an array
  // with more than one entry. In the third row "5" is not in the list and still counts as chosen:
  // only its presence is checked.
  const std::vector<Case> cases = {
      {std::nullopt, "[{\"id\":1},{\"id\":2}]", true},
      {"", "[{\"id\":1},{\"id\":2}]", true},
      {"5", "[{\"id\":1},{\"id\":2}]", false},
      {std::nullopt, "[{\"id\":1}]", false},
      {std::nullopt, "{\"a\":1}", false},
      {std::nullopt, "not json", false},
      {std::nullopt, std::nullopt, false},
  };
  for (const auto& k : cases) {
    // Both keys are removed in every round, because a row with no value means a missing key and
    // not the value of the row before.
    prefs.removeData("branchId");
    prefs.removeData("branches");
    if (k.branchId) prefs.putString("branchId", *k.branchId);
    if (k.branches) prefs.putString("branches", *k.branches);
    EXPECT_EQ(SignInHandOver::branchChoiceNeeded(prefs), k.needed) << k.branches.value_or("-").toStdString();
  }
}

TEST_F(AfterSignInTest, SwitchNoteKeepsStateForSameStoreAndBranch)
{
  signInAsUser("101");
  prefs.putString("branchId", "11");
  // Writes the switch note for store 1, branch 11 and user 101, to be compared with whoever signs
  // in next.
  begin();
  // The guard picks the shift up from this preference, so writing it is enough to make a shift
  // active.
  prefs.putString("current_shift_data", "{\"id\":\"s1\"}");
  ASSERT_TRUE(shift.hasActiveShift());
  signInAsUser("102");
  // Same store, same branch, another user: the note matches, is used up, and the previous
  // cashier's shift is dropped.
  EXPECT_TRUE(EmployeeSwitch::takeSameStoreSwitch(prefs, &shift));
  EXPECT_FALSE(prefs.getKeys().contains(EmployeeSwitch::kFromKey));
  // Another cashier: the guard forgets the shift it held, not only the kept one.
  EXPECT_FALSE(prefs.getKeys().contains("current_shift_data"));
  EXPECT_FALSE(shift.current());

  // User 102 is now both the one who leaves and the one who returns. Only the branch differs, 11
  // in the note and 12 at the return.
  begin();
  prefs.putString("current_shift_data", "{\"id\":\"s1\"}");
  prefs.putString("branchId", "12");
  EXPECT_FALSE(EmployeeSwitch::takeSameStoreSwitch(prefs, &shift));  // other branch
  EXPECT_TRUE(shift.hasActiveShift());                              // same cashier keeps it
  EXPECT_FALSE(EmployeeSwitch::takeSameStoreSwitch(prefs, &shift));  // note is gone
}

TEST_F(AfterSignInTest, SwitchWithEmptyCartWritesTheNoteOnly)
{
  signInAsUser("101");
  EXPECT_EQ(begin(), EmployeeSwitch::BeginResult::noCart);
  EXPECT_TRUE(prefs.getKeys().contains(EmployeeSwitch::kFromKey));
  EXPECT_FALSE(prefs.getKeys().contains(EmployeeSwitch::slotKey("1", "101")));
  const Json note = Json::parse(pref("pos_switch_from_v1")->toStdString());
  // With no branch chosen the field is written as null instead of being left out. These objects
  // are ordered, so the comparison covers the order of the keys too.
  EXPECT_EQ(note, (Json{{"store_id", "1"}, {"branch_id", nullptr}, {"user_id", "101"}}));
}

TEST_F(AfterSignInTest, ParkedCartComesBackOnlyIntoAnEmptyCart)
{
  signInAsUser("101");
  // Set beforehand so that its removal by begin() can be seen below.
  prefs.putString(EmployeeSwitch::kAutosaveKey, "{}");
  fill(3);
  // The client order id and the table are set only to prove that neither of them comes back with
  // the restored cart.
  cart.cart().clientOrderId = "c-1";
  cart.cart().tableId = "T9";
  Customer sara;
  sara.id = "77";
  sara.name = "Sara";
  cart.attachCustomer(sara);
  cart.applyCoupon("SAVE", *Decimal::parse("5.5"));
  cart.setOrderNoteField("no onions");
  layout.setOrderMode(0);
  // Parking also empties the live cart, so the next cashier starts with nothing from this one.
  EXPECT_EQ(begin(), EmployeeSwitch::BeginResult::parked);
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_FALSE(prefs.getKeys().contains(EmployeeSwitch::kAutosaveKey));
  const Json slot = Json::parse(pref("pos_switch_cart_v1_1_101")->toStdString());
  EXPECT_EQ(slot["id"], "switch");
  EXPECT_EQ(slot["mode"], 0);
  EXPECT_FALSE(slot["order"].contains("client_order_id"));
  EXPECT_EQ(slot["order"]["notes"], "no onions");
  EXPECT_FALSE(slot.contains("label"));

  // Another cashier signs in and is not given the cart.
  signInAsUser("102");
  // The slot is looked up by the current user, so 102 finds none and the one for 101 stays
  // untouched.
  EXPECT_FALSE(restore());
  // The first one comes back while the cart has lines: it stays parked.
  signInAsUser("101");
  fill(1);
  EXPECT_FALSE(restore());
  EXPECT_TRUE(prefs.getKeys().contains("pos_switch_cart_v1_1_101"));
  // With an empty cart it returns in take-away mode at its table, without
  // the table's QR code.
  cart.resetAfterOrderCompleted();
  EXPECT_TRUE(restore());
  EXPECT_EQ(cart.lineCount(), 3);
  ASSERT_TRUE(cart.attachedCustomer());
  EXPECT_EQ(cart.attachedCustomer()->name, "Sara");
  EXPECT_DOUBLE_EQ(cart.couponValue(), 5.5);
  EXPECT_EQ(cart.cart().couponCode, "SAVE");
  EXPECT_FALSE(cart.cart().clientOrderId);
  EXPECT_FALSE(cart.cart().tableId);
  EXPECT_EQ(cart.cart().notes, "no onions");
  EXPECT_EQ(cart.cart().orderType, "take_away");
  // The cart was parked in mode 0 and comes back in mode 1, in line with its order type
  // "take_away".
  EXPECT_EQ(layout.state().orderMode, 1);
  // A successful restore uses up the slot, so the same cart cannot return twice.
  EXPECT_FALSE(prefs.getKeys().contains("pos_switch_cart_v1_1_101"));
}

TEST_F(AfterSignInTest, CartStaysWhenTheParkedCopyCannotBeWritten)
{
  // A store whose folder is a plain file cannot be opened: values live in
  // memory only and every write reports false.
  QTemporaryFile notADir;
  ASSERT_TRUE(notADir.open());
  // Uses the plain file as if it were a folder, so the store cannot be opened there. The temporary
  // file has to exist until the test is done with it.
  QFuture<bool> opened = prefs.init(notADir.fileName() + "/prefs.sqlite");
  ASSERT_TRUE(vtest::waitUntil([&] { return opened.isFinished(); }));
  signInAsUser("101");
  fill(2);
  // The cart may be emptied only after the parked copy has been written. The other order would
  // lose both lines here.
  EXPECT_EQ(begin(), EmployeeSwitch::BeginResult::parkFailed);
  EXPECT_EQ(cart.lineCount(), 2);  // nothing lost: the cashier is told instead
  prefs.initInMemory();
}

TEST_F(AfterSignInTest, DeliveryCartComesBackAsDelivery)
{
  signInAsUser("101");
  fill(2);
  layout.setOrderMode(2);
  ASSERT_EQ(begin(), EmployeeSwitch::BeginResult::parked);
  // Moves to another mode in between, so that finding mode 2 afterwards proves it came from the
  // slot.
  layout.setOrderMode(1);
  EXPECT_TRUE(restore());
  EXPECT_EQ(layout.state().orderMode, 2);
  EXPECT_EQ(layout.state().orderType, "delivery");
  EXPECT_EQ(cart.cart().orderType, "delivery");
}

TEST_F(AfterSignInTest, ServerOrderIsEmptiedNotParkedAndOtherStoreSlotsAreDropped)
{
  signInAsUser("101");
  fill(2);
  // A cart that carries a server order id is cleared without a slot being written, unlike a purely
  // local one.
  cart.cart().serverOrderId = "srv-9";
  EXPECT_EQ(begin(), EmployeeSwitch::BeginResult::emptied);
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_FALSE(prefs.getKeys().contains("pos_switch_cart_v1_1_101"));

  // The key fits this user and store, but the content names store 2. The content decides, and the
  // slot is removed instead of being tried again.
  prefs.putString("pos_switch_cart_v1_1_101", "{\"store_id\":\"2\",\"order\":{\"lines\":[{}]}}");
  EXPECT_FALSE(restore());
  EXPECT_FALSE(prefs.getKeys().contains("pos_switch_cart_v1_1_101"));
  // Unreadable text is handled the same way: no restore, no error, and the slot is gone.
  prefs.putString("pos_switch_cart_v1_1_101", "garbage");
  EXPECT_FALSE(restore());
  EXPECT_FALSE(prefs.getKeys().contains("pos_switch_cart_v1_1_101"));
}

TEST_F(AfterSignInTest, SwitchingTwiceReplacesTheSlot)
{
  signInAsUser("101");
  fill(1);
  begin();
  // The first begin() emptied the cart, so these four products are the whole second cart. The slot
  // must then hold 4 lines, not 5, because it is replaced and not extended.
  fill(4);
  begin();
  const Json slot = Json::parse(pref("pos_switch_cart_v1_1_101")->toStdString());
  EXPECT_EQ(slot["order"]["products"].size(), 4u);
}

TEST_F(AfterSignInTest, UnmountedViewIsLeftAlone)
{
  signInAsUser("101");
  fill(2);
  ASSERT_EQ(begin(), EmployeeSwitch::BeginResult::parked);
  // Once the view is gone, restore() must change nothing and keep the slot, so the cart can still
  // return later.
  view.mounted = [] { return false; };
  EXPECT_FALSE(restore());
  EXPECT_TRUE(prefs.getKeys().contains("pos_switch_cart_v1_1_101"));
}

}  // namespace

}  // namespace vel
