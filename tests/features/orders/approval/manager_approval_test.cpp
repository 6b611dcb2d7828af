// The manager approval: PIN rules, the audit reason, the approvers from the
// back end, and the dialog's state holder (preselection, keypad, reason,
// submit that stays open on a refusal, the cached list on reopening).
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "checkout_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/models/login_model.h"
#include "fake_backend.h"
#include "features/orders/presentation/approval/manager_approval_cubit.h"
#include "order_items_routes.h"
#include "test_support.h"

namespace {

using ApprovalJson = nlohmann::ordered_json;

TEST(ApprovalPin, DigitsOfEveryScriptAndFourToSix) {
  struct Case {
    QString typed;
    QString normalised;
    bool valid;
  };
  // Non-digits are dropped and the length is judged afterwards: "12a34" becomes 1234 and is valid.
  // Too many digits are not cut to fit, so "1234567" stays as typed and is refused.
  const std::vector<Case> cases = {
      {QStringLiteral("١٢٣٤"), QStringLiteral("1234"), true},
      {QStringLiteral("۱۲۳۴۵۶"), QStringLiteral("123456"), true},
      {QStringLiteral("123"), QStringLiteral("123"), false},
      {QStringLiteral("1234567"), QStringLiteral("1234567"), false},
      {QStringLiteral("12a34"), QStringLiteral("1234"), true},
      {QStringLiteral(" 9 8-7 6 "), QStringLiteral("9876"), true},
      {QString(), QString(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vel::normalizePinDigits(c.typed), c.normalised) << c.typed.toStdString();
    EXPECT_EQ(vel::isValidApprovalPin(c.typed), c.valid) << c.typed.toStdString();
  }
}

TEST(ApprovalPin, TheAuditReasonIsTheWireCodeAndTheNote) {
  struct Case {
    std::optional<vel::VoidReasonCode> reason;
    std::optional<QString> note;
    QString audit;
  };
  // Without a chosen reason the code is "pos_cancel", so the audit text is not left empty. The
  // note is trimmed and follows after a colon; one made of spaces adds nothing, not even the
  // colon.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, QStringLiteral("pos_cancel")},
      {vel::VoidReasonCode::wrongItem, std::nullopt, QStringLiteral("wrong_item")},
      {vel::VoidReasonCode::customerCancel, QStringLiteral("  cold  "), QStringLiteral("customer_cancel: cold")},
      {vel::VoidReasonCode::equipmentFail, QStringLiteral("   "), QStringLiteral("equipment_fail")},
      {vel::VoidReasonCode::freeKey, QStringLiteral("x"), QStringLiteral("free_key: x")},
      {std::nullopt, QStringLiteral("n"), QStringLiteral("pos_cancel: n")},
  };
  for (const auto& c : cases) {
    vel::ManagerApprovalResult r;
    r.reasonCode = c.reason;
    r.note = c.note;
    EXPECT_EQ(r.auditReason(), c.audit);
  }
}

TEST(ApprovalPin, PreselectTheUserThenTheOnlyOne) {
  vel::approval::Approver a;
  a.id = "1";
  vel::approval::Approver b;
  b.id = "2";
  using Cubit = vel::ManagerApprovalCubit;
  // The signed-in user wins if listed. Otherwise a choice is made only when the list has a single
  // entry; with two entries and the unknown id "9" it stays open, so no PIN is tied to a manager
  // nobody picked.
  EXPECT_EQ(Cubit::preselect({a, b}, QStringLiteral("2")), QStringLiteral("2"));
  EXPECT_EQ(Cubit::preselect({a, b}, QStringLiteral("9")), std::nullopt);
  EXPECT_EQ(Cubit::preselect({a, b}, std::nullopt), std::nullopt);
  EXPECT_EQ(Cubit::preselect({a}, QStringLiteral("9")), QStringLiteral("1"));
  EXPECT_EQ(Cubit::preselect({}, QStringLiteral("1")), std::nullopt);
}

TEST(ApprovalPin, DisplayNamesFallBackInOrder) {
  // The numeric id becomes text and the 1 counts as true, so both forms are accepted from the back
  // end. The name is trimmed when it is shown.
  vel::approval::Approver a = vel::approval::Approver::fromJson(
      ApprovalJson{{"id", 5}, {"name", " Sam "}, {"name_ar", "سامي"}, {"is_owner", 1}});
  EXPECT_EQ(a.id, QStringLiteral("5"));
  EXPECT_TRUE(a.isOwner);
  EXPECT_EQ(a.displayName("ar", 1), QStringLiteral("سامي"));
  EXPECT_EQ(a.displayName("en", 1), QStringLiteral("Sam"));
  vel::approval::Approver blank = vel::approval::Approver::fromJson(ApprovalJson{{"id", 6}, {"name", " "}});
  // A blank name is treated as missing. The second argument is the number used in the fallback, so
  // people without a name can still be told apart in the list.
  EXPECT_EQ(blank.displayName("en", 3), QStringLiteral("Manager 3"));
  EXPECT_EQ(blank.displayName("ar", 2), QStringLiteral("مدير 2"));
}

class ApprovalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::installAuthRoutes(backend);
    // The own-PIN PUT; the item edits' approvers (with their PINs) after it.
    vtest::installCheckoutRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    // The client is started only after the routes are in place, so no request can meet a back end
    // that does not know them yet.
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  void TearDown() override {
    qunsetenv("VELMORA_API_BASE_URL");
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  }

