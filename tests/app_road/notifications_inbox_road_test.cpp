// The store's notification feed as a new cashier meets it on a fresh till
// against the fake back end's demo feed: the bell says "new"; its inbox
// puts the three canceled orders under "Needs a look" as one group, which
// opening marks read; the ready order opens its details, the shift item
// the shift console; Mark all read clears the bell; an item the back end
// adds shows at the next 15-second reload of the till's clock. This till
// has no push service: it registers no device token and invites nobody to
// turn notifications on. The inbox beside its references in Arabic and
// English, and within reach at 1280×720 and the portrait width.
#include <QQuickItem>
#include <QTest>

#include <optional>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "notification_routes.h"
#include "road_fit.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using InboxRoadJson = nlohmann::ordered_json;

class NotificationsInboxRoad : public vtest::TillRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    vtest::openNotificationsDemo(backend);
    TillRoad::SetUp();
  }
  void TearDown() override
  {
    clock.reset();
    TillRoad::TearDown();
  }
  bool bellUnread()
  {
    QQuickItem* bell = find("pos-nav-bell");
    return bell && bell->property("unread").toBool();
  }
  QString bellLabel()
  {
    QQuickItem* bell = find("pos-nav-bell");
    return bell ? bell->property("label").toString() : QString();
  }
  bool itemRead(const char* id)
  {
    for (const InboxRoadJson& item : std::as_const(backend).seed()["notifications"])
      if (item.value("id", InboxRoadJson()) == id) return item.value("is_read", InboxRoadJson()) == true;
    return false;
  }
  QString rowTitle(const QString& key)
  {
    QQuickItem* row = find(QStringLiteral("pos-inbox-row-") + key);
    return row ? row->property("title").toString() : QString();
  }
  void openInbox()
  {
    ASSERT_TRUE(tapUntil("pos-nav-bell", [&] { return shown("page.NotificationsInboxPage"); }));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos-inbox-row-h:attention"); }));
  }
  void expectInboxShot(const char* what)
  {
    QQuickItem* page = waitFor(QStringLiteral("page.NotificationsInboxPage"));
    ASSERT_TRUE(page);
    QImage render;
    ASSERT_NO_FATAL_FAILURE(settledShotOf(page, render));
    const QString name = QStringLiteral("inbox_%1_%2.png").arg(QLatin1String(what), QLatin1String(GetParam()));
    EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  }

  std::optional<FakeClock> clock;
};

TEST_P(NotificationsInboxRoad, ACashierReadsOpensAndClearsTheFeed)
{
  const bool english = QLatin1String(GetParam()) == u"en";
  ASSERT_TRUE(waitFor("auth.language"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QString::fromLatin1(GetParam())));
  ASSERT_NO_FATAL_FAILURE(signInAsCashier());
  clock.emplace(QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC), RunningTimers::takeOver);
  backend.setClock([] { return Clock::now(); });

  // The main screen's quiet first load rings the bell.
  ASSERT_TRUE(stepClockUntil(*clock, 1'000, [&] { return bellUnread(); }));
  EXPECT_TRUE(bellLabel().endsWith(english ? QStringLiteral(" · new") : QStringLiteral(" · فيه جديد")))
      << bellLabel().toStdString();
  ASSERT_NO_FATAL_FAILURE(openInbox());
  const QString canceled = english ? QStringLiteral("3 orders canceled") : QStringLiteral("3 طلبات اتلغت");
  ASSERT_TRUE(vtest::waitUntil([&] { return rowTitle("g:n-7") == canceled; })) << rowTitle("g:n-7").toStdString();
  EXPECT_TRUE(shown("pos-inbox-row-h:earlier"));
  // The owner's invoice never shows on the till.
  EXPECT_FALSE(find("pos-inbox-row-i:n-1"));
  ASSERT_NO_FATAL_FAILURE(expectInboxShot("feed"));
  {
    const QStringList wrong = vtest::misfitsAtBothSizes(view.get());
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_TRUE(vtest::settleAt(view.get(), QSize(1280, 900)));
  }

  // Opening the group marks its orders read: nothing needs a look then.
  click("pos-inbox-row-g:n-7");
  ASSERT_TRUE(vtest::waitUntil([&] { return itemRead("n-7") && itemRead("n-5") && itemRead("n-3"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos-inbox-row-calm"); }));
  EXPECT_FALSE(itemRead("n-6"));

  // The ready order opens its details.
  click("pos-inbox-row-i:n-6");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("order.details"); }, std::chrono::seconds(10)));
  EXPECT_TRUE(textOf("order-details-title").contains(QStringLiteral("1042"))) << textOf("order-details-title").toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return itemRead("n-6"); }));
  click("order-details-close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("order.details"); }));

  // The shift item opens the shift console.
  ASSERT_NO_FATAL_FAILURE(openInbox());
  click("pos-inbox-row-i:n-4");
  ASSERT_TRUE(onPage("page.ShiftConsolePage"));
  ASSERT_TRUE(waitFor("posFitPage.back"));
  click("posFitPage.back");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("page.ShiftConsolePage"); }));

  // Mark all read clears the bell.
  ASSERT_NO_FATAL_FAILURE(openInbox());
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* button = find("pos-inbox-mark-all");
    return button && button->property("hasAction").toBool();
  }));
  click("pos-inbox-mark-all");
  ASSERT_TRUE(vtest::waitUntil([&] { return !bellUnread(); }));
  EXPECT_FALSE(bellLabel().contains(u'·')) << bellLabel().toStdString();
  EXPECT_TRUE(itemRead("n-4") && itemRead("n-1"));

  // A new item on the back end shows at the next reload.
  backend.seed()["notifications"].insert(
      backend.seed()["notifications"].begin(),
      InboxRoadJson{{"id", "n-8"}, {"event_key", "order.issue_opened"}, {"title", "Order #1044 has an issue"},
                    {"body", "The customer says an item is missing."}, {"order_id", "ord-1044"},
                    {"is_read", false}, {"read_at", nullptr}, {"age_minutes", 0}});
  ASSERT_TRUE(stepClockUntil(*clock, 15'000, [&] { return shown("pos-inbox-row-i:n-8"); }));

  // No push service: nothing registered, nobody invited.
  EXPECT_TRUE(backend.requestsTo("/api/store/notifications/device-token", "POST").isEmpty());
  EXPECT_FALSE(root->core().prefs().getDataString("fcm_device_row_id").has_value());
  EXPECT_FALSE(root->core().prefs().getDataString("notif_preprompt_snoozed_at").has_value());
}

INSTANTIATE_TEST_SUITE_P(Languages, NotificationsInboxRoad, ::testing::Values("ar", "en"));

}  // namespace
}  // namespace vel
