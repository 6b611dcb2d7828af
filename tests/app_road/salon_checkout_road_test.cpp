// An appointment walked from the staff day strip to its payment, tried as a
// new user would: a fresh till against the fake back end serving the salon
// seed (the store `scripts/run.sh --store salon` starts), its receptionist
// signed in with the store code and PIN, her shift opened from its pane,
// and everything after through the till's own screens. A tap on Mona's block opens her ticket with its
// staff, minutes, price and the stock the manicure uses; Confirm, Arrived
// and Done lead to the checkout, whose first confirm loses its answer; the
// second makes the one order, which the split tender sheet pays in cash,
// and the board shows the appointment completed. The ticket and the
// checkout are compared with their references in Arabic and in English, and
// each fits the landscape window and the upright one, staying open as the
// window turns.
#include <gtest/gtest.h>

#include <QQuickItem>

#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "road_fit.h"
#include "store_kinds.h"
#include "salon_road.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using SalonPayJson = nlohmann::ordered_json;

class SalonCheckoutRoad : public vtest::SalonRoad {
 protected:
  std::vector<SalonPayJson> ordersOf(const char* appointment)
  {
    std::vector<SalonPayJson> out;
    for (const SalonPayJson& o : backend.seed().value("orders", SalonPayJson::array()))
      if (o.value("appointment_id", "") == appointment) out.push_back(o);
    return out;
  }
  void quiet()
  {
    ASSERT_TRUE(vtest::waitUntil([&] { return root->core().http().client().inFlight() == 0; }, std::chrono::seconds(10)));
    vtest::drainEvents();
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  }
  // What the sheet offers lies where a finger reaches it, whole, in the
  // landscape window and upright, the sheet still open after the turn; the
  // road goes on in the landscape window.
  void expectFitsAt(const char* stop, const char* sheet)
  {
    const QStringList wrong = vtest::misfitsAtBothSizes(view.get());
    EXPECT_TRUE(shown(sheet)) << stop << ": the sheet closed when the window turned upright";
    EXPECT_TRUE(wrong.isEmpty()) << stop << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
    ASSERT_TRUE(vtest::settleAt(view.get(), QSize(1280, 720)));
    ASSERT_TRUE(shown(sheet)) << stop << ": the sheet is gone";
  }
  QString shotName(const char* what) const { return QStringLiteral("salon_%1_%2.png").arg(QLatin1String(what), language()); }
};

TEST_P(SalonCheckoutRoad, ABlocksTicketWalksToDoneAndTheOneOrderIsPaidInCash)
{
  ASSERT_NO_FATAL_FAILURE(pickTheLanguage());
  ASSERT_NO_FATAL_FAILURE(signIn());
  // A payment lands on an open shift: the receptionist opens hers first.
  ASSERT_NO_FATAL_FAILURE(openShiftFromItsPane());
  click("pos-nav-appointments");
  ASSERT_TRUE(waitFor("page.AppointmentsScreen"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("salon.strip.ap-1"); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(quiet());

  click("salon.strip.ap-1");
  ASSERT_TRUE(waitFor("ticket.sheet"));
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("ticket.consumed.st-polish"); }, std::chrono::seconds(10)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_EQ(textOf("ticket.customer"), QStringLiteral("Mona Adel"));
  EXPECT_TRUE(textOf("ticket.line.0:l-1").contains(QStringLiteral("Rana")))
      << "the staff list names the line's staff";
  EXPECT_TRUE(textOf("ticket.line.0:l-1").contains(QStringLiteral("40")));
  EXPECT_TRUE(textOf("ticket.total").startsWith(QStringLiteral("60.00")));
  EXPECT_EQ(textOf("ticket.consumedQty.st-polish"), QStringLiteral("1.50 ml"));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shotName("ticket")));
  ASSERT_NO_FATAL_FAILURE(expectFitsAt("the booked ticket", "ticket.sheet"));

  click("ticket.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("ap-1") == "confirmed" && !shown("ticket.confirm"); }));
  EXPECT_TRUE(shown("ticket.notice"));
  click("ticket.checkIn");
  ASSERT_TRUE(vtest::waitUntil([&] { return statusOf("ap-1") == "checked_in" && shown("ticket.done"); }));
  ASSERT_NO_FATAL_FAILURE(quiet());
  ASSERT_NO_FATAL_FAILURE(expectFitsAt("the ticket with its notice", "ticket.sheet"));
  click("ticket.done");
  ASSERT_TRUE(waitFor("checkout.sheet"));
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_TRUE(textOf("checkout.total.amount").startsWith(QStringLiteral("60.00")));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shotName("checkout")));
  ASSERT_NO_FATAL_FAILURE(expectFitsAt("the checkout", "checkout.sheet"));

  // The first confirm's answer is lost on the way: the failure line, and
  // the retry makes no second order.
  backend.seed()["salon_lose_answers"] = 1;
  click("checkout.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("checkout.failed"); }, std::chrono::seconds(20)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_EQ(ordersOf("ap-1").size(), 1u);
  ASSERT_NO_FATAL_FAILURE(expectFitsAt("the checkout's failure", "checkout.sheet"));
  click("checkout.confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("split-sheet"); }, std::chrono::seconds(20)));
  ASSERT_NO_FATAL_FAILURE(quiet());
  EXPECT_FALSE(shown("checkout.sheet"));
  ASSERT_EQ(ordersOf("ap-1").size(), 1u);

  click("split-method-cash");
  ASSERT_NO_FATAL_FAILURE(quiet());
  click("split-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return ordersOf("ap-1")[0].value("payment_status", "") == "paid"; },
                               std::chrono::seconds(20)));
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("split-sheet"); }, std::chrono::seconds(20)));
  EXPECT_EQ(ordersOf("ap-1").size(), 1u);
  ASSERT_TRUE(vtest::waitUntil([&] {
    QQuickItem* badge = find("appointment.status.ap-1");
    return badge && badge->property("label").toString() == translate(QStringLiteral("salon.status.completed"));
  }, std::chrono::seconds(20)));
}

INSTANTIATE_TEST_SUITE_P(Languages, SalonCheckoutRoad, ::testing::Values("ar", "en"),
                         [](const ::testing::TestParamInfo<const char*>& p) { return std::string(p.param); });

}  // namespace
}  // namespace vel
