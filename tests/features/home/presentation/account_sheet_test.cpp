// The navigation's account footer: its texts from the cached user and
// shift, the one-at-a-time employee switch, and the account sheet on
// screen with its three actions through the real root.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtTest/QSignalSpy>

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/user_model.h"
#include "core/network/http_helper.h"
#include "core/routes/app_router.h"
#include "core/session/device_lock.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "features/home/presentation/account_sheet.h"
#include "features/shift/domain/shift_guard.h"
#include "answering_dialogs.h"
#include "memory_prefs.h"
#include "qml_view_host.h"
#include "test_doubles.h"
#include "test_platform.h"
#include "test_support.h"

namespace {

using Json = nlohmann::ordered_json;

vel::User accountUser(const Json& j) { return vel::User::fromJson(j); }

// The padding only widens: 7 becomes "07", while 123 keeps its three digits instead of being cut
// to two.
TEST(PosShiftFooterTexts, TwoDigitsAtLeast)
{
  const std::pair<qint64, const char*> cases[] = {{0, "00"}, {7, "07"}, {10, "10"}, {59, "59"}, {123, "123"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(vel::PosShiftFooter::two(n), QString::fromLatin1(text)) << n;
}

// Name and role are resolved apart from each other, so one line can mix languages: an English name
// stands beside an Arabic role when the role has no other text. Both are trimmed, and the
// separator appears only between two non-empty parts. A role of two spaces counts as missing and
// leaves "Mona" alone.
TEST(PosShiftFooterTexts, TheTitleLineLeavesOutWhatIsMissing)
{
  struct Case {
    Json user;
    bool arabic;
    const char* title;
  };
  const Case cases[] = {
      {{{"name_en", " Mona "}, {"name_ar", "منى"}, {"role", {{"name", "manager"}, {"name_en", "Manager"}, {"name_ar", "مدير"}}}},
       false, "Mona · Manager"},
      {{{"name_en", "Mona"}, {"name_ar", "منى"}, {"role", {{"name", "manager"}, {"name_ar", "مدير"}}}}, true, "منى · مدير"},
      // Missing in the interface language: the other language, then the role's plain name.
      {{{"name_ar", "منى"}, {"role", {{"name", "cashier"}}}}, false, "منى · cashier"},
      {{{"name_en", "Mona"}, {"role", {{"name_ar", "كاشير"}}}}, false, "Mona · كاشير"},
      {{{"name_en", "Mona"}}, false, "Mona"},
      {{{"name_en", "Mona"}, {"role", {{"name", "  "}}}}, false, "Mona"},
      {{{"role", {{"name_en", "Cashier"}}}}, false, "Cashier"},
      {Json::object(), false, ""},
  };
  for (const Case& c : cases) {
    const vel::User u = accountUser(c.user);
    EXPECT_EQ(vel::PosShiftFooter::titleLine(&u, c.arabic), QString::fromUtf8(c.title)) << c.user.dump();
  }
  // No user at all reads like a user without any names: an empty line, not a placeholder. The dash
  // seen on screen is added by the model.
  EXPECT_EQ(vel::PosShiftFooter::titleLine(nullptr, false), QString());
}

// Reconciliation still counts as open; closed does not, even with an opening time. A missing or
// unreadable time costs only the time: the line falls back to "Shift open".
TEST(PosShiftFooterTexts, TheShiftLine)
{
  // The language is shared by the whole process, so a test that compares English texts sets it
  // first and does not rely on what an earlier test left.
  vel::I18n::instance().setCurrentLanguage("en");
  // This is a local time written without an offset, so it reads back as 09:05 whatever time zone
  // the machine is in.
  const QString since = QDateTime(QDate(2026, 12, 16), QTime(9, 5)).toString(Qt::ISODate);
  struct Case {
    std::optional<Json> shift;
    const char* line;
  };
  const Case cases[] = {
      {std::nullopt, "No open shift"},
      {Json{{"id", "s1"}, {"status", "closed"}, {"opened_at", since.toStdString()}}, "No open shift"},
      {Json{{"id", "s1"}, {"status", "open"}}, "Shift open"},
      {Json{{"id", "s1"}, {"status", "reconciliation"}, {"opened_at", "not a time"}}, "Shift open"},
      {Json{{"id", "s1"}, {"status", "open"}, {"opened_at", since.toStdString()}}, "Shift since 09:05"},
  };
  for (const Case& c : cases) {
    const std::optional<vel::ShiftEntity> shift =
        c.shift ? std::optional(vel::ShiftEntity::fromJson(*c.shift)) : std::nullopt;
    EXPECT_EQ(vel::PosShiftFooter::shiftLine(shift), QString::fromLatin1(c.line))
        << (c.shift ? c.shift->dump() : "none");
  }
}

TEST(PosShiftFooterTexts, TheModelReadsTheGuardAndADamagedShiftIsNoShift)
{
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::ShiftRepo repo{http};
  vel::ShiftGuard guard{prefs, repo};
  vel::I18n::instance().setCurrentLanguage("en");
  // The write is asynchronous; waiting here makes sure the damaged text is in the store before the
  // model reads it.
  prefs.putString(vel::ShiftGuard::kShiftKey, QStringLiteral("{not json")).waitForFinished();
  // Declared after the guard and the prefs because it is given pointers to both: locals are
  // destroyed in reverse order, so the model goes first.
  vel::PosAccountModel model;
  model.setPrefs(&prefs);
  model.setShift(&guard);
  EXPECT_EQ(model.titleShown(), QStringLiteral("—"));
  EXPECT_EQ(model.shiftLine(), QStringLiteral("No open shift"));
  // Without a cached user there is no role that could allow the sign-out.
  EXPECT_FALSE(model.canSignOut());

  // The line follows the guard without being asked again.
  vtest::resultOf([&] { return guard.persist(vel::ShiftEntity::fromJson(Json{{"id", "s1"}, {"status", "open"}})); });
  EXPECT_EQ(model.shiftLine(), QStringLiteral("Shift open"));
  vtest::resultOf([&] { return guard.clear(); });
  EXPECT_EQ(model.shiftLine(), QStringLiteral("No open shift"));
}

// A port whose parking waits until the test lets it go.
struct HeldSwitchPort final : vel::EmployeeSwitchPorts {
  vel::AsyncNotifier released;
  // The signal itself is not remembered, but this flag is. A release that comes before parking
  // starts therefore still counts, and later parkings pass without waiting.
  bool go = false;
  bool fail = false;
  int parks = 0;
  QCoro::Task<void> parkOutgoingCart() override
  {
    // Counted before the wait, so a test can see that parking was reached while it is still held.
    ++parks;
    while (!go) co_await qCoro(&released, &vel::AsyncNotifier::fired);
    if (fail) throw std::runtime_error("parking failed");
  }
  void release()
  {
    // The flag has to be set before the signal: the woken loop checks it again, and if it were
    // still false it would wait for a signal that does not come.
    go = true;
    emit released.fired();
  }
};

class EmployeeSwitchTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  vtest::RecordingNavigation nav;
  std::shared_ptr<HeldSwitchPort> port = std::make_shared<HeldSwitchPort>();
  // Built from the three members above, so it must stay below them. The port is shared, which lets
  // a test steer the same object the flow is using.
  vel::EmployeeSwitchFlow flow{prefs, port, nav};
};

TEST_F(EmployeeSwitchTest, TwoQuickTapsRunOneSwitch)
{
  bool shown = true;
  // The first run stops inside parking, so the flow is still busy when the second tap arrives.
  // Without the held port the first could finish before the second began, and the overlap would go
  // untested.
  auto first = vtest::start([&] { return flow.run([&] { return shown; }); });
  auto second = vtest::start([&] { return flow.run([&] { return shown; }); });
  EXPECT_TRUE(flow.running());
  EXPECT_TRUE(second->done) << "the second tap ends at once";
  EXPECT_EQ(port->parks, 1);
  port->release();
  ASSERT_TRUE(vtest::finish(first));
  EXPECT_FALSE(flow.running());
  EXPECT_EQ(prefs.getDataString(vel::EmployeeSwitchFlow::kLoginModeKey), QStringLiteral("employee"));
  EXPECT_EQ(nav.gone, QStringList{QStringLiteral("/LoginScreen")});
  // The next switch runs again.
  auto third = vtest::start([&] { return flow.run([&] { return shown; }); });
  // No new release is needed: the port stays open after the first one.
  ASSERT_TRUE(vtest::finish(third));
  EXPECT_EQ(port->parks, 2);
}

TEST_F(EmployeeSwitchTest, AFailedParkingIsPassedOnAndFreesTheFlag)
{
  port->fail = true;
  // Released before the run, so parking does not wait and goes straight to its failure.
  port->release();
  auto run = vtest::start([&] { return flow.run([] { return true; }); });
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_TRUE(run->threw<std::runtime_error>());
  EXPECT_FALSE(flow.running());
  // Navigation and the login mode come only after a successful parking; a failure leaves both
  // untouched, so the employee stays where they are.
  EXPECT_TRUE(nav.gone.isEmpty());
  EXPECT_FALSE(prefs.getDataString(vel::EmployeeSwitchFlow::kLoginModeKey));
}

TEST_F(EmployeeSwitchTest, AFooterNoLongerShownStaysWhereItIs)
{
  bool shown = true;
  auto run = vtest::start([&] { return flow.run([&] { return shown; }); });
  // The footer disappears while parking is held. The flow takes a question instead of a value, so
  // it can ask again after the wait and then skip the navigation.
  shown = false;
  port->release();
  ASSERT_TRUE(vtest::finish(run));
  EXPECT_TRUE(nav.gone.isEmpty());
  EXPECT_EQ(port->parks, 1);
  auto gone = vtest::start([&] { return flow.run([] { return false; }); });
  ASSERT_TRUE(vtest::finish(gone));
  EXPECT_EQ(port->parks, 1) << "nothing starts for a context that is not shown";
}

// The footer and its sheet on screen, with the real root behind the
// actions.
class AccountSheetUiTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    vel::AppFonts::registerAppFonts();
    // A store in memory, which the root keeps: no start-up opens a file here.
    vel::TillPlatform platform = vtest::testPlatform();
    // Set before the platform is moved into the root. The fixture keeps its own share of the
    // dialogs, so it can read what was asked.
    platform.dialogs = dialogs;
    root = std::make_unique<vel::CompositionRoot>(std::make_unique<vtest::MemoryPrefs>(), std::move(platform));
    root->wire();
    root->core().router().start();
    // Connected after the start, so the list holds only the moves made from here on.
    QObject::connect(&root->core().router(), &vel::AppRouter::locationChanged,
                     [this] { routed << root->core().router().location(); });
  }
  void TearDown() override
  {
    // The view's engine uses what the root serves, so the view has to go before the root.
    view.reset();
    root.reset();
  }
  // The argument fills only the role's plain name; the shown names stay "Shift lead". A test can
  // thus change the sign-out right without changing the title.
  void signIn(const char* roleName)
  {
    const Json user = {{"id", "7"},
                       {"name_en", "Mona Adel"},
                       {"name_ar", "منى عادل"},
                       {"initials", "MA"},
                       {"color", "#DBEAFE"},
                       {"text_color", "#1D4ED8"},
                       {"role", {{"name", roleName}, {"name_en", "Shift lead"}, {"name_ar", "مسؤولة الوردية"}}},
                       {"store", {{"id", "1"}, {"name_en", "Velmora Café"}, {"name_ar", "فيلمورا كافيه"}}}};
    root->core().prefs().putString(QStringLiteral("userdata"), QString::fromStdString(Json{{"user", user}}.dump()))
        .waitForFinished();
    const QString opened = QDateTime(QDate(2026, 12, 16), QTime(9, 5)).toString(Qt::ISODate);
    const Json shift = {{"id", "s1"}, {"status", "open"}, {"opened_at", opened.toStdString()}};
    root->core().prefs().putString(vel::ShiftGuard::kShiftKey, QString::fromStdString(shift.dump())).waitForFinished();
  }
  void show()
  {
    QString why;
    // Mirroring is inherited by the children, so the footer anchored left here sits on the right
    // in Arabic.
    view = vtest::showQml("import QtQuick\nimport Velmora\n"
                          "Rectangle { color: \"#F4F6FA\"\n"
                          "  LayoutMirroring.enabled: Tr.isRtl; LayoutMirroring.childrenInherit: true\n"
                          "  PosShiftFooter { anchors.left: parent.left; anchors.margins: 16; anchors.bottom: parent.bottom; width: 260; height: 52 } }",
                          {{720, 560}, {}, [this](QQuickView& shown) { root->serve(*shown.engine()); }}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* find(const QString& name) { return vtest::findItem(view->contentItem(), name); }
  // Waits for a width as well as for the item, because an item that is not laid out yet has no
  // usable centre to click.
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0; });
    return hit;
  }
  void click(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    (void)vtest::settledGrab(view.get());
    // The point is taken from the item's place in the scene, so the same click works in the
    // mirrored layout.
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QCoreApplication::processEvents();
  }
  void openSheet()
  {
    click(QStringLiteral("pos-nav-account"));
    // The lock action marks the sheet as open, since it is there with or without the sign-out;
    // sheetClosed waits for the same item to vanish.
    ASSERT_TRUE(waitFor(QStringLiteral("pos-account-lock")));
    // A sheet still sliding would move away from the next click and blur the screenshot
    // comparison.
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  bool sheetClosed()
  {
    return vtest::waitUntil([&] { return !find(QStringLiteral("pos-account-lock")); });
  }
  QString textOf(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    // A marker instead of an empty text, so a lost item cannot pass for an empty label.
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
  }

  std::unique_ptr<vel::CompositionRoot> root;
  std::unique_ptr<QQuickView> view;
  QStringList routed;
  // Every question is declined.
  std::shared_ptr<vtest::AnsweringDialogs> dialogs = std::make_shared<vtest::AnsweringDialogs>();
  // Refers into the dialogs object, so it must be declared after it.
  QList<vel::ConfirmRequest>& asked = dialogs->asked;
};

