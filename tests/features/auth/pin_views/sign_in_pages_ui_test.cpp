// Branch selection, the change-password page, the forgot-password page, the
// employee forgot-PIN dialog and the first-run views clicked through
// offscreen against the fake back end, and drawn for review.
#include "pin_views_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"

#include <QQuickItem>
#include <QQuickView>

#include "core/session/training_mode.h"
#include "core/routes/forced_password_change_args.h"
#include "features/auth/presentation/pin_views/view_presenter.h"
#include "features/onboarding/domain/setup_checklist.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_model.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_ports.h"
#include "features/shift/domain/shift_guard.h"

namespace vel {

namespace {

// Drives the sign-in views offscreen and checks both ends of every flow: what an item shows and
// what the fake back end received. Tests seed users or preferences first, then load a QML snippet,
// look items up by object name, and click or type. A dialog test loads an empty Item as the host,
// starts the coroutine that opens the dialog, and reads its result after a click has closed it.
// Lookups can return null, so a pointer that a test goes on to use is asserted first.
class SignInPagesUi : public pvtest::ViewFixture {
 protected:
  // Prepares both sides of a branch choice: the back end allows user 102 the branches 11 and 12,
  // and the cached "branches" preference holds the list the screen shows. The two are independent,
  // so a test can list a branch, such as 13, that the user is not assigned to.
  void setBranches(const pintest::Json& list)
  {
    seedUser("102")["branch_ids"] = {11, 12};
    pintest::settled(prefs.putString("branches", QString::fromStdString(list.dump())));
  }
};

TEST_F(SignInPagesUi, BranchScreenListsLabelsAndSelects)
{
  // One row for each label case: an English name, an Arabic name only, and no name at all.
  setBranches({{{"id", 11}, {"name_en", "Downtown"}, {"address", "1 Nile St"}},
               {{"id", 12}, {"name_ar", "الفرع الثاني"}},
               {{"id", 13}}});
  router.start();
  load("BranchSelectionScreen { anchors.fill: parent }");
  ASSERT_TRUE(waitFor("branch.card.11"));
  EXPECT_EQ(text("frame.title"), "Select a branch");
  EXPECT_FALSE(find("frame.back"));
  shots("branch_screen");
  // Neither name: "Branch" and the position.
  QQuickItem* list = find("branch.list");
  ASSERT_TRUE(list);
  auto* rows = qvariant_cast<QAbstractItemModel*>(list->property("model"));
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->rowCount(), 3);
  // Looks the role number up by its name, so the test does not depend on the model's numbering.
  // QHash::key() gives 0 for a name it does not hold, so a renamed role would show up as wrong
  // text below.
  const int labelRole = rows->roleNames().key("label");
  // The title above is English, yet this row shows Arabic: a missing English name falls back to
  // the other language before the numbered label is used.
  EXPECT_EQ(rows->data(rows->index(1, 0), labelRole).toString(), "الفرع الثاني");
  // The number is the one-based position, not the id: index 2 gives "Branch 3" although the branch
  // id is 13.
  EXPECT_EQ(rows->data(rows->index(2, 0), labelRole).toString(), "Branch 3");
  click("branch.card.12");
  // The choice goes through the back end before the route changes, so the stored id and the
  // request count are read only after this wait.
  ASSERT_TRUE(vtest::waitUntil([&] { return router.location() == "/layoutScreen"; }));
  EXPECT_EQ(prefs.getDataString("branchId").value_or(""), "12");
  EXPECT_EQ(backend.requestsTo("/api/auth/user/select-branch").size(), 1);
}

TEST_F(SignInPagesUi, BranchScreenWithoutBranchesSaysSo)
{
  // Valid JSON, but an object instead of an array. The screen must treat it as an empty list and
  // show the message instead of failing.
  pintest::settled(prefs.putString("branches", "{\"id\": 1}"));
  load("BranchSelectionScreen { anchors.fill: parent }");
  ASSERT_TRUE(waitFor("branch.empty"));
  EXPECT_EQ(text("branch.empty"), "No branches found for this store. Contact your admin.");
  EXPECT_FALSE(find("branch.list"));
}

TEST_F(SignInPagesUi, BranchSheetClosesWithTrueOnlyAfterAChoice)
{
  setBranches({{{"id", 11}, {"name_en", "Downtown"}}, {{"id", 12}, {"name_en", "Airport"}}});
  load("Item { }");
  // Started without being awaited, so the test can click while the sheet is open. The result is
  // doubly optional: the outer level says the coroutine has ended, the inner one whether a branch
  // was chosen.
  auto answer = vtest::start([] { return showBranchSelectionSheet(); });
  ASSERT_TRUE(waitFor("branchSheet.title"));
  // A tap above the sheet dismisses it.
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(20, 20));
  ASSERT_TRUE(vtest::finish(answer));
  EXPECT_FALSE(answer->value->has_value());  // dismissed: nothing, not false

