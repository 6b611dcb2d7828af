// The payment gate over the guard: when payment goes on at once, when it
// asks, what each way out of its prompts does, and the stale-shift warning
// once per run.
#include <gtest/gtest.h>

#include <QtCore/QTimeZone>

#include <deque>

#include "core/time/clock.h"
#include "features/shift/domain/stale_shift.h"
#include "features/shift/presentation/gate/shift_payment_gate.h"
#include "shift_console_fakes.h"
#include "shift_test_run.h"

namespace vel {
namespace {

using GateJson = nlohmann::ordered_json;

// Plays the application's part for the gate: it records what the gate asks for and hands back
// prepared answers. Its coroutines finish without waiting, except where whileOpen itself waits, so
// a test decides exactly what happens while a prompt is open.
class ScriptedGatePorts final : public ShiftGatePorts {
 public:
  explicit ScriptedGatePorts(ShiftGuard& guard) : guard_(guard) {}
  bool isOnline = true;
  bool shown = true;
  bool paneShown = false;
  // The answer of each dialog in turn (none: dismissed).
  std::deque<std::optional<QVariant>> answers;
  // What the pushed console does before it pops.
  std::function<void()> inConsole;
  // What a dialog's model does while it is open.
  std::function<QCoro::Task<void>(QObject*)> whileOpen;

  std::vector<QByteArray> dialogs;
  // Filled in step with dialogs, so the same index in both belongs to one dialog.
  std::vector<QVariantMap> dialogProperties;
  std::vector<QString> notices;
  int consoles = 0;
  int kitchenSends = 0;
  int panes = 0;

  ShiftGuard& guard() override { return guard_; }
  QCoro::Task<bool> online() override { co_return isOnline; }
  QCoro::Task<void> pushConsole() override
  {
    ++consoles;
    if (inConsole) inConsole();
    co_return;
  }
  QCoro::Task<void> sendUnpaidToKitchen() override
  {
    ++kitchenSends;
    co_return;
  }
  QCoro::Task<std::optional<QVariant>> showDialog(QByteArray type, QVariantMap properties, QObject* model) override
  {
    dialogs.push_back(type);
    dialogProperties.push_back(properties);
    // The model acts before the answer is taken, as a user acts in a dialog before it closes.
    // Dialogs without a model skip this step.
    if (whileOpen && model) co_await whileOpen(model);
    std::optional<QVariant> answer;
    // Once the prepared answers run out, each further dialog counts as dismissed, so a test that
    // sets none has its prompts dismissed.
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    co_return answer;
  }
  void notice(const QString& text, NoticeKind) override { notices.push_back(text); }
  bool selectShiftPane() override
  {
    ++panes;
    // The returned value tells the gate whether the shift pane could be shown in place; the
    // stale-shift test sets it and then expects no console.
    return paneShown;
  }
  bool screenShown() override { return shown; }

