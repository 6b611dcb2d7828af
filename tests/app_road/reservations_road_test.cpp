// Table reservations in the assembled till, tried as a new user would: a
// cashier on a floor with tables opens "Book a table" from the floor's
// More menu, books 4 guests tomorrow at an offered time, and the list opens
// by itself; from the list a second booking of 2 tomorrow at 19:30 through
// the other-time picker; the bookings chip counts 2 with its dot. Then the
// first is edited to 6 guests, confirmed and seated, and the second is
// cancelled after its question; once the branch has no table, a new
// booking offers to create one. The booking sheet and the list are shot in
// Arabic and English on the way and compared with their references.
#include <gtest/gtest.h>

#include <QPainter>
#include <QQuickItem>

#include "app_root/composition_root.h"
#include "core/network/http_helper.h"
#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "fake_backend.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using ResvRoadJson = nlohmann::ordered_json;

class ReservationsRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    backend.seed()["floor_zones"] = ResvRoadJson::parse(R"([{"id": "z-1", "name_en": "Hall", "name_ar": "الصالة", "status": "active"}])");
    backend.seed()["floor_tables"] = ResvRoadJson::parse(R"([
        {"id": "t-1", "name_en": "Window", "name_ar": "الشباك", "seats": 4, "zone_id": "z-1", "status": "available"},
        {"id": "t-2", "name_en": "Garden", "name_ar": "الجنينة", "seats": 6, "zone_id": "z-1", "status": "available"}])");
    backend.seed()["orders"] = ResvRoadJson::array();
    backend.seed()["reservations"] = ResvRoadJson::array();
    TillRoad::SetUp();
  }
  QString textOf(const QString& name)
  {
    QQuickItem* item = find(name);
    return item ? item->property("text").toString() : QString();
  }
  const ResvRoadJson* stored(const std::string& id)
  {
    for (const ResvRoadJson& r : backend.seed()["reservations"])
      if (r.value("id", "") == id) return &r;
    return nullptr;
  }
  std::string statusOf(const std::string& id)
  {
    const ResvRoadJson* r = stored(id);
    return r ? r->value("status", "") : std::string();
  }
  // Turns a wheel of the other-time picker by its arrows, the short way
  // round, until it shows `target`.
  void turnTo(const QString& wheel, int target, int count)
  {
    QQuickItem* w = find(wheel);
    ASSERT_TRUE(w) << wheel.toStdString();
    for (int i = 0; i < count; ++i) {
      const int current = w->property("currentIndex").toInt();
      if (current == target) return;
      const bool later = (target - current + count) % count <= count / 2;
      click(wheel + (later ? QStringLiteral(".later") : QStringLiteral(".earlier")));
      const int next = (current + (later ? 1 : -1) + count) % count;
      ASSERT_TRUE(vtest::waitUntil([&] { return w->property("currentIndex").toInt() == next; }));
    }
    FAIL() << "the wheel never reached " << target;
  }
  // The shots in Arabic and English, compared with their references. What
  // carries the real date (the day strip, a row's date) or blinks (a
  // focused field's cursor) is painted over first.
  void shoot(const QString& base, const QStringList& masked)
  {
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(lang);
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      QImage shot = vtest::settledGrab(view.get());
      QPainter paint(&shot);
      for (const QString& name : masked) {
        QQuickItem* item = find(name);
        ASSERT_TRUE(item) << name.toStdString();
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const qreal dpr = shot.devicePixelRatio();
        paint.fillRect(QRectF(area.topLeft() * dpr, area.size() * dpr), Qt::magenta);
      }
      paint.end();
      const QString name = base + u'_' + QLatin1String(lang) + QStringLiteral(".png");
      EXPECT_TRUE(vtest::compareShot(shot, name)) << name.toStdString();
    }
  }
};