  // A second opening after a dismissal must work like the first and list the branches again.
  answer = vtest::start([] { return showBranchSelectionSheet(); });
  ASSERT_TRUE(waitFor("branch.card.11"));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "branch_sheet_en_1000.png"));
  click("branch.card.11");
  ASSERT_TRUE(vtest::finish(answer));
  // Compares the whole inner optional, so an empty answer fails here just as false would.
  EXPECT_EQ(*answer->value, std::optional<bool>(true));
}

TEST_F(SignInPagesUi, ChangePasswordChecksLocallyThenForcedModeIsPrefilled)
{
  load("ChangePasswordPage { objectName: \"host\"; anchors.fill: parent }");
  ASSERT_TRUE(waitFor("changePassword.submit"));
  EXPECT_TRUE(find("changePassword.back"));
  EXPECT_FALSE(find("forceChangeBanner"));
  click("changePassword.submit");
  // All three empty: the current and new fields complain, the equal
  // confirmation does not.
  QQuickItem* current = find("changePassword.current");
  QQuickItem* fresh = find("changePassword.new");
  QQuickItem* confirm = find("changePassword.confirm");
  // The three pointers are dereferenced below, so a missing field has to stop the test here.
  ASSERT_TRUE(current && fresh && confirm);
  EXPECT_FALSE(current->property("errorText").toString().isEmpty());
  EXPECT_FALSE(fresh->property("errorText").toString().isEmpty());
  EXPECT_TRUE(confirm->property("errorText").toString().isEmpty());
  // Typing a strong password clears its error and fills the meter.
  type("changePassword.new", "Abcdefgh1!");
  // The error goes away on typing alone, with no second submit.
  EXPECT_TRUE(fresh->property("errorText").toString().isEmpty());
  EXPECT_EQ(text("passwordStrengthMeter.label"), "Strong");
  shots("change_password");

  // This loads a second page, so its items are looked up anew. The pointers taken above belong to
  // the first page.
  load("ChangePasswordPage { objectName: \"host\"; anchors.fill: parent; forced: true }");
  QQuickItem* page = find("host");
  ASSERT_TRUE(page);
  // The arguments are a C++ value type that the QML text cannot spell out, so they are set as a
  // property after loading. Pending events are then processed to let the page react before it is
  // checked.
  page->setProperty("forcedArgs", QVariant::fromValue(ForcedPasswordChangeArgs{"owner@demo.test", "Temp-pass-1"}));
  QCoreApplication::processEvents();
  ASSERT_TRUE(waitFor("forceChangeBanner"));
  // Forced mode swaps the ordinary back button for a way back to the login page.
  EXPECT_FALSE(find("changePassword.back"));
  EXPECT_TRUE(find("changePassword.backToLogin"));
  // The temporary password from the arguments is already in the current-password field, so the
  // user types only the new one.
  EXPECT_EQ(text("changePassword.current.input"), "Temp-pass-1");
  shots("change_password_forced");
}

