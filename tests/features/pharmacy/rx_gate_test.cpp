// The prescription gate: what each kind of medicine asks, the sheet's
// rules and the pharmacist PIN check.
#include <gtest/gtest.h>

#include "core/network/http_helper.h"
#include "memory_prefs.h"
#include "core/time/clock.h"
#include "features/pharmacy/pharmacy_strings.h"
#include "features/pharmacy/presentation/rx_gate.h"
#include "features/pharmacy/presentation/rx_sheet.h"
#include "features/settings/domain/settings_manager_gate.h"
#include "pharmacy_fixture.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

const char* const kCheck = "/api/store/kitchen/manager-check";
const char* const kFallback = "/api/store/discount-approvals";

class RxGateTest : public vtest::PharmacyBackendTest {
 protected:
  void SetUp() override
  {
    PharmacyBackendTest::SetUp();
    signIn("5", Json::array(), {{"id", 1}});
    backend.seed()["pharmacists"] = {{"21", {{"pin", "2468"}, {"can_dispense_controlled", true}}},
                                     {"22", {{"pin", "1357"}, {"can_dispense_controlled", false}}},
                                     {"23", {{"pin", "1111"}}}};
    dialogs.sheet = RxDraft{QStringLiteral("RX-9"), QStringLiteral("Mona"), std::nullopt};
  }
  std::optional<Json> gateFor(bool controlled, bool rx)
  {
    return vtest::resultOf([&] { return gate.run({}, QStringLiteral("Tramadol"), controlled, rx); });
  }
  std::optional<QString> pin(const QString& digits, const QString& approver)
  {
    return vtest::resultOf([&] { return gate.verifyPin(digits, approver, false); });
  }

  vtest::ScriptedPharmacyDialogs dialogs;
  vtest::ScriptedReach reach;
  vtest::ScriptedApprovals approvals;
  RxGate gate{http, prefs, dialogs, reach, approvals};
};

TEST_F(RxGateTest, AControlledMedicineOnlineNeedsTheSheetThenAPharmacist)
{
  signIn("5", Json::array({"controlled_dispense"}), {{"id", 1}});
  approvals.enter("22", "1357");  // not a pharmacist
  approvals.enter("21", "2468");
  const auto rx = gateFor(true, false);
  ASSERT_TRUE(rx);
  EXPECT_EQ(dialogs.sheets, 1);
  EXPECT_FALSE(dialogs.sheetOffline);
  ASSERT_EQ(approvals.asked.size(), 1u);
  EXPECT_EQ(approvals.asked[0].title, QStringLiteral("Pharmacist approval"));
  EXPECT_EQ(approvals.asked[0].message,
            QStringLiteral("PIN of the pharmacist dispensing this controlled medicine\nTramadol"));
  EXPECT_EQ(approvals.asked[0].permission, QStringLiteral("controlled_dispense"));
  ASSERT_EQ(approvals.refusals.size(), 1u);
  EXPECT_EQ(approvals.refusals[0], QStringLiteral("That PIN is not a pharmacist's. This medicine needs a pharmacist "
                                                  "allowed to dispense controlled drugs."));
  EXPECT_EQ((*rx)["prescription_number"], "RX-9");
  EXPECT_EQ((*rx)["patient_name"], "Mona");
  EXPECT_FALSE(rx->contains("doctor_name"));
  EXPECT_EQ((*rx)["pharmacist_id"], "21");
  EXPECT_EQ((*rx)["pin_verified"], true);
  EXPECT_EQ((*rx)["captured_offline"], false);
  EXPECT_TRUE(QDateTime::fromString(QString::fromStdString((*rx)["captured_at"].get<std::string>()), Qt::ISODateWithMs)
                  .isValid());
}

