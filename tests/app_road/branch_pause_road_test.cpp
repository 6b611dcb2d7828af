// Pausing the café's online orders, tried as a new owner would on a fresh
// till against the fake back end: the header's busy chip opens the card,
// 30 minutes asks a manager, a wrong PIN keeps the dialog with its refusal
// and the right one pauses (the back end keeps it); the notice's Undo
// resumes without a manager; a second pause within 120 s asks nothing, one
// at 121 s asks again; a pause until the seeded closing time ends by itself
// with one "Taking orders again"; a back end that cannot check the PIN
// pauses nothing. The card and the pause sheet beside their references in
// Arabic and English, and both fit 1280×720 and the portrait width.
#include <QCoroTask>
#include <QQuickItem>
#include <QTest>

#include <optional>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using PauseRoadJson = nlohmann::ordered_json;

class BranchPauseRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
  }
  // The owner signs in by e-mail and, once the till's clock reads `h`:`m`
  // of today, picks the main branch, whose hours the seed keeps (08:00 to
  // 23:00).
  void signInAsTheOwnerAt(int h, int m)
  {
    ASSERT_NO_FATAL_FAILURE(signInAsTheNewOwnerUpToBranches());
    clock.emplace(QDateTime(QDate::currentDate(), QTime(h, m), Qt::LocalTime), RunningTimers::takeOver);
    backend.setClock([] { return Clock::now(); });
    ASSERT_TRUE(waitFor("branch.card.11"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click("branch.card.11");
    ASSERT_TRUE(onPage("page.LayoutScreen"));
    // The chip reads the branch once its screen has settled, on the till's
    // clock.
    ASSERT_TRUE(stepClockUntil(*clock, 1'000, [&] { return shown("pos.busyChip"); }));
  }
  // The card in the busy chip's sheet.
  void openCard()
  {
    ASSERT_TRUE(tapUntil("pos.busyChip", [&] { return shown("pos.busyToggle"); }));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos.busy.pause") || shown("pos.busy.resume"); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  QString cardTitle() { return textOf("pos.busy.title"); }
  // The pause sheet, a length, and its confirm.
  void pauseFor(const char* length)
  {
    ASSERT_TRUE(waitFor("pos.busy.pause"));
    click("pos.busy.pause");
    const QString chip = QStringLiteral("pos.busy.duration.") + QLatin1String(length);
    ASSERT_TRUE(waitFor(chip)) << length;
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    click(chip);
    ASSERT_TRUE(vtest::waitUntil([&] {
      QQuickItem* confirm = find("pos.busy.confirm");
      return confirm && confirm->isEnabled();
    }));
    click("pos.busy.confirm");
  }
  void typeManagerPin(const char* digits)
  {
    ASSERT_TRUE(waitFor("approval.approver.101"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    for (const char* d = digits; *d; ++d) click(QStringLiteral("approval.key.") + QChar(*d));
    click("approval.approve");
  }
  int checks() const { return int(backend.requestsTo("/api/store/kitchen/manager-check", "POST").size()); }
  int pauses() const { return int(backend.requestsTo("/api/store/branch/11/availability/busy", "POST").size()); }
  int resumes() const { return int(backend.requestsTo("/api/store/branch/11/availability/resume", "POST").size()); }
  PauseRoadJson stored() const { return std::as_const(backend).seed()["branch_availability"]["11"]; }
  bool pausedOnTheBackEnd() const { return stored().value("paused_until", PauseRoadJson()).is_string(); }
  // Every notice of the till's that reads `text`.
  int noticesReading(const QString& text)
  {
    int n = 0;
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (item->objectName() == u"appNotice.banner" && item->isVisible()) {
        const std::function<bool(QQuickItem*)> has = [&](QQuickItem* i) {
          if (i->property("text").toString() == text) return true;
          for (QQuickItem* c : i->childItems())
            if (has(c)) return true;
          return false;
        };
        if (has(item)) ++n;
      }
      for (QQuickItem* c : item->childItems()) walk(c);
    };
    walk(view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem());
    return n;
  }
  // The notice's Undo, tapped.
  void undo()
  {
    ASSERT_TRUE(vtest::waitUntil([&] { return shown("appNotice.action"); }));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const int before = resumes();
    click("appNotice.action");
    ASSERT_TRUE(vtest::waitUntil([&] { return resumes() == before + 1 && shown("pos.busy.pause"); }));
  }
  // Moves the till's clock on by `ms` in steps, each once the back end has
  // answered what the step before asked.
  void letTimePass(qint64 ms)
  {
    int asked = 0;
    int answered = 0;
    QObject counting;
    QObject::connect(&backend, &vtest::FakeBackend::requestReceived, &counting, [&] { ++asked; });
    QObject::connect(&backend, &vtest::FakeBackend::responded, &counting, [&] { ++answered; });
    for (qint64 left = ms; left > 0; left -= kLongestClockJumpMs) {
      clock->advance(std::min(left, kLongestClockJumpMs));
      vtest::waitUntil([&] { return answered >= asked; }, std::chrono::seconds(5));
      vtest::drainEvents();
    }
  }

  std::optional<FakeClock> clock;
};

TEST_F(BranchPauseRoad, AManagerPausesOrdersAndTheyComeBackAtClosing)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerAt(22, 20));
  QCoro::waitFor(switchAppLocale(root->core().prefs(), QStringLiteral("en")));
  ASSERT_NO_FATAL_FAILURE(openCard());
  EXPECT_EQ(cardTitle(), QStringLiteral("Accepting orders"));
  EXPECT_TRUE(shown("managerLockHint"));

  // 30 minutes asks a manager; a wrong PIN is refused in the dialog.
  ASSERT_NO_FATAL_FAILURE(pauseFor("30"));
  ASSERT_NO_FATAL_FAILURE(typeManagerPin("1111"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("approval.error"); }));
  EXPECT_EQ(textOf("approval.error"), QStringLiteral("The PIN is wrong."));
  EXPECT_TRUE(shown("approval.dialog"));
  EXPECT_EQ(pauses(), 0);
  // The right one pauses, and the back end keeps it.
  ASSERT_NO_FATAL_FAILURE(typeManagerPin("2468"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog") && shown("pos.busy.resume"); }));
  EXPECT_EQ(cardTitle(), QStringLiteral("Orders paused until 22:50"));
  EXPECT_EQ(pauses(), 1);
  EXPECT_EQ(stored()["paused_until"], Clock::now().addSecs(30 * 60).toUTC().toString(Qt::ISODateWithMs).toStdString());
  EXPECT_EQ(noticesReading(QStringLiteral("Orders paused until 22:50")), 1);
  const int checked = checks();
  EXPECT_EQ(checked, 2);

  // Undo resumes at once, without a manager.
  ASSERT_NO_FATAL_FAILURE(undo());
  EXPECT_FALSE(pausedOnTheBackEnd());
  EXPECT_EQ(cardTitle(), QStringLiteral("Accepting orders"));
  EXPECT_EQ(checks(), checked);

  // Within 120 s of the approval nobody is asked again.
  letTimePass(100'000);
  ASSERT_NO_FATAL_FAILURE(pauseFor("15"));
  ASSERT_TRUE(vtest::waitUntil([&] { return pauses() == 2 && shown("pos.busy.resume"); }));
  EXPECT_FALSE(shown("approval.dialog"));
  EXPECT_EQ(checks(), checked);
  ASSERT_NO_FATAL_FAILURE(undo());

  // At 121 s the manager is asked again.
  letTimePass(21'000);
  ASSERT_NO_FATAL_FAILURE(pauseFor("15"));
  ASSERT_NO_FATAL_FAILURE(typeManagerPin("2468"));
  ASSERT_TRUE(vtest::waitUntil([&] { return pauses() == 3 && shown("pos.busy.resume"); }));
  EXPECT_EQ(checks(), checked + 1);
  ASSERT_NO_FATAL_FAILURE(undo());

  // Until the seeded closing time: the pause ends by itself, told once.
  ASSERT_NO_FATAL_FAILURE(pauseFor("closing"));
  ASSERT_TRUE(vtest::waitUntil([&] { return pauses() == 4 && shown("pos.busy.resume"); }));
  EXPECT_EQ(cardTitle(), QStringLiteral("Orders paused until 23:00"));
  const auto closing = backend.requestsTo("/api/store/branch/11/availability/busy", "POST").last().json();
  EXPECT_EQ(closing["until_closing"], true);
  EXPECT_EQ(closing["until"],
            QDateTime(QDate::currentDate(), QTime(23, 0), Qt::LocalTime).toUTC().toString(Qt::ISODateWithMs).toStdString());
  const qint64 toClosing = Clock::now().msecsTo(QDateTime(QDate::currentDate(), QTime(23, 0), Qt::LocalTime));
  letTimePass(toClosing);
  EXPECT_EQ(noticesReading(QStringLiteral("Taking orders again")), 0) << "not before its second is over";
  letTimePass(1'500);
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos.busy.pause"); }));
  EXPECT_EQ(cardTitle(), QStringLiteral("Accepting orders"));
  EXPECT_EQ(noticesReading(QStringLiteral("Taking orders again")), 1);
  EXPECT_EQ(resumes(), 3) << "it ended on the back end's own time";
}

TEST_F(BranchPauseRoad, WithoutAPinCheckNothingIsPaused)
{
  // A back end that cannot check a manager's PIN (as scripts/demo.sh
  // pharmacist-check off makes it).
  backend.seed()["manager_check_mode"] = "404";
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerAt(21, 0));
  QCoro::waitFor(switchAppLocale(root->core().prefs(), QStringLiteral("en")));
  ASSERT_NO_FATAL_FAILURE(openCard());
  ASSERT_NO_FATAL_FAILURE(pauseFor("60"));
  ASSERT_NO_FATAL_FAILURE(typeManagerPin("2468"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("approval.error"); }));
  EXPECT_EQ(textOf("approval.error"), QStringLiteral("Could not check the PIN, try again"));
  QQuickItem* dialog = find("approval.dialog");
  ASSERT_TRUE(dialog);
  click("voDialog.secondary", dialog);
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog"); }));
  EXPECT_EQ(pauses(), 0);
  EXPECT_TRUE(backend.requestsTo("/api/store/discount-approvals").isEmpty());
  EXPECT_EQ(cardTitle(), QStringLiteral("Accepting orders"));
  EXPECT_FALSE(pausedOnTheBackEnd());
}

class BranchPauseShots : public BranchPauseRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void expectShot(const char* itemName, const char* what)
  {
    expectShotOf(itemName, QStringLiteral("branch_pause_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam())));
  }
};

TEST_P(BranchPauseShots, TheCardAndTheSheetBesideTheirReferences)
{
  ASSERT_NO_FATAL_FAILURE(signInAsTheOwnerAt(22, 20));
  QCoro::waitFor(switchAppLocale(root->core().prefs(), QString::fromLatin1(GetParam())));
  ASSERT_NO_FATAL_FAILURE(openCard());
  ASSERT_NO_FATAL_FAILURE(expectShot("pos.busyToggle", "accepting"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the busy sheet"));

  click("pos.busy.pause");
  ASSERT_TRUE(waitFor("pos.busy.duration.closing"));
  click("pos.busy.duration.30");
  // The chosen chip takes the confirm button's colour as it fades in.
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* chip = find("pos.busy.duration.30");
    QQuickItem* confirm = find("pos.busy.confirm");
    return chip && confirm && confirm->isEnabled() && chip->property("color") == confirm->property("color");
  }));
  ASSERT_NO_FATAL_FAILURE(expectShot("pos.busy.sheetBody", "sheet"));
  ASSERT_NO_FATAL_FAILURE(expectFitsBothSizes("the pause sheet"));

  click("pos.busy.confirm");
  ASSERT_NO_FATAL_FAILURE(typeManagerPin("2468"));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("approval.dialog") && shown("pos.busy.resume"); }));
  ASSERT_NO_FATAL_FAILURE(expectShot("pos.busyToggle", "paused"));
}

INSTANTIATE_TEST_SUITE_P(Languages, BranchPauseShots, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
