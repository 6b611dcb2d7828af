// Booking salon services tried as a new user would: a fresh till against the
// fake back end serving the salon seed (the store `scripts/run.sh --store
// salon` starts), its receptionist signed in with the store code and PIN,
// and everything after through the till's own screens.
//
// New booking: a new client by name and phone; a haircut with Nour, picked,
// and a manicure with Rana, whom the sheet picks as the only one doing it;
// two days ahead, the first chained start; a note; Confirm. The notice
// names the client and the time, her ticket opens, the back end holds both
// appointments, and a second booking no longer offers that start.
// Walk-in: a blow-dry then a haircut, Nour (the one doing both), the first
// free start today; Book: the board lists both services in the order they
// were ticked. Each step of both sheets fits 1280×720 and the upright
// window, and the sheets are compared with their references in Arabic and
// in English.
#include <gtest/gtest.h>

#include <QQuickItem>

#include <algorithm>

#include "core/i18n/app_i18n.h"
#include "road_fit.h"
#include "salon_road.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using SalonBookRoadJson = nlohmann::ordered_json;

class SalonBookingRoad : public vtest::SalonRoad {
 protected:
  void quiet()
  {
    ASSERT_TRUE(vtest::waitUntil([&] { return root->core().http().client().inFlight() == 0; }, std::chrono::seconds(10)));
    vtest::drainEvents();
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // Everything the sheet offers is within reach at both sizes, and the
  // sheet is still open after the turn; the road goes on in the landscape
  // window.
  void expectFits(const char* stop, const char* sheet)
  {
    const QStringList wrong = vtest::misfitsAtBothSizes(view.get());
    EXPECT_TRUE(shown(sheet)) << stop << ": the sheet closed when the window turned";
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_TRUE(vtest::settleAt(view.get(), QSize(1280, 720)));
    ASSERT_NO_FATAL_FAILURE(quiet());
  }
  bool chipOn(const char* name)
  {
    QQuickItem* chip = find(QString::fromLatin1(name));
    return chip && chip->property("selected").toBool();
  }
  // What the back end holds beyond its seed's appointments, in the order made.
  std::vector<SalonBookRoadJson> madeAppointments()
  {
    const SalonBookRoadJson& all = backend.seed()["appointments"];
    return std::vector<SalonBookRoadJson>(all.begin() + std::ptrdiff_t(std::min(seeded, all.size())), all.end());
  }
  std::size_t seeded = 0;
  QString shotName(const char* what) const
  {
    return QStringLiteral("salon_%1_%2.png").arg(QLatin1String(what), language());
  }
  void openBoard()
  {
    click("pos-nav-appointments");
    ASSERT_TRUE(waitFor("page.AppointmentsScreen"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shown("salon.strip.ap-1"); }, std::chrono::seconds(10)));
    ASSERT_NO_FATAL_FAILURE(quiet());
  }
};

