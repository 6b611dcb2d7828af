// The whole sign-in path against the fake back end, in both modes:
// sign-in -> PIN -> branch -> main screen.
#include <QCoroFuture>

#include "app_root/app_providers.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "features/auth/data/pin_handover.h"
#include "features/menu/data/till_catalogs.h"
#include "features/auth/domain/sign_in_hand_over.h"
#include "features/auth/presentation/branch_selection_cubit.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/auth/presentation/complete_login.h"
#include "features/auth/presentation/login_cubit.h"
#include "features/auth/presentation/pin_code_cubit.h"
#include "features/offers/data/offers_repo.h"
#include "flow_fixture.h"

namespace vel {

namespace {

// Runs real cubits over the shared http and prefs. Each test signs in, passes the result to
// completeLogin and then checks nav.gone, the full list of routes taken, so an extra, missing or
// swapped step fails.
class SignInFlowTest : public flow_test::SignInFixture {
 protected:
  // Hands out plain pointers to this fixture's own cart, layout and nav, so the result must not be
  // used after the test ends.
  SwitchView view()
  {
    SwitchView v;
    v.cart = &cart.liveCart();
    v.layout = &layout;
    v.navigation = &nav;
    return v;
  }
  // Stands in for the branch screen: loads the branches from prefs and http, selects one and moves
  // on. It needs a user with two branches. A failed ASSERT here leaves only this helper, not the
  // calling test.
  void chooseBranch(const QString& id)
  {
    ASSERT_EQ(nav.path, "/branchSelectionScreen");
    BranchSelectionCubit branches{http, prefs};
    ASSERT_EQ(branches.state().branches.size(), 2u);
    bool ok = false;
    run([&]() -> QCoro::Task<void> { ok = co_await branches.selectBranch(id); });
    ASSERT_TRUE(ok);
    nav.go("/layoutScreen");  // the screen's completion action
  }
  // Declared before cart, since members are built in order of declaration and cart is built from
  // it.
  CartRepoSet repos{http, prefs};
  OrderDetailsCubit cart{repos.repos()};
  LayoutCubit layout{http, prefs, LayoutServices{}, TillCatalogs{http, prefs}};
  // What the sign-in hands the PIN screen, as the till's sign-in ports hold it.
  PinHandover handover;
};

TEST_F(SignInFlowTest, EmailModeThroughPinAndBranch)
{
  backend.seed()["users"][0]["pin"] = "2468";
  LoginCubit login{http, prefs};
  // The cubit starts in employee mode, so the email path has to switch it off; the employee tests
  // below rely on that start.
  login.setEmployeeMode(false);
  login.email = "owner@demo.test";
  login.password = "demo-owner-pass";
  run([&]() { return login.login(); });
  ASSERT_EQ(login.state().kind, LoginState::Kind::success);
  // No PIN was typed in this mode, so the PIN screen comes next.
  completeLogin(login, prefs, view(), nullptr, &handover);
  ASSERT_EQ(nav.path, "/pinCodeScreen");

  PinCodeCubit pin(false, PinViewContext::over(&http, &prefs, &nav, nullptr, &handover));
  run([&]() { return pin.loadPinStatus(); });
  for (const char* d : {"2", "4", "6", "8"}) pin.addNumber(QString::fromLatin1(d));
  // The fourth digit starts the submit, which finishes later on the event loop, so the test waits
  // for the route to change and prints the pad's message if it does not.
  ASSERT_TRUE(vtest::waitUntil([&] { return nav.path != "/pinCodeScreen"; }, std::chrono::seconds(10)))
      << pin.message().toStdString();
  chooseBranch("12");
  EXPECT_EQ(pref("branchId"), "12");
  EXPECT_EQ(nav.gone, (QStringList{"/pinCodeScreen", "/branchSelectionScreen", "/layoutScreen"}));
}

TEST_F(SignInFlowTest, EmployeeModeSkipsThePinAndChoosesABranch)
{
  // With two branches the choice screen appears. Left as seeded, this user has one branch and
  // skips it, as the last test shows.
  backend.seed()["users"][1]["branch_ids"] = {11, 12};
  LoginCubit login{http, prefs};
  login.storeCode = "CAFE42";
  login.employeeCode = "1001";
  login.pin = "4321";
  run([&]() { return login.login(); });
  ASSERT_EQ(login.state().kind, LoginState::Kind::success);
  completeLogin(login, prefs, view(), nullptr, &handover);
  chooseBranch("11");
  EXPECT_EQ(pref("branchId"), "11");
  // The PIN was already given at sign-in, so the route list holds no PIN screen.
  EXPECT_EQ(nav.gone, (QStringList{"/branchSelectionScreen", "/layoutScreen"}));
}

TEST_F(SignInFlowTest, EmployeeWithTemporaryPinReplacesItThenChoosesABranch)
{
  backend.seed()["users"][1]["branch_ids"] = {11, 12};
  // This flag alone brings the PIN screen back for an employee, although the PIN was accepted at
  // sign-in.
  backend.seed()["users"][1]["pos_pin_must_change"] = true;
  LoginCubit login{http, prefs};
  login.storeCode = "CAFE42";
  login.employeeCode = "1001";
  login.pin = "4321";
  run([&]() { return login.login(); });
  ASSERT_EQ(login.state().kind, LoginState::Kind::success);
  completeLogin(login, prefs, view(), nullptr, &handover);
  ASSERT_EQ(nav.path, "/pinCodeScreen");

  PinCodeCubit pin(false, PinViewContext::over(&http, &prefs, &nav, nullptr, &handover));
  // The PIN typed at sign-in comes through the handover, so completeLogin and the PIN view must be
  // given the same object.
  EXPECT_EQ(pin.state().pinToReplace, "4321");
  for (const char* d : {"1", "3", "5", "7"}) pin.addNumber(QString::fromLatin1(d));
  // The first entry only moves the pad to its confirm step, and does so at once, so no wait is
  // needed before the digits are typed again.
  ASSERT_TRUE(pin.confirming());
  for (const char* d : {"1", "3", "5", "7"}) pin.addNumber(QString::fromLatin1(d));
  ASSERT_TRUE(vtest::waitUntil([&] { return nav.path != "/pinCodeScreen"; }, std::chrono::seconds(10)))
      << pin.message().toStdString();
  // Looks at the back end's own data, because leaving the PIN screen alone would not prove that
  // the new PIN was stored.
  EXPECT_EQ(backend.seed()["users"][1]["pin"], "1357");
  chooseBranch("12");
  EXPECT_EQ(nav.gone, (QStringList{"/pinCodeScreen", "/branchSelectionScreen", "/layoutScreen"}));
}

TEST_F(SignInFlowTest, EmployeeWithOneBranchGoesStraightToTheMainScreen)
{
  LoginCubit login{http, prefs};
  login.storeCode = "CAFE42";
  login.employeeCode = "1001";
  login.pin = "4321";
  run([&]() { return login.login(); });
  completeLogin(login, prefs, view(), nullptr, &handover);
  EXPECT_EQ(nav.gone, (QStringList{"/layoutScreen"}));
  // The single branch is stored without a choice, so later screens still find a branchId.
  EXPECT_EQ(pref("branchId"), "11");
}

}  // namespace

}  // namespace vel
