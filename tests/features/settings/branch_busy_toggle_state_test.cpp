// The pause card against the fake back end: what it shows of the branch's
// availability, the pause sheet's lengths before closing, a pause behind the
// manager gate with its notice and Undo, a resume without one, the timer
// that shows the branch taking orders again (once, however many cards saw
// it), and each way a pause or resume fails. Nothing is sent twice.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <functional>

#include "auth_routes.h"
#include "branch_availability_routes.h"
#include "client_start.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/session/store_capabilities.h"
#include "core/time/clock.h"
#include "core/widgets/busy_chip/busy_toggle_chip_state.h"
#include "core/widgets/notices/app_notice.h"
#include "fake_backend.h"
#include "features/settings/domain/settings_manager_gate.h"
#include "features/settings/presentation/branch_busy_toggle_state.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

using PauseTestJson = nlohmann::ordered_json;

// The till's parts as the root hands them, with a manager who answers as
// the test says.
class TestPausePorts final : public BranchPausePorts {
 public:
  // Keeps references only, so the client, prefs, capabilities and peers must outlive it; the
  // fixture declares them before it.
  TestPausePorts(HttpHelper& http, CacheHelper& prefs, StoreCapabilities& caps, BusyChipPeers& peers)
      : http_(http), prefs_(prefs), caps_(caps), peers_(peers)
  {
  }
  HttpHelper& http() override { return http_; }
  CacheHelper& prefs() override { return prefs_; }
  StoreCapabilities& capabilities() override { return caps_; }
  BusyChipPeers& peers() override { return peers_; }
  // Records the question first, then runs whileAsked, then answers. That hook lets a test change
  // the world while the gate is open, such as moving the clock past closing.
  QCoro::Task<bool> requireManager(ManagerGateAsk ask) override
  {
    asked.push_back(ask);
    if (whileAsked) whileAsked();
    co_return approves;
  }
  // Approves unless a test says otherwise; asked keeps every question, so its size tells how often
  // a manager was needed.
  bool approves = true;
  std::function<void()> whileAsked;
  std::vector<ManagerGateAsk> asked;

 private:
  HttpHelper& http_;
  CacheHelper& prefs_;
  StoreCapabilities& caps_;
  BusyChipPeers& peers_;
};

// A Wednesday evening, local time; the café's hours 09:00 to 23:00.
QDateTime pauseTestAt(int h, int m, int s = 0) { return QDateTime(QDate(2026, 1, 7), QTime(h, m, s), Qt::LocalTime); }

class BranchPauseCardTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    // The checks compare English text, so the language is set here and not left to what an earlier
    // test chose.
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    prefs.initInMemory();
    vtest::installAuthRoutes(backend);
    vtest::installBranchAvailabilityRoutes(backend);
    // The back end reads the same clock as the cards, so moving the fake clock moves both and a
    // pause's end means the same instant on each side.
    backend.setClock([] { return Clock::now(); });
    // Built by push_back because nlohmann reads a braced list holding one pair of strings as an
    // object, here "09:00" with the value "23:00", and not as a list of opening times.
    PauseTestJson day = PauseTestJson::array();
    day.push_back(PauseTestJson::array({"09:00", "23:00"}));
    backend.seed()["branch_availability"]["11"] = {{"paused_until", nullptr}, {"weekly_hours", {{"wed", day}}}};
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    // Token, branch and the right to pause are all stored before a card is made, since a card
    // reads as soon as it has its ports.
    put("token", "demo-token-101");
    put("branchId", "11");
    prefs.putBool("can_branch_busy_toggle", true).waitForFinished();
    window = std::make_unique<QQuickWindow>();
    // Owned by the window through its content item, so it is not deleted by hand.
    root = new QQuickItem(window->contentItem());
    host.setHostItem(root);
    // Makes this host the one that receives the cards' notices, so the tests can read them from
    // host.shown().
    host.setGlobal(true);
  }
  void TearDown() override { qunsetenv("VELMORA_API_BASE_URL"); }
  void put(const char* k, const QString& v) { prefs.putString(k, v).waitForFinished(); }
  QString availabilityPath(const char* tail = "") const
  {
    return QStringLiteral("/api/store/branch/11/availability") + QLatin1String(tail);
  }
  // Counts since the test began, not since the last step, so the numbers expected grow through a
  // test.
  int sent(const char* tail) const { return int(backend.requestsTo(availabilityPath(tail), "POST").size()); }
  int reads() const { return int(backend.requestsTo(availabilityPath(), "GET").size()); }
  // A card, with its first read done.
  std::unique_ptr<BranchBusyToggleState> card()
  {
    auto c = std::make_unique<BranchBusyToggleState>();
    c->setProperty("context", QVariant::fromValue(root));
    c->setPorts(&ports);
    EXPECT_TRUE(vtest::waitUntil([&] { return !c->loading(); }));
    return c;
  }
  QStringList presetKeys(const BranchBusyToggleState& c)
  {
    QStringList keys;
    for (const PausePresetRow& r : c.presetRows().rows()) keys << r.key;
    return keys;
  }
  // Changes the back end only; a card learns of it at its next load. Without a label, one seeded
  // earlier stays.
  void seedPause(const QDateTime& until, const char* label = nullptr)
  {
    PauseTestJson& entry = backend.seed()["branch_availability"]["11"];
    entry["paused_until"] = until.toUTC().toString(Qt::ISODateWithMs).toStdString();
    if (label) entry["customer_label"] = label;
  }

  // First member, so the fake time is in place before any other part can read the clock, and it
  // goes last. Every test starts at 21:30, an hour and a half before closing.
  FakeClock clock{pauseTestAt(21, 30).toUTC()};
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  StoreCapabilities caps{http, prefs};
  BusyChipPeers peers;
  // Built on the four parts above, so it has to stay below them.
  TestPausePorts ports{http, prefs, caps, peers};
  std::unique_ptr<QQuickWindow> window;
  QQuickItem* root = nullptr;
  AppNoticeHostState host;
};