TEST_F(RxGateTest, TheGateTable)
{
  struct Case {
    const char* name;
    bool controlled, rx, online;
    std::optional<RxDraft> sheet;
    bool pinApproved, confirmYes;
    enum { refused, empty, record } result;
  };
  const RxDraft filled{QStringLiteral(" RX-1 "), QStringLiteral(" Ali "), QStringLiteral(" Dr. Sami ")};
  const Case cases[] = {
      {"controlled, sheet cancelled", true, true, true, std::nullopt, true, true, Case::refused},
      {"controlled, PIN dialog cancelled", true, false, true, filled, false, true, Case::refused},
      {"controlled, offline", true, false, false, filled, false, true, Case::record},
      {"prescription-only, confirmed", false, true, true, std::nullopt, false, true, Case::empty},
      {"prescription-only, confirmation cancelled", false, true, true, std::nullopt, false, false, Case::refused},
      {"neither flag", false, false, true, std::nullopt, false, false, Case::empty},
  };
  for (const Case& c : cases) {
    dialogs.sheet = c.sheet;
    reach.up = c.online;
    dialogs.confirmAnswer = c.confirmYes;
    approvals.tries.clear();
    if (c.pinApproved) approvals.enter("21", "2468");
    const auto rx = gateFor(c.controlled, c.rx);
    switch (c.result) {
      case Case::refused: EXPECT_FALSE(rx) << c.name; break;
      case Case::empty: EXPECT_TRUE(rx && rx->empty()) << c.name; break;
      case Case::record: EXPECT_TRUE(rx && !rx->empty()) << c.name; break;
    }
  }
}

TEST_F(RxGateTest, OfflineTheSheetAloneIsKeptAsCapturedOffline)
{
  reach.up = false;
  dialogs.sheet = RxDraft{QStringLiteral("RX-1"), QStringLiteral("Ali"), QStringLiteral("Dr. Sami")};
  const auto rx = gateFor(true, true);
  ASSERT_TRUE(rx);
  EXPECT_TRUE(dialogs.sheetOffline) << "the sheet shows the offline note";
  EXPECT_TRUE(approvals.asked.empty()) << "no PIN dialog";
  EXPECT_EQ((*rx)["doctor_name"], "Dr. Sami");
  EXPECT_EQ((*rx)["pharmacist_id"], "5") << "the signed-in cashier";
  EXPECT_EQ((*rx)["pin_verified"], false);
  EXPECT_EQ((*rx)["captured_offline"], true);
}

TEST_F(RxGateTest, TheSoftConfirmationIsForStoresThatWantItAndCashiersWhoAreNoPharmacists)
{
  // No "rx_soft_confirm" in the store's data: the store wants it.
  EXPECT_TRUE(RxPolicy::softConfirmRxOnly(prefs));
  EXPECT_TRUE(gateFor(false, true));
  EXPECT_EQ(dialogs.confirms, 1);
  signIn("6", Json::array({"controlled_dispense"}), {{"id", 1}});
  EXPECT_FALSE(RxPolicy::softConfirmRxOnly(prefs));
  EXPECT_TRUE(gateFor(false, true));
  EXPECT_EQ(dialogs.confirms, 1) << "a pharmacist is not asked";
  signIn("5", Json::array(), {{"id", 1}, {"rx_soft_confirm", false}});
  EXPECT_FALSE(RxPolicy::softConfirmRxOnly(prefs));
}

TEST_F(RxGateTest, PinCheckAnswers)
{
  EXPECT_FALSE(pin("2468", "21")) << "a pharmacist";
  EXPECT_FALSE(pin("1111", "23")) << "no can_dispense_controlled: accepted";
  EXPECT_TRUE(pin("1357", "22"));
  EXPECT_EQ(pin("9999", "21"), QStringLiteral("The PIN is wrong.")) << "the server's message";
  EXPECT_EQ(pin("2468", "99"), QStringLiteral("That PIN doesn't have this permission. Pick a manager who does."));
  const auto sent = backend.requestsTo(kCheck);
  ASSERT_FALSE(sent.isEmpty());
  EXPECT_EQ(sent[0].json(),
            (Json{{"supervisor_pin", "2468"}, {"approver_id", "21"}, {"permission", "controlled_dispense"}}));
  EXPECT_TRUE(backend.requestsTo(kFallback).isEmpty()) << "a refusal never goes to the fallback";
}

TEST_F(RxGateTest, APinInArabicIndicDigitsIsSentAsAsciiDigits)
{
  EXPECT_FALSE(pin(QStringLiteral("٢٤٦٨"), "21"));
  ASSERT_EQ(backend.requestsTo(kCheck).size(), 1);
  EXPECT_EQ(backend.requestsTo(kCheck)[0].json()["supervisor_pin"], "2468");
}