  // Builds the dialog's state holder without loading the list. A test can therefore look at the
  // loading state or prepare the back end's answer before calling load().
  std::unique_ptr<vel::ManagerApprovalCubit> open(const QString& permission, bool requireReason,
                                                  std::optional<QString> userId = std::nullopt,
                                                  bool showRestock = false) {
    vel::ManagerApprovalRequest req;
    req.title = "Void";
    req.message = "Needs a manager";
    req.permission = permission;
    req.requireReason = requireReason;
    req.showRestock = showRestock;
    auto verify = [this](vel::ManagerApprovalResult r) -> QCoro::Task<std::optional<QString>> {
      // Kept before it is judged, so refused attempts are in the list as well. An empty result
      // means approved, and a text is shown as the error; "1357" is the one PIN this verifier
      // accepts.
      submitted.push_back(r);
      if (r.pin == QStringLiteral("1357")) co_return std::nullopt;
      co_return QStringLiteral("Wrong manager PIN");
    };
    auto cubit = std::make_unique<vel::ManagerApprovalCubit>(http, prefs, approvers, req, verify, userId);
    return cubit;
  }
  // These wrappers block until the coroutine has ended, so the state can be checked on the next
  // line. A test that must look inside a running submit uses submitFromView instead.
  void load(vel::ManagerApprovalCubit& c) { vtest::resultOf([&] { return c.load(); }); }
  void submit(vel::ManagerApprovalCubit& c) { vtest::resultOf([&] { return c.submit(); }); }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  // The approvers every dialog of a test shares, as the till's host keeps them.
  std::shared_ptr<vel::ManagerApprovalCubit::ApproverLists> approvers = std::make_shared<vel::ManagerApprovalCubit::ApproverLists>();
  std::vector<vel::ManagerApprovalResult> submitted;
};

