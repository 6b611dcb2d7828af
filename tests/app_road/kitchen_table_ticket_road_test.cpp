// A table's order as a cashier sends it: the demo café's kitchen printer
// connected from the Devices pane, one of the café's tables picked from the
// cart's table chip, a product, the chef's hat. The kitchen's paper names
// the table as the floor shows it, not by the id the order carries; the
// ticket's picture is compared with its reference. The chip is there
// before anyone opened the Tables pane.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>

#include "core/time/clock.h"
#include "demo_routes.h"
#include "fake_printer.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "kitchen_routes.h"
#include "test_support.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class KitchenTableTicketRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    vtest::installKitchenRoutes(backend);
    TillRoad::SetUp();
    ASSERT_TRUE(kitchen.start());
    ASSERT_TRUE(kitchen.writePicturesTo(pictures.path()));
  }

  vtest::FakePrinter kitchen;
  QTemporaryDir pictures;
};

TEST_F(KitchenTableTicketRoad, TheKitchenTicketNamesTheTableTheCashierPicked)
{
  signInAsCashier();
  ASSERT_NO_FATAL_FAILURE(connectPrinter(kitchen, "kitchen"));
  const int cutsBefore = vtest::escPosCuts(kitchen.allBytes());

  // The seed's first table, from the cart's table chip.
  click("pos-nav-menu");
  ASSERT_TRUE(vtest::waitUntil([&] { return shown("cart-table-chip"); }, std::chrono::seconds(10)))
      << "the floor is known without opening the Tables pane";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  ASSERT_TRUE(tapUntil("cart-table-chip", [&] { return shown("floor-picker-page"); }));
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::findItem(find("floor-picker-page"), QStringLiteral("table-card-t-1")) != nullptr; }));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click(QStringLiteral("table-card-t-1"), find("floor-picker-page"));
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("floor-picker-page") && cart->cart().tableId == u"t-1"; }));

  ASSERT_TRUE(waitFor("product-tile-1"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1 && cart->readyToCharge(); }, std::chrono::seconds(10)));
  // The same minute on the paper at every run, so that it compares.
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(12, 30), Qt::LocalTime)};
  ASSERT_TRUE(tapUntil("cart-chef-hat-send", [&] { return cart->cart().serverOrderId.has_value(); }));

  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(kitchen.allBytes()) == cutsBefore + 1; },
                               std::chrono::seconds(30)));
  // One picture per cut job, drawn in order: the last is the ticket.
  ASSERT_TRUE(kitchen.waitForPictures(cutsBefore + 1));
  EXPECT_TRUE(vtest::compareShot(QImage(kitchen.pictures().last()), QStringLiteral("kitchen_ticket_table.png")));
}

}  // namespace
}  // namespace vel