TEST_F(SignInPagesUi, ForgotPasswordRequestsACodeAndCountsDown)
{
  load("ForgotPasswordScreen { anchors.fill: parent; Component.onCompleted: start(\"\") }");
  ASSERT_TRUE(waitFor("auth.reset.send"));
  type("auth.reset.account", "owner@demo.test");
  ASSERT_TRUE(find("auth.reset.channel.email"));
  // An e-mail account selects the e-mail channel, disables SMS and shows no country choice, since
  // those two belong to phone numbers.
  EXPECT_TRUE(find("auth.reset.channel.email")->property("selected").toBool());
  EXPECT_FALSE(find("auth.reset.channel.sms")->isEnabled());
  EXPECT_FALSE(find("auth.reset.country.+20"));
  shots("forgot_password_request");
  click("auth.reset.send");
  ASSERT_TRUE(waitFor("auth.reset.code"));
  const auto sent = backend.requestsTo("/api/auth/user/forgot-password");
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0].json()["email"], "owner@demo.test");
  // Only the start of the label is compared, because the seconds after it keep changing. The link
  // stays disabled while the count-down runs.
  EXPECT_TRUE(find("auth.reset.resend")->property("label").toString().startsWith("Resend in"));
  EXPECT_FALSE(find("auth.reset.resend")->property("linkEnabled").toBool());
  type("auth.reset.code", "12a345");
  // The field drops the letter, so "12a345" becomes "12345". That leaves five digits, one short,
  // which is what makes the save below fail locally.
  EXPECT_EQ(find("auth.reset.code")->property("text").toString(), "12345");
  click("auth.reset.save");
  ASSERT_TRUE(find("auth.reset.codeError"));
  EXPECT_EQ(find("auth.reset.codeError")->property("message").toString(), "Enter the 6-digit code.");
  type("auth.reset.password", "Abcdefgh1");
  shots("forgot_password_code");
  // Back returns to the request step.
  click("auth.back");
  ASSERT_TRUE(waitFor("auth.reset.send"));
}

TEST_F(SignInPagesUi, EmployeeForgotPinSendsTheCleanedPhone)
{
  load("Item { }");
  // The lambda captures nothing, so its coroutine does not depend on the lambda object staying
  // alive.
  auto deviceBody = []() -> QCoro::Task<nlohmann::ordered_json> {
    co_return nlohmann::ordered_json{{"app", "pos"}, {"platform", "windows"}, {"device_id", "dev-1"}};
  };
  auto model = vtest::start([&] { return showEmployeeForgotPin(deviceBody); });
  ASSERT_TRUE(waitFor("emp-forgot-phone"));
  // Too short for a phone number: the click must show an error in the dialog and send no request
  // for a code.
  type("emp-forgot-phone", "12345");
  click("emp-forgot-primary");
  EXPECT_TRUE(backend.requestsTo("/api/auth/user/phone/request-otp").isEmpty());
  EXPECT_FALSE(find("emp-forgot-error") == nullptr);
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "emp_forgot_pin_en_1000.png"));
  click("emp-forgot-close");
  ASSERT_TRUE(vtest::finish(model));
  // Closing before the sign-in is complete hands back no session.
  EXPECT_FALSE(model->value->has_value());
}