TEST_P(SalonBookingRoad, ANewClientIsBookedWithTwoStaffTwoDaysAheadAndAWalkInWithTheOneWhoDoesBoth)
{
  seeded = backend.seed()["appointments"].size();
  ASSERT_NO_FATAL_FAILURE(pickTheLanguage());
  ASSERT_NO_FATAL_FAILURE(signIn());
  ASSERT_NO_FATAL_FAILURE(openBoard());

  // ---- New booking ----
  click("appointments.newBooking");
  ASSERT_TRUE(waitFor("salonBooking.sheet"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("salonBooking.client.c-1"); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  ASSERT_NO_FATAL_FAILURE(expectFits("the client step", "salonBooking.sheet"));
  click("salonBooking.mode.new");
  ASSERT_TRUE(waitFor("salonBooking.newName"));
  typeInto("salonBooking.newName", QStringLiteral("Layla Hassan"));
  typeInto("salonBooking.newPhone", QStringLiteral("0551112"));
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_FALSE(find("salonBooking.next")->property("hasAction").toBool()) << "seven digits are not a phone";
  typeInto("salonBooking.newPhone", QStringLiteral("233"));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("salonBooking.next")->property("hasAction").toBool(); }));
  click("salonBooking.next");

  ASSERT_TRUE(vtest::waitUntil([&] { return shown("salonBooking.service.svc-cut"); }, std::chrono::seconds(10)));
  click("salonBooking.service.svc-cut");
  ASSERT_TRUE(waitFor("salonBooking.staff.svc-cut.s-1"));
  EXPECT_FALSE(chipOn("salonBooking.staff.svc-cut.s-1")) << "two do a haircut: the cashier picks";
  click("salonBooking.staff.svc-cut.s-1");
  click("salonBooking.service.svc-mani");
  ASSERT_TRUE(waitFor("salonBooking.staff.svc-mani.s-2"));
  EXPECT_TRUE(chipOn("salonBooking.staff.svc-mani.s-2")) << "Rana alone does a manicure";
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_TRUE(shownText("salonBooking.next").contains(QStringLiteral("85")));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shotName("booking_services")));
  ASSERT_NO_FATAL_FAILURE(expectFits("the services step", "salonBooking.sheet"));
  click("salonBooking.next");

  ASSERT_TRUE(waitFor("salonBooking.day.2"));
  click("salonBooking.day.2");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("salonBooking.slot.0"); }, std::chrono::seconds(10)))
      << shownText("salonBooking.optionsError.text").toStdString() << (shown("salonBooking.noSlots") ? " (none)" : "");
  ASSERT_NO_FATAL_FAILURE(quiet());
  // Nour's haircut at 09:00 ends 09:45; Rana starts her day at 10:00.
  const QString firstStart = shownText("salonBooking.slot.0");
  EXPECT_TRUE(firstStart.contains(QStringLiteral("09:00"))) << firstStart.toStdString();
  EXPECT_TRUE(firstStart.contains(QStringLiteral("10:40"))) << firstStart.toStdString();
  ASSERT_NO_FATAL_FAILURE(expectFits("the time step", "salonBooking.sheet"));
  click("salonBooking.slot.0");
  ASSERT_TRUE(vtest::waitUntil([&] { return chipOn("salonBooking.slot.0"); }));
  click("salonBooking.next");

  ASSERT_TRUE(waitFor("salonBooking.notes"));
  EXPECT_EQ(textOf("salonBooking.clientName"), QStringLiteral("Layla Hassan"));
  EXPECT_TRUE(textOf("salonBooking.total").startsWith(QStringLiteral("140")));
  click("salonBooking.notes");
  vtest::typeAsAPerson(view.get(), QStringLiteral("Prefers the window seat"));
  ASSERT_NO_FATAL_FAILURE(quiet());
  ASSERT_NO_FATAL_FAILURE(expectFits("the confirm step", "salonBooking.sheet"));
  click("salonBooking.next");

  ASSERT_TRUE(waitFor("ticket.sheet")) << "the first appointment's ticket opens";
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_FALSE(shown("salonBooking.sheet"));
  const QString notice = textOf("appointments.notice.text");
  EXPECT_TRUE(notice.contains(QStringLiteral("Layla Hassan"))) << notice.toStdString();
  EXPECT_TRUE(notice.contains(QStringLiteral("09:00"))) << notice.toStdString();
  EXPECT_EQ(textOf("ticket.customer"), QStringLiteral("Layla Hassan"));
  const std::vector<SalonBookRoadJson> booked = madeAppointments();
  ASSERT_EQ(booked.size(), 2u);
  EXPECT_EQ(booked[0].value("staff_user_id", ""), "s-1");
  EXPECT_EQ(booked[1].value("staff_user_id", ""), "s-2");
  EXPECT_EQ(booked[0].value("customer_phone", ""), "0551112233");
  EXPECT_EQ(booked[0].value("notes", ""), "Prefers the window seat");
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/appointments"), "POST").size(), 1);
  click("ticket.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("ticket.sheet"); }));
  ASSERT_NO_FATAL_FAILURE(quiet());

  // The same haircut two days ahead, for a client the search finds: 09:00
  // is gone.
  click("appointments.newBooking");
  ASSERT_TRUE(waitFor("salonBooking.search"));
  typeInto("salonBooking.search", QStringLiteral("mona"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("salonBooking.client.c-1") && !shown("salonBooking.client.c-2"); },
                               std::chrono::seconds(10)));
  click("salonBooking.client.c-1");
  click("salonBooking.next");
  ASSERT_TRUE(waitFor("salonBooking.service.svc-cut"));
  click("salonBooking.service.svc-cut");
  click("salonBooking.staff.svc-cut.s-1");
  click("salonBooking.next");
  click("salonBooking.day.2");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("salonBooking.slot.0"); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_TRUE(shownText("salonBooking.slot.0").contains(QStringLiteral("09:45"))) << shownText("salonBooking.slot.0").toStdString();
  click("salonBooking.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("salonBooking.sheet"); }));
  ASSERT_NO_FATAL_FAILURE(quiet());

  // The notice about the booking is closed before the walk-in.
  click("appointments.notice.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("appointments.notice"); }));

  // ---- Walk-in, at noon ----
  backend.setClock([] { return QDateTime(QDate::currentDate(), QTime(12, 0)); });
  click("appointments.walkIn");
  ASSERT_TRUE(waitFor("walkIn.sheet"));
  ASSERT_TRUE(waitFor("walkIn.service.svc-blow"));
  ASSERT_NO_FATAL_FAILURE(quiet());
  click("walkIn.service.svc-blow");
  click("walkIn.service.svc-cut");
  ASSERT_NO_FATAL_FAILURE(quiet());
  ASSERT_NO_FATAL_FAILURE(expectFits("the walk-in's services", "walkIn.sheet"));
  click("walkIn.next.toStaff");
  ASSERT_TRUE(waitFor("walkIn.staff.s-1"));
  EXPECT_FALSE(find("walkIn.staff.s-2")) << "Rana does no blow-dry";
  click("walkIn.staff.s-1");
  ASSERT_NO_FATAL_FAILURE(expectFits("the walk-in's staff", "walkIn.sheet"));
  click("walkIn.next.toSlot");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("walkIn.slot.0"); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  click("walkIn.slot.0");
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shotName("walk_in")));
  ASSERT_NO_FATAL_FAILURE(expectFits("the walk-in's starts", "walkIn.sheet"));
  click("walkIn.book");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("walkIn.sheet"); }, std::chrono::seconds(10)));
  ASSERT_TRUE(vtest::waitUntil([&] { return madeAppointments().size() == 3; }));
  const SalonBookRoadJson walkIn = madeAppointments().back();
  const std::string id = walkIn.value("id", "");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown(QStringLiteral("appointment.services.") + QString::fromStdString(id)); },
                               std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  const bool arabic = language() == QLatin1String("ar");
  const QString services = textOf(("appointment.services." + id).c_str());
  EXPECT_EQ(services, arabic ? QStringLiteral("سشوار، قص شعر") : QStringLiteral("Blow-dry، Haircut"));
  EXPECT_EQ(textOf("appointments.notice.text"), translate(QStringLiteral("salon.booking_created")));
}

INSTANTIATE_TEST_SUITE_P(Languages, SalonBookingRoad, ::testing::Values("ar", "en"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace vel