TEST_F(AccountSheetUiTest, TheSheetInBothLanguages)
{
  signIn("Manager");
  for (const char* lang : {"ar", "en"}) {
    vel::I18n::instance().setCurrentLanguage(lang);
    show();
    const bool arabic = QLatin1String(lang) == u"ar";
    EXPECT_EQ(textOf(QStringLiteral("pos-nav-account-title")),
              arabic ? QStringLiteral("منى عادل · مسؤولة الوردية") : QStringLiteral("Mona Adel · Shift lead"));
    // The Arabic line keeps the same digits for the time; only the words change.
    EXPECT_EQ(textOf(QStringLiteral("pos-nav-account-shift")),
              arabic ? QStringLiteral("الوردية من 09:05") : QStringLiteral("Shift since 09:05"));
    openSheet();
    ASSERT_TRUE(waitFor(QStringLiteral("pos-account-logout"))) << "a manager may sign the device out";
    const QString name = QStringLiteral("account_sheet_%1.png").arg(QLatin1String(lang));
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
    // Drops the open sheet with its view, so the next language starts from a closed one.
    view.reset();
  }
}

TEST_F(AccountSheetUiTest, EachActionClosesTheSheetAndActs)
{
  signIn("manager");
  show();

  openSheet();
  click(QStringLiteral("pos-account-lock"));
  EXPECT_TRUE(sheetClosed());
  // Counts lock entries on the router's stack, so a second push from one tap would be noticed.
  const auto lockPushes = [this] {
    int n = 0;
    for (const auto& e : root->core().router().entries())
      if (e.location == vel::DeviceLock::kLockLocation) ++n;
    return n;
  };
  ASSERT_TRUE(vtest::waitUntil([&] { return lockPushes() == 1; }));
  EXPECT_TRUE(root->core().deviceLock().locked());
  root->core().router().pop();
  // Leaving the lock page is what unlocks the device; the test waits for that before it opens the
  // sheet again.
  ASSERT_TRUE(vtest::waitUntil([this] { return !root->core().deviceLock().locked(); }));

  openSheet();
  click(QStringLiteral("pos-account-switch"));
  EXPECT_TRUE(sheetClosed());
  ASSERT_TRUE(vtest::waitUntil([&] { return routed.contains(QStringLiteral("/LoginScreen")); }));
  EXPECT_EQ(root->core().prefs().getDataString(QStringLiteral("login_mode_v1")), QStringLiteral("employee"));
  EXPECT_FALSE(root->auth().accountSwitch().running());

  // The footer lives in its own view and not in a routed page, so it can still be clicked after
  // the move to the login screen.
  openSheet();
  click(QStringLiteral("pos-account-logout"));
  EXPECT_TRUE(sheetClosed());
  ASSERT_TRUE(vtest::waitUntil([&] { return asked.size() == 1; })) << "the sign-out asks first";
}

// The role name must match as a whole, though not by case: "Manager" and "manager" see the
// sign-out above, "Assistant Manager" does not.
TEST_F(AccountSheetUiTest, ARoleThatOnlyHoldsTheWordManagerSeesNoSignOut)
{
  signIn("Assistant Manager");
  show();
  openSheet();
  EXPECT_TRUE(waitFor(QStringLiteral("pos-account-switch")));
  // Looks once instead of waiting, since the item is expected to be absent; the wait above has
  // already shown that the sheet is built.
  EXPECT_FALSE(find(QStringLiteral("pos-account-logout")));
}

}  // namespace
