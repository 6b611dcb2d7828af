// The two forgot-PIN dialogs against the fake back end: what each sends, what
// each refuses locally, and the message of every refusal.
#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <gtest/gtest.h>

#include "features/auth/presentation/login_cubit.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/auth/presentation/pin_reset_sheets.h"
#include "features/auth/presentation/pin_views/reset_dialog_models.h"
#include "pin_test_fixture.h"

namespace pintest {
using vel::EmployeeForgotPinSheet;
using vel::PinResetSheet;
using vel::SheetMessage;

namespace {

template <class F>
void settle(F&& call)
{
  vtest::resultOf(call);
}

QString keyOf(const std::optional<SheetMessage>& m) { return m ? m->key : QStringLiteral("<none>"); }

class PinResetSheetTest : public PinFixture {
 protected:
  void SetUp() override
  {
    PinFixture::SetUp();
    seedUser("102")["phone"] = "+966500000042";
    seedUser("101")["supervisor_pin"] = "9090";
  }
  void fill(PinResetSheet& s, const QString& code, const QString& pin, const QString& confirmation)
  {
    s.code = code;
    s.newPin = pin;
    s.confirmation = confirmation;
  }
};

TEST_F(PinResetSheetTest, CodeResetSendsTrimmedCodeAndEndsWithThePin)
{
  PinResetSheet s{&http, &prefs};
  QString finished;
  QObject::connect(&s, &PinResetSheet::finished, [&](const QString& p) { finished = p; });
  settle([&] { return s.request(); });
  ASSERT_TRUE(s.codeSent()) << keyOf(s.error()).toStdString();
  EXPECT_EQ(s.destinationHint(), "*******42");
  const auto req = backend.requestsTo("/api/auth/user/pos-pin/reset/request", "POST").at(0);
  EXPECT_EQ(req.body, R"({"channel":"whatsapp"})");
  EXPECT_EQ(req.header("Authorization"), "Bearer demo-token-102");
  EXPECT_EQ(req.header("Accept"), "application/json");

  fill(s, " 123456 ", "1357", "1357");
  settle([&] { return s.save(); });
  EXPECT_EQ(finished, "1357");
  EXPECT_EQ(s.result(), "1357");
  EXPECT_FALSE(s.isShown());
  EXPECT_EQ(backend.requestsTo("/api/auth/user/pos-pin/reset/confirm", "POST").at(0).body,
            R"({"code":"123456","pin":"1357","pin_confirmation":"1357"})");
  EXPECT_EQ(seedUser("102")["pin"], "1357");
}

TEST_F(PinResetSheetTest, LocalChecksStopBeforeAnyRequest)
{
  struct Case {
    const char *code, *pin, *confirmation, *key;
  };
  const Case cases[] = {
      {"12345", "1357", "1357", "auth.reset.codeRequired"},
      {"1234567", "1357", "1357", "auth.reset.codeRequired"},
      {"123456", "135", "135", "auth.employeePinRequired"},
      {"123456", "١٣٥٧", "١٣٥٧", "auth.employeePinRequired"},  // Arabic-Indic digits
      {"123456", "1357", "1358", "Passwords do not match"},
  };
  PinResetSheet s{&http, &prefs};
  for (const auto& c : cases) {
    fill(s, QString::fromUtf8(c.code), QString::fromUtf8(c.pin), QString::fromUtf8(c.confirmation));
    settle([&] { return s.save(); });
    EXPECT_EQ(keyOf(s.error()), c.key) << c.code << " " << c.pin;
  }
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/pos-pin/reset/confirm").isEmpty());
  EXPECT_TRUE(s.isShown());
}

TEST_F(PinResetSheetTest, RefusalMessages)
{
  struct Case {
    const char* path;
    int status;
    Json body;
    const char* key;
    bool verbatim = false;
  };
  const Case cases[] = {
      {"/api/auth/user/pos-pin/reset/request", 422, {{"code", "no_phone"}}, "auth.pinResetNoPhone"},
      {"/api/auth/user/pos-pin/reset/request", 429, Json::object(), "auth.reset.errorWait"},
      {"/api/auth/user/pos-pin/reset/request", 500, Json::object(), "auth.reset.errorGeneric"},
      {"/api/auth/user/pos-pin/reset/confirm", 422, {{"code", "invalid_code"}, {"attempts_left", 2}},
       "auth.reset.errorCodeLeft"},
      {"/api/auth/user/pos-pin/reset/confirm", 422, {{"code", "invalid_code"}, {"attempts_left", "x"}},
       "auth.reset.errorCode"},
      {"/api/auth/user/pos-pin/reset/confirm", 422, {{"code", "pin_too_easy"}, {"message", "Too easy."}}, "Too easy.",
       true},
      // One of the five codes without a text message falls through.
      {"/api/auth/user/pos-pin/reset/confirm", 422, {{"code", "pin_too_easy"}, {"message", 5}},
       "auth.reset.errorGeneric"},
  };
  for (const auto& c : cases) {
    backend.enqueue("POST", c.path, vtest::FakeResponse::json(c.status, c.body));
    PinResetSheet s{&http, &prefs};
    fill(s, "123456", "1357", "1357");
    if (QString(c.path).endsWith("request")) settle([&] { return s.request(); });
    else settle([&] { return s.save(); });
    ASSERT_TRUE(s.error()) << c.body.dump();
    EXPECT_EQ(s.error()->key, c.key) << c.body.dump();
    EXPECT_EQ(s.error()->verbatim, c.verbatim) << c.body.dump();
    EXPECT_FALSE(s.busy());
    EXPECT_TRUE(s.isShown());
    EXPECT_EQ(s.code, "123456");  // the typed texts stay
  }
  PinResetSheet s{&http, &prefs};
  backend.enqueue("POST", "/api/auth/user/pos-pin/reset/confirm",
                  vtest::FakeResponse::json(422, {{"code", "invalid_code"}, {"attempts_left", 2}}));
  fill(s, "123456", "1357", "1357");
  settle([&] { return s.save(); });
  EXPECT_EQ(s.error()->args.value("n"), "2");

  backend.stop();
  settle([&] { return s.request(); });
  EXPECT_EQ(keyOf(s.error()), "auth.reset.errorNetwork");
}

TEST_F(PinResetSheetTest, TheDialogShowsTheApproversAsChipsWithTheChosenOne)
{
  vel::PinResetDialogModel vm;
  vm.setHttp(&http);  // as its view hands it the root's
  vm.setPrefs(&prefs);
  vm.start();
  auto* chips = vm.approvers();
  QAbstractItemModelTester tester(chips, QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_EQ(chips->rowCount(), 0);
  // The code request the dialog starts with ends first.
  ASSERT_TRUE(vtest::waitUntil([&] { return !vm.busy(); }));
  vm.openManager();
  ASSERT_TRUE(vtest::waitUntil([&] { return chips->rowCount() == 1; }));
  EXPECT_EQ(chips->data(chips->index(0), chips->roleOf("approverId")).toString(), "101");
  EXPECT_TRUE(chips->data(chips->index(0), chips->roleOf("selected")).toBool());
  EXPECT_EQ(chips->data(chips->index(0), chips->roleOf("label")).toString(), QString::fromUtf8("المالك التجريبي"));
  vm.dismiss();
}

TEST_F(PinResetSheetTest, ManagerResetPicksTheOnlyOtherManagerAndClearsARefusedPin)
{
  PinResetSheet s{&http, &prefs};
  settle([&] { return s.openManager(); });
  ASSERT_TRUE(s.managerMode());
  EXPECT_FALSE(s.approversLoading());
  ASSERT_EQ(s.approvers().size(), 1);
  EXPECT_EQ(s.chosenApprover(), "101");
  EXPECT_EQ(s.approvers()[0].label(), QString::fromUtf8("المالك التجريبي"));
  const auto req = backend.requestsTo("/api/store/users/approvers", "GET").at(0);
  EXPECT_EQ(req.query.queryItemValue("permission"), "employee_security_manage");

  fill(s, "", "2468", "2468");
  s.managerPin = " 1111 ";
  settle([&] { return s.saveByManager(); });
  EXPECT_EQ(keyOf(s.error()), "الرقم السري للمدير غلط.");
  EXPECT_TRUE(s.error()->verbatim);
  EXPECT_TRUE(s.managerPin.isEmpty());
  EXPECT_EQ(s.newPin, "2468");

  s.managerPin = "";
  settle([&] { return s.saveByManager(); });
  EXPECT_EQ(keyOf(s.error()), "pinManager.managerPinRequired");
  s.managerPin = " 9090 ";
  settle([&] { return s.saveByManager(); });
  EXPECT_EQ(s.result(), "2468");
  const auto sent = backend.requestsTo("/api/auth/user/pos-pin/reset/manager", "POST");
  ASSERT_EQ(sent.size(), 2);
  EXPECT_EQ(sent[1].body, R"({"approver_id":"101","supervisor_pin":"9090","pin":"2468","pin_confirmation":"2468"})");
}

// The view reads the sheet on each change: the last change after a refusal
// finds the manager PIN gone, so the field does not keep showing it.
TEST_F(PinResetSheetTest, TheViewHearsThatARefusedManagerPinIsGone)
{
  PinResetSheet s{&http, &prefs};
  settle([&] { return s.openManager(); });
  ASSERT_EQ(s.chosenApprover(), "101");
  fill(s, "", "2468", "2468");
  s.managerPin = "1111";
  QStringList seenOnChange;
  QObject::connect(&s, &PinResetSheet::changed, [&] { seenOnChange << s.managerPin; });
  settle([&] { return s.saveByManager(); });
  ASSERT_EQ(keyOf(s.error()), "الرقم السري للمدير غلط.");
  ASSERT_FALSE(seenOnChange.isEmpty());
  EXPECT_EQ(seenOnChange.last(), "") << seenOnChange.join(",").toStdString();
}

TEST_F(PinResetSheetTest, TheSignedInUserIsNeverAnApprover)
{
  signIn("101");
  seedUser("102")["can_manage_security"] = true;
  seedUser("101")["type"] = "owner";
  backend.seed()["users"].push_back(
      Json{{"id", 103}, {"type", "employee"}, {"store_id", 1}, {"name", "Lead"}, {"can_manage_security", true}});
  PinResetSheet s{&http, &prefs};
  settle([&] { return s.openManager(); });
  QStringList ids;
  for (const auto& a : s.approvers()) ids << a.id;
  EXPECT_EQ(ids, (QStringList{"102", "103"}));
  EXPECT_FALSE(s.chosenApprover());  // two choices: none taken for the cashier
  settle([&] { return s.saveByManager(); });
  EXPECT_EQ(keyOf(s.error()), "pinManager.pickManager");

  seedUser("102")["can_manage_security"] = false;
  backend.seed()["users"].erase(backend.seed()["users"].size() - 1);
  PinResetSheet alone{&http, &prefs};
  settle([&] { return alone.openManager(); });
  EXPECT_TRUE(alone.approvers().isEmpty());
  EXPECT_EQ(keyOf(alone.error()), "pinManager.none");
}

TEST_F(PinResetSheetTest, AnswerAfterDismissChangesNothing)
{
  vtest::FakeResponse slow = vtest::FakeResponse::json(200, {{"destination_hint", "**42"}});
  slow.delayMs = 150;
  backend.enqueue("POST", "/api/auth/user/pos-pin/reset/request", slow);
  PinResetSheet s{&http, &prefs};
  auto request = vtest::start([&] { return s.request(); });
  s.dismiss();
  ASSERT_TRUE(vtest::finish(request));
  EXPECT_FALSE(s.codeSent());
  EXPECT_TRUE(s.destinationHint().isEmpty());
}

class EmployeeForgotPinTest : public PinFixture {
 protected:
  void SetUp() override
  {
    PinFixture::SetUp();
    seedUser("102")["phone"] = "+966500000042";
    settled(prefs.removeData("token"));  // nobody is signed in on this dialog
  }
  vel::LoginCubit login{http, prefs};
  EmployeeForgotPinSheet sheet{&http, [this] { return login.phoneLoginDeviceBody(); }};
};

TEST_F(EmployeeForgotPinTest, PhoneIsNormalisedAndShortNumbersStayLocal)
{
  sheet.phone = QString::fromUtf8("+966 ٥٠٠ 000042");
  EXPECT_EQ(sheet.phoneValue(), "+966500000042");
  sheet.phone = QString::fromUtf8("١٢ ٣٤٥");
  settle([&] { return sheet.send(); });
  EXPECT_EQ(keyOf(sheet.error()), "auth.empForgotPhoneRequired");
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/phone/request-otp").isEmpty());
}

TEST_F(EmployeeForgotPinTest, CodeSignInSendsDeviceFieldsAndEndsWithTheModel)
{
  sheet.phone = "+966 500 000042";
  settle([&] { return sheet.send(); });
  ASSERT_TRUE(sheet.codeSent()) << keyOf(sheet.error()).toStdString();
  EXPECT_EQ(sheet.destinationHint(), "*******42");
  const auto req = backend.requestsTo("/api/auth/user/phone/request-otp", "POST").at(0);
  EXPECT_EQ(req.body, R"({"phone":"+966500000042","channel":"whatsapp"})");
  EXPECT_FALSE(req.hasHeader("Authorization"));

  sheet.code = QString::fromUtf8("١٢٣ ٤٥٦");
  settle([&] { return sheet.verify(); });
  ASSERT_TRUE(sheet.result()) << keyOf(sheet.error()).toStdString();
  EXPECT_EQ(sheet.result()->accessToken, "demo-token-102");
  EXPECT_FALSE(sheet.isShown());
  const Json body = backend.requestsTo("/api/auth/user/phone/verify-otp", "POST").at(0).json();
  EXPECT_EQ(body["app"], "pos");
  EXPECT_EQ(body["platform"], "windows");
  EXPECT_EQ(body["device_id"], deviceId.toStdString());
  EXPECT_TRUE(body.contains("mac_address"));
  EXPECT_EQ(body["phone"], "+966500000042");
  EXPECT_EQ(body["code"], "123456");
}

TEST_F(EmployeeForgotPinTest, CodeOfWrongLengthIsRefusedLocally)
{
  sheet.phone = "+966500000042";
  for (const char* code : {"12345", "1234567", "abcdef"}) {
    sheet.code = code;
    settle([&] { return sheet.verify(); });
    EXPECT_EQ(keyOf(sheet.error()), "auth.empForgotCodeRequired") << code;
  }
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/phone/verify-otp").isEmpty());
}

TEST_F(EmployeeForgotPinTest, RequestAndVerifyRefusals)
{
  struct Case {
    const char* path;
    int status;
    Json body;
    const char* key;
  };
  const Case cases[] = {
      {"/api/auth/user/phone/request-otp", 429, Json::object(), "auth.reset.errorWait"},
      {"/api/auth/user/phone/request-otp", 400, {{"code", "too_many_requests"}}, "auth.reset.errorWait"},
      {"/api/auth/user/phone/request-otp", 422, Json::object(), "auth.empForgotPhoneRequired"},
      {"/api/auth/user/phone/request-otp", 400, {{"code", "invalid_phone"}}, "auth.empForgotPhoneRequired"},
      {"/api/auth/user/phone/request-otp", 503, Json::object(), "auth.empForgotUnavailable"},
      {"/api/auth/user/phone/request-otp", 500, Json::object(), "auth.reset.errorGeneric"},
      {"/api/auth/user/phone/verify-otp", 422, {{"code", "invalid_code"}, {"attempts_left", 3}}, "auth.reset.errorCodeLeft"},
      {"/api/auth/user/phone/verify-otp", 422, {{"code", "invalid_code"}}, "auth.reset.errorCode"},
      {"/api/auth/user/phone/verify-otp", 422, {{"code", "code_expired"}}, "auth.empForgotExpired"},
      {"/api/auth/user/phone/verify-otp", 429, {{"code", "too_many_attempts"}}, "auth.empForgotExpired"},
      {"/api/auth/user/phone/verify-otp", 423, {{"code", "locked"}}, "auth.reset.errorWait"},
      {"/api/auth/user/phone/verify-otp", 403, {{"code", "device_pending"}}, "auth_err_device_pending_approval"},
      // A success without an access token fails like a non-HTTP error.
      {"/api/auth/user/phone/verify-otp", 200, {{"user", {{"id", 102}}}}, "auth.reset.errorGeneric"},
      {"/api/auth/user/phone/verify-otp", 200, Json::array(), "auth.reset.errorGeneric"},
  };
  for (const auto& c : cases) {
    EmployeeForgotPinSheet s(&http, [this] { return login.phoneLoginDeviceBody(); });
    s.phone = "+966500000042";
    s.code = "123456";
    backend.enqueue("POST", c.path, vtest::FakeResponse::json(c.status, c.body));
    if (QString(c.path).endsWith("request-otp")) settle([&] { return s.send(); });
    else settle([&] { return s.verify(); });
    EXPECT_EQ(keyOf(s.error()), c.key) << c.path << " " << c.status << " " << c.body.dump();
    EXPECT_TRUE(s.isShown());
    EXPECT_FALSE(s.result());
    EXPECT_FALSE(s.busy());
  }
  backend.stop();
  sheet.phone = "+966500000042";
  settle([&] { return sheet.send(); });
  EXPECT_EQ(keyOf(sheet.error()), "auth.reset.errorNetwork");
  sheet.code = "123456";
  settle([&] { return sheet.verify(); });
  EXPECT_EQ(keyOf(sheet.error()), "auth.reset.errorNetwork");
}

}  // namespace

}  // namespace pintest