// The check fails closed: a back end without it, or one that refuses it,
// approves nothing, and no discount approval stands in for a pharmacist.
TEST_F(RxGateTest, AStoreWithoutThePharmacistCheckApprovesNothing)
{
  backend.seed()["manager_check_mode"] = "404";
  backend.seed()["offers"]["approvers"] = {{"21", {{"pin", "2468"}, {"name", "Dr. Hala"}}}};
  const QString cannot = QStringLiteral("The store's server cannot check a pharmacist PIN.");
  EXPECT_EQ(pin("2468", "21"), cannot);
  EXPECT_EQ(vtest::resultOf([&] { return gate.verifyPin(QStringLiteral("2468"), QStringLiteral("21"), true); }),
            PharmacyStrings::t(true, QStringLiteral("pinNoCheck")));

  // A 403 is a refusal with its own text.
  backend.enqueue("POST", kCheck, vtest::FakeResponse::json(403, {{"message", "Not allowed in this branch."}}));
  EXPECT_EQ(pin("2468", "21"), QStringLiteral("Not allowed in this branch."));

  // Through the gate: the PIN dialog shows why and approves nothing, so the
  // add is taken back.
  approvals.enter("21", "2468");
  EXPECT_FALSE(gateFor(true, true));
  EXPECT_EQ(approvals.refusals, (std::vector<QString>{cannot}));
  EXPECT_TRUE(backend.requestsTo(kFallback).isEmpty()) << "nothing stands in for the pharmacist check";
}

// Only an answer that plainly says the approver may dispense (or says
// nothing of it) approves.
TEST_F(RxGateTest, OnlyAnAnswerThatSaysYesOrNothingLetsAPharmacistThrough)
{
  const QString notPharmacist = PharmacyStrings::t(false, QStringLiteral("pinNotPharmacist"));
  struct Case {
    Json answer;
    bool accepted;
  };
  const Case cases[] = {
      {Json{{"approver_id", "21"}}, true},
      {Json{{"can_dispense_controlled", true}}, true},
      {Json{{"can_dispense_controlled", "true"}}, true},
      {Json{{"can_dispense_controlled", 1}}, true},
      {Json{{"can_dispense_controlled", false}}, false},
      {Json{{"can_dispense_controlled", "false"}}, false},
      {Json{{"can_dispense_controlled", 0}}, false},
      {Json{{"can_dispense_controlled", nullptr}}, false},
      {Json{{"can_dispense_controlled", "maybe"}}, false},
      {Json{{"can_dispense_controlled", Json::array({true})}}, false},
  };
  for (const Case& c : cases) {
    backend.enqueue("POST", kCheck, vtest::FakeResponse::json(200, c.answer));
    const std::optional<QString> refused = pin("2468", "21");
    if (c.accepted) EXPECT_FALSE(refused) << c.answer.dump();
    else EXPECT_EQ(refused, notPharmacist) << c.answer.dump();
  }
}

// A cached user that cannot be read is nobody known: the store is taken to
// want the confirmation, the cashier to be no pharmacist, and an offline
// prescription names no pharmacist.
TEST_F(RxGateTest, ACorruptedCachedUserIsAskedTheConfirmation)
{
  prefs.putString("userdata", "{\"user\": [broken").waitForFinished();
  EXPECT_TRUE(RxPolicy::softConfirmRxOnly(prefs));
  dialogs.confirmAnswer = false;
  EXPECT_FALSE(gateFor(false, true)) << "the confirmation is asked, and its cancel refuses";
  EXPECT_EQ(dialogs.confirms, 1);
  EXPECT_FALSE(RxGate::signedInUserId(prefs));
  reach.up = false;
  const auto rx = gateFor(true, false);
  ASSERT_TRUE(rx);
  EXPECT_FALSE(rx->contains("pharmacist_id"));
  EXPECT_EQ((*rx)["captured_offline"], true);
}

TEST_F(RxGateTest, NoAnswerSaysTheCheckNeedsTheInternet)
{
  vtest::FakeResponse dropped;
  dropped.dropWithoutResponse = true;
  backend.on("POST", kCheck, [dropped](const vtest::FakeRequest&) { return dropped; });
  EXPECT_EQ(pin("2468", "21"), QStringLiteral("No connection. The pharmacist PIN needs the internet to check."));
}