TEST_F(ReservationsRoad, TwoBookingsFromTheFloorThenEditedConfirmedSeatedAndCancelledThenNoTableOffersOne)
{
  view->resize(1280, 900);
  signInAsCashier();
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("table-card-t-1"); }));
  ASSERT_TRUE(vtest::waitUntil([&] {
    for (const auto& r : backend.requests())
      if (r.path == QStringLiteral("/api/store/reservations")) return root->core().http().client().inFlight() == 0;
    return false;
  }));
  EXPECT_FALSE(shown("pos-reservations-badge")) << "no booking yet: no chip";

  // From the floor's More: 4 guests tomorrow at an offered time.
  ASSERT_TRUE(tapUntil("tables-more", [&] { return shown("tables-more-book"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("tables-more-book");
  ASSERT_TRUE(waitFor("tableBooking.sheet"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_EQ(textOf("tableBooking.party.value"), translateNamed(QStringLiteral("booking.table.party_n"), {{"n", "2"}}));
  click("tableBooking.party.plus");
  click("tableBooking.party.plus");
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("tableBooking.party.value").startsWith(u'4'); }));
  click("tableBooking.day.1");
  // Today's chips stay shown until tomorrow's come, and one tapped before
  // then books nothing: wait for tomorrow's answer.
  const QString tomorrow = QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"));
  ASSERT_TRUE(vtest::waitUntil([&] {
    for (const auto& r : backend.requests())
      if (r.path == QStringLiteral("/api/store/reservations/availability") && r.query.queryItemValue("date") == tomorrow)
        return root->core().http().client().inFlight() == 0;
    return false;
  }));
  vtest::drainEvents();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("tableBooking.slot.19:00") && find("tableBooking.slot.20:00"); }));
  EXPECT_TRUE(find("tableBooking.slot.20:00")->property("label").toString().contains(translate(QStringLiteral("booking.table.full"))));
  click("tableBooking.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("tableBooking.error.text") == translate(QStringLiteral("booking.table.err_time")); }))
      << "no time picked yet";
  click("tableBooking.slot.19:00");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("tableBooking.table.t-1") && shown("tableBooking.table.auto"); }));
  typeInto("tableBooking.name", QStringLiteral("Mona"));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("tableBooking.name.input") == QStringLiteral("Mona"); }));
  shoot(QStringLiteral("table_booking_sheet"), {QStringLiteral("tableBooking.days"), QStringLiteral("tableBooking.name")});
  click("tableBooking.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["reservations"].size() == 1; }));
  const ResvRoadJson first = backend.seed()["reservations"][0];
  EXPECT_EQ(first.value("party_size", 0), 4);
  EXPECT_EQ(first.value("source", ""), "pos");
  EXPECT_EQ(first.value("table_id", ResvRoadJson()), "t-1") << "any free table that fits";
  const QDateTime firstStart = QDateTime::fromString(QString::fromStdString(first.value("start_at", "")), Qt::ISODateWithMs);
  EXPECT_EQ(firstStart.toLocalTime(), QDateTime(QDate::currentDate().addDays(1), QTime(19, 0)));

  // The list opens by itself; a second booking from it by the other-time picker.
  ASSERT_TRUE(waitFor("resv.sheet"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos-resv-r-1") && !find("tableBooking.sheet"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("resv.new");
  ASSERT_TRUE(waitFor("tableBooking.sheet"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("tableBooking.day.1");
  click("tableBooking.otherTime");
  ASSERT_TRUE(waitFor("tableBooking.timePicker"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  turnTo(QStringLiteral("tableBooking.hour"), 19, 24);
  turnTo(QStringLiteral("tableBooking.minute"), 30, 60);
  click("tableBooking.otherTime.ok");
  // 19:30 is also an offered time of the day: its chip is the chosen one.
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("tableBooking.timePicker") && find("tableBooking.slot.19:30") &&
                                            find("tableBooking.slot.19:30")->property("selected").toBool(); }));
  EXPECT_FALSE(shown("tableBooking.slot.extra"));
  typeInto("tableBooking.name", QStringLiteral("Omar"));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("tableBooking.name.input") == QStringLiteral("Omar"); }));
  click("tableBooking.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed()["reservations"].size() == 2 && !find("tableBooking.sheet"); }));
  const ResvRoadJson second = backend.seed()["reservations"][1];
  EXPECT_EQ(second.value("party_size", 0), 2);
  const QDateTime secondStart = QDateTime::fromString(QString::fromStdString(second.value("start_at", "")), Qt::ISODateWithMs);
  EXPECT_EQ(secondStart.toLocalTime(), QDateTime(QDate::currentDate().addDays(1), QTime(19, 30)));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("pos-resv-r-2") && shown("resv.notice"); }));
  EXPECT_TRUE(textOf("resv.notice.text").contains(QStringLiteral("Omar")));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("pos-reservations-count") == QStringLiteral("2"); }));
  EXPECT_TRUE(shown("pos-reservations-dot")) << "pending bookings";
  click("resv.notice.close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("resv.notice"); }));
  shoot(QStringLiteral("reservations_list"), {QStringLiteral("resv.day.r-1"), QStringLiteral("resv.day.r-2")});
  I18n::instance().setCurrentLanguage("en");

  // The first to 6 guests, then confirmed and seated.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("resv.edit.r-1");
  ASSERT_TRUE(waitFor("tableBooking.sheet"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_FALSE(shown("tableBooking.table.auto")) << "a booking with a table offers no automatic chip";
  click("tableBooking.party.plus");
  click("tableBooking.party.plus");
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("tableBooking.party.value").startsWith(u'6'); }));
  click("tableBooking.save");
  ASSERT_TRUE(vtest::waitUntil([&] { return stored("r-1")->value("party_size", 0) == 6 && !find("tableBooking.sheet"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("resv.notice.text") == translate(QStringLiteral("booking.table.updated")); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("resv.act.r-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("r-1") == "confirmed"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("resv.act.r-1")->property("label").toString() == translate(QStringLiteral("resv.action_seat")) &&
                                            find("resv.act.r-1")->property("hasAction").toBool(); }));
  click("resv.act.r-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("r-1") == "seated"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("resv.act.r-1") && !shown("resv.edit.r-1"); })) << "seated: no action left";

  // The second cancelled, after its question.
  click("resv.cancel.r-2");
  ASSERT_TRUE(waitFor("resv.cancel.confirm"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("resv.cancel.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("r-2") == "cancelled"; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("pos-resv-r-2") && textOf("resv.notice.text") == translate(QStringLiteral("booking.table.cancelled")); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return textOf("pos-reservations-count") == QStringLiteral("1"); }));
  EXPECT_FALSE(shown("pos-reservations-dot")) << "none pending now";

  // Meanwhile the branch's tables were removed on another till: on the
  // floor as it loads again, a new booking offers to create a table first.
  // A tap above the list sheet lets it go.
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  stamp_ += 1000;
  vtest::sendTap(view.get(), QPointF(view->width() / 2.0, 120), stamp_, 5);
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("resv.sheet"); }));
  backend.seed()["floor_tables"] = ResvRoadJson::array();
  click("pos-nav-menu");
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("floor-page"); }));
  click("pos-nav-tables");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("floor-empty-title"); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("tables-more", [&] { return shown("tables-more-book"); }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("tables-more-book");
  ASSERT_TRUE(waitFor("pos-reservations-create-table"));
  EXPECT_FALSE(find("tableBooking.sheet")) << "no booking sheet without a table";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("pos-reservations-create-table");
  EXPECT_TRUE(waitFor("table-edit-name-en")) << "the floor's new-table form";
}

}  // namespace
}  // namespace vel
