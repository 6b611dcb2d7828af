// The demo salon's day board tried as a new user would: a fresh till
// against the fake back end serving the salon seed (the store
// `scripts/run.sh --store salon` starts), its receptionist signed in with
// the store code and PIN, and everything after through the till's own
// screens. Bookings shows today's columns in the order the staff first come
// in the day's list, each by start, under the staff day strip; a card's
// tap opens its ticket; a check-in, a no-show and a cancel
// after its question each stay past Refresh. With the back end down the
// refresh fails with Retry, which loads once it is up. The board is
// compared with its references in Arabic and in English.
#include <gtest/gtest.h>

#include <QFont>
#include <QQuickItem>

#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "road_drag.h"
#include "road_fit.h"
#include "store_kinds.h"
#include "salon_road.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class SalonBoardRoad : public vtest::SalonRoad {
 protected:
  QString badgeOf(const char* id)
  {
    QQuickItem* badge = find(QStringLiteral("appointment.status.") + QLatin1String(id));
    return badge ? badge->property("label").toString() : QString();
  }
  // The board once its day has come and nothing is under way.
  void settledBoard()
  {
    ASSERT_TRUE(vtest::waitUntil([&] {
      return shown("appointments.column.s-2") && !shown("appointments.loading") &&
             root->core().http().client().inFlight() == 0;
    }, std::chrono::seconds(10)));
    vtest::drainEvents();
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  qreal xOf(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    return item ? item->mapToScene(QPointF(0, 0)).x() : -1;
  }
  qreal yOf(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    return item ? item->mapToScene(QPointF(0, 0)).y() : -1;
  }
  // What the board offers now lies where a finger reaches it, whole.
  void expectFits(const char* stop)
  {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    vtest::waitForPolish(view.get());
    const QStringList wrong = vtest::misfits(view.get());
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
  }
  // Bookings, from the rail or, in a narrow window, from the drawer.
  void openBoard()
  {
    if (shown("pos-nav-drawer")) {
      click("pos-nav-drawer");
      ASSERT_TRUE(waitFor("pos-panel-appointments"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      click("pos-panel-appointments");
    } else {
      click("pos-nav-appointments");
    }
    ASSERT_TRUE(waitFor("page.AppointmentsScreen"));
    ASSERT_NO_FATAL_FAILURE(settledBoard());
  }
  QString shotName(const char* what) const { return QStringLiteral("salon_%1_%2.png").arg(QLatin1String(what), language()); }
};

TEST_P(SalonBoardRoad, TheDayBoardChecksInMarksANoShowAndCancelsAfterAsking)
{
  ASSERT_NO_FATAL_FAILURE(pickTheLanguage());
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(openBoard());
  expectFits("the day board");

  // Rana's manicure is the first of the day's list, so her column leads;
  // each column lists its cards by start.
  const bool rtl = language() == QLatin1String("ar");
  const qreal rana = xOf("appointments.column.s-2");
  const qreal nour = xOf("appointments.column.s-1");
  EXPECT_TRUE(rtl ? rana > nour : rana < nour) << rana << " " << nour;
  EXPECT_EQ(textOf("appointments.header.s-2"), QStringLiteral("Rana")) << "the staff list names the column";
  EXPECT_LT(yOf("appointment.card.ap-3"), yOf("appointment.card.ap-1"));
  EXPECT_LT(yOf("appointment.card.ap-1"), yOf("appointment.card.ap-6"));
  EXPECT_LT(yOf("appointment.card.ap-4"), yOf("appointment.card.ap-2"));
  EXPECT_TRUE(shown("appointment.checkout.ap-3")) << "a checked-in client pays";
  EXPECT_FALSE(shown("appointment.checkIn.ap-3"));
  EXPECT_FALSE(shown("appointment.cancel.ap-4")) << "a completed one has no actions";
  // A short block shows less, never smaller type: Layla's half hour holds
  // her start alone, Sara's hour and a quarter her start and name.
  for (const char* id : {"ap-1", "ap-2", "ap-3", "ap-4", "ap-5", "ap-6", "ap-7"}) {
    QQuickItem* text = find(QStringLiteral("salon.strip.text.") + QLatin1String(id));
    ASSERT_TRUE(text) << id;
    EXPECT_EQ(text->property("font").value<QFont>().pixelSize(), 12) << id;
  }
  EXPECT_EQ(textOf("salon.strip.text.ap-4"), QStringLiteral("09:00"));
  EXPECT_EQ(textOf("salon.strip.text.ap-2"), QStringLiteral("10:30 Sara Khaled"));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shotName("board")));

  // A card's tap opens its ticket over the board; closed untouched, the
  // cards stay where they were.
  ASSERT_TRUE(vtest::dragIntoItsBody(view.get(), find("appointment.checkIn.ap-1")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const qreal before = yOf("appointment.card.ap-1");
  click("appointments.open.ap-1");
  ASSERT_TRUE(waitFor("ticket.sheet"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("ticket.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("ticket.sheet"); }));
  EXPECT_EQ(yOf("appointment.card.ap-1"), before);
  EXPECT_TRUE(shown("salon.dayStrip")) << "the staff day strip stands above the columns";

  click("appointment.checkIn.ap-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("appointment.checkout.ap-1"); }));
  ASSERT_NO_FATAL_FAILURE(settledBoard());
  EXPECT_EQ(statusOf("ap-1"), "checked_in");
  click("appointment.noShow.ap-2");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("ap-2") == "no_show" && !shown("appointment.noShow.ap-2"); }));
  ASSERT_NO_FATAL_FAILURE(settledBoard());

  // Cancel asks first: kept once, cancelled on the second asking. Amal's
  // home visit is the last of Nour's day, below the column's fold.
  ASSERT_TRUE(vtest::dragIntoItsBody(view.get(), find("appointment.cancel.ap-7")));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(shown("appointment.card.ap-7"));
  click("appointment.cancel.ap-7");
  ASSERT_TRUE(waitFor("voDialog.secondary"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("voDialog.secondary"); }));
  EXPECT_EQ(statusOf("ap-7"), "booked");
  click("appointment.cancel.ap-7");
  ASSERT_TRUE(waitFor("appointments.cancel.confirm"));
  expectFits("the cancel question");
  click("appointments.cancel.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("ap-7") == "cancelled" && !shown("appointment.cancel.ap-7"); }));
  ASSERT_NO_FATAL_FAILURE(settledBoard());

  // Each stays past a refresh.
  click("appointments.refresh");
  ASSERT_NO_FATAL_FAILURE(settledBoard());
  EXPECT_EQ(badgeOf("ap-1"), translate(QStringLiteral("salon.status.checked_in")));
  EXPECT_EQ(badgeOf("ap-2"), translate(QStringLiteral("salon.status.no_show")));
  EXPECT_EQ(badgeOf("ap-7"), translate(QStringLiteral("salon.status.cancelled")));

  // The back end goes down: the refresh fails with Retry, which loads once
  // it is back.
  backend.stop();
  click("appointments.refresh");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("appointments.retry"); }, std::chrono::seconds(20)));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(textOf("appointments.error").isEmpty());
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shotName("down")));
  ASSERT_TRUE(backend.start());
  click("appointments.retry");
  ASSERT_NO_FATAL_FAILURE(settledBoard());
  EXPECT_EQ(badgeOf("ap-7"), translate(QStringLiteral("salon.status.cancelled")));
}

// Upright, the board and its cancel question fit the portrait width: the
// columns scroll inside the screen and every action is in reach.
TEST_P(SalonBoardRoad, TheDayBoardFitsTheUprightWindow)
{
  view->resize(800, 1280);
  ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == 800; }));
  ASSERT_NO_FATAL_FAILURE(pickTheLanguage());
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(openBoard());
  expectFits("the day board");
  ASSERT_TRUE(vtest::dragIntoItsBody(view.get(), find("appointment.cancel.ap-7")));
  click("appointment.cancel.ap-7");
  ASSERT_TRUE(waitFor("appointments.cancel.confirm"));
  expectFits("the cancel question");
}

INSTANTIATE_TEST_SUITE_P(Languages, SalonBoardRoad, ::testing::Values("ar", "en"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace vel
