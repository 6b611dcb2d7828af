// The manager approval: PIN rules, the audit reason, the approvers from the
// back end, and the dialog's state holder (preselection, keypad, reason,
// submit that stays open on a refusal, the cached list on reopening).
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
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
  EXPECT_EQ(Cubit::preselect({a, b}, QStringLiteral("2")), QStringLiteral("2"));
  EXPECT_EQ(Cubit::preselect({a, b}, QStringLiteral("9")), std::nullopt);
  EXPECT_EQ(Cubit::preselect({a, b}, std::nullopt), std::nullopt);
  EXPECT_EQ(Cubit::preselect({a}, QStringLiteral("9")), QStringLiteral("1"));
  EXPECT_EQ(Cubit::preselect({}, QStringLiteral("1")), std::nullopt);
}

TEST(ApprovalPin, DisplayNamesFallBackInOrder) {
  vel::approval::Approver a = vel::approval::Approver::fromJson(
      ApprovalJson{{"id", 5}, {"name", " Sam "}, {"name_ar", "سامي"}, {"is_owner", 1}});
  EXPECT_EQ(a.id, QStringLiteral("5"));
  EXPECT_TRUE(a.isOwner);
  EXPECT_EQ(a.displayName("ar", 1), QStringLiteral("سامي"));
  EXPECT_EQ(a.displayName("en", 1), QStringLiteral("Sam"));
  vel::approval::Approver blank = vel::approval::Approver::fromJson(ApprovalJson{{"id", 6}, {"name", " "}});
  EXPECT_EQ(blank.displayName("en", 3), QStringLiteral("Manager 3"));
  EXPECT_EQ(blank.displayName("ar", 2), QStringLiteral("مدير 2"));
}

class ApprovalDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::installAuthRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  void TearDown() override {
    qunsetenv("VELMORA_API_BASE_URL");
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  }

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
      submitted.push_back(r);
      if (r.pin == QStringLiteral("1357")) co_return std::nullopt;
      co_return QStringLiteral("Wrong manager PIN");
    };
    auto cubit = std::make_unique<vel::ManagerApprovalCubit>(http, prefs, approvers, req, verify, userId);
    return cubit;
  }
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
  EXPECT_EQ(dialog->selectedId(), QString());  // two approvers, nobody signed in

  auto refund = open(QStringLiteral("order_refund"), true, QStringLiteral("103"));
  load(*refund);
  EXPECT_EQ(refund->selectedId(), QStringLiteral("103"));
  EXPECT_EQ(refund->approverRows().at(1).label, QStringLiteral("Shift Manager (you)"));
  EXPECT_TRUE(refund->approverRows().at(1).selected);

  backend.seed()["approvers"] = ApprovalJson::array({{{"id", 103}, {"name", "Only"}, {"supervisor_pin", "1357"},
                                                      {"permissions", ApprovalJson::array({"x"})}}});
  auto single = open(QStringLiteral("x"), true);
  load(*single);
  EXPECT_EQ(single->selectedId(), QStringLiteral("103"));
  for (const char* d : {"1", "3", "5", "7"}) single->keypad(QString::fromLatin1(d));
  EXPECT_FALSE(single->canSubmit());  // no reason yet
  single->chooseReason(QStringLiteral("wrong_item"));
  EXPECT_TRUE(single->canSubmit());
}

TEST_F(ApprovalDialogTest, TheKeypadTakesSixDigitsOfEveryScript) {
  auto dialog = open(QStringLiteral("order_void"), false);
  for (const QString& key : {QStringLiteral("١"), QStringLiteral("۲"), QStringLiteral("3"), QStringLiteral("x"),
                             QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")})
    dialog->keypad(key);
  EXPECT_EQ(dialog->state().pin, QStringLiteral("123456"));
  dialog->keypad(QStringLiteral("<"));
  EXPECT_EQ(dialog->state().pin, QStringLiteral("12345"));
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
  for (const char* d : {"0", "0", "0", "0"}) dialog->keypad(QString::fromLatin1(d));
  submit(*dialog);
  EXPECT_EQ(dialog->error(), QStringLiteral("Wrong manager PIN"));
  EXPECT_EQ(dialog->pinLength(), 0);
  EXPECT_FALSE(dialog->submitting());
  EXPECT_EQ(dialog->selectedId(), QStringLiteral("103"));
  EXPECT_EQ(dialog->reasonWire(), QStringLiteral("customer_cancel"));
  EXPECT_EQ(finished.count(), 0);
  // Typing again clears the error; the right PIN closes with true.
  for (const char* d : {"1", "3", "5", "7"}) dialog->keypad(QString::fromLatin1(d));
  EXPECT_EQ(dialog->error(), QString());
  submit(*dialog);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_TRUE(finished[0][0].toBool());
  ASSERT_EQ(submitted.size(), 2u);
  EXPECT_EQ(submitted[1].approverId, QStringLiteral("103"));
  EXPECT_EQ(submitted[1].pin, QStringLiteral("1357"));
  EXPECT_EQ(submitted[1].note, QStringLiteral("cold"));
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
  EXPECT_EQ(submitted[0].restock, false);
  EXPECT_EQ(submitted[0].reasonCode, std::nullopt);
  EXPECT_EQ(submitted[0].auditReason(), QStringLiteral("pos_cancel"));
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
  EXPECT_FALSE(finished[0][0].toBool());

  auto again = open(QStringLiteral("order_void"), false);
  backend.enqueue("GET", QStringLiteral("/api/store/users/approvers"),
                  vtest::FakeResponse::json(500, {{"message", "down"}}));
  load(*again);
  // The cached list shows at once; the failed refresh behind it changes nothing.
  EXPECT_FALSE(again->loading());
  EXPECT_EQ(again->loadError(), QString());
  EXPECT_EQ(again->approverModel()->rowCount(), 2);
}

TEST_F(ApprovalDialogTest, AFailedFirstLoadShowsTheErrorAndRetries) {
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
  backend.enqueue("GET", QStringLiteral("/api/store/users/approvers"),
                  vtest::FakeResponse::json(422, {{"code", "unknown_permission"}}));
  const auto r =
      vtest::resultOf([this] { return vel::fetchApprovers(http, QStringLiteral("branch_edit")); });
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.value().size(), 2u);
  const auto asked = backend.requestsTo(QStringLiteral("/api/store/users/approvers"));
  ASSERT_EQ(asked.size(), 2);
  EXPECT_EQ(asked[1].query.queryItemValue("permission"), QStringLiteral("order_void"));
}

}  // namespace
