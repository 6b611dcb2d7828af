// The card terminal settings panel: every change asks a manager's PIN
// before anything is saved; the button of the delay in force asks nothing;
// a refused PIN, or a sheet closed while the PIN was asked, changes
// nothing; one change is saved at a time. Its rows follow what is stored.
#include "features/card_terminal/presentation/card_terminal_panel.h"

#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QtTest/QAbstractItemModelTester>

#include <deque>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

// Records each question and notice, and answers a question with approve. It answers at once, or,
// with holding set, only when the test fires held.
class PanelPorts final : public CardTerminalPanelPorts {
 public:
  QCoro::Task<bool> managerGate(QString titleAr, QString titleEn, QString detailAr, QString detailEn) override
  {
    asked << titleEn;
    lastDetail = detailEn;
    // The question stays open on a notifier of its own. The local copy keeps that notifier alive
    // until the wait ends, even if a later question replaces held. approve is read after the wait,
    // so the answer is the one in force when held fires.
    if (holding) {
      held = std::make_shared<AsyncNotifier>();
      const std::shared_ptr<AsyncNotifier> wait = held;
      co_await qCoro(wait.get(), &AsyncNotifier::fired);
    }
    co_return approve;
  }
  void notice(QString text) override { notices << text; }

  bool approve = true;
  bool holding = false;
  std::shared_ptr<AsyncNotifier> held;
  QStringList asked;
  QString lastDetail;
  QStringList notices;
};

class CardTerminalPanelTest : public ::testing::Test {
 protected:
  // The language belongs to the whole process and the last test below leaves it on Arabic, so each
  // test sets English again before it compares texts. The sheet's call stays pending in opened
  // until the panel is closed.
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    opened = vtest::start([this] { return panel.showCardTerminalSheet(); });
    ASSERT_TRUE(panel.shown());
  }
  bool settled() { return vtest::waitUntil([&] { return !panel.busy(); }); }
  // Finds the role's number by its name. A misspelt name gives 0, Qt's display role, so it shows
  // up as a wrong value and not as an error.
  QVariant role(QObject* model, int row, const char* name)
  {
    auto* list = static_cast<QAbstractItemModel*>(model);
    return list->data(list->index(row, 0), list->roleNames().key(name));
  }

  // The order matters: settings is built on prefs, and the panel on settings and ports, so each is
  // built after what it uses and destroyed before it.
  vtest::MemoryPrefs prefs;
  TerminalSettings settings{prefs};
  PanelPorts ports;
  CardTerminalPanel panel{settings, ports};
  vtest::StartedPtr<void> opened;
};

TEST_F(CardTerminalPanelTest, EveryChangeAsksAManagerFirstAndTheDelayInForceAsksNothing)
{
  EXPECT_FALSE(panel.simulator());
  panel.chooseMode(false);
  EXPECT_TRUE(ports.asked.isEmpty()) << "the segment shown already";
  panel.chooseMode(true);
  ASSERT_EQ(ports.asked, QStringList{QStringLiteral("Change the card terminal setting")});
  EXPECT_EQ(ports.lastDetail, QStringLiteral("This changes how cards are charged, so it needs a manager PIN."));
  ASSERT_TRUE(settled());
  EXPECT_TRUE(panel.simulator());
  EXPECT_EQ(panel.terminalId(), QStringLiteral("SIM-000000")) << "the default id was filled in";

  panel.chooseDelay(3);
  // The count is still the 1 of the mode change; the default delay is 3 s, so choosing 3 raises no
  // question.
  EXPECT_EQ(ports.asked.size(), 1) << "3 s is in force";
  // From here a question stays open, which lets the test look at the settings between the question
  // and the answer.
  ports.holding = true;
  panel.chooseDelay(10);
  EXPECT_EQ(ports.asked.size(), 2);
  EXPECT_EQ(settings.config().simDelaySeconds, 3) << "nothing saved before the PIN";
  emit ports.held->fired();
  // Firing the notifier only lets the change go on. The new delay is awaited first, then the end
  // of the save, because a choice made while the panel is busy would be dropped.
  ASSERT_TRUE(vtest::waitUntil([&] { return panel.delay() == 10; }));
  ASSERT_TRUE(settled());
  ports.holding = false;

  const int blocked = 2;
  // An outcome is chosen by number: 2 is stored as cardBlocked.
  panel.chooseOutcome(blocked);
  ASSERT_TRUE(settled());
  EXPECT_EQ(settings.config().simOutcome, SimOutcome::cardBlocked);
  EXPECT_EQ(ports.asked.size(), 3);
  panel.chooseOutcome(blocked);
  EXPECT_EQ(ports.asked.size(), 4) << "the chosen chip asks again too";
  ASSERT_TRUE(settled());
  EXPECT_TRUE(ports.notices.isEmpty());
}