TEST_F(BranchPauseCardTest, ShowsWhatTheAvailabilitySaysAndOnlyToWhoMayPause)
{
  auto c = card();
  EXPECT_TRUE(c->shown()) << "the answer's capabilities allow pausing";
  EXPECT_FALSE(c->paused());
  EXPECT_EQ(c->title(), QStringLiteral("Accepting orders"));
  EXPECT_EQ(c->line(), QStringLiteral("Online and app orders are on"));
  // Read from the Wednesday entry of the weekly hours, 23:00 local on the day the fake clock
  // shows.
  EXPECT_EQ(c->closing(), pauseTestAt(23, 0));

  // An end ahead pauses, and the customers' label, when there is one, takes the place of the line
  // about orders coming back. An end that is no date counts as not paused, so a bad value does not
  // leave the card stuck.
  const struct {
    const char* what;
    PauseTestJson pausedUntil;
    const char* label;
    bool paused;
    QString line;
  } cases[] = {
      {"ahead, with what customers see", pauseTestAt(22, 0).toUTC().toString(Qt::ISODateWithMs).toStdString(),
       "Back soon", true, QStringLiteral("Customers see: «Back soon»")},
      {"ahead", pauseTestAt(22, 0).toUTC().toString(Qt::ISODateWithMs).toStdString(), nullptr, true,
       QStringLiteral("Orders come back on their own at that time")},
      {"\"soon\"", "soon", nullptr, false, QStringLiteral("Online and app orders are on")},
  };
  for (const auto& c2 : cases) {
    PauseTestJson& entry = backend.seed()["branch_availability"]["11"];
    entry["paused_until"] = c2.pausedUntil;
    // The label of the case before would otherwise stay in the seed and show up in the next one.
    entry.erase("customer_label");
    if (c2.label) entry["customer_label"] = c2.label;
    vtest::resultOf([&] { return c->load(); });
    EXPECT_EQ(c->paused(), c2.paused) << c2.what;
    EXPECT_EQ(c->line(), c2.line) << c2.what;
    if (c2.paused) {
      EXPECT_EQ(c->title(), QStringLiteral("Orders paused until 22:00")) << c2.what;
    }
  }

  // Without the right to pause: nothing drawn, nothing asked.
  prefs.putBool("can_branch_busy_toggle", false).waitForFinished();
  // The reads so far belong to the first card; the count must be the same after the second is
  // made.
  const int before = reads();
  auto hidden = card();
  EXPECT_FALSE(hidden->shown());
  EXPECT_EQ(reads(), before);
}