TEST_F(SignInPagesUi, EmployeeForgotPinSignsInWithTheOpenersDeviceFieldsAndHandsBackTheSession)
{
  // The verified phone has to belong to a seeded user. This number is the one typed below, and it
  // leads to the token of user 102.
  seedUser("102")["phone"] = "+966500000042";
  load("Item { }");
  auto deviceBody = []() -> QCoro::Task<nlohmann::ordered_json> {
    co_return nlohmann::ordered_json{{"app", "pos"}, {"platform", "windows"}, {"device_id", "dev-opener"}};
  };
  auto model = vtest::start([&] { return showEmployeeForgotPin(deviceBody); });
  ASSERT_TRUE(waitFor("emp-forgot-phone"));
  type("emp-forgot-phone", "+966500000042");
  click("emp-forgot-primary");
  // Waits for the request first and for the code field second, so a failure tells whether the
  // phone was not sent or the dialog did not move on.
  ASSERT_TRUE(vtest::waitUntil([&] { return !backend.requestsTo("/api/auth/user/phone/request-otp").isEmpty(); }));
  ASSERT_TRUE(waitFor("emp-forgot-code"));
  type("emp-forgot-code", "123456");
  click("emp-forgot-primary");
  // Nothing clicks close here: a verified code ends the dialog by itself.
  ASSERT_TRUE(vtest::finish(model));
  ASSERT_TRUE(model->value->has_value());
  EXPECT_EQ((*model->value)->accessToken, "demo-token-102");
  const auto verify = backend.requestsTo("/api/auth/user/phone/verify-otp", "POST");
  ASSERT_EQ(verify.size(), 1);
  // The id comes from this test's own callback, which proves that the dialog sends the device
  // fields supplied by whoever opened it.
  EXPECT_EQ(verify[0].json()["device_id"], "dev-opener");

  // The next opening is a dialog of its own: closed, it hands back nothing.
  auto again = vtest::start([] { return showEmployeeForgotPin({}); });
  ASSERT_TRUE(waitFor("emp-forgot-close"));
  click("emp-forgot-close");
  ASSERT_TRUE(vtest::finish(again));
  EXPECT_FALSE(again->value->has_value());
}

TEST_F(SignInPagesUi, OpenShiftSheetOpensWithTheTypedCashAndOneKey)
{
  int calls = 0;
  // Fails the first call and accepts the later ones, so two clicks on the same button take the
  // sheet through an error and then a success. The counter is captured by reference and has to
  // outlive the requests.
  backend.on("POST", "/api/store/shift/open", [&](const vtest::FakeRequest& req) {
    ++calls;
    if (calls == 1) return vtest::FakeResponse::json(500, {{"message", "Server down"}});
    return vtest::FakeResponse::json(200, {{"shift", {{"id", 5}, {"status", "open"}}}, {"carried_order_ids", {1, 2, 3}}});
  });
  load("Item { }");
  auto opened = vtest::start([] { return showOpenShiftFirst(); });
  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  for (const char* k : {"firstRun.shift.key.0", "firstRun.shift.key.1", "firstRun.shift.key.5", "firstRun.shift.key.."})
    click(k);
  // The keys 0, 1, 5 and the point give "15.": the leading zero does not stay in front of the 1,
  // and a trailing point is allowed while typing.
  EXPECT_EQ(text("firstRun.shift.amount"), "15.");
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), "open_shift_first_en_1000.png"));
  click("firstRun.shift.open");
  ASSERT_TRUE(waitFor("firstRun.shift.error"));
  // After the 500 the sheet stays open with its amount, so the second click is a retry and not a
  // new opening.
  EXPECT_FALSE(opened->done);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::finish(opened));
  EXPECT_EQ(opened->value, true);
  const auto sent = backend.requestsTo("/api/store/shift/open");
  ASSERT_EQ(sent.size(), 2);
  // The unfinished text "15." is sent as the number 15.0.
  EXPECT_DOUBLE_EQ(sent[1].json()["opening_cash"].get<double>(), 15.0);
  // The retry from the same sheet reuses its key.
  EXPECT_FALSE(sent[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key"));
  // An accepted answer also has to reach the shift guard, not merely close the sheet.
  EXPECT_TRUE(providers.shiftGuard().hasActiveShift());
}

namespace {
// The sheet's answer, once it closes.
QCoro::Task<void> signInPagesSheetRun(QCoro::Task<bool> sheet, std::shared_ptr<std::optional<bool>> out)
{
  // The optional stays empty until the sheet has closed, which lets a test tell "still open" from
  // an answer of false. The shared pointer is held by the coroutine itself, so the target still
  // exists if the test has already returned.
  out->emplace(co_await std::move(sheet));
}
}  // namespace

// An answer that is no shift leaves the sheet asking; the back end's "already
// open" joins the shift it names, which the till then keeps.
TEST_F(SignInPagesUi, OpenShiftSheetJoinsTheOpenShiftAndRefusesAnAnswerThatIsNone)
{
  // Queued answers are used in order. The first has status 200 but an array as its body, so
  // success must be judged by the content and not by the status alone.
  backend.enqueue("POST", "/api/store/shift/open", vtest::FakeResponse::json(200, nlohmann::ordered_json::array()));
  backend.enqueue("POST", "/api/store/shift/open",
                  vtest::FakeResponse::json(422, {{"message", "A shift is already OPEN for this branch."},
                                                  {"shift", {{"id", "s-9"}, {"status", "open"}}}}));
  load("Item { }");
  auto opened = std::make_shared<std::optional<bool>>();
  // The returned task is dropped on purpose: a QCoro coroutine starts at once and keeps running
  // without it, and the result arrives through the shared optional.
  signInPagesSheetRun(showOpenShiftFirst(), opened);
  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  click("firstRun.shift.key.5");
  click("firstRun.shift.open");
  ASSERT_TRUE(waitFor("firstRun.shift.error"));
  EXPECT_FALSE(opened->has_value());
  // The refused answer must leave no trace in the guard either.
  EXPECT_FALSE(providers.shiftGuard().hasActiveShift());
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return opened->has_value(); }));
  EXPECT_EQ(*opened, true);
  ASSERT_TRUE(providers.shiftGuard().current());
  // The id is taken from the body of the 422 answer, so the error path carries the shift through
  // to the guard.
  EXPECT_EQ(providers.shiftGuard().current()->id, QStringLiteral("s-9"));
}