TEST_F(ApprovalDialogTest, TheOnlyApproverIsPreselectedAndAReasonIsRequired) {
  auto dialog = open(QStringLiteral("order_void"), true);
  QAbstractItemModelTester tester(dialog->approverModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_TRUE(dialog->loading());
  load(*dialog);
  ASSERT_EQ(backend.requestsTo(QStringLiteral("/api/store/users/approvers")).size(), 1);
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/users/approvers"))[0].query.queryItemValue("permission"),
            QStringLiteral("order_void"));
  // The owner holds every permission, the shift manager holds order_void.
  ASSERT_EQ(dialog->approverModel()->rowCount(), 2);
  EXPECT_EQ(dialog->approverRows().at(0).label, QStringLiteral("Demo Owner (Owner)"));
  // Two people may approve and no user id was given, so the choice is left to the cashier.
  EXPECT_EQ(dialog->selectedId(), QString());  // two approvers, nobody signed in

  auto refund = open(QStringLiteral("order_refund"), true, QStringLiteral("103"));
  load(*refund);
  EXPECT_EQ(refund->selectedId(), QStringLiteral("103"));
  EXPECT_EQ(refund->approverRows().at(1).label, QStringLiteral("Shift Manager (you)"));
  EXPECT_TRUE(refund->approverRows().at(1).selected);

  // The list is replaced and a permission is used that no earlier dialog in this test asked for,
  // so the shared cache has no list for it. One entry remains and is picked without a user id.
  backend.seed()["approvers"] = ApprovalJson::array({{{"id", 103}, {"name", "Only"}, {"supervisor_pin", "1357"},
                                                      {"permissions", ApprovalJson::array({"x"})}}});
  auto single = open(QStringLiteral("x"), true);
  load(*single);
  EXPECT_EQ(single->selectedId(), QStringLiteral("103"));
  // Four digits make a valid PIN, and an approver is already selected. The missing reason is the
  // only thing that still blocks the submit.
  for (const char* d : {"1", "3", "5", "7"}) single->keypad(QString::fromLatin1(d));
  EXPECT_FALSE(single->canSubmit());  // no reason yet
  single->chooseReason(QStringLiteral("wrong_item"));
  EXPECT_TRUE(single->canSubmit());
}