TEST_F(BranchPauseCardTest, TheSheetOffersTheLengthsThatEndBeforeClosing)
{
  auto c = card();
  // Watches the model while the rows change below, as the sheet is opened at three different
  // times.
  QAbstractItemModelTester tester(c->presetModel(), QAbstractItemModelTester::FailureReportingMode::Warning);
  c->tapButton();
  // At 21:30, an hour ends at 22:30 and is offered; two hours would end at 23:30, after closing,
  // so "120" is left out and closing itself is offered instead.
  EXPECT_EQ(presetKeys(*c), (QStringList{"15", "30", "60", "closing"}));
  EXPECT_EQ(c->presetRows().rows()[1].label, QStringLiteral("30 min · until 22:00"));
  EXPECT_EQ(c->presetRows().rows()[3].label, QStringLiteral("Until closing (23:00)"));
  EXPECT_FALSE(c->canConfirm());
  EXPECT_EQ(c->confirmLabel(), QStringLiteral("Pick a duration"));
  c->choose(QStringLiteral("closing"));
  EXPECT_EQ(c->confirmLabel(), QStringLiteral("Pause until 23:00"));
  EXPECT_TRUE(c->presetRows().rows()[3].selected);
  c->backFromSheet();

  // A few seconds past 22:00, an hour ends after closing.
  clock.advance(30 * 60'000 + 5'000);
  c->tapButton();
  EXPECT_EQ(presetKeys(*c), (QStringList{"15", "30", "closing"}));
  c->backFromSheet();
  // Less than five minutes before closing: no closing, every length.
  clock.setNow(pauseTestAt(22, 57));
  vtest::resultOf([&] { return c->load(); });
  c->tapButton();
  EXPECT_EQ(presetKeys(*c), (QStringList{"15", "30", "60", "120"}));
  // A key that is not among the rows on offer chooses nothing: closing is gone by now, and 45 was
  // never a length.
  c->choose(QStringLiteral("closing"));
  EXPECT_FALSE(c->canConfirm());
  c->choose(QStringLiteral("45"));
  EXPECT_FALSE(c->canConfirm());
}

TEST_F(BranchPauseCardTest, APauseAsksAManagerAndItsUndoResumesWithoutOne)
{
  auto c = card();
  // Watches the signal through which one card tells the others to look again.
  QSignalSpy refreshed(&peers, &BusyChipPeers::refreshed);
  // Dismissed at the gate: nothing sent.
  ports.approves = false;
  c->tapButton();
  c->choose(QStringLiteral("30"));
  c->confirmSheet();
  ASSERT_EQ(ports.asked.size(), 1u);
  EXPECT_EQ(ports.asked[0].titleEn, QStringLiteral("Pause online orders for 30 min"));
  EXPECT_EQ(ports.asked[0].titleAr, QStringLiteral("إيقاف استقبال الطلبات 30 دقيقة"));
  EXPECT_EQ(ports.asked[0].permission, QStringLiteral("order_void"));
  // Runs whatever is still waiting, so a pause sent by mistake would have shown up before the
  // count.
  vtest::drainEvents();
  EXPECT_EQ(sent("/busy"), 0);

  ports.approves = true;
  c->tapButton();
  c->choose(QStringLiteral("30"));
  c->confirmSheet();
  ASSERT_TRUE(vtest::waitUntil([&] { return c->paused() && !c->busy(); }));
  const auto pauses = backend.requestsTo(availabilityPath("/busy"), "POST");
  ASSERT_EQ(pauses.size(), 1);
  // A pause by length sends minutes and no end time; the back end works out the end from its own
  // clock, 21:30 plus 30 giving 22:00.
  EXPECT_EQ(pauses[0].json(), (PauseTestJson{{"minutes", 30}, {"reason", "busy"}}));
  EXPECT_FALSE(pauses[0].header("Idempotency-Key").isEmpty());
  EXPECT_EQ(c->until(), pauseTestAt(22, 0));
  EXPECT_EQ(c->title(), QStringLiteral("Orders paused until 22:00"));
  EXPECT_TRUE(c->resumeTimerActive());
  EXPECT_GE(refreshed.count(), 1);
  EXPECT_EQ(backend.seed()["branch_availability"]["11"]["paused_until"],
            pauseTestAt(22, 0).toUTC().toString(Qt::ISODateWithMs).toStdString());
  ASSERT_EQ(host.shown().size(), 1);
  EXPECT_EQ(host.shown()[0].text, QStringLiteral("Orders paused until 22:00"));
  EXPECT_EQ(host.shown()[0].actionLabel, QStringLiteral("Undo"));

  // Undo: resumed at once, no manager asked.
  host.runAction(host.shown()[0].id);
  ASSERT_TRUE(vtest::waitUntil([&] { return sent("/resume") == 1 && !c->busy(); }));
  EXPECT_FALSE(c->paused());
  EXPECT_FALSE(c->resumeTimerActive());
  // Two questions in all, the dismissed one and the approved one; the Undo added none.
  EXPECT_EQ(ports.asked.size(), 2u);
  EXPECT_TRUE(backend.seed()["branch_availability"]["11"]["paused_until"].is_null());
}

