// The decisions the PIN, password, branch and first-run views take from
// their state: headings, links, the pad, password strength, the opening
// cash keys, the checklist rows and the forgot-PIN input filters.
#include <gtest/gtest.h>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "features/auth/presentation/pin_pad_feedback.h"
#include "features/auth/presentation/pin_views/branch_list_model.h"
#include "features/auth/presentation/pin_views/change_password_model.h"
#include "features/auth/presentation/pin_views/pin_dots_look.h"
#include "features/auth/presentation/pin_views/pin_screen_model.h"
#include "features/auth/presentation/pin_views/reset_dialog_models.h"
#include "features/onboarding/presentation/gates/open_shift_first_model.h"
#include "features/onboarding/presentation/gates/setup_checklist_card_model.h"

namespace vel {

namespace {

TEST(PinDotsLook, ShakeSwingsTwiceAndDiesOutIn240Ms)
{
  EXPECT_EQ(PinDotsLook::kShakeMs, 240);
  // The offsets fit 8 * sin(4 * pi * t) * (1 - t), with t running from 0 to 1 over the shake. At t
  // = 0.125 the sine is 1, giving 8 * 0.875 = 7; at 0.375 it is -1, giving -5; at 0.625 it is 1
  // again, giving 3.
  const std::pair<double, double> table[] = {
      {0.0, 0.0}, {0.125, 7.0}, {0.25, 0.0}, {0.375, -5.0}, {0.5, 0.0}, {0.625, 3.0}, {1.0, 0.0},
      {-0.5, 0.0}, {1.5, 0.0},  // outside the shake the row is at rest
  };
  for (const auto& [t, offset] : table) EXPECT_NEAR(PinDotsLook::shakeOffset(t), offset, 1e-9) << t;
  // Each box takes 76 of width, 64 for itself and 6 on either side, so four need 4 * 76 = 304 and
  // box 3 starts at 6 + 3 * 76 = 234.
  EXPECT_DOUBLE_EQ(PinDotsLook::rowWidth(4), 304);
  EXPECT_DOUBLE_EQ(PinDotsLook::boxX(3), 234);
}

// Several facts can hold at once, so the cases pin the precedence: confirming comes first, then
// replacing, then having no PIN, then the lock, and only after those the must-change and greeting
// subtitles. A locked screen with a PIN that must change therefore still shows the lock heading.
TEST(PinHeading, FirstMatchingPhaseWins)
{
  struct Case {
    const char* name;
    // The facts are given in the order lock, confirming, replacing, PIN set, must change, name.
    // The wanted heading is title key, subtitle key, the name put into the subtitle, and icon.
    PinHeadingFacts facts;
    PinHeading want;
  };
  // An empty optional means the answer is not known yet. It must not be read as "no": with an
  // unknown PIN status the screen asks for a PIN instead of offering to choose one.
  const std::optional<bool> yes = true, no = false, unknown;
  const Case cases[] = {
      {"replacing, first entry", {false, false, true, yes, yes, "Sara"}, {"auth.pinNewTitle", "auth.pinNewSub", "", "shield"}},
      // The shield stays through the confirmation of a replacement.
      {"replacing, confirming", {true, true, true, yes, yes, "Sara"},
       {"auth.pinConfirmTitle", "auth.pinConfirmSub", "", "shield"}},
      {"first PIN confirming", {false, true, false, no, unknown, ""}, {"auth.pinConfirmTitle", "auth.pinConfirmSub", "", ""}},
      // Setting a PIN up in lock mode shows no lock icon.
      {"no PIN yet, locked", {true, false, false, no, unknown, "Sara"}, {"auth.pinChooseTitle", "auth.pinChooseSub", "", ""}},
      {"locked with name", {true, false, false, yes, yes, "Sara"}, {"auth.lockedTitle", "auth.lockedSubName", "Sara", "lock"}},
      {"locked, no name", {true, false, false, unknown, unknown, ""}, {"auth.lockedTitle", "auth.lockedSub", "", "lock"}},
      {"must change", {false, false, false, yes, yes, "Sara"}, {"auth.pinEnterTitle", "auth.pinEnterTempSub", "", ""}},
      {"hello", {false, false, false, yes, no, "Sara"}, {"auth.pinEnterTitle", "auth.pinHello", "Sara", ""}},
      {"no name, no subtitle", {false, false, false, unknown, unknown, ""}, {"auth.pinEnterTitle", "", "", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(PinScreenModel::heading(c.facts), c.want) << c.name;
}

TEST(PinScreenState, LinksAndPadFollowTheSessionAndTheSetUp)
{
  using Kind = PinCodeState::Kind;
  // Each case starts from an account with a PIN and changes only what it names. pinSet is set
  // before the edit runs, so the first-PIN case can turn it off again.
  auto state = [](auto edit) {
    PinCodeState s;
    s.pinSet = true;
    edit(s);
    return s;
  };
  struct Case {
    const char* name;
    PinCodeState s;
    // The four flags are store sign-in, change password, forgot PIN and switch user, in that
    // order. Forgot PIN is offered neither while choosing a first PIN nor while replacing one.
    PinLinks links;
    bool pad;
  };
  const Case cases[] = {
      {"plain unlock", state([](auto&) {}), {false, false, true, true}, true},
      {"verify running", state([](auto& s) { s.kind = Kind::loading; }), {false, false, true, true}, false},
      {"cool-down", state([](auto& s) { s.cooldownSeconds = 75; }), {false, false, true, true}, false},
      // The change-password link joins the forgot-PIN link, which stays.
      {"account locked", state([](auto& s) { s.accountLocked = true; }), {false, true, true, true}, false},
      {"session ended", state([](auto& s) { s.sessionEnded = true; }), {true, false, false, false}, false},
      {"choosing a first PIN", state([](auto& s) { s.pinSet = false; }), {false, false, false, true}, true},
      {"replacing", state([](auto& s) { s.pinToReplace = "1234"; }), {false, false, false, true}, true},
      {"lock without a PIN on the account", state([](auto& s) { s.signInRequired = true; }), {true, false, true, true}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PinScreenModel::links(c.s), c.links) << c.name;
    EXPECT_EQ(PinScreenModel::padEnabled(c.s), c.pad) << c.name;
  }
}

TEST(PasswordStrengthMeter, LevelsAndFill)
{
  struct Case {
    const char* password;
    PasswordStrength want;
  };
  // Length and variety both matter. Seven characters are weak even with all four kinds, while at
  // eight characters a second kind lifts weak to fair. Strong needs ten here: "Abcdefg1!" has
  // every kind but is only nine long.
  const Case cases[] = {
      {"Ab1!xyz", PasswordStrength::weak},       // 7 characters, whatever they are
      {"abcdefgh", PasswordStrength::weak},      // one point
      {"abcdefgh12", PasswordStrength::fair},    // length, lower, digit
      {"ABCDEFGH", PasswordStrength::weak},      // one point
      {"abcdEFGH", PasswordStrength::fair},      // lower and upper
      {"Abcdefgh1!", PasswordStrength::strong},  // the policy
      {"Abcdefg1!", PasswordStrength::fair},     // all kinds but 9 long: not the policy
      // A symbol outside the listed ones meets the policy but scores no point.
      {"abcdefgh~~", PasswordStrength::fair},
  };
  for (const Case& c : cases) EXPECT_EQ(passwordStrength(c.password), c.want) << c.password;
  PasswordStrengthRules rules;
  EXPECT_EQ(rules.level("Abcdefgh1!"), "strong");
  // fill() takes the password itself, not a level, and returns the share of the bar to draw: about
  // a third for weak, two thirds for fair and the whole bar for strong.
  EXPECT_DOUBLE_EQ(rules.fill("abc"), 0.33);
  EXPECT_DOUBLE_EQ(rules.fill("abcdefgh12"), 0.66);
  EXPECT_DOUBLE_EQ(rules.fill("Abcdefgh1!"), 1.0);
}

TEST(OpeningCash, KeysBuildTheAmount)
{
  struct Case {
    const char* keys;  // "<" deletes
    const char* want;
  };
  // A leading zero is replaced by the next digit but kept before a point, so "05" gives "5" and
  // "0.05" stays. A second point and a third decimal are dropped. The whole part stops at nine
  // digits, and that limit does not block a point and decimals after them.
  const Case cases[] = {
      {"05", "5"},
      {".", "0."},
      {"1..2", "1.2"},
      {"12.345", "12.34"},
      {"1234567890", "123456789"},
      {"123456789.5", "123456789.5"},
      {"12<", "1"},
      {"<", ""},
      {"0.05", "0.05"},
      {"00", "0"},
  };
  for (const Case& c : cases) {
    QString amount;
    // Keys are fed one at a time, each result becoming the next input, because the rules depend on
    // the amount typed so far.
    for (const char* k = c.keys; *k; ++k) amount = openingCashAfterKey(amount, QString(QChar(*k)));
    EXPECT_EQ(amount, c.want) << c.keys;
  }
}

TEST(OpeningCash, HardwareKeysPressTheKeypad)
{
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  OpenShiftFirstModel m;
  EXPECT_TRUE(m.idempotencyKey().startsWith("shift-open-first-"));
  // The amount starts out empty and is only displayed as "0"; the stored text gains no zero.
  EXPECT_EQ(m.shownAmount(), "0");
  EXPECT_TRUE(m.handleKey("7", Qt::Key_7));
  EXPECT_TRUE(m.handleKey(".", Qt::Key_Period));
  EXPECT_EQ(m.amount(), "7.");
  // Backspace carries no text, so it has to be recognised by its key code. The return value tells
  // whether the keypad took the key; refused keys such as Tab leave the amount alone.
  EXPECT_TRUE(m.handleKey("", Qt::Key_Backspace));
  EXPECT_FALSE(m.handleKey("a", Qt::Key_A));
  EXPECT_FALSE(m.handleKey("", Qt::Key_Tab));
  EXPECT_EQ(m.amount(), "7");
}

TEST(SetupChecklistRows, CountsTheRequiredStepsAndTheTrainingRow)
{
  SetupChecklistProgress p;
  p.products = p.printer = p.notifications = true;
  p.practice = true;
  EXPECT_EQ(p.done(), 3);  // practice does not count
  EXPECT_FALSE(p.complete());

  // The second argument is whether training mode is on and the third picks English over Arabic.
  // The practice step is already done here, yet its row still offers "Try".
  const auto rows = setupChecklistRows(p, false, true);
  ASSERT_EQ(rows.size(), 5);
  QStringList keys;
  for (const auto& r : rows) keys << r.key;
  EXPECT_EQ(keys, QStringList({"products", "printer", "notifications", "practice", "firstSale"}));
  EXPECT_TRUE(rows[3].optional);
  EXPECT_EQ(rows[3].actionLabel, "Try");
  EXPECT_FALSE(rows[4].hasAction);

  // While training is on, the practice row shows a running label in place of its action, so it
  // cannot be started again from there.
  const auto training = setupChecklistRows(p, true, false);
  EXPECT_EQ(training[3].actionLabel, "شغال");
  EXPECT_FALSE(training[3].hasAction);
  EXPECT_EQ(training[0].label, "ضيف أصنافك");
}

TEST(EmployeeForgotPinInput, FiltersKeepOnlyTheAllowedCharacters)
{
  // Arabic-Indic and Persian digits count as digits and are kept as typed, not converted to Latin
  // ones. The phone filter also keeps the plus sign and spaces, while the code filter drops
  // spaces.
  EXPECT_EQ(EmployeeForgotPinModel::filterPhone("+20 10a-12٣۴"), "+20 1012٣۴");
  EXPECT_EQ(EmployeeForgotPinModel::filterCode("12 3x٤۵"), "123٤۵");
}

TEST(BranchListNotice, FallsBackToTheFixedText)
{
  I18n::instance().setCurrentLanguage("en");
  BranchSelectionState s;
  EXPECT_EQ(BranchListModel::failureText(s), "Something went wrong. Please try again.");
  s.errorMessage = "Branch closed";
  EXPECT_EQ(BranchListModel::failureText(s), "Branch closed");
  I18n::instance().setCurrentLanguage("ar");
  // A message in the state wins over the fixed text, so it has to be cleared before the Arabic
  // fallback can appear.
  s.errorMessage.reset();
  EXPECT_EQ(BranchListModel::failureText(s), "حدث خطأ ما، حاول مرة أخرى.");
}

}  // namespace

namespace {

TEST(PinKeyFeedback, KeysPlayTheirFeedbackOnlyWhenTheSettingIsOn)
{
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  QStringList played;
  PinPadFeedback::Effects fx;
  // Every effect writes to the same list, so the comparison checks order as well as content, and
  // an unexpected system click or selection haptic would show up as an extra entry.
  fx.systemClick = [&] { played << "click"; };
  fx.haptic = [&](PinPadFeedback::Haptic h) {
    played << (h == PinPadFeedback::Haptic::light ? "light" : h == PinPadFeedback::Haptic::heavy ? "heavy" : "selection");
  };
  fx.playTone = [&](const QString& key) { played << "tone" + key; };
  // The pads call it as QML does (PinPadFeedback.tap(label), .error()).
  PinPadFeedback keys{prefs, fx};
  keys.tap("7");
  keys.tap("del");
  keys.error();
  // Each tap gives a light haptic and then the tone of its label; an error gives a heavy haptic
  // and no tone. Nothing has been stored for the setting yet, so this also shows that feedback is
  // on by default.
  EXPECT_EQ(played, QStringList({"light", "tone7", "light", "tonedel", "heavy"}));

  played.clear();
  // The write is waited for so that the next taps see it. The same object is used again, which
  // shows that the setting is not fixed at construction.
  prefs.putBool(PinPadFeedback::kPrefKey, false).waitForFinished();
  keys.tap("7");
  keys.tap("del");
  keys.error();
  EXPECT_TRUE(played.isEmpty());
}

}  // namespace

}  // namespace vel