TEST_F(ApprovalDialogTest, TheKeypadTakesSixDigitsOfEveryScript) {
  auto dialog = open(QStringLiteral("order_void"), false);
  // Seven digits and one letter are pressed. The "x" is passed over and the 7 comes after the
  // sixth digit, so the PIN stays at 123456.
  for (const QString& key : {QStringLiteral("١"), QStringLiteral("۲"), QStringLiteral("3"), QStringLiteral("x"),
                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")})
    dialog->keypad(key);
  EXPECT_EQ(dialog->state().pin, QStringLiteral("123456"));
  dialog->keypad(QStringLiteral("<"));
  EXPECT_EQ(dialog->state().pin, QStringLiteral("12345"));
  // The result tells whether the text was taken as a digit: letters give false and leave the PIN
  // as it was, a digit of another script gives true.
  EXPECT_FALSE(dialog->typed(QStringLiteral("ab")));
  EXPECT_TRUE(dialog->typed(QStringLiteral("٩")));
  EXPECT_EQ(dialog->pinLength(), 6);
  dialog->keypad(QStringLiteral("C"));
  EXPECT_EQ(dialog->pinLength(), 0);
}

TEST_F(ApprovalDialogTest, ARefusalKeepsTheDialogOpenWithAnEmptyPin) {
  auto dialog = open(QStringLiteral("order_void"), true);
  load(*dialog);
  QSignalSpy finished(dialog.get(), &vel::ManagerApprovalCubit::finished);
  dialog->selectApprover(QStringLiteral("103"));
  dialog->chooseReason(QStringLiteral("customer_cancel"));
  dialog->setNote(QStringLiteral("  cold "));
  // A valid PIN by length, so it gets past the dialog's own check and is refused by the verifier.
  for (const char* d : {"0", "0", "0", "0"}) dialog->keypad(QString::fromLatin1(d));
  submit(*dialog);
  EXPECT_EQ(dialog->error(), QStringLiteral("Wrong manager PIN"));
  // Only the PIN is emptied. The approver, the reason and the note stay, so the next attempt needs
  // just the PIN, and the finished signal is not sent.
  EXPECT_EQ(dialog->pinLength(), 0);
  EXPECT_FALSE(dialog->submitting());
  EXPECT_EQ(dialog->selectedId(), QStringLiteral("103"));
  EXPECT_EQ(dialog->reasonWire(), QStringLiteral("customer_cancel"));
  EXPECT_EQ(finished.count(), 0);
  // Typing again clears the error; the right PIN closes with true.
  for (const char* d : {"1", "3", "5", "7"}) dialog->keypad(QString::fromLatin1(d));
  EXPECT_EQ(dialog->error(), QString());
  submit(*dialog);
  // One signal after two submits: a refusal is not an end. Its argument tells the caller whether
  // the approval was given.
  ASSERT_EQ(finished.count(), 1);
  EXPECT_TRUE(finished[0][0].toBool());
  ASSERT_EQ(submitted.size(), 2u);
  EXPECT_EQ(submitted[1].approverId, QStringLiteral("103"));
  EXPECT_EQ(submitted[1].pin, QStringLiteral("1357"));
  EXPECT_EQ(submitted[1].note, QStringLiteral("cold"));
  // This dialog did not show the restock choice, so the result says nothing about it instead of
  // saying no.
  EXPECT_EQ(submitted[1].restock, std::nullopt);
  EXPECT_EQ(submitted[1].auditReason(), QStringLiteral("customer_cancel: cold"));
}

TEST_F(ApprovalDialogTest, TheRestockChoiceStartsOnWasteAndTravelsOnlyWhenAsked) {
  auto dialog = open(QStringLiteral("order_void"), false, QStringLiteral("103"), true);
  load(*dialog);
  EXPECT_FALSE(dialog->restock());
  for (const char* d : {"0", "0", "0", "0"}) dialog->keypad(QString::fromLatin1(d));
  submit(*dialog);
  ASSERT_EQ(submitted.size(), 1u);
  // An empty optional is not equal to false, so this also proves that a value was sent. The
  // untouched choice travels as an explicit no because the dialog showed it.
  EXPECT_EQ(submitted[0].restock, false);
  EXPECT_EQ(submitted[0].reasonCode, std::nullopt);
  EXPECT_EQ(submitted[0].auditReason(), QStringLiteral("pos_cancel"));
  // The choice is made after a refusal and is part of the second result only. The result is built
  // at each submit, so later changes count.
  dialog->setRestock(true);
  for (const char* d : {"1", "3", "5", "7"}) dialog->keypad(QString::fromLatin1(d));
  submit(*dialog);
  ASSERT_EQ(submitted.size(), 2u);
  EXPECT_EQ(submitted[1].restock, true);
  // Once closed, nothing more is taken.
  dialog->keypad(QStringLiteral("1"));
  EXPECT_EQ(dialog->pinLength(), 0);
  EXPECT_FALSE(dialog->canSubmit());
}

TEST_F(ApprovalDialogTest, BackClosesWithFalseAndAReopenedDialogShowsTheCachedList) {
  auto first = open(QStringLiteral("order_void"), false);
  load(*first);
  QSignalSpy finished(first.get(), &vel::ManagerApprovalCubit::finished);
  first->cancel();
  ASSERT_EQ(finished.count(), 1);
  // The same signal as for an approval, with false. The caller waits for one event and reads the
  // outcome from it.
  EXPECT_FALSE(finished[0][0].toBool());

  auto again = open(QStringLiteral("order_void"), false);
  // A prepared answer is used before the normal route and only once. Here it makes the refresh of
  // the second dialog fail while the list from the first is in the shared cache.
  backend.enqueue("GET", QStringLiteral("/api/store/users/approvers"),
                  vtest::FakeResponse::json(500, {{"message", "down"}}));
  load(*again);
  // The cached list shows at once; the failed refresh behind it changes nothing.
  EXPECT_FALSE(again->loading());
  EXPECT_EQ(again->loadError(), QString());
  EXPECT_EQ(again->approverModel()->rowCount(), 2);
}

TEST_F(ApprovalDialogTest, AFailedFirstLoadShowsTheErrorAndRetries) {
  // The body is not JSON, so there is no server message to show and the dialog falls back to its
  // own text. The answer is used up by this load, which is why the second one succeeds.
  backend.enqueue("GET", QStringLiteral("/api/store/users/approvers"), vtest::FakeResponse::raw(500, "x"));
  auto dialog = open(QStringLiteral("order_void"), false);
  load(*dialog);
  EXPECT_EQ(dialog->loadError(), QStringLiteral("Could not load managers"));
  EXPECT_FALSE(dialog->hasApprovers());
  load(*dialog);
  EXPECT_TRUE(dialog->hasApprovers());
  EXPECT_EQ(dialog->loadError(), QString());
}

TEST_F(ApprovalDialogTest, SomePermissionsAreAskedAgainAsOrderVoid) {
  // The first request is refused with "unknown_permission". The function then asks once more for
  // order_void, so a back end that does not know a newer permission can still supply approvers.
  backend.enqueue("GET", QStringLiteral("/api/store/users/approvers"),
                  vtest::FakeResponse::json(422, {{"code", "unknown_permission"}}));
  const auto r =
      vtest::resultOf([this] { return vel::checkoutApproversFor(http, QStringLiteral("branch_edit")); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().size(), 2u);
  const auto asked = backend.requestsTo(QStringLiteral("/api/store/users/approvers"));
  ASSERT_EQ(asked.size(), 2);
  // The second request, not the first, carries the replacement; the caller sees only its
  // successful result.
  EXPECT_EQ(asked[1].query.queryItemValue("permission"), QStringLiteral("order_void"));
}

// The dialog reads the list as the checkout does: a row without an id
// names nobody a PIN could be checked for, and is not offered.
TEST_F(ApprovalDialogTest, AListedRowWithoutAnIdIsNotOffered) {
  backend.seed()["approvers"] = ApprovalJson::array({{{"name", "Nobody"}, {"is_owner", true}},
                                                     {{"id", ""}, {"name", "Blank"}, {"is_owner", true}},
                                                     {{"id", 101}, {"name", "Demo Owner"}, {"is_owner", true}}});
  auto dialog = open(QStringLiteral("order_void"), false);
  load(*dialog);
  ASSERT_TRUE(dialog->hasApprovers());
  // The rows with a missing and with an empty id are dropped before the preselection. That leaves
  // one approver out of three, and this one is picked as the only choice.
  ASSERT_EQ(dialog->state().approvers.size(), 1u);
  EXPECT_EQ(dialog->state().approvers[0].id, QStringLiteral("101"));
  EXPECT_EQ(dialog->selectedId(), QStringLiteral("101")) << "the only one is picked";
}

// A signed-in user who holds `permissions` (none: a cashier without any).
void approvalSignIn(vel::CacheHelper& prefs, const QString& id, ApprovalJson permissions) {
  // Writes the user into the preferences that the dialog reads, so it has to be called before
  // load(). A second call replaces the user, which lets one test play two people.
  ApprovalJson j = {{"access_token", "t"},
                    {"user",
                     {{"id", id.toStdString()}, {"name_en", "Mona"}, {"email", "mona@demo.test"}, {"store_id", "1"},
                      {"permission_names", permissions}, {"store", {{"id", "1"}}}}}};
  QFuture<bool> f = vel::CachingData::cacheUserDataInfo(prefs, vel::LoginModel::fromJson(j));
  vtest::waitUntil([&] { return f.isFinished(); });
}

TEST_F(ApprovalDialogTest, AnEmptyListOpensTheOwnPinSetupOnlyForAUserWhoMayApprove) {
  backend.seed()["approvers"] = ApprovalJson::array();
  // The user is not listed and holds no permission to approve. Offering a PIN setup would lead
  // nowhere, as the PIN could not approve this action.
  approvalSignIn(prefs, QStringLiteral("107"), ApprovalJson::array());
  auto cashier = open(QStringLiteral("order_void"), false, QStringLiteral("107"));
  load(*cashier);
  EXPECT_FALSE(cashier->selfMissing());
  EXPECT_FALSE(cashier->setupMode());  // the view tells that nobody has a PIN yet
  EXPECT_FALSE(cashier->hasApprovers());

  approvalSignIn(prefs, QStringLiteral("108"), ApprovalJson::array({"order_void"}));
  auto manager = open(QStringLiteral("order_void"), false, QStringLiteral("108"));
  load(*manager);
  // The same empty list, but this user holds order_void. With nobody to choose from, the setup
  // opens at once.
  EXPECT_TRUE(manager->selfMissing());
  EXPECT_TRUE(manager->setupMode());
}

TEST_F(ApprovalDialogTest, TheOwnPinIsTypedTwiceSavedAndApprovesAtOnce) {
  backend.seed()["approvers"] = ApprovalJson::array();
  approvalSignIn(prefs, QStringLiteral("108"), ApprovalJson::array({"order_void"}));
  auto dialog = open(QStringLiteral("order_void"), false, QStringLiteral("108"));
  load(*dialog);
  ASSERT_TRUE(dialog->setupMode());
  // A sixth digit moves the typing to the confirmation; a seventh is not taken.
  for (const char* d : {"1", "3", "5", "7", "9", "2"}) dialog->keypad(QString::fromLatin1(d));
  EXPECT_EQ(dialog->setupField(), 1);
  EXPECT_FALSE(dialog->canSaveSetup());  // nothing confirmed yet
  // The seventh digit is dropped, which leaves 135799 against the 135792 above. Both have a valid
  // length, so only the comparison can catch the difference.
  for (const char* d : {"1", "3", "5", "7", "9", "9", "9"}) dialog->keypad(QString::fromLatin1(d));
  EXPECT_EQ(dialog->setupConfirmLength(), 6);
  vtest::resultOf([&] { return dialog->saveSetup(); });
  EXPECT_EQ(dialog->setupError(), QStringLiteral("The two PINs don't match — enter the confirmation again"));
  // Only the confirmation is emptied and the typing stays there, so the new PIN need not be typed
  // again. The dialog finds the mismatch itself and sends no request.
  EXPECT_EQ(dialog->setupConfirmLength(), 0);
  EXPECT_EQ(dialog->setupField(), 1);
  EXPECT_TRUE(backend.requestsTo(QStringLiteral("/api/store/employees/108/supervisor-pin")).isEmpty());

  // Digits of three scripts give 135792 again. The request below shows that both fields are sent
  // with Latin digits.
  for (const QString& d : {QStringLiteral("١"), QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"),
                           QStringLiteral("۹"), QStringLiteral("2")})
    dialog->keypad(d);
  QSignalSpy finished(dialog.get(), &vel::ManagerApprovalCubit::finished);
  vtest::resultOf([&] { return dialog->saveSetup(); });
  const auto saved = backend.requestsTo(QStringLiteral("/api/store/employees/108/supervisor-pin"), "PUT");
  ASSERT_EQ(saved.size(), 1);
  EXPECT_EQ(saved[0].json().dump(), R"({"pin":"135792","pin_confirmation":"135792"})");
  // The user heads the list, chosen, and the new PIN went to the verifier.
  ASSERT_EQ(dialog->approverModel()->rowCount(), 1);
  EXPECT_EQ(dialog->approverRows().at(0).label, QStringLiteral("Mona (you)"));
  // Saving goes straight on to a submit with the new PIN, because no reason is required here.
  // Saving and approving are separate steps: the PIN stays saved although this verifier refuses
  // it.
  ASSERT_EQ(submitted.size(), 1u);
  EXPECT_EQ(submitted[0].approverId, QStringLiteral("108"));
  EXPECT_EQ(submitted[0].pin, QStringLiteral("135792"));
  EXPECT_FALSE(dialog->setupMode());
  EXPECT_EQ(finished.count(), 0);  // the verifier refused this PIN: the dialog stays
  EXPECT_EQ(dialog->error(), QStringLiteral("Wrong manager PIN"));
}

TEST_F(ApprovalDialogTest, ASavedPinWaitsForTheReasonAndARefusedSaveShowsTheServersText) {
  approvalSignIn(prefs, QStringLiteral("108"), ApprovalJson::array({"order_void"}));
  auto dialog = open(QStringLiteral("order_void"), true, QStringLiteral("108"));
  load(*dialog);
  // Listed managers, but not this one: the setup is offered under the list.
  ASSERT_TRUE(dialog->hasApprovers());
  EXPECT_TRUE(dialog->selfMissing());
  EXPECT_FALSE(dialog->setupMode());
  // Opened by hand, as the list is not empty and the dialog therefore starts with the choice of a
  // manager.
  dialog->openSetup(true);
  for (const char* d : {"2", "4", "6", "8"}) dialog->keypad(QString::fromLatin1(d));
  // Four digits are already valid but could still become five or six, so the dialog cannot tell
  // that the PIN is complete and waits for the tap.
  EXPECT_EQ(dialog->setupField(), 0);  // four digits: the confirmation is tapped
  dialog->selectSetupField(1);
  for (const char* d : {"2", "4", "6", "8"}) dialog->keypad(QString::fromLatin1(d));
  backend.enqueue("PUT", QStringLiteral("/api/store/employees/108/supervisor-pin"),
                  vtest::FakeResponse::json(422, {{"message", "This PIN is taken"}}));
  vtest::resultOf([&] { return dialog->saveSetup(); });
  EXPECT_EQ(dialog->setupError(), QStringLiteral("This PIN is taken"));
  EXPECT_TRUE(dialog->setupMode());
  EXPECT_EQ(dialog->setupNewLength(), 4);  // what was typed stays

  // Nothing is typed in between. Both fields survived the refusal, and the prepared 422 is used
  // up, so the same PIN is now accepted.
  vtest::resultOf([&] { return dialog->saveSetup(); });
  EXPECT_FALSE(dialog->setupMode());
  EXPECT_EQ(dialog->selectedId(), QStringLiteral("108"));
  // The two listed managers and the user who has just been added. The new PIN is already filled
  // in, so choosing a reason is all that is left.
  EXPECT_EQ(dialog->approverModel()->rowCount(), 3);
  EXPECT_EQ(dialog->pinLength(), 4);
  EXPECT_TRUE(submitted.empty());  // no reason chosen yet
  dialog->chooseReason(QStringLiteral("free_key"));
  EXPECT_TRUE(dialog->canSubmit());
}

TEST_F(ApprovalDialogTest, HardwareKeysActLikeThePinPad) {
  auto dialog = open(QStringLiteral("order_void"), false);
  load(*dialog);
  dialog->selectApprover(QStringLiteral("103"));
  struct Case {
    int key;
    QString text;
    bool repeat;
    bool editable;
    bool handled;
    QString pinAfter;
  };
  // The rows run in order on one dialog, so each expected PIN builds on the row before. Digits are
  // recognised by their text, as the rows with key 0 show. A focused text field keeps its digits,
  // and a repeated key counts only for Backspace.
  const std::vector<Case> cases = {
      {Qt::Key_1, "1", false, false, true, "1"},
      {Qt::Key_3, "3", true, false, false, "1"},  // a held digit types once
      {0, QStringLiteral("٣"), false, false, true, "13"},
      {0, QStringLiteral("۵"), false, false, true, "135"},
      {Qt::Key_A, "a", false, false, false, "135"},
      {Qt::Key_7, "7", false, true, false, "135"},  // typed into the note
      {Qt::Key_Return, "\r", false, false, true, "135"},  // three digits: consumed, nothing sent
      {Qt::Key_Backspace, "", true, false, true, "13"},  // a held Backspace keeps deleting
      {Qt::Key_Backspace, "", true, false, true, "1"},
      {Qt::Key_Delete, "", false, false, true, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialog->hardwareKey(c.key, c.text, c.repeat, c.editable), c.handled) << c.text.toStdString();
    EXPECT_EQ(dialog->state().pin, c.pinAfter) << c.text.toStdString();
  }
  EXPECT_TRUE(submitted.empty());
  // A sixth digit gives the tap feedback, a seventh none; "<" always does.
  for (const char* d : {"1", "2", "3", "4", "5"}) dialog->keypad(QString::fromLatin1(d));
  // Asked before the key is pressed, so the answer depends on the PIN so far: with five digits a
  // sixth is taken, with six a seventh is not.
  EXPECT_TRUE(dialog->keyGivesFeedback(QStringLiteral("6")));
  dialog->keypad(QStringLiteral("6"));
  EXPECT_FALSE(dialog->keyGivesFeedback(QStringLiteral("7")));
  dialog->keypad(QStringLiteral("C"));
  EXPECT_TRUE(dialog->keyGivesFeedback(QStringLiteral("<")));
  // Enter with a valid PIN submits.
  for (const char* d : {"1", "3", "5", "7"}) dialog->keypad(QString::fromLatin1(d));
  QSignalSpy finished(dialog.get(), &vel::ManagerApprovalCubit::finished);
  EXPECT_TRUE(dialog->hardwareKey(Qt::Key_Enter, "\r", false, false));
  // The key only starts the submit and returns, so the test waits for the signal instead of
  // expecting it on the next line.
  ASSERT_TRUE(vtest::waitUntil([&] { return finished.count() == 1; }));
  EXPECT_TRUE(finished[0][0].toBool());
}

TEST_F(ApprovalDialogTest, StoreSettingsChangesReloadTheListButNotUnderASubmit) {
  vel::FakeClock clock;
  auto dialog = open(QStringLiteral("order_void"), false);
  load(*dialog);
  const auto asked = [&] { return backend.requestsTo(QStringLiteral("/api/store/users/approvers")).size(); };
  ASSERT_EQ(asked(), 1);
  // A burst of events is one load, half a second after the last.
  dialog->storeSettingsChanged();
  // The second event comes at 300 ms and starts the wait again. The first alone would have loaded
  // at 500 ms; 499 ms after the second there is still no request, and one more millisecond brings
  // it.
  clock.advance(300);
  dialog->storeSettingsChanged();
  clock.advance(499);
  EXPECT_EQ(asked(), 1);
  clock.advance(1);
  ASSERT_TRUE(vtest::waitUntil([&] { return asked() == 2; }));

  // An event while a submit runs changes neither the list nor the choice.
  auto held = std::make_shared<bool>(true);
  vel::ManagerApprovalRequest req;
  req.permission = QStringLiteral("order_void");
  auto slowVerify = [held](vel::ManagerApprovalResult) -> QCoro::Task<std::optional<QString>> {
    while (*held) co_await vel::Clock::sleep(100);
    co_return QStringLiteral("no");
  };
  auto slow = std::make_unique<vel::ManagerApprovalCubit>(http, prefs, approvers, req, slowVerify, std::nullopt);
  load(*slow);
  slow->selectApprover(QStringLiteral("103"));
  for (const char* d : {"1", "3", "5", "7"}) slow->keypad(QString::fromLatin1(d));
  // Starts the submit and returns at once. The blocking wrapper would wait for a verifier that
  // cannot end while the clock stands still.
  slow->submitFromView();
  ASSERT_TRUE(slow->submitting());
  // The new list has one other person in it, so a reload during the submit would show in the row
  // count and in the choice, not only in the number of requests.
  backend.seed()["approvers"] = ApprovalJson::array({{{"id", 109}, {"name", "New"}}});
  const auto before = asked();
  slow->storeSettingsChanged();
  // Longer than the half second after which an event normally reloads. The flag is still set, so
  // the submit is running for the whole time.
  clock.advance(600);
  vtest::drainEvents();
  EXPECT_EQ(asked(), before);
  EXPECT_EQ(slow->approverModel()->rowCount(), 2);
  EXPECT_EQ(slow->selectedId(), QStringLiteral("103"));
  *held = false;
  // One step of the verifier's wait, so it wakes, sees the cleared flag and refuses. Waiting for
  // the end of the submit keeps its coroutine from outliving the dialog and the clock.
  clock.advance(100);
  ASSERT_TRUE(vtest::waitUntil([&] { return !slow->submitting(); }));
}

}  // namespace