// The till as the card sees it: products and a printer, no alerts yet.
class ChecklistTillStandIn final : public SetupChecklistCardPorts {
 public:
  // Together with the configured printer this makes two finished steps out of four. The refused
  // notifications keep the third from counting.
  bool productsLoaded() const override { return true; }
  QCoro::Task<bool> hasConfiguredPrinter() override { co_return true; }
  QCoro::Task<bool> notificationsGranted() override { co_return false; }
  QCoro::Task<void> requestNotifications() override { co_return; }
  QCoro::Task<void> openHardwareHub() override { co_return; }
  void addProducts(QQuickItem*) override {}
};

TEST_F(SignInPagesUi, ChecklistCardCountsAndHides)
{
  ChecklistTillStandIn till;
  SetupChecklist checklist{prefs};
  // The checklist has to be active before the card receives it, since the card disappears once the
  // checklist is no longer active.
  QCoro::waitFor(checklist.activate());
  ASSERT_TRUE(checklist.isActive());
  load("SetupChecklistCard { objectName: \"checklistCard\"; width: parent.width - 32; x: 16; y: 16 }", {1000, 420});
  // The card follows the till's checklist, as the root gives it.
  ASSERT_TRUE(view && view->rootObject());
  auto* cardHost = view->rootObject()->findChild<QObject*>(QStringLiteral("checklistCard"));
  ASSERT_TRUE(cardHost);
  auto* vm = cardHost->property("vm").value<QObject*>();
  ASSERT_TRUE(vm);
  // Wrapped explicitly as QObject*, the type in which the view model takes its ports, instead of
  // as a pointer to the derived class.
  vm->setProperty("till", QVariant::fromValue<QObject*>(&till));
  vm->setProperty("checklist", QVariant::fromValue<QObject*>(&checklist));
  ASSERT_TRUE(waitFor("setup.checklist"));
  // The printer and notification answers come from coroutines, so the count may reach 2/4 only
  // after the card is already visible.
  ASSERT_TRUE(vtest::waitUntil([&] { return text("setup.checklist.count").contains("2/4"); }));
  EXPECT_TRUE(find("setup.checklist.practice"));
  shots("setup_checklist", 420);
  click("setup.checklist.toggle");
  // The toggle folds the rows away but keeps the card, whose close button is used next.
  EXPECT_FALSE(find("setup.checklist.products"));
  click("setup.checklist.close");
  EXPECT_TRUE(gone("setup.checklist"));
  // Closing switches off the checklist object itself, not only the view that shows it.
  EXPECT_FALSE(checklist.isActive());
}

}  // namespace

}  // namespace vel