TEST(RxSheetTest, ContinueNeedsTheNumberAndThePatient)
{
  RxSheetModel sheet(QStringLiteral("Tramadol"), false, false);
  EXPECT_TRUE(sheet.patientError().isEmpty()) << "no errors before the first Continue";
  sheet.setNumber(QStringLiteral(" RX-1 "));
  sheet.setPatient(QStringLiteral("   "));
  EXPECT_FALSE(sheet.submit());
  EXPECT_EQ(sheet.patientError(), QStringLiteral("Required"));
  EXPECT_TRUE(sheet.numberError().isEmpty());
  sheet.setPatient(QStringLiteral("M"));
  EXPECT_TRUE(sheet.patientError().isEmpty()) << "typing a letter clears the error";
  EXPECT_TRUE(sheet.submit());
  EXPECT_EQ(sheet.draft(), (RxDraft{QStringLiteral("RX-1"), QStringLiteral("M"), std::nullopt}));
  sheet.setDoctor(QString(130, QLatin1Char('d')));
  EXPECT_EQ(sheet.doctor().size(), RxSheetModel::kMaxLength);
  // 121 characters keep their first 120; fields of spaces are empty.
  sheet.setNumber(QString(121, QLatin1Char('7')));
  EXPECT_EQ(sheet.number(), QString(120, QLatin1Char('7')));
  sheet.setDoctor(QStringLiteral("    "));
  EXPECT_TRUE(sheet.submit());
  EXPECT_EQ(sheet.draft().prescriptionNumber.size(), 120);
  EXPECT_FALSE(sheet.draft().doctorName) << "a doctor of spaces is no doctor";
  RxSheetModel blank(QStringLiteral("Tramadol"), false, false);
  blank.setNumber(QStringLiteral("   "));
  blank.setPatient(QStringLiteral("\t "));
  EXPECT_FALSE(blank.submit());
  EXPECT_EQ(blank.numberError(), QStringLiteral("Required"));
  EXPECT_EQ(blank.patientError(), QStringLiteral("Required"));
  RxSheetModel arabic(QStringLiteral("ترامادول"), true, true);
  EXPECT_FALSE(arabic.submit());
  EXPECT_EQ(arabic.numberError(), QStringLiteral("مطلوب"));
}

TEST(RxLineMarksTest, MarksGrowOnceAndNeverForAnEmptyId)
{
  RxLineMarks marks;
  int changes = 0;
  QObject::connect(&marks, &RxLineMarks::changed, [&] { ++changes; });
  marks.mark(QStringLiteral("7"));
  marks.mark(QStringLiteral("7"));
  marks.mark(QString());
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(marks.has("7"));
  EXPECT_FALSE(marks.has(""));
}

TEST(PharmacyStringsTest, TextsDatesAndPlaceholders)
{
  const QChar lrm(0x200E);
  EXPECT_EQ(PharmacyStrings::date(QDate(2026, 3, 5)), lrm + QStringLiteral("05/03/2026") + lrm);
  EXPECT_EQ(PharmacyStrings::dateText(QStringLiteral(" 2026-03-05 ")), lrm + QStringLiteral("05/03/2026") + lrm);
  EXPECT_EQ(PharmacyStrings::dateText(QStringLiteral(" soon ")), QStringLiteral("soon"));
  EXPECT_EQ(PharmacyStrings::dateText(std::nullopt), QString());
  EXPECT_EQ(PharmacyStrings::t(false, QStringLiteral("expired"), {{QStringLiteral("date"), QStringLiteral("D")}}),
            QStringLiteral("This box expired (D) — it cannot be sold"));
  EXPECT_EQ(PharmacyStrings::t(true, QStringLiteral("batchNone")), QStringLiteral("مفيش باتشات متاحة"));
  EXPECT_FALSE(SettingsManagerGate::approverMissingPermission(Json{{"code", "approver_not_authorized"}}, false));
  EXPECT_TRUE(SettingsManagerGate::approverMissingPermission(
      Json{{"code", "approver_not_authorized"}, {"required_permissions", {"x"}}}, true));
}

}  // namespace
}  // namespace vel