 private:
  ShiftGuard& guard_;
};

// Adds scripted ports and a gate to the shared shift rig. The base part is built first, so the
// guard exists when the ports take a reference to it, and the ports come before the gate that is
// given them.
struct GateRig : shifttest::ShiftRig {
  // An AssertionResult has no default constructor, so it begins as a failure until start()
  // replaces it. ASSERT macros cannot be used in a constructor; each test therefore checks started
  // itself before going on.
  GateRig() : started(::testing::AssertionFailure()) { started = start(); }
  ::testing::AssertionResult started;
  std::shared_ptr<ScriptedGatePorts> gatePorts = std::make_shared<ScriptedGatePorts>(guard);
  std::shared_ptr<ShiftPaymentGate> gate = std::make_shared<ShiftPaymentGate>(gatePorts);
};

// When the gate lets payment go on without a word, and when it asks.
TEST(ShiftPaymentGate, WhenPaymentGoesOnAndWhenItAsks)
{
  struct Case {
    const char* name;
    const char* kept;    // the guard's shift, when any
    const char* shifts;  // the back end's
    bool online;
    bool stateKnown;
    bool passes;
    const char* prompt;  // the dialog it shows, when any
  };
  // The shift opened on another till is not kept here, so the gate can pass only by asking the
  // back end. Never synced and offline, nothing is known and payment goes on; with the state
  // known, the same offline start asks. Online without a shift, the state begins unknown, but the
  // back end's answer settles it and the prompt appears.
  const Case cases[] = {
      {"an open shift", R"({"id": "7", "status": "open"})", "[]", true, true, true, nullptr},
      {"opened on another till", nullptr, R"([{"id": "7", "status": "open", "opened_by": 101}])", true, true, true, nullptr},
      {"never synced, offline", nullptr, "[]", false, false, true, nullptr},
      {"known, offline, no shift", nullptr, "[]", false, true, false, "PayNeedsShiftDialog"},
      {"online, no shift", nullptr, "[]", true, false, false, "PayNeedsShiftDialog"},
      {"in the count, offline", R"({"id": "7", "status": "reconciliation"})", "[]", false, true, false, "ShiftInCountDialog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GateRig rig;
    ASSERT_TRUE(rig.started);
    rig.seedShifts(c.shifts);
    // The start state is written to the store before the gate runs, as if left there by an earlier
    // run.
    if (c.kept) rig.prefs.putString(ShiftGuard::kShiftKey, QString::fromUtf8(c.kept)).waitForFinished();
    rig.prefs.putBool(ShiftGuard::kStateKnownKey, c.stateKnown).waitForFinished();
    rig.gatePorts->isOnline = c.online;
    // The port's answer and the real connection must agree: a stopped back end makes sure that no
    // request can succeed in the offline cases.
    if (!c.online) rig.backend.stop();
    // No dialog answer is prepared, so a prompt is dismissed and the gate returns false.
    EXPECT_EQ(shifttest::run(rig.gate->ensureShiftForPayment()), c.passes);
    if (c.prompt) {
      ASSERT_EQ(rig.gatePorts->dialogs.size(), 1u);
      EXPECT_EQ(rig.gatePorts->dialogs[0], QByteArray(c.prompt));
    } else {
      EXPECT_TRUE(rig.gatePorts->dialogs.empty());
    }
  }
}

// The ways out of the no-shift prompt.
TEST(ShiftPaymentGate, TheNoShiftPromptsWaysOut)
{
  {
    // A shift opened in the pushed console: payment goes on, with a word.
    GateRig rig;
    ASSERT_TRUE(rig.started);
    rig.gatePorts->answers = {QVariant(QStringLiteral("open"))};
    rig.gatePorts->inConsole = [&] {
      // The shift appears in the store while the console is open. The gate must therefore look at
      // the guard after the console has popped, not before.
      rig.prefs.putString(ShiftGuard::kShiftKey, QStringLiteral(R"({"id": "7", "status": "open"})")).waitForFinished();
    };
    EXPECT_TRUE(shifttest::run(rig.gate->showPayNeedsShiftPrompt()));
    EXPECT_EQ(rig.gatePorts->consoles, 1);
    EXPECT_EQ(rig.gatePorts->notices, std::vector<QString>{QStringLiteral("Shift opened — continue the payment")});
  }
  {
    // The console left without opening one: no payment, no notice.
    GateRig rig;
    ASSERT_TRUE(rig.started);
    rig.gatePorts->answers = {QVariant(QStringLiteral("open"))};
    // Choosing "open" is not enough by itself: inConsole is not set, so the console changes
    // nothing and the gate still finds no shift.
    EXPECT_FALSE(shifttest::run(rig.gate->showPayNeedsShiftPrompt()));
    EXPECT_TRUE(rig.gatePorts->notices.empty());
  }
  {
    // To the kitchen unpaid; dismissed does nothing.
    GateRig rig;
    ASSERT_TRUE(rig.started);
    // One answer for each of the two prompts below. Both return false, because sending to the
    // kitchen does not let the payment go on, and the single send shows that the dismissed prompt
    // sent nothing.
    rig.gatePorts->answers = {QVariant(QStringLiteral("kitchen")), std::nullopt};
    EXPECT_FALSE(shifttest::run(rig.gate->showPayNeedsShiftPrompt()));
    EXPECT_FALSE(shifttest::run(rig.gate->showPayNeedsShiftPrompt()));
    EXPECT_EQ(rig.gatePorts->kitchenSends, 1);
    EXPECT_EQ(rig.gatePorts->consoles, 0);
  }
}

// The in-count prompt's resume attempt: offline it says so and stays; back
// online it resumes the counted shift; a shift closed meanwhile says so.
TEST(ShiftPaymentGate, TheInCountPromptsResume)
{
  GateRig rig;
  ASSERT_TRUE(rig.started);
  rig.seedShifts(R"([{"id": "7", "status": "reconciliation", "opening_cash": 100, "opened_by": 102}])");
  rig.prefs.putString(ShiftGuard::kShiftKey, QStringLiteral(R"({"id": "7", "status": "reconciliation"})")).waitForFinished();
  std::vector<QString> inline_;
  // This lambda is a coroutine, and its captures live in the lambda object, not in the coroutine's
  // frame. It has to stay in whileOpen until the prompt is done; replacing it while a prompt is
  // open would leave the captures dangling.
  rig.gatePorts->whileOpen = [&](QObject* model) -> QCoro::Task<void> {
    auto* prompt = qobject_cast<ShiftInCountPromptModel*>(model);
    // Only the port says offline here; the back end is still running. The message checked below
    // therefore comes from asking online().
    rig.gatePorts->isOnline = false;
    co_await prompt->resumeNow();
    inline_.push_back(prompt->inlineError());
    rig.gatePorts->isOnline = true;
    co_await prompt->resumeNow();
    inline_.push_back(prompt->inlineError());
  };
  rig.gatePorts->answers = {QVariant(QStringLiteral("resumed"))};
  EXPECT_TRUE(shifttest::run(rig.gate->showShiftInCountPrompt(std::nullopt)));
  ASSERT_EQ(inline_.size(), 2u);
  EXPECT_EQ(inline_[0], QStringLiteral("Going back to selling needs the internet. Check the connection and try again."));
  // The second attempt succeeds and leaves no error, so the offline message does not stay on the
  // prompt.
  EXPECT_TRUE(inline_[1].isEmpty());
  EXPECT_TRUE(rig.guard.hasOpenShift());
  EXPECT_EQ(rig.gatePorts->notices, std::vector<QString>{QStringLiteral("Back to selling — continue the payment")});

  // Closed on the back end while the prompt was open.
  rig.seedShifts(R"([{"id": "7", "status": "closed", "opened_by": 102}])");
  rig.prefs.putString(ShiftGuard::kShiftKey, QStringLiteral(R"({"id": "7", "status": "reconciliation"})")).waitForFinished();
  // The first half left the guard with an open shift. The text was replaced directly in the store,
  // so the guard is made to read it again before the second prompt.
  rig.guard.loadValidated();
  inline_.clear();
  rig.gatePorts->whileOpen = [&](QObject* model) -> QCoro::Task<void> {
    auto* prompt = qobject_cast<ShiftInCountPromptModel*>(model);
    co_await prompt->resumeNow();
    inline_.push_back(prompt->inlineError());
  };
  rig.gatePorts->answers = {std::nullopt};
  // The refused resume leaves the prompt to be dismissed, and payment does not go on. Only the
  // presence of a message is checked below, not its wording.
  EXPECT_FALSE(shifttest::run(rig.gate->showShiftInCountPrompt(QStringLiteral("Counting now"))));
  ASSERT_EQ(inline_.size(), 1u);
  EXPECT_FALSE(inline_[0].isEmpty());
}

TEST(ShiftPaymentGate, TheStaleShiftIsToldOncePerRun)
{
  GateRig rig;
  ASSERT_TRUE(rig.started);
  // Counted back from the clock, so the shift is stale whenever the test runs: 25 hours are one
  // full day and one hour, which gives the "1 day(s)" in the message.
  const QString opened = Clock::now().addSecs(-25 * 3600).toUTC().toString(Qt::ISODate);
  rig.prefs.putString(ShiftGuard::kShiftKey,
                      QStringLiteral(R"({"id": "7", "status": "open", "opened_at": "%1"})").arg(opened)).waitForFinished();
  rig.gatePorts->answers = {QVariant(true)};
  rig.gatePorts->paneShown = true;
  shifttest::run(rig.gate->maybeWarnStaleShift());
  // The shift is as stale as before, and the same gate is asked again; only its memory of having
  // warned keeps the second dialog away.
  shifttest::run(rig.gate->maybeWarnStaleShift());
  ASSERT_EQ(rig.gatePorts->dialogs.size(), 1u);
  EXPECT_EQ(rig.gatePorts->dialogs[0], QByteArray("StaleShiftDialog"));
  EXPECT_EQ(rig.gatePorts->dialogProperties[0].value(QStringLiteral("message")).toString(),
            QStringLiteral("This shift has been open for 1 day(s) — close it and start a new one so the Z-report is right"));
  // The answer true leads to the shift pane. It could be shown, so no console is pushed on top.
  EXPECT_EQ(rig.gatePorts->panes, 1);
  EXPECT_EQ(rig.gatePorts->consoles, 0);
}

TEST(StaleShift, DaysOpen)
{
  // A fixed time makes the edges exact, with no clock running on between building a shift and
  // checking it.
  const QDateTime now = QDateTime(QDate(2025, 3, 10), QTime(12, 0), QTimeZone::utc());
  const auto shift = [&](const char* status, std::optional<qint64> secondsAgo) {
    ShiftEntity s;
    s.id = QStringLiteral("7");
    s.status = QString::fromLatin1(status);
    // Without secondsAgo the opening time stays empty, which is the case of a shift whose age
    // cannot be told.
    if (secondsAgo) s.openedAt = now.addSecs(-*secondsAgo);
    return std::optional<ShiftEntity>(s);
  };
  struct Case {
    std::optional<ShiftEntity> shift;
    std::optional<int> days;
  };
  // Full days are counted and the rest is cut off: 23 h 59 min gives nothing, 24 h gives 1, and 3
  // days 5 hours give 3. A shift in the count ages like an open one, while a closed one gives
  // nothing even after nine days.
  const Case cases[] = {
      {shift("open", 23 * 3600 + 59 * 60), std::nullopt},
      {shift("open", 24 * 3600), 1},
      {shift("open", 3 * 86400 + 5 * 3600), 3},
      {shift("reconciliation", 2 * 86400), 2},
      {shift("closed", 9 * 86400), std::nullopt},
      {shift("open", std::nullopt), std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(staleShiftDays(c.shift, now), c.days);
}

}  // namespace
}  // namespace vel