TEST_F(CardTerminalPanelTest, ARefusedPinOrAClosedSheetChangesNothing)
{
  ports.approve = false;
  panel.chooseMode(true);
  ASSERT_TRUE(settled());
  EXPECT_EQ(settings.config(), TerminalConfig{});
  // Comparing the config alone would miss a write of the default values, so the stored key must be
  // absent as well.
  EXPECT_FALSE(prefs.getDataString(TerminalSettings::kPrefKey));

  ports.approve = true;
  ports.holding = true;
  // The manager will approve this time, so only the closing of the sheet can keep the change from
  // being saved.
  panel.chooseMode(true);
  panel.closed();
  ASSERT_TRUE(vtest::finish(opened)) << "the sheet's caller is told it closed";
  emit ports.held->fired();
  // Lets the resumed change run to its end. Without this the checks below could pass merely
  // because nothing had run yet.
  vtest::drainEvents();
  EXPECT_EQ(settings.config(), TerminalConfig{});
  EXPECT_FALSE(prefs.getDataString(TerminalSettings::kPrefKey));
}

TEST_F(CardTerminalPanelTest, OneChangeIsSavedAtATime)
{
  // The PIN is approved at once, yet the panel is still busy after the call returns, since the
  // save ends later.
  panel.chooseMode(true);
  EXPECT_TRUE(panel.busy()) << "saving";
  // Both choices are dropped, not queued: one question was asked in all, and the outcome and delay
  // keep their defaults after the save.
  panel.chooseOutcome(5);
  panel.chooseDelay(15);
  ASSERT_TRUE(settled());
  EXPECT_EQ(ports.asked.size(), 1);
  EXPECT_EQ(settings.config(), TerminalConfig{}.copyWith(TerminalMode::simulator, std::nullopt, std::nullopt,
                                                          QStringLiteral("SIM-000000")));
}

TEST_F(CardTerminalPanelTest, TheRowsFollowWhatIsStored)
{
  // The testers are attached before the save, so they check the models while their rows change and
  // not only at rest.
  QAbstractItemModelTester outcomesTester(static_cast<QAbstractItemModel*>(panel.outcomes()));
  QAbstractItemModelTester delaysTester(static_cast<QAbstractItemModel*>(panel.delays()));
  auto* outcomes = static_cast<QAbstractItemModel*>(panel.outcomes());
  auto* delays = static_cast<QAbstractItemModel*>(panel.delays());
  ASSERT_EQ(outcomes->rowCount(), 7);
  EXPECT_EQ(role(outcomes, 0, "labelKey"), QStringLiteral("cardTerminal.outcome.approve"));
  EXPECT_TRUE(role(outcomes, 0, "selected").toBool());
  EXPECT_EQ(role(outcomes, 6, "key"), QStringLiteral("random"));
  ASSERT_EQ(delays->rowCount(), 5);
  EXPECT_TRUE(role(delays, 1, "current").toBool()) << "3 s";

  // Saved through the settings and not through the panel, so the rows must follow the store
  // itself. networkDrop is row 5 of the outcomes and 15 s is row 4 of the delays.
  const TerminalConfig next = TerminalConfig{}.copyWith(TerminalMode::simulator, SimOutcome::networkDrop, 15,
                                                        QStringLiteral("T-1"));
  ASSERT_TRUE(vtest::resultOf([&] { return settings.save(next); }));
  EXPECT_FALSE(role(outcomes, 0, "selected").toBool());
  EXPECT_TRUE(role(outcomes, 5, "selected").toBool());
  EXPECT_TRUE(role(delays, 4, "current").toBool());
  EXPECT_FALSE(role(delays, 1, "current").toBool());
  EXPECT_EQ(panel.terminalId(), QStringLiteral("T-1"));
  EXPECT_EQ(CardTerminalPanel::valueLabel(next), QStringLiteral("Simulator (demo)"));
  EXPECT_EQ(CardTerminalPanel::valueLabel(TerminalConfig{}), QStringLiteral("Off"));
  // The label is worded at the time of the call, so the same config reads differently once the
  // language changes.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_EQ(CardTerminalPanel::valueLabel(TerminalConfig{}), QStringLiteral("غير مفعّل"));
}

}  // namespace
}  // namespace vel
