// The sign-in screen's state against the fake back end: the code keys, the
// field checks, the inline error and its pending hint, the approval re-try,
// the employee PIN step and where each outcome leads.
#include "features/auth/presentation/signin_views/login_view_model.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QCoroTask>

#include "../signin/signin_fixture.h"
#include "counting_sign_in_ports.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/auth/presentation/login_cubit.h"
#include "features/auth/presentation/signin_views/session_end_banner_model.h"

namespace vel {

namespace {

class LoginViewModelTest : public signin_test::SignInFixture {
 protected:
  void SetUp() override
  {
    SignInFixture::SetUp();
    I18n::instance().setCurrentLanguage("en");
  }
  void TearDown() override
  {
    SignInFixture::TearDown();
  }
  static void type(LoginViewModel& vm, const QString& text)
  {
    for (const QChar c : text) vm.handleKey(0, QString(c));
  }
  bool settled(LoginViewModel& vm) { return vtest::waitUntil([&] { return !vm.busy(); }, std::chrono::seconds(10)); }
  void pendingDevice() { backend.seed()["devices"] = {{http.deviceId()->toStdString(), "pending"}}; }
  int loginCalls() const { return int(backend.requestsTo("/api/auth/user/login", "POST").size()); }
  // The till's ports as far as these views move: through the recording
  // navigation, with no offline orders kept.
  signin_test::CountingSignInPorts navPorts{http, prefs, [] { return 0; }, &nav, sessionEnd};
};

TEST_F(LoginViewModelTest, ModeAndActiveFieldComeFromThePreferences)
{
  struct Case {
    std::optional<QString> mode;
    std::optional<QString> storeCode;
    bool employee;
    bool employeeActive;
  } cases[] = {
      {std::nullopt, std::nullopt, true, false},
      {"email", std::nullopt, false, false},
      {"kiosk", "CAFE42", true, true},
      {"employee", "AB2", true, false},  // too short to be complete
  };
  for (const Case& c : cases) {
    prefs.initInMemory();
    if (c.mode) prefs.putString("login_mode_v1", *c.mode);
    if (c.storeCode) prefs.putString("last_store_code_v1", *c.storeCode);
    LoginViewModel vm;
    vm.setPorts(&navPorts);
    EXPECT_EQ(vm.employeeMode(), c.employee) << c.mode.value_or("-").toStdString();
    EXPECT_EQ(vm.storeCode(), c.storeCode.value_or(QString()));
    EXPECT_EQ(vm.employeeActive(), c.employeeActive) << c.storeCode.value_or("-").toStdString();
  }
}

TEST_F(LoginViewModelTest, HardwareKeysTypeOnlyWhatTheActiveFieldAccepts)
{
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  ASSERT_FALSE(vm.employeeActive());
  for (const char* refused : {"I", "L", "O", "0", "1", "i", "%"})
    EXPECT_FALSE(vm.handleKey(0, refused)) << refused;
  EXPECT_TRUE(vm.handleKey(0, "d"));  // lower case types as a capital
  type(vm, "EMO2345678999");
  EXPECT_EQ(vm.storeCode(), "DEM234567899");  // "O" refused, the 13th character too
  EXPECT_EQ(vm.nextLabel(), "Employee no.");
  EXPECT_TRUE(vm.nextEnabled());

  EXPECT_TRUE(vm.handleKey(Qt::Key_Tab, "\t"));
  ASSERT_TRUE(vm.employeeActive());
  EXPECT_FALSE(vm.nextEnabled());
  EXPECT_TRUE(vm.handleKey(Qt::Key_Backspace, {}));  // consumed on an empty field, nothing removed
  EXPECT_EQ(vm.employeeCode(), "");
  EXPECT_FALSE(vm.handleKey(0, "A"));
  type(vm, "1012345");
  EXPECT_EQ(vm.employeeCode(), "101234");  // the 7th digit is refused
  EXPECT_TRUE(vm.handleKey(Qt::Key_Backspace, {}));
  EXPECT_EQ(vm.employeeCode(), "10123");
  EXPECT_EQ(vm.nextLabel(), "PIN");
  EXPECT_FALSE(vm.handleKey(Qt::Key_F5, {}));

  I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(vm.nextLabel(), QString::fromUtf8("الرقم السري"));
}

TEST_F(LoginViewModelTest, NextMovesBetweenFieldsOrSubmits)
{
  prefs.putString("last_store_code_v1", "AB2");
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  // Store code active, employee number missing: next goes to it.
  vm.next();
  EXPECT_TRUE(vm.employeeActive());
  EXPECT_EQ(vm.nextLabel(), "Store code");
  type(vm, "7");
  // Employee number active, store code short: next goes back.
  vm.next();
  EXPECT_FALSE(vm.employeeActive());
  EXPECT_FALSE(vm.submitted());
  // Enter with the store code active and a number present submits; the
  // short store code is refused and nothing opens.
  EXPECT_TRUE(vm.handleKey(Qt::Key_Return, "\r"));
  EXPECT_TRUE(vm.submitted());
  EXPECT_EQ(vm.storeCodeError(), "Enter the store code (6 letters and digits).");
  EXPECT_EQ(vm.employeeCodeError(), "");
  EXPECT_FALSE(vm.pinStepOpen());
  type(vm, "C");
  EXPECT_EQ(vm.storeCodeError(), "");  // re-checked on every edit after a submit
  vm.next();
  EXPECT_TRUE(vm.pinStepOpen());
  EXPECT_EQ(loginCalls(), 0);
}

TEST_F(LoginViewModelTest, EmailFieldsAreCheckedOnlyAfterTheFirstSubmit)
{
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  vm.setEmployeeMode(false);
  EXPECT_EQ(prefs.getDataString("login_mode_v1"), "email");
  EXPECT_EQ(vm.emailError(), "");
  vm.submit();
  EXPECT_EQ(vm.emailError(), "Email is required");
  EXPECT_EQ(vm.passwordError(), "Password is required");
  vm.setEmail("owner@");
  EXPECT_EQ(vm.emailError(), "Invalid email address");
  EXPECT_EQ(loginCalls(), 0);
}

TEST_F(LoginViewModelTest, WrongPasswordShowsUntilACredentialIsEdited)
{
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  vm.setEmployeeMode(false);
  vm.setEmail("owner@demo.test");
  vm.setPassword("wrong-pass");
  vm.submit();
  ASSERT_TRUE(settled(vm));
  EXPECT_FALSE(vm.inlineError().isEmpty());
  EXPECT_EQ(vm.pendingHint(), "");
  EXPECT_FALSE(vm.approvalScheduled());
  vm.setPassword("wrong-pas");
  EXPECT_EQ(vm.inlineError(), "");
  vm.submit();
  ASSERT_TRUE(settled(vm));
  EXPECT_FALSE(vm.inlineError().isEmpty());  // a new refusal shows again
}

TEST_F(LoginViewModelTest, PendingDeviceReTriesEveryThirtySecondsThenEverySixty)
{
  FakeClock clock(QDateTime::currentDateTimeUtc());
  pendingDevice();
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  vm.setEmployeeMode(false);
  vm.setEmail("owner@demo.test");
  vm.setPassword("demo-owner-pass");
  vm.submit();
  ASSERT_TRUE(settled(vm));
  EXPECT_EQ(vm.pendingHint(), "This screen opens by itself once the owner approves.");
  ASSERT_TRUE(vm.approvalScheduled());
  for (int i = 1; i <= 20; ++i) {
    clock.advance(29'999);
    EXPECT_EQ(vm.approvalTries(), i - 1);
    clock.advance(1);
    ASSERT_TRUE(settled(vm));
    ASSERT_EQ(vm.approvalTries(), i);
    ASSERT_TRUE(vm.approvalScheduled()) << i;
  }
  clock.advance(30'000);
  EXPECT_EQ(vm.approvalTries(), 20);  // from the 20th try on, every 60 s
  clock.advance(30'000);
  ASSERT_TRUE(settled(vm));
  EXPECT_EQ(vm.approvalTries(), 21);
  EXPECT_GE(loginCalls(), 10);

  // Once the owner approves, the next try signs in.
  backend.seed()["devices"] = nlohmann::ordered_json::object();
  clock.advance(60'000);
  ASSERT_TRUE(vtest::waitUntil([&] { return vm.succeeded() && !nav.gone.isEmpty(); }));
  EXPECT_FALSE(vm.approvalScheduled());
  EXPECT_EQ(vm.approvalTries(), 0);
  EXPECT_EQ(nav.gone.value(0), "/pinCodeScreen");
}

TEST_F(LoginViewModelTest, ReTryStopsInEmployeeModeAndNeverStartsForADenial)
{
  FakeClock clock(QDateTime::currentDateTimeUtc());
  pendingDevice();
  {
    LoginViewModel vm;
    vm.setPorts(&navPorts);
    vm.setEmployeeMode(false);
    vm.setEmail("owner@demo.test");
    vm.setPassword("demo-owner-pass");
    vm.submit();
    ASSERT_TRUE(settled(vm));
    clock.advance(30'000);
    ASSERT_TRUE(settled(vm));
    ASSERT_EQ(vm.approvalTries(), 1);
    vm.setEmployeeMode(true);
    EXPECT_FALSE(vm.approvalScheduled());
    EXPECT_EQ(vm.approvalTries(), 0);
    const int calls = loginCalls();
    clock.advance(120'000);
    EXPECT_EQ(loginCalls(), calls);
  }
  backend.seed()["devices"] = {{http.deviceId()->toStdString(), "denied"}};
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  vm.setEmployeeMode(false);
  vm.setEmail("owner@demo.test");
  vm.setPassword("demo-owner-pass");
  vm.submit();
  ASSERT_TRUE(settled(vm));
  EXPECT_FALSE(vm.inlineError().isEmpty());
  EXPECT_EQ(vm.pendingHint(), "");
  EXPECT_FALSE(vm.approvalScheduled());
}

TEST_F(LoginViewModelTest, ReTryWaitsWhileAnotherPageCoversTheScreen)
{
  FakeClock clock(QDateTime::currentDateTimeUtc());
  pendingDevice();
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  vm.setEmployeeMode(false);
  vm.setEmail("owner@demo.test");
  vm.setPassword("demo-owner-pass");
  vm.submit();
  ASSERT_TRUE(settled(vm));
  nav.path = "/hardware-hub";
  const int calls = loginCalls();
  clock.advance(30'000);
  EXPECT_EQ(vm.approvalTries(), 1);
  EXPECT_TRUE(vm.approvalScheduled());  // set again instead of signing in
  EXPECT_EQ(vm.stateKind(), "error");
  EXPECT_EQ(loginCalls(), calls);
}

TEST_F(LoginViewModelTest, EmployeePinStepSignsInOnTheFourthDigitAndShowsRefusals)
{
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  type(vm, "DEMO01");  // "O", "0" and "1" are not store-code characters
  EXPECT_EQ(vm.storeCode(), "DEM");
  type(vm, "A");
  vm.activate(true);
  type(vm, "1001");
  vm.submit();
  ASSERT_TRUE(vm.pinStepOpen());

  // Store code DEMA does not exist: the server refuses.
  for (const char* d : {"4", "3", "2", "1", "5"}) vm.pinDigit(d);
  EXPECT_EQ(vm.pin(), "4321");  // a fifth digit is ignored
  ASSERT_TRUE(settled(vm));
  EXPECT_EQ(vm.pinError(), "Store code, employee number or PIN is wrong.");
  EXPECT_EQ(vm.pinErrorCount(), 1);
  EXPECT_EQ(vm.pin(), "");
  EXPECT_EQ(vm.inlineError(), "");  // never inline in employee mode
  vm.pinDelete();  // backspace on an empty PIN does nothing
  EXPECT_EQ(vm.pin(), "");
  EXPECT_TRUE(nav.gone.isEmpty());

  vm.pinBack();
  EXPECT_FALSE(vm.pinStepOpen());
  vm.activate(false);
  for (int i = 0; i < 4; ++i) vm.deleteChar();
  type(vm, "CAFE42");  // the demo store
  EXPECT_EQ(vm.storeCode(), "CAFE42");
  vm.submit();
  ASSERT_TRUE(vm.pinStepOpen());
  for (const char* d : {"4", "3", "2", "1"}) vm.pinDigit(d);
  EXPECT_EQ(navPorts.reveals, 0) << "a refused sign-in shows no cart";
  EXPECT_EQ(navPorts.follows, 0) << "a refused sign-in changes no navigation";
  ASSERT_TRUE(vtest::waitUntil([&] { return vm.succeeded() && !nav.gone.isEmpty(); }));
  EXPECT_EQ(vm.pinError(), "");
  ASSERT_EQ(nav.gone.size(), 1);
  EXPECT_NE(nav.gone.last(), "/pinCodeScreen");  // an employee goes on past the PIN screen
  // The cart the previous cashier hid comes back for the one signed in.
  EXPECT_EQ(navPorts.reveals, 1);
  // The navigation lists the entries of the cashier just signed in.
  EXPECT_EQ(navPorts.follows, 1);
  EXPECT_EQ(backend.requestsTo("/api/auth/user/employee-login", "POST").size(), 2);
}

TEST_F(LoginViewModelTest, PendingDeviceInThePinStepRetriesWithTheRememberedPin)
{
  pendingDevice();
  prefs.putString("last_store_code_v1", "CAFE42");
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  ASSERT_TRUE(vm.employeeActive());
  type(vm, "1001");
  vm.submit();
  for (const char* d : {"4", "3", "2", "1"}) vm.pinDigit(d);
  ASSERT_TRUE(settled(vm));
  ASSERT_TRUE(vm.pinPending());
  EXPECT_EQ(vm.pin(), "");
  EXPECT_EQ(vm.pinErrorCount(), 0);

  backend.seed()["devices"] = nlohmann::ordered_json::object();
  // The refusal is remembered for 30 s: move past it.
  FakeClock clock(QDateTime::currentDateTimeUtc().addSecs(60));
  vm.pinRetry();
  EXPECT_FALSE(vm.pinPending());
  ASSERT_TRUE(vtest::waitUntil([&] { return vm.succeeded() && !nav.gone.isEmpty(); }));
}

TEST_F(LoginViewModelTest, PasswordMustChangeGoesToTheForcedChange)
{
  backend.seed()["users"][0]["must_change_password"] = true;
  LoginViewModel vm;
  vm.setPorts(&navPorts);
  vm.setEmployeeMode(false);
  vm.setEmail(" owner@demo.test ");
  vm.setPassword("demo-owner-pass");
  vm.submit();
  ASSERT_TRUE(vtest::waitUntil([&] { return !nav.gone.isEmpty(); }));
  EXPECT_EQ(nav.gone.last(), "/change-password?forced=true");
  EXPECT_EQ(vm.stateKind(), "passwordMustChange");
}

TEST_F(LoginViewModelTest, ADeviceReasonShowsTheDeviceScreenOnceThenTheBanner)
{
  int kept = 2;
  signin_test::CountingSignInPorts ports(http, prefs, [&kept] { return kept; }, &nav, sessionEnd);
  prefs.putString("token", "t-1");
  ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("device_pending"))), SessionEnd::Outcome::done);
  {
    LoginViewModel vm;
    vm.setPorts(&ports);
    EXPECT_FALSE(sessionEnd->pendingReason().has_value());  // taken by this screen
    EXPECT_TRUE(vm.showDeviceScreen());
    EXPECT_EQ(vm.deviceKind(), "pending");
    vm.dismissDeviceScreen();
    EXPECT_FALSE(vm.showDeviceScreen());
    ASSERT_TRUE(vm.hasBanner());
    ASSERT_TRUE(vtest::waitUntil([&] { return vm.banner()->keptCount() == 2; }));
    EXPECT_TRUE(vm.banner()->visible());
    vm.banner()->dismiss();
    EXPECT_FALSE(vm.banner()->visible());
  }
  LoginViewModel again;
  again.setPorts(&ports);
  EXPECT_FALSE(again.showDeviceScreen());
  EXPECT_FALSE(again.hasBanner());

  // A reason without a device state shows only the banner.
  prefs.putString("token", "t-2");
  ASSERT_EQ(QCoro::waitFor(sessionEnd->forceSignOut(&nav, QString("session_expired"))), SessionEnd::Outcome::done);
  LoginViewModel expired;
  expired.setPorts(&ports);
  EXPECT_FALSE(expired.showDeviceScreen());
  EXPECT_TRUE(expired.hasBanner());
  EXPECT_EQ(expired.banner()->message(), "Your session ended — sign in again.");
}

}  // namespace

}  // namespace vel
