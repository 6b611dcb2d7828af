// The sign-out guard's dialogs as the till shows them over its window:
// each button's answer, the owner's way out, and the typed count that
// enables the forced sign-out.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <QCoroTask>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/startup/root_view.h"
#include "features/offline_sync/presentation/unsynced_guard_dialogs.h"
#include "qml_view_host.h"
#include "test_support.h"
#include "core/ui/app_window.h"

namespace vel {
namespace {

// Opens the sign-out guard's dialogs over a real Qt Quick window and answers them with mouse
// clicks. Each test starts a question as a coroutine, waits for the dialog's items to appear by
// name, clicks, and reads the coroutine's value. The window has to be registered as the
// application window before a question is asked, which SetUp does.
class GuardDialogsUi : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  void SetUp() override
  {
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    QString why;
    view = vtest::showQml("import QtQuick\nItem { }", {QSize(900, 700)}, &why);
    ASSERT_TRUE(view) << why.toStdString();
    setAppWindow(view.get());
  }
  void TearDown() override
  {
    // Unregistered before the view is destroyed, so that the application window never points to a
    // deleted object.
    setAppWindow(nullptr);
    view.reset();
  }
  QQuickItem* find(const QString& name)
  {
    // Starts one level above the content item when there is one, so that items laid over the
    // content as its siblings are found too.
    QQuickItem* top = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return vtest::findItem(top, name);
  }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    // An item can exist before it is laid out; a visible item with a width has a centre that can
    // be clicked.
    vtest::waitUntil([&] { return (hit = find(name)) && hit->isVisible() && hit->width() > 0; });
    return hit;
  }
  void click(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    // A failed ASSERT leaves only this helper, and the calling test runs on to its next line.
    ASSERT_TRUE(item) << name.toStdString();
    // The click needs window coordinates, so the item's centre is mapped from its own coordinates
    // to the scene.
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
    QCoreApplication::processEvents();
  }
  UnsyncedGuardAsk ask(bool owner)
  {
    UnsyncedGuardAsk a;
    a.title = QStringLiteral("3 operations not synced yet");
    a.message = QStringLiteral("These sales exist on this device only.");
    a.ownerMayForce = owner;
    return a;
  }

  std::unique_ptr<QQuickView> view;
  QmlUnsyncedGuardPorts ports{prefs};
};

TEST_F(GuardDialogsUi, EachButtonGivesItsAnswer)
{
  struct Case {
    const char* button;
    std::optional<QString> answer;
  };
  // The secondary button and the close button both give no answer, which is distinct from "sync"
  // and "force".
  const Case cases[] = {{"unsynced-sync-now", QStringLiteral("sync")},
                        {"unsynced-force-signout", QStringLiteral("force")},
                        {"voDialog.secondary", std::nullopt},
                        {"voDialog.close", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The coroutine is given this object through a reference capture, so it has to outlive the
    // question.
    const UnsyncedGuardAsk question = ask(true);
    auto answer = vtest::start([&] { return ports.askUnsynced(nullptr, question); });
    ASSERT_TRUE(waitFor(QStringLiteral("unsynced-guard-dialog")));
    click(QString::fromLatin1(c.button));
    ASSERT_TRUE(vtest::finish(answer));
    EXPECT_EQ(*answer->value, c.answer);
    // The old dialog must be gone before the next round, or the search by name could find it
    // again.
    ASSERT_TRUE(vtest::waitUntil([&] { return !find(QStringLiteral("unsynced-guard-dialog")); }));
  }
  // Not the owner: no way to sign out anyway.
  const UnsyncedGuardAsk cashier = ask(false);
  auto answer = vtest::start([&] { return ports.askUnsynced(nullptr, cashier); });
  ASSERT_TRUE(waitFor(QStringLiteral("unsynced-guard-dialog")));
  QQuickItem* force = find(QStringLiteral("unsynced-force-signout"));
  // The button may be absent or merely hidden; either way the cashier cannot use it.
  EXPECT_TRUE(!force || !force->isVisible());
  click(QStringLiteral("voDialog.secondary"));
  ASSERT_TRUE(vtest::finish(answer));
}

TEST_F(GuardDialogsUi, TheForcedSignOutWaitsForTheTypedCount)
{
  auto answer = vtest::start([&] { return ports.confirmTypedLoss(nullptr, 3, false); });
  QQuickItem* field = waitFor(QStringLiteral("unsynced-force-count"));
  ASSERT_TRUE(field);
  QQuickItem* confirm = find(QStringLiteral("unsynced-force-confirm"));
  ASSERT_TRUE(confirm);
  EXPECT_FALSE(confirm->isEnabled());
  // "03" and "3.0" equal 3 as numbers but are refused like the wrong count "4", so the comparison
  // is not one of numeric value.
  for (const char* typed : {"03", "4", "3.0"}) {
    field->setProperty("text", QString::fromUtf8(typed));
    EXPECT_FALSE(confirm->isEnabled()) << typed;
  }
  click(QStringLiteral("unsynced-force-confirm"));
  EXPECT_FALSE(answer->done) << "a disabled button answers nothing";
  // Spaces around the count are ignored, and the Arabic-Indic digit three is accepted as 3.
  field->setProperty("text", QString::fromUtf8(" ٣ "));
  ASSERT_TRUE(vtest::waitUntil([&] { return confirm->isEnabled(); }));
  click(QStringLiteral("unsynced-force-confirm"));
  ASSERT_TRUE(vtest::finish(answer));
  EXPECT_TRUE(*answer->value);

  // Going back with the secondary button ends the question with false, without any count typed.
  auto back = vtest::start([&] { return ports.confirmTypedLoss(nullptr, 3, true); });
  ASSERT_TRUE(waitFor(QStringLiteral("unsynced-force-count")));
  click(QStringLiteral("voDialog.secondary"));
  ASSERT_TRUE(vtest::finish(back));
  EXPECT_FALSE(*back->value);
}

}  // namespace
}  // namespace vel