TEST_F(BranchPauseCardTest, UntilClosingSendsTheInstantAndNothingOnceClosingPassedAtTheGate)
{
  auto c = card();
  c->tapButton();
  c->choose(QStringLiteral("closing"));
  c->confirmSheet();
  ASSERT_TRUE(vtest::waitUntil([&] { return c->paused() && !c->busy(); }));
  EXPECT_EQ(ports.asked.back().titleEn, QStringLiteral("Pause online orders until closing (23:00)"));
  const auto pauses = backend.requestsTo(availabilityPath("/busy"), "POST");
  ASSERT_EQ(pauses.size(), 1);
  // Closing is sent as an instant with until_closing, not as minutes, so time spent at the gate
  // does not shift the end.
  EXPECT_EQ(pauses[0].json(),
            (PauseTestJson{{"until", pauseTestAt(23, 0).toUTC().toString(Qt::ISODateWithMs).toStdString()},
                           {"until_closing", true},
                           {"reason", "busy"}}));
  // The trailing Z marks it as UTC; without it the same digits could be read as some local time.
  EXPECT_TRUE(pauses[0].json()["until"].get<std::string>().back() == 'Z');
  // Ends the first pause, so that the button opens the sheet again below and does not resume.
  vtest::resultOf([&] { return c->resume(); });

  // 22:54: the closing choice, confirmed at the gate after 23:00.
  clock.setNow(pauseTestAt(22, 54));
  vtest::resultOf([&] { return c->load(); });
  c->tapButton();
  c->choose(QStringLiteral("closing"));
  // Seven minutes pass while the manager is asked, which makes it 23:01. The end is checked again
  // after the gate, since it was still ahead when the sheet was confirmed.
  ports.whileAsked = [this] { clock.advance(7 * 60'000); };
  c->confirmSheet();
  vtest::drainEvents();
  // Still the one from the first half of the test. The card must not be left busy either, or its
  // button would stay dead.
  EXPECT_EQ(sent("/busy"), 1);
  EXPECT_FALSE(c->busy());
}

TEST_F(BranchPauseCardTest, EachFailureSaysItsOwnAndOneRequestRunsAtATime)
{
  auto c = card();
  const QString busyPath = availabilityPath("/busy");
  // Calls pause() itself, past the sheet and the manager's gate, and waits until it has ended.
  const auto pauseFor = [&](int minutes) {
    vtest::resultOf([&] { return c->pause(PausePreset::forMinutes(minutes)); });
  };
  backend.enqueue("POST", busyPath, vtest::FakeResponse::json(500, {{"message", "down"}}));
  pauseFor(15);
  EXPECT_EQ(c->line(), QStringLiteral("Could not pause orders, try again"));
  EXPECT_TRUE(c->lineIsError());
  EXPECT_FALSE(c->paused());

  // While a pause is on its way, a resume or another pause sends nothing.
  vtest::FakeResponse held = vtest::FakeResponse::json(500, {{"message", "slow"}});
  // The answer is kept back, so the pause stays on its way for as long as the checks below need.
  held.held = true;
  backend.enqueue("POST", busyPath, held);
  c->tapButton();
  c->choose(QStringLiteral("15"));
  c->confirmSheet();
  ASSERT_TRUE(vtest::waitUntil([&] { return sent("/busy") == 2; }));
  EXPECT_TRUE(c->busy());
  EXPECT_FALSE(c->buttonEnabled());
  // Three ways in while one request runs: the button, a direct pause and a resume. Each has to
  // return without sending, so the counts stay at 2 and 0.
  c->tapButton();
  vtest::resultOf([&] { return c->pause(PausePreset::forMinutes(15)); });
  vtest::resultOf([&] { return c->resume(); });
  EXPECT_EQ(sent("/busy"), 2);
  EXPECT_EQ(sent("/resume"), 0);
  // One answer released means that one request was waiting.
  EXPECT_EQ(backend.releaseHeld(), 1);
  ASSERT_TRUE(vtest::waitUntil([&] { return !c->busy(); }));

  // Locked by the admin: the card hides, with the admin's notice.
  backend.enqueue("POST", busyPath, vtest::FakeResponse::json(403, {{"code", "capability_locked"}}));
  pauseFor(15);
  EXPECT_FALSE(c->shown());
  // The refusal is written to the capabilities that all cards share, not kept in this card alone.
  EXPECT_EQ(caps.caps().posPauseAllowed, false);
  ASSERT_FALSE(host.shown().isEmpty());
  EXPECT_EQ(host.shown()[0].text, QStringLiteral("Pausing from the POS was turned off by the admin"));
  // Gives the right back through the same shared capabilities; a hidden card could not go through
  // the steps that follow.
  caps.applyFrom(PauseTestJson{{"capabilities", {{"pos_pause", {{"allowed", true}}}}}});

  // Paused, then a resume refused: still paused, with the resume's words.
  seedPause(pauseTestAt(22, 0));
  vtest::resultOf([&] { return c->load(); });
  ASSERT_TRUE(c->paused());
  backend.enqueue("POST", availabilityPath("/resume"), vtest::FakeResponse::json(503, {{"message", "later"}}));
  // On a paused branch the button resumes at once, with no sheet between.
  c->tapButton();
  ASSERT_TRUE(vtest::waitUntil([&] { return sent("/resume") == 1 && !c->busy(); }));
  EXPECT_TRUE(c->paused());
  EXPECT_EQ(c->line(), QStringLiteral("Could not resume orders, try again"));
  // The queued 503 is used up, so this one reaches the real route and ends the pause.
  vtest::resultOf([&] { return c->resume(); });
  ASSERT_FALSE(c->paused());

  // No answer at all.
  backend.stop();
  pauseFor(30);
  EXPECT_EQ(c->line(), QStringLiteral("You need internet to pause orders"));
  EXPECT_FALSE(c->paused());
}

TEST_F(BranchPauseCardTest, APauseEndingFlipsEveryCardBackWithOneNoticeButNotTwoDaysAhead)
{
  // A quarter of an hour ahead and seeded before both cards are made, so each reads it and sets
  // its own timer.
  seedPause(pauseTestAt(21, 45));
  auto a = card();
  auto b = card();
  ASSERT_TRUE(a->paused() && b->paused());
  EXPECT_TRUE(a->resumeTimerActive());
  QSignalSpy refreshed(&peers, &BusyChipPeers::refreshed);
  // Exactly 21:45, the end itself. The timer runs a second longer, so the branch is no longer
  // paused by any reading when the cards flip.
  clock.advance(15 * 60'000);
  EXPECT_TRUE(host.shown().isEmpty()) << "a second after the end, not at it";
  clock.advance(1'000);
  EXPECT_FALSE(a->paused());
  EXPECT_FALSE(b->paused());
  // Two cards flipped but one notice came: the peers they share let only the first one speak.
  ASSERT_EQ(host.shown().size(), 1);
  EXPECT_EQ(host.shown()[0].text, QStringLiteral("Taking orders again"));
  EXPECT_GE(refreshed.count(), 1);

  // 49 hours ahead: paused, no timer; only a later read flips it.
  seedPause(Clock::now().addSecs(49 * 3600));
  vtest::resultOf([&] { return a->load(); });
  EXPECT_TRUE(a->paused());
  EXPECT_FALSE(a->resumeTimerActive());
  // An hour beyond the end of the 49-hour pause, so the next read finds the end in the past.
  clock.setNow(Clock::now().addSecs(50 * 3600));
  vtest::resultOf([&] { return a->load(); });
  EXPECT_FALSE(a->paused());
}

// A branch id holding a slash goes as one segment of the path.
TEST_F(BranchPauseCardTest, ABranchIdIsOnePathSegment)
{
  // The back end knows the branch by its plain id; the escaping belongs to the path alone and must
  // be undone before the look-up.
  backend.seed()["branches"].push_back({{"id", "a/b"}, {"name", "Odd"}});
  backend.seed()["branch_availability"]["a/b"] = {{"paused_until", nullptr}};
  // Stored before the card is made, so its first read already asks for this branch.
  put("branchId", "a/b");
  auto c = card();
  // Requests are found here by their decoded path, in which the id looks like two segments; only
  // the encoded path tells one from two.
  const auto readsOf = backend.requestsTo(QStringLiteral("/api/store/branch/a/b/availability"), "GET");
  ASSERT_EQ(readsOf.size(), 1);
  EXPECT_EQ(readsOf[0].encodedPath, QStringLiteral("/api/store/branch/a%2Fb/availability"));
  // A write has to build its path in the same way as the read, so the end must land under "a/b" in
  // the back end.
  vtest::resultOf([&] { return c->pause(PausePreset::forMinutes(60)); });
  EXPECT_TRUE(c->paused());
  EXPECT_FALSE(backend.seed()["branch_availability"]["a/b"]["paused_until"].is_null());
}

}  // namespace
}  // namespace vel
